// The main menu: nodes, the ghost girl's rhythm, Play's bounce and sparkle, More games, keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "screens_start/screen_fixture.h"

namespace {

using namespace starttest;

// Each test gets a menu that has just been set up, so the first horror sound is already in the
// history before any time passes.
class MainMenu : public ScreenTest<MainScreen> {};

TEST_F(MainMenu, BuildsItsNodesInOrder) {
    // The row carries a z value because the sparkle is the one node that differs. It also waits
    // far outside the canvas until a tap on Play brings it in.
    struct Row { eng::Node* node; eng::Vec2 position; int z; };
    const std::vector<Row> table = {
        {screen->Background, {384, 512}, 0}, {screen->Title, {384, 865}, 0},
        {screen->GhostGirl, {384, -50}, 0}, {screen->MoreGames, {67, 61}, 0}, {screen->Play, {384, 110}, 0},
        {screen->Sparkle, {512000, 384000}, 40},   // drawn last: local z 40
    };
    ASSERT_EQ(screen->children().size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(screen->children()[i], table[i].node);
        EXPECT_EQ(table[i].node->position(), table[i].position);
        EXPECT_EQ(table[i].node->localZ(), table[i].z);
    }
    EXPECT_EQ(screen->Background->texture(), "main_screen_bg.png");
    EXPECT_EQ(screen->Title->texture(), "ghost_titel.png");
    EXPECT_EQ(screen->MoreGames->texture(), "exit_screen_more_games.png");
    EXPECT_EQ(screen->Play->texture(), "play_button.png");
    EXPECT_EQ(screen->Sparkle->file(), "okicon.plist");
    EXPECT_FALSE(screen->Sparkle->isActive());
    EXPECT_EQ(screen->Sparkle->duration(), 1.0f);
    EXPECT_EQ(screen->GhostGirl->file(), "Ghost_Girl_main.json");
    EXPECT_EQ(screen->GhostGirl->scale(), 0.85f);
    EXPECT_FLOAT_EQ(screen->GhostGirl->timeScale(), 0.1f);
    EXPECT_EQ(screen->GhostGirl->animation(0), "Ghost_MAD");
    EXPECT_TRUE(screen->GhostGirl->isLooping(0));
    EXPECT_EQ(timesPlayed("horror_sound_3.mp3"), 1);
}

// The cycle is nine seconds long: mad from 0, calm from 7, mad again from 9, calm from 16 and mad
// from 18. The sound plays with each return to the mad animation, not with the calm one, which
// gives counts of 1, 2 and 3. The samples lie 0.1 s to either side of a change, so a frame of
// rounding doesn't matter.
TEST_F(MainMenu, GhostGirlIsMadForSevenSecondsAndCalmForTwo) {
    struct Beat { double at; const char* animation; int horrorSounds; };
    const std::vector<Beat> beats = {
        {6.9, "Ghost_MAD", 1}, {7.1, "main", 1}, {8.9, "main", 1}, {9.1, "Ghost_MAD", 2},
        {15.9, "Ghost_MAD", 2}, {16.1, "main", 2}, {18.1, "Ghost_MAD", 3},
    };
    double now = 0;
    for (const auto& b : beats) {
        // Beats are absolute times, so only the difference from the last one is stepped.
        zvtest::seconds(b.at - now);
        now = b.at;
        SCOPED_TRACE(b.at);
        EXPECT_EQ(screen->GhostGirl->animation(0), b.animation);
        EXPECT_TRUE(screen->GhostGirl->isLooping(0));
        EXPECT_EQ(timesPlayed("horror_sound_3.mp3"), b.horrorSounds);
    }
}

// The title shrinks to 0.9 over the first two seconds and grows back over the next two, while its
// height returns to 865 at the end of each half. At 1 s it is in the middle of the first half,
// where only the direction is checked.
TEST_F(MainMenu, TitleBobsAndComesBackToItsPlace) {
    zvtest::seconds(1.0);
    EXPECT_LT(screen->Title->position().y, 865.0f);   // a jump of height -10 dips below
    EXPECT_LT(screen->Title->scale(), 1.0f);
    zvtest::seconds(1.0);
    EXPECT_NEAR(screen->Title->position().y, 865.0f, 1e-3);
    EXPECT_NEAR(screen->Title->scale(), 0.9f, 1e-5);
    zvtest::seconds(2.0);
    EXPECT_NEAR(screen->Title->position().y, 865.0f, 1e-3);
    EXPECT_NEAR(screen->Title->scale(), 1.0f, 1e-5);
}

TEST_F(MainMenu, ButtonsPulseInTheirOwnRhythms) {
    // More games: 0.9 and back, 0.5 s each. Play: elastic to 0.9 in 1 s, back in 1 s, 0.5 s rest.
    struct Beat { double at; float moreGames; float play; };
    // A play value of 0 means that the scale isn't checked at that moment, as 0.5 s and 1.5 s fall
    // inside the elastic movement. Play repeats every 2.5 s: 0.9 at 1.0, back to 1.0 at 2.0,
    // resting until 2.5, and 0.9 again at 3.5. More games repeats every second.
    const std::vector<Beat> beats = {
        {0.5, 0.9f, 0}, {1.0, 1.0f, 0.9f}, {1.5, 0.9f, 0}, {2.0, 1.0f, 1.0f}, {2.5, 0.9f, 1.0f}, {3.5, 0.9f, 0.9f},
    };
    double now = 0;
    for (const auto& b : beats) {
        zvtest::seconds(b.at - now);
        now = b.at;
        SCOPED_TRACE(b.at);
        EXPECT_NEAR(screen->MoreGames->scale(), b.moreGames, 1e-5);
        if (b.play > 0) {
            EXPECT_NEAR(screen->Play->scale(), b.play, 1e-5);
        }
    }
}

// The sound and the sparkle answer within the tap, but the scene changes only when the bounce is
// over: not yet at 0.3 s, done by 0.5 s.
TEST_F(MainMenu, PlayBurstsTheSparkleAndOpensLevelSelectAfterItsBounce) {
    zvtest::tap({384, 110});
    EXPECT_EQ(timesPlayed("magical_sound_5.mp3"), 1);
    EXPECT_TRUE(screen->Sparkle->isActive());
    // The burst is moved onto the button from its waiting place off the canvas.
    EXPECT_EQ(screen->Sparkle->position(), screen->Play->position());
    zvtest::seconds(0.3);
    EXPECT_EQ(eng::director().runningScene(), scene);
    zvtest::seconds(0.2);
    eng::Scene* now = eng::director().runningScene();
    ASSERT_NE(now, scene);
    EXPECT_NE(dynamic_cast<LevelScreen*>(now->children().at(0)), nullptr);
}

// Play doesn't ignore a second tap: each one plays the sound and adds its own bounce. What must
// happen once is the opening of level select, although both bounces finish and ask for it.
TEST_F(MainMenu, RepeatedPlayTapsRestartTheSparkleButOpenLevelSelectOnce) {
    // Two taps before a frame: both bounces end in the same frame.
    zvtest::tap({384, 110});
    zvtest::tap({384, 110});
    EXPECT_EQ(timesPlayed("magical_sound_5.mp3"), 2);
    EXPECT_EQ(screen->Play->runningActionCount(), 3);   // its pulse and two bounces
    zvtest::seconds(0.5);
    eng::Scene* now = eng::director().runningScene();
    ASSERT_NE(now, scene);
    EXPECT_NE(dynamic_cast<LevelScreen*>(now->children().at(0)), nullptr);
    // Level select places (here: hides) the icon ad once while it is set up: one was built.
    int iconAdCalls = 0;
    // The running scene alone can't show whether a second level select was built and replaced. The
    // record was cleared when the menu was shown, so this count covers only what followed.
    for (const auto& c : java().calls()) iconAdCalls += c.name == "showIconAd";
    EXPECT_EQ(iconAdCalls, 1);
}

TEST_F(MainMenu, MoreGamesAsksForTheMoreAppsPageAndStays) {
    zvtest::tap({67, 61});
    EXPECT_EQ(timesPlayed("Tap_Button.mp3"), 1);
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"moreApps"}));
    // Longer than Play's bounce, so a delayed change of scene would be seen.
    zvtest::seconds(1.0);
    EXPECT_EQ(eng::director().runningScene(), scene);
}

// The press must leave the game running and the release must end it. An ended director can't show
// this for the next key, so each key gets its own launch. That replaces the scene made by the
// fixture, whose scene and screen pointers are therefore not used here.
TEST_F(MainMenu, AnyKeyQuitsAtOnce) {
    for (eng::KeyCode key : {eng::KeyCode::Back, eng::KeyCode::Escape, eng::KeyCode::Other}) {
        zvtest::freshLaunch();
        zvtest::show(MainScreen::createScene());
        eng::director().keyPressed(key);
        EXPECT_FALSE(eng::director().hasEnded());
        eng::director().keyReleased(key);
        EXPECT_TRUE(eng::director().hasEnded());
    }
}

TEST_F(MainMenu, TapsElsewhereDoNothing) {
    for (eng::Vec2 p : {eng::Vec2{700, 900}, {20, 1000}, {384, 600}}) zvtest::tap(p);
    // A wait past the 0.5 s bounce catches a screen change that starts late.
    zvtest::seconds(1.0);
    EXPECT_EQ(timesPlayed("magical_sound_5.mp3"), 0);
    EXPECT_TRUE(adCalls().empty());
    EXPECT_EQ(eng::director().runningScene(), scene);
}

// The banner height is set before the menu is built, so the menu must already be squeezed when it
// has been shown, with no further time stepped by the test. The scale is again 1 - 96 / 1920 =
// 0.95.
TEST(MainMenuSqueeze, SqueezesItselfUnderTheBanner) {
    zvtest::freshLaunch({1080, 1920});
    Device_Resosultion_Height = 1920;
    java().setStringAnswer("bannerHeight", "96");
    eng::Scene* scene = zvtest::show(MainScreen::createScene());
    EXPECT_FLOAT_EQ(scene->children().at(0)->scaleY(), 0.95f);
}

}  // namespace
