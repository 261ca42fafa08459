// Level 3 under random touches: taps, drags and several fingers at any time, also during the
// slides, the bursts and the leave-level pop-up. Nothing may crash or trip the sanitizers, and
// the step code must always be one the level knows.
#include <random>

#include "levels_bride/bride_fixture.h"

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
        std::mt19937 rng(seed);
        auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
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
        int down[3] = {0, 0, 0};
        int left = 0;
        for (int event = 0; event < 4000; ++event) {
            int finger = pick(10) < 8 ? 0 : 1 + pick(2);
            switch (pick(4)) {
                case 0: zvtest::tap(point(), finger); break;
                case 1: {
                    Vec2 a = point(), b = point();
                    zvtest::drag(a, b, 1 + pick(30), finger, pick(4) != 0);
                    break;
                }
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
            zvtest::frames(pick(8));
            if (eng::director().runningScene() != scene) {
                // The pop-up's Yes (or Next) left the level: start it again and go on.
                ++left;
                Launch();
                if (start.tool > 1) PlayUpTo(start.tool);
                if (HasFatalFailure()) return;
                for (int& d : down) d = 0;
                continue;
            }
            ASSERT_TRUE(knownCode(v->ToolState)) << v->ToolState;
        }
        for (int f = 0; f < 3; ++f)
            if (down[f]) zvtest::release({384, 512}, f);
        zvtest::frames(120);
    }
}
