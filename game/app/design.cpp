#include "app/design.h"

#include "eng/director.h"
#include "eng/sprite.h"

namespace {

// Window-to-design ratios of the two axes: portrait windows divide x by 768, landscape ones
// y by 768; the other axis by 1024.
eng::Vec2 axisRatios() {
    eng::Size win = eng::director().winSize();
    float rx = win.width / (win.width < win.height ? 768.0f : 1024.0f);
    float ry = win.height / (win.width > win.height ? 768.0f : 1024.0f);
    return {rx, ry};
}

}  // namespace

eng::Vec2 designToScreen(eng::Vec2 design) {
    eng::Vec2 r = axisRatios();
    return {r.x * design.x, r.y * design.y};
}

float designScale(float factor) {
    eng::Vec2 r = axisRatios();
    return (r.x + r.y) / 2.0f * factor;
}

eng::Sprite* addDesignSprite(eng::Node* parent, const std::string& image, eng::Vec2 at, int z) {
    auto* s = eng::Sprite::create(image);
    s->setPosition(designToScreen(at));
    s->setScale(1.0f);
    parent->addChild(s, z);
    return s;
}
