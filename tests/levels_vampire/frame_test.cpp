// Level 7 frame: the smoke intro, every arrival, the pick and the early release of every held
// code, the step burst, the white flash, and the stage-24 arrival with a failed coin panel.
#include <cmath>
#include <cstdio>

#include "app/design.h"
#include "hud/coin_panal.h"
#include "levels_vampire/vampire_fixture.h"

using eng::Vec2;
using V = Vampire_Ghost_View;

namespace {

// Compares each axis on its own, bounds included, so the tolerance is a square and not a circle:
// an offset of (3, 4) passes with tol 4 although the distance is 5. It serves for the hint hand,
// which is in motion when it is read and cannot be matched exactly.
bool near(Vec2 a, Vec2 b, float tol) { return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol; }

}  // namespace

TEST_F(VampireTest, NothingCanBePickedDuringTheSmokeIntro) {
    EXPECT_TRUE(v->SmokeParticle->isVisible());
    // 23 passes of 13 frames cover the 299 frames before stage 2 arrives. The touches aim at the
    // hammer's later resting place, at the spot off the canvas where it waits, and at the middle
    // of the screen.
    for (int f = 0; f < 299; f += 13) {
        zvtest::tap({579, 100});
        zvtest::drag({1579, 100}, {356, 347}, 3);
        zvtest::tap({384, 512});
        zvtest::frames(13);
        // Leaves a changed code in place, so that the expectation after the loop reports it.
        if (v->ToolState != 0) break;
    }
    // Tops the director's count up to 299 within its block of 300; when the loop has already
    // reached 299 this adds nothing. One more frame would let stage 2 arrive and set code 1.
    zvtest::frames(299 - eng::director().frameCount() % 300);
    EXPECT_EQ(v->ToolState, 0);
    EXPECT_EQ(v->TouchLock, 1);
    EXPECT_AT(v->HammerThumb, 1579, 100);
}

TEST_F(VampireTest, StageTwoArrivesAfterFiveSecondsOfSmoke) {
    zvtest::frames(299);
    EXPECT_EQ(v->ToolState, 0);
    EXPECT_TRUE(v->SmokeParticle->isVisible());
    zvtest::frames(1);
    EXPECT_EQ(v->ToolState, 1);
    EXPECT_EQ(v->TouchLock, 0);
    EXPECT_FALSE(v->SmokeParticle->isVisible());
    // The slide takes the hammer 1000 to the left within 60 frames. The hint waits 6 more, so it
    // first shows 1.1 s after the arrival.
    zvtest::frames(60);
    EXPECT_AT(v->HammerThumb, 579, 100);
    EXPECT_FALSE(v->HintHand->isVisible());
    zvtest::frames(6);
    EXPECT_TRUE(v->HintHand->isVisible());
    EXPECT_TRUE(near(v->HintHand->position(), {622, 79}, 5));
    EXPECT_EQ(CountPlayed("MacroTool_Come.mp3"), 1);
}

TEST_F(VampireTest, EveryArrivalSetsItsCodeSlidesItsToolAndShowsItsHint) {
    struct Row {
        int stage;
        // A null pointer marks a stage for which no arriving tool is checked. The slide stages
        // listed below are the same ones that have a tool here.
        V::NodeOf tool;
        Vec2 spot;
    };
    const Row rows[] = {
        {2, &V::HammerThumb, {579, 100}},   {3, nullptr, {}},                  {4, &V::CrossThumb, {579, 85}},
        {5, &V::InjectionThumb, {579, 85}}, {6, &V::EyeDropper, {579, 100}},   {7, &V::HairGelThumb, {579, 85}},
        {8, &V::CombThumb, {579, 85}},      {9, &V::Handpiece, {660, 242}},    {10, &V::Toothbrush, {660, 242}},
        {11, &V::WaterSpray, {660, 242}},   {12, &V::ToothCutter, {660, 242}}, {13, &V::ToothShaper, {660, 242}},
        {14, &V::CameraThumb, {578, 100}},  {15, nullptr, {}},                 {16, nullptr, {}},
        {17, &V::Scalpel, {660, 262}},      {18, &V::Cotton, {660, 150}},      {19, &V::TPowderJar, {174, 498}},
        {20, &V::VPowderJar, {174, 498}},   {21, &V::OilThumb, {174, 498}},    {22, nullptr, {}},
        {23, nullptr, {}},                  {24, &V::BottleBack, {636, 184}},  {25, nullptr, {}},
    };
    const int slideStages[] = {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19, 20, 21, 24};
    for (const Row& r : rows) {
        SCOPED_TRACE("stage " + std::to_string(r.stage));
        Launch();
        // A marker value: a stage that clears the counter leaves 0, and one that does not leaves
        // the 7, so both behaviours can be told apart.
        v->HitCount = 7;
        // Cleared after Launch and before the arrival, so that the counts below hold only what
        // ToolCome plays.
        eng::audio().clearHistory();
        v->ToolCome(static_cast<float>(r.stage));
        const V::Arrival& a = *V::arrivalOf(r.stage);
        EXPECT_EQ(v->ToolState, a.ready);
        EXPECT_EQ(v->TouchLock, 0);
        // Stage 6 must start from zero hits whatever its resetHits entry says, so it is named here
        // beside the flag.
        const bool multi = a.resetHits || r.stage == 6;
        EXPECT_EQ(v->HitCount, multi ? 0 : 7);
        zvtest::frames(60);
        if (r.tool) EXPECT_AT(v->*r.tool, r.spot.x, r.spot.y);
        bool slides = false;
        for (int s : slideStages) slides |= s == r.stage;
        EXPECT_EQ(CountPlayed("MacroTool_Come.mp3"), slides ? 1 : 0);
        if (a.tap) {
            // The tap hint shows at 0.7 s over the target and pulses there.
            EXPECT_TRUE(v->HintHand->isVisible());
            EXPECT_AT(v->HintHand, a.from.x, a.from.y);
        } else {
            EXPECT_FALSE(v->HintHand->isVisible());
            // Frame 67 is one frame into the glide, which runs from 66 to 126. The longest glide
            // climbs from y 100 to 771 in those 60 frames, about 11.2 a frame at even speed, so a
            // tolerance of 12 covers that first step. The 59 frames that follow reach the end of
            // the glide.
            zvtest::frames(7);
            EXPECT_TRUE(v->HintHand->isVisible());
            EXPECT_TRUE(near(v->HintHand->position(), a.from, 12));
            zvtest::frames(59);
            EXPECT_TRUE(near(v->HintHand->position(), a.to, 0.5f));
        }
    }
    // Stage 24 brings the bottle's front and the empty syringe along, without a sound of their own.
    EXPECT_EQ(v->ToolState, 44);
    // The loop ended on stage 25, so the level is opened afresh before the bottle's companions are
    // checked.
    Launch();
    v->ToolCome(24);
    zvtest::frames(60);
    EXPECT_AT(v->BottleFront, 636, 184);
    EXPECT_AT(v->EmptySyringe, 578, 39);
}

TEST_F(VampireTest, ToolComeIgnoresNumbersOutsideTheStages) {
    // Waits out the 5 s intro and the hammer's slide, so that no action is left running on the
    // hammer when the test counts them at the end.
    zvtest::seconds(6);
    ASSERT_EQ(v->ToolState, 1);
    // Every valid arrival sets the lock to 0. Setting it to 1 by hand makes an arrival that
    // slipped through visible.
    v->TouchLock = 1;
    eng::audio().clearHistory();
    // 0 and 26 lie outside the stages 2 to 25, while 2.5 and 24.999 lie between two of them. A
    // fraction must be refused rather than cut or rounded to a stage, so 2.5 may not act as 2.
    for (float bad : {0.0f, 26.0f, 2.5f, -3.0f, 1000.0f, 24.999f}) v->ToolCome(bad);
    EXPECT_EQ(v->ToolState, 1);
    EXPECT_EQ(v->TouchLock, 1);
    EXPECT_TRUE(eng::audio().history().empty());
    EXPECT_EQ(v->HammerThumb->runningActionCount(), 0);
}

// Every held code: a press outside the pick node does nothing, a press inside picks; a second
// finger picks nothing; a release away from the target flies the tool home and rearms.
TEST_F(VampireTest, EveryToolPicksAndFliesBackOnAnEarlyRelease) {
    int rows = 0;
    for (int held = 2; held <= 45; ++held) {
        const V::Release* row = V::releaseOf(held);
        // Codes without a release row are skipped silently, so the count of 21 at the end is what
        // catches a row that has gone missing.
        if (!row) continue;
        const V::Release& r = *row;
        ++rows;
        const V::Pick& pick = *V::pickByHeld(r.held);
        SCOPED_TRACE("stage " + std::to_string(pick.stage));
        Launch();
        PlayUpTo(pick.stage);
        ASSERT_FALSE(HasFatalFailure());
        eng::Sprite* node = v->*pick.node;
        eng::Rect box = node->boundingBox();
        // These two taps lie 30 outside opposite corners of the tool's box. They come before the
        // real press, because the code must still be the ready one for them to prove anything.
        zvtest::tap({box.minX() - 30, box.minY() - 30});
        zvtest::tap({box.maxX() + 30, box.maxY() + 30});
        ASSERT_EQ(v->ToolState, pick.ready) << "a press beside the tool picked it";
        eng::audio().clearHistory();
        zvtest::press(node->position());
        EXPECT_EQ(v->ToolState, r.held);
        EXPECT_EQ(v->TouchLock, 1);
        EXPECT_EQ(v->ToolHome, pick.home);
        EXPECT_EQ(CountPlayed("touch_.mp3"), 1);
        EXPECT_FALSE(v->HintHand->isVisible());
        // Hiding the hint also parks it far off the canvas, so both its visibility and its
        // position are checked.
        EXPECT_AT(v->HintHand, 10000, 10000);
        // A second finger picks nothing, and its moves drive the held tool.
        zvtest::press({100, 900}, 1);
        EXPECT_EQ(v->ToolState, r.held);
        eng::Sprite* worker = v->*r.worker;
        zvtest::move({700, 950}, 1);
        EXPECT_AT(worker, 700, 950);
        EXPECT_EQ(v->ToolState, r.held);
        // Lifting the second finger ends the hold even though the first is still down. The code
        // goes to 1000, which stands until the tool is armed again, and that is why the first
        // finger's release finds nothing left to send home.
        zvtest::release({700, 950}, 1);
        EXPECT_EQ(v->ToolState, 1000);
        EXPECT_EQ(CountPlayed("ToolsBack.mp3"), 1);
        zvtest::release({700, 950}, 0);   // the first finger's lifting changes nothing more
        EXPECT_EQ(CountPlayed("ToolsBack.mp3"), 1);
        zvtest::frames(30);
        EXPECT_AT(worker, pick.home.x, pick.home.y);
        if (r.thumb) {
            // Form B: the working sprite hides at home, the thumb shows again and rearms at 0.5 s.
            EXPECT_FALSE(worker->isVisible());
            EXPECT_TRUE((v->*r.thumb)->isVisible());
            EXPECT_EQ(v->ToolState, pick.ready);
            EXPECT_EQ(v->TouchLock, 0);
        } else {
            // Without a thumb the tool is home after 0.5 s but not yet armed. The ready code comes
            // back only at 30 + 13 + 17 = 60 frames, one second after the release.
            EXPECT_EQ(v->ToolState, 1000);
        }
        // The glide hint again, 0.7 s after the release.
        EXPECT_FALSE(v->HintHand->isVisible());
        // 30 + 13 = 43 frames, one past the 42 that make 0.7 s, so the hand has already left its
        // starting point by a step and is compared with a tolerance.
        zvtest::frames(13);
        EXPECT_TRUE(v->HintHand->isVisible());
        EXPECT_TRUE(near(v->HintHand->position(), r.from, 15));
        zvtest::frames(17);
        EXPECT_EQ(v->ToolState, pick.ready);
        EXPECT_EQ(v->TouchLock, 0);
    }
    EXPECT_EQ(rows, 21);
}

TEST_F(VampireTest, TheStepBurstDrawsPraiseThenMagicAndKeepsTheLatestParticle) {
    zvtest::seconds(6);
    for (uint64_t seed : {3u, 11u, 42u}) {
        SCOPED_TRACE(seed);
        eng::seedRandom(seed);
        // Draws the expected numbers first and then seeds again, so that ToolEnd sees the same
        // sequence. This works only while each burst draws the praise from 1 to 5, then the magic
        // sound from 1 to 10, and nothing else draws in between.
        const int p1 = eng::randomInt(1, 5), m1 = eng::randomInt(1, 10);
        const int p2 = eng::randomInt(1, 5), m2 = eng::randomInt(1, 10);
        eng::seedRandom(seed);
        eng::audio().clearHistory();
        const size_t before = v->children().size();
        v->ToolEnd({300, 400});
        eng::ParticleSystem* first = v->StepBurstParticle;
        v->ToolEnd({500, 600});   // two in one frame, as the dropper over both eyes
        char a[64], b[64], c[64], d[64];
        std::snprintf(a, sizeof a, "horror_appreciation_%d.mp3", p1);
        std::snprintf(b, sizeof b, "magical_sound_%d.mp3", m1);
        std::snprintf(c, sizeof c, "horror_appreciation_%d.mp3", p2);
        std::snprintf(d, sizeof d, "magical_sound_%d.mp3", m2);
        EXPECT_EQ(PlayedFiles(), (std::vector<std::string>{a, b, c, d}));
        // Both bursts are children of the view, but StepBurstParticle points only to the newer
        // one. The older pointer stays usable below because the first burst is not removed.
        EXPECT_EQ(v->children().size(), before + 2);
        EXPECT_NE(v->StepBurstParticle, first);
        EXPECT_EQ(v->StepBurstParticle->file(), "clean.plist");
        EXPECT_AT(v->StepBurstParticle, 500, 600);
        EXPECT_EQ(v->StepBurstParticle->localZ(), 10);
        EXPECT_EQ(first->parent(), v);   // spent bursts stay in the scene
    }
}

TEST_F(VampireTest, TheWhiteFlashIsFullFromPointSevenToOneSecond) {
    v->flashEffect(0);
    // The advances add up from the call: 12 frames are 0.2 s, 42 are 0.7 s, 60 are 1.0 s, 75 are
    // 1.25 s and 90 are 1.5 s. The flash is thus still clear at 0.2 s and fades out over the last
    // half second.
    zvtest::frames(12);
    EXPECT_EQ(v->WhiteFlash->opacity(), 0);
    zvtest::frames(30);   // 0.7 s
    EXPECT_EQ(v->WhiteFlash->opacity(), 255);
    zvtest::frames(18);   // 1.0 s
    EXPECT_EQ(v->WhiteFlash->opacity(), 255);
    zvtest::frames(15);   // 1.25 s
    // Halfway through the fade only a value strictly between the ends is asked for, so the shape
    // of the curve is left free.
    EXPECT_GT(v->WhiteFlash->opacity(), 0);
    EXPECT_LT(v->WhiteFlash->opacity(), 255);
    zvtest::frames(15);   // 1.5 s
    EXPECT_EQ(v->WhiteFlash->opacity(), 0);
    // The flash draws over everything, the coin panel included.
    EXPECT_GT(v->WhiteFlash->globalZ(), coin_Vampire_Ghost_View->globalZ());
}

TEST_F(VampireTest, TheFinaleCheersAndKeepsNextOffTheCanvas) {
    ASSERT_NE(coin_Vampire_Ghost_View, nullptr);
    eng::audio().clearHistory();
    v->ViewCompleteParticle(0);
    EXPECT_EQ(PlayedFiles(), (std::vector<std::string>{"Claping.mp3", "cheer.mp3"}));
    ASSERT_NE(v->FinaleParticle, nullptr);
    EXPECT_EQ(v->FinaleParticle->file(), "View_End.plist");
    EXPECT_AT(v->FinaleParticle, 493, 320);
    EXPECT_FLOAT_EQ(v->FinaleParticle->duration(), 5);
    EXPECT_EQ(v->FinaleParticle->localZ(), 10);
    zvtest::seconds(10);
    // Next's position is relative to the panel, so it is converted to world space before it is
    // compared with the canvas of 768 by 1024. Being outside on one axis is enough, and the ten
    // seconds before this give any late movement time to show.
    Vec2 next = coin_Vampire_Ghost_View->convertToWorldSpace(coin_Vampire_Ghost_View->Next->position());
    EXPECT_TRUE(next.y > 1024 || next.x > 768 || next.x < 0 || next.y < 0) << next.x << ", " << next.y;
}

TEST_F(VampireTest, WithAFailedCoinPanelTheMagicPhaseStillComesAndTheLevelEnds) {
    // Must come before Launch, which is when the panel is set up. The null pointer is then
    // asserted, because with a working panel the rest of the test would prove nothing about the
    // failure.
    coin_panal::failNextSetUps = 1;
    Launch();
    ASSERT_EQ(coin_Vampire_Ghost_View, nullptr);
    PlayUpTo(24);
    ASSERT_FALSE(HasFatalFailure());
    // The magic phase sets its flag and shows the vampire without help from the panel; only the
    // change of music depends on it.
    EXPECT_EQ(common17, 1);
    EXPECT_TRUE(v->VampireSkeleton->isVisible());
    EXPECT_FLOAT_EQ(v->VampireSkeleton->findSlot("c_Left_ear")->color.a, 1);
    EXPECT_FLOAT_EQ(v->VampireSkeleton->findSlot("c_Right_ear")->color.a, 1);
    EXPECT_FALSE(eng::audio().isFilePlaying("magical_bg_sound.mp3"));   // nothing switched the music
    PlayStage(24);
    WaitReady(44);
    PlayStage(25);
    zvtest::seconds(4);
    EXPECT_TRUE(v->ManSkeleton->isVisible());
    EXPECT_EQ(v->ToolState, 1000);
}

TEST_F(VampireTest, StageTwentyFourSwitchesToTheMakeoverMusic) {
    PlayUpTo(24);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(common17, 1);
    EXPECT_TRUE(eng::audio().isFilePlaying("magical_bg_sound.mp3"));
    // Two separate things are checked: that the new file is playing, and that MakeUpSound holds
    // its id, so that later code using that id acts on the right track.
    EXPECT_EQ(eng::audio().fileOf(MakeUpSound), "magical_bg_sound.mp3");
    EXPECT_FALSE(eng::audio().isFilePlaying("Horror_Bg.mp3"));
}

TEST_F(VampireTest, TouchesReachTheToolsThroughTheBannerSqueeze) {
    // Opens the level step by step instead of through Launch, because the banner height and the
    // device height have to be in place after the fresh start and before createScene runs.
    zvtest::freshLaunch();
    eng::jni::DesktopJava::instance().setStringAnswer("bannerHeight", "100");
    Device_Resosultion_Height = 1024;
    LEVEL_NO = 7;
    scene = zvtest::show(V::createScene());
    v = dynamic_cast<V*>(scene->children().front());
    ASSERT_NE(v, nullptr);
    zvtest::seconds(6.5);
    // Without a real squeeze the layer and the world would share coordinates, and the touches
    // below would pass even if the level never converted them.
    ASSERT_LT(v->scaleY(), 1.0f);
    ASSERT_EQ(v->ToolState, 1);
    // The finger goes where the player sees the hammer and the lock, in the squeezed layer.
    const Vec2 hammer = v->convertToWorldSpace(v->HammerThumb->position());
    const Vec2 lock = v->convertToWorldSpace(Vec2{356, 347});
    // Confirms that the squeeze shifts the hammer's height on screen, so pressing at its layer
    // position would be a different touch.
    EXPECT_NE(hammer.y, v->HammerThumb->position().y);
    zvtest::press(hammer);
    EXPECT_EQ(v->ToolState, 2);
    zvtest::move(lock);
    // The expected position is in the layer's own coordinates: the finger went to the converted
    // point, and the level has to turn it back into (356, 347) to hit the lock.
    EXPECT_AT(v->HammerThumb, 356, 347);
    EXPECT_EQ(v->ToolState, 1000);
}

// The arrivals' ready codes and hint points, written out here rather than read back from the
// level's own table.
TEST_F(VampireTest, EachArrivalsHintGoesBetweenItsOwnPoints) {
    struct Row {
        int stage, ready;
        bool tap;
        // Tap rows leave `to` empty; the loop goes on to the next row before it would be read.
        Vec2 from, to;
    };
    const Row rows[] = {
        {2, 1, false, {622, 79}, {368, 340}},    {3, 3, true, {429, 595}, {}},           {4, 4, false, {622, 79}, {368, 340}},
        {5, 6, false, {579, 100}, {589, 507}},   {6, 8, false, {579, 100}, {468, 637}},  {7, 10, false, {579, 100}, {398, 771}},
        {8, 12, false, {579, 100}, {398, 771}},  {9, 14, false, {681, 100}, {566, 565}}, {10, 16, false, {681, 100}, {566, 565}},
        {11, 18, false, {681, 100}, {566, 565}}, {12, 20, false, {681, 100}, {566, 565}}, {13, 22, false, {681, 100}, {566, 565}},
        {14, 24, false, {619, 89}, {373, 499}},  {15, 26, true, {407, 57}, {}},          {16, 27, true, {407, 57}, {}},
        {17, 28, false, {681, 100}, {502, 673}}, {18, 30, false, {681, 100}, {502, 673}}, {19, 32, false, {219, 472}, {539, 372}},
        {20, 34, false, {219, 472}, {539, 372}}, {21, 36, false, {219, 472}, {539, 372}}, {22, 38, false, {612, 129}, {605, 337}},
        {23, 40, false, {578, 323}, {195, 250}}, {24, 42, false, {590, 70}, {636, 251}},  {25, 44, false, {635, 287}, {458, 525}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("stage " + std::to_string(r.stage));
        Launch();
        v->ToolCome(static_cast<float>(r.stage));
        EXPECT_EQ(v->ToolState, r.ready);
        if (r.tap) {
            zvtest::frames(42);   // 0.7 s
            EXPECT_TRUE(v->HintHand->isVisible());
            EXPECT_AT(v->HintHand, r.from.x, r.from.y);
            continue;
        }
        // The glide starts at frame 66 and takes 60, so the two readings fall on its start and its
        // end, at 1.1 s and 2.1 s after the arrival.
        zvtest::frames(66);   // 1.1 s
        EXPECT_TRUE(v->HintHand->isVisible());
        EXPECT_TRUE(near(v->HintHand->position(), r.from, 12));
        zvtest::frames(60);   // the glide's end
        EXPECT_TRUE(near(v->HintHand->position(), r.to, 0.5f));
    }
}
