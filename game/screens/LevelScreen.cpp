/*
 * Shows seven level buttons with Home and More games, and turns a touch into a change of scene.
 * Touches are handled when they begin, by testing sprite boxes, and running actions on Home and
 * Background serve as busy signs. Choosing a level stores its number in LEVEL_NO, plays a short
 * animation and then calls Change_Scene, which builds the scene from that global. SelectState goes
 * from 1 to 2 at the first choice and is not set back here, so one instance of the screen accepts
 * one level.
 */
#include "screens/LevelScreen.h"

#include <cstdio>

#include "ads/Morvane.h"
#include "app/design.h"
#include "app/globals.h"
#include "app/screen_factory.h"
#include "hud/icon_ad.h"
#include "hud/view_scale.h"
#include "levels/common/level_factory.h"
#include "screens/MainScreen.h"

using namespace eng;

namespace {

// Entry 0 is a filler, so the level number can be used as the index without subtracting 1.
constexpr Vec2 kLevelPositions[LevelScreen::kLevels + 1] = {
    {0, 0}, {141, 680}, {395, 846}, {642, 680}, {142, 325}, {396, 502}, {650, 325}, {394, 167},
};

// Six quick squashes that leave the button at its own size.
Action* jelly() {
    return act::sequence({act::scaleTo(0.1f, 0.8f, 1.0f), act::scaleTo(0.1f, 1.0f, 0.8f),
                          act::scaleTo(0.1f, 1.0f, 1.0f), act::scaleTo(0.1f, 1.1f, 0.9f),
                          act::scaleTo(0.1f, 0.9f, 1.0f), act::scaleTo(0.1f, 1.0f, 1.0f)});
}

Action* pulse(float to) {
    return act::repeatForever(act::sequence({act::scaleTo(0.5f, to), act::scaleTo(0.5f, 1.0f)}));
}

}  // namespace

Scene* LevelScreen::createScene() { return createSceneWith<LevelScreen>(); }

LevelScreen* LevelScreen::create() { return createLayer<LevelScreen>(); }

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    viewScale(this);

    Background = addDesignSprite(this, "level_screen_bg.png", {384, 512});
    MoreGames = addDesignSprite(this, "exit_screen_more_games.png", {600, 965});
    MoreGames->runAction(pulse(0.9f));
    Home = addDesignSprite(this, "home.png", {715, 965});
    Sparkle = ParticleSystem::create("okicon.plist");
    Sparkle->setPosition(designToScreen(512000, 384000));
    Sparkle->setDuration(0.5f);
    // Keeps the sparkle quiet at the start. TouchBegan restarts it and moves it onto the chosen
    // button.
    Sparkle->stopSystem();
    addChild(Sparkle, 40);

    for (int k = 1; k <= kLevels; ++k) {
        char image[32];
        std::snprintf(image, sizeof image, "UI_Level_%d.png", k);
        LevelPosition[k] = kLevelPositions[k];
        LevelButton[k] = addDesignSprite(this, image, LevelPosition[k]);
        // Drawn once per button, so each keeps its own rhythm and they do not wobble in step. With
        // r1 = 2 and r2 = 3, a button squashes every 5.6 s, as jelly takes 0.6 s.
        const int r1 = randomInt(1, 3);
        const int r2 = randomInt(2, 3);
        LevelButton[k]->runAction(act::repeatForever(act::sequence(
            {act::delay(static_cast<float>(r1)), jelly(), act::delay(static_cast<float>(r2))})));
    }

    IconAdPlaceholder = addDesignSprite(this, "icon_ad.png", {6685, 935}, 50);
    IconAdPlaceholder->runAction(pulse(1.1f));
    placeIconAd(IconAdPlaceholder, {80, 935}, {80, 945});

    auto* touch = TouchListener::create();
    touch->setSwallowTouches(false);
    touch->onBegan = [this](Touch* t) { return TouchBegan(t); };
    touch->onMoved = [](Touch*) {};
    touch->onEnded = [](Touch*) {};
    addTouchListener(touch);
    auto* keys = KeyListener::create();
    keys->onReleased = [this](KeyCode k) { KeyReleased(k); };
    addKeyListener(keys);
    SelectState = 1;
    return true;
}

bool LevelScreen::TouchBegan(Touch* t) {
    TouchPoint = convertTouchToNodeSpace(t);

    // Home has no idle animation, so a count of 0 means it has not been tapped yet. This blocks a
    // second tap during the 0.6 s squash before the scene changes.
    if (Home->boundingBox().contains(TouchPoint) && Home->runningActionCount() == 0) {
        audio().play("Tap_Button.mp3", false, 1.0f);
        Home->runAction(act::sequence({jelly(), act::call([] {
                                           if (auto* s = MainScreen::createScene()) director().replaceScene(s);
                                           Morvane::hideIconAd();
                                       })}));
    }
    // Home's actions are checked here because More games pulses forever and its own count would
    // never be 0.
    if (MoreGames->boundingBox().contains(TouchPoint) && Home->runningActionCount() == 0) {
        audio().play("Tap_Button.mp3", false, 1.0f);
        Morvane::showMoreApps();
    }
    for (int k = 1; k <= kLevels; ++k) {
        Sprite* button = LevelButton[k];
        // The buttons wobble forever, so their action count cannot show a choice; the tag does,
        // changing from -1 to 100. The 1 s delay on Background does nothing visible and only holds
        // back level choices while it runs.
        if (Background->runningActionCount() != 0 || button->tag() != -1) continue;
        if (!button->boundingBox().contains(TouchPoint) || SelectState != 1 ||
            Home->runningActionCount() != 0)
            continue;
        SelectState = 2;
        Background->runAction(act::delay(1.0f));
        // Set before the animation starts, because both the sparkle's position below and
        // Change_Scene read the level from here.
        LEVEL_NO = k;
        button->setTag(100);
        audio().play("magical_sound_5.mp3", false, 1.0f);
        Sparkle->resetSystem();
        Sparkle->setPosition(LevelButton[LEVEL_NO]->position());
        // The scene changes only after the two 0.2 s scalings, so the player sees the button
        // respond for 0.4 s first.
        button->runAction(act::sequence({act::easeBackOut(act::scaleTo(0.2f, 1.1f)),
                                         act::easeBackOut(act::scaleTo(0.2f, 1.0f)),
                                         act::call([this] { Change_Scene(); })}));
        break;
    }
    return true;
}

void LevelScreen::Change_Scene() {
    if (LEVEL_NO != 0) Morvane::hideIconAd();
    IconAdPlaceholder->setVisible(false);
    // If no scene comes back for the number, the player stays on this screen.
    if (auto* s = createLevelScene(LEVEL_NO)) director().replaceScene(s);
}

// The key code is ignored, so releasing any key leads back to the main screen.
void LevelScreen::KeyReleased(KeyCode) {
    if (auto* s = MainScreen::createScene()) director().replaceScene(s);
}
