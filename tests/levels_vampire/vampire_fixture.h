#pragma once
// Level 7 on the headless engine: the scene built as level select builds it, touches in design
// points and time in frames, and the player's main path through every stage so that a test can
// start at the stage it is about.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "levels/vampire/Vampire_Ghost_View.h"
#include "support/harness.h"

class VampireTest : public ::testing::Test {
protected:
    void SetUp() override { Launch(); }
    void TearDown() override {
        eng::director().reset();
        eng::drainAutoreleasePool();
    }

    // A fresh launch and a new level 7 scene (LEVEL_NO 7 as level select sets it).
    void Launch(uint64_t seed = 1, eng::Size frame = {768, 1024});
    Vampire_Ghost_View* v = nullptr;
    eng::Scene* scene = nullptr;

    // Frames until the gate is open at this ready code and the pick node stands still inside
    // the canvas; fails the test after max seconds.
    void WaitReady(int code, double maxSeconds = 15);
    // The main path of one stage, from its ready code with the gate open, until its success
    // chain has started (the stage's last hit is done).
    void PlayStage(int stage);
    // Plays stages 2 to stage - 1 and waits until stage is ready.
    void PlayUpTo(int stage);

    // Press on a node, move once to a point, optionally lift.
    void DragTo(eng::Node* from, eng::Vec2 to, bool lift = true);
    // Small moves around a point with the finger already down, until the state leaves held or
    // max moves; returns the moves sent.
    int RubUntil(eng::Vec2 at, int held, int max);

    // A success chain's timeline: the frames are stepped up to each moment in turn (seconds after
    // the hit) and its check runs there.
    struct Moment {
        double at;
        const char* what;
        std::function<void(Vampire_Ghost_View&)> check;
    };
    void PlayTimeline(const std::vector<Moment>& moments);

    static int ReadyCode(int stage);
    eng::Sprite* PickNode(int stage) const;
    // Sounds started so far, by file name.
    static std::vector<std::string> PlayedFiles();
    static int CountPlayed(const std::string& file);
};

#define EXPECT_AT(node, X, Y)                         \
    do {                                              \
        eng::Vec2 _p = (node)->position();            \
        EXPECT_NEAR(_p.x, (X), 0.01f) << #node;       \
        EXPECT_NEAR(_p.y, (Y), 0.01f) << #node;       \
    } while (0)
