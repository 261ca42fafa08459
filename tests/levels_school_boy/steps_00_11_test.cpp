// Level 5 codes 0 to 11: the vaccine and its timings, the x-ray lens, the fire and the tweezers.
#include "levels_school_boy/school_boy_fixture.h"

using eng::Vec2;
using zvtest::frames;

namespace {
// Steps the frames up to `frame` counted from `start`.
struct Clock {
    // Frames stepped through this clock so far. Frames run by a direct frames() call are not
    // counted, so one stretch of time must use one or the other.
    int now = 0;
    void to(int frame) {
        // Steps only the difference, so targets are absolute: to(30) and then to(71) runs 41
        // frames. Targets must not go down, or the count passed on is negative.
        zvtest::frames(frame - now);
        now = frame;
    }
};
}  // namespace

TEST_F(SchoolBoyTest, BottleOntoItsSpotJumpsDownAndTheSyringeHintFollows) {
    WaitReady(0);
    const size_t mark = HistoryMark();
    Drag(v->BottleBack, {125, 386});
    EXPECT_EQ(v->ToolState, 2);
    EXPECT_TRUE(Played("bubble_pop.mp3", mark));
    EXPECT_TRUE(Played("jumping.mp3", mark));
    Clock c;
    c.to(30);
    EXPECT_AT(v->BottleBack, 125, 300, 1e-3);
    EXPECT_AT(v->BottleFront, 125, 300, 1e-3);
    // The pair 71 and 72 pins the unlock to one frame: 1.2 s at 60 frames a second is frame 72, so
    // the lock must still hold one frame earlier. The other frame pairs in these tests work the
    // same way.
    c.to(71);
    EXPECT_EQ(v->TouchLock, 1);
    c.to(72);   // 1.2 s
    EXPECT_EQ(v->TouchLock, 0);
    EXPECT_AT(v->HintHand, 284, 60, 1e-3);
}

TEST_F(SchoolBoyTest, SyringeFillsInTheBottleOnItsTimings) {
    PlayUpTo(2);
    Drag(v->SyringeThumb, v->BottleSpot->position());
    ASSERT_EQ(v->ToolState, 4);
    const size_t mark = HistoryMark();
    Clock c;
    c.to(29);
    EXPECT_FALSE(v->BottleSyringe->isVisible());
    // At 0.5 s the dragged syringe is swapped for the one drawn in the bottle. The hidden one has
    // moved to 101, 445, the point where the burst appears at frame 96.
    c.to(30);
    EXPECT_FALSE(v->HeldSyringe->isVisible());
    EXPECT_AT(v->HeldSyringe, 101, 445, 1e-3);
    EXPECT_TRUE(v->BottleSyringe->isVisible());
    EXPECT_EQ(v->BottleSyringe->texture(), "vaccine_bottel_injection_01_sb.png");
    c.to(41);
    EXPECT_FALSE(Played("injection.mp3", mark));
    c.to(42);
    EXPECT_TRUE(Played("injection.mp3", mark));
    c.to(45);
    EXPECT_EQ(v->BottleSyringe->texture(), "vaccine_bottel_injection_02_sb.png");
    // The pictures read at frames 30, 45 and 90 fit one change every 15 frames: the fifth is due
    // at 30 + 4 * 15 = 90.
    c.to(90);
    EXPECT_EQ(v->BottleSyringe->texture(), "vaccine_bottel_injection_05_sb.png");
    c.to(95);
    EXPECT_FALSE(Played("magical_sound_1.mp3", mark) || v->BurstParticle);
    c.to(96);
    ASSERT_NE(v->BurstParticle, nullptr);
    EXPECT_AT(v->BurstParticle, 101, 445, 1e-3);
    c.to(131);
    EXPECT_EQ(v->TouchLock, 1);
    c.to(132);
    EXPECT_EQ(v->TouchLock, 0);
    EXPECT_AT(v->HintHand, 150, 361, 1e-3);
}

TEST_F(SchoolBoyTest, InjectionSilencesTheVoiceAtOnePointEightFiveAndTheLensComesAtThreePointFiveFive) {
    PlayUpTo(4);
    const int voice = GhostGirlSD;
    // Without a voice playing at the start, the silence checked at frame 111 would prove nothing.
    ASSERT_TRUE(eng::audio().isPlaying(voice));
    zvtest::press(v->BottleSyringe->position());
    EXPECT_TRUE(v->InjectionRing->isVisible());
    EXPECT_EQ(v->HeldSyringe->texture(), "vaccine_injection_use_01_sb.png");
    zvtest::move(v->InjectionRing->position());
    zvtest::release(v->InjectionRing->position());
    ASSERT_EQ(v->ToolState, 6);
    EXPECT_FALSE(v->InjectionRing->isVisible());
    const size_t mark = HistoryMark();
    Clock c;
    c.to(30);
    EXPECT_AT(v->HeldSyringe, 197, 356, 1e-3);
    c.to(42);
    EXPECT_TRUE(Played("injection.mp3", mark));
    c.to(110);
    EXPECT_TRUE(eng::audio().isPlaying(voice));
    EXPECT_EQ(common5, 0);
    // 1.85 s * 60 = 111. The voice stops and common5 goes from 0 to 1 in the same frame, so both
    // are read on each side of it.
    c.to(111);
    EXPECT_FALSE(eng::audio().isPlaying(voice));
    EXPECT_EQ(common5, 1);
    EXPECT_EQ(v->ZombieSkeleton->animation(0), "normal_animation");
    c.to(140);
    EXPECT_FALSE(v->SyringeThumb->isVisible());
    c.to(141);   // 2.35 s
    EXPECT_TRUE(v->SyringeThumb->isVisible());
    EXPECT_AT(v->HeldSyringe, 200, 80, 1e-3);
    EXPECT_FALSE(v->HeldSyringe->isVisible());
    c.to(146);
    EXPECT_FALSE(Played("tool_back.mp3", mark));
    c.to(147);   // 2.45 s
    EXPECT_TRUE(Played("tool_back.mp3", mark));
    EXPECT_AT(v->BurstParticle, 295, 240, 1e-3);
    c.to(212);
    EXPECT_FALSE(Played("tool_come.mp3", mark));
    c.to(213);   // 3.55 s
    EXPECT_TRUE(Played("tool_come.mp3", mark));
    c.to(279);
    EXPECT_EQ(v->TouchLock, 0);
    EXPECT_AT(v->XrayPanel, 550, 75, 1e-3);
}

TEST_F(SchoolBoyTest, InjectionWithoutAVoiceStopsNothing) {
    Launch(4);   // LEVEL_NO 4: the level starts no voice
    PlayUpTo(6);
    EXPECT_EQ(GhostGirlSD, 0);
    // common5 still becomes 1: setting it must not depend on there being a voice to stop.
    EXPECT_EQ(common5, 1);
    EXPECT_EQ(v->ToolState, 6);
}

TEST_F(SchoolBoyTest, LensOffThePictureFindsAndDrawsNothing) {
    PlayUpTo(6);
    zvtest::press(v->XrayPanel->position());
    EXPECT_TRUE(eng::audio().isFilePlaying("x_ray_scan.mp3"));
    zvtest::move({5, 150});
    // Off the picture the lens still follows the finger, 8 below it, but leaves no mark on the
    // canvas.
    EXPECT_AT(v->XrayLensBack, 5, 142, 0);
    EXPECT_EQ(v->FingerCollider->scale(), 3.f);
    EXPECT_TRUE(v->XrayCanvas->marks().empty());
    zvtest::move({300, 700});   // on the picture, clear of every insect
    EXPECT_EQ(v->XrayCanvas->marks().size(), 1u);
    EXPECT_FALSE(v->XrayPicture->isVisible());
    EXPECT_TRUE(v->XrayClipper->showsThrough({300, 700}));
    EXPECT_EQ(v->XrayHitCount, 0);
    // Marker opacity doubles as a state: 255 is an insect not yet found and 254 one found, a
    // difference too small to see.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(v->InsectMarker[i]->opacity(), 255);
}

TEST_F(SchoolBoyTest, LensFindsTwoInsectsInOneMoveEachWithItsBurstAndTheFourthEndsTheStep) {
    PlayUpTo(6);
    zvtest::press(v->XrayPanel->position());
    size_t mark = HistoryMark();
    // One move must test the other insects too rather than stop at the first hit: the count goes
    // from 0 to 2 here.
    zvtest::move({491, 500});   // between insects 3 and 2
    EXPECT_EQ(v->XrayHitCount, 2);
    EXPECT_EQ(v->InsectMarker[2]->opacity(), 254);
    EXPECT_EQ(v->InsectMarker[3]->opacity(), 254);
    int praises = 0;
    // rfind with start 0 matches only at the front of the name, so any numbered praise counts, and
    // starting at mark leaves out the earlier ones.
    for (size_t i = mark; i < eng::audio().history().size(); ++i)
        praises += eng::audio().history()[i].file.rfind("magical_sound_", 0) == 0;
    EXPECT_EQ(praises, 2);
    EXPECT_EQ(v->ZombieSkeleton->findSlot("1.normal_insects2")->color.a, 0.f);
    EXPECT_EQ(v->ZombieSkeleton->findSlot("3.after_x-ray_insects3")->color.a, 1.f);
    EXPECT_EQ(v->ZombieSkeleton->findSlot("1.normal_insects")->color.a, 1.f);
    zvtest::move(v->InsectMarker[1]->position());
    EXPECT_EQ(v->XrayHitCount, 3);
    EXPECT_EQ(v->ToolState, 7);
    zvtest::move(v->InsectMarker[4]->position());
    EXPECT_EQ(v->ToolState, 8);
    // Three insects give 3 but the fourth gives 5, so the counter is not the number of insects
    // found once the step has ended.
    EXPECT_EQ(v->XrayHitCount, 5);
    EXPECT_EQ(v->FingerCollider->scale(), 0.f);
    EXPECT_FALSE(eng::audio().isFilePlaying("x_ray_scan.mp3"));
    zvtest::move(v->InsectMarker[2]->position());   // the step is over: nothing more is drawn or found
    EXPECT_EQ(v->XrayHitCount, 5);
    mark = HistoryMark();
    frames(30);
    EXPECT_AT(v->XrayLensBack, 550, 67, 1e-3);
    EXPECT_FALSE(v->XrayLensBack->isVisible());
    EXPECT_FALSE(v->XrayLensFront->isVisible());
    EXPECT_TRUE(v->XrayPanel->isVisible());
    frames(6);
    EXPECT_TRUE(Played("tool_back.mp3", mark));
    frames(66);
    EXPECT_TRUE(Played("tool_come.mp3", mark));
    // The finger is lifted only here: the lens went home at 0.5 s and the next tool came by 1.7 s
    // with it still down, so neither waits for a release.
    zvtest::release({384, 512});
}

TEST_F(SchoolBoyTest, FireBurnsAFoundInsectInThirtyNineMovesAndEndsAtTheFirstMoveAfterTheLast) {
    PlayUpTo(8);
    zvtest::press(v->FirePanel->position());
    EXPECT_AT(v->ProgressPanel, 725, 612, 0);
    EXPECT_TRUE(eng::audio().isFilePlaying("water_on_fire.mp3"));
    // The flame burns 74 right of and 109 above the finger, so the finger is placed that much
    // short for the flame to meet the insect.
    const Vec2 over1 = v->InsectMarker[1]->position() - Vec2{74, 109};
    for (int n = 1; n <= 38; ++n) zvtest::move(over1);
    // 254 - 228 = 26. One more step of 6 would leave 20, yet the 39th move takes the marker
    // straight to 0, which is the burned state.
    EXPECT_EQ(v->InsectMarker[1]->opacity(), 254 - 38 * 6);
    zvtest::move(over1);
    EXPECT_EQ(v->InsectMarker[1]->opacity(), 0);
    double after = 1, burn = 0;
    for (int n = 0; n < 39; ++n) {
        // Repeats the slot arithmetic, rounding to float after each step, so that the exact
        // comparison below holds. The sums stop near 0.025 and 0.975; the full 0 and 1 come when
        // the step ends.
        after = static_cast<float>(after - 0.025);
        burn = static_cast<float>(burn + 0.025);
    }
    EXPECT_EQ(v->ZombieSkeleton->findSlot("3.after_x-ray_insects")->color.a, static_cast<float>(after));
    EXPECT_EQ(v->ZombieSkeleton->findSlot("4.burn_insects")->color.a, static_cast<float>(burn));
    zvtest::move(over1);   // a burned insect burns no more
    EXPECT_EQ(v->InsectMarker[1]->opacity(), 0);
    for (int i = 2; i <= 4; ++i)
        for (int n = 0; n < 39; ++n) zvtest::move(v->InsectMarker[i]->position() - Vec2{74, 109});
    EXPECT_EQ(v->ToolState, 9);
    // 4 insects * 39 moves * 0.64 = 99.84, so burning alone does not bring the bar to 100 and the
    // end has to set it.
    EXPECT_NEAR(v->RubProgress->percentage(), 99.84f, 1e-3);
    zvtest::move({700, 990});
    EXPECT_EQ(v->ToolState, 10);
    EXPECT_EQ(v->RubProgress->percentage(), 100.f);
    EXPECT_FALSE(eng::audio().isFilePlaying("water_on_fire.mp3"));
    for (int i = 1; i <= 4; ++i) {
        const std::string n = i == 1 ? "" : std::to_string(i);
        EXPECT_EQ(v->ZombieSkeleton->findSlot("3.after_x-ray_insects" + n)->color.a, 0.f);
        EXPECT_EQ(v->ZombieSkeleton->findSlot("4.burn_insects" + n)->color.a, 1.f);
    }
    zvtest::release({700, 990});
    frames(36);
    EXPECT_AT(v->ProgressPanel, 1225, 612, 0);
    EXPECT_EQ(v->RubProgress->percentage(), 0.f);
}

TEST_F(SchoolBoyTest, FireEndsInTheSameMoveWhenTheLastInsectBurnedIsNotTheFourth) {
    // The end test runs for every insect the flame is not burning, so when the last one to burn
    // out comes before another in the loop, the step ends in the move that burned it.
    PlayUpTo(8);
    zvtest::press(v->FirePanel->position());
    for (int i = 2; i <= 4; ++i)
        for (int n = 0; n < 39; ++n) zvtest::move(v->InsectMarker[i]->position() - Vec2{74, 109});
    const Vec2 over1 = v->InsectMarker[1]->position() - Vec2{74, 109};
    // 117 moves on insects 2 to 4 and 38 here make 155, one short of the end.
    for (int n = 0; n < 38; ++n) zvtest::move(over1);
    EXPECT_EQ(v->ToolState, 9);
    EXPECT_EQ(v->InsectMarker[1]->opacity(), 26);
    const size_t mark = HistoryMark();
    zvtest::move(over1);   // the 156th burning move
    EXPECT_EQ(v->InsectMarker[1]->opacity(), 0);
    EXPECT_EQ(v->ToolState, 10);
    EXPECT_EQ(v->RubProgress->percentage(), 100.f);
    EXPECT_FALSE(eng::audio().isFilePlaying("water_on_fire.mp3"));
    zvtest::move(over1);   // the loop stopped with the step: nothing runs twice
    zvtest::release(over1);
    // Covers the tool's return at 0.6 s and the next tool at 1.7 s; if the end ran twice, each
    // sound would be counted twice.
    frames(36 + 66);
    EXPECT_EQ(PlayCount("tool_back.mp3", mark), 1);
    EXPECT_EQ(PlayCount("tool_come.mp3", mark), 1);
    EXPECT_EQ(v->ToolState, 10);
}

TEST_F(SchoolBoyTest, EveryInsectIsFoundWhenTheFireStartsSoNoneIsLeftUnburnable) {
    PlayUpTo(8);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(v->InsectMarker[i]->opacity(), 254) << i;
    zvtest::press(v->FirePanel->position());
    // Moves that burn nothing add nothing to the bar, so waving the flame about cannot end the
    // step.
    for (int n = 0; n < 50; ++n) zvtest::move({700, 990});   // the flame over nothing
    EXPECT_EQ(v->ToolState, 9);
    EXPECT_EQ(v->RubProgress->percentage(), 0.f);
}

TEST_F(SchoolBoyTest, TweezersPluckOneInsectAMoveAndRearmUntilTheFourthOpensTheKitchen) {
    PlayUpTo(10);
    zvtest::press(v->TweezerThumb->position());
    EXPECT_EQ(v->ZombieSkeleton->animation(0), "vibration_animation");
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(v->RoundIndicator[i]->isVisible());
    zvtest::move(v->InsectMarker[3]->position());
    EXPECT_EQ(v->ToolState, 12);
    // Burned markers stood at 0; going back to 255 marks this one as plucked.
    EXPECT_EQ(v->InsectMarker[3]->opacity(), 255);
    EXPECT_EQ(v->RoundIndicator[3]->scale(), 0.f);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(v->RoundIndicator[i]->isVisible());
    zvtest::release(v->InsectMarker[3]->position());
    size_t mark = HistoryMark();
    Clock c;
    c.to(30);
    EXPECT_TRUE(Played("Pluck.mp3", mark));
    EXPECT_TRUE(v->InsectMarker[3]->isVisible());
    EXPECT_EQ(v->ZombieSkeleton->findSlot("4.burn_insects3")->color.a, 0.f);
    c.to(90);
    EXPECT_TRUE(Played("Geams_Kill.mp3", mark));
    c.to(179);
    EXPECT_EQ(v->TouchLock, 1);
    c.to(180);   // RearmStep at 3.0 s
    EXPECT_EQ(v->ToolState, 10);
    EXPECT_EQ(v->TouchLock, 0);
    EXPECT_AT(v->HintHand, 533, 60, 1e-3);
    // The plucked insect is not chosen again, by the tweezers or by the hint.
    zvtest::press(v->TweezerThumb->position());
    zvtest::move(v->RoundIndicator[3]->position());
    EXPECT_EQ(v->ToolState, 11);
    zvtest::release({700, 990});
    WaitReady(10);
    // The wait stands before the drag, so none follows the fourth pluck and the new clock below
    // starts right at it.
    for (int i : {1, 2, 4}) {
        WaitReady(10);
        Drag(v->TweezerThumb, v->RoundIndicator[i]->position());
        ASSERT_EQ(v->ToolState, 12);
    }
    mark = HistoryMark();
    c = Clock{};
    c.to(144);   // 2.4 s: the last burst, the tray away, the zombie back to normal
    EXPECT_TRUE(Played("tool_back.mp3", mark));
    EXPECT_EQ(v->ZombieSkeleton->animation(0), "normal_animation");
    c.to(263);
    EXPECT_FALSE(v->KitchenLayer->isVisible());
    c.to(264);   // flash 1 at 3.5 s, the kitchen at 0.9 into it
    EXPECT_TRUE(v->KitchenLayer->isVisible());
    c.to(299);
    EXPECT_FALSE(Played("tool_come.mp3", mark));
    c.to(300);   // 5.0 s
    EXPECT_TRUE(Played("tool_come.mp3", mark));
}
