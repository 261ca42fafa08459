#pragma once
// A painted stencil held against the plain drawing it stands for: every dot of every stroke
// kept, however often and however far out it was drawn (the dots' centres in the stencil's own
// space, one radius).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "eng/engine.h"

namespace zvtest {

class PlainDrawing {
public:
    explicit PlainDrawing(float radius) : radius_(radius) {}
    void add(eng::Vec2 centre) {
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return;
        cells_[key(cell(centre.x), cell(centre.y))].push_back(centre);
        ++count_;
    }
    size_t size() const { return count_; }
    // Whether a dot lies within reach of the point.
    bool within(eng::Vec2 p, float reach) const {
        const int64_t cx = cell(p.x), cy = cell(p.y);
        for (int64_t x = cx - 1; x <= cx + 1; ++x)
            for (int64_t y = cy - 1; y <= cy + 1; ++y) {
                const auto it = cells_.find(key(x, y));
                if (it == cells_.end()) continue;
                for (eng::Vec2 c : it->second) {
                    const float dx = c.x - p.x, dy = c.y - p.y;
                    if (dx * dx + dy * dy <= reach * reach) return true;
                }
            }
        return false;
    }
    float radius() const { return radius_; }

private:
    int64_t cell(float v) const { return static_cast<int64_t>(std::floor(v / radius_)); }
    static int64_t key(int64_t x, int64_t y) { return (x << 32) ^ (y & 0xffffffff); }
    float radius_;
    size_t count_ = 0;
    std::unordered_map<int64_t, std::vector<eng::Vec2>> cells_;
};

// The most dots one stroke can leave: a line across the window's diagonal, a dot's reach around it.
inline size_t windowOfDots(float radius) { return static_cast<size_t>(std::hypot(768 + 4 * radius, 1024 + 4 * radius)); }

// Whether every dot of a stencil placed on the canvas as it is (no banner) lies where it can
// reach the window.
inline bool everyDotCanShow(const eng::DrawNode* paint) {
    for (const auto& d : paint->dots()) {
        const float reach = 2 * d.radius + 2;
        if (d.centre.x < -reach || d.centre.x > 768 + reach || d.centre.y < -reach || d.centre.y > 1024 + reach) return false;
    }
    return true;
}

// Slides the finger from where it is far away and back, one move each way, to each of: 1e7 to
// the right, left, top and bottom, 1e15 and 1e30 up to the right and down to the left,
// infinitely far and to no number at all. Each slide adds at most a window of dots, and the trail back shows up to
// where it leaves the window (start: where the stroke's first dot lands, on the canvas).
inline void slideFarAndBack(const eng::ClippingNode* clip, float radius, eng::Vec2 finger, eng::Vec2 start,
                            const std::function<void(eng::Vec2)>& move) {
    const auto* paint = dynamic_cast<const eng::DrawNode*>(clip->stencil());
    ASSERT_NE(paint, nullptr);
    const float up = std::min(768 - start.x, 1024 - start.y), down = std::min(start.x, start.y);
    struct Far { const char* what; eng::Vec2 at; eng::Vec2 edge; };
    const Far cases[] = {
        {"far right", {1e7f, finger.y}, {768, start.y}},
        {"far left", {-1e7f, finger.y}, {0, start.y}},
        {"far up", {finger.x, 1e7f}, {start.x, 1024}},
        {"far down", {finger.x, -1e7f}, {start.x, 0}},
        {"1e15 up and right", {1e15f, 1e15f}, {start.x + up, start.y + up}},
        {"1e15 down and left", {-1e15f, -1e15f}, {start.x - down, start.y - down}},
        // Level 3 measures its stroke in float, which runs over to infinity out here: one dot.
        {"1e30 up and right", {1e30f, 1e30f}, start},
        {"1e30 down and left", {-1e30f, -1e30f}, start},
        {"infinitely far", {INFINITY, finger.y}, start},
        {"not a number", {NAN, NAN}, start},
    };
    for (const Far& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = paint->dots().size();
        move(c.at);
        move(finger);
        EXPECT_LE(paint->dots().size() - before, windowOfDots(radius));
        EXPECT_TRUE(clip->showsThrough(c.edge)) << "the trail shows up to the window's edge";
    }
}

// Whether the clipping node's draw-node stencil shows as the plain drawing would: it keeps none
// but the plain drawing's own dots, so nothing shows where nothing was drawn, and on a grid of
// canvas points it shows wherever a plain dot covers the point by more than the half unit within
// which the draw node leaves out a dot already covered.
inline ::testing::AssertionResult showsAsDrawn(const eng::ClippingNode* clip, const PlainDrawing& plain, float gridStep) {
    const auto* paint = dynamic_cast<const eng::DrawNode*>(clip->stencil());
    if (!paint) return ::testing::AssertionFailure() << "the stencil is not a draw node";
    for (const auto& d : paint->dots())
        if (d.radius != plain.radius() || !plain.within(d.centre, 0))
            return ::testing::AssertionFailure() << "a dot at " << d.centre.x << ", " << d.centre.y << " was never drawn";
    const eng::Size canvas = eng::director().winSize();
    int under = 0;
    for (float y = 0; y <= canvas.height; y += gridStep)
        for (float x = 0; x <= canvas.width; x += gridStep) {
            const eng::Vec2 p{x, y};
            const eng::Vec2 local = paint->parent() ? paint->convertToNodeSpace(p)
                                                    : paint->convertToNodeSpace(clip->convertToNodeSpace(p));
            if (!plain.within(local, plain.radius() - 0.51f)) continue;
            if (!clip->showsThrough(p))
                return ::testing::AssertionFailure() << "does not show at " << x << ", " << y << " (" << local.x << ", "
                                                     << local.y << " in the stencil), under a drawn dot";
            ++under;
        }
    return ::testing::AssertionSuccess() << under << " points under the drawing show";
}

}  // namespace zvtest
