#include "hud/banner_height.h"

#include "ads/Morvane.h"
#include "app/globals.h"
#include "eng/node.h"

int usableBannerHeight() {
    int h = Morvane::getBannerHeight();
    if (h < 0 || !(Device_Resosultion_Height > 0) || static_cast<float>(h) >= Device_Resosultion_Height) return 0;
    return h;
}

void squeezeByBanner(eng::Node* node) {
    if (!node || node->scaleY() != 1.0f) return;   // already squeezed, or scaled on purpose
    node->setAnchorPoint({0.5f, 0.0f});
    int h = usableBannerHeight();
    if (h == 0) return;                             // not known yet: stays exactly 1 for the next try
    node->setScaleY(1.0f - static_cast<float>(h) / Device_Resosultion_Height);
}
