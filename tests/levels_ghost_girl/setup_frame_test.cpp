// Level 2: the set-up and the step frame (arrival, pick, release, hints, burst, praise).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels_ghost_girl/player.h"

using eng::Vec2;
using ggtest::openLevel2;
using ggtest::waitFor;
using G = girlGhostView;

namespace {

// A member with several rows, such as jugState with ready values 1 and 4, is added once for each,
// so the sum is useful only for comparing with 0.
int allToolStates(const girlGhostView* g) {
    int sum = 0;
    for (int i = 0; i < G::kStepRowCount; ++i) sum += g->*G::kStepRows[i].state;
    return sum;
}

}  // namespace

TEST(GhostGirlSetUp, BuildsTheStartingView) {
    girlGhostView* g = openLevel2();
    // The ASSERT ends the test here, before a null view could be dereferenced below.
    ASSERT_NE(g, nullptr);
    // The coin panel is the level's own, at z 10.
    ASSERT_NE(girlGhostViewCoin, nullptr);
    EXPECT_EQ(girlGhostViewCoin->parent(), g);
    EXPECT_EQ(girlGhostViewCoin->localZ(), 10);
    // No tool can be picked until the bottle's hint starts.
    EXPECT_EQ(allToolStates(g), 0);
    EXPECT_EQ(g->horrorSoundOn, 1);
    EXPECT_EQ(g->girlSkeleton->animation(0), "Ghost_MAD");
    EXPECT_TRUE(g->girlSkeleton->isLooping(0));
    EXPECT_FLOAT_EQ(g->girlSkeleton->timeScale(), 0.4f);
    EXPECT_TRUE(g->backgroundSprite->isVisible());
    EXPECT_TRUE(g->ToolTray->isVisible());
    // A braced list needs one element type, so these pointers to different node classes are cast
    // to their common base.
    for (eng::Node* n : {(eng::Node*)g->bodySprite, (eng::Node*)g->hammerFace, (eng::Node*)g->potionLayer,
                         (eng::Node*)g->machineLayer, (eng::Node*)g->wingLayer, (eng::Node*)g->injectionTool})
        EXPECT_FALSE(n->isVisible());
    for (eng::Node* n : {g->lightBody, g->lightFace, g->faceLiquid, g->facePackMask, g->HintHand, g->WhiteFlash})
        EXPECT_EQ(n->opacity(), 0);
    // These two are hidden by a zero scale instead of by visibility or opacity; progressbar_Come
    // later sets the panel's scaleX to 1.
    EXPECT_EQ(g->hairSprite->scaleY(), 0);
    EXPECT_EQ(g->ProgressPanel->scaleX(), 0);
    EXPECT_EQ(g->HintHand->position(), ParkPosition);
    EXPECT_EQ(g->HintHand->globalZ(), 20);
    // One above the hand's 20, so the flash is drawn over the hint hand, and over the burst
    // particle, which also uses 20.
    EXPECT_EQ(g->WhiteFlash->globalZ(), 21);
    // Exactly 1000 to the left of (223, 532), where steps 27 and 28 pick the bottle up, and so
    // outside the 768-wide screen.
    EXPECT_EQ(g->magicBottle->position(), (Vec2{-777, 532}));
}

TEST(GhostGirlSetUp, BackKeyDoesNothing) {
    girlGhostView* g = openLevel2();
    eng::Scene* scene = eng::director().runningScene();
    // The keys are sent once the first tool is ready, so an unchanged state of 1 shows that they
    // did not disturb a step in progress.
    ASSERT_TRUE(waitFor([&] { return g->injectionState == 1; }));
    for (auto key : {eng::KeyCode::Back, eng::KeyCode::Escape}) {
        eng::director().keyPressed(key);
        eng::director().keyReleased(key);
    }
    // A scene change may not show until a later frame, so the checks wait for two.
    zvtest::frames(2);
    EXPECT_EQ(eng::director().runningScene(), scene);
    EXPECT_EQ(g->injectionState, 1);
    EXPECT_FALSE(eng::director().hasEnded());
}

TEST(GhostGirlSetUp, PreloadsItsSoundsInOrder) {
    openLevel2();
    const auto pre = eng::audio().preloaded();
    // Guards the iterator arithmetic: with fewer than 46 entries, end() - 46 would point before
    // the start of the list.
    ASSERT_GE(pre.size(), 46u);
    // The scene's own 46 come last, starting with the eleven normal praises.
    const std::vector<std::string> tail(pre.end() - 46, pre.end());
    EXPECT_EQ(tail.front(), "appreciation_sound_1.mp3");
    // The praises fill indices 0 to 10, so 11 is the first sound after them.
    EXPECT_EQ(tail[11], "BB_Cream.mp3");
    EXPECT_EQ(tail[21], "horror_appreciation_1.mp3");
    EXPECT_EQ(tail[27], "MacroTool_Come.mp3");
    EXPECT_EQ(tail.back(), "water_pouring.mp3");
}

TEST(GhostGirlSetUp, GhostVoiceStartsOnlyOnAFirstVisitToLevel2) {
    struct Case { int level; int common2; bool voice; };
    // Each of the three silent cases breaks one condition: common2 is already 1, or the level is
    // not 2.
    for (const Case c : {Case{2, 0, true}, Case{2, 1, false}, Case{1, 0, false}, Case{3, 0, false}}) {
        // Every case gets its own launch, and the globals are set after it but before the scene is
        // created, which is when the scene can act on them.
        zvtest::freshLaunch();
        LEVEL_NO = c.level;
        common2 = c.common2;
        zvtest::show(girlGhostView::createScene());
        EXPECT_EQ(eng::audio().isFilePlaying("ghost_voice.mp3"), c.voice) << "level " << c.level << " common2 " << c.common2;
        if (c.voice) {
            EXPECT_TRUE(eng::audio().isLooping(GhostGirlSD));
            EXPECT_EQ(eng::audio().fileOf(GhostGirlSD), "ghost_voice.mp3");
        }
    }
}

TEST(GhostGirlSetUp, SubLayersKeepTheIdentityTransform) {
    girlGhostView* g = openLevel2();
    // Boxes of the sub-layers' children are compared with the main layer's directly.
    for (eng::Layer* l : {g->potionLayer, g->machineLayer, g->wingLayer}) {
        EXPECT_EQ(l->parent(), g);
        // The three points do not lie on one line, so an affine transform that agrees on them
        // agrees everywhere.
        for (Vec2 p : {Vec2{0, 0}, Vec2{379, 527}, Vec2{768, 1024}})
            EXPECT_EQ(l->convertToWorldSpace(p), g->convertToWorldSpace(p));
    }
    const eng::Rect pot = g->potBack->boundingBox();
    const eng::Size s = g->potBack->contentSize();
    // The centre is the point where step 6 picks the pot up, and the width equals the content
    // width, so the box is neither shifted nor stretched.
    EXPECT_FLOAT_EQ(pot.midX(), 379);
    EXPECT_FLOAT_EQ(pot.midY(), 527);
    EXPECT_FLOAT_EQ(pot.size.width, s.width);
    // The pot of step 6 meets the cup only when it is carried onto it.
    g->cupBack->setPosition({636, 164});
    EXPECT_FALSE(g->potBack->boundingBox().intersects(g->cupBack->boundingBox()));
    // This is the drop point of step 6 in the main path; with the pot still at (379, 527) the
    // boxes stay apart.
    g->potBack->setPosition({636, 200});
    EXPECT_TRUE(g->potBack->boundingBox().intersects(g->cupBack->boundingBox()));
}

TEST(GhostGirlFrame, StateTableAtArrivalPickDragAndSuccess) {
    // For every drag step: the arrival gives ready, the pick ready + 1, the drop the done value.
    girlGhostView* g = openLevel2();
    for (const auto& row : ggtest::mainPath()) {
        ASSERT_TRUE(waitFor([&] { return g->*row.state == row.ready; })) << "step " << row.step;
        const G::StepRow* table = nullptr;
        // Both the member and the ready value must match, since one member can serve several
        // steps: injectionState opens steps 1, 2 and 3 with 1, 4 and 7.
        for (int i = 0; i < G::kStepRowCount; ++i)
            if (G::kStepRows[i].state == row.state && G::kStepRows[i].ready == row.ready) table = &G::kStepRows[i];
        ASSERT_NE(table, nullptr);
        if (row.gesture != ggtest::Gesture::Drag) {
            // Taps and rubs are played only to bring on the next step. The result is not needed
            // here, because a step that never follows fails the wait at the top of the loop.
            ggtest::play(g, row);
            continue;
        }
        zvtest::press(row.from);
        EXPECT_EQ(g->*row.state, table->dragging) << "step " << row.step;
        EXPECT_EQ(g->HintHand->position(), ParkPosition) << "picking parks the hand at once";
        // Each move covers a twentieth of the way, for step 1 about 1.5 across and 11.5 up, and
        // the last lands exactly on row.to. The done value is expected while the finger is still
        // down, so the drop is decided by moving and not by letting go.
        for (int i = 1; i <= 20; ++i) zvtest::move(row.from + (row.to - row.from) * (i / 20.0f));
        EXPECT_EQ(g->*row.state, table->done) << "step " << row.step;
        zvtest::release(row.to);
        EXPECT_EQ(g->*row.state, table->done) << "a release after the drop changes nothing";
    }
}

TEST(GhostGirlFrame, TouchesOutsideTheToolOrBeforeItIsReadyDoNothing) {
    girlGhostView* g = openLevel2();
    // There is deliberately no wait after openLevel2, so the drag falls in the time when
    // injectionState is still 0.
    zvtest::drag({611, 145}, {640, 375}, 10);   // during the slide: nothing is ready yet
    EXPECT_EQ(g->injectionState, 0);
    ASSERT_TRUE(waitFor([&] { return g->injectionState == 1; }));
    zvtest::press({100, 900});
    EXPECT_EQ(g->injectionState, 1);
    // A press that misses the tool must leave the hint running; only a pick parks the hand.
    EXPECT_NE(g->HintHand->position(), ParkPosition);
    zvtest::release({100, 900});
}

TEST(GhostGirlFrame, EarlyReleaseFliesHomeAndRestartsTheHint) {
    girlGhostView* g = openLevel2();
    ASSERT_TRUE(waitFor([&] { return g->injectionState == 1; }));
    // Let go well short of the target at (640, 375), so the step is not completed and the tool has
    // to fly back.
    zvtest::drag({611, 145}, {500, 260}, 10);
    EXPECT_EQ(g->injectionState, 100);
    zvtest::seconds(0.25);
    // The press goes to where the bottle is at this moment, so it would hit if picking were open
    // during the flight.
    zvtest::press(g->bottleThumb->position());   // a touch during the flight does nothing
    zvtest::release(g->bottleThumb->position());
    EXPECT_EQ(g->injectionState, 100);
    // After the quarter second above, 0.31 s allows at most 19 more frames, so the flight has to
    // end a little over half a second after the drop.
    ASSERT_TRUE(waitFor([&] { return g->injectionState == 1; }, 0.31));
    EXPECT_EQ(g->bottleThumb->position(), (Vec2{611, 145}));
    EXPECT_EQ(g->bottleThumb->texture(), "Bottle_Thumb_GGA.png");
    // The hand may already have left home by a few frames: the glide is about 230 long and takes 1
    // s, so it covers nearly 4 per frame and 12 allows for about three.
    EXPECT_LT(g->HintHand->position().distance({611, 145}), 12) << "the glide starts again from home";
}

TEST(GhostGirlFrame, HintGlideRepeatsUntilAToolIsPicked) {
    girlGhostView* g = openLevel2();
    ASSERT_TRUE(waitFor([&] { return g->injectionState == 1; }));
    // The hint's own target, which differs slightly from the (640, 375) where the main path drops
    // the tool.
    const Vec2 from = g->bottleThumb->position(), to{657, 370};
    ASSERT_TRUE(waitFor([&] { return g->HintHand->opacity() == 255; }, 1));
    // Each round: shown at from, 1 s to the target, 0.5 s fade there, back to from. The count
    // -1 is unsigned, so it still glides after many rounds. Checked in the middle of each fade.
    zvtest::frames(75);
    for (int round = 0; round < 12; ++round) {
        EXPECT_NEAR(g->HintHand->position().x, to.x, 0.01) << "round " << round;
        EXPECT_NEAR(g->HintHand->position().y, to.y, 0.01) << "round " << round;
        EXPECT_GT(g->HintHand->opacity(), 0);
        EXPECT_LT(g->HintHand->opacity(), 255);
        zvtest::frames(45);   // half-way back along the glide of the next round
        EXPECT_NEAR(g->HintHand->position().x, (from.x + to.x) / 2, 40) << "round " << round;
        zvtest::frames(45);
    }
    EXPECT_FLOAT_EQ(g->HintHand->scale(), 1.0f);
    zvtest::press(from);
    // Picking must stop the endless glide as well as hide and park the hand, or the running
    // actions would move it back into view.
    EXPECT_EQ(g->HintHand->runningActionCount(), 0);
    EXPECT_EQ(g->HintHand->opacity(), 0);
    EXPECT_EQ(g->HintHand->position(), ParkPosition);
    zvtest::release(from);
}

TEST(GhostGirlFrame, BurstDrawsPraiseParticleAndMagicInOrder) {
    girlGhostView* g = openLevel2(77);
    ASSERT_TRUE(waitFor([&] { return g->injectionState == 1; }));
    for (int horror : {1, 0}) {
        eng::seedRandom(1234);
        // Draws the expected numbers in the order the burst draws its own. Seeding again with the
        // same value below makes toolEndParticle get the same three, so swapping draws or ranges
        // there breaks this test.
        const int a = eng::randomInt(1, 11), b = eng::randomInt(1, 5), c = eng::randomInt(1, 10);
        eng::seedRandom(1234);
        g->horrorSoundOn = static_cast<unsigned char>(horror);
        eng::audio().clearHistory();
        g->toolEndParticle({100, 200});
        ASSERT_NE(g->burstParticle, nullptr);
        EXPECT_EQ(g->burstParticle->file(), "toolsParticle_" + std::to_string(b) + ".plist");
        EXPECT_EQ(g->burstParticle->position(), (Vec2{100, 200}));
        EXPECT_EQ(g->burstParticle->localZ(), 10);
        EXPECT_EQ(g->burstParticle->globalZ(), 20);
        const auto& h = eng::audio().history();
        ASSERT_EQ(h.size(), 2u);
        // The horror praise shares b with the particle file, while the normal praise uses a. All
        // three numbers are drawn in both modes, so a is used up even when the horror praise
        // ignores it.
        EXPECT_EQ(h[0].file, horror ? "horror_appreciation_" + std::to_string(b) + ".mp3"
                                    : "appreciation_sound_" + std::to_string(a) + ".mp3");
        EXPECT_EQ(h[1].file, "magical_sound_" + std::to_string(c) + ".mp3");
        EXPECT_EQ(eng::randomDraws(), 3u);
    }
}

TEST(GhostGirlFrame, ArrivalsAndDeparturesIgnoreValuesOutsideTheirRange) {
    girlGhostView* g = openLevel2();
    zvtest::seconds(1.5);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with every number, so a check of the form v < low || v > high would let
    // it through; 1.5 covers values between two steps.
    for (float v : {0.0f, 1.5f, 31.0f, -3.0f, 21.0f, nan, std::numeric_limits<float>::infinity()}) {
        // No frame runs between this count and the second one, so a difference can only come from
        // the two calls.
        const int before = g->runningActionCount() + g->jugThumb->runningActionCount() + g->bottleThumb->runningActionCount();
        // 21 is given to toolGo alone, so the test makes no claim about an arrival with that
        // value.
        if (v != 21.0f) g->toolCome(v);
        g->toolGo(v);
        EXPECT_EQ(g->runningActionCount() + g->jugThumb->runningActionCount() + g->bottleThumb->runningActionCount(), before)
            << v;
    }
}

TEST(GhostGirlFrame, ProgressPanelAndWhiteFlash) {
    girlGhostView* g = openLevel2();
    // Starts from a value other than 0, so that the reset by progressbar_Come can be seen.
    g->RubProgress->setPercentage(40);
    g->progressbar_Come();
    EXPECT_EQ(g->ProgressPanel->scaleX(), 1);
    EXPECT_EQ(g->RubProgress->percentage(), 0);
    g->RubProgress->setPercentage(30);
    g->progressbar_go();
    zvtest::seconds(0.2);
    EXPECT_EQ(g->ProgressPanel->scaleX(), 0);
    EXPECT_EQ(g->RubProgress->percentage(), 30);   // going does not change the bar

    g->whiteFlash();
    // Samples at 0.3, 0.6 and 0.9 s: the flash is full at the first two and gone at the third, so
    // its whole fade-out lies in the last interval.
    zvtest::seconds(0.3);
    EXPECT_EQ(g->WhiteFlash->opacity(), 255);
    zvtest::seconds(0.3);
    EXPECT_EQ(g->WhiteFlash->opacity(), 255);
    zvtest::seconds(0.3);
    EXPECT_EQ(g->WhiteFlash->opacity(), 0);
}
