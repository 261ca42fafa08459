// The whole level from tests/scripts/mask_girl.script, played on the harness the way the host
// plays it (wait, down, move, up, tap, rub one move a frame, expect playing / not-playing). The
// host's own CTest lines play it too, by autoplay from launch through levels 1 to 3.
//
// The script is the fixture's main path written down: run the disabled test below with
// --gtest_also_run_disabled_tests and ZV_WRITE_SCRIPT=<file> to write it again.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "hud/coin_panal.h"
#include "levels_mask_girl/mask_fixture.h"

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> std::ws && in.peek() != EOF) {
        if (in.peek() == '#') break;
        if (in.peek() == '"') {
            in.get();
            std::getline(in, w, '"');
        } else {
            in >> w;
        }
        out.push_back(w);
    }
    return out;
}

const char* const kStepNames[29] = {
    nullptr, "the syringe", "the saw", "the tissue", "the spray on three wounds", "ten worms to the plate",
    "the sachet cut and poured", "the cream tube on three wounds", "the cotton on four blood marks",
    "three bandages", "the eye dropper", "two eyeballs", "three bandages off", "the lip guard",
    "the glucose bottle", "the drip tap", "the hair scissors and their cut", "the roller",
    "the powder bowl", "the green liquid", "the spoon, then the stir", "the cream hand",
    "two flashes: the normal girl, the mask table", "the flour", "the water", "the paste, then the box",
    "the paste into the box", "the paper and its three taps", "the drill on the 77 points",
};

}  // namespace

TEST_F(MaskGirlTest, DISABLED_WritesTheMainPathAsAScript) {
    const char* out = std::getenv("ZV_WRITE_SCRIPT");
    ASSERT_NE(out, nullptr) << "set ZV_WRITE_SCRIPT to the file to write";
    recording = true;
    script =
        "# Level 4, the masked ghost girl: every step from the syringe to the drilled mask, then Next.\n"
        "# Starts right after the level opened (the syringe is ready 1 s after its set-up). Written from\n"
        "# the level tests' main path, each wait a little longer than the game needs.\n"
        "expect scene MaskGirlGhost\n"
        "expect playing GhostGirlKelo.mp3\n";
    for (int s = 1; s <= 28; ++s) {
        FlushWait();
        script += std::string("# ") + std::to_string(s) + ": " + kStepNames[s] + "\n";
        if (ReadyOf(s)) WaitReady(ReadyOf(s));
        if (HasFatalFailure()) return;
        if (s == 2) {
            FlushWait();
            script += "expect not-playing GhostGirlKelo.mp3\n";
        }
        PlayStep(s);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(WaitFor([&] { return CoinPanal_MaskGirlGhost->Next->position().y < 1024; }, 10));
    Frames(12);
    FlushWait();
    script += "expect playing cheer.mp3\nexpect playing magical_bg_sound.mp3\n# Next\n";
    Tap({253, 970});
    Frames(30);
    FlushWait();
    std::ofstream(out) << script;
}

TEST_F(MaskGirlTest, WholeLevelScriptPlaysFromTheFirstStepToNext) {
    std::ifstream file(std::string(ZV_TEST_SCRIPTS) + "/mask_girl.script");
    ASSERT_TRUE(file.good());
    const float nextY = CoinPanal_MaskGirlGhost->Next->position().y;
    std::string line;
    int lineNo = 0;
    bool sawNextTap = false;
    while (std::getline(file, line)) {
        ++lineNo;
        auto w = words(line);
        if (w.empty()) continue;
        SCOPED_TRACE("mask_girl.script:" + std::to_string(lineNo) + ": " + line);
        auto pt = [&](size_t i) { return eng::Vec2{std::stof(w[i]), std::stof(w[i + 1])}; };
        if (w[0] == "wait") {
            zvtest::seconds(std::stod(w[1]));
        } else if (w[0] == "down") {
            zvtest::press(pt(1));
        } else if (w[0] == "move") {
            zvtest::move(pt(1));
        } else if (w[0] == "up") {
            zvtest::release(pt(1));
        } else if (w[0] == "tap") {
            if (pt(1) == eng::Vec2{253, 970}) {
                ASSERT_EQ(v->ToolState, 91);
                EXPECT_LT(CoinPanal_MaskGirlGhost->Next->position().y, nextY) << "Next is in view";
                sawNextTap = true;
            }
            zvtest::tap(pt(1));
        } else if (w[0] == "rub") {
            eng::Vec2 at = pt(1), d = pt(3);
            int count = std::stoi(w[5]);
            for (int i = 0; i < count; ++i) {
                if (i > 0) zvtest::frames(1);
                zvtest::move(i % 2 == 0 ? at + d : at - d);
            }
        } else if (w[0] == "expect" && w[1] == "playing") {
            EXPECT_TRUE(eng::audio().isFilePlaying(w[2])) << "state " << v->ToolState;
        } else if (w[0] == "expect" && w[1] == "not-playing") {
            EXPECT_FALSE(eng::audio().isFilePlaying(w[2]));
        } else if (w[0] == "expect" && w[1] == "scene") {
            EXPECT_EQ(w[2], "MaskGirlGhost");
        } else {
            FAIL() << "unknown script line";
        }
        if (HasFatalFailure()) return;
    }
    // Next has opened the hand-off screen, which opens level 5.
    EXPECT_TRUE(sawNextTap);
    EXPECT_NE(eng::director().runningScene(), scene);
    EXPECT_EQ(LEVEL_NO, 5);
    zvtest::seconds(12);
    EXPECT_EQ(Total_Coin, 120) << "the panels of levels 4 and 5";
    EXPECT_EQ(eng::assets().missingReported(), std::vector<std::string>{});
}
