// Draw nodes, stencil clipping and render textures, kept as geometry so tests can ask what
// shows where.
#include "eng/clipping.h"

#include <algorithm>
#include <cmath>

#include "core_internal.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/sprite.h"
#include "transform.h"

namespace eng {

namespace {

// The canvas box of a node's content: the hull of its four corners in world space.
Rect worldBoxOf(const Node* n) {
    const Size s = n->contentSize();
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Vec2 c : corners) {
        const Vec2 w = n->convertToWorldSpace(c);
        minX = std::min(minX, w.x), maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y), maxY = std::max(maxY, w.y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

// --- draw node ----------------------------------------------------------------------
DrawNode::DrawNode() = default;

DrawNode* DrawNode::create() {
    auto* d = new DrawNode();
    d->init();
    d->autorelease();
    return d;
}

namespace {
constexpr float kEqualDotReach = 0.5f + 1e-3f;   // half a unit, and a little for rounding
// Cells are two units wide; a point's neighbours within reach are looked for in the cells
// that a slightly wider box around it touches (one or two a side), so rounding never hides one.
constexpr float kCellSearch = kEqualDotReach + 0.01f;
constexpr float kPerCell = 0.5f;   // cells per unit
// Beyond this a float's spacing is too coarse for unit cells: such dots are checked one by one.
constexpr float kCellLimit = 1 << 20;
constexpr uint32_t kNoDot = UINT32_MAX;

int64_t cellOf(float v) {   // v within the limit
    const float c = v * kPerCell;
    const auto t = static_cast<int64_t>(c);
    return c < static_cast<float>(t) ? t - 1 : t;
}
int64_t cellKey(int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xffffffff); }
bool inCells(Vec2 p) { return std::fabs(p.x) <= kCellLimit && std::fabs(p.y) <= kCellLimit; }
size_t cellHash(int64_t key) {
    uint64_t h = static_cast<uint64_t>(key) * 0x9e3779b97f4a7c15ull;
    return static_cast<size_t>(h ^ (h >> 29));
}
}  // namespace

bool DrawNode::equalDotNear(const Dot& d, uint32_t i) const {
    const Dot& e = dots_[i];
    if (e.radius != d.radius || !(e.color == d.color)) return false;
    const float dx = e.centre.x - d.centre.x, dy = e.centre.y - d.centre.y;
    return dx * dx + dy * dy <= kEqualDotReach * kEqualDotReach;
}

const uint32_t* DrawNode::findCell(int64_t key) const {
    if (cellTable_.empty()) return nullptr;
    const size_t mask = cellTable_.size() - 1;
    for (size_t at = cellHash(key) & mask;; at = (at + 1) & mask) {
        const CellSlot& slot = cellTable_[at];
        if (slot.head == kNoDot) return nullptr;
        if (slot.key == key) return &slot.head;
    }
}

// The chain head of a cell, the cell made when missing.
uint32_t& DrawNode::addCell(int64_t key) {
    if (cellTable_.empty()) cellTable_.assign(4096, CellSlot{0, kNoDot});
    if ((cellsUsed_ + 1) * 2 > cellTable_.size()) {
        // Twice the room, every cell placed again.
        std::vector<CellSlot> old(cellTable_.size() * 2, CellSlot{0, kNoDot});
        old.swap(cellTable_);
        const size_t mask = cellTable_.size() - 1;
        for (const CellSlot& c : old) {
            if (c.head == kNoDot) continue;
            size_t to = cellHash(c.key) & mask;
            while (cellTable_[to].head != kNoDot) to = (to + 1) & mask;
            cellTable_[to] = c;
        }
    }
    const size_t mask = cellTable_.size() - 1;
    for (size_t at = cellHash(key) & mask;; at = (at + 1) & mask) {
        CellSlot& slot = cellTable_[at];
        if (slot.head == kNoDot) {
            ++cellsUsed_;
            slot.key = key;
            return slot.head;
        }
        if (slot.key == key) return slot.head;
    }
}

bool DrawNode::coveredByEqualDot(const Dot& d) const {
    for (uint32_t i : farDots_)
        if (equalDotNear(d, i)) return true;
    // Dots in cells lie within the limit, so none is in reach of a point further out.
    if (std::fabs(d.centre.x) > kCellLimit + 1 || std::fabs(d.centre.y) > kCellLimit + 1) return false;
    const int64_t x0 = cellOf(d.centre.x - kCellSearch), x1 = cellOf(d.centre.x + kCellSearch);
    const int64_t y0 = cellOf(d.centre.y - kCellSearch), y1 = cellOf(d.centre.y + kCellSearch);
    for (int64_t cx = x0; cx <= x1; ++cx)
        for (int64_t cy = y0; cy <= y1; ++cy)
            if (const uint32_t* head = findCell(cellKey(cx, cy)))
                for (uint32_t i = *head; i != kNoDot; i = nextInCell_[i])
                    if (equalDotNear(d, i)) return true;
    return false;
}

void DrawNode::indexDot(uint32_t i) {
    nextInCell_.resize(i + 1, kNoDot);
    const Vec2 c = dots_[i].centre;
    if (!inCells(c)) {
        farDots_.push_back(i);
        return;
    }
    uint32_t& head = addCell(cellKey(cellOf(c.x), cellOf(c.y)));
    nextInCell_[i] = head;
    head = i;
}

void DrawNode::drawDot(Vec2 centre, float radius, Color4F color) {
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(radius) || radius <= 0) return;
    const Dot dot{centre, radius, color};
    if (skipCovered_ && coveredByEqualDot(dot)) return;
    dots_.push_back(dot);
    if (skipCovered_) indexDot(static_cast<uint32_t>(dots_.size() - 1));
}

void DrawNode::clear() {
    dots_.clear();
    nextInCell_.clear();
    farDots_.clear();
    if (cellsUsed_) std::fill(cellTable_.begin(), cellTable_.end(), CellSlot{0, kNoDot});
    cellsUsed_ = 0;
}

bool DrawNode::covers(Vec2 local, float alphaThreshold) const {
    for (const Dot& d : dots_) {
        if (!(d.color.a > alphaThreshold)) continue;
        const float dx = local.x - d.centre.x, dy = local.y - d.centre.y;
        if (dx * dx + dy * dy <= d.radius * d.radius) return true;
    }
    return false;
}

// --- clipping node ----------------------------------------------------------------
ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() {
    if (stencil_) {
        if (stencilEntered_ && stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* c = new ClippingNode();
    c->init();
    c->setStencil(stencil);
    c->autorelease();
    return c;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    if (stencil) stencil->retain();
    if (stencil_) {
        if (stencilEntered_ && stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
    stencil_ = stencil;
    stencilEntered_ = false;
    if (stencil_ && isRunning() && !stencil_->parent() && !stencil_->isRunning()) {
        stencil_->onEnter();
        stencilEntered_ = true;
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->parent() && !stencil_->isRunning()) {
        stencil_->onEnter();
        stencilEntered_ = true;
    }
}

void ClippingNode::onExit() {
    if (stencil_ && stencilEntered_ && stencil_->isRunning()) stencil_->onExit();
    stencilEntered_ = false;
    Node::onExit();
}

bool ClippingNode::stencilCovers(Vec2 world) const {
    // A stencil in the graph is drawn where it stands; one outside it is placed in this
    // node's own space. Hidden stencils draw nothing.
    const bool inGraph = stencil_->parent() != nullptr;
    if (inGraph ? !detail::shownInGraph(stencil_) : !stencil_->isVisible()) return false;
    const Vec2 local = inGraph ? stencil_->convertToNodeSpace(world)
                               : stencil_->convertToNodeSpace(convertToNodeSpace(world));
    // The alpha test: 1 means none (every drawn pixel counts), below it a pixel counts only
    // when its alpha is above the threshold.
    const float threshold = alphaThreshold_ >= 1 ? 0.0f : alphaThreshold_;
    if (auto* d = dynamic_cast<const DrawNode*>(stencil_)) return d->covers(local, threshold);
    // Sprites (and other nodes) count on their content box; headless their images are opaque.
    const Size s = stencil_->contentSize();
    if (threshold >= 1) return false;
    return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
}

bool ClippingNode::showsThrough(Vec2 world) const {
    const bool drawn = stencil_ ? stencilCovers(world) : false;
    return inverted_ ? !drawn : drawn;
}

std::optional<Rect> ClippingNode::visibleDotBox(float radius) const {
    if (!stencil_ || !(radius >= 0) || !std::isfinite(radius)) return std::nullopt;
    // The stencil's space -> the canvas, placed as stencilCovers and the renderer place it.
    const detail::Affine place = stencil_->parent()
                                     ? detail::worldTransform(stencil_)
                                     : detail::worldTransform(this) * detail::localTransform(stencil_);
    const double det = place.a * place.d - place.b * place.c;
    if (!std::isfinite(det) || det == 0 || !std::isfinite(place.tx) || !std::isfinite(place.ty))
        return std::nullopt;
    const detail::Affine back = place.inverse();
    const Size canvas = director().winSize();
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (double cx : {0.0, static_cast<double>(canvas.width)})
        for (double cy : {0.0, static_cast<double>(canvas.height)}) {
            double x, y;
            back.applyD(cx, cy, x, y);
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) return std::nullopt;
    // A dot covers its radius in the stencil's space; the renderer draws it as a disc of the
    // radius times the root of the area scale in pixels, which along an axis squeezed more than
    // the other reaches further in the stencil's space: by the root of the two axes' ratio.
    const Size frame = director().frameSize();
    double reach = radius;
    if (canvas.width > 0 && canvas.height > 0 && frame.width > 0 && frame.height > 0) {
        const double vx = frame.width / static_cast<double>(canvas.width);
        const double vy = frame.height / static_cast<double>(canvas.height);
        const double a = vx * place.a, b = vy * place.b, c = vx * place.c, d = vy * place.d;
        const double area = std::fabs(a * d - b * c), sum = a * a + b * b + c * c + d * d;
        const double most = std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * area * area))) / 2);
        if (area > 0 && std::isfinite(most)) reach = std::max(reach, radius * most / std::sqrt(area));
    }
    reach += 1;   // rounding, on the way to pixels and back
    // A placement that shrinks the stencil past a float's range shows every place a float holds.
    auto edge = [](double v) { return static_cast<float>(std::clamp(v, -1e38, 1e38)); };
    const float left = edge(x0 - reach), bottom = edge(y0 - reach);
    return Rect{left, bottom, edge(x1 + reach) - left, edge(y1 + reach) - bottom};
}

// --- render texture ---------------------------------------------------------------
RenderTexture::RenderTexture() { setAnchorPoint({0.5f, 0.5f}); }

RenderTexture* RenderTexture::create(int width, int height) {
    auto* r = new RenderTexture();
    r->init();
    r->setContentSize({static_cast<float>(std::max(0, width)), static_cast<float>(std::max(0, height))});
    r->autorelease();
    return r;
}

void RenderTexture::begin() { drawing_ = true; }

void RenderTexture::beginWithClear(Color4F c) {
    clear(c);
    drawing_ = true;
}

void RenderTexture::draw(Node* n) {
    if (!n) return;
    if (!drawing_) {
        log("render", "a node drawn into a render texture outside begin() and end() is ignored");
        return;
    }
    // A hidden node draws nothing; a drawn one lands where it stands on the canvas.
    if (!n->isVisible()) return;
    std::string what = n->typeName();
    if (auto* s = dynamic_cast<Sprite*>(n)) what = s->texture();
    // The same picture drawn at the same place again changes nothing (the x-ray draws on every move).
    const Rect box = worldBoxOf(n);
    for (const Mark& m : marks_)
        if (m.what == what && m.worldBox == box) return;
    marks_.push_back(Mark{what, box});
}

void RenderTexture::end() { drawing_ = false; }

void RenderTexture::clear(Color4F c) {
    marks_.clear();
    if (c.a > 0) marks_.push_back(Mark{"clear", Rect{{0, 0}, contentSize()}});
}

bool RenderTexture::holds(Vec2 world) const {
    // The texture's pixels are canvas points at the time of drawing; it shows them through
    // its own placement.
    const Vec2 p = convertToNodeSpace(world);
    const Size s = contentSize();
    if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
    for (const Mark& m : marks_)
        if (m.worldBox.contains(p)) return true;
    return false;
}

}  // namespace eng
