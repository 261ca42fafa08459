// Level 6, tools 1 to 4: lamp, hammer, freeing the boy, plier, tweezer and shirt scissor.
#include <cmath>

#include "app/design.h"
#include "levels_boy_surgery/boy_fixture.h"

using eng::Vec2;
using V = Boy_surgery_View;

TEST_F(BoyTest, LampLightsTheJarAndTheHammerBreaksIt) {
    WaitReady(1);
    zvtest::tap(At(v->Lamp));
    EXPECT_EQ(v->ToolState, 2);
    EXPECT_EQ(v->Lamp->texture(), "BGS_lamp-on.png");
    EXPECT_TRUE(eng::audio().isFilePlaying("lamp.mp3"));
    zvtest::seconds(1);
    EXPECT_EQ(v->JarDarkness->opacity(), 0);
    EXPECT_EQ(v->JarRedEyes->opacity(), 0);
    WaitReady(3);
    EXPECT_EQ(At(v->HammerPanel), (Vec2{188.42f, 104.40f}));
    EXPECT_EQ(At(v->HitMarker), (Vec2{385.02f, 515.84f}));

    // The drop: the collider sits 20 left of and 150 above the hammer.
    const int voice = GhostGirlSD;
    ASSERT_TRUE(eng::audio().isPlaying(voice));
    Drag(At(v->HammerPanel), At(v->HitMarker) + Vec2{20, -150}, false);
    EXPECT_EQ(v->ToolState, 5);
    EXPECT_EQ(v->TouchLock, 2);
    EXPECT_EQ(v->HammerPanel->tag(), 10);
    EXPECT_FALSE(eng::audio().isPlaying(voice));
    EXPECT_EQ(common6, 1);
    // A second move finds code 5: the hammer is not dragged any more.
    zvtest::move({600, 600});
    zvtest::release({600, 600});
    zvtest::seconds(1);
    EXPECT_NEAR(At(v->Hammer).x, 485.38f, 1e-3);
    EXPECT_NEAR(At(v->Hammer).y, 399.16f, 1e-3);
    WaitReady(6);

    // Three swings, the glass fades from 2 s, its break frames from 1.5 s, the crack at 3 s.
    eng::audio().clearHistory();
    zvtest::tap(At(v->Hammer));
    EXPECT_EQ(v->ToolState, 7);
    zvtest::seconds(1.5 - 1.0 / 60);
    EXPECT_EQ(v->GlassBreak->opacity(), 255);
    EXPECT_EQ(v->GlassBreak->texture(), "BGS_glass_break_1.png");
    zvtest::frames(1);
    EXPECT_EQ(v->GlassBreak->texture(), "BGS_glass_break_2.png");
    EXPECT_EQ(v->JarGlass->opacity(), 255);
    zvtest::seconds(1.5);
    EXPECT_EQ(v->JarGlass->opacity(), 0);
    EXPECT_EQ(timesPlayed("ice_ball_hammer.mp3"), 3);
    EXPECT_EQ(timesPlayed("glass_crack.mp3"), 1);
    EXPECT_EQ(v->GlassBreak->texture(), "BGS_glass_break_4.png");

    // Freeing the boy under the flash.
    WaitReady(8);
    zvtest::tap(At(v->JarBoy));
    zvtest::seconds(0.4);
    EXPECT_FALSE(v->JarLayer->isVisible());
    EXPECT_TRUE(v->CharacterLayer->isVisible());
    EXPECT_FALSE(v->SpriteSlots[25]->isVisible());
    zvtest::seconds(0.4);
    EXPECT_TRUE(v->SpriteSlots[25]->isVisible());
    WaitReady(12);
}

TEST_F(BoyTest, HammerDroppedBesideTheJarGoesHome) {
    PlayUpTo(2);
    const Vec2 home = At(v->HammerPanel);
    zvtest::press(home);
    zvtest::move({650, 900});
    zvtest::move({640, 880});
    EXPECT_EQ(v->ToolState, 4);
    EXPECT_EQ(At(v->Hammer), (Vec2{640, 880}));
    zvtest::release({640, 880});
    EXPECT_EQ(v->ToolState, 3);
    EXPECT_TRUE(eng::audio().isFilePlaying("general_tools_back_to_place.mp3"));
    zvtest::seconds(0.5);
    EXPECT_NEAR(At(v->Hammer).x, home.x, 1e-3);
    EXPECT_NEAR(At(v->Hammer).y, home.y, 1e-3);
    EXPECT_FALSE(v->Hammer->isVisible());
    EXPECT_TRUE(v->HammerPanel->isVisible());
    EXPECT_EQ(v->TouchLock, 1);
    zvtest::seconds(0.1);
    EXPECT_EQ(v->TouchLock, 0);
    EXPECT_EQ(v->HintHand->opacity(), 255);
    EXPECT_EQ(At(v->HintHand), (Vec2{146, 81}));
    // And the step still works.
    PlayStep(2);
    WaitReady(8);
}

TEST_F(BoyTest, SecondVisitStartsWithoutTheVoice) {
    PlayUpTo(2);
    PlayStep(2);
    ASSERT_EQ(common6, 1);
    eng::director().reset();
    eng::audio().clearHistory();
    scene = zvtest::show(Boy_surgery_View::createScene());
    EXPECT_EQ(timesPlayed("Horror_Male_Vessik2.mp3"), 0);
}

TEST_F(BoyTest, PlierAndTweezerTakeOneUntreatedTargetPerPick) {
    struct Case {
        int step, ready;
        eng::Sprite* V::*panel;
        eng::Sprite* const* (*targets)(V&);
        int count;
        Vec2 probeOffset;   // the collider's offset from the tool
        const char* closed;
        int outType;
    };
    const Case cases[] = {
        {4, 12, &V::PlierPanel, +[](V& b) -> eng::Sprite* const* { return b.HeadWire; }, 2, {30, 40},
         "BGS_wire_usetool_2.png", 2},
        {5, 15, &V::TweezerPanel, +[](V& b) -> eng::Sprite* const* { return b.GlassShard; }, 3, {0, 10},
         "BGS_tweezer_use-2.png", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Launch();
        PlayUpTo(c.step);
        ASSERT_FALSE(HasFatalFailure());
        eng::Sprite* const* targets = c.targets(*v);
        eng::Sprite* panel = v->*c.panel;
        eng::Sprite* tool = c.step == 4 ? v->Plier : v->Tweezer;
        // The first pick rings every target.
        zvtest::press(At(panel));
        for (int k = 1; k <= c.count; ++k) EXPECT_EQ(At(v->RoundIndicator[k]), At(targets[k])) << k;
        // Over the last target: it is the one taken.
        zvtest::move(At(targets[c.count]) - c.probeOffset);
        EXPECT_EQ(targets[c.count]->tag(), 10);
        EXPECT_EQ(v->TouchLock, 2);
        for (int k = 1; k <= c.count; ++k) EXPECT_EQ(v->RoundIndicator[k]->opacity(), 0) << k;
        zvtest::release({600, 900});
        zvtest::seconds(1.2);
        EXPECT_EQ(tool->texture(), c.closed);
        zvtest::seconds(1.0);
        EXPECT_TRUE(eng::audio().isFilePlaying("KX_Drop.mp3"));
        zvtest::seconds(0.8);
        EXPECT_FALSE(targets[c.count]->isVisible());
        // Re-armed at 4 s: the gate opens then, not before.
        EXPECT_EQ(v->TouchLock, 2);
        zvtest::seconds(1.0 - 1.0 / 60 - 0.0001);
        EXPECT_NE(v->ToolState, c.ready);
        zvtest::frames(1);
        EXPECT_EQ(v->ToolState, c.ready);
        EXPECT_EQ(v->TouchLock, 0);
        // The re-pick rings only what is left; the treated target is ignored.
        zvtest::press(At(panel));
        EXPECT_EQ(v->RoundIndicator[c.count]->position(), ParkPosition);
        for (int k = 1; k < c.count; ++k) EXPECT_EQ(At(v->RoundIndicator[k]), At(targets[k])) << k;
        zvtest::move(At(targets[c.count]) - c.probeOffset);
        EXPECT_EQ(v->ToolState, c.ready + 1);
        zvtest::release({600, 900});
        // The others, the last of them ends the step 3 s after its hit without a re-arm.
        for (int k = 1; k < c.count; ++k) {
            WaitReady(c.ready);
            Drag(At(panel), At(targets[k]) - c.probeOffset);
            ASSERT_EQ(targets[k]->tag(), 10);
        }
        zvtest::seconds(3 - 1.0 / 60);
        EXPECT_TRUE(tool->isVisible());
        zvtest::frames(1);
        EXPECT_TRUE(eng::audio().isFilePlaying("general_tools_back_to_place.mp3"));
        zvtest::seconds(1.0);
        EXPECT_NE(v->ToolState, c.ready);
    }
}

TEST_F(BoyTest, TweezerOverTwoShardsTakesTheLowerNumber) {
    PlayUpTo(5);
    // Between shards 1 and 3 the 60-point probe overlaps both.
    zvtest::press(At(v->TweezerPanel));
    zvtest::move(Vec2{381, 647} - Vec2{0, 10});
    EXPECT_EQ(v->GlassShard[1]->tag(), 10);
    EXPECT_EQ(v->GlassShard[3]->tag(), -1);
    zvtest::seconds(3);
    EXPECT_FALSE(v->ShardCut[1]->isVisible());
    EXPECT_TRUE(v->ShardCut[3]->isVisible());
}

TEST_F(BoyTest, ShirtScissorCutsWithItsLoopFromOneToThreeSeconds) {
    PlayUpTo(6);
    EXPECT_TRUE(v->CutMark->isVisible());
    EXPECT_EQ(At(v->HitMarker), (Vec2{405.50f, 578.78f}));
    Drag(At(v->ScissorPanel), At(v->HitMarker));
    EXPECT_EQ(v->ToolState, 20);
    EXPECT_FALSE(v->Shirt->isVisible());
    EXPECT_TRUE(v->ShirtLeftHalf->isVisible());
    zvtest::seconds(1 - 1.0 / 60);
    EXPECT_FALSE(eng::audio().isFilePlaying("Scissor.mp3"));
    zvtest::frames(1);
    EXPECT_TRUE(eng::audio().isFilePlaying("Scissor.mp3"));
    EXPECT_TRUE(eng::audio().isLooping(v->LoopSoundId));
    EXPECT_FALSE(v->SpriteSlots[25]->isVisible());
    zvtest::seconds(2 - 1.0 / 60);
    EXPECT_TRUE(eng::audio().isFilePlaying("Scissor.mp3"));
    zvtest::frames(1);
    EXPECT_NEAR(At(v->Scissor).x, 394.24f, 1e-2);
    EXPECT_NEAR(At(v->Scissor).y, 407.60f, 1e-2);
    EXPECT_FALSE(eng::audio().isFilePlaying("Scissor.mp3"));
    EXPECT_FALSE(v->CutMark->isVisible());
    EXPECT_TRUE(v->StepBurst->isActive());
    EXPECT_EQ(v->StepBurst->position(), (Vec2{405.50f, 459.80f}));
    // ToolOut(4): the halves fly off 2 s later and are gone by 3 s; the body tap is ready then.
    zvtest::seconds(3);
    EXPECT_NEAR(At(v->ShirtRightHalf).x, 1000, 1e-3);
    EXPECT_NEAR(At(v->ShirtLeftHalf).x, -1000, 1e-3);
    EXPECT_FALSE(v->ShirtRightHalf->isVisible());
    EXPECT_FALSE(v->ShirtLeftHalf->isVisible());
    EXPECT_EQ(timesPlayed("woosh.mp3"), 2);
    zvtest::frames(1);
    EXPECT_EQ(v->ToolState, 100);
}

// The first tools let go off their targets: each goes home with its own hint. The hammer, the
// plier and the tweezer clear the arrows, the plier and the tweezer their rings too; the shirt
// scissor's release leaves both alone.
TEST_F(BoyTest, FirstToolsReleasedEarlyGoHomeWithTheirHints) {
    struct Case {
        int step, ready;
        eng::Sprite* V::*tool;
        eng::Sprite* V::*panel;
        Vec2 hintTo;
        bool clearsArrows, clearsRings;
    };
    const Case cases[] = {
        {2, 3, &V::Hammer, &V::HammerPanel, {387, 518}, true, false},
        {4, 12, &V::Plier, &V::PlierPanel, {397, 705}, true, true},
        {5, 15, &V::Tweezer, &V::TweezerPanel, {397, 705}, true, true},
        {6, 18, &V::Scissor, &V::ScissorPanel, {399, 561}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ready);
        Launch();
        PlayUpTo(c.step);
        ASSERT_FALSE(HasFatalFailure());
        eng::Sprite* tool = v->*c.tool;
        eng::Sprite* panel = v->*c.panel;
        const Vec2 home = At(panel);
        zvtest::press(home);
        ASSERT_EQ(v->ToolState, c.ready + 1);
        zvtest::move({650, 900});
        zvtest::move({640, 880});
        ASSERT_EQ(v->ToolState, c.ready + 1);
        // Hints left running elsewhere show what the release clears.
        v->ArrowIndication({600, 300}, 0, 1, -1, 1);
        v->Round1Indi1({600, 400}, 0, 1, -1, 10, 0);
        zvtest::frames(1);
        zvtest::release({640, 880});
        EXPECT_EQ(v->ToolState, c.ready);
        EXPECT_TRUE(eng::audio().isFilePlaying("general_tools_back_to_place.mp3"));
        EXPECT_EQ(v->ArrowHand[1]->isVisible(), !c.clearsArrows);
        EXPECT_EQ(v->ArrowHand[1]->runningActionCount() > 0, !c.clearsArrows);
        EXPECT_EQ(v->RoundIndicator[10]->runningActionCount() > 0, !c.clearsRings);
        if (c.clearsRings) {
            EXPECT_EQ(v->RoundIndicator[10]->opacity(), 0);
            EXPECT_EQ(At(v->RoundIndicator[10]), ParkPosition);
        }
        EXPECT_EQ(At(v->HintHand), (Vec2{146, 81}));
        zvtest::seconds(0.5);
        EXPECT_NEAR(At(tool).x, home.x, 1e-3);
        EXPECT_NEAR(At(tool).y, home.y, 1e-3);
        EXPECT_FALSE(tool->isVisible());
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(v->TouchLock, 1);
        zvtest::seconds(0.1);
        EXPECT_EQ(v->TouchLock, 0);
        zvtest::seconds(1.0);
        EXPECT_NEAR(At(v->HintHand).x, c.hintTo.x, 1e-3);
        EXPECT_NEAR(At(v->HintHand).y, c.hintTo.y, 1e-3);
    }
}
