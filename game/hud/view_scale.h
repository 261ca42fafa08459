#pragma once
// Banner-aware squeeze of a screen layer: once, by the height of the top banner, and tried
// again every second until the banner height is known.
namespace eng { class Node; }

void viewScale(eng::Node* node);

// The bridge's banner height as the layout may use it: the height in pixels when it lies in
// [0, window height), else 0 (a negative height, one that covers the whole window, or a window
// height of 0 squeezes nothing and places the icon ad as for no banner).
int usableBannerHeight();
