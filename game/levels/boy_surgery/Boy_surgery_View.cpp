#include "levels/boy_surgery/Boy_surgery_View.h"

#include <new>

#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "hud/view_scale.h"

eng::Scene* Boy_surgery_View::createScene() {
    auto* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

Boy_surgery_View* Boy_surgery_View::create() {
    auto* p = new (std::nothrow) Boy_surgery_View();
    if (!p) return nullptr;
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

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
