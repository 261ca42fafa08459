#include "levels/dog/Dog_View.h"

#include <new>

#include "app/globals.h"
#include "hud/coin_panal.h"
#include "hud/view_scale.h"

eng::Scene* Dog_View::createScene() {
    auto* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

Dog_View* Dog_View::create() {
    auto* p = new (std::nothrow) Dog_View();
    if (!p) return nullptr;
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool Dog_View::init() {
    if (!eng::Layer::init()) return false;
    viewScale(this);
    coin_Dog_View = coin_panal::create();
    if (coin_Dog_View) addChild(coin_Dog_View, 10);
    ToolState = 1000;
    SelectedIndex = 0;
    if (LEVEL_NO == 1 && common1 == 0) GhostGirlSD = eng::audio().play("Dog_Horror.mp3", true, 1.0f);
    return true;
}
