// Settings store: round trip, atomic flush, corrupt files, the user's data folder.
#include <cstdlib>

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

}  // namespace
