// Level 1 steps 5 to 16: rub counts, fades, the scanner, the eye balls, the teeth close-up, and
// the two-marker faults of steps 11, 15 and 16.
#include <algorithm>
#include <cmath>

#include "app/design.h"
#include "app/globals.h"
#include "dog_fixture.h"
#include "support/harness.h"

namespace dogtest {
namespace {

using eng::audio;

// Move events it takes to finish one target of each rubbing step: the float arithmetic of the
// alphas and the bar is part of the behaviour.
class DogRub : public DogLevel {
public:
    bool firstDone() { return dog->HitCount >= 1 || state() == Dog_View::ToolDone; }
    bool stepDone() { return state() == Dog_View::ToolDone; }
};

TEST_F(DogRub, RubCountsAsMoveEvents) {
    struct Case { int arrival; Vec2 grab; Vec2 at; int events; bool wholeStep; };
    const Case cases[] = {
        {2, Spots::cotton, kSpotsForTests[2], 225, false},    // blood spot 1 → 0.1
        {4, Spots::eyeStick, {253, 691}, 225, false},          // eye dust 1 → 0.1
        {5, Spots::creamStick, {388, 483}, 238, false},        // cream 0 → 0.95
        {9, Spots::hand, {273, 715}, 491, true},               // the bar to 98 %
        {14, Spots::trimmer, {401, 168}, 238, false},          // hair 0 → 0.95
        {23, Spots::oilStick, {341, 338}, 238, false},         // oil 0 → 0.95
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("arrival " + std::to_string(c.arrival));
        zvtest::freshLaunch();
        LEVEL_NO = 1;
        open();
        playTo(c.arrival);
        if (HasFatalFailure()) return;
        down(c.grab);
        move(c.at);
        int events = 1 + rubUntil(c.at, [&] { return c.wholeStep ? stepDone() : firstDone(); });
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(DogRub, TrimmerNeeds238EventsPerTargetAndFillsTheBarAt95Point2) {
    playTo(14);
    down(Spots::trimmer);
    move({401, 168});
    EXPECT_EQ(1 + rubUntil({401, 168}, [&] { return dog->HitCount >= 1; }), 238);
    EXPECT_EQ(alpha("remove_hair_1"), 1);
    EXPECT_TRUE(dog->hairParticle->isVisible());
    // The finished target keeps its marker but counts no more.
    float before = bar();
    rub({401, 168}, 5);
    EXPECT_EQ(bar(), before);
    move({286, 299});
    rub({286, 299}, 236);   // with the move onto it, 237 events: one short
    EXPECT_EQ(dog->HitCount, 1);
    EXPECT_NEAR(bar(), 95.0, 0.001);   // 475 events of 0.2
    rub({286, 299}, 1);
    EXPECT_EQ(state(), Dog_View::ToolDone);
    EXPECT_FLOAT_EQ(bar(), 100);
    EXPECT_FALSE(dog->hairParticle->isVisible());
    up({286, 299});
    waitState(27);
}

TEST_F(DogRub, TrimmerReleaseShowsOnlyTheUnfinishedTargetsArrow) {
    playTo(14);
    down(Spots::trimmer);
    move({401, 168});
    rubUntil({401, 168}, [&] { return dog->HitCount >= 1; });
    up({401, 168});
    EXPECT_FALSE(dog->hairParticle->isVisible());
    EXPECT_FALSE(slot(1)->isVisible());
    EXPECT_TRUE(slot(2)->isVisible());
}

TEST_F(DogLevel, CreamCoversEachCutOnceAndTheFadeChainsOn) {
    playTo(5);
    down(Spots::creamStick);
    move({388, 483});
    rubUntil({388, 483}, [&] { return dog->HitCount >= 1; });
    EXPECT_EQ(alpha("cream_1"), 1);
    EXPECT_EQ(alpha("skin_cut_2"), 0);   // cream 1 heals cut 2
    rub({388, 483}, 20);
    EXPECT_EQ(dog->HitCount, 1);
    up({388, 483});
    playStep(5);   // the rest of the step from where it stands
    EXPECT_EQ(state(), Dog_View::ToolDone);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(alpha("skin_cut_" + std::to_string(k)), 0);
    // The tube leaves 0.3 s after the stick starts home.
    Vec2 tube = slot(49)->position();
    wait(0.25);
    EXPECT_EQ(slot(49)->position(), tube);
    wait(2.0);
    // Arrival 6: the cream fades at 0.004 a frame and arrival 7 follows once, 0.4 s later.
    waitUntil([&] { return alpha("cream_1") == 0; }, 6);
    EXPECT_EQ(alpha("cream_3"), 0);
    EXPECT_FALSE(dog->isScheduled("ReduceCreamEffect"));
    waitState(11, 3);
    EXPECT_EQ(slot(50)->position(), Spots::faceScanner);
}

TEST_F(DogLevel, FaceScanLastsSixSecondsAndIgnoresInput) {
    playTo(7);
    down(Spots::faceScanner);
    move({282, 719});
    EXPECT_EQ(state(), Dog_View::ToolDone);
    up({282, 719});
    wait(0.5);
    EXPECT_TRUE(slot(51)->isVisible());
    EXPECT_TRUE(slot(53)->isVisible());
    EXPECT_EQ(slot(50)->texture(), "face_scanner_Dog.png");
    EXPECT_TRUE(audio().isFilePlaying("x_ray_scan.mp3"));
    down({282, 719});
    up({282, 719});
    EXPECT_EQ(state(), Dog_View::ToolDone);
    wait(6.0);
    EXPECT_FALSE(audio().isFilePlaying("x_ray_scan.mp3"));
    EXPECT_FALSE(slot(52)->isVisible());
    EXPECT_EQ(slot(50)->texture(), "face_scanner_Dog_.png");
    waitState(13);
}

TEST_F(DogLevel, FaceCreamCountsTheFirstMarkerItTouches) {
    playTo(8);
    down(Spots::creamPot);
    move({348, 695});   // marker 35
    EXPECT_EQ(dog->HitCount, 1);
    EXPECT_EQ(slot(35)->position(), ParkPosition);
    up({348, 695});
    waitState(13);
    EXPECT_EQ(alpha("cream_t_3"), 1);
    down(Spots::creamPot);
    move({348, 695});   // used up: nothing
    EXPECT_EQ(state(), 14);
    up({348, 695});
}

TEST_F(DogLevel, HandRubTurnsTheDabsIntoTheMaskBetween90And95) {
    playTo(9);
    down(Spots::hand);
    move({273, 715});
    rubUntil({273, 715}, [&] { return bar() >= 90; });
    EXPECT_EQ(alpha("cream_mask"), 1);
    EXPECT_EQ(alpha("cream_t_1"), 0);
    EXPECT_EQ(state(), 16);
    rubUntil({273, 715}, [&] { return state() == Dog_View::ToolDone; });
    EXPECT_FLOAT_EQ(bar(), 100);
    EXPECT_FALSE(dog->ProgressPanel->isVisible());
    up({273, 715});
    // Arrival 10 fades the mask, then the eye balls come.
    waitState(17, 8);
    EXPECT_EQ(alpha("cream_mask"), 0);
}

TEST_F(DogLevel, HandRubOutsideTheMarkerAddsNothing) {
    playTo(9);
    down(Spots::hand);
    move({650, 300});
    rub({650, 300}, 50);
    EXPECT_EQ(bar(), 0);
}

TEST_F(DogLevel, EyeBallHintAfterARightEyeDrop) {
    playTo(11);
    down(Spots::eyeBall1);
    move({340, 761});   // the right eye
    EXPECT_EQ(state(), Dog_View::ToolDone);
    up({340, 761});
    waitState(17, 2);
    // The left eye is still empty, so the hint starts from the hand's far corner.
    wait(0.1);
    EXPECT_TRUE(dog->HintHand->isVisible());
    EXPECT_NE(dog->HintHand->position(), ParkPosition);
    zvtest::frames(1);
    EXPECT_EQ(alpha("right_eye_ball"), 0);   // the ball lands 0.4 s after the re-arm
    wait(0.5);
    EXPECT_EQ(alpha("right_eye_ball"), 1);
    EXPECT_FALSE(slot(59)->isVisible());
    // A release now, with the left eye still empty, restarts the same hint.
    down(Spots::eyeBall2);
    move({600, 400});
    up({600, 400});
    wait(0.3);
    EXPECT_EQ(dog->HintHand->position(), Vec2(718, 136));
}

TEST_F(DogLevel, EyeBallOverBothMarkersCountsOneEye) {
    playTo(11);
    down(Spots::eyeBall1);
    // Between the eyes the ball's box meets both markers in one move event.
    move({270, 758});
    ASSERT_TRUE(slot(59)->boundingBox().intersects(slot(34)->boundingBox()));
    EXPECT_EQ(dog->HitCount, 1);
    up({270, 758});
    waitState(17, 2);
    EXPECT_EQ(slot(56)->position(), Vec2(640, 100));   // the bottle has not left
    down(Spots::eyeBall2);
    move({340, 761});
    up({340, 761});
    waitState(20, 5);
    EXPECT_EQ(alpha("w_eye_ball"), 0);
    EXPECT_EQ(alpha("left_eye_ball"), 1);
}

TEST_F(DogLevel, HammerTapsKnockTheTeethOutOneByOne) {
    playTo(12);
    EXPECT_EQ(alpha("bg_teath"), 0);
    tap({300, 300});   // not the hammer
    EXPECT_EQ(state(), 20);
    tap({748, 425});
    EXPECT_EQ(state(), Dog_View::ToolDone);
    tap({748, 425});
    EXPECT_EQ(dog->HitCount, 1);
    wait(0.5);
    EXPECT_TRUE(audio().isFilePlaying("ZQ_Hammer.mp3"));
    waitState(20);
    wait(0.6);   // the tooth falls for 1 s
    EXPECT_LT(slot(65)->position().y, -500);
    EXPECT_EQ(slot(63)->position(), Vec2(585, 436));
    tap({585, 436});
    waitState(20);
    tap({427, 388});
    waitState(21);
    EXPECT_FALSE(audio().isFilePlaying("ZQ_Hammer.mp3"));
}

TEST_F(DogLevel, ToothPiecesFitOnlyTheirOwnPlace) {
    playTo(13);
    down(Spots::thumb1);
    EXPECT_FALSE(slot(71)->isVisible());
    EXPECT_TRUE(slot(77)->isVisible());
    move({396, 429});   // piece 2's place
    EXPECT_EQ(state(), 22);
    up({396, 429});
    wait(0.2);
    EXPECT_FALSE(slot(71)->isVisible());
    wait(0.15);
    EXPECT_TRUE(slot(71)->isVisible());
    EXPECT_FALSE(slot(77)->isVisible());
    EXPECT_TRUE(slot(72)->isVisible());
    playStep(13);
    // Arrival 24 closes the close-up and brings the trimmer.
    waitState(25, 5);
    EXPECT_EQ(slot(62)->position(), ParkPosition);
    EXPECT_EQ(alpha("bg_teath"), 0);
}

TEST_F(DogLevel, TweezerWithAProbeOverBothMarkersPlucksOneWorm) {
    playTo(15);
    dog->FingerCollider->setScale(4);   // a probe big enough to reach both targets
    dog->FingerCollider->setPosition({277, 324});
    ASSERT_TRUE(dog->FingerCollider->boundingBox().intersects(slot(33)->boundingBox()));
    ASSERT_TRUE(dog->FingerCollider->boundingBox().intersects(slot(34)->boundingBox()));
    down(Spots::tweezer);
    move({347, 394});
    EXPECT_EQ(dog->HitCount, 1);
    up({347, 394});
    waitState(27, 2);
    dog->FingerCollider->setScale(1);
    EXPECT_EQ(alpha("worm_2"), 0);
    EXPECT_EQ(alpha("worm_1"), 1);
    down(Spots::tweezer);
    move({294, 452});
    up({294, 452});
    waitState(29, 3);
}

TEST_F(DogLevel, TweezerReleaseShowsTheArrowOfTheRemainingWorm) {
    playTo(15);
    wait(0.2);   // the arrows are up
    down(Spots::tweezer);
    move({400, 336});
    up({400, 336});
    waitState(27, 2);
    down(Spots::tweezer);
    move({600, 600});
    up({600, 600});
    EXPECT_FALSE(slot(1)->isVisible());
    EXPECT_TRUE(slot(2)->isVisible());
}

TEST_F(DogLevel, NeedleOverBothMarkersStitchesOneWound) {
    playTo(16);
    down(Spots::needle);
    move({277, 324});
    ASSERT_TRUE(slot(87)->boundingBox().intersects(slot(34)->boundingBox()));
    EXPECT_EQ(dog->HitCount, 1);
    up({277, 324});
    waitState(29, 4);
    down(Spots::needle);
    move({224, 382});
    up({224, 382});
    waitState(32, 6);
}

TEST_F(DogLevel, NeedleStopsWobblingBeforeItSlidesOut) {
    playTo(16);
    down(Spots::needle);
    move({330, 266});
    up({330, 266});
    wait(2.3);
    EXPECT_EQ(alpha("needel_use6"), 1);
    EXPECT_EQ(alpha("red_skin_1"), 0);
    wait(0.6);
    EXPECT_EQ(state(), 29);
    EXPECT_EQ(slot(87)->runningActionCount(), 0);   // the wobble ended with the chain
    EXPECT_FALSE(audio().isFilePlaying("QJ_Stich_Sound.mp3"));
    down(Spots::needle);
    move({224, 382});
    up({224, 382});
    Vec2 home = dog->ToolHome;
    wait(2.9);
    // The departure started on the same frame as the needle's own chain ended, and runs.
    EXPECT_GT(slot(87)->runningActionCount(), 0);
    wait(1.05);
    EXPECT_NEAR(slot(87)->position().x, home.x + 1000, 0.01);
    EXPECT_EQ(alpha("needel_use14"), 1);
    EXPECT_EQ(alpha("hair_skin_2"), 0);
    waitState(32, 3);
}

// The burst that ends a stitch plays 2.5 s after the hit, where arrow i stands then: the arrow
// keeps bouncing while hidden, so each stitch is made at the foot of its bounce and the burst
// comes a quarter bounce later, well above the point the arrow had at the hit.
TEST_F(DogLevel, StitchBurstFollowsTheBouncingArrow) {
    struct Case { int arrow; Vec2 target; };
    const Case cases[] = {{1, {330, 266}}, {2, {224, 382}}};
    // Frame by frame, without the fixture's rounding of waits, so the phase is the one asked for.
    auto framesUntil = [](const std::function<bool()>& cond, int limit) {
        for (int n = 0; n < limit && !cond(); ++n) zvtest::frames(1);
        return cond();
    };
    playTo(16);
    for (const auto& c : cases) {
        SCOPED_TRACE("arrow " + std::to_string(c.arrow));
        // The foot of the bounce: the lowest point over one bounce (24 frames).
        float foot = slot(c.arrow)->position().y;
        for (int n = 0; n < 24; ++n, zvtest::frames(1)) foot = std::min(foot, slot(c.arrow)->position().y);
        ASSERT_TRUE(framesUntil([&] { return slot(c.arrow)->position().y == foot; }, 24));
        down(Spots::needle);
        move(c.target);
        ASSERT_EQ(dog->HitCount, c.arrow);
        const Vec2 atHit = slot(c.arrow)->position();
        up(c.target);
        ASSERT_TRUE(framesUntil([] { return !audio().isFilePlaying("QJ_Stich_Sound.mp3"); }, 180));
        ASSERT_NE(dog->burstParticle, nullptr);
        const Vec2 burst = dog->burstParticle->position();
        const Vec2 now = slot(c.arrow)->position();
        EXPECT_GT(std::abs(now.y - atHit.y), 15);
        EXPECT_NEAR(burst.x, now.x, 0.01);
        EXPECT_NEAR(burst.y, now.y, 0.01);
        if (c.arrow == 1) waitState(29, 1);
    }
    waitState(32, 6);
}

}  // namespace
}  // namespace dogtest

namespace dogtest {
namespace {

// After a first target the step re-arms on its own clock; a pick before that does nothing.
TEST_F(DogLevel, FirstTargetReArmsTheStepOnItsOwnClock) {
    struct Case { int arrival; Vec2 grab; Vec2 target; double rearm; };
    const Case cases[] = {
        {3, Spots::dropper, {193, 751}, 2.1},     // drop, dropper image flicks, home
        {8, Spots::creamPot, {408, 543}, 1.1},    // a dab
        {13, Spots::thumb1, {396, 309}, 1.4},     // 0.4 s jump, 0.5 s, 0.5 s
        {15, Spots::tweezer, {400, 336}, 1.5},
        {16, Spots::needle, {330, 266}, 2.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("arrival " + std::to_string(c.arrival));
        zvtest::freshLaunch();
        LEVEL_NO = 1;
        open();
        playTo(c.arrival);
        if (HasFatalFailure()) return;
        const int ready = readyOf(c.arrival);
        down(c.grab);
        move(c.target);
        up(c.target);
        ASSERT_EQ(state(), Dog_View::ToolDone);
        zvtest::frames(static_cast<int>(c.rearm * 60) - 2);
        down(c.arrival == 13 ? Spots::thumb2 : c.grab);
        EXPECT_EQ(state(), Dog_View::ToolDone);
        up({700, 950});
        zvtest::frames(3);
        EXPECT_EQ(state(), ready);
    }
}

}  // namespace
}  // namespace dogtest
