// Level 6 hints: the gliding and tapping hand, the bouncing arrows and the pulsing rings, with
// their hides. Every step passes -1 as its count: the hint runs until a hide stops it.
#include "app/design.h"
#include "levels/boy_surgery/Boy_surgery_View.h"
#include "levels/common/ring_hint.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

// The count is taken unsigned, so -1 repeats without end and nothing after it runs.
uint32_t rounds(int times) { return static_cast<uint32_t>(times); }

// Actions are stopped first, because an endless repeat left running would write opacity and
// position again after the reset. The sprite stays visible at opacity 0, so a later hint has to
// raise the opacity to bring it back.
void stopAndPark(eng::Sprite* s) {
    s->stopAllActions();
    s->setOpacity(0);
    s->setPosition(ParkPosition);
}

}  // namespace

// A round shows the hand at the start, glides for one second, fades out over half a second and
// jumps back while at opacity 0, so the return is not seen. The closing fade and parking are
// reached with a finite count; with -1 it is HideOneWayHand that does that work.
void Boy_surgery_View::OneWayHandMove(Vec2 from, Vec2 to, int rotation, float delay, float scale, int times) {
    const Vec2 a = designToScreen(from), b = designToScreen(to);
    HintHand->setPosition(a);
    HintHand->setRotation(static_cast<float>(rotation));
    HintHand->setScale(designScale(scale));
    HintHand->runAction(act::sequence({
        act::delay(delay),
        act::repeat(act::sequence({act::fadeTo(0, 255), act::moveTo(1.0f, b), act::fadeTo(0.5f, 0), act::place(a)}),
                    rounds(times)),
        act::fadeTo(0, 0),
        act::place(ParkPosition),
    }));
}

// The hand waits at opacity 0 until the delay is over, then pulses in place: with scale 1 it
// shrinks to 0.9 and grows back to 1, 0.6 seconds a round.
void Boy_surgery_View::HandTapEffect(Vec2 pos, float delay, float scale, int times, int rotation) {
    HintHand->setPosition(designToScreen(pos));
    HintHand->setOpacity(0);
    HintHand->setRotation(static_cast<float>(rotation));
    HintHand->runAction(act::sequence({
        act::delay(delay),
        act::fadeTo(0, 255),
        act::repeat(act::sequence({act::scaleTo(0.3f, designScale(scale - 0.1f)), act::scaleTo(0.3f, designScale(scale))}),
                    rounds(times)),
    }));
}

void Boy_surgery_View::HideOneWayHand() { stopAndPark(HintHand); }

void Boy_surgery_View::ArrowIndication(Vec2 pos, float delay, float scale, int times, int index) {
    if (index < 1 || index > 15) return;
    eng::Sprite* arrow = ArrowHand[index];
    // HideArrow leaves the opacity at 0, so it is raised here; show() in the sequence undoes the
    // setVisible(false) of HideAllArrow. An arrow can come from either hide.
    arrow->setOpacity(255);
    arrow->setScale(designScale(scale));
    arrow->setPosition(designToScreen(pos));
    arrow->runAction(act::sequence({
        act::delay(delay),
        act::show(),
        act::repeat(act::jumpBy(0.7f, {0, 0}, 10, 1), rounds(times)),
        act::hide(),
        act::place(ParkPosition),
    }));
}

void Boy_surgery_View::HideArrow(int index) {
    if (index < 1 || index > 15) return;
    stopAndPark(ArrowHand[index]);
}

void Boy_surgery_View::HideAllArrow(int count) {
    // Slots count from 1, and the loop ends at 15 even for a larger count, the same range
    // ArrowIndication accepts.
    for (int k = 1; k <= count && k <= 15; ++k) {
        ArrowHand[k]->stopAllActions();
        ArrowHand[k]->setVisible(false);
        ArrowHand[k]->setPosition(ParkPosition);
    }
}

void Boy_surgery_View::Round1Indi1(Vec2 pos, float delay, float scale, int times, int index, int) {
    if (index < 1 || index > 20) return;
    pulseRing(RoundIndicator[index], pos, delay, scale, times);
}

void Boy_surgery_View::HideRound1(int index) {
    if (index < 1 || index > 20) return;
    stopAndPark(RoundIndicator[index]);
}

void Boy_surgery_View::HideAllRound1(int count) {
    for (int k = 1; k <= count && k <= 20; ++k) stopAndPark(RoundIndicator[k]);
}
