// The in-level coin panel: coins, Next, More games, Home and the makeover music.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/common/level_factory.h"
#include "levels/dog/Dog_View.h"
#include "screens/Exit_PopUp_Ad_View.h"
#include "screens/LoadingScreen_Complete.h"
#include "shell_util.h"

using namespace shelltest;
using eng::Vec2;

namespace {

// The set-up only launches, and each test enters its level itself because some need bridge answers
// in place first. The forced failure count is static and outlives a test, so it is reset
// afterwards to keep a failure from reaching the next one.
class CoinPanel : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::freshLaunch();
        Device_Resosultion_Height = 1024;
    }
    void TearDown() override { coin_panal::failNextSetUps = 0; }

    // Level 1 entered as level select enters it.
    coin_panal* enterLevel1() {
        // Returns the global that level 1 keeps its panel in, which is null if the panel could not
        // be made.
        LEVEL_NO = 1;
        zvtest::show(createLevelScene(1));
        return coin_Dog_View;
    }
};

// The pop-up is a direct child of the panel, so deeper nodes are not searched. Null means that
// none is open.
Exit_PopUp_Ad_View* popUpOf(coin_panal* panel) {
    for (eng::Node* c : panel->children())
        if (auto* p = dynamic_cast<Exit_PopUp_Ad_View*>(c)) return p;
    return nullptr;
}

// A launch starts at 100 coins, so the first panel gives 110 and six more give 170. The value in
// memory and the stored one are both checked, and the default of -1 keeps a missing key from
// passing.
TEST_F(CoinPanel, EachPanelAddsTenCoinsAndStoresThem) {
    enterLevel1();
    EXPECT_EQ(Total_Coin, 110);
    EXPECT_EQ(eng::store().getInt("TotalGameCoin", -1), 110);
    for (int level = 2; level <= 7; ++level) {
        LEVEL_NO = level;
        zvtest::show(createLevelScene(level));
    }
    EXPECT_EQ(Total_Coin, 170);
    EXPECT_EQ(eng::store().getInt("TotalGameCoin", -1), 170);
}

TEST_F(CoinPanel, NextWaitsAboveTheCanvasUntilTheLevelIsComplete) {
    coin_panal* panel = enterLevel1();
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(canvasPoint(panel->Next).y, 1024.0f);
    // Taps the place where Next will stand later, while the button itself is still above the
    // canvas.
    zvtest::tap({253, 970});
    zvtest::seconds(1);
    EXPECT_EQ(LEVEL_NO, 1);
    EXPECT_EQ(timesPlayed("tapbutton.mp3"), 0);

    // Next is in place as soon as the call returns, with no frames stepped in between.
    panel->Enter_Next_Btn();
    EXPECT_EQ(panel->Next->position(), Vec2(253, 970));
    panel->Enter_Next_Btn();   // a second call changes nothing
    EXPECT_EQ(panel->Next->position(), Vec2(253, 970));
}

// Waiting above the canvas, Next can still be reached; until the level is complete it must
// not answer, or it would skip the level (and from level 7 leave no level to go to).
TEST_F(CoinPanel, NextAnswersOnlyOnceTheLevelHasShownIt) {
    const struct { const char* what; const char* bannerHeight; } cases[] = {
        {"a point above the window", "0"},
        {"a tall banner squeezing it into view", "400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Called again by hand so that each case starts from its own launch, with the level
        // number, coins and sounds of the case before gone. The bridge answers follow it and come
        // before the level is built.
        SetUp();
        answerBridge("NO", c.bannerHeight);
        coin_panal* panel = enterLevel1();
        ASSERT_NE(panel, nullptr);
        // Guards the case itself: if the banner no longer brought Next into view, the tap below
        // would prove nothing new.
        if (std::string(c.bannerHeight) != "0") {
            ASSERT_LT(canvasPoint(panel->Next).y, 1024.0f);
        }
        tapNode(panel->Next);
        zvtest::seconds(1);
        EXPECT_EQ(LEVEL_NO, 1);
        EXPECT_EQ(timesPlayed("tapbutton.mp3"), 0);
        ASSERT_NE(running<Dog_View>(), nullptr) << "Next skipped the level";

        // The same tap on the same button must work once the level has shown it, so the silence
        // before was not just a missed hit.
        panel->Enter_Next_Btn();
        tapNode(panel->Next);
        zvtest::seconds(0.5);
        EXPECT_NE(running<LoadingScreen_Complete>(), nullptr);
        EXPECT_EQ(LEVEL_NO, 2);
    }
}

// The first tap starts a bounce of up to 0.5 s, and the second comes 0.2 s into it. If it counted,
// the level would rise to 3 or the tap sound would play twice.
TEST_F(CoinPanel, NextOpensTheHandOffOnceWithTheLevelOneHigher) {
    coin_panal* panel = enterLevel1();
    panel->Enter_Next_Btn();
    tapNode(panel->Next);
    zvtest::seconds(0.2);
    tapNode(panel->Next);   // still bouncing: BusyNode holds it
    EXPECT_EQ(running<LoadingScreen_Complete>(), nullptr);
    zvtest::seconds(0.3);
    EXPECT_NE(running<LoadingScreen_Complete>(), nullptr);
    EXPECT_EQ(LEVEL_NO, 2);
    EXPECT_EQ(timesPlayed("tapbutton.mp3"), 1);
}

// The taps come at 0, 0.5 and 1.1 s. The second falls within a second of the first and is dropped;
// the third is past it and asks again.
TEST_F(CoinPanel, MoreGamesTwiceWithinOneSecondAsksOnce) {
    coin_panal* panel = enterLevel1();
    tapNode(panel->MoreGames);
    zvtest::seconds(0.5);
    tapNode(panel->MoreGames);
    EXPECT_EQ(bridgeCount("moreApps"), 1);
    zvtest::seconds(0.6);
    tapNode(panel->MoreGames);
    EXPECT_EQ(bridgeCount("moreApps"), 2);
    EXPECT_NE(running<Dog_View>(), nullptr);
}

TEST_F(CoinPanel, ChangeSoundLeavesExactlyOneLoopingSound) {
    coin_panal* panel = enterLevel1();
    soundbg = eng::audio().play("Horror_Bg.mp3", true);
    eng::audio().play("rubbing_cream.mp3", true);   // a tool loop
    ASSERT_EQ(loops().size(), 3u);                  // with the dog's voice
    // Cleared so that the count below covers only what Change_Sound plays.
    eng::audio().clearHistory();

    panel->Change_Sound();
    // All three earlier loops must be gone, the dog's voice included, and the makeover music must
    // be the only one left. The second sound is playing but absent from this list, so it runs once
    // and doesn't loop.
    EXPECT_EQ(loops(), std::vector<std::string>{"magical_bg_sound.mp3"});
    EXPECT_EQ(eng::audio().fileOf(MakeUpSound), "magical_bg_sound.mp3");
    EXPECT_FALSE(eng::audio().isPaused(MakeUpSound));
    EXPECT_EQ(timesPlayed("magics_new_sweet.mp3"), 1);
    EXPECT_TRUE(eng::audio().isFilePlaying("magics_new_sweet.mp3"));
}

TEST_F(CoinPanel, HomeOpensOnePopUpOverThePausedLevel) {
    coin_panal* panel = enterLevel1();
    soundbg = eng::audio().play("Horror_Bg.mp3", true);
    // Drops the calls made while the level was set up, so the exact list below belongs to Home
    // alone.
    clearBridge();
    tapNode(panel->Home);
    EXPECT_EQ(popUpOf(panel), nullptr);   // after the bounce
    zvtest::seconds(0.5);
    Exit_PopUp_Ad_View* popup = popUpOf(panel);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->localZ(), 100);
    EXPECT_EQ(open_check, 1);
    EXPECT_TRUE(eng::director().isPaused());
    EXPECT_TRUE(eng::audio().isPaused(soundbg));
    EXPECT_TRUE(eng::audio().isPaused(GhostGirlSD));
    EXPECT_EQ(bridgeNames(), (std::vector<std::string>{"showIconAd", "hideBanner", "showRectangleBanner"}));
    EXPECT_EQ(bridgeCalls("showRectangleBanner")[0].args, std::vector<int>{1});

    // Called directly, since this is the step that must refuse while open_check is 1. The children
    // are counted because popUpOf stops at the first match.
    panel->Replace_Level();   // a pop-up is open: no second one
    int popups = 0;
    for (eng::Node* c : panel->children()) popups += dynamic_cast<Exit_PopUp_Ad_View*>(c) != nullptr;
    EXPECT_EQ(popups, 1);
}

// Two fingers on Next and Home: both bounces end in the same frame.
TEST_F(CoinPanel, NextAndHomeTogetherNeverPauseTheHandOff) {
    // Which bounce acts first is left open. The test accepts either winner but demands a
    // consistent state: the hand-off running, unpaused, with level 2 and no pop-up, or level 1
    // still there with its pop-up open. A mixture would leave the hand-off frozen.
    coin_panal* panel = enterLevel1();
    panel->Enter_Next_Btn();
    zvtest::press(canvasPoint(panel->Next), 0);
    zvtest::press(canvasPoint(panel->Home), 1);
    zvtest::release(canvasPoint(panel->Next), 0);
    zvtest::release(canvasPoint(panel->Home), 1);
    zvtest::seconds(0.5);
    if (running<LoadingScreen_Complete>()) {
        EXPECT_FALSE(eng::director().isPaused());
        EXPECT_EQ(open_check, 0);
        EXPECT_EQ(LEVEL_NO, 2);
    } else {
        EXPECT_NE(running<Dog_View>(), nullptr);
        EXPECT_EQ(open_check, 1);
        EXPECT_EQ(LEVEL_NO, 1);
    }
}

// A panel that cannot be made leaves its level running without one.
TEST_F(CoinPanel, FailedPanelLeavesNullAndTheLevelStillOpens) {
    // Listed by level number, so level n is at index n - 1. The elements are addresses of the
    // globals, which lets the loop read each one again after the scene is rebuilt.
    coin_panal** globals[] = {&coin_Dog_View,        &girlGhostViewCoin,          &Coin_Bridal_View,
                              &CoinPanal_MaskGirlGhost, &coin_panal_School_Boy_View, &Coin_Boy_surgery_View,
                              &coin_Vampire_Ghost_View};
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE(level);
        LEVEL_NO = level;
        zvtest::show(createLevelScene(level));
        // A panel must exist before the forced failure. Only then does the null below show that
        // the failed attempt cleared the global instead of leaving it on the panel of the replaced
        // scene.
        coin_panal* earlier = *globals[level - 1];
        ASSERT_NE(earlier, nullptr);

        // Applies to the next set-up only, so the following level's first panel is made normally.
        coin_panal::failNextSetUps = 1;
        eng::Scene* scene = zvtest::show(createLevelScene(level));
        EXPECT_EQ(*globals[level - 1], nullptr);
        ASSERT_EQ(scene->children().size(), 1u);
        eng::Node* layer = scene->children()[0];
        for (eng::Node* c : layer->children()) EXPECT_EQ(dynamic_cast<coin_panal*>(c), nullptr);
        // Runs the level for a second without its panel, so its updates must cope with the null
        // global.
        zvtest::seconds(1);
    }
    // Fourteen panels were attempted and seven failed: 100 + 7 * 10 = 170.
    EXPECT_EQ(Total_Coin, 170);   // only the seven panels that were made counted
}

}  // namespace
