#include "levels/vampire/Vampire_Ghost_View.h"

#include "app/design.h"
#include "app/globals.h"
#include "app/screen_factory.h"
#include "hud/coin_panal.h"
#include "hud/view_scale.h"

eng::Scene* Vampire_Ghost_View::createScene() { return createSceneWith<Vampire_Ghost_View>(); }

Vampire_Ghost_View* Vampire_Ghost_View::create() { return createLayer<Vampire_Ghost_View>(); }

bool Vampire_Ghost_View::init() {
    if (!eng::Layer::init()) return false;
    coin_Vampire_Ghost_View = coin_panal::create();
    if (coin_Vampire_Ghost_View) addChild(coin_Vampire_Ghost_View, 10);
    TouchLock = 1;
    viewScale(this);
    RoomBackground = eng::Sprite::create("Vampire_BG_dorvu.png");
    RoomBackground->setPosition(designToScreen(384, 512));
    RoomBackground->setScale(designScale(1));
    addChild(RoomBackground);
    if (LEVEL_NO == 7 && common7 == 0) GhostGirlSD = eng::audio().play("horror_coffin.mp3", true, 1.0f);
    return true;
}
