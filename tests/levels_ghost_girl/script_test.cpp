// tests/scripts/ghost_girl.script played on the headless engine with the host's timing (one
// move a frame for drags and rubs), from the scene's opening to Next and the hand-off screen.
#include <gtest/gtest.h>

#include "levels_ghost_girl/player.h"
#include "support/level_script.h"

TEST(GhostGirlScript, PlaysTheLevelFromItsFirstStepToNext) {
    ggtest::openLevel2();
    const zvhost::Script script = zvtest::levelScript("ghost_girl");
    ASSERT_FALSE(script.commands.empty());
    int expects = 0;
    zvtest::playLevelScript(script, [&](const zvhost::Command& c) {
        using zvhost::Op;
        if (c.op == Op::ExpectScene || c.op == Op::ExpectPlaying || c.op == Op::ExpectNotPlaying) ++expects;
    });
    EXPECT_GE(expects, 6);
}
