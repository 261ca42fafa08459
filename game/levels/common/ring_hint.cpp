/*
 * Runs the whole ring hint as one action sequence on the sprite.
 */
#include "levels/common/ring_hint.h"

#include "app/design.h"

namespace act = eng::act;

void pulseRing(eng::Sprite* ring, eng::Vec2 designPosition, float delay, float scale, int count) {
    ring->setScale(designScale(scale));
    // The ring is placed before the delay runs, so it must already be transparent to stay unseen
    // until the fade.
    ring->setPosition(designToScreen(designPosition));
    ring->runAction(act::sequence({
        act::delay(delay),
        act::fadeTo(0.1f, 255),
        act::repeat(act::sequence({act::scaleTo(0.4f, designScale(scale + 0.1f)), act::scaleTo(0.4f, designScale(scale))}),
                    static_cast<uint32_t>(count)),
        act::fadeTo(0, 0),
        act::place(ParkPosition),
    }));
}
