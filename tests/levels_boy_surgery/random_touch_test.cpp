// Level 6 under random touches: taps, drags and several fingers at any time, also during the
// slides, the path walks, the bursts, the rubs and the leave-level pop-up. Nothing may crash or
// trip the sanitizers, and the codes must always be ones the level knows.
#include "levels_boy_surgery/boy_fixture.h"

#include "support/random_touches.h"

using eng::Vec2;
using V = Boy_surgery_View;

namespace {

bool knownCode(int code) {
    return (code >= 0 && code <= 9) || (code >= 12 && code <= 31) || (code >= 33 && code <= 49) ||
           (code >= 51 && code <= 76) || code == 100 || code == 101;
}

}  // namespace

TEST_F(BoyTest, RandomTouchesNeverBreakTheLevel) {
    // From the first tool, in the close-up, in the stomach and in the face steps.
    struct Start { int step; uint32_t seed; };
    for (Start start : {Start{1, 1}, Start{1, 2}, Start{7, 3}, Start{10, 4}, Start{12, 5}, Start{17, 6}, Start{23, 7}}) {
        SCOPED_TRACE(start.seed);
        Launch();
        if (start.step > 1) PlayUpTo(start.step);
        if (HasFatalFailure()) return;
        zvtest::RandomTouches touches(start.seed, {.gestures = 3000, .pauseFrames = 10, .rub = zvtest::TouchMix::Rub::Sway,
                                                   .maxRubMoves = 60});
        auto uni = [&](float lo, float hi) { return touches.uni(lo, hi); };
        auto pick = [&](int n) { return touches.pick(n); };
        // Random points, and points that matter: the current target, the marker, the tray, Home.
        auto point = [&]() -> Vec2 {
            switch (pick(7)) {
                case 0: case 1: return {uni(0, 768), uni(0, 1024)};
                case 2:
                    for (int r = 0; r < V::kBeganRowCount; ++r) {
                        const auto& row = V::kBeganRows[r];
                        if (v->*row.state != row.value) continue;
                        if (row.state == &V::ClothSubStep && v->ToolState != 101) continue;
                        const eng::Rect b = row.target(*v)->boundingBox();
                        return {uni(b.minX(), b.maxX()), uni(b.minY(), b.maxY())};
                    }
                    return {uni(60, 220), uni(40, 220)};
                case 3: return v->HitMarker->position() + Vec2{uni(-60, 60), uni(-60, 60)};
                case 4: return {uni(60, 220), uni(40, 220)};
                case 5: return Vec2{uni(250, 550), uni(250, 900)};
                default: return pick(40) == 0 ? Vec2{53, 970} : Vec2{uni(300, 500), uni(350, 850)};
            }
        };
        // The pop-up's Yes (or Next) leaves the level: it starts again and goes on.
        touches.play({.point = point,
                      .scene = [&] { return scene; },
                      .reopen = [&] {
                          Launch();
                          if (start.step > 1) PlayUpTo(start.step);
                      },
                      .check = [&] {
                          ASSERT_TRUE(knownCode(v->ToolState)) << v->ToolState;
                          ASSERT_TRUE(v->ClothSubStep >= 0 && v->ClothSubStep <= 8) << v->ClothSubStep;
                          ASSERT_TRUE(v->TouchLock >= 0 && v->TouchLock <= 2) << v->TouchLock;
                      }});
        if (HasFatalFailure()) return;
        zvtest::frames(600);
    }
}
