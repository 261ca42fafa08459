/*
 * Decides whether a screen has an icon ad to show, lowers its position to match the banner squeeze
 * and passes it to the Java side.
 */
#include "hud/icon_ad.h"

#include "ads/Morvane.h"
#include "app/design.h"
#include "app/globals.h"
#include "hud/banner_height.h"

float iconAdYBelowBanner(float designY, int bannerHeight) {
    if (Device_Resosultion_Height <= 0) return designY;   // no window height: no squeeze to follow
    // The squeezed layer keeps its bottom edge, so y shrinks by the layer's own factor: 940 under
    // a 100-pixel banner in a 2000-pixel window gives 940 - 47 = 893.
    return designY - designY * static_cast<float>(bannerHeight) / Device_Resosultion_Height;
}

int iconAdBannerHeight() {
    if (!Morvane::isIconADLoaded()) return 0;
    const int h = usableBannerHeight();
    return h >= 21 ? h : 0;
}

void showIconAdBelowBanner(eng::Vec2 at, int bannerHeight) {
    eng::Vec2 screen = designToScreen(at.x, iconAdYBelowBanner(at.y, bannerHeight));
    Morvane::showIconAd(screen.x, screen.y, 100, 100);
}

void placeIconAd(eng::Sprite* placeholder, eng::Vec2 placeholderAt, eng::Vec2 at) {
    if (const int h = iconAdBannerHeight()) {
        placeholder->setPosition(designToScreen(placeholderAt));
        StoreiconadX = at.x;
        StoreiconadY = at.y;
        showIconAdBelowBanner(at, h);
    } else {
        StoreiconadX = StoreiconadY = 2000;
        Morvane::hideIconAd();
        placeholder->setVisible(false);
    }
}
