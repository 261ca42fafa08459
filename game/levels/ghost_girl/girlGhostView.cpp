#include "levels/ghost_girl/girlGhostView.h"

#include <new>

#include "app/globals.h"
#include "hud/coin_panal.h"
#include "hud/view_scale.h"

eng::Scene* girlGhostView::createScene() {
    auto* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

girlGhostView* girlGhostView::create() {
    auto* p = new (std::nothrow) girlGhostView();
    if (!p) return nullptr;
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool girlGhostView::init() {
    if (!eng::Layer::init()) return false;
    viewScale(this);   // before anything is added
    girlGhostViewCoin = coin_panal::create();
    if (girlGhostViewCoin) addChild(girlGhostViewCoin, 10);
    if (LEVEL_NO == 2 && common2 == 0) GhostGirlSD = eng::audio().play("ghost_voice.mp3", true, 1.0f);
    return true;
}
