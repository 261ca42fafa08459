// Level 2 steps 1 to 16: each step's early release and main path, the rub counts, the voice.
#include <gtest/gtest.h>

#include <functional>

#include "app/globals.h"
#include "levels_ghost_girl/early_release.h"

using eng::Vec2;
using ggtest::EarlyRelease;
using ggtest::waitFor;
using G = girlGhostView;

namespace {

// Each row gives a step, the point where the drag is let go too soon, the node being dragged, the
// place it must return to, and extra checks. In step 6 the pot is dropped at {300, 300} and has to
// be back at {379, 527}. Step 15 has no row because it is played by a tap, so there is no drag to
// break off. The static table is built once, so pointers to its rows stay valid.
const std::vector<EarlyRelease>& earlyReleases() {
    static const std::vector<EarlyRelease> rows = {
        {1, {500, 260}, [](G* g) { return g->bottleThumb; }, {611, 145},
         [](G* g) { EXPECT_EQ(g->bottleThumb->texture(), "Bottle_Thumb_GGA.png"); }},
        {2, {300, 300}, [](G* g) { return g->injectionTool; }, {186, 120}, [](G* g) {
             EXPECT_FALSE(g->injectionTool->isVisible());
             EXPECT_TRUE(g->injectionThumb->isVisible());
             EXPECT_EQ(g->bottleThumb->texture(), "Botle_Use1_GGA.png");
         }},
        {3, {600, 700}, [](G* g) { return g->injectionTool; }, {512, 546}, [](G* g) {
             EXPECT_TRUE(g->injectionTool->isVisible());
             EXPECT_TRUE(g->injectionTool->isFlippedX());
         }},
        {4, {650, 400}, [](G* g) { return g->jugTool; }, {663, 213}, [](G* g) {
             EXPECT_FALSE(g->jugTool->isVisible());
             EXPECT_TRUE(g->jugThumb->isVisible());
             EXPECT_TRUE(g->jugShadow->isVisible());
         }},
        {5, {600, 400}, [](G* g) { return g->leavesPlate; }, {652, 164},
         [](G* g) { EXPECT_TRUE(g->leavesShadow->isVisible()); }},
        {6, {300, 300}, [](G* g) { return g->potBack; }, {379, 527}, [](G* g) {
             // The pot is made of four nodes that have to travel together. Checking only potBack
             // would miss a water, leaves or front node left behind, or one still raised in the
             // global draw order.
             for (auto* n : {g->potBack, g->potWater, g->potLeaves, g->potFront}) {
                 EXPECT_EQ(n->position(), (Vec2{379, 527}));
                 EXPECT_EQ(n->globalZ(), 0);
             }
             EXPECT_FALSE(g->steamParticle->isVisible());
         }},
        {7, {300, 500}, [](G* g) { return g->cupBack; }, {406, 164}, [](G* g) {
             EXPECT_TRUE(g->cupShadow->isVisible());
             EXPECT_EQ(g->cupFront->position(), (Vec2{406, 164}));
         }},
        {8, {700, 300}, [](G* g) { return g->sprayTool; }, {400, 194}, [](G* g) {
             EXPECT_FALSE(g->sprayTool->isVisible());
             EXPECT_TRUE(g->sprayThumb->isVisible());
             EXPECT_FALSE(eng::audio().isFilePlaying("cleaningSpray.mp3"));
             EXPECT_EQ(g->sprayParticle->position(), (Vec2{-200, 100}));
             // Still at its start value of 255: a spray dropped away from the face must not count
             // as rubbing.
             EXPECT_EQ(g->faceLiquid->opacity(), 255);
         }},
        {9, {600, 300}, [](G* g) { return g->hammerTool; }, {377, 154},
         [](G* g) { EXPECT_TRUE(g->hammerThumb->isVisible()); }},
        {10, {650, 300}, [](G* g) { return g->tissueTool; }, {377, 154}, [](G* g) {
             EXPECT_FALSE(g->tissueTool->isVisible());
             EXPECT_TRUE(g->tissueThumb->isVisible());
             EXPECT_EQ(g->tissueDust->opacity(), 255);
         }},
        {11, {600, 400}, [](G* g) { return g->eyeBalls[1]; }, {467, 107}, [](G* g) {
             EXPECT_EQ(g->eyeBalls[1]->texture(), "Box_Ball1_GGA.png");
             EXPECT_EQ(g->eyeBalls[1]->globalZ(), 0);
         }},
        {12, {600, 300}, [](G* g) { return g->mouthTool; }, {377, 154},
         [](G* g) { EXPECT_TRUE(g->mouthThumb->isVisible()); }},
        {13, {650, 400}, [](G* g) { return g->jugTool; }, {663, 213},
         [](G* g) { EXPECT_TRUE(g->jugThumb->isVisible()); }},
        {14, {600, 500}, [](G* g) { return g->stoneBowlShadow; }, {636, 164},
         [](G* g) { EXPECT_EQ(g->stoneBowlShadow->texture(), "stone_Bowl_Shadow_GGA.png"); }},
        {16, {650, 300}, [](G* g) { return g->facePackApplier; }, {440, 170}, [](G* g) {
             // Unlike the eyeball of step 11, the applier is expected at global z 2 even when back
             // at rest, and the same value is checked again after step 16.
             EXPECT_EQ(g->facePackApplier->globalZ(), 2);
             EXPECT_EQ(g->facePackMask->opacity(), 0);
         }},
    };
    return rows;
}

// The rubbing steps: 250 counted move events each.
struct Rub {
    int step;
    std::function<eng::Node*(G*)> counter;   // the node whose opacity counts the rub
    int start, end;                          // its opacity before and after
    bool bar;                                // the progress bar follows the rub
};

// The rows must stay in rising step order, because the test plays them all in one game that only
// goes forward. Steps 16 and 21 use the same node in opposite directions: the first rub fades the
// mask in, the second fades it out. A falling counter ends at 255 - 250 = 5, not at 0.
const std::vector<Rub>& rubs() {
    static const std::vector<Rub> rows = {
        {8, [](G* g) { return g->faceLiquid; }, 255, 5, true},
        {10, [](G* g) { return g->tissueDust; }, 255, 5, true},
        {16, [](G* g) { return g->facePackMask; }, 0, 255, true},
        {21, [](G* g) { return g->facePackMask; }, 255, 5, false},
    };
    return rows;
}

// The bar as the game adds: in double, stored back as a float, per counted event.
float barAfter(int events) {
    float p = 0;
    for (int i = 0; i < events; ++i) p = static_cast<float>(static_cast<double>(p) + 0.3921);
    return p;
}

}  // namespace

TEST(GhostGirlSteps1To16, EachStepReleasedEarlyThenPlayed) {
    G* g = ggtest::openLevel2();
    for (const auto& row : ggtest::mainPath()) {
        // Leaving at the first later row relies on mainPath() listing its rows in step order.
        if (row.step > 16) break;
        ASSERT_TRUE(waitFor([&] { return g->*row.state == row.ready; })) << "step " << row.step;
        zvtest::frames(2);
        // A step can have several main path rows. The early release is tried only on a row that
        // starts where the step's first row starts, and a null result means the step has no entry
        // in the table.
        if (const EarlyRelease* er = ggtest::earlyReleaseOf(earlyReleases(), row.step);
            er && row.from == ggtest::rowOf(row.step).from)
            ggtest::expectEarlyRelease(g, row, *er, true);
        ASSERT_TRUE(ggtest::play(g, row)) << "step " << row.step;
    }
    // The ready code of step 17 is the only proof that step 16 really handed over, since the loop
    // ends before waiting for it.
    EXPECT_TRUE(waitFor([&] { return g->colourBowlState == 1; })) << "step 17 arrives";
    // What the first sixteen steps leave behind.
    EXPECT_EQ(g->faceLiquid->opacity(), 5);
    EXPECT_EQ(g->tissueDust->opacity(), 5);
    EXPECT_EQ(g->facePackMask->opacity(), 255);
    EXPECT_TRUE(g->eyeSockets[1]->isVisible() && g->eyeSockets[2]->isVisible());
    EXPECT_EQ(g->mouthTool->position(), (Vec2{382, 488}));
    EXPECT_FALSE(g->girlSkeleton->isVisible());
    EXPECT_EQ(g->girlSkeleton->timeScale(), 0);
    EXPECT_FALSE(g->potionLayer->isVisible());
    EXPECT_FALSE(g->machineLayer->isVisible());
    EXPECT_EQ(g->machineButton->rotation(), 20);
    EXPECT_EQ(g->facePackApplier->globalZ(), 2);
    // Later steps count their hits in this same field, so it has to be back at 0 here.
    EXPECT_EQ(g->HitCount, 0);
}

TEST(GhostGirlRubs, EachRubTakesItsCountOfMoveEvents) {
    G* g = ggtest::openLevel2();
    int next = 1;
    for (const Rub& rub : rubs()) {
        // The third argument is the step to go on from. The loop body plays each rub by hand, so
        // next is set to the step after it: step 8 is rubbed here, then playing resumes at 9 and
        // stops at 10.
        ASSERT_TRUE(ggtest::playUntil(g, rub.step, next)) << "step " << rub.step;
        next = rub.step + 1;
        const ggtest::PlayRow& row = ggtest::rowOf(rub.step);
        eng::Node* counter = rub.counter(g);
        ASSERT_EQ(counter->opacity(), rub.start);
        zvtest::press(row.from);
        // The codes run in a fixed pattern: ready, ready + 1 while the tool is held, ready + 2
        // once the rub is complete.
        ASSERT_EQ(g->*row.state, row.ready + 1);
        // Moves beside the target count nothing.
        for (int i = 0; i < 20; ++i) zvtest::move({700, 950 - i * 2.0f});
        EXPECT_EQ(counter->opacity(), rub.start) << "step " << rub.step;
        // The bar must also start from 0 for each rub that uses it, so a value left by the rub
        // before would fail here.
        if (rub.bar) { EXPECT_EQ(g->RubProgress->percentage(), 0); }
        // 249 counted events leave the step open, the 250th ends it.
        for (int i = 0; i < 249; ++i) zvtest::move(row.to + Vec2{(i % 2) ? 4.0f : -4.0f, 0});
        EXPECT_EQ(g->*row.state, row.ready + 1) << "step " << rub.step;
        // One point of opacity per event: step 8 stands at 255 - 249 = 6 and step 16 at 0 + 249 =
        // 249. The last event then brings 6 to 5, but lifts 249 straight to 255.
        EXPECT_EQ(counter->opacity(), rub.start + (rub.end > rub.start ? 249 : -249));
        if (rub.bar) { EXPECT_EQ(g->RubProgress->percentage(), barAfter(249)) << "step " << rub.step; }
        zvtest::move(row.to);
        EXPECT_EQ(g->*row.state, row.ready + 2) << "step " << rub.step;
        EXPECT_EQ(counter->opacity(), rub.end);
        if (rub.bar) { EXPECT_EQ(g->RubProgress->percentage(), 100); }
        zvtest::release(row.to);
    }
    EXPECT_EQ(g->lightBody->opacity(), 250);
    EXPECT_EQ(g->lipColour->opacity(), 5);
}

// Breaks a rub off after 100 events and checks that the count survives the release: opacity and
// bar keep their values, and only the remaining 150 events are needed.
TEST(GhostGirlRubs, ReleasedRubGoesOnWhereItStopped) {
    G* g = ggtest::openLevel2();
    ASSERT_TRUE(ggtest::playUntil(g, 8));
    zvtest::press({400, 194});
    // The x value switches between 594 and 595, so no two moves in a row have the same position.
    for (int i = 0; i < 100; ++i) zvtest::move({594.0f + (i % 2), 611});
    EXPECT_TRUE(g->meltingParticle->isVisible());
    EXPECT_TRUE(eng::audio().isFilePlaying("cleaningSpray.mp3"));
    zvtest::release({594, 611});
    // Code 100 marks the time after the release, before the step is ready again at 1. The next
    // press has to wait for that 1.
    EXPECT_EQ(g->sprayState, 100);
    EXPECT_FALSE(g->meltingParticle->isVisible());
    EXPECT_FALSE(eng::audio().isFilePlaying("cleaningSpray.mp3"));
    ASSERT_TRUE(waitFor([&] { return g->sprayState == 1; }, 1));
    // 255 - 100 = 155: the release must neither reset the counter nor finish the rub.
    EXPECT_EQ(g->faceLiquid->opacity(), 155);
    EXPECT_EQ(g->RubProgress->percentage(), barAfter(100));
    zvtest::press({400, 194});
    // 100 events before the release and 150 now make up the full 250.
    EXPECT_EQ(ggtest::rubUntilDone(g, &G::sprayState, 2, {594, 611}), 150);
    zvtest::release({594, 611});
}

TEST(GhostGirlRubs, TissueSoundPlaysAtMostOncePerGate) {
    G* g = ggtest::openLevel2();
    ASSERT_TRUE(ggtest::playUntil(g, 10));
    eng::audio().clearHistory();
    zvtest::press({377, 154});
    // No frame runs inside the loop, so no game time passes and the sound gate can't open again
    // between the events.
    for (int i = 0; i < 60; ++i) zvtest::move({372.0f + (i % 2), 633});   // 60 events in one frame
    int towels = 0;
    for (const auto& p : eng::audio().history()) towels += p.file == "towel.mp3";
    EXPECT_EQ(towels, 1);
    zvtest::seconds(0.65);
    zvtest::move({372, 633});
    // The history is not cleared after the first count, so the recount covers both phases: one
    // sound from the burst and one from the single move 0.65 seconds later.
    towels = 0;
    for (const auto& p : eng::audio().history()) towels += p.file == "towel.mp3";
    EXPECT_EQ(towels, 2);
    zvtest::release({372, 633});
}

TEST(GhostGirlVoice, InjectionIntoTheFaceSilencesTheVoice) {
    // Runs once with the voice still allowed and once with common2 already set. The fresh launch
    // at the top keeps the first round from leaking into the second, and the globals are set
    // before the scene is created.
    for (int silencedBefore : {0, 1}) {
        zvtest::freshLaunch();
        LEVEL_NO = 2;
        common2 = silencedBefore;
        G* g = ggtest::viewOf(zvtest::show(girlGhostView::createScene()));
        ASSERT_TRUE(ggtest::playUntil(g, 3));
        EXPECT_EQ(eng::audio().isFilePlaying("ghost_voice.mp3"), silencedBefore == 0) << "through steps 1 and 2";
        ASSERT_TRUE(ggtest::play(g, ggtest::rowOf(3)));
        EXPECT_EQ(g->injectionState, 9);
        EXPECT_FALSE(eng::audio().isFilePlaying("ghost_voice.mp3"));
        EXPECT_EQ(common2, 1);
        // A second visit starts without the voice.
        g = ggtest::viewOf(zvtest::show(girlGhostView::createScene()));
        EXPECT_FALSE(eng::audio().isFilePlaying("ghost_voice.mp3"));
    }
}

// Steps 6 and 7 share one particle node, so its colours, angle, position and draw order are
// checked after each pour rather than once at the start.
TEST(GhostGirlSteps1To16, PoursSetTheParticleAtRunTime) {
    G* g = ggtest::openLevel2();
    ASSERT_TRUE(ggtest::playUntil(g, 6));
    ASSERT_TRUE(ggtest::play(g, ggtest::rowOf(6)));
    EXPECT_TRUE(g->magicLiquidParticle->isVisible());
    EXPECT_EQ(g->magicLiquidParticle->startColor(), eng::Color4F::white());
    EXPECT_EQ(g->magicLiquidParticle->endColor(), eng::Color4F::green());
    EXPECT_EQ(g->magicLiquidParticle->globalZ(), 1);
    zvtest::seconds(1.6);
    EXPECT_FALSE(g->magicLiquidParticle->isVisible());
    // The raised draw order must be undone when the pour ends, or the hidden particle would keep a
    // leftover value for the next one.
    EXPECT_EQ(g->magicLiquidParticle->globalZ(), 0);
    ASSERT_TRUE(ggtest::play(g, ggtest::rowOf(7)));
    EXPECT_EQ(g->magicLiquidParticle->angle(), 250);
    EXPECT_EQ(g->magicLiquidParticle->position(), (Vec2{447, 875}));
    zvtest::seconds(1.6);
    EXPECT_EQ(g->faceLiquid->opacity(), 255);
    EXPECT_TRUE(eng::audio().isFilePlaying("screm_horror.mp3"));
}

TEST(GhostGirlSteps1To16, EyeBallsGoIntoDifferentSockets) {
    G* g = ggtest::openLevel2();
    ASSERT_TRUE(ggtest::playUntil(g, 11));
    // The second ball first, into the right socket; a ball over a filled socket counts nothing.
    zvtest::drag({410, 88}, {466, 652}, 10);
    EXPECT_TRUE(g->eyeSockets[2]->isVisible());
    // HitCount counts filled sockets: 1 after the first ball, and back to 0 once the second
    // completes the pair.
    EXPECT_EQ(g->HitCount, 1);
    ASSERT_TRUE(waitFor([&] { return g->eyeBallState == 1; }, 1));
    EXPECT_EQ(g->HintHand->opacity(), 0) << "no hint for the second ball";
    // The last argument false keeps the finger down, so the test can see code 2, held but not
    // counted, before it releases the ball itself.
    zvtest::drag({467, 107}, {466, 652}, 10, 0, false);
    EXPECT_EQ(g->eyeBallState, 2);
    zvtest::release({466, 652});
    ASSERT_TRUE(waitFor([&] { return g->eyeBallState == 1; }, 1));
    EXPECT_EQ(g->HintHand->position(), (Vec2{467, 107})) << "the hint points from the ball to the empty socket";
    zvtest::drag({467, 107}, {299, 657}, 10);
    EXPECT_TRUE(g->eyeSockets[1]->isVisible());
    EXPECT_EQ(g->HitCount, 0);
    EXPECT_TRUE(waitFor([&] { return g->mouthState == 1; }, 4));
}

TEST(GhostGirlSteps1To16, MixerTapIsTakenOnce) {
    G* g = ggtest::openLevel2();
    ASSERT_TRUE(ggtest::playUntil(g, 15));
    eng::audio().clearHistory();
    zvtest::tap({488, 312});
    EXPECT_EQ(g->mixerState, 2);
    // The second tap comes while the code is already 2. Only one pick-up sound in the history
    // shows that it was ignored.
    zvtest::tap({488, 312});
    int picks = 0;
    for (const auto& p : eng::audio().history()) picks += p.file == "tools_picked.mp3";
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(eng::audio().isFilePlaying("mixer.mp3"));
    // The two waits bracket the end of the mixer sound: still playing after 2.9 seconds, stopped
    // by 3.1.
    zvtest::seconds(2.9);
    EXPECT_TRUE(eng::audio().isFilePlaying("mixer.mp3"));
    zvtest::seconds(0.2);
    EXPECT_FALSE(eng::audio().isFilePlaying("mixer.mp3")) << "stopped when step 16 arrives";
}
