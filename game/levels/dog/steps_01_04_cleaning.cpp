// Level 1 steps 1 to 4: the cross silences the howl, four cottons rub off the blood spots, the
// eye dropper drops on both eyes and the eye stick rubs the dust away.
#include <string>

#include "app/design.h"
#include "app/globals.h"
#include "levels/dog/Dog_View.h"

using eng::Vec2;
namespace act = eng::act;

namespace {
// The number becomes a std::string first, so the plus joins text instead of moving the pointer:
// indexed("blood_", 3) gives "blood_3".
std::string indexed(const char* stem, int n) { return stem + std::to_string(n); }
}  // namespace

// --- step 1: cross ---------------------------------------------------------------------

void Dog_View::Cross_Come() {
    ToolSlideIn(23, 0);
    Glide(0, 1.1f);
}

// The cross follows the finger until it first overlaps a 20 by 20 target; from there the queued
// animation finishes the step without further input and ends in ToolCome(2).
void Dog_View::Cross_Move() {
    auto* cross = slot(23);
    cross->setPosition(TouchPoint);
    if (!cross->boundingBox().intersects(eng::Rect(304, 482, 20, 20))) return;
    ToolState = ToolDone;
    eng::audio().play("BubblePop.mp3", false, 1.0f);
    eng::audio().stop(GhostGirlSD);
    common1 = 1;
    cross->runAction(act::sequence({
        act::jumpTo(0.4f, designToScreen(304, 482), 100, 1),
        act::call([] { eng::audio().play("Magic_magic.mp3", false, 1.0f); }),
        act::delay(2),
        act::call([this] {
            dogSkeleton->setTimeScale(0.1f);   // the dog stays calm for the rest of the level
            ToolEnd(designToScreen(304, 482));
        }),
        act::moveTo(0.4f, ToolHome),
        SlideOut(),
        act::call([this] { ToolCome(2); }),
    }));
}

// --- step 2: cottons on the blood spots ------------------------------------------------------
// Spot n (2 to 8) is the slot "blood_n", its marker slot n + 32 and its arrow slot n.

void Dog_View::Cotton_Come() {
    HitCount = 0;
    // Slot 21 only carries the timer here: after 1.1 seconds, the same delay that Glide gets, the
    // arrows are placed 25 units in y from their markers and shown.
    slot(21)->runAction(act::sequence({act::delay(1.1f), act::call([this] {
                                           for (int n = 2; n <= 8; ++n) {
                                               auto p = slotPos(n + 32);
                                               slot(n)->setPosition({p.x, p.y + 25});
                                               showArrow(n, true);
                                           }
                                       })}));
    slot(26)->setVisible(true);
    // The 2 has to match the ToolState value that Cotton_Swap writes back when its lock ends.
    ToolSlideIn(26, 2);
    Glide(2, 1.1f);
}

// Slots 26 to 29 are tried in order, so the lowest one wins where cottons overlap. SelectedIndex
// keeps the choice (slot 28 gives 3), and Cotton_Move finds its cotton from it. False means that
// the touch hit no visible cotton.
bool Dog_View::Cotton_Pick(const DogStepRow& row) {
    for (int i = 1; i <= 4; ++i) {
        auto* cotton = slot(25 + i);
        if (cotton->isVisible() && cotton->boundingBox().contains(TouchPoint)) {
            SelectedIndex = i;
            StartDrag(row, cotton);
            return true;
        }
    }
    return false;
}

// The held cotton is spent: it drops away and the next one comes in and pulses.
void Dog_View::Cotton_Swap(int leaving, int arriving) {
    ToolState = ToolDone;
    auto* old = slot(leaving);
    old->setTexture("blood_cotton_Dog.png");
    // Running actions are stopped first so that none of them competes with the fall for the
    // cotton's position.
    old->stopAllActions();
    // The lock lasts as long as the fall, one second. The arriving cotton's three pulses of 0.6
    // seconds each can still be playing when ToolState returns to 2.
    old->runAction(act::sequence({act::moveBy(1.0f, {0, -1000}), act::call([this] { ToolState = 2; })}));
    auto* next = slot(arriving);
    auto* pulse = act::repeat(act::sequence({act::scaleTo(0.3f, designScale(1)), act::scaleTo(0.3f, designScale(0.9f))}), 3);
    next->runAction(act::sequence({act::spawn({SlideSound(), SlideBy(-1000)}), pulse}));
}

void Dog_View::Cotton_Move() {
    auto* cotton = slot(25 + SelectedIndex);
    if (!cotton) return;
    cotton->setPosition(TouchPoint);
    for (int n = 2; n <= 8; ++n) {
        std::string spot = indexed("blood_", n);
        // A spot needs both contact with its marker and some alpha left, so cleaned spots drop
        // out. One move event can rub several spots, and each adds its own progress.
        if (!cotton->boundingBox().intersects(slot(n + 32)->boundingBox()) || !(slotAlpha(spot) > 0)) continue;
        SoundGate("QJ_cotton_rub.mp3", 0.63f);
        showArrow(n, false);
        addProgress(0.065);
        // Each swap once: the panel's opacity records which ones are used up.
        float bar = RubProgress->percentage();
        int flag = ProgressPanel->opacity();
        // At 25.3 with opacity 255 the first swap runs and leaves 254, so the next event at 25.4
        // fails this test and the panel waits for the 50 to 51 window. Other code that writes this
        // opacity would upset the sequence.
        if (bar >= 25 && bar <= 26 && flag == 255) {
            ProgressPanel->setOpacity(254);
            Cotton_Swap(26, 27);
        } else if (bar >= 50 && bar <= 51 && flag == 254) {
            ProgressPanel->setOpacity(253);
            Cotton_Swap(27, 28);
        } else if (bar >= 75 && bar <= 76 && flag == 253) {
            ProgressPanel->setOpacity(252);
            RubProgress->setPercentage(76);
            Cotton_Swap(28, 29);
        }
        float alpha = addSlotAlpha(spot, -0.004);
        eng::log("Dog_View", "Dog[%d]--%.2f", n, alpha);
        if (alpha > 0.1) continue;
        parkSlot(n + 32);
        setSlotAlpha(spot, 0);
        // These two lie outside the 2 to 8 loop and cannot be rubbed here, so they vanish with the
        // first spot that comes clean.
        setSlotAlpha("blood_1", 0);
        setSlotAlpha("blood_9", 0);
        int before = HitCount++;
        if (before < 5) continue;
        // The sixth clean spot ends the step; the seventh is cleared with it.
        ToolState = ToolDone;
        stopLoopSound();
        ToolEnd(designToScreen(320, 459));
        RubProgress->setPercentage(100);
        ProgressPanel->runAction(act::sequence({act::delay(0.5f), act::hide()}));
        // With all alphas at 0 the remaining passes of the outer loop fail the alpha test, so the
        // ending is not queued twice.
        for (int k = 1; k <= 9; ++k) setSlotAlpha(indexed("blood_", k), 0);
        cotton->runAction(act::sequence({act::moveTo(0.3f, ToolHome), SlideOut(), act::delay(0.5f),
                                         act::call([this] { ToolCome(3); })}));
    }
}

void Dog_View::Cotton_Release(const DogStepRow& row) {
    SendToolHome(heldTool(row), row.ready);
    for (int n = 2; n <= 8; ++n)
        if (slotAlpha(indexed("blood_", n)) > 0) showArrow(n, true);
}

// --- step 3: eye dropper -------------------------------------------------------------------------

void Dog_View::Dropper_Come() {
    // HitCount is shared between steps. The cotton step leaves it at 6 or more, and without this
    // reset the first drop would already pass the "more than one" test in Dropper_Move.
    HitCount = 0;
    showArrowsLater(1, 2);
    ToolSlideIn(42, 5);
    Glide(5, 1.1f);
}

namespace {
struct EyeDrop {
    Vec2 dropPoint;
    const char* dust1;
    const char* dust2;
    Vec2 burst;
    int dropSprite;
    Vec2 dropEnd;
};
constexpr EyeDrop kEyeDrops[] = {
    {{238, 849}, "left_eye_dust_1", "left_eye_dust_2", {193, 749}, 44, {195, 760}},
    {{386, 864}, "right_eye_dust_1", "right_eye_dust_2", {343, 764}, 45, {343, 771}},
};
}  // namespace

// One overlap starts three parallel sequences: the dropper's trip, the falling drop and a timer on
// slot 21. Their delays are tuned to each other, so change them together.
void Dog_View::Dropper_Move() {
    auto* dropper = slot(42);
    dropper->setPosition(TouchPoint);
    int eye = 0;
    // The left marker is tested first, so a dropper that touches both serves only the left eye in
    // this event.
    if (dropper->boundingBox().intersects(slot(33)->boundingBox())) eye = 1;
    else if (dropper->boundingBox().intersects(slot(34)->boundingBox())) eye = 2;
    if (eye == 0) return;
    const EyeDrop& e = kEyeDrops[eye - 1];
    ++HitCount;
    ToolState = ToolDone;
    eng::audio().play("BubblePop.mp3", false, 1.0f);
    parkSlot(32 + eye);
    showArrow(eye, false);
    parkSlot(eye);
    // The calls below run after this method has returned; they may hold e by reference because it
    // points into the static kEyeDrops table.
    dropper->runAction(act::sequence({
        act::spawn({act::jumpTo(0.4f, designToScreen(e.dropPoint), 100, 1), act::rotateTo(0.4f, -150)}),
        act::delay(1),
        act::call([this, &e] {
            setSlotAlpha(e.dust1, 1);
            setSlotAlpha(e.dust2, 1);
        }),
        act::rotateTo(0.3f, 0),
        act::call([this, &e] { ToolEnd(designToScreen(e.burst)); }),
        act::moveTo(0.4f, ToolHome),
    }));
    // The drop appears at 0.4 seconds, when the dropper's jump lands, and is hidden at 0.9, half a
    // second before the dust layers show.
    slot(e.dropSprite)->runAction(act::sequence({
        act::delay(0.4f),
        act::show(),
        act::spawn({act::moveTo(0.5f, designToScreen(e.dropEnd)),
                    act::call([] { eng::audio().play("drop.mp3", false, 1.0f); })}),
        act::hide(),
    }));
    // The waits add up to 0.4 + 0.4 + 1.3 = 2.1 seconds, the same as the dropper's 0.4 + 1 + 0.3 +
    // 0.4, so it is home before it is re-armed or sent away.
    slot(21)->runAction(act::sequence({
        act::delay(0.4f),
        act::call([dropper] { dropper->setTexture("eye_droper_2_Dog.png"); }),
        act::delay(0.4f),
        act::call([dropper] { dropper->setTexture("eye_droper_1_Dog.png"); }),
        act::delay(1.3f),
        act::call([this, dropper] {
            if (HitCount > 1) {
                dropper->runAction(SlideOut());
                ToolCome(4);
            } else {
                ToolState = 5;
            }
        }),
    }));
}

// --- step 4: eye stick -----------------------------------------------------------------------------

void Dog_View::EyeStick_Come() {
    HitCount = 0;
    showArrowsLater(1, 2);
    ToolSlideIn(47, 7);
    Glide(7, 1.1f);
}

namespace {
struct EyeDust {
    int marker;
    int arrow;
    const char* dust;   // "left_eye_dust_" + m
    const char* base;
};
constexpr EyeDust kEyeDust[] = {
    {33, 1, "left_eye_dust_", "left_eye_dust"},
    {34, 2, "right_eye_dust_", "right_eye_dust"},
};
}  // namespace

void Dog_View::EyeStick_Move() {
    auto* stick = slot(47);
    stick->setPosition(TouchPoint);
    // Contact is tested at a point offset from the finger, through FingerCollider, and not with
    // the stick's own box.
    FingerCollider->setPosition(TouchPoint + Vec2{-60, 60});
    for (int m = 1; m <= 2; ++m) {
        for (const auto& eye : kEyeDust) {
            std::string dust = indexed(eye.dust, m);
            if (!FingerCollider->boundingBox().intersects(slot(eye.marker)->boundingBox()) || !(slotAlpha(dust) > 0))
                continue;
            SoundGate("QJ_cotton_rub.mp3", 0.63f);
            showArrow(eye.arrow, false);
            addProgress(0.12);
            float alpha = addSlotAlpha(dust, -0.004);
            eng::log("Dog_View", "Dog[%d]--%.2f", m, alpha);
            // Dropper_Move set the layers to 1, so at 0.004 per event a layer needs about 225 rubs
            // to get down to 0.1.
            if (alpha > 0.1) continue;
            ToolEnd(slotPos(eye.marker));
            parkSlot(eye.marker);
            setSlotAlpha(dust, 0);
            setSlotAlpha(eye.base, 0);
            // One finished layer counts for its whole eye: the marker is parked and the base dust
            // cleared. The second eye sees before as 1 and ends the step.
            int before = HitCount++;
            if (before < 1) continue;
            ToolState = ToolDone;
            stopLoopSound();
            ProgressPanel->setVisible(false);
            // The other layer of an eye may still have alpha left when its marker is parked, so
            // all four are cleared here.
            for (const char* s : {"left_eye_dust_1", "left_eye_dust_2", "right_eye_dust_1", "right_eye_dust_2"})
                setSlotAlpha(s, 0);
            stick->runAction(act::sequence({act::moveTo(0.3f, ToolHome), SlideOut(), act::delay(0.5f),
                                            act::call([this] { ToolCome(5); })}));
        }
    }
}

void Dog_View::EyeStick_Release(const DogStepRow& row) {
    SendToolHome(heldTool(row), row.ready);
    // The base dust tells whether an eye is finished, since EyeStick_Move zeroes it together with
    // the first finished layer.
    if (slotAlpha("left_eye_dust") > 0) showArrow(1, true);
    if (slotAlpha("right_eye_dust") > 0) showArrow(2, true);
}
