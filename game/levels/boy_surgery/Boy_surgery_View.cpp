#include "levels/boy_surgery/Boy_surgery_View.h"

#include "app/design.h"
#include "app/globals.h"
#include "app/screen_factory.h"
#include "hud/coin_panal.h"
#include "hud/view_scale.h"

eng::Scene* Boy_surgery_View::createScene() { return createSceneWith<Boy_surgery_View>(); }

Boy_surgery_View* Boy_surgery_View::create() { return createLayer<Boy_surgery_View>(); }

bool Boy_surgery_View::init() {
    if (!eng::Layer::init()) return false;
    Coin_Boy_surgery_View = coin_panal::create();
    if (Coin_Boy_surgery_View) addChild(Coin_Boy_surgery_View, 40);
    viewScale(this);
    Background = eng::Sprite::create("BGS_Bg.png");
    Background->setPosition(designToScreen(384, 512));
    Background->setScale(designScale(1));
    addChild(Background);
    if (LEVEL_NO == 6 && common6 == 0)
        GhostGirlSD = eng::audio().play("Horror_Male_Vessik2.mp3", true, 1.0f);
    TouchLock = 1;
    return true;
}
