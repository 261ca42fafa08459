#include "levels/school_boy/School_Boy_View.h"

#include "app/globals.h"
#include "app/screen_factory.h"
#include "hud/view_scale.h"
#include "levels/common/level_setup.h"

eng::Scene* School_Boy_View::createScene() { return createSceneWith<School_Boy_View>(); }

School_Boy_View* School_Boy_View::create() { return createLayer<School_Boy_View>(); }

bool School_Boy_View::init() {
    if (!eng::Layer::init()) return false;
    addCoinPanel(this, coin_panal_School_Boy_View, 10);
    viewScale(this);
    Background = addBackground(this, "bg_normal_sb_bg.png");
    startGhostVoice(5, common5, "ghost_voice.mp3");
    TouchLock = 100;
    return true;
}
