// Without the asset pack the shell still starts: placeholders, one log line per missing file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/AppInit.h"
#include "app/GameApp.h"
#include "screens/MainScreen.h"
#include "screens/lodingscreen.h"
#include "support/harness.h"

namespace {

TEST(MissingAssets, LaunchAndBothScreensRunOnPlaceholders) {
    zvtest::freshLaunch();
    auto empty = std::filesystem::temp_directory_path() / "zv-no-assets";
    std::filesystem::create_directories(empty);
    eng::assets().setRoot(empty.string());

    AppInitHook(nullptr);
    ASSERT_TRUE(gameApp()->onLaunchFinished());
    zvtest::seconds(9.0);
    zvtest::tap({657, 405});   // where Play has slid to, placeholder or not
    zvtest::frames(1);
    eng::Scene* menu = eng::director().runningScene();
    ASSERT_NE(dynamic_cast<MainScreen*>(menu->children().at(0)), nullptr);
    zvtest::seconds(10.0);
    auto missing = eng::assets().missingReported();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "Loading_Screen_Play_Button.png"), missing.end());
    EXPECT_NE(std::find(missing.begin(), missing.end(), "Ghost_Girl_main.json"), missing.end());
}

}  // namespace
