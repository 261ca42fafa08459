// Thousands of random taps, drags, second fingers and keys across level select, the levels, the
// coin panel, the pop-up and the hand-off: nothing crashes and the shell's state stays sound.
#include <gtest/gtest.h>

#include <random>

#include "app/globals.h"
#include "hud/coin_panal.h"
#include "screens/LevelScreen.h"
#include "screens/LoadingScreen_Complete.h"
#include "screens/MainScreen.h"
#include "shell_util.h"

using namespace shelltest;
using eng::Vec2;

namespace {

coin_panal* runningPanel() {
    eng::Scene* s = eng::director().runningScene();
    if (!s) return nullptr;
    for (eng::Node* layer : s->children())
        for (eng::Node* c : layer->children())
            if (auto* p = dynamic_cast<coin_panal*>(c)) return p;
    return nullptr;
}

TEST(ShellRandomTouches, StateStaysSound) {
    zvtest::freshLaunch();
    Device_Resosultion_Height = 1024;
    soundbg = eng::audio().play("Horror_Bg.mp3", true);
    zvtest::show(LevelScreen::createScene());
    std::mt19937 rng(20261227);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto point = [&] {
        return Vec2(static_cast<float>(pick(900) - 60), static_cast<float>(pick(1150) - 60));
    };
    bool sawLevel = false, sawPopUp = false, sawHandOff = false, sawMenu = false;
    for (int i = 0; i < 4000; ++i) {
        switch (pick(8)) {
        case 0:
        case 1:
        case 2: zvtest::tap(point()); break;
        case 3: zvtest::drag(point(), point(), 1 + pick(6)); break;
        case 4: {   // two fingers at once
            Vec2 a = point(), b = point();
            zvtest::press(a, 0);
            zvtest::press(b, 1);
            zvtest::move(b, 1);
            zvtest::release(a, 0);
            zvtest::release(b, 1);
            break;
        }
        case 5:
            if (!running<MainScreen>()) eng::director().keyReleased(eng::KeyCode::Back);
            break;
        case 6:   // now and then the running level is complete (level 7 never shows Next)
            if (coin_panal* p = runningPanel(); p && LEVEL_NO < 7 && pick(10) == 0) p->Enter_Next_Btn();
            break;
        default: zvtest::frames(1 + pick(40)); break;
        }
        ASSERT_TRUE(open_check == 0 || open_check == 1);
        ASSERT_EQ(eng::director().isPaused(), open_check == 1) << "step " << i;
        ASSERT_GE(LEVEL_NO, 0);
        ASSERT_LE(LEVEL_NO, 7);
        // Horror or makeover music and at most one voice per level left by Next.
        ASSERT_LE(loops().size(), 9u) << "step " << i;
        ASSERT_FALSE(eng::director().hasEnded());
        sawLevel |= runningPanel() != nullptr;
        sawPopUp |= open_check == 1;
        sawHandOff |= running<LoadingScreen_Complete>() != nullptr;
        sawMenu |= running<MainScreen>() != nullptr;
    }
    // The touches really went everywhere.
    EXPECT_TRUE(sawLevel);
    EXPECT_TRUE(sawPopUp);
    EXPECT_TRUE(sawHandOff);
    EXPECT_TRUE(sawMenu);
}

}  // namespace
