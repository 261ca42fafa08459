// End-to-end: the program zelvarine runs small scripts; the tests read its exit status, its
// output and its trace.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "program_fixture.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

using zvhost::quote;
using zvhost::readFile;

// What one run of the program left behind, copied into memory, so a test can hold two outcomes
// side by side although a later run overwrites the files. The status stays -1 when the program did
// not exit normally, a value no test expects.
struct Outcome {
    int status = -1;
    std::string out, err, traceText;
    std::vector<json> trace;

    // Keeps the trace's order, which scenes() and directorOps() rely on when tests compare whole
    // sequences. A line without a type counts as type "" and so matches no name asked for here.
    std::vector<json> of(const std::string& type) const {
        std::vector<json> r;
        for (const auto& j : trace)
            if (j.value("type", "") == type) r.push_back(j);
        return r;
    }
    // Repeats stay in: a scene entered twice is listed twice, which the coin count in the autoplay
    // test needs.
    std::vector<std::string> scenes() const {
        std::vector<std::string> r;
        for (const auto& j : of("scene")) r.push_back(j["name"]);
        return r;
    }
    std::vector<std::string> directorOps() const {
        std::vector<std::string> r;
        for (const auto& j : of("director")) r.push_back(j["op"]);
        return r;
    }
    // True if the method was called at any time in the run, the way through the shell included; it
    // says nothing about when or how often.
    bool calledJava(const std::string& method) const {
        for (const auto& j : of("bridge"))
            if (j["method"] == method) return true;
        return false;
    }
    // The last trace line, whatever its type, so a test that cares checks that the type is "end".
    // An empty trace gives a null json; indexing that by key yields null, so a comparison fails
    // instead of throwing.
    json end() const { return trace.empty() ? json() : trace.back(); }
};

// Runs of one test share the folder dir_: the data folder, out.txt and err.txt are the same for
// each run() unless the arguments name another data folder.
class Host : public zvhost::ProgramTest {
protected:
    Host() : ProgramTest("zv-host") {}

    std::string shell() const { return std::string(ZV_TEST_SCRIPTS) + "/shell.script"; }

    // Runs the program with args, a data folder and a trace of its own.
    Outcome run(std::vector<std::string> args, const std::string& traceName = "trace.jsonl", const fs::path& input = {}) {
        fs::path trace = dir_ / traceName;
        // A run refused before it plays writes no trace. Without this removal, an earlier run's
        // file in the same test would be read as its own, and checks for an empty trace would
        // fail.
        fs::remove(trace);
        // The line goes through a shell, so paths and arguments are quoted. The fixture's own
        // options come first and the test's follow, which is how a test can add a second
        // --data-dir.
        std::string cmd = quote(ZV_PROGRAM) + " --data-dir " + quote((dir_ / "data").string()) + " --trace " + quote(trace.string());
        for (const auto& a : args) cmd.append(" ").append(quote(a));
        if (!input.empty()) cmd += " <" + quote(input.string());
        cmd += " >" + quote((dir_ / "out.txt").string()) + " 2>" + quote((dir_ / "err.txt").string());
        Outcome r;
        int raw = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512, and WEXITSTATUS turns it back into 2.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readFile(dir_ / "out.txt");
        r.err = readFile(dir_ / "err.txt");
        r.traceText = readFile(trace);
        std::istringstream in(r.traceText);
        std::string line;
        while (std::getline(in, line)) {
            // With exceptions off, a broken line gives a discarded value, so the failure can quote
            // the line instead of ending the test with a parse error.
            json j = json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
            EXPECT_TRUE(j.contains("frame") && j.contains("time") && j.contains("type")) << line;
            r.trace.push_back(j);
        }
        return r;
    }
    // The script is written as run.script, the name that the expected error messages carry before
    // the line number. The options in more follow the script on the command line.
    Outcome script(const std::string& text, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--script", file("run.script", text).string()};
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    }
};

// The way from the level select into level 1, then whatever a test adds.
std::string intoLevelOne(const std::string& shellScript, const std::string& more) {
    // The newline between the parts keeps the first added command off the shell script's last
    // line, should that file end without one. If it does end with one, the result is a blank line,
    // which scripts may contain.
    return readFile(shellScript) + "\n" + more;
}

TEST_F(Host, LaunchPreloadsTheSoundsAndStartsTheHorrorLoop) {
    Outcome r = run({"--max-seconds", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> preloads;
    for (const auto& j : r.of("sound"))
        if (j["op"] == "preload") preloads.push_back(j["file"]);
    // 86 calls for 70 different files: 16 of the preloads repeat a file already asked for. The set
    // below counts the different names.
    EXPECT_EQ(preloads.size(), 86u);
    EXPECT_EQ(std::set<std::string>(preloads.begin(), preloads.end()).size(), 70u);
    bool horror = false;
    for (const auto& j : r.of("sound"))
        if (j["op"] == "play" && j["file"] == "Horror_Bg.mp3" && j["loop"] == true && j["frame"] == 0) horror = true;
    EXPECT_TRUE(horror) << r.traceText.substr(0, 2000);
    ASSERT_FALSE(r.scenes().empty());
    EXPECT_EQ(r.scenes().front(), "lodingscreen");
    EXPECT_EQ(r.end()["type"], "end");
    EXPECT_EQ(r.end()["reason"], "max-seconds");
    // The program steps 60 frames for a second of play, so one second ends on frame 60. The other
    // frame numbers in these tests follow from the same rate.
    EXPECT_EQ(r.end()["frame"], 60);
    EXPECT_NE(r.out.find("scene lodingscreen at frame 0"), std::string::npos) << r.out;
}

TEST_F(Host, ShellScriptGoesFromTheLoadingScreenIntoLevelOne) {
    Outcome r = run({"--script", shell()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.scenes(), (std::vector<std::string>{"lodingscreen", "MainScreen", "LevelScreen", "Dog_View"}));
    EXPECT_TRUE(r.calledJava("ShowAlertAD"));
    // Entering a level builds its coin panel: ten coins more, written and flushed.
    std::vector<json> store = r.of("store");
    // Stops the test here if there are fewer than two entries, since the checks below index the
    // first two.
    ASSERT_GE(store.size(), 2u);
    EXPECT_EQ(store[0]["op"], "set");
    EXPECT_EQ(store[0]["key"], "TotalGameCoin");
    // A fresh data folder starts from 100 coins, and the ten for entering the level make 110.
    EXPECT_EQ(store[0]["value"], 110);
    EXPECT_EQ(store[1]["op"], "flush");
    EXPECT_EQ(store[1]["ok"], true);
    EXPECT_EQ(r.end()["reason"], "done");
}

TEST_F(Host, ScriptPointsAreDesignPointsWhateverTheFrame) {
    // The frames differ in shape as well as size, the last being wider than high, yet the shell
    // script's taps must still hit the same buttons.
    for (const char* frame : {"1080x1920", "600x800", "1024x768"}) {
        Outcome r = run({"--script", shell(), "--frame", frame});
        EXPECT_EQ(r.status, 0) << frame << ": " << r.err;
        ASSERT_FALSE(r.scenes().empty()) << frame;
        EXPECT_EQ(r.scenes().back(), "Dog_View") << frame;
    }
}

TEST_F(Host, AKeyOnTheMainMenuQuits) {
    // The wait and the tap after the key are there to be skipped: had the run gone on, its end
    // would lie about 300 frames after the key. Leaving script lines unplayed this way still
    // counts as success.
    Outcome r = script("wait 9\ntap 657 405\nwait 0.1\nexpect scene MainScreen\nkey back\nwait 5\ntap 1 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.directorOps(), std::vector<std::string>{"end"});
    EXPECT_EQ(r.end()["reason"], "game-ended");
    // Nothing runs after the game has quit: the run ends on the frame of the key.
    EXPECT_EQ(r.end()["frame"], r.of("director").back()["frame"]);
}

TEST_F(Host, HomeNoAndYesInALevel) {
    Outcome r = script(intoLevelOne(shell(),
                                "tap 53 970\n"          // Home: a 0.4 s bounce, then the pop-up over the paused level
                                "wait 0.5\n"
                                "tap 635 100\n"         // No: the level goes on
                                "wait 0.5\n"
                                "expect scene Dog_View\n"
                                "expect playing Horror_Bg.mp3\n"
                                "tap 53 970\n"
                                "wait 0.5\n"
                                "tap 130 100\n"         // Yes: back to level select
                                "wait 0.1\n"
                                "expect scene LevelScreen\n"
                                "expect playing Horror_Bg.mp3\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    // Two visits to the pop-up, each a pause and a resume: the first is ended by No, the second by
    // Yes. Leaving through Yes must resume too, or level select would come up paused.
    EXPECT_EQ(r.directorOps(), (std::vector<std::string>{"pause", "resume", "pause", "resume"}));
    EXPECT_EQ(r.scenes().back(), "LevelScreen");
    EXPECT_TRUE(r.calledJava("showRectangleBanner"));
    EXPECT_TRUE(r.calledJava("interstitialAd"));
    bool pausedAll = false;
    for (const auto& j : r.of("sound")) pausedAll = pausedAll || j["op"] == "pauseAll";
    EXPECT_TRUE(pausedAll);
}

TEST_F(Host, ABadScriptLineExitsWithTwoAndNamesTheLine) {
    fs::path bad = file("bad.script", "wait 1\n\ntap 1 two\nwait 1\n");
    Outcome r = run({"--script", bad.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(bad.string() + ":3: bad y 'two'"), std::string::npos) << r.err;
    EXPECT_TRUE(r.trace.empty()) << "nothing plays before every line has been read";
    // Chained scripts are all read first.
    Outcome chained = run({"--script", shell(), "--script", bad.string()});
    // The good shell script comes first here, so an empty trace shows that the bad second one was
    // found before the first began to play.
    EXPECT_EQ(chained.status, 2);
    EXPECT_TRUE(chained.trace.empty());
}

TEST_F(Host, BadUsageExitsWithTwo) {
    // Each entry is a whole set of arguments: an unknown option, a zero or incomplete frame size,
    // numbers out of range, a missing value, options that clash, --until without --autoplay, and a
    // script that does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {"--nonsense"}, {"--frame", "0x10"}, {"--frame", "100"}, {"--seed", "-1"}, {"--max-seconds", "0"},
        {"--script"}, {"--autoplay", "--script", "x.script"}, {"--until", "dog"}, {"--script", "/nonexistent.script"},
    };
    for (const auto& args : cases) {
        Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("zelvarine: "), std::string::npos) << args[0];
    }
}

TEST_F(Host, AFailedExpectExitsWithOne) {
    Outcome r = script("wait 0.5\nexpect scene MainScreen\nwait 1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("run.script:2: expect scene MainScreen: the running scene is lodingscreen"), std::string::npos) << r.err;
    EXPECT_EQ(r.end()["reason"], "expect-failed");
    // Half a second is 30 frames, and the run stops on the failed line without playing the wait
    // after it. Status 1 marks a failed run, where 2 marks bad input.
    EXPECT_EQ(r.end()["frame"], 30);
    // The horror loop starts on frame 0, so claiming that it is not playing fails at once.
    Outcome sound = script("expect not-playing Horror_Bg.mp3\n");
    EXPECT_EQ(sound.status, 1);
}

TEST_F(Host, TheBoundCutsAScriptShort) {
    Outcome r = script("wait 5\n", {"--max-seconds", "2"});
    // Reaching the bound is a failure when a script is cut short, here at 120 of its 300 frames.
    // With no script, as in the launch test, the same end reason goes with status 0.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.end()["reason"], "max-seconds");
    EXPECT_EQ(r.end()["frame"], 120);
}

TEST_F(Host, ReplayingTheSameScriptGivesTheSameTrace) {
    std::string text = intoLevelOne(shell(), "drag 600 150 400 500 1\nrub 400 500 10 10 30\ntap 53 970\nwait 0.5\ntap 635 100\nwait 1\n");
    Outcome a = script(text, {"--seed", "7"});
    Outcome b = script(text, {"--seed", "7"});
    ASSERT_EQ(a.status, 0) << a.err;
    // Two empty traces would compare equal, so this has to hold before the comparison means
    // anything.
    ASSERT_FALSE(a.traceText.empty());
    EXPECT_EQ(a.traceText, b.traceText);
}

TEST_F(Host, BridgeAnswersReachTheGame) {
    // An icon ad and a 50-pixel banner, from the command line or from the script: level select
    // places the icon ad at design (80, 945 - 945 * 50 / 1024).
    std::string way = "wait 9\ntap 657 405\nwait 0.1\ntap 384 110\nwait 0.6\nexpect scene LevelScreen\n";
    Outcome fromOptions = script(way, {"--icon-ad", "YES", "--banner-height", "50"});
    // The bridge lines stand before the first wait, so the answers are in place long before level
    // select asks for them.
    Outcome fromScript = script("bridge icon-ad YES\nbridge banner-height \"50\"\n" + way);
    for (const Outcome* r : {&fromOptions, &fromScript}) {
        ASSERT_EQ(r->status, 0) << r->err;
        std::vector<json> shown;
        // The width of 100 picks out level select's ad from other showIconAd calls, and there must
        // be exactly one.
        for (const auto& j : r->of("bridge"))
            if (j["method"] == "showIconAd" && j["args"][2] == 100) shown.push_back(j);
        ASSERT_EQ(shown.size(), 1u) << r->traceText;
        // These are the left, top, width and height of a 100 x 100 box centred on the design
        // point. 945 - 46.14 is 898.86, or 125.14 down from the top of 1024; less half the box
        // that gives 80 - 50 = 30 and 75.14, cut to 75.
        EXPECT_EQ(shown[0]["args"], json::array({30, 75, 100, 100}));
        bool answered = false;
        for (const auto& j : r->of("bridge"))
            answered = answered || (j["method"] == "isIconLoaded" && j["answer"] == "YES");
        EXPECT_TRUE(answered);
    }
}

TEST_F(Host, BackgroundStopsTheFramesUntilForeground) {
    Outcome r = script("wait 1\nbackground\nwait 2\nforeground\nwait 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.directorOps(), (std::vector<std::string>{"stopLoop", "startLoop"}));
    // The script lasts four seconds, but the two in the background add no frames: 60 before and 60
    // after make 120.
    EXPECT_EQ(r.end()["frame"], 120) << "no frames run in the background";
}

TEST_F(Host, DumpWritesTheSceneGraph) {
    fs::path out = dir_ / "scene.json";
    Outcome r = script("wait 0.1\ndump " + out.string() + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    json d = json::parse(readFile(out), nullptr, false);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["scene"], "lodingscreen");
    EXPECT_EQ(d["frame"], 6);
    ASSERT_TRUE(d["root"].contains("children"));
    const json& layer = d["root"]["children"][0];
    EXPECT_EQ(layer["class"], "lodingscreen");
    bool play = false, bar = false;
    // Looks the nodes up by image and kind, so the test does not depend on the order of the
    // layer's children. The flags catch a node that is missing altogether, when no check inside
    // the loop would run.
    for (const json& n : layer["children"]) {
        if (n.value("image", "") == "Loading_Screen_Play_Button.png") {
            play = true;
            // The x of 1220 is greater than the canvas width of 768: the button is in the graph
            // before it has come into place.
            EXPECT_EQ(n["position"], json::array({1220, 200}));
            EXPECT_EQ(n["kind"], "Sprite");
            EXPECT_TRUE(n.contains("visible") && n.contains("opacity") && n.contains("tag") && n.contains("z"));
        }
        if (n["kind"] == "ProgressBar") {
            bar = true;
            EXPECT_EQ(n["percentage"], 0);
            EXPECT_EQ(n["visible"], false);
        }
    }
    EXPECT_TRUE(play);
    EXPECT_TRUE(bar);
    // The dump does not create missing folders. The failure is found while the script plays, yet
    // it exits with 2 and names the script line, as a bad line does.
    Outcome bad = script("dump " + (dir_ / "no" / "such" / "dir.json").string() + "\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("run.script:1: cannot write the dump file"), std::string::npos) << bad.err;
}

TEST_F(Host, AScriptCanComeFromStandardInput) {
    fs::path in = file("stdin.script", "wait 0.5\nexpect scene lodingscreen\n");
    // The name "-" stands for standard input, which run() redirects from the file. The five-second
    // bound is far above the script's half second, so the end reason must be "done".
    Outcome r = run({"--script", "-", "--max-seconds", "5"}, "trace.jsonl", in);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.end()["reason"], "done");
    EXPECT_EQ(r.end()["frame"], 30);
}

TEST_F(Host, AutoplayChainsLevelScriptsWithoutAGapAndStopsWhereNoNextShows) {
    // A level script that leaves its level unfinished: autoplay cannot tap Next and says so.
    fs::path scripts = dir_ / "scripts";
    // The folder has to exist before the copy, because copy_file does not create it.
    fs::create_directories(scripts);
    fs::copy_file(shell(), scripts / "shell.script");
    file("scripts/dog.script", "expect scene Dog_View\nwait 0.1\n");
    file("scripts/ghost_girl.script", "expect scene girlGhostView\n");
    // A line like this would end the run with status 2 if it were read, so the status 1 below also
    // shows that the chain was cut at the gap.
    file("scripts/mask_girl.script", "this line is never read: bride.script is missing\n");
    Outcome r = run({"--autoplay", "--scripts", scripts.string()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("autoplay: Next did not come into view in Dog_View"), std::string::npos) << r.err;
    EXPECT_EQ(r.scenes().back(), "Dog_View");
    // Dog_View counts as played because its script ran to its end, although Next never appeared.
    EXPECT_NE(r.out.find("autoplay: 1 level played (Dog_View)"), std::string::npos) << r.out;
}

TEST_F(Host, RandomInputAtAnyTimeEndsCleanly) {
    // Taps, drags, rubs and several fingers anywhere, keys, background and foreground, through
    // the shell and into a level: the run ends as asked, with an end line, for every seed.
    for (uint64_t seed : {1u, 2u, 3u}) {
        uint64_t x = seed * 7919;
        // A linear congruential generator in unsigned 64-bit arithmetic, where overflow wraps by
        // definition. The shift keeps the upper 31 bits, as the low bits of such a generator
        // repeat after short periods.
        auto next = [&x] { x = x * 6364136223846793005ull + 1442695040888963407ull; return x >> 33; };
        // Reaches up to 200 points past both edges: for 768 the values run from -200 to 967, so
        // some touches land off the canvas.
        auto coord = [&](int range) { return std::to_string(static_cast<int>(next() % (range + 400)) - 200); };
        std::string text = readFile(shell()) + "\n";
        for (int i = 0; i < 300; ++i) {
            std::string finger = std::to_string(next() % 3);
            // Nothing is paired up: a finger may move or lift without having gone down, and
            // foreground may come without background. The program has to take such input without
            // failing.
            switch (next() % 9) {
                case 0: text += "tap " + coord(768) + " " + coord(1024) + " " + finger + "\n"; break;
                case 1: text += "down " + coord(768) + " " + coord(1024) + " " + finger + "\n"; break;
                case 2: text += "move " + coord(768) + " " + coord(1024) + " " + finger + "\n"; break;
                case 3: text += "up " + coord(768) + " " + coord(1024) + " " + finger + "\n"; break;
                case 4: text += "drag " + coord(768) + " " + coord(1024) + " " + coord(768) + " " + coord(1024) + " 0.2\n"; break;
                case 5: text += "rub " + coord(768) + " " + coord(1024) + " 5 5 20 " + finger + "\n"; break;
                case 6: text += next() % 2 ? "background\n" : "foreground\n"; break;
                case 7: text += next() % 4 ? "wait 0.3\n" : "key other\n"; break;
                default: text += "wait 0.05\n"; break;
            }
        }
        Outcome r = script(text, {"--seed", std::to_string(seed)});
        EXPECT_EQ(r.status, 0) << "seed " << seed << ": " << r.err;
        ASSERT_FALSE(r.trace.empty()) << seed;
        EXPECT_EQ(r.end()["type"], "end") << seed;
    }
}

TEST_F(Host, AutoplayTapsNextWhenALevelScriptLeavesItShown) {
    // Level 1's own script, cut before its tap on Next: autoplay taps Next, waits out the
    // hand-off screen and starts the next script in level 2.
    std::string dog = readFile(std::string(ZV_TEST_SCRIPTS) + "/dog.script");
    // Searches from the end, so that an earlier tap at the same point would not be taken for the
    // final one on Next.
    size_t cut = dog.rfind("\ntap 253 970");
    if (dog.empty() || cut == std::string::npos) GTEST_SKIP() << "dog.script does not end with a tap on Next";
    fs::path scripts = dir_ / "scripts";
    fs::create_directories(scripts);
    fs::copy_file(shell(), scripts / "shell.script");
    // cut is the index of the newline before the tap, so cut + 1 characters keep that newline and
    // the added expect starts on a line of its own. The tap and whatever follows it are dropped.
    file("scripts/dog.script", dog.substr(0, cut + 1) + "expect scene Dog_View\n");
    file("scripts/ghost_girl.script", "expect scene girlGhostView\n");
    Outcome r = run({"--autoplay", "--scripts", scripts.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> scenes = r.scenes();
    ASSERT_GE(scenes.size(), 3u);
    // The size check above keeps end() - 3 inside the list. The last script does not leave Next
    // showing, but with no bride.script to follow, the run still succeeds.
    EXPECT_EQ(std::vector<std::string>(scenes.end() - 3, scenes.end()),
              (std::vector<std::string>{"Dog_View", "LoadingScreen_Complete", "girlGhostView"}));
    EXPECT_NE(r.out.find("autoplay: 2 levels played (Dog_View, girlGhostView)"), std::string::npos) << r.out;
}

TEST_F(Host, AutoplayIsReproducibleAndCountsTenCoinsPerLevelEntered) {
    Outcome a = run({"--autoplay"}, "a.jsonl");
    // The second run gets a data folder of its own, so it does not start from the coins the first
    // one saved. Its trace has another name too.
    Outcome b = run({"--autoplay", "--data-dir", (dir_ / "other-data").string()}, "b.jsonl");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.traceText, b.traceText);
    const std::set<std::string> levels = {"Dog_View", "girlGhostView", "Bridal_View", "MaskGirlGhost",
                                          "School_Boy_View", "Boy_surgery_View", "Vampire_Ghost_View"};
    std::vector<int> expected, written;
    for (const std::string& name : a.scenes())
        if (levels.count(name)) expected.push_back(100 + 10 * static_cast<int>(expected.size() + 1));
    for (const auto& j : a.of("store"))
        if (j["op"] == "set" && j["key"] == "TotalGameCoin") written.push_back(j["value"]);
    // Guards the comparison below, which would also hold for two empty lists if no level had been
    // entered.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(written, expected);
}

TEST_F(Host, AutoplayStopsAfterTheNamedScript) {
    Outcome r = run({"--autoplay", "--until", "shell"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The shell script itself ends inside level 1, so Dog_View is on show although no level script
    // has run and the count is 0.
    EXPECT_EQ(r.scenes().back(), "Dog_View");
    EXPECT_NE(r.out.find("autoplay: 0 levels played"), std::string::npos) << r.out;
}

}  // namespace
