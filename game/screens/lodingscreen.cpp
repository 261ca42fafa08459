/*
 * Plays a fixed opening and then waits for a tap. init() places the nodes scaled to the window,
 * with Play and MoreGames starting beyond the right edge; the end of the title's action starts the
 * progress_done() tick, and that tick, once the bar is full, stops itself and slides both buttons
 * in. The ratios sx and sy are taken once in init() and used again for the slide, so both steps
 * share one scale.
 */
#include "screens/lodingscreen.h"

#include "ads/Morvane.h"
#include "app/GameApp.h"
#include "app/screen_factory.h"
#include "screens/MainScreen.h"

using namespace eng;

Scene* lodingscreen::createScene() { return createSceneWith<lodingscreen>(); }

lodingscreen* lodingscreen::create() { return createLayer<lodingscreen>(); }

bool lodingscreen::init() {
    if (!Layer::init()) return false;
    WinSize = director().winSize();
    // Positions below are design points times these ratios: in a 1536 by 2048 window both are 2,
    // and the title's 547, 735 becomes 1094, 1470.
    sx = WinSize.width / 768.0f;
    sy = WinSize.height / 1024.0f;

    // The same squeeze as viewScale, done by the screen itself.
    GameApp::GetBannerHeight(this);
    // The call above acts at once; this one repeats it every second, so a banner height that
    // changes later is followed.
    runAction(act::repeatForever(act::sequence({act::delay(1.0f), act::call([this] { GameApp::GetBannerHeight(this); })})));

    Background = Sprite::create("Loading_Screen_Portrait_BG.png");
    Background->setPosition({WinSize.width / 2, WinSize.height / 2});
    Background->setScale(sx, sy);
    addChild(Background, 0);

    // Revealed from its bottom edge upward, always at full width.
    PictureBar = ProgressBar::create(Sprite::create("Loading_Screen_Portrait_Pic.png"));
    PictureBar->setPosition({1 * sx, 465 * sy});
    // Anchored at the left edge, so x is where the picture begins and not its centre.
    PictureBar->setAnchorPoint({0, 0.5f});
    PictureBar->setType(ProgressType::Bar);
    PictureBar->setMidpoint({1, -1});
    PictureBar->setBarChangeRate({0, 1});
    PictureBar->setPercentage(0);
    PictureBar->setScale(sx, sy);
    PictureBar->setVisible(false);
    addChild(PictureBar, 0);

    Title = Sprite::create("Loading_Screen_Portrait_Tittle.png");
    Title->setPosition({547 * sx, 735 * sy});
    // No width but full height: the title is in place yet flat until its action widens it.
    Title->setScale(0, sy);
    addChild(Title, 0);

    MoreGames = Sprite::create("Loading_Screen_More_Games_Button.png");
    // The window's right edge lies at 768 * sx, so this centre is well outside it; progress_done()
    // brings it to 657 * sx.
    MoreGames->setPosition({1500 * sx, 120 * sy});
    MoreGames->setScale(sx, sy);
    addChild(MoreGames, 0);

    Play = Sprite::create("Loading_Screen_Play_Button.png");
    Play->setPosition({1220 * sx, 200 * sy});
    Play->setScale(sx, sy);
    addChild(Play, 0);

    // Flat for 1 s, open, closed, open again; then the bar starts filling (2.5 s after set-up).
    Title->runAction(act::sequence({act::delay(1.0f), act::scaleTo(0.5f, sx, sy), act::scaleTo(0.5f, 0, sy),
                                    act::scaleTo(0.5f, sx, sy), act::call([this] {
                                        schedule("progress_done", [this](float dt) { progress_done(dt); }, 0.1f);
                                    })}));

    MoreGames->runAction(act::repeatForever(act::sequence({act::scaleTo(0.5f, 1.02f), act::scaleTo(0.5f, 1.0f)})));

    auto* listener = TouchListener::create();
    listener->setSwallowTouches(false);
    listener->onBegan = [this](Touch* t) { return TouchBegan(t); };
    listener->onMoved = [this](Touch* t) { TouchMoved(t); };
    listener->onEnded = [this](Touch* t) { TouchEnded(t); };
    addTouchListener(listener);
    return true;
}

void lodingscreen::progress_done(float) {
    PictureBar->setVisible(true);
    // Fifty ticks of 2 take the bar from 0 to 100; the fifty-first finds it full and goes on to
    // the buttons.
    if (PictureBar->percentage() < 100) {
        PictureBar->setPercentage(PictureBar->percentage() + 2);
        return;
    }
    unschedule("progress_done");
    MoreGames->runAction(act::easeBackOut(act::moveTo(1.0f, {657 * sx, 228 * sy})));
    Play->runAction(act::easeBackOut(act::moveTo(1.0f, {657 * sx, 405 * sy})));
}

bool lodingscreen::TouchBegan(Touch* touch) {
    Vec2 p = convertTouchToNodeSpace(touch);
    // Leaving guards Play alone; More games answers each tap on it.
    if (!Leaving && Play->boundingBox().contains(p)) {
        Leaving = true;   // a second tap before the swap would build a second menu
        audio().play("button_touch.mp3", false, 1.0f);
        Morvane::ShowOverlayAD();
        director().replaceScene(MainScreen::createScene());
    }
    if (MoreGames->boundingBox().contains(p)) {
        audio().play("button_touch.mp3", false, 1.0f);
        Morvane::showMoreApps();
    }
    return true;
}

void lodingscreen::TouchMoved(Touch*) {}
void lodingscreen::TouchEnded(Touch*) {}
