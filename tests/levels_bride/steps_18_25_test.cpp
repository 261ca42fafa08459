// Level 3 tools 18 to 25 and the level end: the drop tools, the overlapping moves, the finale.
#include "hud/coin_panal.h"
#include "levels_bride/bride_fixture.h"

using eng::Vec2;
using zvtest::frames;
using zvtest::move;
using zvtest::press;
using zvtest::release;

// Each drop moves the state on to the next tool's ready code, 18 giving 191, before its overlay
// appears; the loop therefore waits at its top until that tool is ready before picking it.
TEST_F(BrideTest, DropToolsShowTheirOverlays) {
    struct Case { int tool; eng::Sprite* (*overlay)(Bridal_View&); bool fades; int framesToShow; };
    // The fades flag picks how hidden and shown are read: a fading overlay goes from opacity 0 to
    // 255, the others switch visibility. framesToShow is counted from the drop, 61 frames being
    // one past a second and 121 one past two.
    const Case cases[] = {
        {18, [](Bridal_View& b) { return b.DressOverlay; }, false, 61},
        {19, [](Bridal_View& b) { return b.HairShadow[1]; }, false, 61},
        {20, [](Bridal_View& b) { return b.LipOverlay; }, true, 121},
        {21, [](Bridal_View& b) { return b.EarringOverlay[1]; }, false, 61},
        {22, [](Bridal_View& b) { return b.BlushOverlay; }, true, 122},
        {23, [](Bridal_View& b) { return b.NecklaceOverlay; }, false, 61},
        {24, [](Bridal_View& b) { return b.EyeLashOverlay; }, true, 122},
    };
    PlayUpTo(18);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        WaitReady(c.tool * 10 + 1);
        eng::Sprite* tool = PickedSprite(*v, c.tool * 10 + 1);
        DragTool(tool, WindowOf(v->HitMarker[0]));
        EXPECT_EQ(v->ToolState, (c.tool + 1) * 10 + 1);
        eng::Sprite* overlay = c.overlay(*v);
        EXPECT_TRUE(c.fades ? overlay->opacity() == 0 : !overlay->isVisible()) << "not before the script shows it";
        frames(c.framesToShow);
        if (c.fades)
            EXPECT_EQ(overlay->opacity(), 255);
        else
            EXPECT_TRUE(overlay->isVisible());
    }
    WaitReady(251);
}

TEST_F(BrideTest, LipstickEndsPushedOutOfTheRow) {
    PlayUpTo(20);
    EXPECT_AT(v->LipstickTool, 168.498, 66.274, 1e-2);
    DragTool(v->LipstickTool, WindowOf(v->HitMarker[0]));
    EXPECT_EQ(v->ToolState, 211);
    // Its move home ends 0.01 s after arrival 21 started moving it by -300.
    frames(4 * 60);
    // 168.498 - 300 = -131.502, so the lipstick rests off the left edge, while the next three
    // tools must stand in their slots.
    EXPECT_AT(v->LipstickTool, -131.502, 66.274, 1e-2);
    EXPECT_AT(v->EarringTool, 182.667, 102.617, 1e-2);
    EXPECT_AT(v->BlushTool, 384, 88.009, 1e-2);
    EXPECT_AT(v->NecklaceTool, 593.24, 130.154, 1e-2);
}

TEST_F(BrideTest, BlushShowsOnlyAfterItsSecondStroke) {
    PlayUpTo(22);
    press(WindowOf(v->BlushTool));
    EXPECT_EQ(v->BlushTool->texture(), "blush123bgv.png");
    move(WindowOf(v->HitMarker[0]));
    EXPECT_EQ(v->ToolState, 231);
    // The state moves on at the touch, yet 90 frames later the overlay is still clear; 32 more,
    // 122 in all, bring it to 255. Splitting the wait is what catches a blush shown too early.
    frames(60 + 30);
    EXPECT_EQ(v->BlushOverlay->opacity(), 0);
    frames(32);
    EXPECT_EQ(v->BlushOverlay->opacity(), 255);
    release({0, 0});
    frames(60);
    EXPECT_EQ(v->BlushTool->texture(), "Blush_thumbbgv.png");
}

TEST_F(BrideTest, EarlyReleaseOfTheBlushGivesItsThumbBack) {
    PlayUpTo(22);
    zvtest::drag(WindowOf(v->BlushTool), {720, 150}, 1);
    EXPECT_EQ(v->ToolState, 221);
    frames(31);
    EXPECT_EQ(v->BlushTool->texture(), "Blush_thumbbgv.png");
    EXPECT_AT(v->BlushTool, 185.603, 88.009, 1e-2);
    EXPECT_EQ(v->HintHand->runningActionCount(), 1);
}

TEST_F(BrideTest, EyeShadowLetGoStaysHeldAndTheNextTouchPaints) {
    PlayUpTo(25);
    press(WindowOf(v->EyeShadowTool));
    EXPECT_EQ(v->EyeShadowTool->texture(), "EyeMakeup123bgv.png");
    move({600, 300});
    release({600, 300});
    EXPECT_EQ(v->ToolState, 252);
    // Unlike the blush, which goes home on an early release, this tool stays where the finger left
    // it, with its state at 252 and the lock at 1.
    EXPECT_EQ(v->TouchLock, 1);
    frames(60);
    EXPECT_AT(v->EyeShadowTool, 600, 300, 1e-3);
    eng::audio().clearHistory();
    // The 1 passed here is the finger number, a different finger from the one lifted above. The
    // empty sound history shows that its press picks nothing up, and its move onto the marker then
    // finishes the step.
    press({650, 320}, 1);   // no pick-up: the gate is closed
    EXPECT_TRUE(eng::audio().history().empty());
    move(WindowOf(v->HitMarker[0]), 1);
    EXPECT_EQ(v->ToolState, 261);
    release({0, 0}, 1);
}

TEST_F(BrideTest, LevelEndsWithTheEyeShadowOffStageAndNext) {
    PlayUpTo(25);
    ASSERT_NE(Coin_Bridal_View, nullptr);
    // Next's height is kept from before the last drop; y grows upward, so the smaller value
    // checked later means the button has come down.
    float nextY = Coin_Bridal_View->Next->position().y;
    DragTool(v->EyeShadowTool, WindowOf(v->HitMarker[0]));
    EXPECT_EQ(v->ToolState, 261);
    frames(4 * 60 + 5);
    // Its move home overlaps the slide out by 0.01 s: it ends about 1000 left of its slot.
    EXPECT_AT(v->EyeShadowTool, 384 - 1000, 87.599, 1e-2);
    EXPECT_EQ(v->EyeShadowTool->texture(), "eye_shadow_thumbbgv.png");
    ASSERT_NE(v->FinaleParticle, nullptr);
    EXPECT_EQ(v->FinaleParticle->file(), "paperparticle2.plist");
    EXPECT_TRUE(eng::audio().isFilePlaying("cheer.mp3"));
    EXPECT_LT(Coin_Bridal_View->Next->position().y, nextY);
    // After the finale no touch moves anything.
    Vec2 shadow = v->EyeShadowTool->position();
    zvtest::drag({384, 500}, {100, 100}, 10);
    EXPECT_EQ(v->ToolState, 261);
    EXPECT_AT(v->EyeShadowTool, shadow.x, shadow.y, 1e-3);
    // Horror sounds go on after the finale.
    eng::audio().clearHistory();
    frames(20 * 60);
    int horror = 0;
    // rfind with position 0 matches only at the start of the name, and the comparison adds 1 or 0.
    // Twenty seconds must hold exactly one such sound.
    for (const auto& p : eng::audio().history()) horror += p.file.rfind("horror_sound_", 0) == 0;
    EXPECT_EQ(horror, 1);
}

TEST_F(BrideTest, NormalPraiseFromToolOneAfterAnEarlierMakeover) {
    soundmanageRux = 1;   // left by an earlier play of level 3 in this run
    WaitReady(11);
    // Sounds from before tool 1 are dropped, so what the loop finds belongs to this play and the
    // three seconds after it.
    eng::audio().clearHistory();
    PlayTool(1);
    frames(3 * 60);
    bool normal = false, horror = false;
    for (const auto& p : eng::audio().history()) {
        normal |= p.file == "amazing.mp3";
        horror |= p.file.rfind("horror_appreciation_", 0) == 0;
    }
    EXPECT_TRUE(normal);
    EXPECT_FALSE(horror);
}
