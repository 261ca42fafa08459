// The hand-off screen between two levels, and the road through all seven.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/common/level_factory.h"
#include "levels/dog/Dog_View.h"
#include "levels/vampire/Vampire_Ghost_View.h"
#include "screens/LevelScreen.h"
#include "screens/LoadingScreen_Complete.h"
#include "shell_util.h"

using namespace shelltest;
using eng::Vec2;

namespace {

// Drives the hand-off screen through simulated time and checks what it shows, which ads it asks
// the bridge for and which scene replaces it. The fixture starts each test from a fresh launch and
// a known window height. open() then names the next level in LEVEL_NO and puts the screen up, and
// from there the clock alone moves the screen on. The last test starts at level select instead and
// walks the whole chain, so it also depends on each level's panel global being filled when its
// scene is built.
class HandOff : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::freshLaunch();
        Device_Resosultion_Height = 1024;
    }
    // LEVEL_NO is the only way to tell the screen its target, since createScene() takes no
    // argument, so it is set before the scene is built.
    LoadingScreen_Complete* open(int nextLevel) {
        LEVEL_NO = nextLevel;
        zvtest::show(LoadingScreen_Complete::createScene());
        return running<LoadingScreen_Complete>();
    }
};

TEST_F(HandOff, PercentTextIsRightAlignedInThreePlaces) {
    const std::pair<float, const char*> cases[] = {{1, "  1%"}, {9, "  9%"}, {10, " 10%"}, {100, "100%"}};
    for (auto [value, text] : cases) EXPECT_EQ(percentText(value), text);
}

TEST_F(HandOff, LabelCountsFromZeroToOneHundred) {
    LoadingScreen_Complete* screen = open(2);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->PercentLabel->isVisible());
    EXPECT_FALSE(screen->Animation->isVisible());
    // Label and animation stay hidden at first. By 0.75 s they are up with the bar still at its
    // start, and this first text is a bare "0%" without the padding percentText gives the later
    // ones.
    zvtest::seconds(0.75);
    EXPECT_TRUE(screen->PercentLabel->isVisible());
    EXPECT_TRUE(screen->Animation->isVisible());
    EXPECT_EQ(screen->PercentLabel->string(), "0%");
    EXPECT_EQ(screen->BarBack->position(), Vec2(384, 210));
    zvtest::seconds(0.1);
    EXPECT_EQ(screen->PercentLabel->string(), "  1%");
    EXPECT_FLOAT_EQ(screen->Bar->percentage(), 1);
    // The bar gains one percent per 0.1 s: it read 1 at 0.85 s, so 99 more steps take 9.9 s and it
    // reaches 100 at 10.75 s.
    zvtest::seconds(9.9);
    EXPECT_EQ(screen->PercentLabel->string(), "100%");
    EXPECT_FLOAT_EQ(screen->Bar->percentage(), 100);
    EXPECT_TRUE(screen->PercentLabel->isVisible());
    // The full bar is seen only briefly. At 10.85 s label and animation are hidden again, while
    // the text itself is left at 100%.
    zvtest::seconds(0.1);
    EXPECT_FALSE(screen->PercentLabel->isVisible());
    EXPECT_FALSE(screen->Animation->isVisible());
    EXPECT_EQ(screen->PercentLabel->string(), "100%");
}

TEST_F(HandOff, OpensTheNextLevelAbout11_3sLaterAfterTheBanners) {
    open(7);   // Next from level 6
    EXPECT_EQ(bridgeNames(), (std::vector<std::string>{"showIconAd", "hideBanner", "showRectangleBanner"}));
    EXPECT_EQ(bridgeCalls("showRectangleBanner")[0].args, std::vector<int>{1});
    // Drops the calls made on opening, so that the empty list below proves the screen asks for
    // nothing during the wait.
    clearBridge();
    // The change falls between 11.25 s and 11.35 s, so the two checks on either side pin it to a
    // tenth of a second.
    zvtest::seconds(11.25);
    EXPECT_NE(running<LoadingScreen_Complete>(), nullptr);
    EXPECT_TRUE(bridgeNames().empty());
    zvtest::seconds(0.1);
    EXPECT_NE(running<Vampire_Ghost_View>(), nullptr);
    const auto names = bridgeNames();
    ASSERT_GE(names.size(), 3u);
    // Only the first three calls are compared, because the level scene may add its own after them.
    // Their order matters: the rectangle goes before the interstitial and the top banner come.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"rectangleBannerHide", "interstitialAd", "bannerAdTop"}));
}

TEST_F(HandOff, WithoutALevelItStays) {
    open(0);
    // 13 s is well past the 11.35 s at which a real level would have opened.
    zvtest::seconds(13);
    EXPECT_NE(running<LoadingScreen_Complete>(), nullptr);
    EXPECT_EQ(bridgeCount("interstitialAd"), 0);
}

TEST_F(HandOff, WithNoLevelAfterTheLastItOpensLevelSelect) {
    open(8);   // past level 7: no scene to open
    zvtest::seconds(11.35);
    EXPECT_EQ(running<LoadingScreen_Complete>(), nullptr);
    EXPECT_NE(running<LevelScreen>(), nullptr);
    // The interstitial is asked for even when there is no level to open, unlike with LEVEL_NO 0.
    EXPECT_EQ(bridgeCount("interstitialAd"), 1);
}

TEST_F(HandOff, MoreGamesSilencesEverythingButTheBarGoesOn) {
    // A loop has to be playing first, or the empty loops() after the tap would prove nothing.
    soundbg = eng::audio().play("Horror_Bg.mp3", true);
    LoadingScreen_Complete* screen = open(2);
    zvtest::seconds(2);
    const float before = screen->Bar->percentage();
    tapNode(screen->MoreGames);
    EXPECT_EQ(bridgeCount("moreApps"), 1);
    EXPECT_TRUE(loops().empty());
    EXPECT_EQ(timesPlayed("button_tap.mp3"), 1);
    zvtest::seconds(1);
    EXPECT_GT(screen->Bar->percentage(), before);
    // 2 + 1 + 10 = 13 s in all, so level 2 has opened by now. It starts its own voice despite the
    // earlier silencing, but the horror music does not come back.
    zvtest::seconds(10);
    EXPECT_NE(running<eng::Layer>(), nullptr);
    EXPECT_EQ(running<LoadingScreen_Complete>(), nullptr);
    EXPECT_TRUE(eng::audio().isFilePlaying("ghost_voice.mp3"));
    EXPECT_FALSE(eng::audio().isFilePlaying("Horror_Bg.mp3"));
}

// From level select through every Next: one panel per level, 10 coins each.
TEST_F(HandOff, PlayingAllSevenLevelsLeaves170Coins) {
    // Addresses of the globals, not their values: each panel exists only once its level is built,
    // so the pointer is read inside the loop. Level 7 has no entry because the road ends there.
    coin_panal** panels[] = {&coin_Dog_View,        &girlGhostViewCoin,          &Coin_Bridal_View,
                             &CoinPanal_MaskGirlGhost, &coin_panal_School_Boy_View, &Coin_Boy_surgery_View};
    zvtest::show(LevelScreen::createScene());
    tapNode(running<LevelScreen>()->LevelButton[1]);
    zvtest::seconds(0.5);
    ASSERT_NE(running<Dog_View>(), nullptr);
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        coin_panal* panel = *panels[level - 1];
        ASSERT_NE(panel, nullptr);
        panel->Enter_Next_Btn();
        tapNode(panel->Next);
        zvtest::seconds(0.5);
        ASSERT_NE(running<LoadingScreen_Complete>(), nullptr);
        EXPECT_EQ(LEVEL_NO, level + 1);
        // Longer than the 11.35 s the hand-off needs, so the next level's panel is in its global
        // when the loop comes round.
        zvtest::seconds(11.5);
        ASSERT_EQ(running<LoadingScreen_Complete>(), nullptr);
    }
    EXPECT_NE(running<Vampire_Ghost_View>(), nullptr);
    EXPECT_EQ(LEVEL_NO, 7);
    // Level 1 opens with 110 coins, and the six levels reached through Next add 10 each: 110 + 6 *
    // 10 = 170.
    EXPECT_EQ(Total_Coin, 170);
    // The default of -1 tells a missing key apart from a stored count.
    EXPECT_EQ(eng::store().getInt("TotalGameCoin", -1), 170);
}

}  // namespace
