// Level 7 hints: the hand's glide from the tool to its target, its tap over a tap target, and
// its hiding.
#include "app/design.h"
#include "levels/vampire/Vampire_Ghost_View.h"

using eng::Vec2;
namespace act = eng::act;

void Vampire_Ghost_View::OneWayMove(Vec2 from, Vec2 to, int rotation, float delay, float scale, int times) {
    HintHand->setPosition(from);
    HintHand->setRotation(static_cast<float>(rotation));
    HintHand->setScale(scale);
    // The count is taken unsigned: -1 glides until the hand's actions are stopped.
    auto* round = act::sequence({act::fadeTo(0, 255), act::moveTo(1.0f, to), act::fadeTo(0.5f, 0), act::moveTo(0, from)});
    HintHand->runAction(act::sequence({act::delay(delay), act::show(), act::repeat(round, static_cast<uint32_t>(times)),
                                       act::fadeTo(0, 0), act::moveTo(0, ParkPosition)}));
}

void Vampire_Ghost_View::TapEffect(Vec2 pos, float delay, float scale, int times, int rotation) {
    HintHand->setPosition(pos);
    HintHand->setOpacity(0);
    HintHand->setRotation(static_cast<float>(rotation));
    auto* round = act::sequence({act::scaleTo(0.3f, scale - 0.1f), act::scaleTo(0.3f, scale)});
    HintHand->runAction(act::sequence({act::delay(delay), act::show(), act::fadeTo(0, 255),
                                       act::repeat(round, static_cast<uint32_t>(times))}));
}

void Vampire_Ghost_View::StopHandEffect() {
    HintHand->stopAllActions();
    HintHand->setVisible(false);
    HintHand->setPosition(ParkPosition);
}
