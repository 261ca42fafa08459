// tests/scripts/vampire.script played on the headless engine by the host's own script player,
// from the level's opening to its final view, on the design-sized window and on a phone-shaped
// one (every scripted point then goes through the frame's conversion).
#include "hud/coin_panal.h"
#include "levels_vampire/vampire_fixture.h"
#include "player.h"

TEST_F(VampireTest, TheLevelScriptPlaysFromTheSmokeToTheFinalView) {
    zvhost::Script script;
    zvhost::ScriptError err;
    ASSERT_TRUE(zvhost::loadScript(std::string(ZV_TEST_SCRIPTS) + "/vampire.script", script, err)) << err.str();
    for (eng::Size frame : {eng::Size{768, 1024}, eng::Size{1080, 1920}}) {
        SCOPED_TRACE(frame.width);
        Launch(1, frame);
        zvhost::TraceWriter trace;
        zvhost::Recorder rec(trace);
        rec.attach();
        zvhost::Player player(rec, 7200);
        EXPECT_EQ(player.run(script), zvhost::Outcome::Done) << player.message();
        rec.detach();
        EXPECT_EQ(eng::director().runningScene(), scene);
        EXPECT_TRUE(v->ManSkeleton->isVisible());
        EXPECT_FALSE(v->VampireSkeleton->isVisible());
        EXPECT_EQ(v->ToolState, 1000);
        EXPECT_EQ(v->TouchLock, 1);
        EXPECT_EQ(v->MixCount, 96);
        ASSERT_NE(coin_Vampire_Ghost_View, nullptr);
        EXPECT_GT(coin_Vampire_Ghost_View->convertToWorldSpace(coin_Vampire_Ghost_View->Next->position()).y, 1024);
        std::vector<std::string> loops;
        for (const auto& s : eng::audio().active())
            if (s.loop) loops.push_back(s.file);
        EXPECT_EQ(loops, std::vector<std::string>{"magical_bg_sound.mp3"});
        EXPECT_EQ(eng::assets().missingReported(), std::vector<std::string>{});
    }
}
