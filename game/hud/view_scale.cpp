#include "hud/view_scale.h"

#include "ads/Morvane.h"
#include "app/GameApp.h"
#include "app/globals.h"
#include "eng/action.h"
#include "eng/node.h"

int usableBannerHeight() {
    int h = Morvane::getBannerHeight();
    if (h < 0 || !(Device_Resosultion_Height > 0) || static_cast<float>(h) >= Device_Resosultion_Height) return 0;
    return h;
}

void viewScale(eng::Node* node) {
    if (!node) return;
    GameApp::GetBannerHeight(node);
    // The action lives on the node, so the raw pointer stays valid for as long as it runs.
    node->runAction(eng::act::repeatForever(eng::act::sequence(
        {eng::act::delay(1.0f), eng::act::call([node] { GameApp::GetBannerHeight(node); })})));
}
