#pragma once
// Level 3 on the headless engine: the scene built as level select builds it, touches in design
// points and time in frames, and the player's main path through every tool so that a test can
// start at the tool it is about.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "levels/bride/Bridal_View.h"
#include "support/harness.h"

class BrideTest : public ::testing::Test {
protected:
    void SetUp() override { Launch(); }
    // The scene goes with the director, so that nothing of it outlives the test.
    void TearDown() override {
        eng::director().reset();
        eng::drainAutoreleasePool();
    }

    // A fresh launch and a new level 3 scene (LEVEL_NO 3 as level select sets it).
    void Launch(eng::Size frame = {768, 1024}, const char* bannerHeight = nullptr);
    Bridal_View* v = nullptr;
    eng::Scene* scene = nullptr;

    // Frames until the gate is open with this ready code; fails the test after max seconds.
    void WaitReady(int code, double maxSeconds = 12);
    // Design point of a node's position (the layer's space is the design canvas unless squeezed).
    eng::Vec2 WindowOf(eng::Node* n) const;
    eng::Vec2 WindowOf(eng::Vec2 layerPoint) const;

    // Press on the tool, move in steps to the target (window points), optionally lift.
    void DragTool(eng::Node* tool, eng::Vec2 to, int steps = 1, bool lift = true);
    // Small back-and-forth moves around a point while a touch is down; returns the moves sent.
    int Rub(eng::Vec2 around, int moves, int finger = 0);
    // Rubs until the state leaves `held` or max moves are sent; returns the moves sent.
    int RubUntilDone(eng::Vec2 around, int held, int max);

    // The player's main path of one tool, from its ready code with the gate open, up to the
    // next tool's ready code (not waiting for its gate).
    void PlayTool(int tool);
    // Plays tools 1 to tool - 1 and waits until tool is ready.
    void PlayUpTo(int tool);

    static int ReadyCode(int tool);
    static eng::Sprite* PickedSprite(Bridal_View& view, int readyCode);
};

// Approximate point comparison in design units.
#define EXPECT_AT(node_or_vec, X, Y, TOL)                           \
    do {                                                             \
        eng::Vec2 _p = ::bridePos(node_or_vec);                      \
        EXPECT_NEAR(_p.x, (X), (TOL));                               \
        EXPECT_NEAR(_p.y, (Y), (TOL));                               \
    } while (0)

inline eng::Vec2 bridePos(const eng::Node* n) { return n->position(); }
inline eng::Vec2 bridePos(eng::Vec2 p) { return p; }
