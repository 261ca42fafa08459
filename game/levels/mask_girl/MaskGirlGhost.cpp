#include "levels/mask_girl/MaskGirlGhost.h"

#include "app/design.h"
#include "app/globals.h"
#include "app/screen_factory.h"
#include "hud/coin_panal.h"
#include "hud/view_scale.h"

eng::Scene* MaskGirlGhost::createScene() { return createSceneWith<MaskGirlGhost>(); }

MaskGirlGhost* MaskGirlGhost::create() { return createLayer<MaskGirlGhost>(); }

bool MaskGirlGhost::init() {
    if (!eng::Layer::init()) return false;
    // Every visit starts from an empty texture cache.
    eng::textureCache().removeAll();
    eng::textureCache().removeUnused();
    CoinPanal_MaskGirlGhost = coin_panal::create();
    if (CoinPanal_MaskGirlGhost) addChild(CoinPanal_MaskGirlGhost, 200);
    TouchEnabled = 0;
    ToolState = 100000;
    Background = eng::Sprite::create("MGM_BG.png");
    Background->setPosition(designToScreen(384, 512));
    Background->setScale(designScale(1));
    addChild(Background);
    viewScale(this);
    // The first tool's arrival starts the ghost voice.
    if (LEVEL_NO == 4 && common4 == 0) GhostGirlSD = eng::audio().play("GhostGirlKelo.mp3", true, 1.0f);
    return true;
}
