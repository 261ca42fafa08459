// Level 1 steps 5 to 7: the cream stick covers the three skin cuts, the cream fades by itself,
// and the face scanner scans the face for viruses.
#include <string>

#include "app/design.h"
#include "levels/dog/Dog_View.h"

using eng::Vec2;
namespace act = eng::act;

// --- step 5: cream stick -------------------------------------------------------------------
// Cut k has its marker in slot 32 + k and its arrow in slot k; its cream hides another cut.

namespace {
// Indexed with k - 1: finishing cream_3 reads entry 2 and clears skin_cut_1.
constexpr const char* kCutHiddenByCream[] = {"skin_cut_2", "skin_cut_3", "skin_cut_1"};
}  // namespace

void Dog_View::CreamStick_Come() {
    HitCount = 0;
    showArrowsLater(1, 3);
    // Slot 48 is the stick that gets dragged; slot 49 comes in beside it and stays put until the
    // step ends.
    slot(48)->runAction(SlideBy(-1000));
    ToolSlideIn(49, 9);
    Glide(9, 1.1f);
}

// Works like the eye stick but in reverse: rubbing raises a cream's alpha until it covers the cut,
// and the third covered cut ends the step.
void Dog_View::CreamStick_Move() {
    auto* stick = slot(48);
    stick->setPosition(TouchPoint);
    FingerCollider->setPosition(TouchPoint + Vec2{20, 60});
    for (int k = 1; k <= 3; ++k) {
        std::string cream = "cream_" + std::to_string(k);
        // A finished cream is set to 1 and so fails the 0.95 test, which keeps it from being
        // counted again. Starting from 0, a cream takes about 238 events of 0.004 to get there.
        if (!FingerCollider->boundingBox().intersects(slot(32 + k)->boundingBox()) || !(slotAlpha(cream) < 0.95))
            continue;
        SoundGate("cream_S.mp3", 1.7f);
        showArrow(k, false);
        addProgress(0.15);
        float alpha = addSlotAlpha(cream, 0.004);
        eng::log("Dog_View", "cream[%d]--%.2f", k, alpha);
        if (alpha < 0.95) continue;
        setSlotAlpha(cream, 1);
        ToolEnd(slotPos(32 + k));
        ++HitCount;
        // The cut is removed only once its cream is opaque, so the change happens out of sight and
        // the cut stays gone when the cream fades in step 6.
        setSlotAlpha(kCutHiddenByCream[k - 1], 0);
        if (HitCount <= 2) continue;
        ToolState = ToolDone;
        stopLoopSound();
        RubProgress->setPercentage(100);
        ProgressPanel->runAction(act::sequence({act::delay(0.5f), act::hide()}));
        // Brings all three areas to the same end state. Creams at 1 also make the remaining passes
        // of the outer loop skip.
        for (int j = 1; j <= 3; ++j) {
            parkSlot(32 + j);
            setSlotAlpha("cream_" + std::to_string(j), 1);
            setSlotAlpha("skin_cut_" + std::to_string(j), 0);
        }
        stick->runAction(act::sequence({act::moveTo(0.3f, ToolHome), SlideOut(), act::delay(0.5f),
                                        act::call([this] { ToolCome(6); })}));
        // The 0.3 second wait equals the stick's move home, so both slots start to leave together.
        slot(49)->runAction(act::sequence({act::delay(0.3f), SlideBy(1000)}));
    }
}

void Dog_View::CreamStick_Release(const DogStepRow& row) {
    SendToolHome(heldTool(row), row.ready);
    // Arrows return only for cuts that still need cream; finished ones stand at 1.
    for (int k = 1; k <= 3; ++k)
        if (slotAlpha("cream_" + std::to_string(k)) <= 0.95) showArrow(k, true);
}

// --- step 6: the cream fades ---------------------------------------------------------------------

void Dog_View::CreamFade_Come() { ReduceCreamEffect(0); }

// --- step 7: face scanner ----------------------------------------------------------------------------

void Dog_View::FaceScanner_Come() {
    ToolSlideIn(50, 11);
    Glide(11, 1.1f);
}

void Dog_View::FaceScanner_Move() {
    auto* scanner = slot(50);
    scanner->setPosition(TouchPoint);
    if (!scanner->boundingBox().intersects(eng::Rect(272, 709, 20, 20))) return;
    ToolState = ToolDone;
    eng::audio().play("BubblePop.mp3", false, 1.0f);
    auto* line = slot(51);
    auto* overlay = slot(53);
    auto* virus = slot(52);
    // Built as a callable so that the sweep starts only after the scanner's jump has landed. It
    // captures the slot pointers by value because it runs after this method has returned.
    auto scan = [this, line, scanner, overlay, virus] {
        // One sweep takes 0.5 + 0.5 = 1 second, and six of them fill the 6 second delay in the
        // scanner's own sequence. Change the repeat count and that delay together, or the scanner
        // leaves early or late.
        auto* sweep = act::sequence({act::moveTo(0.5f, designToScreen(273, 789)), act::moveTo(0.5f, designToScreen(270, 630))});
        line->runAction(act::sequence({
            act::show(),
            act::call([this, scanner, overlay, virus] {
                LoopSoundId = eng::audio().play("x_ray_scan.mp3", true, 1.0f);
                scanner->setTexture("face_scanner_Dog.png");
                overlay->setVisible(true);
                // The fade takes 4 of the 6 seconds, which leaves the virus fully visible for the
                // last two sweeps.
                virus->runAction(act::fadeTo(4, 255));
            }),
            act::repeat(sweep, 6),
            act::hide(),
            act::call([this, scanner, overlay, virus] {
                scanner->setTexture("face_scanner_Dog_.png");
                overlay->setVisible(false);
                virus->setVisible(false);
                stopLoopSound();
            }),
        }));
    };
    scanner->runAction(act::sequence({
        act::jumpTo(0.4f, designToScreen(272, 709), 100, 1),
        act::call(scan),
        act::delay(6),
        act::call([this] { ToolEnd(designToScreen(282, 705)); }),
        act::moveTo(0.4f, ToolHome),
        SlideOut(),
        act::call([this] { ToolCome(8); }),
    }));
}
