/*
 * Builds the menu once in init() and then lets actions and input callbacks drive it. The idle
 * motion and the moods of GhostGirl run as endless actions, with no per-frame code. A touch on
 * Play only starts a bounce; the scene changes from the callback at its end, through
 * OpenLevelSelect(), where Leaving lets the swap happen once. TouchBegan() does all the touch
 * work, and the moved and ended handlers are empty.
 */
#include "screens/MainScreen.h"

#include "ads/Morvane.h"
#include "app/design.h"
#include "app/screen_factory.h"
#include "hud/view_scale.h"
#include "screens/LevelScreen.h"

using namespace eng;

Scene* MainScreen::createScene() { return createSceneWith<MainScreen>(); }

MainScreen* MainScreen::create() { return createLayer<MainScreen>(); }

bool MainScreen::init() {
    if (!Layer::init()) return false;
    viewScale(this);

    Background = Sprite::create("main_screen_bg.png");
    Background->setPosition(designToScreen(384, 512));
    addChild(Background, 0);

    Title = Sprite::create("ghost_titel.png");
    Title->setPosition(designToScreen(384, 865));
    addChild(Title, 0);
    // Both halves take 2 s and jump by no distance with a height of -10, so the title dips and
    // comes back to its place while it shrinks and then grows; no drift builds up over the
    // repeats.
    Title->runAction(act::repeatForever(act::sequence({
        act::spawn({act::scaleTo(2.0f, 0.9f), act::jumpBy(2.0f, {0, 0}, -10, 1)}),
        act::spawn({act::scaleTo(2.0f, 1.0f), act::jumpBy(2.0f, {0, 0}, -10, 1)}),
    })));

    Sparkle = ParticleSystem::create("okicon.plist");
    // Parked far off the canvas and stopped: the emitter is ready but out of sight until
    // TouchBegan() moves it onto Play and restarts it.
    Sparkle->setPosition(designToScreen(512000, 384000));
    Sparkle->setDuration(1.0f);
    Sparkle->stopSystem();
    addChild(Sparkle, 40);

    GhostGirl = SkeletonNode::create("Ghost_Girl_main.json", "Ghost_Girl_main.atlas", 1.0f);
    GhostGirl->setPosition(designToScreen(384, -50));
    GhostGirl->setScale(0.85f);
    GhostGirl->setTimeScale(0.1f);
    GhostGirl->setAnimation(0, "Ghost_MAD", true);
    addChild(GhostGirl, 0);

    MoreGames = Sprite::create("exit_screen_more_games.png");
    MoreGames->setPosition(designToScreen(67, 61));
    addChild(MoreGames, 0);
    MoreGames->runAction(act::repeatForever(act::sequence({act::scaleTo(0.5f, 0.9f), act::scaleTo(0.5f, 1.0f)})));

    Play = Sprite::create("play_button.png");
    Play->setPosition(designToScreen(384, 110));
    addChild(Play, 0);
    Play->runAction(act::repeatForever(act::sequence({
        act::easeElasticIn(act::scaleTo(1.0f, 0.9f), 0.3f),
        act::easeElasticOut(act::scaleTo(1.0f, 1.0f), 0.3f),
        act::delay(0.5f),
    })));

    // GhostGirl starts out mad, so the first sound is played here; the cycle below gets to its own
    // only after 9 s.
    audio().play("horror_sound_3.mp3", false, 1.0f);

    // Mad for 7 s, calm for 2 s; the horror sound comes back with every mad spell.
    GhostGirl->runAction(act::repeatForever(act::sequence({
        act::delay(7.0f),
        act::call([this] { GhostGirl->setAnimation(0, "main", true); }),
        act::delay(2.0f),
        act::call([this] {
            GhostGirl->setAnimation(0, "Ghost_MAD", true);
            audio().play("horror_sound_3.mp3", false, 1.0f);
        }),
    })));

    auto* touch = TouchListener::create();
    touch->setSwallowTouches(false);
    touch->onBegan = [this](Touch* t) { return TouchBegan(t); };
    touch->onMoved = [this](Touch* t) { TouchMoved(t); };
    touch->onEnded = [this](Touch* t) { TouchEnded(t); };
    addTouchListener(touch);

    auto* keys = KeyListener::create();
    keys->onReleased = [this](KeyCode k) { KeyReleased(k); };
    addKeyListener(keys);
    return true;
}

bool MainScreen::TouchBegan(Touch* touch) {
    // Bounding boxes are in the parent's space, so the touch is brought into the layer's space
    // before the tests.
    TouchPoint = convertTouchToNodeSpace(touch);
    if (Play->boundingBox().contains(TouchPoint)) {
        audio().play("magical_sound_5.mp3", false, 1.0f);
        Sparkle->setPosition(Play->position());
        Sparkle->resetSystem();
        // The bounce takes 0.4 s, half out and half back, and runs beside the endless pulse from
        // init().
        Play->runAction(act::sequence({act::easeBackOut(act::scaleTo(0.2f, 1.1f)),
                                       act::easeBackOut(act::scaleTo(0.2f, 1.0f)),
                                       act::call([this] { OpenLevelSelect(); })}));
    }
    if (MoreGames->boundingBox().contains(TouchPoint)) {
        audio().play("Tap_Button.mp3", false, 1.0f);
        Morvane::showMoreApps();
    }
    return true;
}

void MainScreen::TouchMoved(Touch*) {}
void MainScreen::TouchEnded(Touch*) {}

void MainScreen::KeyReleased(KeyCode) { director().end(); }

// Every tap starts a bounce; the first one to end opens level select, the others do nothing.
void MainScreen::OpenLevelSelect() {
    if (Leaving) return;
    // Set before the new scene is built, so a bounce that ends later returns at the test above.
    Leaving = true;
    director().replaceScene(LevelScreen::createScene());
}
