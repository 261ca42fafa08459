#pragma once
// Positions and scales in the 768 x 1024 portrait design canvas.
#include <string>

#include "eng/geometry.h"

namespace eng { class Node; class Sprite; }

// Where a node waits when it is out of play.
inline constexpr eng::Vec2 ParkPosition{10000, 10000};

// A design point on the window: x = W / (W < H ? 768 : 1024) * X, y = H / (W > H ? 768 : 1024) * Y,
// with W, H the window size in design units. Under the 768 x 1024 design resolution it returns
// the point unchanged.
eng::Vec2 designToScreen(eng::Vec2 design);
inline eng::Vec2 designToScreen(float x, float y) { return designToScreen(eng::Vec2{x, y}); }

// The mean of the two axis ratios times factor; under the design resolution, factor itself.
float designScale(float factor);

// A sprite of image at design point `at`, scale 1, added to parent at local z.
eng::Sprite* addDesignSprite(eng::Node* parent, const std::string& image, eng::Vec2 at, int z = 0);
