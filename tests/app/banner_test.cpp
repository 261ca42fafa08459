// The banner squeeze of a screen layer, and the design-canvas helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/design.h"
#include "app/globals.h"
#include "hud/banner_height.h"
#include "hud/view_scale.h"
#include "support/harness.h"

namespace {

eng::jni::DesktopJava& java() { return eng::jni::DesktopJava::instance(); }

class BannerSqueeze : public ::testing::Test {
protected:
    // The window is 1080 by 1920 while the design canvas is 768 by 1024, so banner heights in
    // window pixels and layer heights in design units differ by a factor of 1.875.
    void SetUp() override {
        zvtest::freshLaunch({1080, 1920});
        Device_Resosultion_Height = 1920;
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
    }
    void banner(const std::string& text) { java().setStringAnswer("bannerHeight", text); }

    eng::Scene* scene = nullptr;
    eng::Layer* layer = nullptr;
};

TEST_F(BannerSqueeze, WaitsForTheBannerThenSqueezesOnce) {
    // A height of 0 stands for a banner that is not there yet. The anchor already moves to the
    // bottom edge, but the scale waits.
    banner("0");
    viewScale(layer);
    zvtest::show(scene);
    EXPECT_EQ(layer->scaleY(), 1.0f);
    EXPECT_EQ(layer->anchorPoint(), (eng::Vec2{0.5f, 0}));

    banner("96");
    zvtest::seconds(1.0);
    // The banner takes 96 of 1920 pixels, which leaves 1 - 96 / 1920 = 0.95 of the height.
    EXPECT_FLOAT_EQ(layer->scaleY(), 0.95f);
    EXPECT_EQ(layer->scaleX(), 1.0f);

    banner("300");   // a later, taller banner changes nothing
    zvtest::seconds(3.0);
    EXPECT_FLOAT_EQ(layer->scaleY(), 0.95f);
}

TEST_F(BannerSqueeze, SqueezedLayerKeepsItsBottomEdgeAndTopEndsUnderTheBanner) {
    banner("96");
    viewScale(layer);
    zvtest::show(scene);
    // 96 window pixels are 51.2 design units of the 1024-high canvas.
    EXPECT_NEAR(layer->convertToWorldSpace({384, 0}).y, 0.0f, 1e-3);
    EXPECT_NEAR(layer->convertToWorldSpace({384, 1024}).y, 1024 - 51.2f, 1e-2);
}

// A vertical scale other than exactly 1 marks the layer as already scaled, so even its anchor
// stays at the centre.
TEST_F(BannerSqueeze, ALayerScaledBeforehandIsNeverSqueezed) {
    banner("96");
    layer->setScaleY(0.999f);
    viewScale(layer);
    zvtest::show(scene);
    zvtest::seconds(3.0);
    EXPECT_EQ(layer->scaleY(), 0.999f);
    EXPECT_EQ(layer->anchorPoint(), (eng::Vec2{0.5f, 0.5f}));
}

// The retry runs as an action on the layer itself, so stopping the layer's actions ends it and a
// banner that turns up later has no effect.
TEST_F(BannerSqueeze, StopsTryingWhenTheLayerStopsItsActions) {
    banner("0");
    viewScale(layer);
    zvtest::show(scene);
    layer->stopAllActions();
    banner("96");
    zvtest::seconds(3.0);
    EXPECT_EQ(layer->scaleY(), 1.0f);
}

TEST_F(BannerSqueeze, UnusableBannerHeightsSqueezeNothing) {
    struct Case { const char* text; float windowHeight; };
    // A banner as tall as the window would leave nothing of the layer, so the limit itself is
    // refused, as are taller and negative heights. With a window height of 0 no banner can fit.
    const std::vector<Case> table = {{"-40", 1920}, {"1920", 1920}, {"5000", 1920}, {"50", 0}, {"0", 0}};
    zvtest::show(scene);
    for (const auto& c : table) {
        SCOPED_TRACE(std::string(c.text) + " on " + std::to_string(c.windowHeight));
        Device_Resosultion_Height = c.windowHeight;
        banner(c.text);
        EXPECT_EQ(usableBannerHeight(), 0);
        auto* l = eng::Layer::create();
        layer->addChild(l);
        viewScale(l);
        zvtest::seconds(1.0);
        EXPECT_EQ(l->scaleY(), 1.0f);
        EXPECT_EQ(l->anchorPoint(), (eng::Vec2{0.5f, 0}));
    }
}

TEST_F(BannerSqueeze, UsableBannerHeightIsTheBridgeHeightBelowTheWindowHeight) {
    banner("96");
    EXPECT_EQ(usableBannerHeight(), 96);
    banner("1919");
    EXPECT_EQ(usableBannerHeight(), 1919);
}

// There is no result to compare: the test passes when both calls return without a crash.
TEST_F(BannerSqueeze, NullNodeIsIgnored) {
    banner("96");
    viewScale(nullptr);
    GameApp::GetBannerHeight(nullptr);
    SUCCEED();
}

// With the design resolution set, the engine does the scaling to the window, so the helpers must
// return their input as it is, even for points off the canvas.
TEST(DesignCanvas, DesignPointsAndScalesAreUnchangedUnderTheDesignResolution) {
    zvtest::freshLaunch({1080, 1920});
    EXPECT_EQ(designToScreen(384, 512), (eng::Vec2{384, 512}));
    EXPECT_EQ(designToScreen(ParkPosition), ParkPosition);
    EXPECT_EQ(designToScreen(-500, 210), (eng::Vec2{-500, 210}));
    EXPECT_EQ(designScale(0.85f), 0.85f);
}

}  // namespace
