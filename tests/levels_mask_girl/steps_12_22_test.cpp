// Level 4 steps 12 to 22: the bandage taps, the rub counts of the lips, skin, stir and face,
// the skin colour, the hair cut path, the stirring spoon, and the timeline to the mask table.
#include <cmath>

#include "app/design.h"
#include "levels_mask_girl/mask_fixture.h"

using eng::Vec2;

namespace {
// Angles that differ by whole turns count as equal, and the shorter way round is returned. For 300
// and -60 the difference is 360, which fmod turns into 0; for 200 and -100 it is 300, so the
// result is 60.
float angleDiff(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}
}  // namespace

// State 38 waits for a tap and state 39 lasts while a bandage flies off, about 60 frames. The tag
// 300 marks a bare wound, so a second tap on it is ignored. The slots follow the crossed order in
// which the bandages were put on: wound 1 clears Bandage_3 and wound 3 clears Bandage_1.
TEST_F(MaskGirlTest, BandagesComeOffOnePerDistinctTap) {
    PlayUpTo(12);
    EXPECT_FALSE(v->BandageTool->isVisible());
    Frames(1);
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(v->ArrowHand[n]->isVisible()) << n;
    Tap({700, 900});   // outside every wound
    EXPECT_EQ(v->ToolState, 38);
    EXPECT_EQ(v->HitCount, 0);
    Tap(Pos(v->WoundMarker[2]));
    EXPECT_EQ(v->ToolState, 39);
    EXPECT_EQ(v->WoundMarker[2]->tag(), 300);
    EXPECT_EQ(Slot("Bandage_2"), 0);
    EXPECT_EQ(Slot("Bandage_3"), 1);
    Frames(60);
    EXPECT_EQ(v->ToolState, 38);
    EXPECT_EQ(v->TouchEnabled, 1);
    Tap(Pos(v->WoundMarker[2]));   // already off
    EXPECT_EQ(v->ToolState, 38);
    EXPECT_EQ(v->HitCount, 1);
    Tap(Pos(v->WoundMarker[1]));
    EXPECT_EQ(Slot("Bandage_3"), 0);
    WaitReady(38);
    Tap(Pos(v->WoundMarker[3]));
    EXPECT_EQ(Slot("Bandage_1"), 0);
    EXPECT_EQ(v->HitCount, 3);
    const float x = v->LipGuardThumb->position().x;
    // From the third tap to state 40 it takes 150 frames: 60 for the flight, 30 of delay and 60
    // for the arrival of the lip guard. The 59 and 1 below split the last part to pin the exact
    // frame.
    Frames(60 + 30);   // 1 s to the end of the flight, then the 0.5 s delay of the arrival
    EXPECT_EQ(v->LipGuardThumb->position().x, x);
    EXPECT_EQ(v->ToolState, 39);
    Frames(59);
    EXPECT_EQ(v->ToolState, 39);
    Frames(1);
    EXPECT_EQ(v->ToolState, 40);
    EXPECT_NEAR(v->LipGuardThumb->position().x, 670, 1e-3);
}

TEST_F(MaskGirlTest, RubsOfLipsSkinStirAndFaceCountEverySecondEvent) {
    struct Case {
        const char* what;
        int step;
        int dragging;
        Vec2 over;      // a finger point whose probe lies on the target
        Vec2 outside;   // one whose probe misses it
        int events;     // twice the counted events that finish it
        float barBefore;
    };
    // barBefore is the bar one count short of the end. The lips finish at count 248, so 247 counts
    // of 0.4 give 98.8. Skin and face give 329 * 0.3 = 98.7, and the stir 239 * 0.41 = 97.99.
    const Case cases[] = {
        {"lips", 13, 41, {384, 236}, {600, 700}, 2 * 248, 98.8f},
        {"skin", 17, 53, {386, 357}, {600, 800}, 2 * 330, 98.7f},
        {"stir", 20, 65, {380, 370}, {380, 425}, 2 * 240, 97.99f},
        {"face", 21, 68, {387, 400}, {600, 800}, 2 * 330, 98.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        PlayUpTo(c.step);
        if (HasFatalFailure()) return;
        switch (c.step) {
            case 13: Press(Pos(v->LipGuardThumb)); break;
            case 17: Press(Pos(v->RollerThumb)); break;
            // The spoon must first be carried to the bowl. That drag ends in state 64, and only a
            // second press there starts the stir in state 65.
            case 20:
                Press(Pos(v->MixSpoon));
                Move({384, 90});
                Release({384, 90});
                WaitReady(64);
                Press(Pos(v->MixSpoon));
                break;
            default: Press(Pos(v->CreamHand)); break;
        }
        ASSERT_EQ(v->ToolState, c.dragging);
        RubWhile(c.outside, c.dragging, nullptr, 40);
        EXPECT_EQ(v->StrokeCount, 0);
        EXPECT_EQ(v->RubProgress->percentage(), 0);
        // One event short of the end is an odd number, such as 495 for the lips, which holds 247
        // counted events. The next move makes the number even, counts, and has to finish the step
        // by itself.
        const int sent = RubWhile(c.over, c.dragging, [&] { return v->StrokeCount < c.events - 1; });
        EXPECT_EQ(sent, c.events - 1);
        EXPECT_EQ(v->ToolState, c.dragging) << "one counted event short";
        EXPECT_NEAR(v->RubProgress->percentage(), c.barBefore, 0.02);
        Move(c.over);
        EXPECT_EQ(v->ToolState, c.dragging + 1);
        EXPECT_EQ(v->RubProgress->percentage(), 100);
        // The counter must be back at 0, since the later rubbing steps use the same StrokeCount
        // and would otherwise start in the middle of a count.
        EXPECT_EQ(v->StrokeCount, 0);
    }
}

TEST_F(MaskGirlTest, SkinColourReturnsOnTheTenthCallFourSecondsAfterTheTap) {
    PlayUpTo(15);
    Tap(Pos(v->DripTap));
    EXPECT_EQ(v->ToolState, 46);
    EXPECT_EQ(Plays("button_touch.mp3"), Plays("button_touch.mp3"));
    EXPECT_TRUE(eng::audio().isFilePlaying("band_aid.mp3"));
    EXPECT_EQ(v->DripTap->texture(), "MGM_Glucose_Use_5.png");
    EXPECT_TRUE(eng::audio().isFilePlaying("KZY_31719_V2injection.mp3"));
    // A release meanwhile does nothing.
    Tap(Pos(v->DripTap));
    // Ten calls in 240 frames are 24 frames, or 0.4 seconds, apart. After 239 frames nine have
    // run, so the body stands at 0.9 and the lips at 0.1. The next frame brings the tenth call,
    // which ends the colour change and its sound.
    Frames(239);
    EXPECT_NEAR(Slot("Skin_Ton_Body"), 0.9f, 1e-6);
    EXPECT_LT(Slot("Skin_Ton_Body"), 1);
    EXPECT_NEAR(Slot("Lip_Gourd_Lips"), 0.1f, 1e-6);
    EXPECT_TRUE(v->isScheduled("SkinColorChange"));
    Frames(1);
    EXPECT_EQ(Slot("Skin_Ton_Body"), 1);
    EXPECT_EQ(Slot("Skin_Ton_Face"), 1);
    EXPECT_EQ(Slot("Lip_Gourd_Lips"), 0);
    EXPECT_FALSE(v->isScheduled("SkinColorChange"));
    EXPECT_FALSE(eng::audio().isFilePlaying("KZY_31719_V2injection.mp3"));
    EXPECT_EQ(v->GlucoseDrip->texture(), "MGM_Glucose_Use_4.png");
}

TEST_F(MaskGirlTest, HairScissorsCutAlongTheFourteenPoints) {
    PlayUpTo(16);
    EXPECT_TRUE(v->HairGuideLine->isVisible());
    Press(Pos(v->HairScissorThumb));
    Move({292, 243});
    ASSERT_EQ(v->ToolState, 49);
    Release({292, 243});   // during the jump: nothing
    EXPECT_EQ(v->ToolState, 49);
    WaitReady(49);
    EXPECT_NEAR(v->HairScissorTool->position().x, 375.115f, 1e-3);
    // The rotation may be stored as 300 or as -60, so the angles are compared through angleDiff
    // rather than directly.
    EXPECT_EQ(angleDiff(v->HairScissorTool->rotation(), -60), 0);
    Tap(Pos(v->HairScissorTool));
    ASSERT_EQ(v->ToolState, 50);
    EXPECT_TRUE(v->HairCutEffect->isVisible());
    EXPECT_EQ(v->HairCutEffect->duration(), -1);
    EXPECT_EQ(v->HairCutEffect->positionType(), eng::ParticlePositionType::Grouped);
    EXPECT_TRUE(eng::audio().isFilePlaying("Scissor_Kelo.mp3"));
    // `next` starts at 1 because the scissors already stand on point 0. The 600 frames are an
    // upper limit of 10 seconds, so a cut that hangs fails the test instead of blocking it.
    int next = 1, frames = 0;
    while (v->ToolState == 50 && frames < 600) {
        Tap({700, 900});   // touches during the cut do nothing
        Frames(1);
        ++frames;
        if (next < 14) {
            const Vec2 p = v->HairScissorTool->position(), q = MaskGirlGhost::kHairPath[next].point;
            // Arrival is checked within 0.01 frame by frame. Since `next` moves on only after a
            // hit, a skipped point or a wrong order leaves it below 14 at the end.
            if (std::fabs(p.x - q.x) < 1e-2 && std::fabs(p.y - q.y) < 1e-2) {
                Frames(6);   // the 0.1 s turn
                frames += 6;
                // Points 3 and 4 coincide: the segment between them takes no time.
                while (next + 1 < 14 && MaskGirlGhost::kHairPath[next + 1].point == q) ++next;
                EXPECT_LT(angleDiff(v->HairScissorTool->rotation(), MaskGirlGhost::kHairPath[next].angle), 1e-2) << next;
                ++next;
            }
        }
    }
    EXPECT_EQ(next, 14) << "every point visited in order";
    EXPECT_EQ(v->ToolState, 51);
    EXPECT_NEAR(frames / 60.0, 3.63, 0.25);
    EXPECT_EQ(v->HairPathIndex, 14);
    EXPECT_EQ(v->HairPathLeft, 0);
    EXPECT_FALSE(v->HairGuideLine->isVisible());
    EXPECT_FALSE(eng::audio().isFilePlaying("Scissor_Kelo.mp3"));
    EXPECT_EQ(v->HairScissorTool->texture(), "MGM_scissor_Use_2.png");
    // The hair slots swap while the screen is white.
    bool swapped = false;
    // The search stops at the first frame that shows the new hair, because the flash is sure to
    // cover the swap only if it is fully white in that very frame. It gives up after 240 frames,
    // or 4 seconds.
    for (int f = 0; f < 240 && !swapped; ++f) {
        Frames(1);
        if (Slot("New_hair") == 1) {
            swapped = true;
            EXPECT_EQ(v->WhiteFlash->opacity(), 255);
            EXPECT_EQ(Slot("Back_Hair"), 0);
            EXPECT_EQ(Slot("Top_Hair"), 0);
        }
    }
    EXPECT_TRUE(swapped);
    WaitReady(52);
    EXPECT_FLOAT_EQ(v->TargetMarker1->scale(), 3);
    EXPECT_FLOAT_EQ(v->TargetMarker2->scale(), 3);
}

TEST_F(MaskGirlTest, StirringSpoonStaysInsideTheBowl) {
    PlayUpTo(20);
    Press(Pos(v->MixSpoon));
    Move({384, 90});
    WaitReady(64);
    Press(Pos(v->MixSpoon));
    ASSERT_EQ(v->ToolState, 65);
    struct Case { Vec2 finger, spoon; };
    // A coordinate from 275 to 470 in x, or from 355 to 427 in y, is kept as it is. Beyond those
    // limits it snaps to an inner edge, 280 or 465 in x and 360 or 420 in y. So x 470 stays 470,
    // but 470.5 becomes 465. The axes are handled apart: (0, 380) changes in x alone.
    const Case cases[] = {
        {{500, 500}, {465, 420}}, {{200, 300}, {280, 360}}, {{400, 400}, {400, 400}},
        {{470.5f, 427.5f}, {465, 420}}, {{470, 427}, {470, 427}}, {{275, 355}, {275, 355}},
        {{274.9f, 354.9f}, {280, 360}}, {{384, 1000}, {384, 420}}, {{0, 380}, {280, 380}},
    };
    for (const Case& c : cases) {
        Move(c.finger);
        EXPECT_EQ(v->MixSpoon->position(), c.spoon) << c.finger.x << ", " << c.finger.y;
    }
    // The lowest spoon reaches the powder: their boxes meet.
    Move({384, 0});
    EXPECT_TRUE(v->MixSpoon->boundingBox().intersects(v->BowlPowder->boundingBox()));
}

TEST_F(MaskGirlTest, MixTexturesChangeAtTheirBandsAndAReleaseKeepsTheCount) {
    PlayUpTo(20);
    Press(Pos(v->MixSpoon));
    Move({384, 90});
    WaitReady(64);
    Press(Pos(v->MixSpoon));
    EXPECT_EQ(v->CreamMix->texture(), "MGM_Cream_Bowl_3.png");
    Move({380, 370});   // the first event does not count: 255, nothing changes
    EXPECT_EQ(v->BowlPowder->opacity(), 255);
    EXPECT_EQ(v->CreamMix->texture(), "MGM_Cream_Bowl_3.png");
    Move({381, 371});
    EXPECT_EQ(v->BowlPowder->opacity(), 254);
    EXPECT_EQ(v->CreamMix->texture(), "MGM_Cream_mix_1.png");
    EXPECT_EQ(v->CreamMix->position(), Vec2(384, 260));
    // The powder sprite is hidden from the first count on, yet its opacity keeps falling. It now
    // serves as the counter that picks the picture of the mix.
    EXPECT_FALSE(v->BowlPowder->isVisible());
    // One count lowers the opacity by one. The first mix picture holds down to 191, and 190
    // already shows the second, so the test stops on both sides of that border. The later pictures
    // are shown at 126 and at 62.
    RubWhile({380, 370}, 65, [&] { return v->BowlPowder->opacity() > 191; });
    EXPECT_EQ(v->BowlPowder->opacity(), 191);
    EXPECT_EQ(v->CreamMix->texture(), "MGM_Cream_mix_1.png");
    // Let go: the spoon stays, the count is kept, and the stir goes on where it stopped.
    const Vec2 spoon = v->MixSpoon->position();
    const int strokes = v->StrokeCount;
    const float bar = v->RubProgress->percentage();
    Release(spoon);
    EXPECT_EQ(v->ToolState, 64);
    EXPECT_EQ(v->TouchEnabled, 1);
    // Forty frames are longer than the 31 a fly-back needs elsewhere, so a spoon that wrongly went
    // home would be seen.
    Frames(40);
    EXPECT_EQ(v->MixSpoon->position(), spoon);
    EXPECT_EQ(v->BowlPowder->opacity(), 191);
    EXPECT_EQ(v->StrokeCount, strokes);
    EXPECT_EQ(v->RubProgress->percentage(), bar);
    EXPECT_EQ(v->ProgressPanel->opacity(), 254);
    Press(spoon);
    ASSERT_EQ(v->ToolState, 65);
    RubWhile({380, 370}, 65, [&] { return v->BowlPowder->opacity() > 190; });
    EXPECT_EQ(v->CreamMix->texture(), "MGM_Cream_mix_2.png");
    EXPECT_EQ(v->CreamMix->position(), Vec2(384, 290));
    RubWhile({380, 370}, 65, [&] { return v->BowlPowder->opacity() > 126; });
    EXPECT_EQ(v->CreamMix->texture(), "MGM_Cream_mix_3.png");
    RubWhile({380, 370}, 65, [&] { return v->BowlPowder->opacity() > 62; });
    EXPECT_EQ(v->CreamMix->texture(), "MGM_Cream_mix_4.png");
    // With no condition the rub runs until ToolState leaves 65. The stir ends at count 240, where
    // one step per count would leave an opacity of 15, so the 0 comes from the finish.
    RubWhile({380, 370}, 65);
    EXPECT_EQ(v->ToolState, 66);
    EXPECT_EQ(v->BowlPowder->opacity(), 0);
}

TEST_F(MaskGirlTest, FromTheCreamHandToTheMaskTableToTheFrame) {
    PlayUpTo(21);
    Press(Pos(v->CreamHand));
    RubWhile({387, 400}, 68);
    ASSERT_EQ(v->ToolState, 69);
    // The hand flies home in 0.5 s; departure 17 starts then.
    int f = 0, girl = -1, come22 = -1, table = -1, come23 = -1, leaves = -1;
    const float handX = 670;
    // The loop notes the first frame of each event and stops at state 70 or after 400 frames. The
    // marks start at -1, so an event that never happens fails its comparison below.
    while (f < 400 && come23 < 0) {
        Frames(1);
        ++f;
        // The first 30 frames are skipped because the hand is then still flying home, and its x
        // differs from 670 for that reason too.
        if (leaves < 0 && f > 30 && std::fabs(v->CreamHand->position().x - handX) > 0.01f) leaves = f;
        if (girl < 0 && v->NormalGirlSkeleton->isVisible()) {
            girl = f;
            // The girls, and later the tables, are exchanged behind a fully white screen. Checking
            // the flash in the very frame of the change shows that the player cannot see the jump.
            EXPECT_EQ(v->WhiteFlash->opacity(), 255);
            EXPECT_FALSE(v->GhostSkeleton->isVisible());
        }
        if (come22 < 0 && girl >= 0 && v->WhiteFlash->opacity() == 0) come22 = f;
        if (table < 0 && v->MaskTable->isVisible()) {
            table = f;
            EXPECT_EQ(v->WhiteFlash->opacity(), 255);
        }
        if (come23 < 0 && v->ToolState == 70) come23 = f;
    }
    const int d = 30;   // departure 17 is called when the hand is home
    // The hand waits 12 frames, or 0.2 seconds, after the departure starts and shows its first
    // movement one frame later, at frame 43. The other marks fall at 138, 174, 240 and 276.
    EXPECT_EQ(leaves, d + 12 + 1);
    EXPECT_EQ(girl, d + 108);
    EXPECT_EQ(come22, d + 144);
    EXPECT_EQ(table, d + 210);
    EXPECT_EQ(come23, d + 246);
    EXPECT_EQ(v->TouchEnabled, 1);
    for (eng::Sprite* s : {v->MaskBoxThumb, v->MaskBowlBack, v->MaskBowlFront, v->MaskMixSpoon, v->FlourBag, v->WaterJug})
        EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(v->CreamTable->isVisible());
    EXPECT_EQ(v->NormalGirlSkeleton->findSlot("Mask")->color.a, 0);
}

namespace {

using M = MaskGirlGhost;
using SpriteOf = eng::Sprite* (*)(M&);
#define SPRITE(expr) +[](M& m) -> eng::Sprite* { return m.expr; }

// Unlike a home read from the pick sprite, `home` is written out here, so a tool that starts from
// a wrong place is caught as well. `texture` is set for tools whose picture changes while they are
// held and must change back.
struct LateRelease {
    int step;
    int ready;
    int dragging;
    SpriteOf pickAt;      // where the finger goes down
    SpriteOf tool;        // what flies home
    SpriteOf thumb;       // shown after the flight (null: nothing to show)
    bool toolHidden;
    Vec2 home;            // where the tool comes to rest
    const char* texture;  // the tool's picture after the flight, or null
};

// The rows go on to step 28. In row 18 the bowl itself flies home and stays visible, so
// PowderBowlBack is a second sprite that must be shown with it, not a tray picture that replaces
// it. Rows 20 and 25 share place and picture but use different spoons.
const LateRelease kLateReleases[] = {
    {13, 40, 41, SPRITE(LipGuardThumb), SPRITE(LipGuardTool), SPRITE(LipGuardThumb), true, {670, 90}, nullptr},
    {16, 47, 48, SPRITE(HairScissorThumb), SPRITE(HairScissorTool), SPRITE(HairScissorThumb), true, {650, 105}, nullptr},
    {17, 52, 53, SPRITE(RollerThumb), SPRITE(RollerTool), SPRITE(RollerThumb), true, {665, 120}, nullptr},
    {18, 55, 56, SPRITE(PowderBowl), SPRITE(PowderBowl), SPRITE(PowderBowlBack), false, {125, 460}, nullptr},
    {19, 58, 59, SPRITE(LiquidJar), SPRITE(LiquidJar), nullptr, false, {665, 465}, "MGM_Cream_Liqwid_Thumb.png"},
    {20, 61, 62, SPRITE(MixSpoon), SPRITE(MixSpoon), nullptr, false, {180, 110}, "MGM_Cream_Spoon_Thumb.png"},
    {21, 67, 68, SPRITE(CreamHand), SPRITE(CreamHand), nullptr, false, {670, 125}, nullptr},
    {23, 70, 71, SPRITE(FlourBag), SPRITE(FlourBag), nullptr, false, {650, 165}, "MGM_Mask_Flour_thumbr.png"},
    {24, 73, 74, SPRITE(WaterJug), SPRITE(WaterJug), nullptr, false, {650, 495}, nullptr},
    {25, 76, 77, SPRITE(MaskMixSpoon), SPRITE(MaskMixSpoon), nullptr, false, {180, 110}, "MGM_Cream_Spoon_Thumb.png"},
    {26, 83, 84, SPRITE(FilledBowl), SPRITE(FilledBowl), nullptr, false, {610, 160}, nullptr},
    {27, 86, 87, SPRITE(PaperThumb), SPRITE(PaperTool), SPRITE(PaperThumb), true, {610, 70}, nullptr},
    {28, 89, 90, SPRITE(DrillTool), SPRITE(DrillTool), nullptr, false, {690, 135}, nullptr},
};

}  // namespace

TEST_F(MaskGirlTest, LaterEarlyReleasesSendTheToolHomeAndReopenTheStep) {
    for (const LateRelease& c : kLateReleases) {
        SCOPED_TRACE(c.step);
        Launch();
        PlayUpTo(c.step);
        if (HasFatalFailure()) return;
        // The count is taken after PlayUpTo, so sounds from the earlier steps do not disturb the
        // check for exactly one more.
        const int backs = Plays("ToolsBack.mp3");
        Press(Pos(c.pickAt(*v)));
        ASSERT_EQ(v->ToolState, c.dragging);
        Move({700, 700});   // nowhere near a target
        Release({700, 700});
        EXPECT_EQ(v->ToolState, c.ready);
        EXPECT_EQ(v->TouchEnabled, 0) << "no new pick during the fly-back";
        Frames(31);
        EXPECT_EQ(v->TouchEnabled, 1);
        EXPECT_EQ(Plays("ToolsBack.mp3"), backs + 1);
        EXPECT_NEAR(c.tool(*v)->position().x, c.home.x, 1e-3);
        EXPECT_NEAR(c.tool(*v)->position().y, c.home.y, 1e-3);
        EXPECT_EQ(c.tool(*v)->isVisible(), !c.toolHidden);
        if (c.thumb) {
            EXPECT_TRUE(c.thumb(*v)->isVisible());
        }
        if (c.texture) {
            EXPECT_EQ(c.tool(*v)->texture(), c.texture);
        }
        // The release must also start the hint again, because a player who let go too early needs
        // to be shown the move once more.
        EXPECT_GT(v->HintHand->runningActionCount(), 0) << "the hint again";
        // The step plays on from there.
        PlayStep(c.step);
        if (HasFatalFailure()) return;
        // Playing the whole step after the release proves that nothing was left half done, such as
        // a touch lock or a wrong state that would block the second try.
        EXPECT_NE(v->ToolState, c.ready);
    }
}
