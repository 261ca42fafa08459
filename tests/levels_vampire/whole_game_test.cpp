// The program itself, headless: autoplay from launch, read back from its trace. Level 7 on its
// own (the shell's way in, with level select's seventh button) and the whole game from the
// loading screen to level 7's final view.
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "host/program_fixture.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Script names without their extension, the shell first and then the seven levels in playing
// order.
const char* const kChain[] = {"shell", "dog", "ghost_girl", "bride", "mask_girl", "school_boy", "boy_surgery", "vampire"};

// Holds what one finished run left behind: its exit status, both output streams and one JSON value
// for each trace line. The methods keep the order of the trace, so their results can be compared
// with an expected sequence.
struct ProgramRun {
    int status = -1;
    std::string out, err;
    std::vector<json> trace;

    std::vector<json> of(const std::string& type) const {
        std::vector<json> r;
        for (const auto& j : trace)
            if (j.value("type", "") == type) r.push_back(j);
        return r;
    }
    // Scene lines, in order, keeping only the names in `keep`.
    std::vector<std::string> scenes(const std::set<std::string>& keep) const {
        // The set only filters. Order and repeats come from the trace, so a scene entered twice is
        // listed twice.
        std::vector<std::string> r;
        for (const auto& j : of("scene"))
            if (keep.count(j.value("name", ""))) r.push_back(j["name"]);
        return r;
    }
    // The looping sounds still playing when the run ended, from the play, stop and end lines.
    std::vector<std::string> loopsAtTheEnd() const {
        // Keyed by sound id, so two loops of the same file count as two and stopping one leaves
        // the other. A sound that doesn't loop is never entered, and erasing its id changes
        // nothing. The result is in order of id, not of file name.
        std::map<int, std::string> loops;
        for (const auto& j : of("sound")) {
            const std::string op = j.value("op", "");
            if (op == "play" && j.value("loop", false)) loops[j["id"]] = j["file"];
            if (op == "stop" || op == "end") loops.erase(j.value("id", 0));
        }
        std::vector<std::string> r;
        for (const auto& [id, file] : loops) r.push_back(file);
        return r;
    }
    int lastCoins() const {
        // Stays -1 when the run never stored the coins, which no expected total can match;
        // otherwise the latest stored value wins.
        int last = -1;
        for (const auto& j : of("store"))
            if (j.value("op", "") == "set" && j.value("key", "") == "TotalGameCoin") last = j["value"];
        return last;
    }
};

class WholeGame : public zvhost::ProgramTest {
protected:
    WholeGame() : ProgramTest("zv-vampire") {}

    // Runs the program through the command shell and waits for it to end, so the trace and both
    // output files are read only afterwards. Runs within one test share the same data directory.
    ProgramRun run(const std::vector<std::string>& args) {
        const fs::path trace = dir_ / "trace.jsonl";
        // Paths and arguments are quoted one by one because the whole command passes through the
        // shell, where a space would split them.
        std::string cmd = zvhost::quote(ZV_PROGRAM) + " --data-dir " + zvhost::quote((dir_ / "data").string()) + " --trace " +
                          zvhost::quote(trace.string());
        for (const auto& a : args) cmd.append(" ").append(zvhost::quote(a));
        cmd.append(" >").append(zvhost::quote((dir_ / "out.txt").string())).append(" 2>").append(zvhost::quote((dir_ / "err.txt").string()));
        ProgramRun r;
        const int raw = std::system(cmd.c_str());
        // An exit status exists only after a normal exit. A run ended by a signal gives -1 and so
        // fails the tests' check for 0.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = zvhost::readFile(dir_ / "out.txt");
        r.err = zvhost::readFile(dir_ / "err.txt");
        std::istringstream in(zvhost::readFile(trace));
        std::string line;
        while (std::getline(in, line)) r.trace.push_back(json::parse(line, nullptr, false));
        return r;
    }
};

// The trace must close with an end line whose reason is done, so a run that stopped halfway fails
// even if it had reached the last scene. Comparing the whole list of loops also catches a tool
// sound or voice left playing beside the music.
void expectTheFinalView(const ProgramRun& r) {
    ASSERT_FALSE(r.trace.empty());
    const json end = r.trace.back();
    EXPECT_EQ(end.value("type", ""), "end");
    EXPECT_EQ(end.value("reason", ""), "done") << r.err;
    const auto scenes = r.of("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().value("name", ""), "Vampire_Ghost_View");
    EXPECT_EQ(r.loopsAtTheEnd(), std::vector<std::string>{"magical_bg_sound.mp3"});
}

}  // namespace

TEST_F(WholeGame, AutoplayPlaysLevelSevenFromLaunchToItsFinalView) {
    // The shell's own way into the game, ending on level select's seventh button instead of the
    // first, then the level's script as the first level script of the chain.
    std::string shell = zvhost::readFile(std::string(ZV_TEST_SCRIPTS) + "/shell.script");
    const std::string levelOne = "tap 141 680";
    // Everything from the first level's tap onwards is dropped and replaced, so the script ends as
    // soon as level 7 is on screen.
    const size_t at = shell.find(levelOne);
    ASSERT_NE(at, std::string::npos) << "shell.script no longer taps level 1 at (141, 680)";
    shell = shell.substr(0, at) + "tap 394 167\nwait 0.6\nexpect scene Vampire_Ghost_View\n";
    const fs::path scripts = dir_ / "scripts";
    fs::create_directories(scripts);
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // program reads it.
    std::ofstream(scripts / "shell.script") << shell;
    // The level 7 script takes the name dog because that is the first level name in the chain.
    fs::copy_file(std::string(ZV_TEST_SCRIPTS) + "/vampire.script", scripts / "dog.script");
    // The same scripts run on a 3:4 and a 9:16 frame, so the touches must hit their nodes in both
    // shapes.
    for (const char* frame : {"768x1024", "1080x1920"}) {
        SCOPED_TRACE(frame);
        const ProgramRun r = run({"--autoplay", "--scripts", scripts.string(), "--frame", frame});
        EXPECT_EQ(r.status, 0) << r.err;
        expectTheFinalView(r);
        EXPECT_NE(r.out.find("autoplay: 1 level played (Vampire_Ghost_View); done in Vampire_Ghost_View"), std::string::npos)
            << r.out;
        // One level adds ten coins to the starting 100. The second frame uses the same data
        // directory and must still end at 110.
        EXPECT_EQ(r.lastCoins(), 110);
    }
}

TEST_F(WholeGame, AutoplayPlaysTheWholeGameFromLaunchToLevelSevensFinalView) {
    // Checked before the long run, so that a missing script is reported by name at once.
    for (const char* name : kChain)
        ASSERT_TRUE(fs::exists(std::string(ZV_TEST_SCRIPTS) + "/" + name + ".script")) << name << ".script is missing";
    const ProgramRun r = run({"--autoplay"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> levels = {"Dog_View",        "girlGhostView",    "Bridal_View",       "MaskGirlGhost",
                                             "School_Boy_View", "Boy_surgery_View", "Vampire_Ghost_View"};
    // Equality with the full list proves both the order and that each level was entered exactly
    // once.
    EXPECT_EQ(r.scenes({levels.begin(), levels.end()}), levels);
    // Seven levels at ten coins each on top of 100.
    EXPECT_EQ(r.lastCoins(), 170);
    expectTheFinalView(r);
    EXPECT_NE(r.out.find("autoplay: 7 levels played (Dog_View, girlGhostView, Bridal_View, MaskGirlGhost, School_Boy_View, "
                         "Boy_surgery_View, Vampire_Ghost_View); done in Vampire_Ghost_View"),
              std::string::npos)
        << r.out;
}
