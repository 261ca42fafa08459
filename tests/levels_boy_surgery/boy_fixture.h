#pragma once
// Level 6 on the headless engine: the scene built as level select builds it, touches in design
// points and time in frames, and the player's main path through every tool so that a test can
// start at the step it is about.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "levels/boy_surgery/Boy_surgery_View.h"
#include "support/harness.h"

// What the audio was asked to play since `from` (an index into its history), and lookups in it.
std::vector<std::string> playedSince(size_t from);
int timesPlayed(const std::string& file);
inline bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

class BoyTest : public ::testing::Test {
protected:
    void SetUp() override { Launch(); }
    void TearDown() override {
        eng::director().reset();
        eng::drainAutoreleasePool();
    }

    // A fresh launch and a new level 6 scene (LEVEL_NO 6 as level select sets it).
    void Launch(int levelNo = 6, eng::Size frame = {768, 1024});
    Boy_surgery_View* v = nullptr;
    eng::Scene* scene = nullptr;

    // Frames until cond holds; fails the test after max seconds.
    void WaitFor(const std::function<bool()>& cond, double maxSeconds, const char* what);
    // Frames until ToolState (or ClothSubStep when cloth) is code and the gate is open.
    void WaitReady(int code, bool cloth = false, double maxSeconds = 12);

    eng::Vec2 At(const eng::Node* n) const { return n->position(); }
    // Press on from, one move to to, and (unless told not to) lift there.
    void Drag(eng::Vec2 from, eng::Vec2 to, bool lift = true);
    // Back-and-forth moves of 2 points around a point while a touch is down; stops early when
    // ToolState leaves held. Returns the moves sent.
    int Rub(eng::Vec2 around, int held, int maxMoves);

    // The player's main path of one arrival (ToolCome number), from its ready code with the gate
    // open to the next arrival's ready code with the gate open. 7 plays the whole close-up, 10
    // the lid, the old cassette and the cotton, 11 the new cassette, the soldering and the lid.
    void PlayStep(int step);
    // Plays every step before `step` (in the level's order) and waits until it is ready.
    void PlayUpTo(int step);
    static const int kOrder[];
    static const int kOrderCount;
    static int ReadyCode(int step);   // -1 for the close-up (ClothSubStep 1)
};
