// Random taps, drags and several fingers on the loading screen and the main menu, at any
// time, also during the slides and bounces: nothing crashes and the screens stay sound.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "screens/MainScreen.h"
#include "screens/lodingscreen.h"
#include "support/harness.h"

namespace {

eng::Vec2 randomPoint() {
    // Mostly on the canvas, sometimes well off it.
    if (eng::randomInt(0, 9) == 0) return {static_cast<float>(eng::randomInt(-2000, 3000)), static_cast<float>(eng::randomInt(-2000, 3000))};
    return {static_cast<float>(eng::randomInt(0, 767)), static_cast<float>(eng::randomInt(0, 1023))};
}

void randomEvent() {
    int finger = eng::randomInt(0, 2);
    switch (eng::randomInt(0, 5)) {
        case 0: zvtest::tap(randomPoint(), finger); break;
        case 1: zvtest::drag(randomPoint(), randomPoint(), eng::randomInt(1, 6), finger, eng::randomInt(0, 1) == 1); break;
        case 2: zvtest::press(randomPoint(), finger); break;
        case 3: zvtest::release(randomPoint(), finger); break;
        case 4: zvtest::frames(eng::randomInt(1, 40)); break;
        default: zvtest::move(randomPoint(), finger); break;
    }
}

TEST(ShellScreensUnderRandomInput, NothingBreaks) {
    for (uint64_t seed : {11u, 12u, 13u}) {
        zvtest::freshLaunch({1080, 1920}, seed);
        Device_Resosultion_Height = 1920;
        eng::jni::DesktopJava::instance().setStringAnswer("bannerHeight", seed == 12 ? "96" : "0");
        zvtest::show(eng::randomInt(0, 1) ? lodingscreen::createScene() : MainScreen::createScene());
        for (int i = 0; i < 1500; ++i) {
            randomEvent();
            eng::Scene* s = eng::director().runningScene();
            ASSERT_NE(s, nullptr);
            ASSERT_FALSE(s->children().empty());
            eng::Node* screen = s->children()[0];
            if (auto* l = dynamic_cast<lodingscreen*>(screen)) {
                ASSERT_LE(l->PictureBar->percentage(), 100.0f);
            } else if (!dynamic_cast<MainScreen*>(screen)) {
                zvtest::show(MainScreen::createScene());   // level select is not this test's
            }
        }
        zvtest::frames(120);
    }
}

}  // namespace
