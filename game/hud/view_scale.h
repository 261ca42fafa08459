#pragma once
// Banner-aware squeeze of a screen layer: once, by the height of the top banner, and tried
// again every second until the banner height is known.
namespace eng { class Node; }

void viewScale(eng::Node* node);
