// Node: hierarchy, transform, and the node's side of actions, timers and listeners.
#include "eng/node.h"

#include <algorithm>

#include "core_internal.h"
#include "eng/action.h"
#include "eng/input.h"
#include "eng/layer.h"
#include "transform.h"

namespace eng {

namespace {
// One count for all nodes, so arrivals can be compared among any siblings. It orders children of
// equal local z.
unsigned nextArrival() {
    static unsigned n = 0;
    return ++n;
}
}  // namespace

namespace detail {

// Maps node space to the parent's: scale and rotation turn about the anchor, which lands on the
// position. With size 100 x 50, anchor (0.5, 0.5), position (200, 100), scale 2 and no rotation,
// ax = 50 and ay = 25, so tx = 200 - 100 = 100 and ty = 100 - 50 = 50.
Affine localTransform(const Node* n) {
    double s, c;
    sinCosDegrees(n->rotation(), s, c);
    const Size cs = n->contentSize();
    const Vec2 an = n->anchorPoint();
    const double ax = static_cast<double>(an.x) * cs.width, ay = static_cast<double>(an.y) * cs.height;
    Affine m;
    m.a = c * n->scaleX();
    m.b = -s * n->scaleX();
    m.c = s * n->scaleY();
    m.d = c * n->scaleY();
    double px = n->position().x, py = n->position().y;
    // The position now names the corner instead of the anchor, exactly so at scale 1 without
    // rotation; scaling and turning still go about the anchor.
    if (n->ignoresAnchorForPosition()) { px += ax; py += ay; }
    m.tx = px - (m.a * ax + m.c * ay);
    m.ty = py - (m.b * ax + m.d * ay);
    return m;
}

Affine worldTransform(const Node* n) {
    Affine m = localTransform(n);
    // Parents multiply from the left, so a point passes through the node's own transform first and
    // the topmost one last.
    for (const Node* p = n->parent(); p; p = p->parent()) m = localTransform(p) * m;
    return m;
}
}  // namespace detail

Node::Node() = default;

Node* Node::create() {
    auto* n = new Node();
    // Not yet autoreleased at this point, so a node whose init fails is deleted directly.
    if (!n->init()) { delete n; return nullptr; }
    n->autorelease();
    return n;
}

bool Node::init() { return true; }

Node::~Node() {
    for (Node* c : children_) {
        // A child may be held elsewhere and outlive this node; it must not keep a pointer to it.
        c->parent_ = nullptr;
        if (c->running_) c->onExit();
        c->release();
    }
    children_.clear();
    // The registries hold plain pointers to their owner, so whatever is still registered has to go
    // before the node does. The counts spare nodes without any the search.
    if (actionCount_ > 0) detail::removeActionsOf(this);
    if (timerCount_ > 0) detail::removeTimersOf(this);
    if (listenerCount_ > 0) detail::removeListenersOf(this);
}

// --- transform ---------------------------------------------------------------
void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setPositionX(float x) { position_.x = x; }
void Node::setPositionY(float y) { position_.y = y; }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }
void Node::setIgnoreAnchorForPosition(bool ignore) { ignoreAnchor_ = ignore; }
void Node::setScale(float s) { scaleX_ = scaleY_ = s; }
void Node::setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setContentSize(Size s) { contentSize_ = s; }

// The box is in the parent's coordinates, as only the local transform is applied.
Rect Node::boundingBox() const {
    const detail::Affine m = detail::localTransform(this);
    if (m.b == 0 && m.c == 0) {
        // Not rotated: the far corner adds nothing, each axis is decided by two corners (the
        // same corners, and the same sums, the general case below picks).
        double x0, y0, x1, y1, x2, y2;
        m.applyD(0, 0, x0, y0);
        m.applyD(contentSize_.width, 0, x1, y1);
        m.applyD(0, contentSize_.height, x2, y2);
        // With a negative scale the far corner lies on the lower side, so the two are compared
        // instead of assumed in order.
        const double minX = x1 < x0 ? x1 : x0, maxX = x1 > x0 ? x1 : x0;
        const double minY = y2 < y0 ? y2 : y0, maxY = y2 > y0 ? y2 : y0;
        return Rect(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX),
                    static_cast<float>(maxY - minY));
    }
    const double xs[4] = {0, contentSize_.width, 0, contentSize_.width};
    const double ys[4] = {0, 0, contentSize_.height, contentSize_.height};
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        double x, y;
        m.applyD(xs[i], ys[i], x, y);
        // The first corner sets all four bounds; starting from 0 would pull the origin into every
        // box.
        if (i == 0 || x < minX) minX = x;
        if (i == 0 || x > maxX) maxX = x;
        if (i == 0 || y < minY) minY = y;
        if (i == 0 || y > maxY) maxY = y;
    }
    return Rect(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX),
                static_cast<float>(maxY - minY));
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    const detail::Affine m = detail::worldTransform(this);
    // A zero scale here or in a parent leaves nothing to invert; the plain offset from the
    // position is returned instead.
    if (!m.invertible()) return world - position_;
    return m.inverse().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const { return detail::worldTransform(this).apply(local); }

Vec2 Node::convertTouchToNodeSpace(const Touch* t) const {
    return t ? convertToNodeSpace(t->location()) : Vec2{};
}

// --- hierarchy ---------------------------------------------------------------
void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZ) { insertChild(child, localZ); }

void Node::addChild(Node* child, int localZ, int tag) {
    if (!child) return;
    // Set before insertion, so an onEnter hook already sees the tag.
    child->tag_ = tag;
    insertChild(child, localZ);
}

void Node::insertChild(Node* child, int localZ) {
    // A child that has a parent is refused, not moved: remove it from there first.
    if (!child || child == this || child->parent_) return;
    // The parent's own reference, given back by removeChild or the destructor.
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    // A new number at each insertion: a node removed and added again goes behind its siblings of
    // equal z.
    child->arrival_ = nextArrival();
    children_.push_back(child);
    childrenDirty_ = true;
    // Last, so that the hook finds parent, z and list complete.
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Exit and cleanup run while parent_ is still set, so hooks can reach the parent.
    if (child->running_) child->onExit();
    // Without cleanup the child keeps its actions, timers and listeners for being added again.
    if (cleanupChild) child->cleanup();
    // Find it again: onExit hooks may have changed the list.
    it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    // May delete the child, so nothing may touch it afterwards.
    child->release();
}

void Node::removeFromParent(bool cleanupChild) {
    if (parent_) parent_->removeChild(this, cleanupChild);
}

void Node::removeAllChildren(bool cleanupChildren) {
    // A copy, because removeChild erases from the list being walked.
    std::vector<Node*> old = children_;
    for (Node* c : old) removeChild(c, cleanupChildren);
}

Node* Node::childByTag(int tag) const {
    // With duplicate tags the first in sorted order wins: lowest local z, then earliest arrival.
    for (Node* c : children())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::childByName(const std::string& name) const {
    for (Node* c : children())
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::sortChildren() const {
    // std::sort does not keep equal elements in order, so arrival settles ties. Pairs of z and
    // arrival (0, 7), (-1, 9), (0, 3) become (-1, 9), (0, 3), (0, 7).
    std::sort(children_.begin(), children_.end(), [](const Node* x, const Node* y) {
        if (x->localZ_ != y->localZ_) return x->localZ_ < y->localZ_;
        return x->arrival_ < y->arrival_;
    });
    childrenDirty_ = false;
}

// Sorting waits until someone asks, so many insertions cost one sort. The reference is to the live
// list: code that runs hooks while walking it needs a copy.
const std::vector<Node*>& Node::children() const {
    if (childrenDirty_) sortChildren();
    return children_;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as in a tree not yet added to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZ(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    // Only marks the parent's list. The arrival number stays, so among its new equals the node
    // still stands by age.
    if (parent_) parent_->childrenDirty_ = true;
}

// --- actions -----------------------------------------------------------------
Action* Node::runAction(Action* a) {
    if (!a) return nullptr;
    return detail::addAction(this, a);
}

void Node::stopAction(Action* a) {
    if (a && actionCount_ > 0) detail::removeAction(this, a);
}

void Node::stopActionByTag(int tag) {
    if (actionCount_ > 0) detail::removeActionByTag(this, tag);
}

void Node::stopAllActions() {
    if (actionCount_ > 0) detail::removeActionsOf(this);
}

Action* Node::actionByTag(int tag) const {
    return actionCount_ > 0 ? detail::findActionByTag(this, tag) : nullptr;
}

int Node::runningActionCount() const { return actionCount_; }

// --- timers ------------------------------------------------------------------
void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval, unsigned repeat,
                    float delay) {
    detail::addTimer(this, key, std::move(fn), secondsToTicks(interval), repeat, secondsToTicks(delay), false);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay) {
    // Interval and repeat are 0: only the delay decides when it fires.
    detail::addTimer(this, key, std::move(fn), 0, 0, secondsToTicks(delay), true);
}

void Node::unschedule(const std::string& key) {
    if (timerCount_ > 0) detail::removeTimer(this, key);
}

void Node::unscheduleAll() {
    if (timerCount_ > 0) detail::removeTimersOf(this);
}

bool Node::isScheduled(const std::string& key) const {
    return timerCount_ > 0 && detail::hasTimer(this, key);
}

// --- input -------------------------------------------------------------------
void Node::addTouchListener(TouchListener* l) {
    if (l) detail::addTouchListener(this, l);
}

void Node::addKeyListener(KeyListener* l) {
    if (l) detail::addKeyListener(this, l);
}

void Node::removeAllListeners() {
    if (listenerCount_ > 0) detail::removeListenersOf(this);
}

// --- lifecycle ---------------------------------------------------------------
void Node::onEnter() {
    // Set before the children are visited, so a child added by a hook meanwhile enters at once
    // through insertChild.
    running_ = true;
    // The copy holds references: a hook may remove or release siblings. The test in the loop then
    // skips those that left or are already running.
    std::vector<Ref<Node>> kids(children().begin(), children().end());
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added by an exit hook does not enter a node that is leaving.
    running_ = false;
    std::vector<Ref<Node>> kids(children().begin(), children().end());
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

// Strips the whole subtree, not just this node. It does not touch running_, so removeChild calls
// onExit separately.
void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    removeAllListeners();
    std::vector<Ref<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids) c->cleanup();
}

}  // namespace eng
