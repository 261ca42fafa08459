#pragma once
// A fresh engine per case, with a running scene and a few image sizes of our own.
#include <gtest/gtest.h>

#include "eng/engine.h"
#include "support/harness.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::freshLaunch();
        eng::assets().addImage("box_100x50.png", {100, 50});
        eng::assets().addImage("box_20x40.png", {20, 40});
        eng::assets().addImage("frame_1.png", {10, 10});
        eng::assets().addImage("frame_2.png", {20, 20});
        eng::assets().addImage("frame_3.png", {30, 30});
        scene = eng::Scene::create();
        zvtest::show(scene);
    }
    void TearDown() override { eng::director().reset(); }

    // A new node in the scene.
    eng::Node* node() {
        eng::Node* n = eng::Node::create();
        scene->addChild(n);
        return n;
    }

    // Frames until pred holds (1-based frame number), or -1 within limit.
    template <class P>
    int framesUntil(P pred, int limit = 2000) {
        for (int f = 1; f <= limit; ++f) {
            eng::director().step();
            if (pred()) return f;
        }
        return -1;
    }

    eng::Scene* scene = nullptr;
};

}  // namespace enginetest
