// The leave-level pop-up: Yes back to level select, No back into the level with the right
// music and ghost voice.
#include <gtest/gtest.h>

#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/common/level_factory.h"
#include "levels/ghost_girl/girlGhostView.h"
#include "screens/Exit_PopUp_Ad_View.h"
#include "screens/LevelScreen.h"
#include "shell_util.h"

using namespace shelltest;
using eng::Vec2;

namespace {

// Opens the leave-level pop-up by tapping Home on a level's coin panel, then checks what Yes, No
// and touches beside them do to music, voice, ads and the pause. SetUp starts the horror music
// before any level, and openOverLevel2() builds level 2, keeps its panel and returns the pop-up
// found among that panel's children. While the pop-up is open, open_check is 1. No only parks it,
// so closed ones stay among the children and a search by type may meet several.
class PopUp : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::freshLaunch();
        Device_Resosultion_Height = 1024;
        soundbg = eng::audio().play("Horror_Bg.mp3", true);   // as start-up leaves it
    }

    // Level 2 running, then Home and its bounce: the pop-up is open.
    Exit_PopUp_Ad_View* openOverLevel2() {
        LEVEL_NO = 2;
        zvtest::show(createLevelScene(2));
        // The global is read after the scene is built, since that is what fills it.
        panel = girlGhostViewCoin;
        tapNode(panel->Home);
        zvtest::seconds(0.5);
        for (eng::Node* c : panel->children())
            if (auto* p = dynamic_cast<Exit_PopUp_Ad_View*>(c)) return p;
        return nullptr;
    }

    // Borrowed from the level's scene, which owns it. It is set only by openOverLevel2().
    coin_panal* panel = nullptr;
};

// The makeover phase and the silenced voice as 0 or 1, with the loops expected after No. The list
// is compared in order, so it has to follow the order loops() gives.
struct NoCase {
    int magic, intro;
    std::vector<std::string> loopsAfter;
};

TEST_F(PopUp, NoResumesTheMusicAndVoiceOfTheLevelsPhase) {
    // The tool's loop comes back only in the horror phase. In the makeover rows it is missing from
    // the list although it was playing before Home.
    const NoCase cases[] = {
        {0, 0, {"Horror_Bg.mp3", "ghost_voice.mp3", "rubbing_cream.mp3"}},
        {0, 1, {"Horror_Bg.mp3", "rubbing_cream.mp3"}},
        {1, 0, {"ghost_voice.mp3", "magical_bg_sound.mp3"}},
        {1, 1, {"magical_bg_sound.mp3"}},
    };
    for (const NoCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "makeover " << c.magic << ", voice silenced " << c.intro);
        SetUp();
        // Has to be set between launch and scene, or the voice would already have started.
        common2 = c.intro;
        LEVEL_NO = 2;
        zvtest::show(createLevelScene(2));
        if (c.magic) {
            girlGhostViewCoin->Change_Sound();
            common12 = 1;
        }
        eng::audio().play("rubbing_cream.mp3", true);   // a tool at work
        // Ids from before the pop-up. A different id afterwards tells a sound that was started
        // anew from one that was merely resumed.
        const int oldBg = soundbg, oldVoice = GhostGirlSD;
        tapNode(girlGhostViewCoin->Home);
        zvtest::seconds(0.5);
        ASSERT_EQ(open_check, 1);

        Exit_PopUp_Ad_View* popup = nullptr;
        for (eng::Node* n : girlGhostViewCoin->children())
            if (auto* p = dynamic_cast<Exit_PopUp_Ad_View*>(n)) popup = p;
        ASSERT_NE(popup, nullptr);
        tapNode(popup->No);

        // No time passes after the tap, so No has to restore the sounds within the touch itself.
        EXPECT_EQ(loops(), c.loopsAfter);
        // A loop can be listed and still be paused, so the flag is checked for each sound.
        for (const auto& s : eng::audio().active()) EXPECT_FALSE(s.paused) << s.file;
        EXPECT_EQ(open_check, 0);
        EXPECT_FALSE(eng::director().isPaused());
        if (!c.magic) {
            EXPECT_NE(soundbg, oldBg);   // the horror music starts anew
        }
        if (!c.intro) {
            EXPECT_NE(GhostGirlSD, oldVoice);
            EXPECT_EQ(eng::audio().fileOf(GhostGirlSD), "ghost_voice.mp3");
        }
        // Closing moves the parts to ParkPosition instead of removing them, which is why the
        // pointer can still be read here.
        EXPECT_EQ(popup->Yes->position(), ParkPosition);
        EXPECT_EQ(popup->Background->position(), ParkPosition);
        EXPECT_NE(running<girlGhostView>(), nullptr);
    }
}

TEST_F(PopUp, EachLevelGetsItsOwnVoiceBack) {
    const char* voices[] = {"Dog_Horror.mp3", "ghost_voice.mp3", "Laughing Ghost_Chudail_Sound.mp3",
                            "GhostGirlKelo.mp3", "ghost_voice.mp3", "Horror_Male_Vessik2.mp3",
                            "horror_coffin.mp3"};
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE(level);
        // Compares the characters, as the names are C strings. Numbers outside 1 to 7 give null,
        // which a caller has to allow for.
        EXPECT_STREQ(levelGhostVoice(level), voices[level - 1]);
    }
    EXPECT_EQ(levelGhostVoice(0), nullptr);
    EXPECT_EQ(levelGhostVoice(8), nullptr);
}

TEST_F(PopUp, YesGoesToLevelSelectWithTheHorrorMusic) {
    Exit_PopUp_Ad_View* popup = openOverLevel2();
    ASSERT_NE(popup, nullptr);
    // Puts the level into its makeover phase, so that the horror music expected below has to be
    // brought back by Yes.
    panel->Change_Sound();
    common12 = 1;
    clearBridge();
    tapNode(popup->Yes);
    // The scene is replaced on the next frame, not inside the tap.
    zvtest::frames(1);
    EXPECT_NE(running<LevelScreen>(), nullptr);
    EXPECT_EQ(loops(), std::vector<std::string>{"Horror_Bg.mp3"});
    EXPECT_EQ(eng::audio().fileOf(soundbg), "Horror_Bg.mp3");
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(eng::director().isPaused());
    const auto names = bridgeNames();
    ASSERT_GE(names.size(), 3u);
    // Level select adds calls of its own after these, so only the first three are compared.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"interstitialAd", "bannerAdTop", "rectangleBannerHide"}));
}

// Two taps before the frame ends: the pop-up answers once.
TEST_F(PopUp, ASecondYesInTheSameFrameDoesNothing) {
    Exit_PopUp_Ad_View* popup = openOverLevel2();
    ASSERT_NE(popup, nullptr);
    clearBridge();
    // No frame runs between the three taps, so the old scene and its buttons still exist and
    // really receive them.
    tapNode(popup->Yes);
    tapNode(popup->Yes);
    tapNode(popup->No);
    EXPECT_EQ(bridgeCount("interstitialAd"), 1);
    EXPECT_EQ(bridgeCount("bannerAdTop"), 1);   // No did not act either
    zvtest::frames(1);
    EXPECT_NE(running<LevelScreen>(), nullptr);
    EXPECT_EQ(loops(), std::vector<std::string>{"Horror_Bg.mp3"});
}

TEST_F(PopUp, TapsOnItsBackgroundReachNothingBelow) {
    Exit_PopUp_Ad_View* popup = openOverLevel2();
    ASSERT_NE(popup, nullptr);
    // Opening the pop-up went through a tap on Home. Clearing calls and sound history leaves only
    // what the taps below cause.
    clearBridge();
    eng::audio().clearHistory();
    tapNode(panel->MoreGames);
    tapNode(panel->Home);
    EXPECT_EQ(bridgeCount("moreApps"), 0);
    EXPECT_EQ(timesPlayed("tapbutton.mp3"), 0);
    EXPECT_EQ(open_check, 1);

    // The pop-up's own More Games works and leaves it open, so only the buttons beneath are cut
    // off.
    tapNode(popup->MoreGames);
    EXPECT_EQ(bridgeCount("moreApps"), 1);
    EXPECT_EQ(open_check, 1);
}

TEST_F(PopUp, NoAfterAnIconAdPutsItBackBelowTheBanner) {
    // Replaces the launch from SetUp with a taller window, where banner 96 leaves room for the
    // icon ad.
    zvtest::freshLaunch({1080, 1920});
    Device_Resosultion_Height = 1920;
    answerBridge("YES", "96");
    Exit_PopUp_Ad_View* popup = openOverLevel2();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(StoreiconadX, 693);
    clearBridge();
    tapNode(popup->No);
    auto shown = bridgeCalls("showIconAd");
    ASSERT_EQ(shown.size(), 1u);
    // The same numbers as when the coin panel first places the ad under a banner of 96, so No puts
    // it back exactly where it was.
    EXPECT_EQ(shown[0].args, (std::vector<int>{904, 134, 140, 187}));
    EXPECT_EQ(bridgeNames().back(), "rectangleBannerHide");

    // Banner gone meanwhile, or one the layout cannot use: the icon ad is hidden instead.
    for (const char* banner : {"0", "-40", "1920", "2147483647"}) {
        SCOPED_TRACE(banner);
        // The answer changes while the level is already running, so No has to ask for the banner
        // height again and not reuse the old one.
        answerBridge("YES", banner);
        tapNode(panel->Home);
        zvtest::seconds(0.5);
        popup = nullptr;
        // Earlier pop-ups are still children of the panel. The open one is told apart by its No
        // button, which is not at the parking place.
        for (eng::Node* n : panel->children())
            if (auto* p = dynamic_cast<Exit_PopUp_Ad_View*>(n); p && p->No->position() != ParkPosition) popup = p;
        ASSERT_NE(popup, nullptr);
        clearBridge();
        tapNode(popup->No);
        shown = bridgeCalls("showIconAd");
        ASSERT_EQ(shown.size(), 1u);
        // The hidden form, with the second number equal to the window height of 1920.
        EXPECT_EQ(shown[0].args, (std::vector<int>{0, 1920, 0, 0}));
    }
}

// A pop-up closed with No stays in the scene, parked: every Home -> No leaves one behind, so
// each must be inert, its pulse stopped and its buttons deaf.
TEST_F(PopUp, ClosedPopUpsAreInertHoweverManyPileUp) {
    std::vector<Exit_PopUp_Ad_View*> closed;
    for (int i = 0; i < 30; ++i) {
        // Only the first round builds the level. Later rounds reopen over the same panel, so the
        // closed pop-ups really pile up there.
        Exit_PopUp_Ad_View* popup = i == 0 ? openOverLevel2() : nullptr;
        if (i > 0) {
            tapNode(panel->Home);
            zvtest::seconds(0.5);
            for (eng::Node* c : panel->children())
                if (auto* p = dynamic_cast<Exit_PopUp_Ad_View*>(c)) popup = p;   // the newest
        }
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(open_check, 1);
        tapNode(popup->No);
        // Checked each round, as a level left paused would stop the next Home from opening
        // anything.
        ASSERT_EQ(open_check, 0);
        closed.push_back(popup);
    }
    // Looks at every child of all 30, since one action still running per closed pop-up would add
    // up over a long game.
    for (Exit_PopUp_Ad_View* p : closed)
        for (eng::Node* n : p->children()) EXPECT_EQ(n->runningActionCount(), 0) << "a parked pulse runs on";
    // A touch where the parked buttons stand reaches the level's own panel.
    const Vec2 parked = canvasPoint(closed.front()->Background);
    zvtest::tap(parked);
    // The panel records the point only if nothing above it takes the touch first.
    EXPECT_EQ(panel->TouchPoint, parked);
    EXPECT_EQ(open_check, 0);
    // And the level goes on taking Home as before.
    tapNode(panel->Home);
    zvtest::seconds(0.5);
    EXPECT_EQ(open_check, 1);
}

}  // namespace
