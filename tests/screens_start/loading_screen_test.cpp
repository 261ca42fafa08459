// The first loading screen: title flips, the picture bar's 50 ticks, the buttons' slide, taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/MainScreen.h"
#include "screens/lodingscreen.h"
#include "screens_start/screen_fixture.h"

namespace {

using namespace starttest;

// Each test begins at time zero on a newly shown screen, with the Java calls of the set-up already
// cleared, so adCalls lists only what the test itself caused.
class LoadingScreen : public ScreenTest<lodingscreen> {};

TEST_F(LoadingScreen, BuildsItsNodesInOrder) {
    struct Row { eng::Node* node; eng::Vec2 position; };
    const std::vector<Row> table = {
        {screen->Background, {384, 512}}, {screen->PictureBar, {1, 465}}, {screen->Title, {547, 735}},
        {screen->MoreGames, {1500, 120}}, {screen->Play, {1220, 200}},
    };
    // The count is asserted first, because the loop below indexes the children by the table's
    // rows.
    ASSERT_EQ(screen->children().size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(screen->children()[i], table[i].node);
        EXPECT_EQ(table[i].node->position(), table[i].position);
        EXPECT_EQ(table[i].node->localZ(), 0);
    }
    EXPECT_EQ(screen->Background->texture(), "Loading_Screen_Portrait_BG.png");
    EXPECT_EQ(screen->Title->texture(), "Loading_Screen_Portrait_Tittle.png");
    EXPECT_EQ(screen->MoreGames->texture(), "Loading_Screen_More_Games_Button.png");
    EXPECT_EQ(screen->Play->texture(), "Loading_Screen_Play_Button.png");
    EXPECT_EQ(screen->PictureBar->sprite()->texture(), "Loading_Screen_Portrait_Pic.png");

    auto* bar = screen->PictureBar;
    EXPECT_EQ(bar->type(), eng::ProgressType::Bar);
    EXPECT_EQ(bar->anchorPoint(), (eng::Vec2{0, 0.5f}));
    EXPECT_EQ(bar->midpoint(), (eng::Vec2{1, 0}));   // (1, -1), clamped: fills from the bottom
    EXPECT_EQ(bar->barChangeRate(), (eng::Vec2{0, 1}));
    EXPECT_EQ(bar->percentage(), 0.0f);
    EXPECT_FALSE(bar->isVisible());
    // The title starts with no width but full height, the closed position of its flip.
    EXPECT_EQ(screen->Title->scaleX(), 0.0f);
    EXPECT_EQ(screen->Title->scaleY(), 1.0f);
    EXPECT_EQ(timesPlayed("button_touch.mp3"), 0);
}

// Follows one clock through the whole intro. The title is open at 1.5 s, closed at 2.0 s and open
// again at 2.5 s. Ticks then come every 0.1 s and add 2 percent each, so the bar is full after 50
// of them, at 7.5 s. The tick after that stops the schedule and starts the slide.
TEST_F(LoadingScreen, TitleFlipsOpenTwiceThenTheBarTicksFiftyTimes) {
    zvtest::seconds(1.0);
    EXPECT_EQ(screen->Title->scaleX(), 0.0f);
    zvtest::seconds(0.5);
    EXPECT_FLOAT_EQ(screen->Title->scaleX(), 1.0f);
    zvtest::seconds(0.5);
    EXPECT_FLOAT_EQ(screen->Title->scaleX(), 0.0f);
    zvtest::seconds(0.5);   // 2.5 s: open again, the tick starts now
    EXPECT_FLOAT_EQ(screen->Title->scaleX(), 1.0f);
    EXPECT_FALSE(screen->PictureBar->isVisible());
    EXPECT_EQ(screen->PictureBar->percentage(), 0.0f);

    zvtest::seconds(0.1);   // first tick
    EXPECT_TRUE(screen->PictureBar->isVisible());
    EXPECT_EQ(screen->PictureBar->percentage(), 2.0f);
    // 49 further ticks: 2 + 49 * 2 = 100.
    zvtest::seconds(4.9);   // 50th tick, 7.5 s
    EXPECT_EQ(screen->PictureBar->percentage(), 100.0f);
    // A full bar alone moves nothing; the buttons wait for one more tick.
    EXPECT_EQ(screen->Play->position(), (eng::Vec2{1220, 200}));

    zvtest::seconds(0.1);   // 51st tick: the buttons start to slide
    EXPECT_FALSE(screen->isScheduled("progress_done"));
    EXPECT_EQ(screen->Play->runningActionCount(), 1);
    EXPECT_EQ(screen->MoreGames->runningActionCount(), 2);   // its pulse and the slide
    zvtest::frames(1);
    EXPECT_LT(screen->Play->position().x, 1220.0f);
    zvtest::seconds(1.0);
    EXPECT_EQ(screen->Play->position(), (eng::Vec2{657, 405}));
    EXPECT_EQ(screen->MoreGames->position(), (eng::Vec2{657, 228}));

    // A long wait shows that the bar stays at 100 once its tick is unscheduled.
    zvtest::seconds(10.0);
    EXPECT_EQ(screen->PictureBar->percentage(), 100.0f);
}

// One pulse lasts a second, half up to 1.02 and half back. The three rounds end at 3 s, well
// before the slide adds a second action to the button.
TEST_F(LoadingScreen, MoreGamesPulsesForever) {
    for (int round = 0; round < 3; ++round) {
        zvtest::seconds(0.5);
        EXPECT_FLOAT_EQ(screen->MoreGames->scale(), 1.02f);
        zvtest::seconds(0.5);
        EXPECT_FLOAT_EQ(screen->MoreGames->scale(), 1.0f);
    }
}

TEST_F(LoadingScreen, TapsBeforeTheSlideDoNothing) {
    zvtest::seconds(3.0);
    // At 3 s the bar is still filling and both buttons stand off the right side. The points are
    // the places they will slide to, the canvas edge at their present heights, the centre and a
    // corner.
    for (eng::Vec2 p : {eng::Vec2{657, 405}, {657, 228}, {767, 200}, {767, 120}, {384, 512}, {0, 0}}) zvtest::tap(p);
    zvtest::frames(2);
    EXPECT_EQ(timesPlayed("button_touch.mp3"), 0);
    EXPECT_TRUE(adCalls().empty());
    EXPECT_EQ(eng::director().runningScene(), scene);
}

TEST_F(LoadingScreen, PlayShowsTheOverlayAdAndTheMainMenuAtOnce) {
    // The slide starts at 7.6 s and takes about a second, so at 9 s both buttons rest in their
    // final places. The other tap tests wait for the same reason.
    zvtest::seconds(9.0);
    zvtest::tap({657, 405});
    EXPECT_EQ(timesPlayed("button_touch.mp3"), 1);
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"ShowAlertAD"}));
    // The new scene is looked for only after a frame has been stepped, as the swap is not expected
    // within the tap itself.
    zvtest::frames(1);
    eng::Scene* now = eng::director().runningScene();
    ASSERT_NE(now, scene);
    EXPECT_NE(dynamic_cast<MainScreen*>(now->children().at(0)), nullptr);
}

// Both taps arrive with no frame between them, while the loading screen is still the one running.
// The second must add neither a button sound nor an ad call. The running scene could not reveal a
// second menu that was built and dropped, so the menu's set-up sound is counted instead.
TEST_F(LoadingScreen, ASecondPlayTapBeforeTheSwapBuildsNoSecondMenu) {
    zvtest::seconds(9.0);
    zvtest::tap({657, 405});
    zvtest::tap({657, 405});
    EXPECT_EQ(timesPlayed("button_touch.mp3"), 1);
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"ShowAlertAD"}));
    zvtest::frames(1);
    EXPECT_EQ(timesPlayed("horror_sound_3.mp3"), 1);   // one main menu set up
}

TEST_F(LoadingScreen, MoreGamesAsksForTheMoreAppsPage) {
    zvtest::seconds(9.0);
    zvtest::tap({657, 228});
    EXPECT_EQ(timesPlayed("button_touch.mp3"), 1);
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"moreApps"}));
    zvtest::frames(2);
    EXPECT_EQ(eng::director().runningScene(), scene);
}

// The banner height changes while the screen is already up, so the squeeze has to notice it on its
// own within a second. With 96 of 1920 pixels taken, the vertical scale is 1 - 96 / 1920 = 0.95.
TEST(LoadingScreenSqueeze, SqueezesItselfUnderTheBanner) {
    zvtest::freshLaunch({1080, 1920});
    Device_Resosultion_Height = 1920;
    java().setStringAnswer("bannerHeight", "0");
    eng::Scene* scene = zvtest::show(lodingscreen::createScene());
    auto* screen = scene->children().at(0);
    EXPECT_EQ(screen->scaleY(), 1.0f);
    java().setStringAnswer("bannerHeight", "96");
    zvtest::seconds(1.0);
    EXPECT_FLOAT_EQ(screen->scaleY(), 0.95f);
}

}  // namespace
