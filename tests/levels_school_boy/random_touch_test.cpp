// Level 5 under random touches: taps, drags and several fingers at any time, also during the
// slides, the flashes, the kitchen, the temperature timer, the scanner and the leave-level
// pop-up. Nothing may crash or trip the sanitizers, and the code stays one the level knows.
#include <random>

#include "levels_school_boy/school_boy_fixture.h"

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
        std::mt19937 rng(start.seed);
        auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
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
        int down[3] = {0, 0, 0};
        for (int event = 0; event < 3000; ++event) {
            const int finger = pick(10) < 8 ? 0 : 1 + pick(2);
            switch (pick(4)) {
                case 0: zvtest::tap(point(), finger); break;
                case 1: zvtest::drag(point(), point(), 1 + pick(40), finger, pick(4) != 0); break;
                case 2:
                    if (!down[finger]) zvtest::press(point(), finger);
                    else zvtest::move(point(), finger);
                    down[finger] = 1;
                    break;
                default:
                    if (down[finger]) zvtest::release(point(), finger);
                    down[finger] = 0;
                    break;
            }
            zvtest::frames(pick(12));
            if (eng::director().runningScene() != scene) {
                // The pop-up's Yes (or Next) left the level: start it again and go on.
                begin();
                if (HasFatalFailure()) return;
                for (int& d : down) d = 0;
                continue;
            }
            ASSERT_GE(v->ToolState, 0);
            ASSERT_LE(v->ToolState, 67);
            ASSERT_TRUE(v->TouchLock == 0 || v->TouchLock == 1 || v->TouchLock == 100) << v->TouchLock;
        }
        for (int f = 0; f < 3; ++f)
            if (down[f]) zvtest::release({384, 512}, f);
        zvtest::frames(300);
    }
}
