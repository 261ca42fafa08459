#include "hud/coin_panal.h"

#include "ads/Morvane.h"
#include "app/design.h"
#include "app/globals.h"
#include "app/screen_factory.h"
#include "app/touches.h"
#include "hud/icon_ad.h"
#include "screens/Exit_PopUp_Ad_View.h"
#include "screens/LoadingScreen_Complete.h"

using namespace eng;

int coin_panal::failNextSetUps = 0;

namespace {

constexpr Vec2 kNextShown{253, 970};
constexpr Vec2 kNextWaiting{253, 970 + 500};   // above the canvas until the level is complete

Action* pulse() {
    return act::repeatForever(act::sequence({act::scaleTo(0.5f, 1.1f), act::scaleTo(0.5f, 1.0f)}));
}

Action* bounceThen(std::function<void()> then) {
    return act::sequence({act::easeBackOut(act::scaleTo(0.2f, 1.1f)),
                          act::easeBackOut(act::scaleTo(0.2f, 1.0f)), act::call(std::move(then))});
}

}  // namespace

coin_panal* coin_panal::create() { return createLayer<coin_panal>(); }

bool coin_panal::init() {
    if (failNextSetUps > 0) {   // tests: a panel whose layer cannot be made
        --failNextSetUps;
        return false;
    }
    if (!Layer::init()) return false;

    BusyNode = addDesignSprite(this, "level.png", {20000, 20000});
    Next = addDesignSprite(this, "next.png", kNextWaiting);
    Next->runAction(pulse());
    Home = addDesignSprite(this, "level.png", {53, 970});
    MoreGames = addDesignSprite(this, "more_games.png", {153, 970});
    MoreGames->runAction(pulse());

    IconAdPlaceholder = addDesignSprite(this, "icon_ad.png", {6685, 940}, 50);
    IconAdPlaceholder->runAction(pulse());
    placeIconAd(IconAdPlaceholder, {693, 940}, {693, 950});

    Coin_value_plus();

    forwardTouches(this, false);   // the level below gets every touch too
    return true;
}

void coin_panal::Coin_value_plus() {
    Total_Coin += 10;
    store().setInt("TotalGameCoin", Total_Coin);
    store().flush();
}

void coin_panal::Enter_Next_Btn() {
    Next->setPosition(designToScreen(kNextShown));
    NextShown = true;
}

void coin_panal::Change_Sound() {
    audio().stopAll();
    audio().stop(soundbg);
    audio().play("magics_new_sweet.mp3", false, 1.0f);
    MakeUpSound = audio().play("magical_bg_sound.mp3", true, 1.0f);
    audio().pause(MakeUpSound);
    audio().resume(MakeUpSound);
}

void coin_panal::Replace_Level() {
    if (open_check != 0) return;   // a pop-up is already open
    // Next has just left the level in this frame: a pop-up now would pause the next screen.
    if (director().pendingScene()) return;
    audio().pauseAll();
    director().pause();
    auto* popup = Exit_PopUp_Ad_View::create();
    if (!popup) {
        // Nothing could be shown to resume from: leave the level running.
        director().resume();
        audio().resumeAll();
        return;
    }
    addChild(popup, 100);
}

void coin_panal::Replace_Next() {
    if (open_check != 0) return;   // Home's pop-up opened in the same frame: it keeps the level
    ++LEVEL_NO;
    if (auto* s = LoadingScreen_Complete::createScene()) director().replaceScene(s);
}

bool coin_panal::TouchBegan(Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    if (Home->boundingBox().contains(TouchPoint) && Home->runningActionCount() == 0) {
        audio().play("tapbutton.mp3", false, 1.0f);
        Home->runAction(bounceThen([this] { Replace_Level(); }));
    } else if (NextShown && Next->boundingBox().contains(TouchPoint) && BusyNode->runningActionCount() == 0) {
        // Waiting above the canvas Next can still be reached (a point outside the window, a
        // tall banner's squeeze): it would skip a level, or strand the last one.
        audio().play("tapbutton.mp3", false, 1.0f);
        BusyNode->runAction(act::delay(2.0f));
        Next->runAction(bounceThen([this] { Replace_Next(); }));
    } else if (MoreGames->boundingBox().contains(TouchPoint) && BusyNode->runningActionCount() == 0) {
        audio().play("tapbutton.mp3", false, 1.0f);
        BusyNode->runAction(act::delay(1.0f));
        Morvane::showMoreApps();
    }
    return true;
}

void coin_panal::TouchMoved(Touch* touch) { TouchPoint = convertTouchToNodeSpace(touch); }

void coin_panal::TouchEnded(Touch* touch) { TouchPoint = convertTouchToNodeSpace(touch); }
