#include "hud/view_scale.h"

#include "eng/action.h"
#include "eng/node.h"
#include "hud/banner_height.h"

// The same squeeze as GameApp::GetBannerHeight, now and then every second.
void viewScale(eng::Node* node) {
    if (!node) return;
    squeezeByBanner(node);
    // The action lives on the node, so the raw pointer stays valid for as long as it runs.
    node->runAction(eng::act::repeatForever(
        eng::act::sequence({eng::act::delay(1.0f), eng::act::call([node] { squeezeByBanner(node); })})));
}
