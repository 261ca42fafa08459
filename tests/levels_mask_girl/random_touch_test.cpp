// Level 4 under random touches: taps, drags and several fingers at any time, also during the
// slides, the automatic cut, the flashes, the bursts, the drill and the leave-level pop-up.
// Nothing may crash or trip the sanitizers, and the step code is always one the level knows.
#include "levels_mask_girl/mask_fixture.h"

#include "support/random_touches.h"

using eng::Vec2;

TEST_F(MaskGirlTest, RandomTouchesNeverBreakTheLevel) {
    // Three seeds from the start, and one each from later steps: the worms, the automatic hair
    // cut, the cream table's flashes, the stir, the paste into the box, the drill.
    struct Start { int step; uint32_t seed; };
    for (Start start : {Start{1, 1}, Start{1, 2}, Start{1, 3}, Start{5, 4}, Start{16, 5}, Start{18, 6},
                        Start{20, 7}, Start{26, 8}, Start{28, 9}}) {
        SCOPED_TRACE(start.seed);
        auto begin = [&] {
            Launch(start.seed);
            if (start.step > 1) PlayUpTo(start.step);
        };
        begin();
        if (HasFatalFailure()) return;
        if (start.step == 16) {   // into the automatic cut
            Press(Pos(v->HairScissorThumb));
            Move({292, 243});
            Release({292, 243});
            WaitReady(49);
            Tap(Pos(v->HairScissorTool));
        }
        zvtest::RandomTouches touches(start.seed, {.gestures = 3000});
        auto uni = [&](float lo, float hi) { return touches.uni(lo, hi); };
        auto pick = [&](int n) { return touches.pick(n); };
        // Random points, and points that matter: the tools, the targets, the wounds, the buttons.
        auto point = [&]() -> Vec2 {
            switch (pick(7)) {
                case 0: case 1: return {uni(-50, 818), uni(-50, 1074)};
                case 2: return Vec2{uni(560, 740), uni(40, 240)};   // the tray
                case 3: return v->TargetMarker1->position() + Vec2{uni(-60, 60), uni(-300, 60)};
                case 4: return v->WoundMarker[1 + pick(3)]->position() + Vec2{uni(-40, 40), uni(-220, 40)};
                case 5: return MaskGirlGhost::kDrillPoints[1 + pick(77)] - Vec2{0, 245};
                default: {
                    const int b = pick(40);
                    if (b == 0) return {53, 970};     // Home: the pop-up
                    if (b == 1) return {635, 100};    // its No
                    if (b == 2) return {253, 970};    // Next, once it shows
                    return {uni(200, 560), uni(300, 800)};
                }
            }
        };
        // The pop-up's Yes or Next leaves the level: it starts again and goes on.
        touches.play({.point = point,
                      .scene = [&] { return scene; },
                      .reopen = begin,
                      .check = [&] {
                          ASSERT_TRUE((v->ToolState >= 1 && v->ToolState <= 91) || v->ToolState == 100000) << v->ToolState;
                      }});
        if (HasFatalFailure()) return;
        zvtest::frames(120);
    }
}
