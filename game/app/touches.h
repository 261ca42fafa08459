#pragma once
// A layer's single-touch listener that hands every touch to the layer's own handlers:
//
//   forwardTouches(this, true);   // TouchBegan, TouchMoved and TouchEnded of this layer
//
// A swallowing listener keeps the touches its TouchBegan takes from the listeners below it.
#include "eng/engine.h"

template <class L>
void forwardTouches(L* layer, bool swallow) {
    auto* listener = eng::TouchListener::create();
    listener->setSwallowTouches(swallow);
    listener->onBegan = [layer](eng::Touch* t) { return layer->TouchBegan(t); };
    listener->onMoved = [layer](eng::Touch* t) { layer->TouchMoved(t); };
    listener->onEnded = [layer](eng::Touch* t) { layer->TouchEnded(t); };
    layer->addTouchListener(listener);
}
