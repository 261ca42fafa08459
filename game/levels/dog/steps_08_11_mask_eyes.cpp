// Level 1 steps 8 to 11: the cream pot drops three dabs, the hand rubs them into a mask, the mask
// fades by itself, and two new eye balls go into the eyes.
#include "app/design.h"
#include "levels/dog/Dog_View.h"

using eng::Vec2;
namespace act = eng::act;

// --- step 8: face cream --------------------------------------------------------------------

namespace {
// Dab c is tested against marker 32 + c and hides arrow c.
struct Dab {
    Vec2 jump;
    Vec2 rest;
    const char* slotShown;
};
constexpr Dab kDabs[] = {
    {{337, 773}, {343, 735}, "cream_t_1"},
    {{260, 678}, {250, 642}, "cream_t_2"},
    {{411, 674}, {418, 642}, "cream_t_3"},
};
}  // namespace

void Dog_View::FaceCream_Come() {
    HitCount = 0;
    showArrowsLater(1, 3);
    ToolSlideIn(54, 13);
    Glide(13, 1.1f);
}

void Dog_View::FaceCream_Move() {
    auto* pot = slot(54);
    pot->setPosition(TouchPoint);
    int c = 0;
    for (int k = 1; k <= 3 && c == 0; ++k)
        if (pot->boundingBox().intersects(slot(32 + k)->boundingBox())) c = k;
    if (c == 0) return;
    const Dab& dab = kDabs[c - 1];
    ++HitCount;
    ToolState = ToolDone;
    showArrow(c, false);
    pot->runAction(act::sequence({
        act::jumpTo(0.3f, designToScreen(dab.jump), 100, 1),
        act::spawn({act::moveTo(0.3f, designToScreen(dab.rest)), act::call([this, &dab] {
                        setSlotAlpha(dab.slotShown, 1);
                        eng::audio().play("cream_drop.mp3", false, 1.0f);
                    })}),
        act::moveTo(0.4f, ToolHome),
    }));
    if (HitCount > 2) {
        ToolEnd(designToScreen(282, 705));
        pot->runAction(act::sequence({act::delay(1.1f), SlideOut(), act::call([this] { ToolCome(9); })}));
    } else {
        parkSlot(32 + c);
        slot(21)->runAction(act::sequence({act::delay(1.1f), act::call([this] { ToolState = 13; })}));
    }
}

// --- step 9: the hand rubs the cream in ----------------------------------------------------------

void Dog_View::Hand_Come() {
    faceRubMarker->runAction(act::spawn({act::scaleTo(0.1f, 6), act::place(designToScreen(273, 715))}));
    ToolSlideIn(55, 15);
    Glide(15, 1.1f);
}

void Dog_View::Hand_Move() {
    auto* hand = slot(55);
    hand->setPosition(TouchPoint);
    if (!hand->boundingBox().intersects(faceRubMarker->boundingBox())) return;
    SoundGate("cream_S.mp3", 1.7f);
    // Rubbing alone never takes the mask past 0.9; the bar's 90 to 95 % window shows it whole.
    if (slotAlpha("cream_mask") < 0.9) addSlotAlpha("cream_mask", 0.002);
    eng::log("Dog_View", "cream_mask====%.2f", slotAlpha("cream_mask"));
    addProgress(0.2);
    float bar = RubProgress->percentage();
    if (bar >= 90 && bar <= 95) {
        for (const char* s : {"cream_t_1", "cream_t_2", "cream_t_3"}) setSlotAlpha(s, 0);
        setSlotAlpha("cream_mask", 1);
    } else if (bar >= 98) {
        ToolState = ToolDone;
        stopLoopSound();
        ToolEnd(designToScreen(282, 705));
        RubProgress->setPercentage(100);
        ProgressPanel->setVisible(false);
        hand->runAction(act::sequence({act::moveTo(0.4f, ToolHome), SlideOut(), act::call([this] { ToolCome(10); })}));
    }
}

// --- step 10: the face cream fades -------------------------------------------------------------

void Dog_View::FaceCreamFade_Come() { ReduceFaceCreamEffect(0); }

// --- step 11: eye balls --------------------------------------------------------------------------
// Marker 33 is the left eye, marker 34 the right one; either ball fits either eye.

void Dog_View::EyeBall_Come() {
    HitCount = 0;
    showArrowsLater(1, 2);
    for (int n : {59, 60, 56}) slot(n)->runAction(SlideBy(-1000));
    ToolSlideIn(57, 17);
    Glide(17, 1.1f);
}

bool Dog_View::EyeBall_Pick(const DogStepRow& row) {
    for (int i = 1; i <= 2; ++i) {
        auto* ball = slot(58 + i);
        if (ball->isVisible() && ball->boundingBox().contains(TouchPoint)) {
            SelectedIndex = i;
            StartDrag(row, ball);
            return true;
        }
    }
    return false;
}

// The hint follows the left eye: filled, it points at the right eye from the bottle.
void Dog_View::EyeBall_Hint(float delay) {
    if (slotAlpha("left_eye_ball") == 1) OneWayMove({694, 72}, {259, 733}, 0, delay, 1.0f, -1);
    else OneWayMove({718, 136}, {405, 751}, 0, delay, 1.0f, -1);
}

void Dog_View::EyeBall_Move() {
    auto* ball = slot(58 + SelectedIndex);
    if (!ball) return;
    ball->setPosition(TouchPoint);
    // One eye per move event: a ball over both markers must not count twice, or the re-arm and
    // the departure would both run.
    int eye = 0;
    for (int e = 1; e <= 2 && eye == 0; ++e)
        if (ball->boundingBox().intersects(slot(32 + e)->boundingBox())) eye = e;
    if (eye == 0) return;
    ++HitCount;
    ToolState = ToolDone;
    showArrow(eye, false);
    eng::audio().play("BubblePop.mp3", false, 1.0f);
    Vec2 target = slotPos(32 + eye);
    ball->runAction(act::sequence({
        act::jumpTo(0.4f, target, 50, 1),
        act::hide(),
        SlideBy(1000),
        act::call([this, eye, target] {
            ToolEnd(target);
            parkSlot(32 + eye);
            setSlotAlpha(eye == 1 ? "left_eye_ball" : "right_eye_ball", 1);
        }),
    }));
    if (HitCount > 1) {
        slot(21)->runAction(act::sequence({
            act::delay(0.4f),
            act::call([this] {
                setSlotAlpha("right_eye_ball", 1);
                setSlotAlpha("left_eye_ball", 1);
                setSlotAlpha("w_eye_ball", 0);
                setSlotAlpha("eye_whait", 0);
            }),
            act::delay(0.7f),
            act::call([this] {
                slot(56)->runAction(SlideBy(1000));
                slot(57)->runAction(act::sequence({SlideOut(), act::call([this] { ToolCome(12); })}));
            }),
        }));
    } else {
        slot(21)->runAction(act::sequence({act::delay(1), act::call([this] {
                                               ToolState = 17;
                                               EyeBall_Hint(0);
                                           })}));
    }
}

void Dog_View::EyeBall_Release(const DogStepRow& row) {
    SendToolHome(heldTool(row), row.ready);
    EyeBall_Hint(0.4f);
}
