// Level 1 steps 23 to 26 and the level end: the oil stick oils both spots, the shaved and oiled
// skin fades back, and the body scanner x-rays the dog.
#include <string>

#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/dog/Dog_View.h"

using eng::Vec2;
namespace act = eng::act;

namespace {
// The stitches of step 16 vanish under the oil, in this order.
constexpr const char* kStitchSlots[] = {
    "needel_use_skin_1", "needel_use_skin_2", "needel_use", "needel_use10", "needel_use11",
    "needel_use14", "needel_use16", "needel_use12", "needel_use17", "needel_use13",
    "needel_use15", "needel_use2", "needel_use9", "needel_use3", "needel_use8",
    "needel_use4", "needel_use7", "needel_use5", "needel_use6",
};
}  // namespace

// --- step 23: oil stick --------------------------------------------------------------------

void Dog_View::OilStick_Come() {
    // OilStick_Move finishes the step when HitCount is exactly 2, so the count left by an earlier
    // step must be cleared.
    HitCount = 0;
    showArrowsLater(1, 2);
    slot(99)->runAction(SlideBy(-1000));
    ToolSlideIn(98, 45);
    Glide(45, 1.1f);
}

// Each move event adds a little oil to every spot that the collider touches, so one stroke may
// work on both. A spot is finished at an alpha of 0.95 and then set to 1, which keeps it from
// being counted twice.
void Dog_View::OilStick_Move() {
    auto* stick = slot(99);
    stick->setPosition(TouchPoint);
    FingerCollider->setPosition(TouchPoint + Vec2{-10, -70});
    for (int i = 1; i <= 2; ++i) {
        std::string oil = "skin_oil_" + std::to_string(i);
        if (!FingerCollider->boundingBox().intersects(slot(32 + i)->boundingBox()) || !(slotAlpha(oil) < 0.95))
            continue;
        SoundGate("cream_S.mp3", 1.7f);
        showArrow(i, false);
        addProgress(0.2);
        // At 0.004 per event a spot that starts at 0 needs about 238 events to reach 0.95.
        double alpha = addSlotAlpha(oil, 0.004);
        eng::log("Dog_View", "skin_oil_[%d]--%.2f", i, alpha);
        if (alpha < 0.95) continue;
        setSlotAlpha(oil, 1);
        ++HitCount;
        ToolEnd(slotPos(32 + i));
        // The first finished spot only gets its burst; the lines below run once, for the second.
        // If that is spot 1, the loop still visits spot 2 afterwards but skips it, since its alpha
        // is already 1.
        if (HitCount != 2) continue;
        ToolState = ToolDone;
        stopLoopSound();
        parkSlot(32 + i);
        ToolEnd(designToScreen(272, 371));
        RubProgress->setPercentage(100);
        ProgressPanel->runAction(act::sequence({act::delay(0.5f), act::hide()}));
        setSlotAlpha("skin_oil_1", 1);
        setSlotAlpha("skin_oil_2", 1);
        // The stitches go only when both spots are fully oiled, so the oil already covers them.
        for (const char* s : kStitchSlots) setSlotAlpha(s, 0);
        // The 0.3 s delay matches the stick's flight home, so slot 98 starts to leave at the
        // moment the stick is back and slides out too.
        slot(98)->runAction(act::sequence({act::delay(0.3f), SlideBy(1000)}));
        stick->runAction(act::sequence({act::moveTo(0.3f, ToolHome), SlideOut(), act::delay(0.5f),
                                        act::call([this] { ToolCome(25); })}));
    }
}

void Dog_View::OilStick_Release(const DogStepRow& row) {
    SendToolHome(heldTool(row), row.ready);
    // A finished spot has an alpha of exactly 1, set by OilStick_Move, so only the unfinished ones
    // get their arrow back.
    if (slotAlpha("skin_oil_1") < 1) showArrow(1, true);
    if (slotAlpha("skin_oil_2") < 1) showArrow(2, true);
}

// --- arrival 25: the skin fades back ----------------------------------------------------------------

void Dog_View::SkinFade_Come() { ReduceStichEffect(0); }

// --- step 26: body scanner ---------------------------------------------------------------------------

void Dog_View::BodyScanner_Come() {
    slot(102)->runAction(SlideBy(-1000));
    slot(103)->runAction(SlideBy(-1000));
    // Slot 21 serves only as a timer here: the two slides carry no callback, so the ready state 47
    // is set by a delay of 1.1 s. If the slides are made longer, this delay has to grow with them.
    slot(21)->runAction(act::sequence({act::delay(1.1f), act::call([this] { ToolState = 47; })}));
    Glide(47, 1.2f);
}

// The scanner head moves only along x, and stays where it is when the finger lifts.
bool Dog_View::BodyScanner_Pick(const DogStepRow& row) {
    auto* head = slot(102);
    if (!head->boundingBox().contains(TouchPoint)) return false;
    ToolState = row.dragging;
    eng::audio().play("touch_.mp3", false, 1.0f);
    StopHandEffect();
    ToolHome = head->position();
    // Only x follows the finger, from the first touch on, so the head keeps its height wherever
    // inside its box it was touched.
    head->setPositionX(TouchPoint.x);
    return true;
}

void Dog_View::BodyScanner_Move() {
    auto* head = slot(102);
    head->setPositionX(TouchPoint.x);
    slot(100)->setVisible(true);
    // Limits the travel on the right: a finger at 700 leaves the head at 663. There is no such
    // limit on the left, because reaching the small rectangle tested below ends the drag.
    if (head->position().x >= 663) head->setPositionX(663);
    if (!head->boundingBox().intersects(eng::Rect(50, 63, 10, 10))) return;
    ToolState = ToolDone;
    head->setPosition(designToScreen(50, 63));
    ToolEnd(designToScreen(350, 63));
    // The head rests for 0.5 s at the end of its path, then the scanner parts make way for slot
    // 106 and state 49 lets XRay_Tap answer.
    slot(21)->runAction(act::sequence({act::delay(0.5f), act::call([this] {
                                           ToolState = 49;
                                           slot(106)->setVisible(true);
                                           for (int n : {102, 103, 100}) slot(n)->setVisible(false);
                                           OneWayMove({465, 83}, {406, 705}, 0, 0.2f, 1.0f, -1);
                                       })}));
}

bool Dog_View::XRay_Tap(const DogStepRow&) {
    auto* xray = slot(106);
    if (!xray->boundingBox().contains(TouchPoint)) return false;
    ToolState = ToolDone;
    eng::audio().play("touch_.mp3", false, 1.0f);
    StopHandEffect();
    LoopSoundId = eng::audio().play("x_ray_scan.mp3", true, 1.0f);
    // Builds an action that sets the alpha at its moment in a sequence. The change is a step, not
    // a gradual fade, so the chain below goes down in jumps of 0.2.
    auto fadeTo = [this](float a) { return act::call([this, a] { setSlotAlpha("body_scanner_use", a); }); };
    // The alpha falls to 0.8, 0.6, 0.4 and 0.2 at 0.5, 1, 1.5 and 2 s, and the sound stops at 3 s.
    // That is also when the three one-second sweeps below end and the last step to 0 follows, so
    // the two chains must be retimed together.
    slot(21)->runAction(act::sequence({act::delay(0.5f), fadeTo(0.8f), act::delay(0.5f), fadeTo(0.6f),
                                       act::delay(0.5f), fadeTo(0.4f), act::delay(0.5f), fadeTo(0.2f),
                                       act::delay(1), act::call([this] { stopLoopSound(); })}));
    auto* sweep = act::sequence({act::moveTo(0.5f, designToScreen(379, 760)), act::moveTo(0.5f, designToScreen(379, 27))});
    xray->runAction(act::sequence({act::repeat(sweep, 3), fadeTo(0), SlideOut(), act::call([this] { LevelEnd(); })}));
    return true;
}

// The finale, then the makeover music: Change_Sound also silences the cheering just started.
void Dog_View::LevelEnd() {
    ViewCompleteParticle(0);
    // The coin panel is optional here; common11 is set with or without it.
    if (coin_Dog_View) coin_Dog_View->Change_Sound();
    common11 = 1;
}
