// What only a process that has no window yet can show: start-up makes the window itself, and
// before the design canvas is set the helpers scale design points to the window. ctest runs
// each case in a process of its own; run after other cases in one process, they skip.
#include <gtest/gtest.h>

#include "app/AppInit.h"
#include "app/GameApp.h"
#include "app/design.h"
#include "app/globals.h"
#include "screens/lodingscreen.h"

namespace {

bool haveWindowAlready() { return eng::director().hasView() || eng::director().hasDesignResolution(); }

TEST(FirstWindow, StartUpCreatesTheWindowTitledZelvarine) {
    if (haveWindowAlready()) GTEST_SKIP() << "an earlier case in this process made the window";
    eng::assets().setRoot(ZV_ASSET_DIR);
    AppInitHook(nullptr);
    ASSERT_TRUE(gameApp()->onLaunchFinished());
    auto& d = eng::director();
    EXPECT_TRUE(d.hasView());
    EXPECT_EQ(d.viewTitle(), "zelvarine");
    EXPECT_EQ(Device_Resosultion_Height, d.frameSize().height);
    EXPECT_EQ(d.winSize(), (eng::Size{768, 1024}));
    ASSERT_NE(d.runningScene(), nullptr);
    EXPECT_NE(dynamic_cast<lodingscreen*>(d.runningScene()->children().at(0)), nullptr);
}

TEST(FirstWindow, WithoutTheDesignCanvasPointsFollowTheWindow) {
    if (haveWindowAlready()) GTEST_SKIP() << "an earlier case in this process set the design canvas";
    auto& d = eng::director();
    d.setFrameSize({1080, 1920});   // portrait: x by 1080 / 768, y by 1920 / 1024
    EXPECT_EQ(designToScreen(384, 512), (eng::Vec2{540, 960}));
    EXPECT_FLOAT_EQ(designScale(1.0f), (1.40625f + 1.875f) / 2);
    d.setFrameSize({1920, 1080});   // landscape: x by 1920 / 1024, y by 1080 / 768
    EXPECT_EQ(designToScreen(512, 384), (eng::Vec2{960, 540}));
    d.setFrameSize({1000, 1000});   // square: both by 1024
    EXPECT_EQ(designToScreen(512, 512), (eng::Vec2{500, 500}));
}

}  // namespace
