#pragma once
// What the start screens' tests share: a fresh launch on the design window with one screen
// shown, the bridge's record, and how often a sound was started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "support/harness.h"

namespace starttest {

inline eng::jni::DesktopJava& java() { return eng::jni::DesktopJava::instance(); }

// Java calls other than the squeeze's banner-height polling.
inline std::vector<std::string> adCalls() {
    std::vector<std::string> out;
    for (const auto& c : java().calls())
        if (c.name != "bannerHeight") out.push_back(c.name);
    return out;
}

inline int timesPlayed(const std::string& file) {
    int n = 0;
    for (const auto& p : eng::audio().history()) n += p.file == file;
    return n;
}

// The scene of Screen::createScene() running after a fresh launch, with the calls its set-up
// made to Java cleared.
template <class Screen>
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::freshLaunch();
        Device_Resosultion_Height = 1024;
        scene = Screen::createScene();
        screen = dynamic_cast<Screen*>(scene->children().at(0));
        ASSERT_NE(screen, nullptr);
        zvtest::show(scene);
        java().clearCalls();
    }

    eng::Scene* scene = nullptr;
    Screen* screen = nullptr;
};

}  // namespace starttest
