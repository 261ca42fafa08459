// Level 4 steps 12 to 17: the bandages are tapped off, a lip guard rubs the lips clean, the
// glucose drip brings the skin colour back, the hair scissors cut along a fixed path under a
// white flash, and a roller smooths the skin before the view turns to the cream table.
#include <algorithm>
#include <cmath>

#include "app/design.h"
#include "levels/mask_girl/MaskGirlGhost.h"

using eng::Vec2;
namespace act = eng::act;

namespace {
// Tests overlap of bounding boxes. The unnamed namespace keeps it local to this source, so a
// function of the same name elsewhere doesn't clash.
bool touches(const eng::Node* a, const eng::Node* b) { return a->boundingBox().intersects(b->boundingBox()); }
}  // namespace

// --- step 12: bandages off (38, 39) ------------------------------------------------------------------

void MaskGirlGhost::BandagesOffCome() {
    // No tool slides in for this step, so touch opens at once instead of in a callback.
    TouchEnabled = 1;
    HitCount = 0;
    ToolState = 38;
    HandMethod(16);
    // The bandage sprite of step 9 is used again as the one that falls, and stays hidden until a
    // wound is tapped.
    BandageTool->setVisible(false);
}

// Takes off the bandage whose wound box holds the touch. Tag 250 comes from step 9, and 300 stops
// the same wound from being tapped twice.
void MaskGirlGhost::BandageOffTap() {
    int b = 0;
    for (int n = 1; n <= 3 && b == 0; ++n)
        if (WoundMarker[n]->tag() == 250 && WoundMarker[n]->boundingBox().contains(TouchPoint)) b = n;
    if (b == 0) return;
    TouchEnabled = 0;
    ToolState = 39;
    PlayOnce("button_touch.mp3");
    BandageOffIndex = b;
    ++HitCount;
    ParkArrow(b);
    WoundMarker[b]->setTag(300);
    // The slot is hidden and the loose sprite is put on the same wound, so the bandage seems to
    // come off and drop 1000 units in one second. The full 360 degree turn leaves the sprite at
    // its old angle for the next bandage.
    BandageHide();
    BandageTool->setPosition(WoundMarker[b]->position());
    BandageTool->runAction(act::sequence({
        act::show(),
        act::spawn({act::moveBy(1, {0, -1000}), act::rotateBy(1, 360),
                    act::call([] { PlayOnce("band_aid_place_on_body.mp3"); })}),
        act::call([this] {
            // After the third bandage touch stays off, and LipGuardCome turns it on again when its
            // tool has arrived.
            if (HitCount >= 3) {
                ToolCome(13, 0.5f);
                return;
            }
            // The arrows of the other wounds keep bouncing; nothing restarts the hint.
            TouchEnabled = 1;
            ToolState = 38;
        }),
    }));
    // The sequence above has only been started, so the particles appear at the tap and not after
    // the fall.
    ToolCompleteParticle(WoundMarker[b]->position(), 0.6f, 0, "All_tool_final_vq.plist");
}

void MaskGirlGhost::BandageHide() {
    // Crossed as step 9 showed them: wound n's bandage is slot "Bandage_" 4 - n.
    static const char* const kSlot[4] = {nullptr, "Bandage_3", "Bandage_2", "Bandage_1"};
    if (BandageOffIndex >= 1 && BandageOffIndex <= 3) SetSlotAlpha(GhostSkeleton, kSlot[BandageOffIndex], 0);
}

// --- step 13: the lip guard (40, 41, 42) ---------------------------------------------------------------

void MaskGirlGhost::LipGuardCome(float delay) {
    StrokeCount = 0;
    // In steps 6 to 8 this marker moved with the tool. Here it stays fixed on the lips and
    // TargetMarker2 follows the finger. It must be placed before GlideTo uses it as the end of the
    // hint.
    TargetMarker1->setPosition(designToScreen(Vec2{384, 386}));
    SlideIn(LipGuardThumb, {}, delay, [this] {
        TouchEnabled = 1;
        ToolState = 40;
        GlideTo(LipGuardThumb, TargetMarker1, 0);
    });
}

void MaskGirlGhost::LipGuardPick() {
    if (!CommonPick(LipGuardThumb, 41)) return;
    LipGuardThumb->setVisible(false);
    LipGuardTool->setPosition(LipGuardThumb->position());
    LipGuardTool->setVisible(true);
    ToolHome = LipGuardThumb->position();
    ProgressPanel_Come(0);
}

// Rubbing lowers the Lips slot by 0.004 on every second event over the marker. From 1 that takes
// 248 counts, and 248 * 0.4 = 99.2 goes to AddRub before the bar is set to 100.
void MaskGirlGhost::LipGard_Method() {
    LipGuardTool->setPosition(TouchPoint + Vec2{0, 100});
    TargetMarker2->setPosition(TouchPoint + Vec2{0, 150});
    if (!touches(TargetMarker2, TargetMarker1)) return;
    // Comes before the tests below, so the sound also follows strokes that don't count.
    RubSound("BB_Cream.mp3", 1.06f);
    if (SlotAlpha(GhostSkeleton, "Lips") <= 0.01f) return;
    if (StrokeCount++ % 2 != 1) return;
    AddSlotAlpha(GhostSkeleton, "Lips", -0.004);
    AddRub(0.4);
    // The limit lies just under 0.008, where the 248th step lands in 32-bit arithmetic. If that
    // step didn't finish the rub, the 0.01 test above would reject the next event and the step
    // could not end.
    if (SlotAlpha(GhostSkeleton, "Lips") > 0.007999f) return;
    ToolState = 42;
    StrokeCount = 0;
    SetSlotAlpha(GhostSkeleton, "Lips", 0);
    StopRubSounds();
    RubProgress->setPercentage(100);
    ProgressPanel_Go(0.5f);
    FlyHome(LipGuardTool, true, [this] {
        LipGuardThumb->setVisible(true);
        ToolOut(11, 0.2f);
    });
    ToolCompleteParticle(TargetMarker1->position(), 1, 0, "All_tool_final_vq.plist");
}

void MaskGirlGhost::LipGuardRelease() {
    // The rub sound is left to play out here, and the panel stays in.
    EarlyRelease(40, LipGuardTool, true, LipGuardThumb, [this] { GlideTo(LipGuardThumb, TargetMarker1, 0); });
}

// --- step 14: the glucose bottle (43, 44) ----------------------------------------------------------------

void MaskGirlGhost::GlucoseCome(float delay) {
    SlideIn(GlucoseThumb, {}, delay, [this] {
        TouchEnabled = 1;
        ToolState = 43;
        ArrowIndication(GlucoseThumb->position() + Vec2{55, 90}, 0, 1, -1, 1);
    });
}

// The bottle is not dragged. One tap ends the step and sends it out without delay.
void MaskGirlGhost::GlucoseTap() {
    if (!GlucoseThumb->boundingBox().contains(TouchPoint)) return;
    TouchEnabled = 0;
    ToolState = 44;
    PlayOnce("button_touch.mp3");
    ParkArrow(1);
    ToolOut(12, 0);
}

// --- step 15: the glucose drip and the skin colour (45, 46) -------------------------------------------------

void MaskGirlGhost::DripCome(float delay) {
    // A lambda, so that each node gets an action of its own. The stand and its tap use the same
    // delay and distance and so move as one. The move is relative: both must wait 1000 units to
    // the left of their place.
    auto move = [] { return act::easeBackOut(act::moveBy(1, {1000, 0})); };
    GlucoseDrip->runAction(act::sequence({act::delay(delay), act::spawn({move(), act::call([] { PlayOnce("ToolCome.mp3"); })}),
                                          act::call([this] {
                                              TouchEnabled = 1;
                                              ToolState = 45;
                                              ArrowIndication({285, 290}, 0, 1, -1, 1);
                                          })}));
    DripTap->runAction(act::sequence({act::delay(delay), move()}));
}

void MaskGirlGhost::DripTapTap() {
    if (!DripTap->boundingBox().contains(TouchPoint)) return;
    ToolState = 46;
    TouchEnabled = 0;
    ParkArrow(1);
    PlayOnce("band_aid.mp3");   // this tap has no button sound
    DripTap->setTexture("MGM_Glucose_Use_5.png");
    ToolCompleteParticle({287, 232}, 0.4f, 0, "All_tool_final_vq.plist");
    ToolOut(13, 0.5f);
}

// Runs the drip frames and the skin change side by side. The end of the frames stops the looping
// sound and calls the next tool, while the colour runs on its own 0.4 second timer.
void MaskGirlGhost::DripRun() {
    LoopSoundId = eng::audio().play("KZY_31719_V2injection.mp3", true, 1.0f);
    GlucoseDrip->runAction(act::sequence({Frames("MGM_Glucose_Use_%d.png", 1, 4, 1.0f), act::call([this] {
                                               eng::audio().stop(LoopSoundId);
                                               ToolCompleteParticle({389, 274}, 1.5f, 0, "All_tool_final_vq.plist");
                                               ToolCome(16, 0);
                                           })}));
    schedule("SkinColorChange", [this](float dt) { SkinColorChange(dt); }, 0.4f);
}

// Only the body slot is tested; the face rises and the lip slot falls by the same 0.1, so all
// three can be settled together. From 0 the body needs nine ticks to reach 0.9 and the following
// one sets the final values, about four seconds in all.
void MaskGirlGhost::SkinColorChange(float) {
    const float body = SlotAlpha(GhostSkeleton, "Skin_Ton_Body");
    if (body >= 0.9f && body != 1.0f) {
        unschedule("SkinColorChange");
        SetSlotAlpha(GhostSkeleton, "Skin_Ton_Body", 1);
        SetSlotAlpha(GhostSkeleton, "Skin_Ton_Face", 1);
        SetSlotAlpha(GhostSkeleton, "Lip_Gourd_Lips", 0);
        return;
    }
    AddSlotAlpha(GhostSkeleton, "Skin_Ton_Body", 0.1);
    AddSlotAlpha(GhostSkeleton, "Skin_Ton_Face", 0.1);
    AddSlotAlpha(GhostSkeleton, "Lip_Gourd_Lips", -0.1);
}

// --- step 16: the hair scissors (47 to 51) ---------------------------------------------------------------

void MaskGirlGhost::HairScissorCome(float delay) {
    // The drip leaves here, undoing the +1000 of DripCome. The scissors wait one more second so
    // that the two don't cross.
    SlideOut(GlucoseDrip, {DripTap}, -1000, delay, nullptr);
    TargetMarker1->setPosition(designToScreen(Vec2{292, 343}));
    SlideIn(HairScissorThumb, {}, delay + 1, [this] {
        TouchEnabled = 1;
        ToolState = 47;
        HairGuideLine->setVisible(true);
        GlideTo(HairScissorThumb, TargetMarker1, 0);
    });
}

void MaskGirlGhost::HairScissorPick() {
    if (!CommonPick(HairScissorThumb, 48)) return;
    HairScissorThumb->setVisible(false);
    HairScissorTool->setPosition(HairScissorThumb->position());
    HairScissorTool->setVisible(true);
    ToolHome = HairScissorThumb->position();
}

// Contact with the marker ends the drag. The scissors jump to the start of the cut and tilt, which
// takes one second, and only then is touch opened for the tap that HairCutTap expects.
void MaskGirlGhost::HairScissor_Method() {
    HairScissorTool->setPosition(TouchPoint + Vec2{0, 100});
    if (!touches(HairScissorTool, TargetMarker1)) return;
    ToolState = 49;
    Intersects_Sound();
    HairScissorTool->runAction(act::sequence({
        act::jumpTo(0.5f, designToScreen(Vec2{375.115f, 301.151f}), 100, 1),
        act::rotateTo(0.5f, -60),
        act::call([this] {
            TouchEnabled = 1;
            ArrowIndication(HairScissorTool->position() + Vec2{55, 90}, 0, 1, -1, 1);
        }),
    }));
}

void MaskGirlGhost::HairScissorRelease() {
    EarlyRelease(47, HairScissorTool, true, HairScissorThumb, [this] { GlideTo(HairScissorThumb, TargetMarker1, 0); });
}

void MaskGirlGhost::HairCutTap() {
    if (!HairScissorTool->boundingBox().contains(TouchPoint)) return;
    TouchEnabled = 0;
    ToolState = 50;
    PlayOnce("button_touch.mp3");
    ParkArrow(1);
    // Repeats without end while the path is walked, so ScissorMoveAction has to stop it, along
    // with the looping sound started below.
    HairScissorTool->runAction(act::repeatForever(Frames("MGM_scissor_Use_%d.png", 1, 2, 0.2f)));
    HairCutEffect->setVisible(true);
    LoopSoundId = eng::audio().play("Scissor_Kelo.mp3", true, 1.0f);
    ScissorMoveAction();
}

// Walks the 14 path points one segment per call, each call arranging the next. It ends when
// HairPathLeft runs out or no following point exists; the bound on k + 1 keeps both table reads
// inside the path.
void MaskGirlGhost::ScissorMoveAction() {
    const int k = HairPathIndex;
    HairPathIndex = k + 1;
    if (HairPathLeft > 0 && k >= 0 && k + 1 < 14) {
        --HairPathLeft;
        const Vec2 a = kHairPath[k].point, b = kHairPath[k + 1].point;
        // The longer axis sets the time at 300 units per second: a segment of 150 by 60 takes 150
        // / 300 = 0.5 seconds.
        const float d = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) / 300;
        // The turn begins when the move ends, which is also when the next segment is due, so the
        // blades turn during the first 0.1 seconds of the following move.
        HairScissorTool->runAction(act::sequence({act::moveTo(d, designToScreen(b)), act::rotateTo(0.1f, kHairPath[k + 1].angle)}));
        // Each segment is started from a closure on the background, so it counts from the next frame.
        Background->runAction(act::sequence({act::delay(d), act::call([this] { ScissorMoveAction(); })}));
        return;
    }
    ToolState = 51;
    HairGuideLine->setVisible(false);
    HairCutEffect->setVisible(false);
    SoundGateNode->stopAllActions();
    eng::audio().stop(LoopSoundId);
    // Must come before the texture and the flight: the endless frames would otherwise overwrite
    // the texture, and stopping later would cancel the flight as well.
    HairScissorTool->stopAllActions();
    HairScissorTool->setTexture("MGM_scissor_Use_2.png");
    FlyHome(HairScissorTool, true, [this] {
        HairScissorThumb->setVisible(true);
        ToolOut(14, 0.2f);
    });
}

// Three timers share one delay. With 0.2 the thumb leaves at 0.2, the flash starts at 1.2 and the
// hair slots are swapped at 1.8, under the white. If the timing of Flash changes, the 1.6 must
// follow.
void MaskGirlGhost::HairFlash(float delay) {
    SlideOut(HairScissorThumb, {}, 1000, delay, nullptr);
    Flash(delay + 1, [this] { ToolCome(17, 0); });
    GhostSkeleton->runAction(act::sequence({act::delay(delay + 1.6f), act::call([this] {
                                                SetSlotAlpha(GhostSkeleton, "New_hair", 1);
                                                SetSlotAlpha(GhostSkeleton, "Back_Hair", 0);
                                                SetSlotAlpha(GhostSkeleton, "Top_Hair", 0);
                                            })}));
}

// --- step 17: the roller (52, 53, 54) -----------------------------------------------------------------------

void MaskGirlGhost::RollerCome(float delay) {
    TargetMarker1->setPosition(designToScreen(Vec2{386, 507}));
    // Both markers are enlarged for this step, so strokes count over a wider area. StrokeCount
    // needs no reset: the lip guard left it at 0 and steps 14 to 16 don't use it.
    TargetMarker1->setScale(designScale(3));
    TargetMarker2->setScale(designScale(3));
    SlideIn(RollerThumb, {}, delay, [this] {
        TouchEnabled = 1;
        ToolState = 52;
        GlideTo(RollerThumb, TargetMarker1, 0);
    });
}

void MaskGirlGhost::RollerPick() {
    if (!CommonPick(RollerThumb, 53)) return;
    RollerThumb->setVisible(false);
    RollerTool->setPosition(RollerThumb->position());
    RollerTool->setVisible(true);
    ToolHome = RollerThumb->position();
    ProgressPanel_Come(0);
}

// Raises Skin_Smoothing by 0.003 on every second event over the marker. From 0 it takes about 330
// counts to reach 0.99, handing about 330 * 0.3 = 99 to AddRub.
void MaskGirlGhost::Roller_method() {
    RollerTool->setPosition(TouchPoint + Vec2{0, 100});
    TargetMarker2->setPosition(TouchPoint + Vec2{0, 150});
    if (!touches(TargetMarker2, TargetMarker1)) return;
    RubSound("BB_Cream.mp3", 1.06f);
    if (SlotAlpha(GhostSkeleton, "Skin_Smoothing") >= 0.99f) return;
    if (StrokeCount++ % 2 != 1) return;
    AddSlotAlpha(GhostSkeleton, "Skin_Smoothing", 0.003);
    AddRub(0.3);
    if (SlotAlpha(GhostSkeleton, "Skin_Smoothing") < 0.99f) return;
    ToolState = 54;
    StrokeCount = 0;
    SetSlotAlpha(GhostSkeleton, "Skin_Smoothing", 1);
    // The markers are shared with other steps, so their normal size is restored as soon as the rub
    // is complete.
    TargetMarker1->setScale(designScale(1));
    TargetMarker2->setScale(designScale(1));
    StopRubSounds();
    RubProgress->setPercentage(100);
    ProgressPanel_Go(0.5f);
    FlyHome(RollerTool, true, [this] {
        RollerThumb->setVisible(true);
        ToolOut(15, 0.2f);
    });
    ToolCompleteParticle(TargetMarker1->position(), 1, 0, "All_tool_final_vq.plist");
}

// The enlarged markers and the alpha reached so far are kept, so the next pick continues the same
// rub.
void MaskGirlGhost::RollerRelease() {
    // The panel stays in.
    EarlyRelease(52, RollerTool, true, RollerThumb, [this] { GlideTo(RollerThumb, TargetMarker1, 0); });
}

void MaskGirlGhost::CreamTableFlash(float delay) {
    SlideOut(RollerThumb, {}, 1000, delay, nullptr);
    Flash(delay + 1, [this] { ToolCome(18, 0); });
    // Uses the same 1.6 offset as HairFlash, 0.6 seconds after the flash starts, so the table and
    // its bowls appear together while the screen is white.
    WhileWhite(delay + 1.6f, [this] {
        for (eng::Sprite* s : {CreamTable, MixingBowlBack, MixingBowlFront, CreamMix, MixSpoon, LiquidJar, PowderBowl})
            s->setVisible(true);
    });
}
