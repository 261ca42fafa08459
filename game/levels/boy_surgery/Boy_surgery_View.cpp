#include "levels/boy_surgery/Boy_surgery_View.h"

#include "app/globals.h"
#include "app/screen_factory.h"
#include "hud/view_scale.h"
#include "levels/common/level_setup.h"

eng::Scene* Boy_surgery_View::createScene() { return createSceneWith<Boy_surgery_View>(); }

Boy_surgery_View* Boy_surgery_View::create() { return createLayer<Boy_surgery_View>(); }

bool Boy_surgery_View::init() {
    if (!eng::Layer::init()) return false;
    addCoinPanel(this, Coin_Boy_surgery_View, 40);
    viewScale(this);
    Background = addBackground(this, "BGS_Bg.png");
    startGhostVoice(6, common6, "Horror_Male_Vessik2.mp3");
    TouchLock = 1;
    return true;
}
