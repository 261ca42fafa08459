#include "levels/vampire/Vampire_Ghost_View.h"

#include "app/globals.h"
#include "app/screen_factory.h"
#include "hud/view_scale.h"
#include "levels/common/level_setup.h"

eng::Scene* Vampire_Ghost_View::createScene() { return createSceneWith<Vampire_Ghost_View>(); }

Vampire_Ghost_View* Vampire_Ghost_View::create() { return createLayer<Vampire_Ghost_View>(); }

bool Vampire_Ghost_View::init() {
    if (!eng::Layer::init()) return false;
    addCoinPanel(this, coin_Vampire_Ghost_View, 10);
    TouchLock = 1;
    viewScale(this);
    RoomBackground = addBackground(this, "Vampire_BG_dorvu.png");
    startGhostVoice(7, common7, "horror_coffin.mp3");
    return true;
}
