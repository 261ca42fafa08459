// Level 3 under random touches: taps, drags and several fingers at any time, also during the
// slides, the bursts and the leave-level pop-up. Nothing may crash or trip the sanitizers, and
// the step code must always be one the level knows.
#include "levels_bride/bride_fixture.h"

#include "support/random_touches.h"

using eng::Vec2;

namespace {

bool knownCode(int code) {
    return code == 261 || Bridal_View::rowByReady(code) || Bridal_View::rowByHeld(code);
}

}  // namespace

TEST_F(BrideTest, RandomTouchesNeverBreakTheLevel) {
    // Three seeds from the start, and one each from the painting and from the carousel on, so
    // that the later steps meet random touches too.
    struct Start { int tool; uint32_t seed; };
    for (Start start : {Start{1, 1}, Start{1, 2}, Start{1, 3}, Start{13, 4}, Start{16, 5}, Start{20, 6}}) {
        uint32_t seed = start.seed;
        SCOPED_TRACE(seed);
        Launch();
        if (start.tool > 1) PlayUpTo(start.tool);
        if (HasFatalFailure()) return;
        zvtest::RandomTouches touches(seed, {.gestures = 4000, .dragPointsFirst = true});
        auto uni = [&](float lo, float hi) { return touches.uni(lo, hi); };
        auto pick = [&](int n) { return touches.pick(n); };
        // Random points, and points that matter: the ready tool, the current target, the buttons.
        auto point = [&]() -> Vec2 {
            switch (pick(6)) {
                case 0: case 1: return {uni(0, 768), uni(0, 1024)};
                case 2: {
                    eng::Sprite* s = PickedSprite(*v, v->ToolState);
                    if (!s) s = PickedSprite(*v, v->ToolState - 1);
                    return s ? WindowOf(s) : Vec2{384, 60};
                }
                case 3: return WindowOf(v->HitMarker[pick(4)]) + Vec2{uni(-60, 60), uni(-60, 60)};
                case 4: return WindowOf(v->RubArea) + Vec2{uni(-90, 90), uni(-90, 90)};
                default: return pick(60) == 0 ? Vec2{53, 970} : Vec2{uni(200, 560), uni(300, 800)};
            }
        };
        // The pop-up's Yes (or Next) leaves the level: it starts again and goes on.
        touches.play({.point = point,
                      .scene = [&] { return scene; },
                      .reopen = [&] {
                          Launch();
                          if (start.tool > 1) PlayUpTo(start.tool);
                      },
                      .check = [&] { ASSERT_TRUE(knownCode(v->ToolState)) << v->ToolState; }});
        if (HasFatalFailure()) return;
        zvtest::frames(120);
    }
}
