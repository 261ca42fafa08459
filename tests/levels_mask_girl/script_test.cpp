// The whole level from tests/scripts/mask_girl.script, read with the host's parser and played on
// the harness the way the host plays it (rubs one move a frame, expect scene / playing / not-playing). The
// host's own CTest lines play it too, by autoplay from launch through levels 1 to 3.
//
// The script is the fixture's main path written down: run the disabled test below with
// --gtest_also_run_disabled_tests and ZV_WRITE_SCRIPT=<file> to write it again.
#include <cstdlib>
#include <fstream>

#include "hud/coin_panal.h"
#include "levels_mask_girl/mask_fixture.h"
#include "support/level_script.h"

namespace {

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
    const zvhost::Script script = zvtest::levelScript("mask_girl");
    ASSERT_FALSE(script.commands.empty());
    const float nextY = CoinPanal_MaskGirlGhost->Next->position().y;
    bool sawNextTap = false;
    zvtest::playLevelScript(script, [&](const zvhost::Command& c) {
        if (c.op == zvhost::Op::Tap && c.x == 253 && c.y == 970) {
            ASSERT_EQ(v->ToolState, 91);
            EXPECT_LT(CoinPanal_MaskGirlGhost->Next->position().y, nextY) << "Next is in view";
            sawNextTap = true;
        }
    });
    if (HasFatalFailure()) return;
    // Next has opened the hand-off screen, which opens level 5.
    EXPECT_TRUE(sawNextTap);
    EXPECT_NE(eng::director().runningScene(), scene);
    EXPECT_EQ(LEVEL_NO, 5);
    zvtest::seconds(12);
    EXPECT_EQ(Total_Coin, 120) << "the panels of levels 4 and 5";
    EXPECT_EQ(eng::assets().missingReported(), std::vector<std::string>{});
}
