// Settings store: round trip, atomic flush, corrupt files, the user's data folder.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>

#include "media_fixture.h"

using namespace eng;
using mediatest::MediaTest;

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StoreTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        store().setFolder((dir / "data").string());
    }
};

TEST_F(StoreTest, FlushedValuesComeBackAfterAReload) {
    store().setInt("TotalGameCoin", 110);
    store().setInt("negative", -2147483647 - 1);
    store().setInt("with space", 7);
    ASSERT_TRUE(store().flush());
    store().setInt("TotalGameCoin", 999);   // not flushed: lost on reload
    store().setFolder((dir / "data").string());
    EXPECT_EQ(store().getInt("TotalGameCoin"), 110);
    EXPECT_EQ(store().getInt("negative"), -2147483647 - 1);
    EXPECT_EQ(store().getInt("with space"), 7);
    EXPECT_EQ(store().getInt("absent", 42), 42);
    EXPECT_FALSE(store().has("absent"));
}

TEST_F(StoreTest, FlushReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    store().setInt("a", 1);
    ASSERT_TRUE(store().flush());
    store().setInt("a", 2);
    ASSERT_TRUE(store().flush());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "data")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.tsv"}));
    EXPECT_EQ(store().filePath(), (dir / "data" / "settings.tsv").string());
    EXPECT_NE(slurp(store().filePath()).find("a\t2\n"), std::string::npos);
}

TEST_F(StoreTest, CorruptFileIsKeptAsideReportedOnceAndTheStoreStartsEmpty) {
    const struct { const char* what; std::string text; } cases[] = {
        {"garbage", "\x01\x02 not a settings file"},
        {"empty", ""},
        {"bad number", "# zelvarine settings 1\nTotalGameCoin\tlots\n"},
        {"too big", "# zelvarine settings 1\nTotalGameCoin\t99999999999\n"},
        {"no value", "# zelvarine settings 1\nTotalGameCoin\n"},
        {"half written", "# zelvarine settings 1\nTotalGameCoin\t1"
                         "\nother\t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / c.what;
        fs::create_directories(folder);
        std::ofstream(folder / "settings.tsv", std::ios::binary) << c.text;
        logs.clear();
        store().setFolder(folder.string());
        EXPECT_FALSE(store().has("TotalGameCoin"));
        EXPECT_EQ(logs.size(), 1u);
        EXPECT_EQ(slurp(folder / "settings.tsv.corrupt"), c.text);
        EXPECT_FALSE(fs::exists(folder / "settings.tsv"));
        store().setInt("TotalGameCoin", 120);   // and the store works on
        EXPECT_TRUE(store().flush());
        store().setFolder(folder.string());
        EXPECT_EQ(store().getInt("TotalGameCoin"), 120);
    }
}

TEST_F(StoreTest, AFlushThatCannotWriteSaysSoAndKeepsTheValues) {
    const std::string blocker = writeFile("a_file", "x");
    store().setFolder(blocker + "/inside");
    store().setInt("TotalGameCoin", 130);
    logs.clear();
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(store().getInt("TotalGameCoin"), 130);
}

TEST_F(StoreTest, KeysThatCannotBeStoredAreRefused) {
    for (const char* key : {"", "tab\there", "line\nbreak"}) {
        store().setInt(key, 5);
        EXPECT_FALSE(store().has(key));
    }
    ASSERT_TRUE(store().flush());
    store().setFolder(store().folder());
    EXPECT_EQ(logsMentioning("corrupt"), 0);
}

TEST_F(StoreTest, WithoutAFolderItLivesInTheUsersDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    store().setFolder("");
    EXPECT_EQ(store().folder(), (dir / "xdg" / "zelvarine").string());
    store().setInt("k", 1);
    EXPECT_TRUE(store().flush());
    EXPECT_TRUE(fs::exists(dir / "xdg" / "zelvarine" / "settings.tsv"));
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

// Things that are not a settings file sit where it should be: none may hang the start or be
// read whole; each is kept aside as a corrupt file and the store starts empty and works on.
TEST_F(StoreTest, WhatIsNotASmallRegularFileIsCorruptAndNeverHangsTheStart) {
    const std::string good = std::string("# zelvarine settings 1\nTotalGameCoin\t150\n");
    const std::string elsewhere = writeFile("elsewhere.tsv", good);
    const struct {
        const char* what;
        std::function<void(const fs::path&)> plant;
    } cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a link to a good file", [&](const fs::path& p) { fs::create_symlink(elsewhere, p); }},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"a good file padded past 1 MB",
         [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << good << std::string(1100000, '\n'); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / c.what;
        fs::create_directories(folder);
        c.plant(folder / "settings.tsv");
        logs.clear();
        store().setFolder(folder.string());
        EXPECT_FALSE(store().has("TotalGameCoin"));
        EXPECT_EQ(logsMentioning("is corrupt"), 1);
        std::error_code ec;
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "settings.tsv.corrupt", ec)));
        store().setInt("TotalGameCoin", 120);
        EXPECT_TRUE(store().flush());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "settings.tsv", ec)));
        store().setFolder(folder.string());
        EXPECT_EQ(store().getInt("TotalGameCoin"), 120);
    }
    EXPECT_EQ(slurp(elsewhere), good);   // a link's target is never touched
}

TEST_F(StoreTest, ALinkPlantedAtATemporaryNameIsNotFollowed) {
    const std::string victim = writeFile("victim.txt", "keep me");
    fs::create_directories(dir / "data");
    fs::create_symlink(victim, dir / "data" / "settings.tsv.tmp");
    store().setInt("TotalGameCoin", 110);
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(slurp(victim), "keep me");
    store().setFolder((dir / "data").string());
    EXPECT_EQ(store().getInt("TotalGameCoin"), 110);
}

TEST_F(StoreTest, AFlushKeepsWhatAnotherGameWroteMeanwhile) {
    store().setInt("mine", 1);
    ASSERT_TRUE(store().flush());
    std::ofstream(store().filePath(), std::ios::binary) << "# zelvarine settings 1\nmine\t1\ntheirs\t7\n";
    store().setInt("mine", 2);
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(store().getInt("theirs"), 7);
    store().setFolder((dir / "data").string());
    EXPECT_EQ(store().getInt("mine"), 2);
    EXPECT_EQ(store().getInt("theirs"), 7);
    store().clear();   // forgetting everything forgets their values too
    ASSERT_TRUE(store().flush());
    store().setFolder((dir / "data").string());
    EXPECT_FALSE(store().has("theirs"));
}

// Four games flush one folder as fast as they can while a fifth reads it: every read sees a
// whole file, every flush succeeds, and nobody's last value is lost.
TEST_F(StoreTest, GamesSharingAFolderNeitherTearNorLoseEachOthersWrites) {
    const std::string folder = (dir / "shared").string();
    fs::create_directories(folder);
    constexpr int kGames = 4, kFlushes = 60;
    std::map<pid_t, int> games;   // pid -> exit status, -1 while it runs
    for (int g = 0; g < kGames; ++g) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            eng::setLogSink({});
            store().setFolder(folder);
            int failed = 0;
            for (int i = 1; i <= kFlushes; ++i) {
                store().setInt("game" + std::to_string(g), i);
                failed += !store().flush();
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
        games[pid] = -1;
    }
    int torn = 0, reads = 0;
    for (int left = kGames; left > 0;) {
        for (auto& [pid, status] : games) {
            int st = 0;
            if (status == -1 && ::waitpid(pid, &st, WNOHANG) == pid) {
                status = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
                --left;
            }
        }
        std::ifstream in(fs::path(folder) / "settings.tsv", std::ios::binary);
        if (!in) continue;   // before the first flush
        const std::string text(std::istreambuf_iterator<char>(in), {});
        ++reads;
        torn += text.rfind("# zelvarine settings 1\n", 0) != 0;
    }
    for (const auto& [pid, status] : games) EXPECT_EQ(status, 0) << "a game's flush failed";
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    store().setFolder(folder);
    for (int g = 0; g < kGames; ++g) EXPECT_EQ(store().getInt("game" + std::to_string(g)), kFlushes) << g;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.tsv"}));
}

}  // namespace
