// Level 7 under random touches: taps, drags and several fingers at any time, also during the
// slides, the bursts, after the final view and in the leave-level pop-up. Nothing may crash or
// trip the sanitizers, and the stage code must always be one the level knows.
#include "levels_vampire/vampire_fixture.h"

#include "support/random_touches.h"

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
        zvtest::RandomTouches touches(start.seed, {.gestures = 3000, .maxDragSteps = 40, .pauseFrames = 12,
                                                   .rub = zvtest::TouchMix::Rub::Jitter, .maxRubMoves = 300});
        auto uni = [&](float lo, float hi) { return touches.uni(lo, hi); };
        auto pick = [&](int n) { return touches.pick(n); };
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
        // The pop-up's Yes leaves the level: it is opened again and goes on.
        left += touches.play({.point = point,
                              .scene = [&] { return scene; },
                              .reopen = [&] { open(start.stage); },
                              .check = [&] {
                                  ASSERT_TRUE(knownCode(v->ToolState)) << v->ToolState;
                                  ASSERT_TRUE(v->TouchLock == 0 || v->TouchLock == 1) << v->TouchLock;
                              },
                              .watch = [&] { popUps += open_check; }});
        if (HasFatalFailure()) return;
        zvtest::seconds(10);
        ASSERT_TRUE(knownCode(v->ToolState)) << v->ToolState;
    }
    // The pop-up was open during some of the events, and its Yes left the level now and then.
    EXPECT_GT(popUps, 0);
    EXPECT_GT(left, 0);
}
