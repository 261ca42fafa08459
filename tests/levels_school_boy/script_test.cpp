// tests/scripts/school_boy.script, read with the host's parser and played on the harness with the
// host's timing (rubs one move a frame), from the scene's opening to Next and the hand-off screen.
// The host's own CTest lines play it too, by autoplay from launch through the levels before it.
#include "hud/coin_panal.h"
#include "levels_school_boy/school_boy_fixture.h"
#include "support/level_script.h"

TEST_F(SchoolBoyTest, WholeLevelScriptPlaysFromTheFirstTrayToNext) {
    const zvhost::Script script = zvtest::levelScript("school_boy");
    ASSERT_FALSE(script.commands.empty());
    ASSERT_NE(coin_panal_School_Boy_View, nullptr);
    const float nextY = coin_panal_School_Boy_View->Next->position().y;
    bool sawNextTap = false;
    zvtest::playLevelScript(script, [&](const zvhost::Command& c) {
        // Every scripted point lies inside the canvas.
        EXPECT_TRUE(c.x >= 0 && c.x <= 768 && c.y >= 0 && c.y <= 1024);
        if (c.op == zvhost::Op::Tap && c.x == 253 && c.y == 970) {
            ASSERT_EQ(v->ToolState, 67);
            ASSERT_NE(v->FinaleParticle, nullptr);
            EXPECT_NE(coin_panal_School_Boy_View->Next->position().y, nextY) << "Next is in view";
            sawNextTap = true;
        }
    });
    if (HasFatalFailure()) return;
    EXPECT_TRUE(sawNextTap);
    EXPECT_EQ(LEVEL_NO, 6);
    EXPECT_NE(eng::director().runningScene(), scene);
    EXPECT_EQ(eng::assets().missingReported(), std::vector<std::string>{});
}

TEST_F(SchoolBoyTest, WholeLevelScriptDoesNotDependOnTheFrameItStartsIn) {
    // Autoplay starts it after the hand-off screen, the tests after level select: a few frames
    // more or less before its first line change nothing of its end.
    const zvhost::Script script = zvtest::levelScript("school_boy");
    for (int late : {1, 7, 20}) {
        SCOPED_TRACE(late);
        Launch();
        zvtest::frames(late);
        for (const zvhost::Command& c : script.commands) {
            if (c.op == zvhost::Op::Tap && c.x == 253 && c.y == 970) break;
            ASSERT_TRUE(zvtest::playCommand(c));
        }
        EXPECT_EQ(v->ToolState, 67);
        EXPECT_NE(v->FinaleParticle, nullptr);
    }
}
