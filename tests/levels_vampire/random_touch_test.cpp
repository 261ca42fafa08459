// Level 7 under random touches: taps, drags and several fingers at any time, also during the
// slides, the bursts, after the final view and in the leave-level pop-up. Nothing may crash or
// trip the sanitizers, and the stage code must always be one the level knows.
#include <random>

#include "levels_vampire/vampire_fixture.h"

using eng::Vec2;
using V = Vampire_Ghost_View;

namespace {

bool knownCode(int code) { return code == 0 || code == 1000 || V::pickByReady(code) || V::pickByHeld(code); }

}  // namespace

TEST_F(VampireTest, RandomTouchesNeverBreakTheLevel) {
    struct Start {
        int stage;          // 26: after the final view
        uint32_t seed;
    };
    const Start starts[] = {{2, 1}, {2, 2}, {6, 3}, {9, 4}, {12, 5}, {17, 6}, {18, 7}, {22, 8}, {24, 9}, {26, 10}};
    auto open = [&](int stage) {
        Launch();
        if (stage <= 2) return;
        PlayUpTo(stage <= 25 ? stage : 25);
        if (stage == 26) {
            PlayStage(25);
            zvtest::seconds(4);
        }
    };
    int popUps = 0, left = 0;
    for (const Start& start : starts) {
        SCOPED_TRACE("stage " + std::to_string(start.stage) + " seed " + std::to_string(start.seed));
        open(start.stage);
        if (HasFatalFailure()) return;
        std::mt19937 rng(start.seed);
        auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        // Random points, and points that matter: the ready tool, the targets, Home and the pop-up.
        auto point = [&]() -> Vec2 {
            switch (pick(8)) {
                case 0: case 1: return {uni(0, 768), uni(0, 1024)};
                case 2: {
                    const V::Pick* p = V::pickByReady(v->ToolState);
                    return p ? (v->*p->node)->position() + Vec2{uni(-10, 10), uni(-10, 10)} : Vec2{579, 100};
                }
                case 3: {
                    eng::Node* targets[] = {v->FingerCollider, v->EyeBox[1], v->EyeBox[2], v->InjectionBox, v->RightEarBox,
                                            v->LeftEarBox, v->MixBowl, v->PouringBowl, v->BottleSyringe, v->InjectionIndicator};
                    return targets[pick(10)]->position() + Vec2{uni(-40, 40), uni(-40, 40)};
                }
                case 4: return v->CavitySprites[1 + pick(5)]->position() + Vec2{20, -210} + Vec2{uni(-30, 30), uni(-30, 30)};
                case 5: return v->CutFangSprites[1 + pick(4)]->position() + Vec2{20, -210} + Vec2{uni(-30, 30), uni(-30, 30)};
                case 6: return pick(40) == 0 ? Vec2{53, 970} : Vec2{uni(200, 600), uni(250, 850)};
                default: return pick(2) ? Vec2{130, 100} : Vec2{635, 100};   // the pop-up's Yes and No
            }
        };
        int down[3] = {0, 0, 0};
        for (int event = 0; event < 3000; ++event) {
            int finger = pick(10) < 8 ? 0 : 1 + pick(2);
            switch (pick(5)) {
                case 0: zvtest::tap(point(), finger); break;
                case 1: zvtest::drag(point(), point(), 1 + pick(40), finger, pick(4) != 0); break;
                case 2: {
                    // A rub: many small moves around one point, as a working finger does.
                    Vec2 at = point();
                    if (!down[finger]) zvtest::press(at, finger);
                    down[finger] = 1;
                    for (int i = 0, n = pick(300); i < n; ++i) zvtest::move(at + Vec2{uni(-2, 2), uni(-2, 2)}, finger);
                    break;
                }
                case 3:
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
            popUps += open_check;
            if (eng::director().runningScene() != scene) {
                ++left;
                // The pop-up's Yes left the level: open it again and go on.
                open(start.stage);
                if (HasFatalFailure()) return;
                for (int& d : down) d = 0;
                continue;
            }
            ASSERT_TRUE(knownCode(v->ToolState)) << v->ToolState;
            ASSERT_TRUE(v->TouchLock == 0 || v->TouchLock == 1) << v->TouchLock;
        }
        for (int f = 0; f < 3; ++f)
            if (down[f]) zvtest::release({384, 512}, f);
        zvtest::seconds(10);
        ASSERT_TRUE(knownCode(v->ToolState)) << v->ToolState;
    }
    // The pop-up was open during some of the events, and its Yes left the level now and then.
    EXPECT_GT(popUps, 0);
    EXPECT_GT(left, 0);
}
