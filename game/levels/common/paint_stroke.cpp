#include "levels/common/paint_stroke.h"

#include <algorithm>
#include <cmath>

namespace {
// The levels' own arithmetic (in float on level 4) strays from the exact line by far less than
// a unit wherever a stroke that starts in view can show; the steps are looked for in a box
// wider by this, and each dot is then held against the box itself.
constexpr double kSlack = 1;
}  // namespace

StrokeSteps stepsWithin(const StrokeLine& line, eng::Rect box) {
    const double n = line.steps;
    if (!(n > 0)) return {};
    const double from[2] = {line.from.x, line.from.y};
    const double per[2] = {(static_cast<double>(line.to.x) - from[0]) / n, (static_cast<double>(line.to.y) - from[1]) / n};
    const double lo[2] = {box.minX() - kSlack, box.minY() - kSlack};
    const double hi[2] = {box.maxX() + kSlack, box.maxY() + kSlack};
    double first = 0, last = std::ceil(n) - 1;   // the last whole step below n
    for (int axis = 0; axis < 2; ++axis) {
        if (!std::isfinite(from[axis]) || !std::isfinite(per[axis])) return {};
        if (per[axis] == 0) {
            if (!(from[axis] >= lo[axis] && from[axis] <= hi[axis])) return {};
            continue;
        }
        const double a = (lo[axis] - from[axis]) / per[axis], b = (hi[axis] - from[axis]) / per[axis];
        first = std::max(first, std::min(a, b));
        last = std::min(last, std::max(a, b));
    }
    const double step = std::hypot(per[0], per[1]);
    // Every step lands on the start (a line of no length, or endless steps): one draws them all.
    if (step == 0) return {0, 1};
    first = std::ceil(first);
    last = std::floor(last);
    if (!(first <= last)) return {};
    // However far out the line starts, no more steps fit in the box than its size allows.
    const double most = std::ceil(std::hypot(hi[0] - lo[0], hi[1] - lo[1]) / step) + 2;
    return {first, std::min(last - first + 1, most)};
}
