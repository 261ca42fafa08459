// Level 4 steps 18 to 22: at the cream table a bowl of powder and a jar of green liquid are
// poured into the mixing bowl and stirred into cream, which a cream hand rubs on the face;
// under the next flash the normal girl takes the ghost's place, and a second flash shows the
// mask-making table.
#include "app/design.h"
#include "levels/mask_girl/MaskGirlGhost.h"

using eng::Vec2;
namespace act = eng::act;

namespace {
// Takes each tool through the same cycle of ToolState numbers. A Come method sets the ready value
// and opens TouchEnabled, the touch tables route the next touch to the Pick, and the drag method
// moves the tool until its box meets TargetMarker1. A further value without a table row then keeps
// moves and releases without effect while the pour or flight plays, and the last callback starts
// what follows through ToolCome or ToolOut. A touch that ends before contact goes to the Release
// instead. The steps share TargetMarker1, StrokeCount, ToolHome and the rub progress, so they
// depend on running in order.
bool touches(const eng::Node* a, const eng::Node* b) { return a->boundingBox().intersects(b->boundingBox()); }
}  // namespace

// --- step 18: the powder (55, 56, 57) ----------------------------------------------------------------

void MaskGirlGhost::PowderCome() {
    // The marker keeps this place for the jar and the spoon too: JarCome and SpoonCome aim at it
    // without setting it again. It next moves in CreamHandCome.
    TargetMarker1->setPosition(CreamMix->position());
    TouchEnabled = 1;
    ToolState = 55;
    GlideTo(PowderBowl, TargetMarker1, 40);
}

void MaskGirlGhost::PowderPick() {
    if (!CommonPick(PowderBowl, 56)) return;
    PowderBowlBack->setVisible(false);
    ToolHome = designToScreen(Vec2{125, 460});
}

// Holds the bowl 100 above the finger and waits for its box to meet the marker. State 57 has no
// row in the touch tables, so the rest of the drag and its release leave the running pour alone.
void MaskGirlGhost::YellowPowder_Method() {
    PowderBowl->setPosition(TouchPoint + Vec2{0, 100});
    if (!touches(PowderBowl, TargetMarker1)) return;
    ToolState = 57;
    Intersects_Sound();
    // The bowl and the lump run two separate sequences that must stay in step. The bowl jumps for
    // 0.5 s and tilts for 0.5 s, so its fill vanishes at 1.0 s, just when the lump appears; the
    // lump lands at 1.5 s, together with the particle. A change to one duration needs the matching
    // change in the other.
    PowderBowl->runAction(act::sequence({
        act::jumpTo(0.5f, designToScreen(Vec2{475, 531}), 100, 1),
        act::rotateTo(0.5f, -60),
        act::call([this] { PowderBowlFill->setVisible(false); }),
        act::delay(0.5f),
        act::call([this] {
            const Vec2 t = TargetMarker1->position();
            ToolCompleteParticle({t.x, t.y + 50}, 0.8f, 0, "All_tool_final_vq.plist");
        }),
        act::rotateTo(0.5f, 0),
        FlyHomeAction(),
        act::call([this] {
            PowderBowlBack->setVisible(true);
            ToolCome(19, 0);
        }),
    }));
    const Vec2 into = BowlPowder->position() + Vec2{0, 50};
    // The delay of 1 s covers the bowl's jump and tilt. The growing of BowlPowder runs on that
    // node itself, so it goes on after the lump's own sequence has ended.
    PowderLump->runAction(act::sequence({
        act::delay(1),
        act::show(),
        act::spawn({act::jumpTo(0.5f, into, 100, 1), act::call([] { PlayOnce("pour_seeds.mp3"); })}),
        act::hide(),
        act::call([this] { BowlPowder->runAction(act::scaleTo(0.2f, 1)); }),
    }));
}

void MaskGirlGhost::PowderRelease() {
    // PowderPick hid the back piece, so it is handed over here along with the bowl; the jar and
    // the spoon have no such partner and pass nullptr.
    EarlyRelease(55, PowderBowl, false, PowderBowlBack, [this] { GlideTo(PowderBowl, TargetMarker1, 40); });
}

// --- step 19: the green liquid (58, 59, 60) ------------------------------------------------------------

void MaskGirlGhost::JarCome() {
    TouchEnabled = 1;
    ToolState = 58;
    GlideTo(LiquidJar, TargetMarker1, 40);
}

void MaskGirlGhost::JarPick() {
    if (!CommonPick(LiquidJar, 59)) return;
    LiquidJar->setTexture("MGM_Cream_Liqwid_Use_1.png");
    // 10 right of and below its first place: after its first flight home the jar stands there.
    ToolHome = designToScreen(Vec2{665, 465});
}

void MaskGirlGhost::GreenLiquid_Method() {
    LiquidJar->setPosition(TouchPoint + Vec2{0, 100});
    if (!touches(LiquidJar, TargetMarker1)) return;
    // State 60 has no table row, which blocks JarRelease once the pour has begun. Step 20 is
    // started from the pour's callback, after the jar has its resting texture again.
    ToolState = 60;
    Intersects_Sound();
    PourIntoBowl(LiquidJar, {513, 563}, -60, "pour_water.mp3", LiquidPourEffect, BowlLiquid, [this] {
        LiquidJar->setTexture("MGM_Cream_Liqwid_Thumb.png");
        ToolCome(20, 0);
    });
}

void MaskGirlGhost::JarRelease() {
    EarlyRelease(58, LiquidJar, false, nullptr, [this] {
        LiquidJar->setTexture("MGM_Cream_Liqwid_Thumb.png");
        GlideTo(LiquidJar, TargetMarker1, 40);
    });
}

// --- step 20: the spoon and the stir (61 to 66) -----------------------------------------------------------

void MaskGirlGhost::SpoonCome() {
    TouchEnabled = 1;
    ToolState = 61;
    // Reset here and not in StirPick, so a stir that is broken off and taken up again goes on with
    // the same count.
    StrokeCount = 0;
    GlideTo(MixSpoon, TargetMarker1, 40);
}

void MaskGirlGhost::SpoonPick() {
    if (!CommonPick(MixSpoon, 62)) return;
    MixSpoon->setTexture("MGM_Cream_Spoon_2.png");
    ToolHome = designToScreen(Vec2{180, 110});
}

// Places the spoon in the bowl but does not stir yet. After contact, state 63 ignores touches for
// 1 s, 0.5 s of jump and 0.5 s of pause; then state 64 makes the spoon ready for a second grab by
// StirPick.
void MaskGirlGhost::SpoonSet_Method() {
    MixSpoon->setPosition(TouchPoint + Vec2{0, 200});
    if (!touches(MixSpoon, TargetMarker1)) return;
    ToolState = 63;
    Intersects_Sound();
    MixSpoon->runAction(act::sequence({
        act::jumpTo(0.5f, designToScreen(Vec2{378, 415}), 100, 1),
        act::call([this] {
            MixingBowlFront->setLocalZ(MixSpoon->localZ() + 1);   // the bowl's front now covers the spoon
            MixSpoon->setTexture("MGM_Cream_Spoon_1.png");
            const Vec2 t = TargetMarker1->position();
            ToolCompleteParticle({t.x, t.y + 50}, 0.8f, 0, "All_tool_final_vq.plist");
        }),
        act::delay(0.5f),
        act::call([this] {
            const Vec2 s = MixSpoon->position();
            TwoWayMove({s.x - 150, s.y}, {s.x + 200, s.y}, 0, 0, 1, -1);
            // TouchBegan looks for a pick only while the gate is open, so the gate and the ready
            // value are set together.
            TouchEnabled = 1;
            ToolState = 64;
        }),
    }));
}

void MaskGirlGhost::SpoonRelease() {
    EarlyRelease(61, MixSpoon, false, nullptr, [this] {
        MixSpoon->setTexture("MGM_Cream_Spoon_Thumb.png");
        GlideTo(MixSpoon, TargetMarker1, 40);
    });
}

// A touch beside the spoon changes nothing: the gate stays open and the state stays 64, so the
// next touch can try again.
void MaskGirlGhost::StirPick() {
    if (!MixSpoon->boundingBox().contains(TouchPoint)) return;
    TouchEnabled = 0;
    ToolState = 65;
    PlayOnce("button_touch.mp3");
    HideHintHand();
    ProgressPanel_Come(0);
}

// Moves the spoon within the bowl and uses the counter's opacity as the measure of work done, one
// unit for every second touching move. From 255 down to 15 that takes 240 units or 480 moves, and
// the bar gains 240 times 0.41, about 98. It returns true on the moves between units as well, so
// callers must bear being run twice with the same opacity.
bool MaskGirlGhost::StirMove(eng::Sprite* spoon, eng::Sprite* counter) {
    // Each clamp puts the spoon 5 to 7 inside the bound it tests.
    Vec2 p = TouchPoint;
    if (p.x > 470) p.x = 465;
    if (p.x < 275) p.x = 280;
    if (p.y > 427) p.y = 420;
    if (p.y < 355) p.y = 360;
    spoon->setPosition(p);
    // The counter's box counts also while it is hidden.
    if (!touches(spoon, counter) || counter->opacity() <= 14) return false;
    RubSound("butter_apply.mp3", 1.15f);
    // The count is read before it is raised: 0 lowers nothing, 1 lowers the opacity, 2 lowers
    // nothing, and so on.
    if (StrokeCount++ % 2 == 1) {
        counter->setOpacity(counter->opacity() - 1);
        AddRub(0.41);
    }
    return true;
}

// Derives the look of the cream from the opacity left on BowlPowder, which stays the counter after
// it has been hidden. At 255 nothing changes; 254 brings the first mix, 190 the second, 126 the
// third and 62 the fourth. At 15 the last texture is set and the code goes on to finish the step.
void MaskGirlGhost::Spoon_Method() {
    if (!StirMove(MixSpoon, BowlPowder)) return;
    const int o = BowlPowder->opacity();
    if (o >= 191 && o <= 254) {
        CreamMix->setTexture("MGM_Cream_mix_1.png");
        CreamMix->setPosition(designToScreen(Vec2{384, 260}));
        BowlPowder->setVisible(false);
        BowlLiquid->setVisible(false);
    } else if (o >= 127 && o <= 190) {
        CreamMix->setTexture("MGM_Cream_mix_2.png");
        CreamMix->setPosition(designToScreen(Vec2{384, 290}));
    } else if (o >= 63 && o <= 126) {
        CreamMix->setTexture("MGM_Cream_mix_3.png");
    } else if (o >= 15 && o <= 62) {
        CreamMix->setTexture("MGM_Cream_mix_4.png");
    }
    if (o > 15) return;
    // Zero is below the limit of 14 in StirMove, so the counter is spent. State 66 also ends the
    // drag, and the touch's end no longer reaches StirRelease, which would set 64 again.
    BowlPowder->setOpacity(0);
    ToolState = 66;
    StrokeCount = 0;
    StopRubSounds();
    // The single gains add up to only about 98, so the bar is filled by hand.
    RubProgress->setPercentage(100);
    ProgressPanel_Go(0.5f);
    MixSpoon->setTexture("MGM_Cream_Spoon_2.png");
    // SpoonSet_Method had put the bowl's front over the spoon; the order is turned round so that
    // the spoon leaves the bowl in front of it.
    MixSpoon->setLocalZ(MixingBowlFront->localZ() + 1);
    MixSpoon->runAction(act::sequence({FlyHomeAction(), act::call([this] {
                                           MixSpoon->setTexture("MGM_Cream_Spoon_Thumb.png");
                                           ToolOut(16, 0.2f);
                                       })}));
    const Vec2 t = TargetMarker1->position();
    ToolCompleteParticle({t.x, t.y + 50}, 0.8f, 0, "All_tool_final_vq.plist");
}

void MaskGirlGhost::StirRelease() {
    // No flight home: the spoon stays in the bowl and the count is kept.
    TouchEnabled = 1;
    // Back to the ready value of StirPick, and the hint starts from wherever the spoon was left.
    ToolState = 64;
    StopRubSounds();
    const Vec2 s = MixSpoon->position();
    TwoWayMove({s.x - 150, s.y}, {s.x + 200, s.y}, 0, 0, 1, -1);
}

void MaskGirlGhost::CreamTableOut(float delay) {
    WhiteFlash->runAction(act::sequence({act::delay(delay), act::fadeTo(0.5f, 255), act::delay(0.2f), act::fadeTo(0.5f, 0)}));
    // The flash is fully white from 0.5 to 0.7 s after the delay, so 0.6 falls inside that span
    // and the table vanishes unseen. Anyone changing the fade or the hold must keep this moment
    // between the two.
    WhileWhite(delay + 0.6f, [this] {
        for (eng::Sprite* s : {CreamTable, MixingBowlBack, MixingBowlFront, CreamMix, MixSpoon, LiquidJar, PowderBowl})
            s->setVisible(false);
        ToolCome(21, 0);
    });
}

// --- step 21: the cream on the face (67, 68, 69) -----------------------------------------------------------

void MaskGirlGhost::CreamHandCome() {
    CreamHand->setVisible(true);
    TargetMarker1->setPosition(designToScreen(Vec2{387, 500}));
    // Three times the usual size makes a broad area of the face count as contact. CreamHand_Method
    // sets the scale back to 1 when the step is done, since later steps use the same marker.
    TargetMarker1->setScale(designScale(3));
    TouchEnabled = 1;
    ToolState = 67;
    StrokeCount = 0;
    GlideTo(CreamHand, TargetMarker1, 40, 1);   // the flash is still on
}

void MaskGirlGhost::CreamHandPick() {
    if (!CommonPick(CreamHand, 68)) return;
    ToolHome = designToScreen(Vec2{670, 125});
    ProgressPanel_Come(0);
}

// Every second touching move adds 0.003 to the alpha of the cream slot. From 0 to 0.99 that is
// about 330 gains or 660 moves, and the bar gains 0.3 each time, about 99. The slot and the bar
// are then set to their full values, so rounding in the sums does not show.
void MaskGirlGhost::CreamHand_Method() {
    CreamHand->setPosition(TouchPoint + Vec2{0, 100});
    if (!touches(CreamHand, TargetMarker1)) return;
    RubSound("BB_Cream.mp3", 1.06f);
    if (SlotAlpha(GhostSkeleton, "Face_Cream") >= 0.99f) return;
    if (StrokeCount++ % 2 != 1) return;
    AddSlotAlpha(GhostSkeleton, "Face_Cream", 0.003);
    AddRub(0.3);
    if (SlotAlpha(GhostSkeleton, "Face_Cream") < 0.99f) return;
    ToolState = 69;
    StrokeCount = 0;
    SetSlotAlpha(GhostSkeleton, "Face_Cream", 1);
    TargetMarker1->setScale(designScale(1));
    StopRubSounds();
    RubProgress->setPercentage(100);
    ProgressPanel_Go(0.5f);
    FlyHome(CreamHand, false, [this] { ToolOut(17, 0.2f); });
    ToolCompleteParticle(TargetMarker1->position(), 1, 0, "All_tool_final_vq.plist");
}

void MaskGirlGhost::CreamHandRelease() {
    // The panel stays in; the glide comes back at once this time.
    EarlyRelease(67, CreamHand, false, nullptr, [this] { GlideTo(CreamHand, TargetMarker1, 40); });
}

// --- departure 17 and step 22: the normal girl, then the mask table ------------------------------------------

void MaskGirlGhost::NormalGirlFlash(float delay) {
    SlideOut(CreamHand, {}, 1000, delay, nullptr);
    // The hand has 1 s to slide out before the flash begins, and the girls change places 0.6 s
    // into it. Showing one and hiding the other in a single callback leaves no frame with both or
    // neither.
    Flash(delay + 1, [this] { ToolCome(22, 0); });
    WhileWhite(delay + 1.6f, [this] {
        NormalGirlSkeleton->setVisible(true);
        GhostSkeleton->setVisible(false);
    });
}

void MaskGirlGhost::MaskTableCome(float delay) {
    // The normal girl is not hidden here. The table's nodes are only shown over the scene, and
    // hiding them again in MaskMakingProcess brings her back.
    Flash(delay + 0.5f, [this] { ToolCome(23, 0); });
    WhileWhite(delay + 1.1f, [this] {
        for (eng::Sprite* s : {MaskTable, MaskBoxThumb, MaskBowlBack, MaskBowlFront, MaskMixSpoon, FlourBag, WaterJug})
            s->setVisible(true);
    });
}
