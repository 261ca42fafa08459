// Level 5 under random touches: taps, drags and several fingers at any time, also during the
// slides, the flashes, the kitchen, the temperature timer, the scanner and the leave-level
// pop-up. Nothing may crash or trip the sanitizers, and the code stays one the level knows.
#include "levels_school_boy/school_boy_fixture.h"

#include "support/random_touches.h"

using eng::Vec2;

TEST_F(SchoolBoyTest, RandomTouchesNeverBreakTheLevel) {
    struct Start { int code; uint32_t seed; };
    for (Start start : {Start{0, 1}, Start{0, 2}, Start{0, 3}, Start{18, 4}, Start{26, 5}, Start{37, 6}, Start{49, 7},
                        Start{60, 8}, Start{66, 9}}) {
        SCOPED_TRACE(testing::Message() << "from code " << start.code << ", seed " << start.seed);
        auto begin = [&] {
            Launch(5, start.seed);
            if (start.code > 0) PlayUpTo(start.code);
        };
        begin();
        if (HasFatalFailure()) return;
        zvtest::RandomTouches touches(start.seed, {.gestures = 3000, .maxDragSteps = 40, .pauseFrames = 12});
        auto uni = [&](float lo, float hi) { return touches.uni(lo, hi); };
        auto pick = [&](int n) { return touches.pick(n); };
        // Random points, and points that matter: the trays, the targets, the face, the Home button.
        auto point = [&]() -> Vec2 {
            switch (pick(7)) {
                case 0: case 1: return {uni(-20, 788), uni(-20, 1044)};
                case 2: return {uni(150, 700), uni(40, 220)};
                case 3: return v->FaceHitArea->position() + Vec2{uni(-250, 250), uni(-300, 300)};
                case 4: return v->InsectMarker[1 + pick(4)]->position() + Vec2{uni(-80, 80), uni(-80, 80)};
                case 5: return Vec2{uni(190, 480), uni(300, 520)};
                default: return pick(40) == 0 ? Vec2{53, 970} : Vec2{uni(300, 660), uni(300, 900)};
            }
        };
        // The pop-up's Yes (or Next) leaves the level: it starts again and goes on.
        touches.play({.point = point,
                      .scene = [&] { return scene; },
                      .reopen = begin,
                      .check = [&] {
                          ASSERT_GE(v->ToolState, 0);
                          ASSERT_LE(v->ToolState, 67);
                          ASSERT_TRUE(v->TouchLock == 0 || v->TouchLock == 1 || v->TouchLock == 100) << v->TouchLock;
                      }});
        if (HasFatalFailure()) return;
        zvtest::frames(300);
    }
}
