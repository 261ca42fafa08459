// Level 4 steps 1 to 11: the early releases, the rub counts, the voice, and the edge cases of
// the spray, the worms, the liquid, the cream, the dropper and the eyeballs.
#include <cstdio>

#include "app/design.h"
#include "levels_mask_girl/mask_fixture.h"

using eng::Vec2;

namespace {

using M = MaskGirlGhost;
using SpriteOf = eng::Sprite* (*)(M&);
// The unary plus turns a lambda without captures into a plain function pointer, the type that
// SpriteOf names. The member is read when the pointer is called, so a table built before a scene
// exists still finds the sprite of the object that Launch has just made.
#define SPRITE(expr) +[](M& m) -> eng::Sprite* { return m.expr; }

// `ready` is the ToolState before the pick and again after the release, `dragging` the one while
// the finger holds the tool. Where the tool is hidden at rest, pickAt and thumb name the tray
// sprite, and tool names the separate sprite that flies back to the same place.
struct ReleaseCase {
    int step;
    int ready;
    int dragging;
    SpriteOf pickAt;    // where the finger goes down
    SpriteOf tool;      // what flies home
    SpriteOf thumb;     // shown in the tray after the fly-back (null: the tool itself stays)
    bool toolHidden;
};

// Step 6 has no row because its scissors also turn back on release, which
// PourReleaseTurnsTheScissorsBack checks. Rows 4, 8 and 10 use one sprite both as tray picture and
// as tool, so their thumb is null and the tool must stay visible.
const ReleaseCase kReleases[] = {
    {1, 1, 2, SPRITE(InjectionThumb), SPRITE(InjectionTool), SPRITE(InjectionThumb), true},
    {2, 4, 5, SPRITE(SawThumb), SPRITE(SawTool), SPRITE(SawThumb), true},
    {3, 7, 8, SPRITE(TissueThumb), SPRITE(TissueTool), SPRITE(TissueThumb), true},
    {4, 10, 11, SPRITE(SprayBottle), SPRITE(SprayBottle), nullptr, false},
    {5, 13, 14, SPRITE(TweezerThumb), SPRITE(TweezerWorm), SPRITE(TweezerThumb), true},
    {7, 23, 24, SPRITE(CreamTubeThumb), SPRITE(CreamTubeTool), SPRITE(CreamTubeThumb), true},
    {8, 26, 27, SPRITE(CottonTool), SPRITE(CottonTool), nullptr, false},
    {9, 29, 30, SPRITE(BandageThumb), SPRITE(BandageTool), SPRITE(BandageThumb), true},
    {10, 32, 33, SPRITE(EyeDropper), SPRITE(EyeDropper), nullptr, false},
    {11, 35, 36, SPRITE(BoxEyeball[1]), SPRITE(HeldEyeball), SPRITE(BoxEyeball[1]), true},
};

}  // namespace

TEST_F(MaskGirlTest, EarlyReleaseSendsTheToolHomeAndReopensTheStep) {
    for (const ReleaseCase& c : kReleases) {
        SCOPED_TRACE(c.step);
        Launch();
        PlayUpTo(c.step);
        // An ASSERT that fails inside a helper ends only that helper, not the test. Without this
        // check the loop would go on with a scene that never reached the wanted step.
        if (HasFatalFailure()) return;
        // Home is read before the press, while the sprite still rests in the tray. For a step with
        // two sprites this is the place of the thumb, so the later check proves that the hidden
        // tool ends exactly where the next pick expects it.
        const Vec2 home = c.pickAt(*v)->position();
        // The earlier steps may have played this sound too, so the test compares with the count at
        // this moment instead of with a fixed number.
        const int backs = Plays("ToolsBack.mp3");
        Press(home);
        ASSERT_EQ(v->ToolState, c.dragging);
        EXPECT_EQ(v->TouchEnabled, 0);
        Move({700, 700});   // nowhere near a target
        Release({700, 700});
        EXPECT_EQ(v->ToolState, c.ready);
        EXPECT_EQ(v->TouchEnabled, 0) << "no new pick during the fly-back";
        // The release already puts ToolState back to ready, but touches stay off during the
        // flight. Both values must be checked: a pick accepted in this gap would grab a tool that
        // is still moving.
        Frames(31);
        EXPECT_EQ(v->TouchEnabled, 1);
        // Step 5 plays the sound twice on one release, the other rows once. With `backs` at 3,
        // step 5 must therefore end at 5 and step 4 at 4.
        EXPECT_EQ(Plays("ToolsBack.mp3"), backs + 1 + (c.step == 5 ? 1 : 0));
        EXPECT_NEAR(c.tool(*v)->position().x, home.x, 1e-3);
        EXPECT_NEAR(c.tool(*v)->position().y, home.y, 1e-3);
        EXPECT_EQ(c.tool(*v)->isVisible(), !c.toolHidden);
        if (c.thumb) {
            EXPECT_TRUE(c.thumb(*v)->isVisible());
        }
        // An arrow may be gone in two ways, hidden or faded to opacity 0, and either is accepted.
        // It fails only when it is visible and has some opacity left.
        for (int i = 1; i <= 15; ++i) EXPECT_FALSE(v->ArrowHand[i]->isVisible() && v->ArrowHand[i]->opacity() > 0) << i;
        // The step plays on from there.
        PlayStep(c.step);
        if (HasFatalFailure()) return;
        EXPECT_NE(v->ToolState, c.ready);
    }
}

// Step 6 uses one tool twice: state 19 waits for the tap that cuts, state 20 for the drag that
// pours. Holding the scissors turns them to 0 degrees. An early release must bring back both the
// place (660, 365) and the rest angle of -180, and must return to state 20, not 19, so the cut is
// not asked for again.
TEST_F(MaskGirlTest, PourReleaseTurnsTheScissorsBack) {
    PlayUpTo(6);
    Tap(Pos(v->ScissorTool));
    EXPECT_EQ(v->ToolState, 19);
    Tap(Pos(v->ScissorTool));   // the cut runs by itself
    EXPECT_EQ(v->ToolState, 19);
    WaitReady(20);
    EXPECT_EQ(v->ScissorTool->localZ(), 2);
    EXPECT_TRUE(v->ScissorOverlay->isVisible());
    Press(Pos(v->ScissorTool));
    EXPECT_EQ(v->ScissorTool->rotation(), 0);
    Move({700, 700});
    Release({700, 700});
    EXPECT_EQ(v->ToolState, 20);
    Frames(31);
    EXPECT_EQ(v->TouchEnabled, 1);
    EXPECT_EQ(v->ScissorTool->rotation(), -180);
    EXPECT_NEAR(v->ScissorTool->position().x, 660, 1e-3);
    EXPECT_NEAR(v->ScissorTool->position().y, 365, 1e-3);
    EXPECT_EQ(v->ProgressPanel->opacity(), 254) << "the panel stays in";
}

// The bar ends the step, not the fourth spot. Three spots take 250 rubs each, which makes 750, and
// the 231 rubs on spot 4 bring the sum to 981. RubWhile stops there although the opacity of spot 4
// is not yet 255, because ToolState has left 8.
TEST_F(MaskGirlTest, TissueTakes981RubsOneSpotAtATime) {
    PlayUpTo(3);
    Press(Pos(v->TissueThumb));
    // Index 0 stays unused so that the indexes match those of TissueSpot, which the test uses from
    // 1 to 4.
    int rubs[5] = {};
    for (int n = 1; n <= 4; ++n)
        rubs[n] = RubWhile(v->TissueSpot[n]->position() - Vec2{0, 100}, 8, [&] { return v->TissueSpot[n]->opacity() != 255; });
    EXPECT_EQ(rubs[1], 250);
    EXPECT_EQ(rubs[2], 250);
    EXPECT_EQ(rubs[3], 250);
    EXPECT_EQ(rubs[4], 231) << "the bar passes 98 at the 981st rub";
    // Spot 4 reads 231 after 231 rubs, while the first three read 255 after 250. The last rub on a
    // full spot therefore ends at 255 instead of adding a single step.
    EXPECT_EQ(v->TissueSpot[4]->opacity(), 231);
    EXPECT_EQ(v->ToolState, 9);
    // The bar stands at a full 100 once the step is done, although passing 98 is enough to finish
    // it.
    EXPECT_EQ(v->RubProgress->percentage(), 100);
    EXPECT_EQ(v->TissueDirt->opacity(), 255);
    EXPECT_LT(Slot("Dark_Parts_1"), 0.0101f);
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(v->ArrowHand[n]->isVisible() && v->ArrowHand[n]->opacity() > 0) << n;
}

TEST_F(MaskGirlTest, RubsCountOnlyOverTheirTargets) {
    struct Case {
        int step;
        int dragging;
        SpriteOf tool;
        SpriteOf target;         // target 1, rubbed from below by `lift`
        float lift;
        const char* slot;
        int eventsEach;          // every second event counts: twice the counted events
        float bar;               // the bar after the counted events of one target
    };
    // Half of eventsEach is what moves the bar. For the liquid, 336 events give 168 counts of 0.2,
    // so one wound brings the bar to 33.6. For the cotton, 496 events give 248 counts of 0.1,
    // which is 24.8.
    const Case cases[] = {
        {6, 21, SPRITE(ScissorTool), SPRITE(WoundMarker[1]), 195, "Liquid_1", 336, 168 * 0.2f},
        {8, 27, SPRITE(CottonTool), SPRITE(BloodMarker[1]), 195, "Exra_Blood_1", 496, 248 * 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Launch();
        PlayUpTo(c.step);
        if (HasFatalFailure()) return;
        // The pour opens only after the scissors have cut, so step 6 needs one tap and the wait
        // for state 20 before the drag can start. The cotton can be picked up at once.
        if (c.step == 6) {
            Tap(Pos(v->ScissorTool));
            WaitReady(20);
        }
        Press(Pos(c.tool(*v)));
        // Outside every target nothing changes, not even the counter.
        const float before = Slot(c.slot);
        // The null condition leaves the limit of 50 events to end the rub. Fifty is well above
        // two, so a counter that also ran outside the targets would show up here even though only
        // every second event counts.
        RubWhile({700, 600}, c.dragging, nullptr, 50);
        EXPECT_EQ(v->StrokeCount, 0);
        EXPECT_EQ(v->RubProgress->percentage(), 0);
        EXPECT_EQ(Slot(c.slot), before);
        // Over the target: the 336th (liquid) or 496th (cotton) event finishes it.
        eng::Sprite* target = c.target(*v);
        // A finished target gets a new tag, so the rub goes on for as long as the tag keeps its
        // first value. The return value is then the number of events the target needed.
        const int first = target->tag();
        int n = RubWhile(target->position() - Vec2{0, c.lift}, c.dragging, [&] { return target->tag() == first; });
        EXPECT_EQ(n, c.eventsEach);
        // StrokeCount holds every event over the target, not just the counted half. The bar and
        // the slot follow the counted half.
        EXPECT_EQ(v->StrokeCount, c.eventsEach);
        EXPECT_NEAR(v->RubProgress->percentage(), c.bar, 0.01) << c.eventsEach / 2 << " counted";
        // The two slots run in opposite directions: the liquid appears, ending at 1, and the blood
        // fades, ending at 0.
        EXPECT_EQ(Slot(c.slot), c.step == 6 ? 1.0f : 0.0f);
        EXPECT_EQ(v->HitCount, 1);
    }
}

// On paper 1 - 248 * 0.004 is 0.008, which still lies above the limit of 0.007999, so a 249th
// count would be needed. Rounding to float after each step drifts just below the limit at count
// 248. Keeping the alpha in double would change the 496 events that the cotton needs.
TEST_F(MaskGirlTest, ThirtyTwoBitAlphaReachesTheCottonThreshold) {
    // In 32-bit steps the 248th count leaves 0.0079987; in double it would stop at 0.008.
    float a = 1;
    int counts = 0;
    // The limit of 300 keeps a changed step or threshold from looping for a very long time; the
    // count check then reports the difference.
    while (a > 0.007999f && counts < 300) {
        a = static_cast<float>(static_cast<double>(a) - 0.004);
        ++counts;
    }
    EXPECT_EQ(counts, 248);
    EXPECT_NEAR(a, 0.0079987f, 1e-7);
    double d = 1;
    for (int i = 0; i < 248; ++i) d -= 0.004;
    EXPECT_GT(d, 0.007999);
}

TEST_F(MaskGirlTest, TheSyringeSilencesTheVoiceForTheRun) {
    EXPECT_TRUE(eng::audio().isFilePlaying("GhostGirlKelo.mp3"));
    EXPECT_EQ(Plays("horror_sound_3.mp3"), 1);
    PlayUpTo(2);
    EXPECT_FALSE(eng::audio().isFilePlaying("GhostGirlKelo.mp3"));
    EXPECT_EQ(common4, 1);
    EXPECT_EQ(v->GhostSkeleton->animation(), "normal");
    EXPECT_EQ(v->InjectionThumb->texture(), "MGM_injection_5.png");
    // A second visit in the same run: the horror sound, no voice.
    scene = zvtest::show(MaskGirlGhost::createScene());
    // The fixture's `v` still names the layer of the first scene, so it has to be pointed at the
    // new one before it is used again. The cast gives null if the first child is of another class,
    // which the ASSERT catches.
    v = dynamic_cast<MaskGirlGhost*>(scene->children()[0]);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Plays("horror_sound_3.mp3"), 2);
    // The count stays at 1, which shows that the second scene never started the voice. Checking
    // isFilePlaying alone could not tell this from a voice that was started and stopped again.
    EXPECT_EQ(Plays("GhostGirlKelo.mp3"), 1);
    EXPECT_FALSE(eng::audio().isFilePlaying("GhostGirlKelo.mp3"));
}

TEST_F(MaskGirlTest, SawCutsAlongItsPathAndTheHalvesFall) {
    PlayUpTo(2);
    EXPECT_EQ(Slot("Mask"), 0);
    EXPECT_TRUE(v->MaskPiece1->isVisible());
    Press(Pos(v->SawThumb));
    Move({536, 528});
    EXPECT_EQ(v->ToolState, 6);
    Frames(30);
    EXPECT_NEAR(v->SawTool->position().x, 349, 1e-3);
    EXPECT_NEAR(v->SawTool->position().y, 642, 1e-3);
    Frames(1);
    EXPECT_TRUE(v->SawParticle->isVisible());
    EXPECT_TRUE(eng::audio().isFilePlaying("hand-saw-2.mp3"));
    // The draw order changes with the cut: the mask half lies one above the saw while it cuts, and
    // the saw one above the half when it is done.
    EXPECT_EQ(v->MaskPiece1->localZ(), v->SawTool->localZ() + 1);
    // The cut takes 12 * 18 = 216 frames, and the single frame above was the first of them, so 215
    // are left.
    Frames(12 * 18 - 1);
    EXPECT_NEAR(v->SawTool->position().x, 474, 1e-3);
    EXPECT_NEAR(v->SawTool->position().y, 306, 1e-3);
    EXPECT_FALSE(eng::audio().isFilePlaying("hand-saw-2.mp3"));
    EXPECT_EQ(v->SawTool->localZ(), v->MaskPiece1->localZ() + 1);
    // Both halves fall by 1200 from their own heights, so they end at -735 and -709.
    Frames(90);
    EXPECT_NEAR(v->MaskPiece1->position().y, 465 - 1200, 1e-2);
    EXPECT_NEAR(v->MaskPiece2->position().y, 491 - 1200, 1e-2);
}

// A wound's tag goes from 100 to -1 when it is sprayed, and later steps look for that -1. The tag
// changes at the touch, while the worms of that wound appear only later: they are still 0 here and
// stand at 1 after 60 frames. Wound 2 brings out slots 6, 11 and 9 but not 4.
TEST_F(MaskGirlTest, SprayTreatsOnlyUnsprayedWoundsAndWormsCrawlOut) {
    PlayUpTo(4);
    Press(Pos(v->SprayBottle));
    Move(v->WoundMarker[2]->position() - Vec2{0, 100});
    Release(v->WoundMarker[2]->position() - Vec2{0, 100});
    EXPECT_EQ(v->WoundMarker[2]->tag(), -1);
    EXPECT_EQ(v->WoundMarker[1]->tag(), 100);
    EXPECT_EQ(v->SprayIndex, 2);
    EXPECT_EQ(Slot("Worm_6"), 0);
    Frames(60);
    for (const char* w : {"Worm_6", "Worm_11", "Worm_9"}) EXPECT_EQ(Slot(w), 1) << w;
    EXPECT_EQ(Slot("Worm_4"), 0);
    // A sprayed wound is not sprayed again.
    WaitReady(10);
    Press(Pos(v->SprayBottle));
    Move(v->WoundMarker[2]->position() - Vec2{0, 100});
    EXPECT_EQ(v->ToolState, 11);
    EXPECT_EQ(v->HitCount, 1);
    // Over two unsprayed wounds only the first in the order 1, 2, 3 is sprayed.
    v->WoundMarker[3]->setPosition(v->WoundMarker[1]->position() + Vec2{10, 0});
    Move(v->WoundMarker[1]->position() - Vec2{0, 100});
    EXPECT_EQ(v->ToolState, 12);
    EXPECT_EQ(v->WoundMarker[1]->tag(), -1);
    EXPECT_EQ(v->WoundMarker[3]->tag(), 100);
}

// ToolState runs through 13 (ready), 14 (tweezers held), 15 (worm gripped, waiting for a touch),
// 16 (both held) and 17 (dropped on the plate), then back to 13. After the tenth worm it goes to
// 18 instead. A release in state 16 falls back to 15, not 13, so a gripped worm is never lost.
TEST_F(MaskGirlTest, WormsGoToThePlateOneByOne) {
    PlayUpTo(5);
    // Worm 1: the grip, the slot gone as the sprite shows, the plate in view.
    Press(Pos(v->TweezerThumb));
    Move(v->FaceWorm[1]->position() - Vec2{0, 50});
    EXPECT_EQ(v->ToolState, 15);
    EXPECT_EQ(v->SelectedIndex, 1);
    EXPECT_EQ(v->TouchEnabled, 0);
    Frames(31);
    EXPECT_TRUE(v->FaceWorm[1]->isVisible());
    EXPECT_EQ(Slot("Worm_1"), 0);
    WaitReady(15);
    EXPECT_EQ(v->WormPlate->position(), Vec2(150, 90));
    // Let go off the plate: tweezers and worm stay, and are taken up again.
    Press(Pos(v->TweezerWorm));
    EXPECT_EQ(v->ToolState, 16);
    Move({600, 700});
    Release({600, 700});
    EXPECT_EQ(v->ToolState, 15);
    EXPECT_EQ(v->TouchEnabled, 1);
    // The tweezers hang 150 above the finger and the worm 50 above it. Letting go at (600, 700)
    // leaves them at 850 and 750, and the next press must aim at the tweezers, not at the old
    // finger point.
    EXPECT_EQ(v->TweezerTool->position(), Vec2(600, 850));
    EXPECT_EQ(v->FaceWorm[1]->position(), Vec2(600, 750));
    Press({600, 850});
    EXPECT_EQ(v->ToolState, 16);
    Move({150, 60});
    EXPECT_EQ(v->ToolState, 17);
    EXPECT_EQ(v->FaceWorm[1]->tag(), 100);
    WaitReady(13);
    EXPECT_TRUE(v->PlateWorm[1]->isVisible());
    EXPECT_FALSE(v->FaceWorm[1]->isVisible());
    // A worm on the plate is not gripped again.
    Press(Pos(v->TweezerThumb));
    Move(v->FaceWorm[1]->position() - Vec2{0, 50});
    EXPECT_EQ(v->ToolState, 14);
    Release({700, 700});
    // Worms 2 to 9, then worm 10 takes slot "Worm_11".
    for (int k = 2; k <= 9; ++k) {
        // The wait comes first because the drop of the worm before, or the fly-back of the release
        // above, must end before the tweezers can be picked again.
        WaitReady(13);
        Press(Pos(v->TweezerThumb));
        Move(v->FaceWorm[k]->position() - Vec2{0, 50});
        ASSERT_EQ(v->SelectedIndex, k);
        WaitReady(15);
        Press(Pos(v->TweezerWorm));
        Move({150, 60});
        Release({150, 60});
    }
    WaitReady(13);
    EXPECT_EQ(Slot("Worm_10"), 0);
    EXPECT_EQ(Slot("Worm_11"), 1);
    Press(Pos(v->TweezerThumb));
    Move(v->FaceWorm[10]->position() - Vec2{0, 50});
    Frames(31);
    EXPECT_EQ(Slot("Worm_11"), 0);
    WaitReady(15);
    Press(Pos(v->TweezerWorm));
    Move({150, 60});
    EXPECT_EQ(v->HitCount, 10);
    WaitReady(18, 5);
    EXPECT_NEAR(v->WormPlate->position().x, 150 - 1000, 1e-3);
    EXPECT_NEAR(v->PlateWorm[10]->position().x, 179 - 1000, 1e-3);
    EXPECT_NEAR(v->TweezerThumb->position().x, 660 + 1000, 1e-3);
}

TEST_F(MaskGirlTest, AWormLetGoAtTheTopEdgeCanBeTakenAgain) {
    // The tweezers are over 300 tall: let go at the top of the window, with or without a banner,
    // their box still reaches into the window.
    EXPECT_GE(v->TweezerTool->contentSize().height, 300);
    EXPECT_GE(v->TweezerWorm->contentSize().height, 300);
    // The cast is needed because the elements of a braced list must agree on one type, and a bare
    // nullptr does not have the type of the string.
    for (const char* banner : {static_cast<const char*>(nullptr), "100"}) {
        SCOPED_TRACE(banner ? banner : "no banner");
        Launch(1, banner);
        zvtest::seconds(1.5);
        // The edge belongs to the window, while sprite positions belong to the layer. The points
        // are converted here, so the same test holds when a banner changes how the layer sits in
        // the window.
        auto window = [&](Vec2 layer) { return v->convertToWorldSpace(layer); };
        PlayUpTo(5);
        zvtest::press(window(Pos(v->TweezerThumb)));
        zvtest::move(window(v->FaceWorm[3]->position() - Vec2{0, 50}));
        ASSERT_EQ(v->ToolState, 15);
        WaitReady(15);
        zvtest::press(window(Pos(v->TweezerWorm)));
        ASSERT_EQ(v->ToolState, 16);
        // Left edge, middle and right edge are tried in one go. That works because a release off
        // the plate returns to state 15, from which the pair can be taken up again.
        for (float x : {0.0f, 384.0f, 768.0f}) {
            zvtest::move({x, 1024});
            zvtest::release({x, 1024});
            ASSERT_EQ(v->ToolState, 15);
            zvtest::press({x, 1022});
            EXPECT_EQ(v->ToolState, 16) << x;
        }
        zvtest::move(window({150, 60}));
        EXPECT_EQ(v->ToolState, 17);
    }
}

TEST_F(MaskGirlTest, LiquidGoesOnlyOnSprayedWoundsAndFadesAfterTheThird) {
    PlayUpTo(6);
    Tap(Pos(v->ScissorTool));
    WaitReady(20);
    Press(Pos(v->ScissorTool));
    // A wound that is not sprayed takes no liquid: nothing changes, not even the counter.
    v->WoundMarker[2]->setTag(100);
    RubWhile(v->WoundMarker[2]->position() - Vec2{0, 195}, 21, nullptr, 40);
    EXPECT_EQ(v->StrokeCount, 0);
    EXPECT_EQ(Slot("Liquid_2"), 0);
    EXPECT_EQ(v->RubProgress->percentage(), 0);
    // The sprayed tag has to come back, otherwise wound 2 could not be filled in the loop below
    // and the step would never reach state 22.
    v->WoundMarker[2]->setTag(-1);
    RubWhile(v->WoundMarker[1]->position() - Vec2{0, 195}, 21, [&] { return v->WoundMarker[1]->tag() == -1; });
    ASSERT_EQ(v->WoundMarker[1]->tag(), 150);
    // A full wound takes no more.
    const int strokes = v->StrokeCount;
    RubWhile(v->WoundMarker[1]->position() - Vec2{0, 195}, 21, nullptr, 40);
    EXPECT_EQ(v->StrokeCount, strokes);
    EXPECT_EQ(Slot("Liquid_1"), 1);
    for (int n = 2; n <= 3; ++n)
        RubWhile(v->WoundMarker[n]->position() - Vec2{0, 195}, 21, [&] { return v->WoundMarker[n]->tag() == -1; });
    EXPECT_EQ(v->ToolState, 22);
    EXPECT_EQ(v->RubProgress->percentage(), 100);
    EXPECT_TRUE(v->isScheduled("GreenLiquidHide"));
    // GreenLiquidHide acts on the 120th frame, 2 seconds after the last wound is full. Testing at
    // 119 and again at 120 pins it to that frame, and it must then unschedule itself.
    Frames(119);
    for (const char* s : {"Liquid_1", "Liquid_2", "Liquid_3"}) EXPECT_GT(Slot(s), 0) << s;
    Frames(1);
    for (const char* s : {"Liquid_1", "Liquid_2", "Liquid_3"}) EXPECT_EQ(Slot(s), 0) << s;
    EXPECT_FALSE(v->isScheduled("GreenLiquidHide"));
}

// The cream takes wounds tagged 150, which the liquid leaves, and sets them to 200. Wound and slot
// numbers do not match: wound 3 fills Cut_Cream_3, but wound 1 fills Cut_Cream_2.
TEST_F(MaskGirlTest, CreamTubeCreamsOneLiquidWoundPerDrag) {
    PlayUpTo(7);
    Press(Pos(v->CreamTubeThumb));
    Move(v->WoundMarker[3]->position() - Vec2{0, 165});
    EXPECT_EQ(v->ToolState, 25);
    EXPECT_EQ(v->WoundMarker[3]->tag(), 200);
    EXPECT_EQ(v->CreamIndex, 3);
    Frames(61);
    EXPECT_EQ(Slot("Cut_Cream_3"), 1);
    EXPECT_EQ(v->CreamTubeTool->texture(), "MGM_Cream_Use.png");
    WaitReady(23);
    // A creamed wound is skipped.
    Press(Pos(v->CreamTubeThumb));
    Move(v->WoundMarker[3]->position() - Vec2{0, 165});
    EXPECT_EQ(v->ToolState, 24);
    Move(v->WoundMarker[1]->position() - Vec2{0, 165});
    EXPECT_EQ(v->CreamIndex, 1);
    Frames(61);
    EXPECT_EQ(Slot("Cut_Cream_2"), 1);
}

TEST_F(MaskGirlTest, BandagesCrossTheirSlotsAndTheDropperComesOverTheThumb) {
    PlayUpTo(9);
    // Wounds 1 and 3 swap numbers with their bandage slots, and wound 2 keeps its own. Index 0 is
    // a filler so that the wound number can be used directly.
    const char* slotOf[4] = {nullptr, "Bandage_3", "Bandage_2", "Bandage_1"};
    for (int l = 1; l <= 3; ++l) {
        WaitReady(29);
        Press(Pos(v->BandageThumb));
        Move(v->WoundMarker[l]->position() - Vec2{0, 100});
        EXPECT_EQ(v->WoundMarker[l]->tag(), 250);
        Frames(66);
        EXPECT_EQ(Slot(slotOf[l]), 1) << l;
    }
    Frames(30);
    for (const char* s : {"Cut_Cream_1", "Cut_Cream_2", "Cut_Cream_3", "Big_Cut"}) EXPECT_EQ(Slot(s), 0) << s;
    EXPECT_TRUE(v->BandageThumb->isVisible());
    const float x = v->EyeDropper->position().x;
    Frames(29);
    EXPECT_EQ(v->EyeDropper->position().x, x) << "the dropper waits 0.5 s";
    WaitReady(32);
    EXPECT_TRUE(v->BandageThumb->isVisible());
    EXPECT_NEAR(v->BandageThumb->position().x, 675, 1e-3);
}

// An eye's tag is -1 before the drops, 250 after them and 300 once it holds an eyeball. Starting
// with eye 2 shows that the order is free, and the second try on it must leave the dropper in
// state 33 with HitCount still 1.
TEST_F(MaskGirlTest, DropperTreatsEachEyeOnceWithThreeDrops) {
    PlayUpTo(10);
    Press(Pos(v->EyeDropper));
    Move(v->EyeMarker[2]->position() - Vec2{0, 100});
    EXPECT_EQ(v->EyeMarker[2]->tag(), 250);
    EXPECT_EQ(v->EyeMarker[1]->tag(), -1);
    Frames(150);
    EXPECT_EQ(Plays("drop_new.mp3"), 3);
    WaitReady(32);
    Press(Pos(v->EyeDropper));
    Move(v->EyeMarker[2]->position() - Vec2{0, 100});
    EXPECT_EQ(v->ToolState, 33);
    EXPECT_EQ(v->HitCount, 1);
}

TEST_F(MaskGirlTest, DropperTakesEyeOneFirstWhenItCoversBoth) {
    PlayUpTo(10);
    v->EyeMarker[2]->setPosition(v->EyeMarker[1]->position() + Vec2{10, 0});
    Press(Pos(v->EyeDropper));
    Move(v->EyeMarker[1]->position() - Vec2{0, 100});
    EXPECT_EQ(v->ToolState, 34);
    EXPECT_EQ(v->EyeMarker[1]->tag(), 250);
    EXPECT_EQ(v->EyeMarker[2]->tag(), -1);
    EXPECT_EQ(v->HitCount, 1);
}

// A box eyeball has tag -1 while it lies in the box and 100 once it is taken. A release away from
// a fitting eye must restore the -1, or the eyeball could not be picked again.
TEST_F(MaskGirlTest, EyeballOneFirstAndOnlyOnDroppedEyes) {
    PlayUpTo(11);
    // The two box eyeballs overlap at x 659 to 662: a touch there takes eyeball 1 only.
    Press({660.5f, 58});
    EXPECT_EQ(v->EyeballIndex, 1);
    EXPECT_EQ(v->BoxEyeball[1]->tag(), 100);
    EXPECT_EQ(v->BoxEyeball[2]->tag(), -1);
    EXPECT_TRUE(v->BoxEyeball[2]->isVisible());
    // An eye without drops takes no eyeball.
    v->EyeMarker[2]->setTag(-1);
    Move(v->EyeMarker[2]->position() - Vec2{0, 50});
    EXPECT_EQ(v->ToolState, 36);
    EXPECT_EQ(v->EyeMarker[2]->tag(), -1);
    EXPECT_EQ(v->HitCount, 0);
    v->EyeMarker[2]->setTag(250);
    Move(v->EyeMarker[1]->position() - Vec2{0, 50});
    EXPECT_EQ(v->EyeMarker[1]->tag(), 300);
    Frames(120);
    EXPECT_EQ(Slot("Lens_Left"), 1);
    WaitReady(35);
    // Over an eye that already has its eyeball nothing is fitted; let go, it goes back in the box.
    Press(Pos(v->BoxEyeball[2]));
    Move(v->EyeMarker[1]->position() - Vec2{0, 50});
    EXPECT_EQ(v->ToolState, 36);
    Release(v->EyeMarker[1]->position() - Vec2{0, 50});
    Frames(31);
    EXPECT_EQ(v->BoxEyeball[2]->tag(), -1);
    EXPECT_TRUE(v->BoxEyeball[2]->isVisible());
    EXPECT_FALSE(v->HeldEyeball->isVisible());
}
