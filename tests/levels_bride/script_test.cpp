// The whole level from tests/scripts/bride.script, read with the host's parser and played on the
// harness the way the host plays it (rubs one move a frame, expect playing / not-playing). The host's
// own CTest lines play it too, by autoplay from launch through levels 1 and 2 into level 4.
#include "hud/coin_panal.h"
#include "levels_bride/bride_fixture.h"
#include "support/level_script.h"

TEST_F(BrideTest, WholeLevelScriptPlaysFromTheFirstToolToNext) {
    const zvhost::Script script = zvtest::levelScript("bride");
    ASSERT_FALSE(script.commands.empty());
    float nextY = Coin_Bridal_View->Next->position().y;
    bool sawNextTap = false;
    zvtest::playLevelScript(script, [&](const zvhost::Command& c) {
        if (c.op == zvhost::Op::Tap && c.x == 253 && c.y == 970) {
            ASSERT_EQ(v->ToolState, 261);
            EXPECT_LT(Coin_Bridal_View->Next->position().y, nextY) << "Next is in view";
            sawNextTap = true;
        }
    });
    if (HasFatalFailure()) return;
    // Next has opened the hand-off screen for level 4 (the level's scene is gone).
    EXPECT_TRUE(sawNextTap);
    EXPECT_NE(eng::director().runningScene(), scene);
    EXPECT_EQ(LEVEL_NO, 4);
    // Every file the level names is in the asset pack.
    EXPECT_EQ(eng::assets().missingReported(), std::vector<std::string>{});
}
