// Level 1 set-up, the step frame and steps 1 to 4.
#include <algorithm>

#include "app/design.h"
#include "app/globals.h"
#include "dog_fixture.h"
#include "hud/coin_panal.h"
#include "support/harness.h"

namespace dogtest {
namespace {

using eng::audio;

TEST_F(DogLevel, SetUpParksEveryToolOffStage) {
    EXPECT_EQ(state(), Dog_View::ToolBlocked);
    // Every tray tool waits 1000 units beside its spot; nothing of the tray is on the canvas.
    for (int n : {23, 26, 27, 28, 29, 42, 47, 48, 49, 50, 54, 55, 56, 57, 59, 60, 63, 71, 72, 82, 83, 87,
                  88, 89, 97, 98, 99, 102, 103}) {
        Vec2 p = slot(n)->position();
        EXPECT_TRUE(p.x > 768 || p.x < 0) << "slot " << n << " at " << p.x;
    }
    for (int n : {62, 65, 66, 67, 91, 92, 93, 94, 95}) EXPECT_EQ(slot(n)->scale(), 0) << "slot " << n;
    for (int n : {44, 45, 51, 53, 77, 78, 85, 86, 100, 106, 108}) EXPECT_FALSE(slot(n)->isVisible()) << "slot " << n;
    EXPECT_EQ(slot(52)->opacity(), 0);
    EXPECT_EQ(dog->dogSkeleton->animation(0), "ghost_dog_anim");
    EXPECT_TRUE(dog->dogSkeleton->isLooping(0));
    EXPECT_FLOAT_EQ(dog->dogSkeleton->timeScale(), 0.5f);
    for (const char* s : {"cream_1", "cream_mask", "remove_hair_2", "needel_use17", "skin_oil_1", "hair_2"})
        EXPECT_EQ(alpha(s), 0) << s;
    EXPECT_EQ(alpha("blood_2"), 1);
    EXPECT_FALSE(dog->ProgressPanel->isVisible());
    EXPECT_EQ(dog->ProgressPanel->opacity(), 255);
    // The first hint waits at its start until the cross has slid in.
    EXPECT_EQ(dog->HintHand->position(), Vec2(709, 138));
    EXPECT_EQ(dog->HintHand->runningActionCount(), 1);
    // The coin panel is the level's own, at z 10.
    ASSERT_NE(coin_Dog_View, nullptr);
    EXPECT_EQ(coin_Dog_View->parent(), dog);
    EXPECT_EQ(coin_Dog_View->localZ(), 10);
    EXPECT_EQ(Total_Coin, 110);
    // The ghost voice howls until the cross silences it.
    EXPECT_TRUE(audio().isPlaying(GhostGirlSD));
    EXPECT_TRUE(audio().isLooping(GhostGirlSD));
    EXPECT_EQ(audio().fileOf(GhostGirlSD), "Dog_Horror.mp3");
}

TEST_F(DogLevel, GhostVoiceStartsOnlyForLevelOneAndBeforeTheCross) {
    struct Case { int level; int silenced; bool howls; };
    for (Case c : {Case{1, 0, true}, Case{1, 1, false}, Case{2, 0, false}}) {
        zvtest::freshLaunch();
        LEVEL_NO = c.level;
        common1 = c.silenced;
        GhostGirlSD = 77;
        open();
        EXPECT_EQ(audio().isFilePlaying("Dog_Horror.mp3"), c.howls) << c.level << "/" << c.silenced;
        if (!c.howls) {
            EXPECT_EQ(GhostGirlSD, 77);
        }
    }
}

TEST_F(DogLevel, TouchWhileTheFirstToolSlidesInChangesNothing) {
    zvtest::frames(20);
    Vec2 p = slot(23)->position();
    down(p);
    move({314, 492});
    up({314, 492});
    EXPECT_EQ(state(), Dog_View::ToolBlocked);
    EXPECT_TRUE(audio().isFilePlaying("Dog_Horror.mp3"));
    waitState(0);
    EXPECT_EQ(slot(23)->position(), Vec2(662, 146));
}

TEST_F(DogLevel, CrossSilencesTheVoiceForGood) {
    waitState(0);
    down(Spots::cross);
    EXPECT_EQ(state(), 1);
    move({314, 492});
    EXPECT_EQ(state(), Dog_View::ToolDone);
    EXPECT_FALSE(audio().isFilePlaying("Dog_Horror.mp3"));
    EXPECT_EQ(common1, 1);
    up({314, 492});
    wait(2.5);
    EXPECT_FLOAT_EQ(dog->dogSkeleton->timeScale(), 0.1f);
    waitState(2);
    // A second visit to the level starts no voice.
    int before = GhostGirlSD;
    open();
    EXPECT_FALSE(audio().isFilePlaying("Dog_Horror.mp3"));
    EXPECT_EQ(GhostGirlSD, before);
}

TEST_F(DogLevel, ToolComeWithAnUnknownValueOnlyEmptiesTheBar) {
    waitState(0);
    dog->RubProgress->setPercentage(40);
    int actions = slot(21)->runningActionCount();
    dog->ToolCome(1.5f);
    dog->ToolCome(27);
    EXPECT_EQ(bar(), 0);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(slot(21)->runningActionCount(), actions);
}

// Early release of each step's tool: home in 0.3 s (the stone also turns back), blocked until
// then, then ready again, and either the hint restarts or the arrows of untreated targets show.
struct Release {
    int arrival;
    Vec2 grab;
    int tool;   // the slot that flies home
    double back;
    enum { Hint, Arrows, Nothing } after;
};
const Release kReleases[] = {
    {1, Spots::cross, 23, 0.3, Release::Hint},          {2, Spots::cotton, 26, 0.3, Release::Arrows},
    {3, Spots::dropper, 42, 0.3, Release::Nothing},     {4, Spots::eyeStick, 47, 0.3, Release::Arrows},
    {5, Spots::creamStick, 48, 0.3, Release::Arrows},   {7, Spots::faceScanner, 50, 0.3, Release::Hint},
    {8, Spots::creamPot, 54, 0.3, Release::Hint},       {9, Spots::hand, 55, 0.3, Release::Hint},
    {11, Spots::eyeBall1, 59, 0.3, Release::Hint},      {13, Spots::thumb1, 77, 0.3, Release::Hint},
    {14, Spots::trimmer, 82, 0.3, Release::Arrows},     {15, Spots::tweezer, 83, 0.3, Release::Arrows},
    {16, Spots::needle, 87, 0.3, Release::Arrows},      {17, Spots::coconut, 88, 0.3, Release::Hint},
    {18, Spots::gooseberry, 89, 0.3, Release::Hint},    {19, Spots::stone, 94, 0.6, Release::Hint},
    {21, Spots::mortar, 93, 0.3, Release::Hint},        {23, Spots::oilStick, 99, 0.3, Release::Arrows},
};

TEST_F(DogLevel, EarlyReleaseSendsToolHome) {
    for (const auto& r : kReleases) {
        SCOPED_TRACE("arrival " + std::to_string(r.arrival));
        zvtest::freshLaunch();
        LEVEL_NO = 1;
        open();
        playTo(r.arrival);
        if (HasFatalFailure()) return;
        const int ready = readyOf(r.arrival);
        wait(0.2);   // the arrows of the arrival are up
        Vec2 home = r.arrival == 13 ? slot(71)->position() : slot(r.tool)->position();
        down(r.grab);
        ASSERT_EQ(state(), ready + 1);
        EXPECT_FALSE(dog->HintHand->isVisible());
        // Hide every arrow, so that the release alone shows the right ones.
        for (int n = 1; n <= 10; ++n) slot(n)->setVisible(false);
        move({700, 900});
        up({700, 900});
        EXPECT_EQ(state(), Dog_View::ToolBlocked);
        down(r.grab);   // a pick while it flies home does nothing
        up(r.grab);
        EXPECT_EQ(state(), Dog_View::ToolBlocked);
        wait(r.back + 0.02);
        EXPECT_EQ(state(), ready);
        EXPECT_EQ(slot(r.tool)->position(), home);
        if (r.arrival == 19) {
            EXPECT_EQ(slot(94)->rotation(), 0);
        }
        if (r.arrival == 21) {
            EXPECT_TRUE(slot(95)->isVisible());   // the mortar's shadow is back
        }
        int arrows = 0;
        for (int n = 1; n <= 10; ++n) arrows += slot(n)->isVisible() ? 1 : 0;
        bool hint = dog->HintHand->runningActionCount() > 0;
        EXPECT_EQ(hint, r.after == Release::Hint);
        EXPECT_EQ(arrows > 0, r.after == Release::Arrows);
    }
}

TEST_F(DogLevel, CottonsSwapAtQuarterHalfAndThreeQuarters) {
    playTo(2);
    down(Spots::cotton);
    struct Swap { int leaving; int arriving; uint8_t flag; };
    const Swap swaps[] = {{26, 27, 254}, {27, 28, 253}, {28, 29, 252}};
    int spotN = 2;
    for (const auto& s : swaps) {
        SCOPED_TRACE(s.leaving);
        move(kSpotsForTests[spotN]);
        int events = 0;
        while (state() == 3 && events < 3000) {
            if (!(alpha("blood_" + std::to_string(spotN)) > 0)) move(kSpotsForTests[++spotN]);
            rub(kSpotsForTests[spotN], 1);
            ++events;
        }
        ASSERT_EQ(state(), Dog_View::ToolDone);
        EXPECT_EQ(dog->ProgressPanel->opacity(), s.flag);
        EXPECT_EQ(slot(s.leaving)->texture(), "blood_cotton_Dog.png");
        if (s.flag == 252) {
            EXPECT_FLOAT_EQ(bar(), 76);
        }
        up({0, 0});
        wait(1.0);
        EXPECT_EQ(state(), 2);
        EXPECT_LT(slot(s.leaving)->position().y, 0);
        EXPECT_EQ(slot(s.arriving)->position(), Spots::cotton);
        wait(1.8);
        EXPECT_FLOAT_EQ(slot(s.arriving)->scale(), 0.9f);
        down(Spots::cotton);
        ASSERT_EQ(dog->SelectedIndex, s.arriving - 25);
    }
}

TEST_F(DogLevel, SixthCleanSpotEndsTheCottonStep) {
    playTo(2);
    playStep(2);
    EXPECT_EQ(dog->HitCount, 6);
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(alpha("blood_" + std::to_string(n)), 0) << n;
    EXPECT_FLOAT_EQ(bar(), 100);
    waitState(5);
}

TEST_F(DogLevel, RubSoundWaitsForTheArrowsAndTheGate) {
    playStep(1);
    // The cotton is ready at the end of its 1 s slide; the arrows show 0.1 s later, and that chain
    // on the background keeps the rub sound's gate closed meanwhile.
    while (state() != 2) zvtest::frames(1);
    auto plays = [] {
        int n = 0;
        for (const auto& p : audio().history()) n += p.file == "QJ_cotton_rub.mp3";
        return n;
    };
    auto rubNow = [](int n) {   // n moves within one frame
        for (int i = 0; i < n; ++i) zvtest::move({kSpotsForTests[2].x + (i % 2 ? -1.f : 1.f), kSpotsForTests[2].y});
    };
    down(Spots::cotton);
    move(kSpotsForTests[2]);
    rubNow(3);
    EXPECT_EQ(plays(), 0);
    EXPECT_LT(alpha("blood_2"), 1);   // the rub itself counts
    zvtest::frames(7);
    rubNow(10);
    EXPECT_EQ(plays(), 1);
    zvtest::frames(36);   // 0.6 s: the 0.63 s gate is still closed
    rubNow(1);
    EXPECT_EQ(plays(), 1);
    zvtest::frames(2);
    rubNow(1);
    EXPECT_EQ(plays(), 2);
    EXPECT_EQ(audio().fileOf(dog->LoopSoundId), "QJ_cotton_rub.mp3");
}

TEST_F(DogLevel, DropperNeedsAPickPerEye) {
    playTo(3);
    down(Spots::dropper);
    move({193, 751});
    EXPECT_EQ(state(), Dog_View::ToolDone);
    EXPECT_EQ(slot(33)->position(), ParkPosition);
    EXPECT_EQ(slot(1)->position(), ParkPosition);
    up({193, 751});
    wait(1.5);
    EXPECT_EQ(alpha("left_eye_dust_1"), 1);
    EXPECT_EQ(alpha("right_eye_dust_1"), 0);
    waitState(5);
    EXPECT_FALSE(dog->HintHand->isVisible());   // the re-arm restarts no hint
    down(Spots::dropper);
    move({348, 773});
    up({348, 773});
    waitState(7);
    EXPECT_EQ(alpha("right_eye_dust_2"), 1);
}

TEST_F(DogLevel, EyeStickClearsAllDustOnlyWithTheSecondEye) {
    playTo(4);
    down(Spots::eyeStick);
    move({253, 691});
    int events = 1 + rubUntil({253, 691}, [&] { return dog->HitCount >= 1; });
    EXPECT_EQ(events, 225);
    EXPECT_EQ(alpha("left_eye_dust_1"), 0);
    EXPECT_EQ(alpha("left_eye_dust"), 0);
    EXPECT_NEAR(alpha("left_eye_dust_2"), 0.1, 0.01);   // left as it was, for now
    move({408, 713});
    events = 1 + rubUntil({408, 713}, [&] { return state() == Dog_View::ToolDone; });
    EXPECT_EQ(events, 225);
    EXPECT_EQ(alpha("left_eye_dust_2"), 0);
    EXPECT_FALSE(dog->ProgressPanel->isVisible());   // at once, not after 0.5 s
    up({408, 713});
    waitState(9);
}

}  // namespace
}  // namespace dogtest

namespace dogtest {
namespace {

TEST_F(DogLevel, GlideHintRepeatsUntilTheToolIsPicked) {
    // OneWayMove((709, 138), (357, 512)) waits 1.1 s at its start while the cross slides in,
    // glides for 1 s, fades for 0.5 s, jumps back and goes again until the cross is picked.
    zvtest::frames(65);
    EXPECT_EQ(dog->HintHand->position(), Vec2(709, 138));
    zvtest::frames(61);
    EXPECT_EQ(dog->HintHand->position(), Vec2(357, 512));
    EXPECT_EQ(dog->HintHand->opacity(), 255);
    zvtest::frames(15);
    EXPECT_LT(dog->HintHand->opacity(), 255);
    EXPECT_GT(dog->HintHand->opacity(), 0);
    zvtest::frames(120);
    EXPECT_TRUE(dog->HintHand->isVisible());
    EXPECT_EQ(dog->HintHand->runningActionCount(), 1);
    down(Spots::cross);
    EXPECT_FALSE(dog->HintHand->isVisible());
    EXPECT_EQ(dog->HintHand->position(), ParkPosition);
    EXPECT_EQ(dog->HintHand->runningActionCount(), 0);
}

TEST_F(DogLevel, TapHintPulsesOnTheHammer) {
    playTo(12);
    zvtest::frames(1);
    EXPECT_EQ(dog->HintHand->position(), Vec2(741, 434));
    EXPECT_TRUE(dog->HintHand->isVisible());
    EXPECT_EQ(dog->HintHand->opacity(), 255);
    float low = 1, high = 0;
    for (int f = 0; f < 36; ++f) {   // one pulse: 0.3 s down to 0.9, 0.3 s back to 1
        zvtest::frames(1);
        low = std::min(low, dog->HintHand->scale());
        high = std::max(high, dog->HintHand->scale());
    }
    EXPECT_NEAR(low, 0.9f, 0.006);
    EXPECT_NEAR(high, 1.0f, 0.006);
}

}  // namespace
}  // namespace dogtest
