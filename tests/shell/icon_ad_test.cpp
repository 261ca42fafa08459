// Where level select and the coin panel put the icon ad, on a 1080 x 1920 phone.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "hud/coin_panal.h"
#include "hud/icon_ad.h"
#include "screens/LevelScreen.h"
#include "shell_util.h"

using namespace shelltest;
using eng::Vec2;

namespace {

// Runs one table of bridge answers through both views that place the icon ad, and compares the
// showIconAd arguments, the placeholder and the stored StoreiconadX and StoreiconadY. Each case
// relaunches, sets the answers and only then builds the view, which places the ad while it is
// being built. A last test calls the squeeze calculation directly.
struct IconCase {
    const char* loaded;
    const char* banner;
    bool shown;
    std::vector<int> levelSelectArgs;   // what the bridge receives from level select
    std::vector<int> panelArgs;         // ... and from the coin panel
};

// Hiding is also a showIconAd call: the last two numbers are 0 and the second equals the window
// height of 1920.
const std::vector<int> kHidden{0, 1920, 0, 0};

// 20 and 21 stand on either side of the limit, which a banner must exceed. The shown numbers fit a
// 768 x 1024 canvas stretched to 1080 x 1920. For level select with banner 96, x is 80 * 1.40625 -
// 70.3 = 42. For y, 945 * 0.95 = 897.75 lies 236.7 pixels from the top, and less 93.75 that gives
// 142.
const IconCase kCases[] = {
    {"NO", "96", false, kHidden, kHidden},
    {"YES", "20", false, kHidden, kHidden},
    {"YES", "21", true, {42, 73, 140, 187}, {904, 64, 140, 187}},
    {"YES", "96", true, {42, 142, 140, 187}, {904, 134, 140, 187}},
    // A banner height the layout cannot use places the icon ad as for no banner.
    {"YES", "-40", false, kHidden, kHidden},
    {"YES", "1920", false, kHidden, kHidden},
    {"YES", "2147483647", false, kHidden, kHidden},
};

class IconAd : public ::testing::Test {
protected:
    void start(const IconCase& c) {
        zvtest::freshLaunch({1080, 1920});
        Device_Resosultion_Height = 1920;
        answerBridge(c.loaded, c.banner);
    }
};

TEST_F(IconAd, LevelSelectPlacesItOnlyWhenReadyAndBannerAbove20) {
    for (const IconCase& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.loaded << " / banner " << c.banner);
        start(c);
        zvtest::show(LevelScreen::createScene());
        LevelScreen* screen = running<LevelScreen>();
        ASSERT_NE(screen, nullptr);
        auto calls = bridgeCalls("showIconAd");
        // Exactly one call is expected in hidden cases too, so an ad left from another screen
        // cannot stay up.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, c.levelSelectArgs);
        EXPECT_EQ(screen->IconAdPlaceholder->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(screen->IconAdPlaceholder->position(), Vec2(80, 935));
            EXPECT_EQ(StoreiconadX, 80);
            // The stored point lies 10 above the placeholder's own y of 935, and the bridge
            // arguments follow from the stored one.
            EXPECT_EQ(StoreiconadY, 945);
        } else {
            // 2000 in both globals stands for an ad that is not placed.
            EXPECT_EQ(StoreiconadX, 2000);
            EXPECT_EQ(StoreiconadY, 2000);
        }
    }
}

TEST_F(IconAd, CoinPanelPlacesItOnlyWhenReadyAndBannerAbove20) {
    for (const IconCase& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.loaded << " / banner " << c.banner);
        start(c);
        coin_panal* panel = coin_panal::create();
        ASSERT_NE(panel, nullptr);
        auto calls = bridgeCalls("showIconAd");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, c.panelArgs);
        EXPECT_EQ(panel->IconAdPlaceholder->isVisible(), c.shown);
        EXPECT_EQ(panel->IconAdPlaceholder->localZ(), 50);
        if (c.shown) {
            EXPECT_EQ(panel->IconAdPlaceholder->position(), Vec2(693, 940));
            EXPECT_EQ(StoreiconadX, 693);
            EXPECT_EQ(StoreiconadY, 950);
        } else {
            EXPECT_EQ(StoreiconadX, 2000);
            EXPECT_EQ(StoreiconadY, 2000);
        }
        // No scene takes this panel, so the pool is drained between cases, after the last use of
        // the pointer.
        eng::drainAutoreleasePool();
    }
}

// Before the window height is known the squeeze is not followed (no division by zero).
TEST_F(IconAd, UnknownWindowHeightKeepsTheDesignPoint) {
    Device_Resosultion_Height = 0;
    EXPECT_EQ(iconAdYBelowBanner(945, 96), 945);
    Device_Resosultion_Height = 1920;
    // 945 * (1 - 96 / 1920) = 945 * 0.95 = 897.75.
    EXPECT_EQ(iconAdYBelowBanner(945, 96), 897.75f);
}

}  // namespace
