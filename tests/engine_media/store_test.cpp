// Settings store: round trip, atomic flush, corrupt files, the user's data folder, a lock that
// another process keeps, temporary files of dead games.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine_media/folder_lock_holder.h"
#include "media_fixture.h"

using namespace eng;
using mediatest::MediaTest;

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

constexpr const char* kHeader = "# zelvarine settings 1\n";

class StoreTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        store().setFolder((dir / "data").string());
    }
    // A folder of the case's own holding a settings file of that text.
    fs::path folderWith(const std::string& name, const std::string& text) {
        const fs::path folder = dir / name;
        fs::create_directories(folder);
        std::ofstream(folder / "settings.tsv", std::ios::binary) << text;
        return folder;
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

namespace {

// Whoever holds a lock on the folder (another game stopped in the middle of a flush, or any user
// who can read the folder, with a shared lock) delays the start and the flushes a bounded time
// once, with one notice; the store reads and writes without the lock and the file stays whole.
TEST_F(StoreTest, ALockAnotherProcessKeepsCostsOneWaitAndOneNotice) {
    for (const int how : {LOCK_EX, LOCK_SH}) {
        SCOPED_TRACE(how == LOCK_EX ? "exclusive" : "shared");
        const fs::path folder = folderWith(how == LOCK_EX ? "ex" : "sh", std::string(kHeader) + "TotalGameCoin\t150\n");
        zvtest::FolderLockHolder other(folder.string(), how);
        ASSERT_TRUE(other.held());
        logs.clear();
        store().setFolder(folder.string());
        EXPECT_EQ(store().getInt("TotalGameCoin"), 150);
        for (int coins = 160; coins <= 200; coins += 10) {   // a level entered again and again
            store().setInt("TotalGameCoin", coins);
            EXPECT_TRUE(store().flush());
        }
        EXPECT_EQ(logsMentioning("settings folder " + folder.string() + " is locked"), 1);
        EXPECT_EQ(logs.size(), 1u);
        EXPECT_EQ(slurp(folder / "settings.tsv"), std::string(kHeader) + "TotalGameCoin\t200\n");
        EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"settings.tsv"}));
    }
}

// A lock taken while the game plays costs the next flush the wait; once it is let go the store
// locks again as before, and a lock taken again later is waited for (and said) again, in the
// same words.
TEST_F(StoreTest, ALockTakenInTheMiddleIsWaitedForOnceEachTimeItIsTaken) {
    const fs::path folder = folderWith("mid", std::string(kHeader) + "TotalGameCoin\t110\n");
    store().setFolder(folder.string());
    logs.clear();
    int coins = 110;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            zvtest::FolderLockHolder other(folder.string(), LOCK_EX);
            ASSERT_TRUE(other.held());
            for (int i = 0; i < 3; ++i) {
                store().setInt("TotalGameCoin", coins += 10);
                EXPECT_TRUE(store().flush());
            }
        }
        store().setInt("TotalGameCoin", coins += 10);   // the lock is free again: taken at once
        EXPECT_TRUE(store().flush());
        EXPECT_EQ(logs.size(), round + 1u);
    }
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].text, logs[1].text);
    EXPECT_NE(logs[0].text.find("is locked"), std::string::npos) << logs[0].text;
    store().setFolder(folder.string());
    EXPECT_EQ(store().getInt("TotalGameCoin"), coins);
}

// Without the lock a corrupt file is neither moved aside (what sits there by then may be the
// good file that the lock's owner has just renamed into place) nor written over; once the lock
// is free it is kept aside as usual.
TEST_F(StoreTest, ACorruptFileStaysWhereItIsWhileAnotherProcessHoldsTheLock) {
    const std::string garbage = "\x01\x02 not a settings file";
    const fs::path folder = folderWith("corrupt", garbage);
    {
        zvtest::FolderLockHolder other(folder.string(), LOCK_EX);
        ASSERT_TRUE(other.held());
        store().setFolder(folder.string());
        EXPECT_FALSE(store().has("TotalGameCoin"));
        EXPECT_EQ(logsMentioning("is corrupt"), 1);
        store().setInt("TotalGameCoin", 110);
        EXPECT_FALSE(store().flush());
        EXPECT_EQ(slurp(folder / "settings.tsv"), garbage);
        EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"settings.tsv"}));
    }
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(slurp(folder / "settings.tsv.corrupt"), garbage);
    EXPECT_EQ(slurp(folder / "settings.tsv"), std::string(kHeader) + "TotalGameCoin\t110\n");
}

// A game killed in the middle of a flush leaves its temporary file; the next flush removes it,
// and nothing else: a live game's file and names of any other form stay.
TEST_F(StoreTest, ADeadGamesTemporaryFileIsGoneAfterTheNextFlush) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone), self = std::to_string(::getpid());
    const struct { std::string name; bool removed; } cases[] = {
        {"settings.tsv.tmp." + dead + ".1", true},
        {"settings.tsv.tmp." + dead + ".4294967295", true},
        {"settings.tsv.tmp." + self + ".7", false},   // this game's own
        {"settings.tsv.tmp.1.3", false},              // a process that lives
        {"settings.tsv.tmp." + dead, false},
        {"settings.tsv.tmp." + dead + ".1.old", false},
        {"settings.tsv.tmp." + dead + ".01", false},
        {"settings.tsv.tmp.0" + dead + ".1", false},
        {"settings.tsv.tmp.-" + dead + ".1", false},
        {"settings.tsv.tmp.0.1", false},
        {"settings.tsv.tmp.99999999999.1", false},
        {"settings.tsv.tmp." + dead + ".4294967296", false},
        {"settings.tsv.tmp." + dead + ".x", false},
        {"other.tsv.tmp." + dead + ".1", false},
    };
    fs::create_directories(dir / "data");
    for (const auto& c : cases) std::ofstream(dir / "data" / c.name, std::ios::binary) << kHeader << "TotalGame";
    store().setInt("TotalGameCoin", 110);
    ASSERT_TRUE(store().flush());
    for (const auto& c : cases) EXPECT_NE(fs::exists(dir / "data" / c.name), c.removed) << c.name;
    EXPECT_EQ(store().getInt("TotalGameCoin"), 110);
}

// A store edited on another system ends its lines in CR LF: read as LF, written back in LF.
TEST_F(StoreTest, CrLfLineEndsAreReadAsLineEnds) {
    const struct { const char* what; std::string text; } cases[] = {
        {"every line", "# zelvarine settings 1\r\nTotalGameCoin\t150\r\nother\t-3\r\n"},
        {"no last line end", "# zelvarine settings 1\r\nTotalGameCoin\t150\r\nother\t-3\r"},
        {"some lines", "# zelvarine settings 1\nTotalGameCoin\t150\r\n\r\nother\t-3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = folderWith(c.what, c.text);
        logs.clear();
        store().setFolder(folder.string());
        EXPECT_EQ(store().getInt("TotalGameCoin"), 150);
        EXPECT_EQ(store().getInt("other"), -3);
        EXPECT_TRUE(logs.empty()) << logs.front().text;
        store().setInt("TotalGameCoin", 160);
        ASSERT_TRUE(store().flush());
        EXPECT_EQ(slurp(folder / "settings.tsv"), std::string(kHeader) + "TotalGameCoin\t160\nother\t-3\n");
        EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"settings.tsv"}));
    }
}

// Each corrupt store met is kept under a name of its own, whether met at the start or by a
// flush that rereads a file that turned corrupt since: none overwrites one kept before (nor a
// file of that name someone left there).
TEST_F(StoreTest, EveryCorruptStoreMetIsKeptUnderItsOwnName) {
    const fs::path folder = dir / "data";
    fs::create_directories(folder);
    std::ofstream(folder / "settings.tsv.corrupt.2", std::ios::binary) << "someone else's";
    const auto corrupt = [&](int i) {
        const std::string text = "garbage " + std::to_string(i);
        std::ofstream(folder / "settings.tsv", std::ios::binary) << text;
        return text;
    };
    const std::string first = corrupt(0);
    store().setFolder(folder.string());   // met at the start
    const std::string second = corrupt(1);
    store().setFolder(folder.string());
    store().setInt("TotalGameCoin", 110);
    ASSERT_TRUE(store().flush());
    const std::string third = corrupt(2);
    store().setInt("other", 5);
    logs.clear();
    ASSERT_TRUE(store().flush());         // met by a flush: what this game knows is written anew
    EXPECT_EQ(logsMentioning("is corrupt"), 1);
    EXPECT_EQ(slurp(folder / "settings.tsv.corrupt"), first);
    EXPECT_EQ(slurp(folder / "settings.tsv.corrupt.1"), second);
    EXPECT_EQ(slurp(folder / "settings.tsv.corrupt.2"), "someone else's");
    EXPECT_EQ(slurp(folder / "settings.tsv.corrupt.3"), third);
    EXPECT_EQ(slurp(folder / "settings.tsv"), std::string(kHeader) + "TotalGameCoin\t110\nother\t5\n");
}

// A settings file this game cannot read may still be a good one (another user's): a flush
// leaves it as it is rather than write over it.
TEST_F(StoreTest, ASettingsFileThatCannotBeReadIsNotWrittenOver) {
    const std::string good = std::string(kHeader) + "TotalGameCoin\t150\n";
    const fs::path folder = folderWith("unreadable", good);
    fs::permissions(folder, fs::perms::all);
    fs::permissions(folder / "settings.tsv", fs::perms::none);
    const pid_t game = ::fork();   // as a user who may write the folder but not read the file
    ASSERT_GE(game, 0);
    if (game == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        store().setFolder(folder.string());
        store().setInt("TotalGameCoin", 110);
        ::_exit(store().flush() ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(game, &status, 0), game);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(slurp(folder / "settings.tsv"), good);
}

}  // namespace
