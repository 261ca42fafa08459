#include "levels/mask_girl/MaskGirlGhost.h"

#include "app/globals.h"
#include "app/screen_factory.h"
#include "hud/view_scale.h"
#include "levels/common/level_setup.h"

eng::Scene* MaskGirlGhost::createScene() { return createSceneWith<MaskGirlGhost>(); }

MaskGirlGhost* MaskGirlGhost::create() { return createLayer<MaskGirlGhost>(); }

bool MaskGirlGhost::init() {
    if (!eng::Layer::init()) return false;
    // Every visit starts from an empty texture cache.
    eng::textureCache().removeAll();
    eng::textureCache().removeUnused();
    addCoinPanel(this, CoinPanal_MaskGirlGhost, 200);
    TouchEnabled = 0;
    ToolState = 100000;
    Background = addBackground(this, "MGM_BG.png");
    viewScale(this);
    // The first tool's arrival starts the ghost voice.
    startGhostVoice(4, common4, "GhostGirlKelo.mp3");
    return true;
}
