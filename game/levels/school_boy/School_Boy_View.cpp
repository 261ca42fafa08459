#include "levels/school_boy/School_Boy_View.h"

#include "app/design.h"
#include "app/globals.h"
#include "app/screen_factory.h"
#include "hud/coin_panal.h"
#include "hud/view_scale.h"

eng::Scene* School_Boy_View::createScene() { return createSceneWith<School_Boy_View>(); }

School_Boy_View* School_Boy_View::create() { return createLayer<School_Boy_View>(); }

bool School_Boy_View::init() {
    if (!eng::Layer::init()) return false;
    coin_panal_School_Boy_View = coin_panal::create();
    if (coin_panal_School_Boy_View) addChild(coin_panal_School_Boy_View, 10);
    viewScale(this);
    Background = eng::Sprite::create("bg_normal_sb_bg.png");
    Background->setPosition(designToScreen(384, 512));
    Background->setScale(designScale(1));
    addChild(Background);
    if (LEVEL_NO == 5 && common5 == 0) GhostGirlSD = eng::audio().play("ghost_voice.mp3", true, 1.0f);
    TouchLock = 100;
    return true;
}
