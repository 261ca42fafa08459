/*
 * Builds the pop-up in init, where it also swaps the banner for the rectangle ad, and then waits
 * for one answer. Yes stops all sound and replaces the scene with LevelScreen; No resumes the
 * level, chooses its music and voice again and parks the pop-up. The choice on No goes through
 * LEVEL_NO to a row of kLevels, whose flags are globals shared with the levels. Both answers clear
 * open_check and resume the director, and Closed lets only the first one through.
 */
#include "screens/Exit_PopUp_Ad_View.h"

#include "ads/Morvane.h"
#include "app/design.h"
#include "app/globals.h"
#include "app/screen_factory.h"
#include "hud/icon_ad.h"
#include "screens/LevelScreen.h"

using namespace eng;

namespace {

// The flags are pointers to globals, so the constant table still reads their current values when
// No is pressed.
struct LevelSound {
    const char* voice;   // the level's looping intro voice
    int* introFlag;      // its voice has been silenced
    int* magicFlag;      // it has reached its makeover music
};

const LevelSound kLevels[] = {
    {"Dog_Horror.mp3", &common1, &common11},
    {"ghost_voice.mp3", &common2, &common12},
    {"Laughing Ghost_Chudail_Sound.mp3", &common3, &common13},
    {"GhostGirlKelo.mp3", &common4, &common14},
    {"ghost_voice.mp3", &common5, &common15},
    {"Horror_Male_Vessik2.mp3", &common6, &common16},
    {"horror_coffin.mp3", &common7, &common17},
};

const LevelSound* levelSound(int level) {
    // Levels count from 1 and rows from 0, so level 7 reads kLevels[6]. Anything outside 1 to 7
    // gives null, which callers have to check.
    if (level < 1 || level > 7) return nullptr;
    return &kLevels[level - 1];
}

}  // namespace

const char* levelGhostVoice(int level) {
    const LevelSound* l = levelSound(level);
    return l ? l->voice : nullptr;
}

Exit_PopUp_Ad_View* Exit_PopUp_Ad_View::create() { return createLayer<Exit_PopUp_Ad_View>(); }

bool Exit_PopUp_Ad_View::init() {
    if (!Layer::init()) return false;
    WinSize = director().winSize();
    // Positions are written for a 768 x 1024 design. In a window 1536 wide sx is 2, so a button at
    // x 130 lands at 260.
    sx = WinSize.width / 768;
    sy = WinSize.height / 1024;

    open_check = 1;
    Morvane::hideIconAd();
    Morvane::hideBannerAds();
    Morvane::showRectangleBanner(static_cast<Morvane::rectangleBannerPostion>(1));
    Morvane::removeMorvaneRewardListener();

    auto button = [this](const char* image, Vec2 at) {
        auto* b = Button::create(image, image);
        b->setPosition({at.x * sx, at.y * sy});
        b->setScale(1.0f);
        b->setGlobalZ(100);
        addChild(b);
        return b;
    };
    Background = button("exit_screen_bg.png", {384, 512});   // the window's centre
    PopUp = Sprite::create("exit_screen_popup.png");
    PopUp->setPosition({380 * sx, 260 * sy});
    PopUp->setScale(sx, sy);
    PopUp->setGlobalZ(100);
    addChild(PopUp);
    Yes = button("exit_screen_yes.png", {130, 100});
    No = button("exit_screen_no.png", {635, 100});
    MoreGames = button("exit_screen_more_games.png", {384, 100});
    MoreGames->runAction(
        act::repeatForever(act::sequence({act::scaleTo(0.5f, 1.1f), act::scaleTo(0.5f, 1.0f)})));

    auto* l = TouchListener::create();
    // This listener only records TouchPoint. It must not swallow touches, as the buttons need them
    // too.
    l->setSwallowTouches(false);
    l->onBegan = [this](Touch* t) { TouchPoint = convertTouchToNodeSpace(t); return true; };
    l->onMoved = [this](Touch* t) { TouchPoint = convertTouchToNodeSpace(t); };
    l->onEnded = [this](Touch* t) { TouchPoint = convertTouchToNodeSpace(t); };
    addTouchListener(l);

    // Wraps a plain action so that it runs once, on the press, and ignores the later events of the
    // same touch.
    auto onBegan = [](std::function<void()> fn) {
        return [fn = std::move(fn)](Object*, TouchEventType type) {
            if (type == TouchEventType::Began) fn();
        };
    };
    Background->addTouchEventListener(onBegan([] {}));   // only keeps taps off the level below
    Yes->addTouchEventListener(onBegan([this] { Yes_Btn(); }));
    No->addTouchEventListener(onBegan([this] { No_Btn(); }));
    MoreGames->addTouchEventListener(onBegan([this] { More_Btn(); }));
    return true;
}

void Exit_PopUp_Ad_View::BgSound() {
    audio().stop(MakeUpSound);
    soundbg = audio().play("Horror_Bg.mp3", true, 1.0f);
}

void Exit_PopUp_Ad_View::Change_Sound1() {
    // Silences everything, including a ghost voice, so a voice that should be heard has to be
    // started after this call.
    audio().stopAll();
    audio().stop(soundbg);
    MakeUpSound = audio().play("magical_bg_sound.mp3", true, 1.0f);
}

void Exit_PopUp_Ad_View::Yes_Btn() {
    if (Closed) return;
    Closed = true;
    open_check = 0;
    // Has to come before BgSound at the end, or it would cut off the music that BgSound starts.
    audio().stopAll();
    director().resume();
    Morvane::showInterstitialAds();
    Morvane::showBannerAdsTop();
    Morvane::hideRectangleBanner();
    Morvane::removeMorvaneRewardListener();
    if (auto* s = LevelScreen::createScene()) director().replaceScene(s);
    BgSound();
}

void Exit_PopUp_Ad_View::No_Btn() {
    if (Closed) return;
    Closed = true;
    open_check = 0;
    audio().resumeAll();
    director().resume();
    audio().stop(soundbg);

    const int L = LEVEL_NO;
    const LevelSound* level = levelSound(L);
    // A magic flag of 0 means the level has not reached its makeover, so the horror music returns.
    // With the flag set, or with no row for the level, the makeover music plays.
    if (level && *level->magicFlag == 0) {
        BgSound();
    } else {
        audio().stop(soundbg);
        Change_Sound1();
    }
    // Comes after the music choice because Change_Sound1 stops all sounds. The old voice is
    // stopped before its id is overwritten; otherwise two loops could overlap and the first could
    // no longer be reached.
    if (level && *level->introFlag == 0) {
        audio().stop(GhostGirlSD);
        GhostGirlSD = audio().play(level->voice, true, 1.0f);
    }

    // The icon ad returns only if there is a banner height to place it under and a stored position
    // with x above 0.
    if (const int h = iconAdBannerHeight(); h > 0 && StoreiconadX > 0)
        showIconAdBelowBanner({StoreiconadX, StoreiconadY}, h);
    else
        Morvane::hideIconAd();
    Morvane::showBannerAdsTop();
    Morvane::hideRectangleBanner();

    // Parked for the rest of the scene, empty and inert: no pulse, nobody listening. Every
    // Home -> No leaves one more of these behind.
    for (Node* n : {static_cast<Node*>(Background), static_cast<Node*>(PopUp),
                    static_cast<Node*>(Yes), static_cast<Node*>(No), static_cast<Node*>(MoreGames)}) {
        n->setPosition(ParkPosition);
        n->stopAllActions();
        n->removeAllListeners();
    }
    removeAllListeners();
}

void Exit_PopUp_Ad_View::More_Btn() { Morvane::showMoreApps(); }
