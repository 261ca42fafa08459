// tests/scripts/boy_surgery.script played on the headless engine by the host's own script
// player, from the level's opening to Next and the hand-off into level 7: on the design-sized
// window and on a phone-shaped one, and also when it starts a little after the level opened.
#include "hud/coin_panal.h"
#include "levels_boy_surgery/boy_fixture.h"
#include "player.h"

TEST_F(BoyTest, WholeLevelScriptPlaysFromTheJarToNext) {
    zvhost::Script script;
    zvhost::ScriptError err;
    ASSERT_TRUE(zvhost::loadScript(std::string(ZV_TEST_SCRIPTS) + "/boy_surgery.script", script, err)) << err.str();
    struct Start { eng::Size frame; int late; };
    for (Start start : {Start{{768, 1024}, 0}, Start{{1080, 1920}, 0}, Start{{768, 1024}, 13}, Start{{768, 1024}, 45}}) {
        SCOPED_TRACE(testing::Message() << start.frame.width << " +" << start.late);
        Launch(6, start.frame);
        zvtest::frames(start.late);
        zvhost::TraceWriter trace;
        zvhost::Recorder rec(trace);
        rec.attach();
        zvhost::Player player(rec, 7200);
        // The script's last tap is on Next: stop the player just before it to look at the end.
        zvhost::Script untilNext = script;
        ASSERT_GE(untilNext.commands.size(), 2u);
        const zvhost::Command wait = untilNext.commands.back();
        untilNext.commands.pop_back();
        const zvhost::Command next = untilNext.commands.back();
        untilNext.commands.pop_back();
        EXPECT_EQ(player.run(untilNext), zvhost::Outcome::Done) << player.message();
        EXPECT_EQ(v->ToolState, 76);
        EXPECT_TRUE(v->FinishLayer->isVisible());
        ASSERT_NE(Coin_Boy_surgery_View, nullptr);
        EXPECT_EQ(Coin_Boy_surgery_View->Next->position(), (eng::Vec2{253, 970}));
        EXPECT_EQ(next.op, zvhost::Op::Tap);
        zvhost::Script rest;
        rest.commands = {next, wait};
        EXPECT_EQ(player.run(rest), zvhost::Outcome::Done) << player.message();
        rec.detach();
        EXPECT_NE(eng::director().runningScene(), scene);
        EXPECT_EQ(LEVEL_NO, 7);
        EXPECT_EQ(eng::assets().missingReported(), std::vector<std::string>{});
    }
}
