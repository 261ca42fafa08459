// Level 4 steps 23 to 28, the end of the level: flour and water are stirred into a paste that
// fills the mask box, a sheet of paper is laid on it and tapped three times, and a drill carves
// the mask wherever it goes. Once all 77 points of the outline and holes are drilled, the
// makeover music starts and, under a last flash, the girl wears the mask before the finale.
#include <cmath>

#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/common/paint_stroke.h"
#include "levels/mask_girl/MaskGirlGhost.h"

using eng::Vec2;
namespace act = eng::act;

namespace {
// Runs the mask making as a chain in which each finished step starts the next through ToolCome or
// ToolOut. Flour, water and spoon follow the pattern of ready, dragging and locked values of
// ToolState, and the paste is stirred with StirMove. The box and the paper add plain taps, for
// which TouchEnabled decides when a tap counts. The drill uses TargetMarker1 as its own tip
// instead of a goal, paints into the stencil of MaskClip and counts markers. Its completion leads
// to the flash in which MaskMakingProcess clears the table and puts the mask on the girl.
bool touches(const eng::Node* a, const eng::Node* b) { return a->boundingBox().intersects(b->boundingBox()); }

// Where the drill's tip stands above the finger, and the radius of one carved dot.
constexpr float kDrillTip = 245;
// The radius passed to paintStroke. Dots lie far closer together than their width of 60, so they
// join into a band.
constexpr float kDotRadius = 30;
}  // namespace

// --- step 23: the flour (70, 71, 72) ---------------------------------------------------------------

void MaskGirlGhost::FlourCome() {
    // Water and spoon aim at this same place, as WaterCome and MaskSpoonCome do not set the
    // marker. FilledBowlCome is the next to move it.
    TargetMarker1->setPosition(MaskBowlFlour->position());
    TouchEnabled = 1;
    ToolState = 70;
    GlideTo(FlourBag, TargetMarker1, 40);
}

void MaskGirlGhost::FlourPick() {
    if (!CommonPick(FlourBag, 71)) return;
    FlourBag->setTexture("MGM_Mask_Flour_Use.png");
    ToolHome = designToScreen(Vec2{650, 165});
}

void MaskGirlGhost::MaskPowder_Method() {
    FlourBag->setPosition(TouchPoint + Vec2{0, 100});
    if (!touches(FlourBag, TargetMarker1)) return;
    // State 72 has no table row, so lifting the finger now cannot call FlourRelease and pull the
    // bag out of its pour.
    ToolState = 72;
    Intersects_Sound();
    PourIntoBowl(FlourBag, {512, 620}, -80, "pour_seeds.mp3", FlourPourEffect, MaskBowlFlour, [this] {
        FlourBag->setTexture("MGM_Mask_Flour_thumbr.png");
        ToolCome(24, 0);
    });
}

void MaskGirlGhost::FlourRelease() {
    // FlourPick changed the texture for the hand, so the way back must restore the thumb picture.
    // WaterRelease has no such line because WaterPick keeps the jug's texture.
    EarlyRelease(70, FlourBag, false, nullptr, [this] {
        FlourBag->setTexture("MGM_Mask_Flour_thumbr.png");
        GlideTo(FlourBag, TargetMarker1, 40);
    });
}

// --- step 24: the water (73, 74, 75) --------------------------------------------------------------

void MaskGirlGhost::WaterCome() {
    TouchEnabled = 1;
    ToolState = 73;
    GlideTo(WaterJug, TargetMarker1, 40);
}

void MaskGirlGhost::WaterPick() {
    if (!CommonPick(WaterJug, 74)) return;
    ToolHome = designToScreen(Vec2{650, 495});
}

void MaskGirlGhost::MaskWater_Method() {
    WaterJug->setPosition(TouchPoint + Vec2{0, 100});
    if (!touches(WaterJug, TargetMarker1)) return;
    ToolState = 75;
    Intersects_Sound();
    PourIntoBowl(WaterJug, {547, 550}, -80, "pour_water.mp3", WaterPourEffect, MaskBowlWater, [this] { ToolCome(25, 0); });
}

void MaskGirlGhost::WaterRelease() {
    EarlyRelease(73, WaterJug, false, nullptr, [this] { GlideTo(WaterJug, TargetMarker1, 40); });
}

// --- step 25: the paste and the box tap (76 to 82) --------------------------------------------------

void MaskGirlGhost::MaskSpoonCome() {
    TouchEnabled = 1;
    ToolState = 76;
    // Counted from here over the whole stir; MaskStirPick and MaskStirRelease leave it as it is.
    StrokeCount = 0;
    GlideTo(MaskMixSpoon, TargetMarker1, 40);
}

void MaskGirlGhost::MaskSpoonPick() {
    if (!CommonPick(MaskMixSpoon, 77)) return;
    MaskMixSpoon->setTexture("MGM_Cream_Spoon_2.png");
    ToolHome = designToScreen(Vec2{180, 110});
}

// Sets the spoon into the bowl and then hands over to a second grab. State 78 ignores touches
// during the 0.5 s jump and the 0.5 s pause, after which 79 lets MaskStirPick take the spoon.
void MaskGirlGhost::MaskSpoonSet_Method() {
    MaskMixSpoon->setPosition(TouchPoint + Vec2{0, 200});
    if (!touches(MaskMixSpoon, TargetMarker1)) return;
    ToolState = 78;
    Intersects_Sound();
    MaskMixSpoon->runAction(act::sequence({
        act::jumpTo(0.5f, designToScreen(Vec2{378, 415}), 100, 1),
        act::call([this] {
            // Puts the bowl's front one step above the spoon, so the spoon seems to stand inside
            // the bowl while it is stirred.
            MaskBowlFront->setLocalZ(MaskMixSpoon->localZ() + 1);
            MaskMixSpoon->setTexture("MGM_Cream_Spoon_1.png");
            const Vec2 t = TargetMarker1->position();
            ToolCompleteParticle({t.x, t.y + 50}, 0.8f, 0, "All_tool_final_vq.plist");
        }),
        act::delay(0.5f),
        act::call([this] {
            const Vec2 s = MaskMixSpoon->position();
            TwoWayMove({s.x - 150, s.y}, {s.x + 200, s.y}, 0, 0, 1, -1);
            TouchEnabled = 1;
            ToolState = 79;
        }),
    }));
}

void MaskGirlGhost::MaskSpoonRelease() {
    EarlyRelease(76, MaskMixSpoon, false, nullptr, [this] {
        MaskMixSpoon->setTexture("MGM_Cream_Spoon_Thumb.png");
        GlideTo(MaskMixSpoon, TargetMarker1, 40);
    });
}

// Only a touch on the spoon starts the stir. State 80 then sends each move to MaskSpoon_Method,
// and the end of the touch to MaskStirRelease.
void MaskGirlGhost::MaskStirPick() {
    if (!MaskMixSpoon->boundingBox().contains(TouchPoint)) return;
    TouchEnabled = 0;
    ToolState = 80;
    PlayOnce("button_touch.mp3");
    HideHintHand();
    ProgressPanel_Come(0);
}

// Works like Spoon_Method, with the opacity of MaskBowlWater as the counter. From 255 the first
// change comes at 190, after 65 units or 130 touching moves, and hides the water; it still counts
// on while hidden. The flour texture changes again at 126 and 62, and 15 ends the stir.
void MaskGirlGhost::MaskSpoon_Method() {
    if (!StirMove(MaskMixSpoon, MaskBowlWater)) return;
    // The paste keeps its flour texture until 190, where the cream changed already at 254.
    const int o = MaskBowlWater->opacity();
    if (o >= 127 && o <= 190) {
        MaskBowlFlour->setTexture("MGM_Mask_Flour_2.png");
        MaskBowlWater->setVisible(false);
    } else if (o >= 63 && o <= 126) {
        MaskBowlFlour->setTexture("MGM_Mask_Flour_3.png");
    } else if (o >= 15 && o <= 62) {
        MaskBowlFlour->setTexture("MGM_Mask_Flour_4.png");
    }
    if (o > 15) return;
    MaskBowlWater->setOpacity(0);
    // Unlike the locked values elsewhere, 81 is already the ready value of BoxTap. The gate,
    // closed since MaskStirPick, is what keeps taps out until the spoon is home and the arrow
    // points at the box.
    ToolState = 81;
    StrokeCount = 0;
    StopRubSounds();
    RubProgress->setPercentage(100);
    ProgressPanel_Go(0.5f);
    MaskMixSpoon->setTexture("MGM_Cream_Spoon_2.png");
    // Lifts the spoon over the bowl's front again before it flies out.
    MaskMixSpoon->setLocalZ(MaskBowlFront->localZ() + 1);
    MaskMixSpoon->runAction(act::sequence({FlyHomeAction(), act::call([this] {
                                               MaskMixSpoon->setTexture("MGM_Cream_Spoon_Thumb.png");
                                               ArrowIndication(MaskBoxThumb->position() + Vec2{55, 90}, 0, 1, -1, 1);
                                               TouchEnabled = 1;
                                           })}));
    const Vec2 t = TargetMarker1->position();
    ToolCompleteParticle({t.x, t.y + 50}, 0.8f, 0, "All_tool_final_vq.plist");
}

void MaskGirlGhost::MaskStirRelease() {
    TouchEnabled = 1;
    // Value 79 makes the spoon ready for the next grab. The water keeps the opacity reached, so no
    // stirring is lost.
    ToolState = 79;
    StopRubSounds();
    const Vec2 s = MaskMixSpoon->position();
    TwoWayMove({s.x - 150, s.y}, {s.x + 200, s.y}, 0, 0, 1, -1);
}

// A tap beside the box leaves the gate open and the state at 81, so it can be repeated. A hit
// closes both, and state 82 has no table row.
void MaskGirlGhost::BoxTap() {
    if (!MaskBoxThumb->boundingBox().contains(TouchPoint)) return;
    TouchEnabled = 0;
    ToolState = 82;
    PlayOnce("button_touch.mp3");
    ParkArrow(1);
    ToolCome(26, 0);
}

// --- step 26: the paste into the box (83, 84, 85) ---------------------------------------------------

void MaskGirlGhost::FilledBowlCome(float delay) {
    TargetMarker1->setPosition(designToScreen(Vec2{378, 622}));
    // The ready value 83 is set in the flash's own callback, not in the swap below, so the bowl
    // cannot be picked at the moment it is first made visible.
    Flash(delay, [this] {
        GlideTo(FilledBowl, TargetMarker1, 0);
        TouchEnabled = 1;
        ToolState = 83;
    });
    WhileWhite(delay + 0.6f, [this] {
        // MaskBowlWater is absent from this list because the stir hid it already. The small box is
        // replaced by MaskBox and its rim in the same callback.
        for (eng::Sprite* s : {MaskBoxThumb, MaskMixSpoon, WaterJug, FlourBag, MaskBowlFlour, MaskBowlBack, MaskBowlFront})
            s->setVisible(false);
        for (eng::Sprite* s : {MaskBox, MaskBoxRim, FilledBowl}) s->setVisible(true);
    });
}

void MaskGirlGhost::FilledBowlPick() {
    if (!CommonPick(FilledBowl, 84)) return;
    ToolHome = designToScreen(Vec2{610, 160});
}

// Tips the bowl over the box. Counted from contact, the jump ends at 0.5 s and the tilt at 1.0 s,
// the paste runs until 2.5 s, and the bowl is upright again at 3.0 s before it flies home. State
// 85 has no table row, so touches change nothing meanwhile.
void MaskGirlGhost::BoxBowl_Method() {
    FilledBowl->setPosition(TouchPoint + Vec2{0, 100});
    if (!touches(FilledBowl, TargetMarker1)) return;
    ToolState = 85;
    Intersects_Sound();
    FilledBowl->runAction(act::sequence({
        act::jumpTo(0.5f, designToScreen(Vec2{490, 830}), 100, 1),
        act::call([this] { MaskBoxRim->setLocalZ(BowlPourEffect->localZ() + 1); }),
        act::rotateTo(0.5f, -60),
        act::call([this] {
            // The id is kept because the callback after the pour needs it to stop this sound.
            LoopSoundId = eng::audio().play("pour_seeds.mp3", true, 1.0f);
            BowlPourEffect->setVisible(true);
            // The content shrinks and the box fills over the same 1.5 s, and the delay that
            // follows must be as long or the stream would stop too early or too late.
            FilledBowlContent->runAction(act::scaleTo(1.5f, 0));
            MaskBoxFill->runAction(act::progressTo(1.5f, 100));
        }),
        act::delay(1.5f),
        act::call([this] {
            eng::audio().stop(LoopSoundId);
            BowlPourEffect->setVisible(false);
            const Vec2 t = TargetMarker1->position();
            ToolCompleteParticle({t.x, t.y + 50}, 0.8f, 0, "All_tool_final_vq.plist");
            // The rim now lies above the stream, so the bowl is lifted over the rim for its way
            // back.
            FilledBowl->setLocalZ(MaskBoxRim->localZ() + 1);
        }),
        act::rotateTo(0.5f, 0),
        FlyHomeAction(),
        act::call([this] { ToolOut(18, 0.2f); }),
    }));
}

void MaskGirlGhost::FilledBowlRelease() {
    EarlyRelease(83, FilledBowl, false, nullptr, [this] { GlideTo(FilledBowl, TargetMarker1, 0); });
}

void MaskGirlGhost::BoxFlash(float delay) {
    SlideOut(FilledBowl, {}, 1000, delay, nullptr);
    Flash(delay + 1, [this] { ToolCome(27, 0); });
    WhileWhite(delay + 1.6f, [this] {
        // Rim and fill are separate nodes needed only for the pour; from here the new texture of
        // MaskBox stands for the filled box.
        MaskBoxRim->setVisible(false);
        MaskBoxFill->setVisible(false);
        MaskBox->setTexture("MGM_BOX_Mask_1.png");
    });
}

// --- step 27: the paper (86, 87, 88) ------------------------------------------------------------------

void MaskGirlGhost::PaperCome(float delay) {
    TargetMarker1->setPosition(designToScreen(Vec2{384, 645}));
    SlideIn(PaperThumb, {}, delay, [this] {
        // The gate and the ready value wait for the slide to end, so the sheet cannot be taken
        // while it is still moving in.
        TouchEnabled = 1;
        ToolState = 86;
        GlideTo(PaperThumb, TargetMarker1, 0);
    });
}

// Swaps the small picture for PaperTool at the same spot, so the change does not jump. The home is
// read from the thumb, not from a fixed point, and PaperRelease brings the thumb back.
void MaskGirlGhost::PaperPick() {
    if (!CommonPick(PaperThumb, 87)) return;
    PaperThumb->setVisible(false);
    PaperTool->setPosition(PaperThumb->position());
    PaperTool->setVisible(true);
    ToolHome = PaperThumb->position();
}

// The sheet sits right at the finger, without the offset other tools have. On contact it jumps to
// the exact place of CarvedPaper, which must match because Drill_Method later hides the sheet to
// leave the carved one.
void MaskGirlGhost::Paper_Method() {
    PaperTool->setPosition(TouchPoint);
    if (!touches(PaperTool, TargetMarker1)) return;
    ToolState = 88;
    Intersects_Sound();
    PaperTool->runAction(act::sequence({
        act::jumpTo(0.5f, CarvedPaper->position(), 100, 1),
        act::call([this] { ToolCompleteParticle(CarvedPaper->position(), 1, 0, "All_tool_final_vq.plist"); }),
        act::delay(1),
        act::call([this] {
            // State 88 is the ready value of PaperTap, so opening the gate here, 1.5 s after
            // contact, is what starts the taps.
            TouchEnabled = 1;
            ArrowIndication(PaperTool->position() + Vec2{55, 270}, 0, 1, -1, 1);
        }),
    }));
}

void MaskGirlGhost::PaperRelease() {
    EarlyRelease(86, PaperTool, true, PaperThumb, [this] { GlideTo(PaperThumb, TargetMarker1, 0); });
}

// Keeps its progress in the tag of PaperTool while ToolState stays at 88. A fresh sheet has tag
// -1; the first tap makes it 2, the second 3 and the third 4, each with its own texture. The gate
// is closed for 1 s after every tap, which stops a quick double tap from skipping a picture.
void MaskGirlGhost::PaperTap() {
    struct Tap { int tag; int next; const char* texture; };
    static constexpr Tap kTaps[] = {{-1, 2, "MGM_Mask_Paper_2.png"}, {2, 3, "MGM_Mask_Paper_3.png"}, {3, 4, "MGM_Mask_Paper_4.png"}};
    if (!PaperTool->boundingBox().contains(TouchPoint)) return;
    const Tap* tap = nullptr;
    for (const Tap& t : kTaps)
        if (t.tag == PaperTool->tag()) tap = &t;
    if (!tap) return;   // tag 4: the three taps are done
    TouchEnabled = 0;
    PlayOnce("button_touch.mp3");
    ParkArrow(1);
    PaperTool->setTag(tap->next);
    PaperTool->setTexture(tap->texture);
    PlayOnce("machine_swipe.mp3");
    ToolCompleteParticle(PaperTool->position(), 1, 0.5f, "All_tool_final_vq.plist");
    const int done = tap->next;
    // The wait runs on SoundGateNode, apart from the sheet's own actions. After tag 4 the gate is
    // left closed and step 28 begins.
    SoundGateNode->runAction(act::sequence({act::delay(1), act::call([this, done] {
                                                if (done == 4) {
                                                    ToolCome(28, 0);
                                                    return;
                                                }
                                                TouchEnabled = 1;
                                                // The arrow moves down with each stage: 270 above
                                                // the sheet's position at first, 170 after the first
                                                // tap and 40 after the second.
                                                const float up = done == 2 ? 170 : 40;
                                                ArrowIndication(PaperTool->position() + Vec2{55, up}, 0, 1, -1, 1);
                                            })}));
}

// --- step 28: the drill (89, 90, 91) ----------------------------------------------------------------------

void MaskGirlGhost::DrillCome(float delay) {
    // Cleared once as the drill arrives. DrillPick does not touch it, so lifting the drill costs
    // no progress.
    HitCount = 0;
    SlideIn(DrillTool, {}, delay, [this] {
        TouchEnabled = 1;
        ToolState = 89;
        HandMethod(17);
    });
}

void MaskGirlGhost::DrillPick() {
    if (!CommonPick(DrillTool, 90)) return;
    ToolHome = designToScreen(Vec2{690, 135});
}

// Carves along the finger's path and counts the markers reached. The tool is drawn 150 above the
// finger and the tip marker 245 above it, so the tip lies 95 above the tool's position. One move
// can both paint a stretch and drill several markers.
void MaskGirlGhost::Drill_Method() {
    const Vec2 T = StrokePoint, P = PrevTouchPoint;
    DrillTool->setPosition(TouchPoint + Vec2{0, 150});
    TargetMarker1->setPosition(TouchPoint + Vec2{0, kDrillTip});   // the drill's tip
    if (touches(TargetMarker1, CarvedPaper)) {
        RubSound("drill_sound.mp3", 0.52f);
        // A trail of dots one unit apart from the tip back toward where it was; none when the
        // finger did not move.
        const float L = std::hypot(P.x - T.x, P.y - T.y);
        const Vec2 tip{0, kDrillTip};
        // Guards the division by L below. The function gives the new tip at u = 0 and the previous
        // tip at u = L; with L = 10, u = 5 is the point halfway between them.
        if (L > 0) {
            DrillStencil->setScale(1);
            paintStroke(MaskClip, kDotRadius, {T + tip, P + tip, L},
                        [&](double u) { return T + (P - T) * (static_cast<float>(u) / L) + tip; });
        }
    }
    // Markers count whether or not the tip is over the paper.
    for (int m = 1; m <= 77; ++m) {
        if (DrillMarker[m]->tag() != -1 || !touches(DrillMarker[m], TargetMarker1)) continue;
        DrillMarker[m]->setTag(100);
        // Compares before raising: the 76th marker sees 75 and goes on, the 77th sees 76 and falls
        // through to the finish.
        if (HitCount++ < 76) continue;
        // The 77th marker: the mask is carved.
        HitCount = 0;
        ToolState = 91;
        StopRubSounds();
        PaperTool->setVisible(false);
        DrillStencil->clear();
        MaskClip->setInverted(true);   // an empty inverted stencil shows the whole carved paper
        DrillTool->runAction(act::sequence({FlyHomeAction(), act::call([this] { ToolOut(19, 0.2f); })}));
        ToolCompleteParticle(CarvedPaper->position(), 1, 0, "All_tool_final_vq.plist");
        // Leaves at once, since the count is back at 0 and the step is finished.
        return;
    }
}

void MaskGirlGhost::DrillRelease() {
    // The dots drawn and the markers drilled stay.
    StopRubSounds();
    EarlyRelease(89, DrillTool, false, nullptr, [this] { HandMethod(17); });
}

void MaskGirlGhost::DrillOut(float delay) {
    SlideOut(DrillTool, {}, 1000, delay, nullptr);
    // A level that runs without its coin panel still reaches its makeover and its finale.
    if (CoinPanal_MaskGirlGhost) CoinPanal_MaskGirlGhost->Change_Sound();
    common14 = 1;
    Flash(delay + 1, [this] { ViewComplete(0); });
    // The swap comes 0.6 s into the flash, which itself waits 1 s for the drill to slide away.
    WhileWhite(delay + 1.6f, [this] { MaskMakingProcess(2); });
}

// Acts on stage 2 alone; any other number returns without effect. Hiding the table, the box and
// the carved paper uncovers the normal girl, who was left visible behind them, and the slot alpha
// of 1 puts the mask on her.
void MaskGirlGhost::MaskMakingProcess(int stage) {
    if (stage != 2) return;
    MaskTable->setVisible(false);
    MaskBox->setVisible(false);
    CarvedPaper->setVisible(false);
    SetSlotAlpha(NormalGirlSkeleton, "Mask", 1);
}
