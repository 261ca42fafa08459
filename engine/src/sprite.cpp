// Sprite and the layer/scene roots.
#include "eng/sprite.h"

#include "core_internal.h"
#include "eng/assets.h"
#include "eng/director.h"
#include "eng/layer.h"

namespace eng {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite* Sprite::create(const std::string& imageFile) {
    auto* s = new Sprite();
    // autorelease() has not run yet, so a sprite that failed to initialise is deleted directly and
    // the caller gets null.
    if (!s->initWithFile(imageFile)) { delete s; return nullptr; }
    s->autorelease();
    return s;
}

Sprite* Sprite::create() {
    auto* s = new Sprite();
    if (!s->init()) { delete s; return nullptr; }
    s->autorelease();
    return s;
}

bool Sprite::initWithFile(const std::string& imageFile) {
    if (!Node::init()) return false;
    setTexture(imageFile);
    return true;
}

// Keeps one use count per sprite on its current texture name: going from "a.png" to "b.png" counts
// a down and b up, while setting the same name again leaves both counts alone. An empty name gives
// the texture up and makes the size zero.
void Sprite::setTexture(const std::string& imageFile) {
    if (imageFile != texture_) {
        if (!texture_.empty()) detail::textureInUse(texture_, -1);
        texture_ = imageFile;
        if (!texture_.empty()) {
            detail::textureInUse(texture_, +1);
            textureCache().touch(texture_);
        }
    }
    // Runs even when the name is unchanged, so a content size set by hand is overwritten.
    setContentSize(imageFile.empty() ? Size{} : assets().imageSize(imageFile));
}

// Gives back the use that setTexture still holds.
Sprite::~Sprite() {
    if (!texture_.empty()) detail::textureInUse(texture_, -1);
}

Layer::Layer() {
    // The anchor set next is the middle, the point localTransform rotates and scales about.
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

Layer* Layer::create() {
    auto* l = new Layer();
    if (!l->init()) { delete l; return nullptr; }
    l->autorelease();
    return l;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(director().winSize());
    return true;
}

Scene::Scene() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

Scene* Scene::create() {
    auto* s = new Scene();
    if (!s->init()) { delete s; return nullptr; }
    s->autorelease();
    return s;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(director().winSize());
    return true;
}

}  // namespace eng
