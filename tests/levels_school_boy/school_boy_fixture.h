#pragma once
// Level 5 on the headless engine: the scene built as level select builds it, touches in design
// points and time in frames, and the player's main path through every waiting code, so that a
// test can start at the step it is about.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "levels/school_boy/School_Boy_View.h"
#include "support/harness.h"

class SchoolBoyTest : public ::testing::Test {
protected:
    void SetUp() override { Launch(); }
    void TearDown() override;

    // A fresh launch (seeded) and a new level 5 scene, LEVEL_NO as given (5 as level select sets it).
    void Launch(int level = 5, uint64_t seed = 1);
    School_Boy_View* v = nullptr;
    eng::Scene* scene = nullptr;

    // Frames until the code waits with the gate open; fails the test after max seconds.
    void WaitReady(int code, double maxSeconds = 15);
    // Press on `from`, one move to `to`, and (unless lift is false) release there.
    static void Drag(eng::Vec2 from, eng::Vec2 to, bool lift = true);
    static void Drag(eng::Node* from, eng::Vec2 to, bool lift = true) { Drag(from->position(), to, lift); }
    // Moves one frame apart (as the host's rub does) around a point, +d and -d in turn, while
    // the state is `held`; returns the moves sent.
    int RubWhile(int held, eng::Vec2 at, int max, eng::Vec2 d = {1, 1});

    // The player's main path from a waiting code (gate open) up to the next waiting code.
    void PlayStep(int waiting);
    // Plays every step up to `waiting` and waits until it is ready.
    void PlayUpTo(int waiting);

    static int NextWaiting(int waiting);
    // Whether an action of the history played this file since `since` (an index into history).
    static bool Played(const std::string& file, size_t since = 0);
    static int PlayCount(const std::string& file, size_t since = 0);
    static size_t HistoryMark() { return eng::audio().history().size(); }
};

#define EXPECT_AT(node, X, Y, TOL)                   \
    do {                                             \
        eng::Vec2 _p = (node)->position();           \
        EXPECT_NEAR(_p.x, (X), (TOL)) << #node;      \
        EXPECT_NEAR(_p.y, (Y), (TOL)) << #node;      \
    } while (0)
