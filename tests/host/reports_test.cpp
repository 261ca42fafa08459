// Failures the program must not keep to itself: a trace that cannot be written, an asset
// folder that cannot be read, a settings file that is corrupt or cannot be written, a data
// folder that another process keeps locked, an image that cannot be decoded. Each is said once
// on standard error, naming the file, and the game plays on where it can.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_media/folder_lock_holder.h"
#include "program_fixture.h"

namespace fs = std::filesystem;

namespace {

using zvhost::quote;
using zvhost::readFile;

struct Result {
    int status = -1;
    std::string err, trace;
};

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class Reports : public zvhost::ProgramTest {
protected:
    Reports() : ProgramTest("zv-reports") {}

    // Runs the program with args as they are (no folder or trace of its own unless args say).
    Result program(const std::vector<std::string>& args) {
        std::string cmd = quote(ZV_PROGRAM);
        for (const auto& a : args) cmd.append(" ").append(quote(a));
        cmd.append(" >/dev/null 2>").append(quote((dir_ / "err.txt").string()));
        const int raw = std::system(cmd.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.err = readFile(dir_ / "err.txt");
        r.trace = readFile(dir_ / "trace.jsonl");
        return r;
    }
    std::string data() const { return (dir_ / "data").string(); }
    std::string trace() const { return (dir_ / "trace.jsonl").string(); }
    std::string script(const std::string& text) { return file("run.script", text).string(); }
    std::string shell() const { return std::string(ZV_TEST_SCRIPTS) + "/shell.script"; }
};

TEST_F(Reports, ATraceThatCannotBeWrittenFailsTheRun) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const Result r = program({"--script", script("wait 2\n"), "--trace", "/dev/full", "--data-dir", data()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(countOf(r.err, "zelvarine: cannot write the trace file /dev/full: "), 1) << r.err;
    // The same through standard output.
    std::string cmd = quote(ZV_PROGRAM) + " --script " + quote(script("wait 2\n")) + " --data-dir " + quote(data()) +
                      " --trace - >/dev/full 2>" + quote((dir_ / "err.txt").string());
    const int raw = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_NE(readFile(dir_ / "err.txt").find("cannot write the trace file"), std::string::npos);
}

TEST_F(Reports, AnAssetFolderThatCannotBeReadIsNamedAndTheGamePlaysOnPlaceholders) {
    const struct { const char* what; std::string folder; } cases[] = {
        {"missing", (dir_ / "no_such_pack").string()},
        {"a file", file("a_file", "not a folder").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = program({"--script", script("wait 1\nsnapshot " + (dir_ / "shot.png").string() + "\n"),
                                  "--assets", c.folder, "--data-dir", data(), "--trace", trace()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(countOf(r.err, "zelvarine: cannot read the asset folder " + c.folder), 1) << r.err;
        EXPECT_EQ(countOf(r.err, "\n"), 1) << r.err;   // that line alone: missing files are the trace's
        EXPECT_NE(r.trace.find("cannot read the asset folder"), std::string::npos);
        EXPECT_TRUE(fs::exists(dir_ / "shot.png"));
    }
}

TEST_F(Reports, ACorruptSettingsFileIsSaidOnStandardErrorAndInTheTrace) {
    fs::create_directories(data());
    file("data/settings.tsv", "\x1b[2J garbage");
    const Result r = program({"--script", script("wait 1\n"), "--data-dir", data(), "--trace", trace()});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string path = data() + "/settings.tsv";
    EXPECT_EQ(countOf(r.err, "zelvarine: settings file " + path + " is corrupt"), 1) << r.err;
    EXPECT_NE(r.trace.find("settings file " + path + " is corrupt"), std::string::npos);
    // The first line of the trace: the store speaks before the game launches.
    EXPECT_NE(r.trace.substr(0, r.trace.find('\n')).find("is corrupt"), std::string::npos) << r.trace.substr(0, 200);
    EXPECT_TRUE(fs::exists(path + ".corrupt"));
}

TEST_F(Reports, AFlushThatFailsIsSaidOnceAndTheGamePlaysOn) {
    const std::string blocked = file("blocker", "x").string() + "/data";   // a folder inside a file
    // Into level 1, back to level select through Home and Yes, and into level 1 again: two flushes.
    const std::string again = readFile(shell()) +
                              "\ntap 53 970\nwait 0.5\ntap 130 100\nwait 1\nexpect scene LevelScreen\n"
                              "tap 141 680\nwait 0.6\nexpect scene Dog_View\n";
    const Result r = program({"--script", script(again), "--data-dir", blocked, "--trace", trace()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(countOf(r.trace, "\"op\":\"flush\",\"ok\":false"), 2);
    EXPECT_EQ(countOf(r.err, "zelvarine: cannot write " + blocked + "/settings.tsv"), 1) << r.err;
}

// Another process holding a lock on the data folder from before launch (a game stopped with
// Ctrl-Z in the middle of a flush, or any user who can read the folder, with a shared lock):
// the game starts, plays into the next level and ends, with one line, and the store is whole.
TEST_F(Reports, ADataFolderLockedFromBeforeLaunchCostsOneLineAndTheGamePlaysOn) {
    for (const int how : {LOCK_EX, LOCK_SH}) {
        SCOPED_TRACE(how == LOCK_EX ? "exclusive" : "shared");
        fs::remove_all(data());
        fs::create_directories(data());
        zvtest::FolderLockHolder other(data(), how);
        ASSERT_TRUE(other.held());
        const Result r = program({"--autoplay", "--until", "dog", "--scripts", ZV_TEST_SCRIPTS, "--data-dir", data(),
                                  "--trace", trace()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "zelvarine: settings folder " + data() +
                             " is locked by another process: reading and writing it without the lock\n");
        EXPECT_EQ(countOf(r.trace, "\"op\":\"flush\",\"ok\":true"), 2);   // level 1 and level 2 entered
        EXPECT_EQ(readFile(data() + "/settings.tsv"), "# zelvarine settings 1\nTotalGameCoin\t120\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(data()), fs::directory_iterator()), 1);
    }
}

// The same lock taken in the middle of play, after the first level entry: the level entries
// after it cost one line together, and nothing else.
TEST_F(Reports, ADataFolderLockedInTheMiddleOfPlayCostsOneLineAndTheGamePlaysOn) {
    // Two FIFOs hold the game between two frames: the first until the other process has seen it
    // get there (past the first level entry), the second until that process holds the lock.
    const std::string reached = (dir_ / "reached").string(), locked = (dir_ / "locked").string();
    ASSERT_EQ(::mkfifo(reached.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(locked.c_str(), 0600), 0);
    const std::string again = "tap 53 970\nwait 0.5\ntap 130 100\nwait 1\nexpect scene LevelScreen\n"
                              "tap 141 680\nwait 0.6\nexpect scene Dog_View\n";   // Home, Yes, level 1
    const std::string play = readFile(shell()) + "\ndump " + reached + "\ndump " + locked + "\n" + again + again;
    zvtest::FolderLockHolder other(data(), LOCK_EX, [&] { zvtest::drain(reached); }, [&] { zvtest::drain(locked); });
    const Result r = program({"--script", script(play), "--data-dir", data(), "--trace", trace()});
    EXPECT_TRUE(other.held(true));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "zelvarine: settings folder " + data() +
                         " is locked by another process: reading and writing it without the lock\n");
    EXPECT_EQ(countOf(r.trace, "\"op\":\"flush\",\"ok\":true"), 3);
    EXPECT_EQ(readFile(data() + "/settings.tsv"), "# zelvarine settings 1\nTotalGameCoin\t130\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(data()), fs::directory_iterator()), 1);
}

TEST_F(Reports, AnImageThatCannotBeDecodedIsNamedOnceAndDrawnAsABox) {
    // The bundled pack, with the loading screen's background made unreadable in several ways;
    // libpng has nothing to add of its own: the game's one line is all standard error holds.
    const std::string name = "Loading_Screen_Portrait_BG.png";
    const std::string good = readFile(fs::path(ZV_ASSET_DIR) / name);
    ASSERT_GT(good.size(), 64u);
    std::string badCrc = good;
    badCrc[29] = static_cast<char>(badCrc[29] ^ 0xFF);   // the last byte of the header chunk's CRC
    const struct { const char* what; std::string bytes; } cases[] = {
        {"a signature and no chunks", std::string("\x89PNG\r\n\x1a\n", 8) + "broken"},
        {"a header chunk whose CRC is wrong", badCrc},
        {"a file cut off after its header", good.substr(0, 40)},
        {"a file cut off halfway", good.substr(0, good.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path pack = dir_ / "pack";
        fs::remove_all(pack);
        fs::create_directories(pack);
        for (const auto& e : fs::directory_iterator(ZV_ASSET_DIR)) fs::create_symlink(e.path(), pack / e.path().filename());
        fs::remove(pack / name);
        file("pack/" + name, c.bytes);
        const std::string shots = "wait 1\nsnapshot " + (dir_ / "a.png").string() + "\nwait 1\nsnapshot " +
                                  (dir_ / "b.png").string() + "\n";
        const Result r = program({"--script", script(shots), "--assets", pack.string(), "--data-dir", data()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(countOf(r.err, "zelvarine: cannot decode image " + (pack / name).string()), 1) << r.err;
        EXPECT_EQ(countOf(r.err, "\n"), 1) << r.err;
        EXPECT_TRUE(fs::exists(dir_ / "b.png"));
    }
}

TEST_F(Reports, ASnapshotThatCannotBeWrittenIsSaidInOneLine) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const std::string run = script("wait 0.1\nsnapshot /dev/full\n");
    const Result r = program({"--script", run, "--data-dir", data()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(countOf(r.err, "zelvarine: " + run + ":2: cannot write the snapshot /dev/full"), 1) << r.err;
    EXPECT_EQ(countOf(r.err, "\n"), 1) << r.err;
}

}  // namespace
