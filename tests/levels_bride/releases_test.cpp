// Early releases of tools 9 to 24, one after the other on one play of the level: the tool flies
// home in 0.5 s, gets its thumb back, shows its hint again (the painting excepted) and can be
// picked 0.6 s after the release.
#include "levels_bride/bride_fixture.h"

using eng::Vec2;
using zvtest::frames;

TEST_F(BrideTest, EarlyReleaseSendsEachToolHomeWithItsThumbAndHint) {
    struct Case { int tool; const char* thumb; bool hint; };
    const Case cases[] = {
        {9, "making_cream_thumbbgv.png", true},  {10, "water_jug_thumb_01bgv.png", true},
        {11, "glycerin_thumbbgv.png", true},     {12, "spoon_01bgv.png", true},
        {13, "skin_cream_bowlbgv_2.png", false}, {14, "sharpener_thumbbgv.png", true},
        {15, "drilling_thumbbgv.png", true},     {16, "blood_thumbbgv.png", true},
        {17, "injection_thumbbgv.png", true},    {18, "dress_thumbbgv.png", true},
        {19, "hair_thumbbgv.png", true},         {20, "lipstick_thumbbgv.png", true},
        {21, "earing_thumbbgv.png", true},       {22, "Blush_thumbbgv.png", true},
        {23, "necklash_thumbbgv.png", true},     {24, "eye-lash_thumbbgv.png", true},
    };
    PlayUpTo(9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        int ready = c.tool * 10 + 1;
        WaitReady(ready);
        if (HasFatalFailure()) return;
        eng::Sprite* tool = PickedSprite(*v, ready);
        Vec2 home = tool->position();
        zvtest::press(WindowOf(tool));
        EXPECT_EQ(v->ToolState, ready + 1);
        zvtest::move({720, 150});
        zvtest::release({720, 150});
        EXPECT_EQ(v->ToolState, ready);
        EXPECT_TRUE(eng::audio().isFilePlaying("general_tools_back_to_place.mp3"));
        frames(31);
        EXPECT_AT(tool, home.x, home.y, 1e-3);
        EXPECT_EQ(tool->texture(), c.thumb);
        EXPECT_EQ(v->HintHand->runningActionCount(), c.hint ? 1 : 0);
        frames(5);
        EXPECT_EQ(v->TouchLock, 0);
        PlayTool(c.tool);
        if (HasFatalFailure()) return;
    }
}
