// Level 7 stages 9 to 13, on the close-up of the mouth: the handpiece drills five cavities,
// the toothbrush and the water spray clean the teeth, the cutter cuts four fangs and the
// shaper shapes them. Counters are kept in the targets' opacities.
#include <cstdio>

#include "app/design.h"
#include "levels/vampire/Vampire_Ghost_View.h"

using eng::Vec2;
namespace act = eng::act;
using V = Vampire_Ghost_View;

namespace {

// Every tool's probe stands below and left of the tool's point, at the tool's tip.
constexpr Vec2 kTip{-20, 210};
constexpr Vec2 kSprayTip{-20, 200};

}  // namespace

// Sets up the close-up before the handpiece slides in. The 255 on each cavity is also the start
// value of its drill counter, so stage 9 depends on it.
void V::ArriveTeeth() {
    for (eng::Sprite* s : {TeethScreen, TeethRow, UpperLip, LowerLip}) s->setVisible(true);
    for (int k = 1; k <= 4; ++k) FangSprites[k]->setVisible(true);
    for (int k = 1; k <= 5; ++k) {
        CavitySprites[k]->setOpacity(255);
        CavityArrows[k]->setVisible(true);
    }
}

void V::ArriveFangArrows() {
    for (int k = 1; k <= 4; ++k) FangArrows[k]->setVisible(true);
}

// The panel has to be shown at each pick, because teethToolLeaves hides it when a tool is
// finished.
void V::PickTeethTool() { ProgressPanel->setVisible(true); }

// Shared ending for one finished target. Returns false while targets remain and true after the
// last, when the caller must schedule the next stage itself. The ready code has to equal the one
// in the arrival row, for example 14 for the handpiece. With five cavities, the first four calls
// rearm the tool and the fifth sends it away.
bool V::teethTargetDone(eng::Sprite* tool, eng::Sprite* arrow, Vec2 burstAt, int targets, int ready) {
    ToolState = 1000;
    HitCount += 1;
    arrow->setVisible(false);
    ToolEnd(burstAt);
    tool->runAction(act::moveTo(0.5f, ToolHome));
    if (HitCount < targets) {
        // The trip home takes 0.5 s, so the tool can be used again 0.1 s after it gets there.
        rearm(0.6f, ready);
        return false;
    }
    TouchLock = 1;
    HitCount = 1000;
    ToolState = 1000;
    teethToolLeaves(tool);
    return true;
}

// Sets the bar to exactly 100, whatever the small steps added up to. The caller resets it to 0
// together with the next arrival.
void V::teethToolLeaves(eng::Sprite* tool) {
    RubProgress->setPercentage(100);
    ProgressPanel->setVisible(false);
    // The half second of delay lets the move to ToolHome from teethTargetDone end before the slide
    // begins.
    tool->runAction(act::sequence({act::delay(0.5f), slide(+1000)}));
}

// --- stage 9: the handpiece -------------------------------------------------------------------

void V::Handpiece_Move() {
    Handpiece->setPosition(TouchPoint);
    placeCollider(Handpiece, 0.8f, kTip);
    // Finds the first cavity under the probe that still has work left; k becomes 6 when there is
    // none. At most one cavity is drilled per move.
    int k = 1;
    while (k <= 5 && !(hits(FingerCollider, CavitySprites[k]) && CavitySprites[k]->opacity() > 9)) ++k;
    if (k > 5) return;
    if (gateIdle()) {
        LoopSoundId = eng::audio().play("dentistDrill1.mp3", false, 1.0f);
        gateWait(2.04f);
    }
    DrillParticle->resetSystem();
    loopFrames(Handpiece, HandpieceAnim, "Handpiece_use_%d_dorvu.png", 2);
    eng::Sprite* cavity = CavitySprites[k];
    // Each move takes one step off the opacity. From 255 down to 9 takes 246 moves per cavity,
    // 1230 for all five, and 1230 times 0.08162 brings the bar to about 100.
    cavity->setOpacity(static_cast<uint8_t>(cavity->opacity() - 1));
    addBar(0.08162);
    if (cavity->opacity() > 9) return;
    stopLoop();
    // Removes the faint rest and also keeps the search above from finding this cavity again.
    cavity->setOpacity(0);
    if (!teethTargetDone(Handpiece, CavityArrows[k], cavity->position(), 5, 14)) return;
    stopLoop();
    after(1.5f, [this] {
        ToolCome(10);
        RubProgress->setPercentage(0);
    }, this);
}

// --- stages 10 and 11: the toothbrush and the water spray ---------------------------------------

void V::teethCleaned(eng::Sprite* tool) {
    ToolEnd(designToScreen(Vec2{409, 515}));
    stopLoop();
    // Opens the sound gate for the next tool, but drops every timer on RoomBackground too. Callers
    // must therefore schedule the next arrival after this call, not before it.
    RoomBackground->stopAllActions();
    TouchLock = 1;
    ToolState = 1000;
    teethToolLeaves(tool);
}

void V::Toothbrush_Move() {
    Toothbrush->setPosition(TouchPoint);
    placeCollider(Toothbrush, 2, kTip);
    // The bar is the only counter here. A value above 95 also blocks further work between the
    // finish, which sets it to 100, and the reset to 0.
    if (!hits(FingerCollider, TeethRow) || RubProgress->percentage() > 95) return;
    if (gateIdle()) {
        gateWait(3.11f);
        LoopSoundId = eng::audio().play("brushing_teeth.mp3", false, 1.0f);
    }
    YellowSprayParticle->resetSystem();
    loopFrames(Toothbrush, ToothbrushAnim, "Toothbrush_use_%d_dorvu.png", 2);
    // From 0, 243 moves give 94.77 and the 244th gives 95.16, which ends the stage.
    addBar(0.39);
    if (RubProgress->percentage() < 95) return;
    teethCleaned(Toothbrush);
    after(1.0f, [this] {
        RubProgress->setPercentage(0);
        ToolCome(11);
    });
}

void V::Water_Spray_Move() {
    WaterSpray->setPosition(TouchPoint);
    placeCollider(WaterSpray, 2, kSprayTip);
    if (!hits(FingerCollider, TeethRow) || RubProgress->percentage() > 95) return;
    if (gateIdle()) {
        gateWait(0.36f);
        LoopSoundId = eng::audio().play("spray_sd.mp3", false, 1.0f);
    }
    ShowerParticle->setVisible(true);
    addBar(0.39);
    if (RubProgress->percentage() < 95) return;
    // The clean textures go onto the row and the four fangs separately, since the fangs are
    // sprites of their own that the cutter fades one by one.
    TeethRow->setTexture("Clean_teeth_dorvu.png");
    char name[64];
    for (int k = 1; k <= 4; ++k) {
        std::snprintf(name, sizeof name, "Clean_teeth_%d_dorvu.png", k);
        FangSprites[k]->setTexture(name);
    }
    ShowerParticle->setVisible(false);
    teethCleaned(WaterSpray);
    after(1.0f, [this] {
        ToolCome(12);
        RubProgress->setPercentage(0);
    });
}

// --- stages 12 and 13: the cutter and the shaper ------------------------------------------------

void V::Tooth_Cutter_Move() {
    ToothCutter->setPosition(TouchPoint);
    placeCollider(ToothCutter, 1, kTip);
    // Here the counter runs upwards: a fang is open while its cut picture is at 245 or less, and
    // the final 255 closes it.
    int k = 1;
    while (k <= 4 && !(hits(FingerCollider, CutFangSprites[k]) && CutFangSprites[k]->opacity() <= 245)) ++k;
    if (k > 4) return;
    TeethBreakParticle->resetSystem();
    if (gateIdle()) {
        LoopSoundId = eng::audio().play("scaler_Dentist.mp3", false, 1.0f);
        gateWait(7.47f);
    }
    loopFrames(ToothCutter, ToothCutterAnim, "Tooth_cutter_use_%d_dorvu.png", 3);
    eng::Sprite* cut = CutFangSprites[k];
    // A crossfade that doubles as the counter: the cut fang gains what the whole one loses. From 0
    // it takes 246 moves to pass 245, so four fangs add about 99.6 to the bar.
    cut->setOpacity(static_cast<uint8_t>(cut->opacity() + 1));
    FangSprites[k]->setOpacity(static_cast<uint8_t>(FangSprites[k]->opacity() - 1));
    addBar(0.1012);
    if (cut->opacity() <= 245) return;
    cut->setOpacity(255);
    FangSprites[k]->setOpacity(0);
    stopLoop();
    if (!teethTargetDone(ToothCutter, FangArrows[k], cut->position(), 4, 20)) return;
    stopLoop();
    after(1.0f, [this] {
        ToolCome(13);
        RubProgress->setPercentage(0);
    }, this);
}

void V::Tooth_Shaper_Move() {
    ToothShaper->setPosition(TouchPoint);
    placeCollider(ToothShaper, 1, kTip);
    int k = 1;
    while (k <= 4 && !(hits(FingerCollider, ShapedFangSprites[k]) && ShapedFangSprites[k]->opacity() <= 245)) ++k;
    if (k > 4) return;
    loopFrames(ToothShaper, ToothShaperAnim, "Tooth_shaper_use_%d_dorvu.png", 2);
    eng::Sprite* shaped = ShapedFangSprites[k];
    shaped->setOpacity(static_cast<uint8_t>(shaped->opacity() + 1));
    // The cutter left this sprite at 255, so after 246 steps it stands at 9 and cannot wrap below
    // 0. The line that sets it to 0 clears the rest.
    CutFangSprites[k]->setOpacity(static_cast<uint8_t>(CutFangSprites[k]->opacity() - 1));
    addBar(0.102025);
    if (shaped->opacity() <= 245) return;
    shaped->setOpacity(255);
    CutFangSprites[k]->setOpacity(0);
    if (!teethTargetDone(ToothShaper, FangArrows[k], shaped->position(), 4, 22)) return;
    scheduleFlash(1.0f);
    // The mouth disappears at 1.0 s and the camera stage arrives at 1.5 s, while the flash is
    // still rising to its full white at 1.7 s.
    after(1.0f, [this] {
        for (eng::Sprite* s : {TeethScreen, TeethRow, UpperLip, LowerLip}) s->setVisible(false);
        for (int k = 1; k <= 4; ++k)
            for (eng::Sprite* s : {FangSprites[k], CutFangSprites[k], ShapedFangSprites[k]}) s->setVisible(false);
    });
    after(1.5f, [this] {
        ToolCome(14);
        RubProgress->setPercentage(0);
    });
}

// --- early releases: the progress stays, the sound and the tool's effect stop --------------------

void V::CleanHandpiece() {
    stopLoop();
    DrillParticle->stopSystem();
}

void V::CleanToothbrush() {
    YellowSprayParticle->stopSystem();
    stopLoop();
}

void V::CleanWaterSpray() {
    stopLoop();
    ShowerParticle->setVisible(false);
}

void V::CleanToothCutter() {
    TeethBreakParticle->stopSystem();
    stopLoop();
}

void V::CleanToothShaper() { stopLoop(); }
