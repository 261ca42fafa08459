// Level 3 tools 9 to 17: the cream making, the painted skin, the sharpener and drill with the
// makeover turn, the blood bottle and the injection.
#include <cmath>
#include <random>

#include "hud/coin_panal.h"
#include "levels_bride/bride_fixture.h"
#include "support/painted_stencil.h"

using eng::Vec2;
using zvtest::frames;
using zvtest::move;
using zvtest::press;
using zvtest::release;

// Once a tool reaches its target, the state already reads the next tool's ready code (101 after
// tool 9, 111 after tool 10) while the pour is still playing. A matching ToolState therefore
// doesn't mean the next tool can be picked up, which is why WaitReady runs before each further
// drag.
TEST_F(BrideTest, CreamMakingToolsPourIntoTheBowl) {
    PlayUpTo(9);
    DragTool(v->CreamTube, WindowOf(v->HitMarker[0]) + Vec2{55, 65});
    EXPECT_EQ(v->ToolState, 101);
    frames(61);
    EXPECT_TRUE(v->CreamDrop->isVisible());
    WaitReady(101);
    EXPECT_EQ(v->CreamTube->texture(), "making_cream_thumbbgv.png");

    DragTool(v->WaterJug, WindowOf(v->HitMarker[0]) + Vec2{55, 65});
    EXPECT_EQ(v->ToolState, 111);
    // After 121 frames, one past two seconds at 60 a second, the bowl layer is fully opaque while
    // the jug still leans by 35; another 61 frames bring it upright with its new texture. Merging
    // the two waits would lose the check on the tilt.
    frames(121);
    EXPECT_EQ(v->MakingBowl[3]->opacity(), 255);
    EXPECT_NEAR(v->WaterJug->rotation(), 35, 1e-3) << "tilted until it is back home";
    frames(61);
    EXPECT_EQ(v->WaterJug->rotation(), 0.f);
    EXPECT_EQ(v->WaterJug->texture(), "water_jug_thumb_02bgv.png");
    WaitReady(111);

    DragTool(v->GlycerinTool, WindowOf(v->HitMarker[0]) + Vec2{55, 65});
    EXPECT_EQ(v->ToolState, 121);
    frames(70);
    EXPECT_TRUE(v->GlycerinPour->isVisible());
    WaitReady(121);
}

TEST_F(BrideTest, EarlyReleaseOfTheCreamToolsRestoresTheirThumbs) {
    PlayUpTo(9);
    zvtest::drag(WindowOf(v->CreamTube), {720, 150}, 1);
    EXPECT_EQ(v->ToolState, 91);
    frames(31);
    EXPECT_EQ(v->CreamTube->texture(), "making_cream_thumbbgv.png");
    EXPECT_AT(v->CreamTube, 412.88, 198.561, 1e-2);
}

// Follows the spoon from ready (123) through held (124) to the next tool's 131. RubArea's opacity
// serves as the stir counter: it starts at 255 and is spent by stirring.
TEST_F(BrideTest, SpoonStirsInsideItsClampUntilTheWindow) {
    PlayUpTo(12);
    DragTool(v->MixSpoon, WindowOf(v->HitMarker[0]));
    EXPECT_EQ(v->ToolState, 123);
    WaitReady(123);
    press(WindowOf(v->MixSpoon));
    EXPECT_EQ(v->ToolState, 124);
    EXPECT_EQ(v->RubArea->opacity(), 255);
    // The clamp: at or beyond a bound the spoon is set inside, the probe to values of its own.
    struct Case { Vec2 finger; Vec2 spoon; float colliderX, colliderY; };
    // Two cases push y past its bounds and two push x; the other axis follows the finger. The
    // probe's y stays 100 under the spoon's (635 gives 535), but its x equals the spoon's only
    // while x is free: at the bounds the spoon stops at 325 and 500 and the probe goes to 419 and
    // 549.
    const Case cases[] = {
        {{400, 600}, {400, 635}, 400, 535}, {{400, 700}, {400, 673}, 400, 573},
        {{300, 650}, {325, 650}, 419, 550}, {{520, 650}, {500, 650}, 549, 550},
    };
    for (const auto& c : cases) {
        move(c.finger);
        EXPECT_AT(v->MixSpoon, c.spoon.x, c.spoon.y, 1e-3);
        EXPECT_AT(v->FingerCollider, c.colliderX, c.colliderY, 1e-3);
    }
    // The clamp moves above may already have used some of the counter, so the count starts from
    // what is gone from 255 rather than from zero. The 300 in the loop only stops an endless run
    // if the state never leaves 124.
    int stirred = 255 - v->RubArea->opacity();
    while (v->ToolState == 124 && stirred < 300) {
        Rub({400, 650}, 1);
        ++stirred;
        if (stirred == 25) {
            EXPECT_FALSE(v->MakingBowl[2]->isVisible()) << "the mixture turns on the 20th to 25th stir";
            EXPECT_EQ(v->MakingBowl[3]->texture(), "skin_powderbgv.png");
        }
    }
    EXPECT_EQ(stirred, 221);
    EXPECT_EQ(v->ToolState, 131);
    // Counting down by one for 221 stirs would leave 34 of 255, so the 11 expected here is not the
    // countdown's remainder; don't derive either number from the other.
    EXPECT_EQ(v->RubArea->opacity(), 11);
    release({400, 650});
    EXPECT_EQ(v->ToolState, 131);
    frames(3 * 60 + 50);
    EXPECT_EQ(v->MakingLayer->scale(), 0.f);
    EXPECT_AT(v->ToolTray, 384, 46.057, 1e-2);
    WaitReady(131);
}

TEST_F(BrideTest, StirReleaseKeepsBarAndBudget) {
    PlayUpTo(12);
    DragTool(v->MixSpoon, WindowOf(v->HitMarker[0]));
    WaitReady(123);
    press(WindowOf(v->MixSpoon));
    Rub({400, 650}, 50);
    // Bar and counter are read before the release and compared after the next press, so a change
    // made by the release, the trip home or the new pick-up fails the test.
    float bar = v->RubProgress->percentage();
    int budget = v->RubArea->opacity();
    release({400, 650});
    EXPECT_EQ(v->ToolState, 123);
    frames(31);
    EXPECT_AT(v->MixSpoon, 414.119, 653.346, 1e-2);
    WaitReady(123);
    press(WindowOf(v->MixSpoon));
    EXPECT_EQ(v->RubProgress->percentage(), bar);
    EXPECT_EQ(v->RubArea->opacity(), budget);
}

namespace {

// Paints one marker: the probe sits 75 left and 40 below the finger.
void paintAt(BrideTest&, eng::Vec2 finger) {
    // The one-unit step gives the stroke a length even when the finger already rests on the spot:
    // the dots run from this touch back to the previous one, and a stroke of length zero has none.
    move(finger);
    move(finger + Vec2{1, 1});
}

}  // namespace

TEST_F(BrideTest, SkinCreamPaintsWhereTheFingerGoesAndCountsEachMarkerOnce) {
    PlayUpTo(13);
    EXPECT_EQ(v->BrideSkeleton->animation(0), "normal");
    EXPECT_FALSE(v->BrideSkeleton->isLooping(0));
    press(WindowOf(v->CreamBowl[2]));
    EXPECT_EQ(v->ToolState, 132);
    move({700, 150});   // the probe is off the face: nothing is drawn
    move({701, 151});
    EXPECT_TRUE(v->PaintStencil->dots().empty());
    Vec2 finger = WindowOf(v->PaintMarker[0]) + Vec2{75, 40};
    paintAt(*this, finger);
    EXPECT_FALSE(v->PaintStencil->dots().empty());
    EXPECT_TRUE(v->PaintClip->showsThrough(finger + Vec2{-75, -40}));
    EXPECT_EQ(v->HitCount, 1);
    paintAt(*this, finger);
    EXPECT_EQ(v->HitCount, 1) << "each marker counts once";
    EXPECT_NEAR(v->RubProgress->percentage(), 9.09f, 1e-4);
    // An early release keeps the painting.
    release(finger);
    EXPECT_EQ(v->ToolState, 131);
    frames(31);
    EXPECT_EQ(v->HintHand->runningActionCount(), 0) << "no hand hint again";
    EXPECT_TRUE(v->ArrowHand[1]->isVisible());
    WaitReady(131);
    press(WindowOf(v->CreamBowl[2]));
    for (int k = 1; k < 11; ++k) {
        paintAt(*this, WindowOf(v->PaintMarker[k]) + Vec2{75, 40});
        // Each marker adds 9.09, so ten give 90.9 and an eleventh would give 99.99. The end of the
        // step puts the bar at exactly 100 instead, which is why the last marker is left out here
        // and checked after the loop.
        if (k < 10) { EXPECT_NEAR(v->RubProgress->percentage(), 9.09 * (k + 1), 1e-3); }
    }
    EXPECT_EQ(v->ToolState, 141);
    EXPECT_EQ(v->RubProgress->percentage(), 100.f);
    EXPECT_TRUE(v->PaintStencil->dots().empty()) << "the stencil is cleared";
    EXPECT_TRUE(v->SkinFace->isVisible());
    release({0, 0});
    WaitReady(141);
}

TEST_F(BrideTest, SkinCreamStrokeLandsUnderTheFingerUnderABannerSqueeze) {
    Launch({768, 1024}, "100");
    frames(5);
    ASSERT_LT(v->scaleY(), 1.f) << "the banner squeezes the layer";
    PlayUpTo(13);
    press(WindowOf(v->CreamBowl[2]));
    Vec2 finger = WindowOf(v->PaintMarker[4]) + Vec2{75, 40};
    move(finger + Vec2{-10, 0});
    move(finger);
    // The dot under the probe shows the skin, on screen where the finger's probe is.
    Vec2 probeLayer = v->convertToNodeSpace(finger) + Vec2{-75, -40};
    // showsThrough is asked with a window point and covers with a layer point. The probe's offset
    // is in layer units, so it is added after the conversion; added in window units it would be
    // off by the squeeze.
    EXPECT_TRUE(v->PaintClip->showsThrough(v->convertToWorldSpace(probeLayer)));
    EXPECT_TRUE(v->PaintStencil->covers(probeLayer));
}

namespace {

// The cream's stroke of the last move as it was drawn before it was bounded: every dot, one a
// unit from the probe back toward the previous touch, wherever it lands.
void plainCreamStroke(zvtest::PlainDrawing& plain, const Bridal_View& v) {
    if (!v.FingerCollider->boundingBox().intersects(v.SkinFaceClipped->boundingBox())) return;
    const Vec2 current = v.convertToNodeSpace(v.TouchWindow), previous = v.convertToNodeSpace(v.TouchWindowPrev);
    // The length is in layer units and the loop starts at the current touch: a distance of 2.5
    // gives three dots, at t = 0, 0.4 and 0.8. The previous touch gets no dot, and a move of no
    // length draws nothing.
    const double d = current.distance(previous);
    for (int i = 0; i < d; ++i) {
        const double t = i / d;
        plain.add({static_cast<float>(current.x - 75 + t * (previous.x - current.x)),
                   static_cast<float>(current.y - 40 + t * (previous.y - current.y))});
    }
}

}  // namespace

TEST_F(BrideTest, RubbingTheCreamForFiveMinutesKeepsTheStencilToTheAreaRubbed) {
    PlayUpTo(13);
    press(WindowOf(v->CreamBowl[2]));
    // Back and forth over one marker, a little higher each time for seven strokes.
    const Vec2 a = WindowOf(v->PaintMarker[0]) + Vec2{75, 40}, b = a + Vec2{60, 25};
    size_t after30s = 0;
    // One move a frame for 18000 frames. Odd frames go to a and even ones to b, raised by 0 to 1.5
    // in steps of 0.25, so the same strokes come round again every 14 frames.
    for (int f = 1; f <= 5 * 60 * 60; ++f) {
        move(f % 2 ? a : b + Vec2{0, (f % 7) * 0.25f});
        frames(1);
        if (f == 30 * 60) after30s = v->PaintStencil->dots().size();
    }
    EXPECT_EQ(v->ToolState, 132) << "the step is not finished";
    EXPECT_LT(v->HitCount, 11);
    // a and b lie 65 apart, so one full stroke with a dot a unit already passes 60. From here on,
    // ten times the rubbing must still leave fewer than twice the dots.
    EXPECT_GT(after30s, 60u);
    EXPECT_LT(v->PaintStencil->dots().size(), 2 * after30s) << "bounded by the area rubbed, not the time";
    EXPECT_TRUE(v->PaintClip->showsThrough(a + Vec2{-75, -40}));
    EXPECT_TRUE(v->PaintClip->showsThrough(b + Vec2{-75, -40}));
}

TEST_F(BrideTest, AFarSlideOfTheCreamAddsAtMostAWindowOfDots) {
    PlayUpTo(13);
    // Counted already, so that the step stays open: a touch at no number meets every box.
    for (auto* m : v->PaintMarker) m->setOpacity(254);
    press(WindowOf(v->CreamBowl[2]));
    const Vec2 finger = WindowOf(v->PaintMarker[3]) + Vec2{75, 40}, probe = finger + Vec2{-75, -40};
    move(finger + Vec2{-10, 0});
    move(finger);
    zvtest::slideFarAndBack(v->PaintClip, 15, finger, probe, [](Vec2 p) { move(p); });
    // Finishing the step would clear the stencil and leave no dots for the next check to look at,
    // so the state is confirmed first.
    EXPECT_EQ(v->ToolState, 132);
    EXPECT_TRUE(zvtest::everyDotCanShow(v->PaintStencil));
}

TEST_F(BrideTest, TheCreamShowsWhereverItsPlainDrawingWouldWithAndWithoutABanner) {
    struct Case { const char* what; const char* bannerHeight; };
    const Case cases[] = {{"no banner", nullptr}, {"squeezed under a banner", "100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch({768, 1024}, c.bannerHeight);
        frames(5);
        if (c.bannerHeight) { ASSERT_LT(v->scaleY(), 1.f); }
        PlayUpTo(13);
        // A fatal failure inside a helper returns only from that helper, so the test has to stop
        // itself here.
        if (HasFatalFailure()) return;
        for (auto* m : v->PaintMarker) m->setOpacity(254);   // counted already: the step stays open
        press(WindowOf(v->CreamBowl[2]));
        // From the face out to the window's edges, past them (the top one, under a squeeze, is
        // above 1024 in the layer) and to random places around the window, and back.
        const Vec2 aways[] = {{384, 1020}, {700, 1012}, {90, 1100}, {384, 1300}, {-250, 600}, {1050, 300}, {384, -250}};
        std::mt19937 rng(1303);
        std::uniform_real_distribution<float> x(-300, 1068), y(-300, 1324), jitter(-6, 6);
        zvtest::PlainDrawing plain(15);
        for (int n = 0; n < 14; ++n) {
            // Rounds 0 to 6 use the listed places and 7 to 13 random ones. Each move is followed
            // by plainCreamStroke because it reads only the last pair of touches; two moves in a
            // row would leave a stroke out of the reference drawing.
            move(n < 7 ? aways[n] : Vec2{x(rng), y(rng)});
            plainCreamStroke(plain, *v);
            move(WindowOf(v->PaintMarker[n % 11]) + Vec2{75 + jitter(rng), 40 + jitter(rng)});
            plainCreamStroke(plain, *v);
        }
        EXPECT_EQ(v->ToolState, 132);
        EXPECT_GT(plain.size(), 3000u);
        EXPECT_TRUE(zvtest::showsAsDrawn(v->PaintClip, plain, 4));
    }
}

TEST_F(BrideTest, SharpenerTakes221RubsAndTheDrillTurnsTheMusic) {
    PlayUpTo(14);
    press(WindowOf(v->SharpenerTool));
    EXPECT_EQ(v->SharpenerTool->texture(), "sharpener_usebgv.png");
    Rub({700, 900}, 10);   // off the rub area: nothing
    EXPECT_EQ(v->RubProgress->percentage(), 0.f);
    int n = RubUntilDone(WindowOf(v->RubArea), 142, 400);
    EXPECT_EQ(n, 221);
    EXPECT_EQ(v->ToolState, 151);
    EXPECT_EQ(v->SharpenerFace->opacity(), 255);
    EXPECT_FALSE(v->SkinFace->isVisible());
    release({0, 0});
    EXPECT_EQ(soundmanageRux, 0);
    // 229 frames is 3.82 s, just past the peak at 3.8 s (228 frames). soundmanageRux turns from 0
    // to 1 within this wait, so the checks on both sides show that the music doesn't change as
    // soon as the rubbing ends.
    frames(3 * 60 + 49);   // the flash peaks 3.8 s after the step
    EXPECT_TRUE(v->BodyOverlay->isVisible());
    EXPECT_FALSE(v->BrideSkeleton->isVisible());
    EXPECT_EQ(soundmanageRux, 1);
    EXPECT_EQ(common13, 1);
    EXPECT_TRUE(eng::audio().isFilePlaying("magical_bg_sound.mp3"));
    EXPECT_TRUE(eng::audio().isLooping(MakeUpSound));
    WaitReady(151);

    press(WindowOf(v->DrillTool));
    int d = RubUntilDone(WindowOf(v->RubArea) + Vec2{85, -35}, 152, 400);
    EXPECT_EQ(d, 221);
    EXPECT_EQ(v->FaceOverlay->opacity(), 255);
    EXPECT_EQ(v->SharpenerFace->opacity(), 0);
    release({0, 0});
    // Clearing the history here means that an amazing.mp3 found below was played after the drill
    // finished and not by an earlier tool.
    eng::audio().clearHistory();
    frames(20);   // the drill's burst praises with the normal lines
    bool normal = false;
    for (const auto& p : eng::audio().history()) normal |= p.file == "amazing.mp3";
    EXPECT_TRUE(normal);
    WaitReady(161);
    EXPECT_AT(v->HitMarker[0], 105.876, 777.505, 1e-3);
}

TEST_F(BrideTest, SharpenerReleaseKeepsProgress) {
    PlayUpTo(14);
    press(WindowOf(v->SharpenerTool));
    Rub(WindowOf(v->RubArea), 30);
    release({0, 0});
    EXPECT_EQ(v->ToolState, 141);
    frames(31);
    EXPECT_EQ(v->SharpenerTool->texture(), "sharpener_thumbbgv.png");
    EXPECT_EQ(v->SharpenerFace->opacity(), 30);
    EXPECT_EQ(v->RubArea->opacity(), 225);
    WaitReady(141);
    press(WindowOf(v->SharpenerTool));
    // The 30 rubs made before the release still count: 191 more make up the full 221.
    EXPECT_EQ(RubUntilDone(WindowOf(v->RubArea), 142, 400), 191);
}

// Two gestures make up this step: the drag takes the state from 161 to 163, and a tap on the
// needle takes it from 163 to 171.
TEST_F(BrideTest, BloodBottleDropsThenDrainsOnTheTap) {
    PlayUpTo(16);
    // A release on the way sends it home and shows the hint again.
    zvtest::drag(WindowOf(v->BloodBottleTool), {720, 150}, 1);
    EXPECT_EQ(v->ToolState, 161);
    frames(31);
    EXPECT_EQ(v->HintHand->runningActionCount(), 1);
    WaitReady(161);
    DragTool(v->BloodBottleTool, WindowOf(v->HitMarker[0]));
    EXPECT_EQ(v->ToolState, 163);
    frames(61);
    EXPECT_FALSE(v->BloodBottleTool->isVisible());
    EXPECT_TRUE(v->BloodBottlePart[2]->isVisible());
    EXPECT_TRUE(v->BloodBottleBar->isVisible());
    WaitReady(163);
    zvtest::tap({700, 900});   // outside the needle: nothing
    EXPECT_EQ(v->ToolState, 163);
    zvtest::tap(WindowOf(v->BloodBottlePart[2]));
    EXPECT_EQ(v->ToolState, 171);
    EXPECT_EQ(v->TouchLock, 1);
    EXPECT_EQ(v->BloodBottlePart[2]->texture(), "blood_bottle_needle_02bgv.png");
    frames(120);
    EXPECT_EQ(v->BloodBottleBar->percentage(), 0.f);
    frames(60);
    EXPECT_NEAR(v->BloodBottlePart[1]->position().x, 105.876 - 1000, 1e-2);
    // The state already reads the injection's ready code, so this tap shows that the code alone
    // does not let a tool be used.
    zvtest::tap(WindowOf(v->InjectionTool));
    EXPECT_EQ(v->ToolState, 171) << "not before the gate opens";
    WaitReady(171);
    EXPECT_EQ(v->RoundIndicator[1]->texture(), "injection_indicatorbgv.png");
    DragTool(v->InjectionTool, WindowOf(v->HitMarker[0]));
    EXPECT_EQ(v->ToolState, 181);
    WaitReady(181);
    EXPECT_AT(v->HitMarker[0], 396.406, 226.055, 1e-3);
}
