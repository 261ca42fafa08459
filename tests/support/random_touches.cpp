/*
 * Draws the choices of a gesture from one seeded generator, so a seed replays the same touches
 * only while the order of draws stays as it is. play runs a gesture, then compares the running
 * scene with the level's own to choose between reopening and checking. down_ carries held fingers
 * from one gesture to the next.
 */
#include "support/random_touches.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace zvtest {

using eng::Vec2;

void RandomTouches::gesture(const std::function<Vec2()>& point) {
    // Finger 0 gets eight gestures in ten, fingers 1 and 2 one in ten each.
    const int finger = pick(10) < 8 ? 0 : 1 + pick(2);
    bool& down = down_[finger];
    const bool rubs = mix_.rub != TouchMix::Rub::None;
    int kind = pick(rubs ? 5 : 4);
    // Without rubs the kinds after the drag move up by one.
    if (!rubs && kind >= 2) ++kind;
    switch (kind) {
        case 0: tap(point(), finger); break;
        case 1: {
            Vec2 from, to;
            int steps = 0;
            bool lift = false;
            if (mix_.dragPointsFirst) {
                from = point();
                to = point();
                lift = pick(4) != 0;
                steps = 1 + pick(mix_.maxDragSteps);
            } else {
                // Separate statements fix the order of the draws, which function arguments would
                // leave open; here to is drawn before from.
                lift = pick(4) != 0;
                steps = 1 + pick(mix_.maxDragSteps);
                to = point();
                from = point();
            }
            drag(from, to, steps, finger, lift);
            break;
        }
        case 2:
            if (mix_.rub == TouchMix::Rub::Sway) {
                if (!down) press(point(), finger);
                down = true;
                const Vec2 at = point();
                // n is drawn once, ahead of the moves, and may be 0. Around x 100 the moves go to
                // 98, 102, 98, with no frame between them.
                for (int i = 0, n = pick(mix_.maxRubMoves); i < n; ++i) move(at + Vec2{(i % 2) ? 2.f : -2.f, 0}, finger);
            } else {
                const Vec2 at = point();
                if (!down) press(at, finger);
                down = true;
                for (int i = 0, n = pick(mix_.maxRubMoves); i < n; ++i) {
                    // Braces evaluate left to right, so x is drawn before y.
                    const Vec2 d{uni(-2, 2), uni(-2, 2)};
                    move(at + d, finger);
                }
            }
            break;
        case 3:
            if (!down) press(point(), finger);
            else move(point(), finger);
            down = true;
            break;
        default:
            if (down) release(point(), finger);
            down = false;
            break;
    }
    // pauseFrames must be at least 1 for pick's range to hold; 1 gives no pause.
    frames(pick(mix_.pauseFrames));
}

int RandomTouches::play(const Level& level) {
    int left = 0;
    for (int g = 0; g < mix_.gestures; ++g) {
        gesture(level.point);
        if (level.watch) level.watch();
        if (eng::director().runningScene() != level.scene()) {
            ++left;
            level.reopen();
            if (testing::Test::HasFatalFailure()) return left;
            // No release is sent to the reopened level; a flag left set would turn the next press
            // into a bare move.
            forgetFingers();
            continue;
        }
        level.check();
        if (testing::Test::HasFatalFailure()) return left;
    }
    liftAll();
    return left;
}

void RandomTouches::liftAll() {
    for (int f = 0; f < 3; ++f)
        if (down_[f]) release({384, 512}, f);
    for (bool& d : down_) d = false;
}

void RandomTouches::forgetFingers() {
    for (bool& d : down_) d = false;
}

}  // namespace zvtest
