/*
 * Runs the pause between levels as a chain of timers on one layer. init() builds the nodes and
 * arms a 0.7 s one-shot; progressbar_fill_start() then shows the label and starts a 0.1 s tick;
 * progress_done() counts the bar up to 100, stops its own tick and arms Open_Level(), which swaps
 * the scene according to LEVEL_NO. The chain takes about 11.3 s: 0.7 s, 101 ticks and a last 0.5
 * s. The bar's own percentage is the only progress counter.
 */
#include "screens/LoadingScreen_Complete.h"

#include <cmath>
#include <cstdio>

#include "ads/Morvane.h"
#include "app/design.h"
#include "app/globals.h"
#include "app/screen_factory.h"
#include "levels/common/level_factory.h"
#include "screens/LevelScreen.h"

using namespace eng;

std::string percentText(float percentage) {
    // A value that is not finite prints as zero, so the label never shows nan or inf.
    if (!std::isfinite(percentage)) percentage = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%3.0f%%", static_cast<double>(percentage));
    return text;
}

Scene* LoadingScreen_Complete::createScene() { return createSceneWith<LoadingScreen_Complete>(); }

LoadingScreen_Complete* LoadingScreen_Complete::create() { return createLayer<LoadingScreen_Complete>(); }

bool LoadingScreen_Complete::init() {
    if (!Layer::init()) return false;

    Morvane::hideIconAd();
    Morvane::hideBannerAds();
    // The rectangle banner stays up while the bar fills; Open_Level() takes it down again before
    // the next scene opens.
    Morvane::showRectangleBanner(static_cast<Morvane::rectangleBannerPostion>(1));

    Background = Sprite::create("loadding_screen_bg.png");
    Background->setPosition(designToScreen(384, 512));
    addChild(Background);

    MoreGames = Sprite::create("exit_screen_more_games.png");
    MoreGames->setPosition(designToScreen(74, 60));
    addChild(MoreGames);
    MoreGames->runAction(act::repeatForever(
        act::sequence({act::scaleTo(0.5f, 0.9f), act::scaleTo(0.5f, 1.0f)})));

    BarBack = Sprite::create("Loading_progressbar_1.png");
    // Starts left of the canvas and slides in after 0.5 s for 0.2 s, so it has arrived when the
    // 0.7 s one-shot armed below starts the filling.
    BarBack->setPosition(designToScreen(-500, 210));
    addChild(BarBack);
    BarBack->runAction(act::sequence(
        {act::delay(0.5f), act::easeElasticInOut(act::moveTo(0.2f, designToScreen(384, 210)), 0.3f)}));

    Bar = ProgressBar::create(Sprite::create("Loading_progressbar_2.png"));
    Bar->setType(ProgressType::Bar);
    Bar->setMidpoint({0, 1});
    Bar->setBarChangeRate({1, 0});   // revealed from the left, always at full height
    Bar->setPercentage(0);
    Bar->setAnchorPoint({0.5f, 0.5f});
    // Bar is a child of BarBack, so its position is in BarBack's space, where half the size is the
    // centre, and it rides along on the slide.
    Size back = BarBack->contentSize();
    Bar->setPosition({back.width / 2, back.height / 2});
    BarBack->addChild(Bar);

    PercentLabel = Label::createWithFont("QVXHORROR3D.otf", "0%", 70);
    PercentLabel->setPosition(designToScreen(384, 290));
    PercentLabel->setTextColor({235, 0, 0, 255});
    PercentLabel->enableBold();
    PercentLabel->enableShadow({0, 0, 0, 255}, {2, -2});
    PercentLabel->enableItalics();
    PercentLabel->enableOutline({255, 210, 110, 255}, 2);
    PercentLabel->setVisible(false);
    addChild(PercentLabel);

    Animation = Sprite::create("lodding_anim_1.png");
    Animation->setPosition(designToScreen(430, 130));
    Animation->setVisible(false);
    addChild(Animation);
    std::vector<std::string> frames;
    for (int i = 1; i <= 5; ++i) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "lodding_anim_%d.png", i);
        frames.push_back(frame);
    }
    Animation->runAction(act::repeatForever(act::animate(frames, 0.3f)));

    auto* l = TouchListener::create();
    l->setSwallowTouches(true);
    l->onBegan = [this](Touch* t) { return TouchBegan(t); };
    l->onMoved = [](Touch*) {};
    l->onEnded = [](Touch*) {};
    addTouchListener(l);
    scheduleOnce("progressbar_fill_start", [this](float dt) { progressbar_fill_start(dt); }, 0.7f);
    return true;
}

void LoadingScreen_Complete::progressbar_fill_start(float) {
    PercentLabel->setVisible(true);
    Animation->setVisible(true);
    schedule("progress_done", [this](float dt) { progress_done(dt); }, 0.1f);
}

void LoadingScreen_Complete::progress_done(float) {
    // The tick at 99 sets 100 and returns; the next one finds 100 and ends the count, so the full
    // bar stays in view for one tick more.
    if (Bar->percentage() < 100) {
        Bar->setPercentage(Bar->percentage() + 1);
        PercentLabel->setString(percentText(Bar->percentage()));
        return;
    }
    PercentLabel->setVisible(false);
    Animation->setVisible(false);
    unschedule("progress_done");
    scheduleOnce("Open_Level", [this](float dt) { Open_Level(dt); }, 0.5f);
}

void LoadingScreen_Complete::Open_Level(float) {
    // With LEVEL_NO at 0 nothing happens: the ads stay as they are and this screen remains.
    if (LEVEL_NO == 0) return;
    Morvane::hideRectangleBanner();
    Morvane::showInterstitialAds();
    Morvane::showBannerAdsTop();
    // After the last level there is no next one: level select rather than this screen for good.
    auto* s = LEVEL_NO >= 1 && LEVEL_NO <= 7 ? createLevelScene(LEVEL_NO) : LevelScreen::createScene();
    // Without a scene to show, this screen stays up, with the ads already switched.
    if (s) director().replaceScene(s);
}

bool LoadingScreen_Complete::TouchBegan(Touch* t) {
    TouchPoint = convertTouchToNodeSpace(t);
    if (MoreGames->boundingBox().contains(TouchPoint)) {
        Morvane::showMoreApps();
        // Everything is silenced before the tap sound starts; in the other order the tap would be
        // cut off too.
        audio().stopAll();
        audio().play("button_tap.mp3", false, 1.0f);
        MoreGames->runAction(act::sequence({act::scaleTo(0.1f, 0.9f), act::scaleTo(0.1f, 1.0f)}));
    }
    return true;
}
