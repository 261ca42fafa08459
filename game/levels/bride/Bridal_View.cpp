#include "levels/bride/Bridal_View.h"

#include <new>

#include "app/globals.h"
#include "hud/coin_panal.h"
#include "hud/view_scale.h"

eng::Scene* Bridal_View::createScene() {
    auto* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

Bridal_View* Bridal_View::create() {
    auto* p = new (std::nothrow) Bridal_View();
    if (!p) return nullptr;
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool Bridal_View::init() {
    if (!eng::Layer::init()) return false;
    Coin_Bridal_View = coin_panal::create();
    if (Coin_Bridal_View) addChild(Coin_Bridal_View, 40);
    viewScale(this);
    if (LEVEL_NO == 3 && common3 == 0)
        GhostGirlSD = eng::audio().play("Laughing Ghost_Chudail_Sound.mp3", true, 1.0f);
    return true;
}
