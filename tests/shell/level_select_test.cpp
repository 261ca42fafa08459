// Level select: the seven buttons, their rhythms, Home, the back key and the icon ad.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/boy_surgery/Boy_surgery_View.h"
#include "levels/bride/Bridal_View.h"
#include "levels/dog/Dog_View.h"
#include "levels/ghost_girl/girlGhostView.h"
#include "levels/mask_girl/MaskGirlGhost.h"
#include "levels/school_boy/School_Boy_View.h"
#include "levels/vampire/Vampire_Ghost_View.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "shell_util.h"

using namespace shelltest;
using eng::Vec2;

namespace {

// Taps the controls of level select and follows each to the scene it opens, checking LEVEL_NO,
// coins, voice, sounds and bridge calls along the way. The fixture gives a fresh launch and a
// known window height, and open() puts the screen up and returns it. A tap takes effect at once on
// the globals, while the scene changes only after some simulated time, so many tests check both
// moments. The rhythm test relies on the seeded random sequence being drawn in a fixed order.
class LevelSelect : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::freshLaunch();
        Device_Resosultion_Height = 1024;
    }
    LevelScreen* open() {
        zvtest::show(LevelScreen::createScene());
        return running<LevelScreen>();
    }
};

struct LevelCase {
    int level;
    bool (*isRunning)();
    const char* voice;
};

// running<T>() returns a different pointer type for each view. This wrapper gives them all one
// signature, so that the table can hold them.
template <class T>
bool isRunning() { return running<T>() != nullptr; }

TEST_F(LevelSelect, EveryButtonOpensItsLevelWithItsVoice) {
    const LevelCase cases[] = {
        {1, isRunning<Dog_View>, "Dog_Horror.mp3"},
        {2, isRunning<girlGhostView>, "ghost_voice.mp3"},
        {3, isRunning<Bridal_View>, "Laughing Ghost_Chudail_Sound.mp3"},
        {4, isRunning<MaskGirlGhost>, "GhostGirlKelo.mp3"},
        {5, isRunning<School_Boy_View>, "ghost_voice.mp3"},
        {6, isRunning<Boy_surgery_View>, "Horror_Male_Vessik2.mp3"},
        {7, isRunning<Vampire_Ghost_View>, "horror_coffin.mp3"},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        // The framework calls SetUp once per test, so each further case has to relaunch by hand.
        SetUp();
        LevelScreen* screen = open();
        ASSERT_NE(screen, nullptr);
        // Buttons are indexed by level number, from 1 to 7.
        tapNode(screen->LevelButton[c.level]);
        EXPECT_EQ(LEVEL_NO, c.level);
        zvtest::seconds(0.5);
        EXPECT_TRUE(c.isRunning());
        EXPECT_EQ(Total_Coin, 110);
        EXPECT_EQ(eng::store().getInt("TotalGameCoin", -1), 110);
        EXPECT_EQ(eng::audio().fileOf(GhostGirlSD), c.voice);
        EXPECT_TRUE(eng::audio().isLooping(GhostGirlSD));
    }
}

TEST_F(LevelSelect, ASilencedVoiceStaysSilentOnTheNextVisit) {
    // Set after the launch and before the level is built, which is when the voice would start.
    common1 = 1;
    LevelScreen* screen = open();
    tapNode(screen->LevelButton[1]);
    zvtest::seconds(0.5);
    ASSERT_TRUE(isRunning<Dog_View>());
    EXPECT_EQ(GhostGirlSD, 0);
    EXPECT_FALSE(eng::audio().isFilePlaying("Dog_Horror.mp3"));
}

TEST_F(LevelSelect, TwoQuickTapsOnTwoButtonsOpenOnlyTheFirst) {
    LevelScreen* screen = open();
    tapNode(screen->LevelButton[3]);
    // Two frames are too short for the scene to change, so the second button is still there to be
    // tapped.
    zvtest::frames(2);
    tapNode(screen->LevelButton[5]);
    EXPECT_EQ(LEVEL_NO, 3);
    EXPECT_EQ(screen->SelectState, 2);
    // The first tap sets the other button's tag to -1, and the second tap then changes neither
    // LEVEL_NO nor the sound count.
    EXPECT_EQ(screen->LevelButton[5]->tag(), -1);
    zvtest::seconds(0.5);
    EXPECT_TRUE(isRunning<Bridal_View>());
    EXPECT_EQ(LEVEL_NO, 3);
    EXPECT_EQ(timesPlayed("magical_sound_5.mp3"), 1);
    EXPECT_EQ(Total_Coin, 110);
}

TEST_F(LevelSelect, ButtonsWobbleAtTheRhythmsDrawnInOrder) {
    // The test draws the same numbers the screen will draw: same seed, same ranges, same order.
    eng::seedRandom(77);
    int wait1[8];
    for (int k = 1; k <= 7; ++k) {
        wait1[k] = eng::randomInt(1, 3);
        // The value is not needed, but skipping the draw would shift the first wait of every later
        // button.
        eng::randomInt(2, 3);   // the wait after the jelly
    }
    eng::seedRandom(77);
    LevelScreen* screen = open();
    // Two draws for each of seven buttons. One more or one fewer would put the waits above out of
    // step with the screen.
    EXPECT_EQ(eng::randomDraws(), 14u);
    // Each button stands still for its first wait, then squashes (the jelly's first 0.1 s).
    double t = 0;
    // Samples lie 0.05 s before and after each whole second, as the waits are whole seconds.
    for (double at : {0.95, 1.05, 1.95, 2.05, 2.95, 3.05}) {
        zvtest::seconds(at - t);
        t = at;
        for (int k = 1; k <= 7; ++k) {
            SCOPED_TRACE(::testing::Message() << "button " << k << " at " << at << " s");
            // With a wait of 2, only the sample at 2.05 lies between 2 and 2.1, so the button must
            // be squashed there and at no other sample.
            const bool squashing = at > wait1[k] && at < wait1[k] + 0.1;
            EXPECT_EQ(screen->LevelButton[k]->scaleX() < 0.99f, squashing);
        }
    }
}

TEST_F(LevelSelect, BackKeyReturnsAtOnceAndLeavesTheIconAd) {
    answerBridge("YES", "96");
    open();
    // Level select made its own showIconAd call on opening, which must not count below.
    clearBridge();
    eng::director().keyReleased(eng::KeyCode::Back);
    zvtest::frames(1);
    EXPECT_TRUE(isRunning<MainScreen>());
    EXPECT_EQ(bridgeCount("showIconAd"), 0);
}

TEST_F(LevelSelect, HomeReturnsAfterItsJellyAndHidesTheIconAd) {
    answerBridge("YES", "96");
    LevelScreen* screen = open();
    clearBridge();
    tapNode(screen->Home);
    tapNode(screen->MoreGames);   // blocked while Home wobbles
    tapNode(screen->LevelButton[1]);
    EXPECT_EQ(bridgeCount("moreApps"), 0);
    EXPECT_EQ(LEVEL_NO, 0);
    // Home leaves between 0.55 s and 0.65 s after the tap, unlike the back key, which needs a
    // single frame.
    zvtest::seconds(0.55);
    EXPECT_NE(running<LevelScreen>(), nullptr);
    zvtest::seconds(0.1);
    EXPECT_TRUE(isRunning<MainScreen>());
    EXPECT_EQ(bridgeCount("showIconAd"), 1);
    // More Games plays the same sound, so a count of one also shows that its blocked tap was
    // silent.
    EXPECT_EQ(timesPlayed("Tap_Button.mp3"), 1);
}

TEST_F(LevelSelect, MoreGamesAsksForTheMoreAppsPage) {
    LevelScreen* screen = open();
    tapNode(screen->MoreGames);
    EXPECT_EQ(bridgeCount("moreApps"), 1);
    EXPECT_EQ(timesPlayed("Tap_Button.mp3"), 1);
    EXPECT_NE(running<LevelScreen>(), nullptr);
}

}  // namespace
