// Start-up of the application: window, design canvas, preloads, first scene, music, background.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppInit.h"
#include "app/GameApp.h"
#include "app/globals.h"
#include "screens/lodingscreen.h"
#include "support/harness.h"

namespace {

// Distinct names of the start-up preloads, in the order they are first asked for.
const std::vector<std::string> kDistinctPreloads = {
    "amazing.mp3", "awesome.mp3", "BB_Cream.mp3", "button_touch_Wood.mp3", "button_touch.mp3",
    "cheer.mp3", "cooking drop.mp3", "dresup_change.mp3", "QJ_Cream.mp3", "QJ_Injection.mp3",
    "excellent.mp3", "fantastic.mp3", "general_tools_back_to_place.mp3", "GOOD_JOB.mp3", "great.mp3",
    "XJ_Coin Collect.mp3", "horror_appreciation_1.mp3", "horror_appreciation_2.mp3",
    "horror_appreciation_3.mp3", "horror_appreciation_4.mp3", "horror_appreciation_5.mp3",
    "horror_sound_1.mp3", "horror_sound_2.mp3", "horror_sound_3.mp3", "horror_sound_4.mp3",
    "horror_sound_5.mp3", "injection.mp3", "Tarvo_mix.mp3", "Tarvo_spray.mp3",
    "Laughing Ghost_Chudail_Sound.mp3", "MacroTool_Come.mp3", "KQ_Full_Screen.mp3",
    "open_the_popup.mp3", "Pachhu_gayu.mp3", "Paint Brush_SHort.mp3", "perfect.mp3",
    "pop_up_open.mp3", "Powder_Short.mp3", "put_on_tray_metal.mp3", "rubbing_cream.mp3",
    "Scissor.mp3", "tapbutton.mp3", "tool_aayu.mp3", "tool_complete.mp3", "WaterSoundShort.mp3",
    "welldone.mp3", "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3",
    "Horror_Bg.mp3", "band_aid_place_on_body.mp3", "band_aid.mp3", "bubble_pop.mp3",
    "butter_apply.mp3", "Cotton_rub.mp3", "cream_squeez.mp3", "drill_sound.mp3", "drop_new.mp3",
    "GhostGirlKelo.mp3", "hand-saw-2.mp3", "jumping.mp3", "machine_swipe.mp3",
    "KZY_31719_V2injection.mp3", "pour_seeds.mp3", "pour_water.mp3", "Scissor_Kelo.mp3",
    "spray_sd.mp3", "ToolCome.mp3", "ToolsBack.mp3", "magical_bg_sound.mp3",
};

// Launches the application for each case on a 1080 x 1920 frame and then reads the results from
// the engine's director, audio and store and from the program's globals. SetUp prepares the launch
// but does not create the application, so a case can call AppInitHook alone or go through
// launch(), which also runs onLaunchFinished. The hook has to come first, because gameApp() is
// used right after it.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override { zvtest::freshLaunch({1080, 1920}); }

    GameApp* launch() {
        AppInitHook(nullptr);
        EXPECT_TRUE(gameApp()->onLaunchFinished());
        return gameApp();
    }
};

// The sink counts one log line tagged "main" for one run of the hook; other tags may appear beside
// it without failing the case.
TEST_F(StartUp, HookCreatesTheApplicationAndLogsUnderMain) {
    std::vector<std::string> tags;
    eng::setLogSink([&](const std::string& tag, const std::string&) { tags.push_back(tag); });
    AppInitHook(nullptr);
    // The sink holds a reference to the local tags, so it is removed before the second hook call
    // and before the vector goes out of scope.
    eng::setLogSink({});
    ASSERT_NE(gameApp(), nullptr);
    EXPECT_NE(eng::Application::instance(), nullptr);
    EXPECT_EQ(std::count(tags.begin(), tags.end(), "main"), 1);

    AppInitHook(nullptr);   // a second load replaces the first application
    ASSERT_NE(gameApp(), nullptr);
    EXPECT_NE(eng::Application::instance(), nullptr);
}

// The recorded height is that of the frame, 1920, and not the 1024 of the design canvas. Setting
// the canvas changes winSize but leaves frameSize alone.
TEST_F(StartUp, KeepsTheFrameHeightAndSetsTheDesignCanvas) {
    launch();
    auto& d = eng::director();
    EXPECT_EQ(Device_Resosultion_Height, 1920.0f);
    EXPECT_TRUE(d.hasDesignResolution());
    EXPECT_EQ(d.winSize(), (eng::Size{768, 1024}));
    EXPECT_FALSE(d.statsDisplay());
    EXPECT_DOUBLE_EQ(d.frameInterval(), 1.0 / 60);
    // The view the host made is kept as it was.
    EXPECT_EQ(d.viewTitle(), "zelvarine-test");
    EXPECT_EQ(d.frameSize(), (eng::Size{1080, 1920}));
}

// The attributes can be read after the hook alone, before onLaunchFinished has run.
TEST_F(StartUp, AsksForEightBitColourDepthAndStencilWithoutMultisampling) {
    AppInitHook(nullptr);
    eng::ContextAttributes a = gameApp()->contextAttributes();
    EXPECT_EQ(std::vector<int>({a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.samples}),
              std::vector<int>({8, 8, 8, 8, 24, 8, 0}));
}

// 86 calls for 70 distinct names means that 16 calls repeat a name already asked for. The vectors
// are compared in order, so moving a preload in the start-up code can fail this case even if the
// set of files stays the same.
TEST_F(StartUp, PreloadsSeventyFilesInEightySixCallsAndLoopsTheHorrorMusic) {
    launch();
    auto& audio = eng::audio();
    EXPECT_EQ(audio.preloaded(), kDistinctPreloads);
    EXPECT_EQ(audio.preloadCalls(), 86);

    auto active = audio.active();
    // One active sound also shows that preloading plays nothing by itself. The assertion stops the
    // case here, since active[0] would be out of range on an empty list.
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].file, "Horror_Bg.mp3");
    EXPECT_TRUE(active[0].loop);
    EXPECT_EQ(active[0].id, soundbg);
    EXPECT_GT(soundbg, 0);
    EXPECT_EQ(MakeUpSound, 0);
}

TEST_F(StartUp, RunsTheLoadingScreenFirst) {
    launch();
    eng::Scene* scene = eng::director().runningScene();
    ASSERT_NE(scene, nullptr);
    // This guards the children()[0] below; the cast then gives null if the single child is of
    // another type.
    ASSERT_EQ(scene->children().size(), 1u);
    EXPECT_NE(dynamic_cast<lodingscreen*>(scene->children()[0]), nullptr);
}

// 530 is put both in the store and in the global, the globals are reset as in a new process, and
// the launch still ends with 100. The stored amount therefore has no effect on the starting value.
TEST_F(StartUp, CoinsStartAtOneHundredWhateverWasStored) {
    eng::store().setInt("TotalGameCoin", 530);
    eng::store().flush();
    Total_Coin = 530;
    resetGlobals();   // what a new process starts with
    launch();
    EXPECT_EQ(Total_Coin, 100);
}

TEST_F(StartUp, BackgroundStopsOnlyTheFrameLoop) {
    launch();
    auto& d = eng::director();
    zvtest::frames(30);
    // The count taken here is the baseline: ten frames asked for in the background add 0 to it,
    // and ten after the return add exactly 10, so missed frames are not made up.
    uint64_t frames = d.frameCount();
    gameApp()->onEnterBackground();
    EXPECT_FALSE(d.isLoopRunning());
    zvtest::frames(10);
    EXPECT_EQ(d.frameCount(), frames);
    EXPECT_TRUE(eng::audio().isPlaying(soundbg));   // sounds are left alone

    gameApp()->onEnterForeground();
    EXPECT_TRUE(d.isLoopRunning());
    zvtest::frames(10);
    EXPECT_EQ(d.frameCount(), frames + 10);
}

TEST_F(StartUp, BgSoundStopsTheMakeoverMusicAndLoopsTheHorrorMusicAgain) {
    launch();
    int oldHorror = soundbg;
    // Stands in for a makeover in progress; the id must be in MakeUpSound because the check after
    // BgSound looks the sound up there.
    MakeUpSound = eng::audio().play("magical_bg_sound.mp3", true, 1.0f);
    gameApp()->BgSound();
    EXPECT_FALSE(eng::audio().isPlaying(MakeUpSound));
    // A different id shows that the horror music was started anew and that soundbg was updated to
    // the new sound.
    EXPECT_NE(soundbg, oldHorror);
    EXPECT_TRUE(eng::audio().isLooping(soundbg));
    EXPECT_EQ(eng::audio().fileOf(soundbg), "Horror_Bg.mp3");
}

}  // namespace
