#pragma once
// Level 4 on the headless engine: the scene built as level select builds it, touches in design
// points and time in frames, and the player's main path of every step, so that a test can start
// at the step it is about. The main path can also be written down as a host script.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/globals.h"
#include "levels/mask_girl/MaskGirlGhost.h"
#include "support/harness.h"

class MaskGirlTest : public ::testing::Test {
protected:
    void SetUp() override { Launch(); }
    void TearDown() override {
        eng::director().reset();
        eng::drainAutoreleasePool();
    }

    // A fresh launch and a new level 4 scene (LEVEL_NO 4, as level select sets it); with a
    // banner height the layer is squeezed under the banner.
    void Launch(uint64_t seed = 1, const char* bannerHeight = nullptr);
    MaskGirlGhost* v = nullptr;
    eng::Scene* scene = nullptr;

    // Frames until the gate is open with this step code; fails the test after maxSeconds.
    void WaitReady(int code, double maxSeconds = 15);
    // Frames until pred holds; false after maxSeconds.
    bool WaitFor(const std::function<bool()>& pred, double maxSeconds = 15);

    // The player's touches (design points); each is one event, written down when recording.
    void Press(eng::Vec2 p);
    void Move(eng::Vec2 p);
    void Release(eng::Vec2 p);
    void Tap(eng::Vec2 p);
    void DragTo(eng::Vec2 from, eng::Vec2 to);   // down, one move, up there
    void Frames(int n);
    // Moves alternately at p + d and p - d, one a frame (as the host's rub does), until the
    // state leaves `held` or the node's check says done; returns the moves sent.
    int RubWhile(eng::Vec2 p, int held, const std::function<bool()>& more = nullptr, int limit = 3000);

    // The main path of one step from its first ready code, up to the next step's first ready
    // code (not waiting for it).
    void PlayStep(int step);
    // Plays steps 1 to step - 1 and waits until step is ready.
    void PlayUpTo(int step);
    // The first ready code of a step (0 for step 22, which has none).
    static int ReadyOf(int step);

    // Recording: every touch and the frames between them, as script lines.
    bool recording = false;
    std::string script;
    int pendingFrames = 0;
    void FlushWait();

    static eng::Vec2 Pos(const eng::Node* n) { return n->position(); }
    float Slot(const char* name) { return v->GhostSkeleton->findSlot(name)->color.a; }
    int Plays(const std::string& file) const;   // times the file was played since the launch
};
