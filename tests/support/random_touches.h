#pragma once
// Seeded random touches for the level tests: taps, drags, fingers held down and moved, rubs, on
// up to three fingers, with a few frames after each gesture. The level gives the points (random
// ones, and ones that matter to it), what to do when a gesture left its scene, and its checks.
#include <cstdint>
#include <functional>
#include <random>

#include "eng/engine.h"

namespace zvtest {

struct TouchMix {
    int gestures = 3000;
    int maxDragSteps = 30;     // a drag sends 1 to maxDragSteps moves
    int pauseFrames = 8;       // 0 to pauseFrames - 1 frames after each gesture
    enum class Rub {
        None,                  // taps, drags, press or move, release
        Sway,                  // also rubs: press, then moves 2 points left and right of one point
        Jitter,                // also rubs: press on one point, then moves within 2 points of it
    } rub = Rub::None;
    int maxRubMoves = 60;      // a rub sends 0 to maxRubMoves - 1 moves
    // A drag draws its two points before its step count and lift (else after them).
    bool dragPointsFirst = false;
};

class RandomTouches {
public:
    RandomTouches(uint32_t seed, TouchMix mix) : rng_(seed), mix_(mix) {}

    float uni(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // One gesture at points from point, then its pause.
    void gesture(const std::function<eng::Vec2()>& point);

    struct Level {
        std::function<eng::Vec2()> point;      // where the next touch goes
        std::function<eng::Scene*()> scene;    // the level's scene while it runs
        std::function<void()> reopen;          // opens the level again once a gesture left it
        std::function<void()> check;           // after every gesture that kept the level open
        std::function<void()> watch = {};      // after every gesture, before anything else
    };
    // mix.gestures gestures; when one left the level's scene (the pop-up's Yes, Next), the level
    // is opened again with every finger up. Stops at the first fatal failure; at the end lifts
    // the fingers still down. Returns how often the level was left.
    int play(const Level& level);

    void liftAll();            // releases the fingers still down, at the canvas centre
    void forgetFingers();      // the level was opened again: no finger is down any more

private:
    std::mt19937 rng_;
    TouchMix mix_;
    bool down_[3] = {false, false, false};
};

}  // namespace zvtest
