// Level 3 tools 1 to 8: main paths, early releases, spot states and the rub counts.
#include "levels_bride/bride_fixture.h"

using eng::Vec2;
using zvtest::frames;
using zvtest::move;
using zvtest::press;
using zvtest::release;

TEST_F(BrideTest, VaccineFillsThenInjectsAndSilencesTheGhost) {
    WaitReady(11);
    DragTool(v->VaccineSyringe, WindowOf(v->VaccineBottleFront));
    EXPECT_EQ(v->ToolState, 13);
    frames(60);
    EXPECT_AT(v->VaccineSyringe, 534.371, 260.847, 1e-2);
    frames(60);
    EXPECT_EQ(v->VaccineSyringe->texture(), "vaccine_bottel_injection_05bgv.png");
    EXPECT_AT(v->HitMarker[0], 281.645, 216.589, 1e-3);
    EXPECT_EQ(v->TouchLock, 1);
    frames(12);   // 2.2 s after the hit
    EXPECT_EQ(v->TouchLock, 0);

    int voice = GhostGirlSD;
    DragTool(v->VaccineSyringe, WindowOf(v->HitMarker[0]));
    EXPECT_EQ(v->ToolState, 21);
    EXPECT_EQ(common3, 0);
    frames(120);
    EXPECT_EQ(common3, 1);
    EXPECT_FALSE(eng::audio().isPlaying(voice));
    EXPECT_EQ(v->BrideSkeleton->animation(0), "normal");
    EXPECT_TRUE(v->BrideSkeleton->isLooping(0));
    EXPECT_AT(v->HitMarker[0], 389.12085, 713.115356, 1e-3);
    frames(120);   // ToolOut(1) at 3 s, ToolCome(2) at 4 s
    EXPECT_AT(v->VaccineSyringe, 220.083, 55.796 - 1000, 1e-2);
    WaitReady(21);
    EXPECT_AT(v->ScissorsTool, 384, 53.155, 1e-2);
}

TEST_F(BrideTest, FilledSyringeReleasedGoesBehindTheBottleAndRestartsItsGlide) {
    WaitReady(11);
    DragTool(v->VaccineSyringe, WindowOf(v->VaccineBottleFront));
    WaitReady(13);
    zvtest::drag(WindowOf(v->VaccineSyringe), {450, 600}, 5, 0, false);
    EXPECT_EQ(v->ToolState, 14);
    EXPECT_EQ(v->VaccineSyringe->localZ(), 2);
    release({450, 600});
    EXPECT_EQ(v->ToolState, 13);
    frames(31);
    EXPECT_AT(v->VaccineSyringe, 534.371, 260.847, 1e-2);
    EXPECT_EQ(v->VaccineSyringe->localZ(), 1);
    EXPECT_EQ(v->VaccineBottleFront->localZ(), 2);
    EXPECT_EQ(v->RoundIndicator[1]->runningActionCount(), 1) << "ring 1 keeps pulsing";
    EXPECT_AT(v->HintHand, 566.802, 217.814, 30);   // the glide of the filled syringe
}

TEST_F(BrideTest, ScissorsFadeTheHairAndLeaveTurned) {
    PlayUpTo(2);
    DragTool(v->ScissorsTool, WindowOf(v->HitMarker[0]));
    EXPECT_EQ(v->ToolState, 31);
    frames(60 + 3 * 60);
    // 100 ticks of -0.01 from 1: practically 0, a few millionths away.
    float hair = v->BrideSkeleton->findSlot("hair")->color.a;
    EXPECT_NEAR(hair, 0.f, 1e-4);
    EXPECT_EQ(v->BrideSkeleton->findSlot("back_hair")->color.a, hair);
    EXPECT_FALSE(v->isScheduled("Hair_Opacity"));
    EXPECT_NEAR(v->ScissorsTool->rotation(), -30, 1e-3);
    WaitReady(31);
    EXPECT_AT(v->HitMarker[0], 390.000854, 475.042267, 1e-3);
}

TEST_F(BrideTest, TweezerPlucksTheBoneCrack) {
    PlayUpTo(3);
    zvtest::press(WindowOf(v->TweezerTool));
    EXPECT_TRUE(v->TweezerUpper->isVisible());
    move({300, 300});
    EXPECT_AT(v->TweezerUpper, 290, 300, 1e-3);
    release({300, 300});
    frames(31);
    EXPECT_FALSE(v->TweezerUpper->isVisible());
    WaitReady(31);
    DragTool(v->TweezerTool, WindowOf(v->HitMarker[0]));
    EXPECT_EQ(v->ToolState, 41);
    frames(61);
    EXPECT_EQ(v->BrideSkeleton->findSlot("bone_crack")->color.a, 0.f);
    EXPECT_TRUE(v->BoneCrack->isVisible());
    frames(3 * 60);
    EXPECT_FALSE(v->BoneCrack->isVisible());
    WaitReady(41);
}

TEST_F(BrideTest, NeedleSewsFiveStitchesWithFiveKnocks) {
    PlayUpTo(4);
    eng::audio().clearHistory();
    DragTool(v->NeedleTool, WindowOf(v->HitMarker[0]));
    EXPECT_EQ(v->ToolState, 51);
    auto knocks = [] {
        int n = 0;
        for (const auto& p : eng::audio().history()) n += p.file == "button_touch_Wood.mp3";
        return n;
    };
    frames(59);
    EXPECT_EQ(knocks(), 0);
    frames(1);
    EXPECT_EQ(knocks(), 1);
    EXPECT_EQ(v->BrideSkeleton->findSlot("stitching_01")->color.a, 0.f);
    frames(16);   // 1.25 s
    EXPECT_EQ(v->BrideSkeleton->findSlot("stitching_01")->color.a, 1.f);
    frames(4 * 60 - 76);   // 4 s
    EXPECT_EQ(knocks(), 5);
    EXPECT_EQ(v->BrideSkeleton->findSlot("stitching_05")->color.a, 0.f);
    frames(15);   // 4.25 s
    EXPECT_EQ(v->BrideSkeleton->findSlot("stitching_06")->color.a, 1.f);
    EXPECT_EQ(v->BrideSkeleton->findSlot("nose_injury")->color.a, 0.f);
    frames(3 * 60);
    EXPECT_EQ(knocks(), 5);
    WaitReady(51);
}

TEST_F(BrideTest, EarlyReleaseOfEachDropToolRestoresItsThumb) {
    struct Case { int tool; eng::Sprite* Bridal_View::*sprite; const char* thumb; };
    const Case cases[] = {{2, &Bridal_View::ScissorsTool, "scissors_thumbbgv.png"},
                          {3, &Bridal_View::TweezerTool, "tweezer_thumbbgv.png"},
                          {4, &Bridal_View::NeedleTool, "needel_thumbbgv.png"},
                          {5, &Bridal_View::NoseCreamTool, "nose_cream_thumbbgv.png"}};
    PlayUpTo(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        WaitReady(c.tool * 10 + 1);
        eng::Sprite* s = v->*c.sprite;
        Vec2 home = s->position();
        zvtest::drag(WindowOf(s), {720, 150}, 1);
        EXPECT_EQ(v->ToolState, c.tool * 10 + 1);
        frames(31);
        EXPECT_AT(s, home.x, home.y, 1e-3);
        EXPECT_EQ(s->texture(), c.thumb);
        EXPECT_EQ(v->HintHand->runningActionCount(), 1) << "the hint runs again";
        WaitReady(c.tool * 10 + 1);
        PlayTool(c.tool);
    }
}

TEST_F(BrideTest, SprayTreatsOneSpotPerDragInAnyOrder) {
    PlayUpTo(6);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(v->HitMarker[k]->opacity(), 255);
    const int order[4] = {2, 0, 3, 1};
    for (int i = 0; i < 4; ++i) {
        WaitReady(61);
        int k = order[i];
        // The drag crosses two unsprayed spots; only the first one it meets is sprayed.
        press(WindowOf(v->SprayTool));
        move(WindowOf(v->HitMarker[k]));
        for (int j = 0; j < 4; ++j)
            if (j != k && v->HitMarker[j]->opacity() == 255) move(WindowOf(v->HitMarker[j]));
        release({700, 900});
        EXPECT_EQ(v->HitMarker[k]->opacity(), 253);
        EXPECT_EQ(v->HitCount, i + 1);
        EXPECT_EQ(v->TouchLock, 2);
        EXPECT_EQ(v->RoundIndicator[k + 1]->opacity(), 0);
    }
    EXPECT_EQ(v->ToolState, 71);
    WaitReady(71);
}

TEST_F(BrideTest, SprayReleaseShowsNoHintAgain) {
    PlayUpTo(6);
    zvtest::drag(WindowOf(v->SprayTool), {720, 150}, 1);
    frames(31);
    EXPECT_EQ(v->HintHand->runningActionCount(), 0);
    EXPECT_EQ(v->SprayTool->texture(), "spray_bottel_thumbbgv.png");
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(v->RoundIndicator[r]->runningActionCount(), 1);
}

TEST_F(BrideTest, CottonPadIsPickableWhileItSlidesIn) {
    // Three seconds after the fourth spot the callback that closes the gate and the unlock fall
    // in the same frame. Actions run before timers within a frame, so the unlock runs last and
    // the gate stays open while the pad slides in.
    PlayUpTo(6);
    for (int k = 0; k < 4; ++k) {
        WaitReady(61);
        DragTool(v->SprayTool, WindowOf(v->HitMarker[k]));
    }
    frames(3 * 60);
    EXPECT_EQ(v->TouchLock, 0);
    frames(60 + 30);   // ToolCome(7) at 4 s; half way in
    EXPECT_EQ(v->ToolState, 71);
    press(WindowOf(v->CottonTool));
    EXPECT_EQ(v->ToolState, 72);
}

TEST_F(BrideTest, EarlyReleaseReplacesAPendingUnlock) {
    // The pad lies in place 1 s after its arrival, while the arrival's unlock (1.3 s) is still
    // pending: a pick and a release re-arm that one timer with 0.6 s from the release.
    PlayUpTo(7);
    ASSERT_TRUE(v->isScheduled("touch_manage"));
    press(WindowOf(v->CottonTool));
    release({720, 150});
    frames(30);
    EXPECT_EQ(v->TouchLock, 1) << "the arrival's unlock no longer fires";
    frames(6);
    EXPECT_EQ(v->TouchLock, 0);
}

TEST_F(BrideTest, CottonRubsTheSpotsUntilTheBarWindow) {
    PlayUpTo(7);
    press(WindowOf(v->CottonTool));
    EXPECT_EQ(v->ToolState, 72);
    frames(20);
    EXPECT_AT(v->ProgressPanel, 723, 512, 1e-2);
    int moves = 0;
    // Each spot takes 61 moves from 253 to 9; the window is entered on the 221st rub, while
    // the fourth spot is still being rubbed.
    for (int k = 0; k < 3; ++k) {
        int n = RubUntilDone(WindowOf(v->HitMarker[k]) + Vec2{55, 0}, 72, 61);
        moves += n;
        EXPECT_EQ(n, 61);
        EXPECT_EQ(v->HitMarker[k]->opacity(), 0) << "finished";
        EXPECT_EQ(v->BrideSkeleton->findSlot("face_injury_0" + std::to_string(k + 1))->color.a, 0.f);
    }
    EXPECT_EQ(v->HitMarker[3]->opacity(), 253);
    Vec2 spot3 = WindowOf(v->HitMarker[3]) + Vec2{55, 0};
    moves += Rub(spot3, 37);
    EXPECT_EQ(v->ToolState, 72);
    EXPECT_LT(v->RubProgress->percentage(), 90.f);
    moves += Rub(spot3, 1);
    EXPECT_EQ(moves, 221);
    EXPECT_EQ(v->ToolState, 81);
    EXPECT_EQ(v->RubProgress->percentage(), 100.f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v->HitMarker[k]->opacity(), 11);
        EXPECT_AT(v->HitMarker[k], -2000, -2000, 1e-3);
    }
    EXPECT_EQ(v->BrideSkeleton->findSlot("face_injury_04")->color.a, 0.f);
    release({0, 0});
    frames(160);
    EXPECT_EQ(v->MakingLayer->scale(), 1.f);
    EXPECT_AT(v->ToolTray, 384, 46.057 - 1000, 1e-2);
    WaitReady(81);
}

TEST_F(BrideTest, BarValueAfterEachRubCount) {
    // The bar is a float that the game adds to in double: these are the values the thresholds see.
    struct Case { int rubs; double low, high; };
    const Case cases[] = {{49, 19.99, 20.01}, {220, 89.7, 90.0}, {221, 90.20, 90.21}, {233, 95.0, 95.2}};
    for (const auto& c : cases) {
        v->RubProgress->setPercentage(0);
        for (int i = 0; i < c.rubs; ++i)
            v->RubProgress->setPercentage(static_cast<float>(v->RubProgress->percentage() + 0.408163265306122));
        EXPECT_GE(v->RubProgress->percentage(), c.low) << c.rubs;
        EXPECT_LE(v->RubProgress->percentage(), c.high) << c.rubs;
    }
}

TEST_F(BrideTest, CottonReleaseKeepsProgressAndRestartsAllRings) {
    PlayUpTo(7);
    press(WindowOf(v->CottonTool));
    Rub(WindowOf(v->HitMarker[0]) + Vec2{55, 0}, 61);
    Rub(WindowOf(v->HitMarker[1]) + Vec2{55, 0}, 10);
    float bar = v->RubProgress->percentage();
    release({100, 900});
    EXPECT_EQ(v->ToolState, 71);
    frames(40);
    EXPECT_EQ(v->RubProgress->percentage(), bar);
    EXPECT_AT(v->ProgressPanel, 723, 512, 1e-2);
    EXPECT_EQ(v->HitMarker[0]->opacity(), 0);
    EXPECT_EQ(v->HitMarker[1]->opacity(), 213);
    EXPECT_AT(v->RoundIndicator[1], v->HitMarker[0]->position().x, v->HitMarker[0]->position().y, 1e-3);
    // Many releases keep one sequence per ring.
    for (int i = 0; i < 30; ++i) {
        WaitReady(71);
        zvtest::drag(WindowOf(v->CottonTool), {720, 150}, 1);
        frames(31);
    }
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(v->RoundIndicator[r]->runningActionCount(), 1);
}

TEST_F(BrideTest, PowderScoopDipsOnceAndPoursTwice) {
    PlayUpTo(8);
    DragTool(v->PowderScoop, WindowOf(v->HitMarker[0]));
    EXPECT_EQ(v->ToolState, 83);
    WaitReady(83);
    EXPECT_TRUE(v->ScoopPowder->isVisible());
    EXPECT_AT(v->HitMarker[0], 386.400879, 544.450745, 1e-3);
    // An early release of the filled scoop has no return callback but restarts the pour glide.
    zvtest::drag(WindowOf(v->PowderScoop), {720, 150}, 1);
    EXPECT_EQ(v->ToolState, 83);
    frames(31);
    EXPECT_AT(v->PowderScoop, 335.077, 321.566, 1e-2);
    WaitReady(83);
    DragTool(v->PowderScoop, WindowOf(v->HitMarker[0]));
    EXPECT_EQ(v->HitCount, 1);
    frames(150);
    EXPECT_NEAR(v->MakingBowl[2]->scaleX(), 0.5f, 1e-4);
    WaitReady(83);
    EXPECT_AT(v->HitMarker[0], 386.400879, 549.859192, 1e-3);
    EXPECT_AT(v->PowderScoop, 335.077, 321.566, 1e-2);
    DragTool(v->PowderScoop, WindowOf(v->HitMarker[0]));
    EXPECT_EQ(v->ToolState, 91);
    frames(150);
    EXPECT_NEAR(v->MakingBowl[2]->scaleX(), 1.f, 1e-4);
    // The gate opens 3.2 s after the pour; the tube arrives at 4 s and can be picked as it slides in.
    frames(50);
    EXPECT_EQ(v->TouchLock, 0);
    frames(240 - 200 + 30);
    press(WindowOf(v->CreamTube));
    EXPECT_EQ(v->ToolState, 92);
}
