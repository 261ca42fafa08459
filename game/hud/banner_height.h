#pragma once
// The top banner's height and the squeeze of a layer by it: the one place the banner arithmetic
// lives, for the application object, the screens' squeeze and the icon-ad placement.
namespace eng { class Node; }

// The bridge's banner height as the layout may use it: the height in pixels when it lies in
// [0, window height), else 0 (a negative height, one that covers the whole window, or a window
// height of 0 squeezes nothing and places the icon ad as for no banner).
int usableBannerHeight();

// Squeezes node vertically by the top banner, once: only while its vertical scale is exactly 1;
// it keeps its bottom edge (anchor (0.5, 0)). While the height is not known yet the scale stays
// exactly 1, so a later call tries again.
void squeezeByBanner(eng::Node* node);
