#pragma once
// The icon ad, which the Java side draws over a screen's pulsing placeholder. It is shown only
// when one is ready and the top banner is more than 20 pixels high, below that banner.
#include "eng/engine.h"

// Design y at which an icon ad placed at designY shows once the top banner (bannerHeight
// pixels) has squeezed the layer; unchanged while the window height is not known yet.
float iconAdYBelowBanner(float designY, int bannerHeight);

// The usable banner height when an icon ad is ready and the banner is more than 20 pixels
// high; 0 when there is no icon ad to show.
int iconAdBannerHeight();

// Asks the Java side for the 100 x 100 icon ad at design point `at` of a layer squeezed under
// a banner of bannerHeight pixels.
void showIconAdBelowBanner(eng::Vec2 at, int bannerHeight);

// A screen's own placement: with an icon ad to show, the placeholder moves to placeholderAt,
// `at` is kept in StoreiconadX/Y and the ad is shown there; otherwise (2000, 2000) is kept,
// the ad is hidden and the placeholder made invisible.
void placeIconAd(eng::Sprite* placeholder, eng::Vec2 placeholderAt, eng::Vec2 at);
