/*
 * Takes the program from launch to its first screen, and afterwards stops and restarts the frame
 * loop as the application leaves and regains the foreground. Launch runs in a fixed order: view,
 * window height, design resolution, preloads, first scene, music. The height goes into a global
 * that the banner arithmetic divides by, so it is stored before any screen is built. The music id
 * is shared the same way, through soundbg, which lets the coin panel stop a loop that was started
 * here.
 */
#include "app/GameApp.h"

#include <array>

#include "app/globals.h"
#include "eng/audio.h"
#include "eng/director.h"
#include "eng/layer.h"
#include "eng/node.h"
#include "hud/banner_height.h"
#include "screens/lodingscreen.h"

namespace {

// Start-up preloads, in order: two runs, 16 names appearing in both (86 calls, 70 files).
constexpr std::array<const char*, 86> kPreloads = {
    // first run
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
    "Horror_Bg.mp3",
    // second run
    "amazing.mp3", "awesome.mp3", "band_aid_place_on_body.mp3", "band_aid.mp3", "BB_Cream.mp3",
    "bubble_pop.mp3", "butter_apply.mp3", "button_touch.mp3", "cheer.mp3", "Cotton_rub.mp3",
    "cream_squeez.mp3", "drill_sound.mp3", "drop_new.mp3", "excellent.mp3", "fantastic.mp3",
    "GhostGirlKelo.mp3", "great.mp3", "hand-saw-2.mp3", "horror_sound_3.mp3", "jumping.mp3",
    "machine_swipe.mp3", "KQ_Full_Screen.mp3", "perfect.mp3", "KZY_31719_V2injection.mp3",
    "pour_seeds.mp3", "pour_water.mp3", "Scissor_Kelo.mp3", "spray_sd.mp3", "tool_complete.mp3",
    "ToolCome.mp3", "ToolsBack.mp3", "welldone.mp3", "wonderful.mp3", "you_are_very_telented.mp3",
    "you_have_got_skills.mp3", "magical_bg_sound.mp3",
};

}  // namespace

eng::ContextAttributes GameApp::contextAttributes() {
    eng::ContextAttributes a;
    a.red = a.green = a.blue = a.alpha = 8;
    a.depth = 24;
    a.stencil = 8;
    a.samples = 0;
    return a;
}

bool GameApp::onLaunchFinished() {
    auto& director = eng::director();
    // A view may already exist when launch gets here; it is then kept and the name is not used.
    if (!director.hasView()) director.createView("zelvarine");

    // The frame size is the window in pixels, whatever design resolution may already be set.
    Device_Resosultion_Height = director.frameSize().height;

    // This comes before the first scene because designToScreen() reads the window size while nodes
    // are being placed. At 768 x 1024 both ratios are 1, so (384, 512) stays (384, 512).
    director.setDesignResolution({768, 1024});
    director.setStatsDisplay(false);
    director.setFrameInterval(1.0 / 60);

    for (const char* file : kPreloads) eng::audio().preload(file, [](bool) {});

    eng::Scene* first = lodingscreen::createScene();
    // runWithScene() is for a director that has no scene yet; one that is already running gets a
    // replacement instead.
    if (director.runningScene())
        director.replaceScene(first);
    else
        director.runWithScene(first);

    BgSound();
    return true;
}

void GameApp::onEnterBackground() { eng::director().stopLoop(); }

void GameApp::onEnterForeground() { eng::director().startLoop(); }

// The makeover loop is stopped first so that the two loops do not play over each other.
void GameApp::BgSound() {
    eng::audio().stop(MakeUpSound);
    soundbg = eng::audio().play("Horror_Bg.mp3", true, 1.0f);
}

// With a 100-pixel banner in a 2000-pixel window the vertical scale becomes 1 - 100 / 2000 = 0.95.
void GameApp::GetBannerHeight(eng::Node* node) { squeezeByBanner(node); }
