#pragma once
// A stroke painted into a clipping node's draw-node stencil, drawn only where it can show.
//
// A stroke is a row of white dots one unit apart from the touch back toward where it was: the
// dot of step i (i = 0, 1, 2, ... while i < steps) lies on the line from `from` (step 0) to `to`
// (step `steps`). Each level places its dots in its own arithmetic (dotAt); the stroke works out
// from the line which steps can land in the stencil's visible box (ClippingNode::visibleDotBox)
// and computes and draws those alone, so a touch far outside the window costs no more than one
// across it. Dots already covered are left out by the draw node itself (setSkipCovered).
#include "eng/engine.h"

struct StrokeLine {
    eng::Vec2 from, to;
    double steps = 0;
};

// The steps first, first + 1, ... (count of them) whose dots can lie in the box.
struct StrokeSteps {
    double first = 0;
    double count = 0;
};
StrokeSteps stepsWithin(const StrokeLine& line, eng::Rect box);

template <class DotAt>
void paintStroke(eng::ClippingNode* clip, float radius, const StrokeLine& line, DotAt&& dotAt) {
    auto* paint = clip ? dynamic_cast<eng::DrawNode*>(clip->stencil()) : nullptr;
    if (!paint) return;
    const auto box = clip->visibleDotBox(radius);
    if (!box) return;
    const StrokeSteps steps = stepsWithin(line, *box);
    for (double k = 0; k < steps.count; ++k) {
        const eng::Vec2 at = dotAt(steps.first + k);
        if (box->contains(at)) paint->drawDot(at, radius, eng::Color4F::white());
    }
}
