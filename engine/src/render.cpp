// The renderer's walk over the scene graph: every visible node becomes a drawing command with
// its transform to frame pixels, its opacity (cascaded where a parent says so) and the stencil
// mask that clips it; commands then run in global z order (ties in drawing order).
#include "eng/render.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "eng/assets.h"
#include "eng/clipping.h"
#include "eng/director.h"
#include "eng/label.h"
#include "eng/layer.h"
#include "eng/particle.h"
#include "eng/progress.h"
#include "eng/skeleton.h"
#include "eng/sprite.h"
#include "core_internal.h"
#include "font_internal.h"
#include "render_internal.h"

namespace eng {

using detail::Affine;
using detail::localTransform;
using detail::worldTransform;
using namespace render;

namespace {

// Design canvas (y up) -> frame pixels (y down), stretched to the frame on both axes.
Affine viewOf(const Frame& f) {
    const Size design = director().winSize();
    Affine v;
    v.a = design.width > 0 ? f.width / static_cast<double>(design.width) : 1;
    v.d = design.height > 0 ? -f.height / static_cast<double>(design.height) : -1;
    v.ty = f.height;
    return v;
}

// Texel space of a w x h picture (rows from the top) -> a node's content rectangle, with the
// node's flips.
Affine texelToContent(int w, int h, Size content, bool flipX, bool flipY) {
    Affine c;
    c.a = w > 0 ? content.width / w : 0;
    c.d = h > 0 ? -content.height / h : 0;
    c.ty = content.height;
    if (flipX) c.a = -c.a, c.tx = content.width - c.tx;
    if (flipY) c.d = -c.d, c.ty = content.height - c.ty;
    return c;
}

int whole(float v) { return std::isfinite(v) ? static_cast<int>(std::clamp(std::lround(v), 0L, 4096L)) : 0; }

// The pixel scale of a transform (for radii).
double scaleOf(const Affine& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

unsigned channel(float v) { return std::isfinite(v) ? static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)) : 0; }

// A small integer hash for the particles' variances.
double unit(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12, h *= 0x297A2D39u, h ^= h >> 15;
    return (h & 0xFFFFFF) / static_cast<double>(0x1000000) * 2 - 1;   // -1 .. 1
}

constexpr Box kEverywhere{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

struct Command {
    const Node* node;
    Affine toPixel;     // content -> frame pixels
    unsigned opacity;   // displayed, 0-255
    int mask;           // index into the pass's masks, -1: none
    float globalZ;
};

// Masks are kept between frames (a full-frame buffer each) and only their used part cleared.
std::vector<std::unique_ptr<Mask>>& maskPool() {
    static auto* pool = new std::vector<std::unique_ptr<Mask>>;
    return *pool;
}

class Pass {
public:
    explicit Pass(Frame& f) : f_(f) {}

    void visit(const Node* n, const Affine& parent, unsigned inherited, int mask) {
        if (!n->isVisible()) return;
        const Affine m = parent * localTransform(n);
        const unsigned opacity = mul255(n->opacity(), inherited);
        const unsigned down = n->cascadesOpacity() ? opacity : 255;
        int childMask = mask;
        if (auto* clip = dynamic_cast<const ClippingNode*>(n)) childMask = clipMask(clip, m, mask);
        const auto& kids = n->children();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->localZ() < 0; ++i) visit(kids[i], m, down, childMask);
        commands_.push_back(Command{n, m, opacity, mask, n->globalZ()});
        if (n->globalZ() != 0) anyGlobalZ_ = true;
        for (; i < kids.size(); ++i) visit(kids[i], m, down, childMask);
    }

    // Draws the commands; with clear, the frame is cleared to clearTo first unless a picture
    // covers it all.
    void run(bool clear = false, Color4B clearTo = {}) {
        if (anyGlobalZ_)
            std::stable_sort(commands_.begin(), commands_.end(),
                             [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
        // What comes before the last opaque picture that covers the whole frame is hidden by it:
        // it is not drawn (the pixels are the same).
        size_t first = commands_.size();
        while (first > 0 && !coversFrame(commands_[first - 1])) --first;
        if (first > 0) --first;
        else if (clear) f_.clear(clearTo);
        for (size_t i = first; i < commands_.size(); ++i) draw(commands_[i]);
    }

private:
    const Mask* maskAt(int i) const { return i < 0 ? nullptr : maskPool()[static_cast<size_t>(i)].get(); }

    Mask& newMask() {
        auto& pool = maskPool();
        if (static_cast<size_t>(masks_) == pool.size()) pool.push_back(std::make_unique<Mask>());
        Mask& m = *pool[static_cast<size_t>(masks_++)];
        if (m.width != f_.width || m.height != f_.height) {
            m.width = f_.width, m.height = f_.height;
            m.bits.assign(static_cast<size_t>(f_.width) * f_.height, 0);
        } else if (m.ux0 < m.ux1 && m.uy0 < m.uy1) {
            for (int y = m.uy0; y < m.uy1; ++y)
                std::fill_n(m.bits.begin() + static_cast<long>(y) * m.width + m.ux0, m.ux1 - m.ux0, uint8_t{0});
        }
        m.ux0 = m.uy0 = m.ux1 = m.uy1 = 0;
        m.x0 = m.width, m.y0 = m.height, m.x1 = 0, m.y1 = 0;   // nothing set yet
        return m;
    }

    // The stencil's drawing (and its children's) into a mask.
    void stencil(const Node* s, const Affine& m, int threshold, float dotThreshold, Mask& into) {
        if (!s->isVisible()) return;
        const auto& kids = s->children();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->localZ() < 0; ++i) stencil(kids[i], m * localTransform(kids[i]), threshold, dotThreshold, into);
        const Size cs = s->contentSize();
        if (auto* d = dynamic_cast<const DrawNode*>(s)) {
            const double k = scaleOf(m);
            for (const DrawNode::Dot& dot : d->dots()) {
                if (!(dot.color.a > dotThreshold)) continue;
                double x, y;
                m.applyD(dot.centre.x, dot.centre.y, x, y);
                stencilDisc(into, x, y, dot.radius * k, kEverywhere);
            }
        } else if (auto* sp = dynamic_cast<const Sprite*>(s)) {
            if (!sp->texture().empty()) {
                ImagePtr img = imageOf(sp->texture());
                const int iw = img ? img->width : whole(cs.width), ih = img ? img->height : whole(cs.height);
                const Affine t = m * texelToContent(iw, ih, cs, sp->isFlippedX(), sp->isFlippedY());
                stencilImage(into, img.get(), iw, ih, t, 0, 0, iw, ih, img ? threshold : -1, kEverywhere);
            }
        } else if (cs.width > 0 && cs.height > 0) {
            // Other nodes count on their content box.
            const int iw = std::max(1, whole(cs.width)), ih = std::max(1, whole(cs.height));
            stencilImage(into, nullptr, iw, ih, m * texelToContent(iw, ih, cs, false, false), 0, 0, iw, ih, -1,
                         kEverywhere);
        }
        for (; i < kids.size(); ++i) stencil(kids[i], m * localTransform(kids[i]), threshold, dotThreshold, into);
    }

    int clipMask(const ClippingNode* clip, const Affine& m, int parentMask) {
        Mask& mask = newMask();
        const int index = masks_ - 1;
        if (const Node* s = clip->stencil()) {
            // A stencil in the graph is drawn where it stands; one outside it in the clipping
            // node's own space. A hidden stencil draws nothing.
            bool shown = true;
            Affine t;
            if (s->parent()) {
                shown = detail::shownInGraph(s);
                t = viewOf(f_) * worldTransform(s);
            } else {
                shown = s->isVisible();
                t = m * localTransform(s);
            }
            const float at = clip->alphaThreshold();
            const int threshold = at >= 1 ? -1 : std::isfinite(at) ? static_cast<int>(std::floor(std::max(at, -1.0f) * 255)) : -1;
            const float dotThreshold = at >= 1 ? 0.0f : at;
            if (shown) stencil(s, t, threshold, dotThreshold, mask);
        }
        if (clip->isInverted()) {
            for (uint8_t& b : mask.bits) b ^= 1;
            mask.x0 = 0, mask.y0 = 0, mask.x1 = mask.width, mask.y1 = mask.height;
        }
        mask.ux0 = mask.x0, mask.uy0 = mask.y0, mask.ux1 = mask.x1, mask.uy1 = mask.y1;
        if (const Mask* parent = maskAt(parentMask)) {
            mask.x0 = std::max(mask.x0, parent->x0), mask.y0 = std::max(mask.y0, parent->y0);
            mask.x1 = std::min(mask.x1, parent->x1), mask.y1 = std::min(mask.y1, parent->y1);
            for (int y = mask.y0; y < mask.y1; ++y)
                for (int x = mask.x0; x < mask.x1; ++x) {
                    const size_t k = static_cast<size_t>(y) * mask.width + x;
                    mask.bits[k] &= parent->bits[k];
                }
            if (mask.x0 >= mask.x1 || mask.y0 >= mask.y1) mask.x0 = mask.y0 = mask.x1 = mask.y1 = 0;
        }
        return index;
    }

    static Paint paintOf(const Node* n, unsigned opacity) {
        const Color3B c = n->color();
        return Paint{c.r, c.g, c.b, opacity};
    }

    void picture(const Command& c, const Image& img, Size content, bool flipX, bool flipY, Paint p) {
        const Affine t = c.toPixel * texelToContent(img.width, img.height, content, flipX, flipY);
        drawImage(f_, img, t, 0, 0, img.width, img.height, p, maskAt(c.mask), kEverywhere);
    }

    // Whether the command is a plain, unclipped, opaque picture that takes every pixel of the
    // frame: every pixel's centre lies inside it by a quarter of a pixel at least, so rounding
    // cannot leave one out.
    bool coversFrame(const Command& c) const {
        if (c.opacity != 255 || c.mask >= 0) return false;
        const Node* n = c.node;
        const auto* sp = dynamic_cast<const Sprite*>(n);
        if (!sp || dynamic_cast<const ProgressBar*>(n) || sp->texture().empty()) return false;
        const Color3B col = n->color();
        if (col.r != 255 || col.g != 255 || col.b != 255) return false;
        const Affine& m = c.toPixel;
        if (m.b != 0 || m.c != 0) return false;
        const Size cs = sp->contentSize();
        double x0, y0, x1, y1;
        m.applyD(0, 0, x0, y0);
        m.applyD(cs.width, cs.height, x1, y1);
        if (!(std::min(x0, x1) <= 0.25 && std::min(y0, y1) <= 0.25 && std::max(x0, x1) >= f_.width - 0.25 &&
              std::max(y0, y1) >= f_.height - 0.25))
            return false;
        const ImagePtr img = imageOf(sp->texture());
        return img && img->opaque && img->width > 0 && img->height > 0;
    }

    void draw(const Command& c) {
        const Node* n = c.node;
        if (c.opacity == 0) return;
        if (auto* bar = dynamic_cast<const ProgressBar*>(n)) return drawBar(c, bar);
        if (auto* sp = dynamic_cast<const Sprite*>(n)) {
            if (sp->texture().empty()) return;
            const Size cs = sp->contentSize();
            ImagePtr img = imageOf(sp->texture());
            if (!img) img = placeholderOf(sp->texture(), whole(cs.width), whole(cs.height));
            return picture(c, *img, cs, sp->isFlippedX(), sp->isFlippedY(), paintOf(n, c.opacity));
        }
        if (auto* label = dynamic_cast<const Label*>(n)) return drawLabel(c, label);
        if (auto* p = dynamic_cast<const ParticleSystem*>(n)) return drawParticles(c, p);
        if (auto* sk = dynamic_cast<const SkeletonNode*>(n)) return drawSkeleton(c, sk);
        if (auto* d = dynamic_cast<const DrawNode*>(n)) {
            const double k = scaleOf(c.toPixel);
            for (const DrawNode::Dot& dot : d->dots()) {
                double x, y;
                c.toPixel.applyD(dot.centre.x, dot.centre.y, x, y);
                const unsigned a = mul255(channel(dot.color.a), c.opacity);
                fillDisc(f_, x, y, dot.radius * k,
                         premultiplied(channel(dot.color.r), channel(dot.color.g), channel(dot.color.b), a),
                         maskAt(c.mask), kEverywhere);
            }
            return;
        }
        if (auto* rt = dynamic_cast<const RenderTexture*>(n)) return drawRenderTexture(c, rt);
    }

    void drawBar(const Command& c, const ProgressBar* bar) {
        const Sprite* sp = bar->sprite();
        if (!sp || sp->texture().empty() || !sp->isVisible()) return;
        const Size cs = bar->contentSize();
        if (!(cs.width > 0) || !(cs.height > 0)) return;
        ImagePtr img = imageOf(sp->texture());
        if (!img) img = placeholderOf(sp->texture(), whole(cs.width), whole(cs.height));
        const Color3B bc = bar->color(), sc = sp->color();
        const Paint p{mul255(bc.r, sc.r), mul255(bc.g, sc.g), mul255(bc.b, sc.b), mul255(c.opacity, sp->opacity())};
        const Affine t = c.toPixel * texelToContent(img->width, img->height, cs, sp->isFlippedX(), sp->isFlippedY());
        if (bar->type() == ProgressType::Radial) return drawRadial(c, bar, *img, t, p);
        Rect r = bar->revealedRect();
        if (!(r.size.width > 0) || !(r.size.height > 0)) return;
        // The revealed rectangle is in the bar's space; a flipped sprite mirrors its texels.
        double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
        if (sp->isFlippedX()) std::swap(x0, x1), x0 = cs.width - x0, x1 = cs.width - x1;
        if (sp->isFlippedY()) std::swap(y0, y1), y0 = cs.height - y0, y1 = cs.height - y1;
        const double kx = img->width / static_cast<double>(cs.width), ky = img->height / static_cast<double>(cs.height);
        drawImage(f_, *img, t, x0 * kx, (cs.height - y1) * ky, x1 * kx, (cs.height - y0) * ky, p, maskAt(c.mask),
                  kEverywhere);
    }

    // A radial bar shows the sweep clockwise from twelve o'clock around its midpoint.
    void drawRadial(const Command& c, const ProgressBar* bar, const Image& img, const Affine& t, Paint p) {
        const float pct = bar->percentage();
        if (!(pct > 0)) return;
        if (pct >= 100) {
            drawImage(f_, img, t, 0, 0, img.width, img.height, p, maskAt(c.mask), kEverywhere);
            return;
        }
        Image swept = img;
        swept.opaque = false;
        const double cx = bar->midpoint().x * img.width, cy = (1 - bar->midpoint().y) * img.height;
        const double limit = pct / 100.0 * 2 * M_PI;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                double a = std::atan2(x + 0.5 - cx, cy - (y + 0.5));   // clockwise from up
                if (a < 0) a += 2 * M_PI;
                if (a > limit) swept.pixels[static_cast<size_t>(y) * img.width + x] = 0;
            }
        drawImage(f_, swept, t, 0, 0, img.width, img.height, p, maskAt(c.mask), kEverywhere);
    }

    void drawLabel(const Command& c, const Label* l) {
        const Size cs = l->contentSize();
        const int w = whole(std::ceil(cs.width)), h = whole(std::ceil(cs.height));
        if (w <= 0 || h <= 0 || l->string().empty()) return;
        TextStyle s;
        s.fontPath = detail::fontFilePath(l->fontFile());
        s.size = l->fontSize();
        s.color = l->textColor();
        s.bold = l->bold();
        s.shadow = l->hasShadow(), s.shadowColor = l->shadowColor(), s.shadowOffset = l->shadowOffset();
        s.outline = l->hasOutline(), s.outlineColor = l->outlineColor(), s.outlineWidth = l->outlineWidth();
        ImagePtr img = textImage(l->string(), s, w, h);
        picture(c, *img, cs, l->isFlippedX(), l->isFlippedY(), paintOf(l, c.opacity));
    }

    // A simple emitter, the same every time: particle i is born at i / rate and flies from the
    // emitter's origin along the angle (with a fixed spread) at the speed, its colour and size
    // going from the start values to the end values over its life.
    void drawParticles(const Command& c, const ParticleSystem* p) {
        if (!p->isActive()) return;
        const double rate = p->emissionRate(), life = p->life(), t = p->elapsed();
        if (!(rate > 0) || !(life > 0) || !std::isfinite(rate) || !std::isfinite(life)) return;
        const double duration = p->duration();
        // Indices are found in floating point and cast only once they are known to fit.
        const double lastAt = std::floor(std::min(t, duration >= 0 ? duration : t) * rate);
        const double firstAt = std::max({0.0, std::floor((t - life) * rate) + 1,
                                         lastAt - std::min(p->maxParticles(), 2000) + 1});
        if (!(lastAt >= firstAt) || !(lastAt < 0x1p53)) return;
        const auto last = static_cast<int64_t>(lastAt), first = static_cast<int64_t>(firstAt);
        const double k = scaleOf(c.toPixel);
        const Color4F s = p->startColor(), e = p->endColor();
        for (int64_t i = first; i <= last; ++i) {
            const double age = t - i / rate;
            if (age < 0 || age >= life) continue;
            const double f = age / life;
            const auto seed = static_cast<uint32_t>(i);
            const double angle = (p->angle() + 20 * unit(seed, 1)) * M_PI / 180;
            const double dist = p->speed() * (1 + 0.2 * unit(seed, 2)) * age;
            double x, y;
            c.toPixel.applyD(std::cos(angle) * dist, std::sin(angle) * dist, x, y);
            const double size = p->startSize() + (p->endSize() - p->startSize()) * f;
            auto mix = [f](float a, float b) { return static_cast<float>(a + (b - a) * f); };
            const unsigned a = mul255(channel(mix(s.a, e.a)), c.opacity);
            fillDisc(f_, x, y, std::max(0.5, size / 2 * k),
                     premultiplied(channel(mix(s.r, e.r)), channel(mix(s.g, e.g)), channel(mix(s.b, e.b)), a),
                     maskAt(c.mask), kEverywhere);
        }
    }

    // A skeleton: its box (clear, with an opaque border and the animation's name), then every
    // slot's region attachment in slot order as a see-through box with the slot's name, in the
    // slot's colour and alpha. Skeleton space has its root at the node's position whatever the
    // anchor, and flips about the root.
    void drawSkeleton(const Command& c, const SkeletonNode* sk) {
        const Size cs = sk->contentSize();
        const Vec2 anchor = sk->anchorPoint();
        Affine place;   // skeleton space -> content space
        place.a = sk->isFlippedX() ? -1 : 1;
        place.d = sk->isFlippedY() ? -1 : 1;
        place.tx = anchor.x * cs.width;
        place.ty = anchor.y * cs.height;
        const Affine toPixel = c.toPixel * place;
        const Paint node = paintOf(sk, c.opacity);
        const Rect bounds = sk->bounds();
        if (bounds.size.width > 0 && bounds.size.height > 0) {
            const std::string& caption = sk->animation().empty() ? sk->file() : sk->animation();
            drawInRect(toPixel, bounds, *skeletonPicture(sk->file(), caption, bounds.size, 0, 18), node, c.mask);
        }
        for (size_t i = 0; i < sk->slotCount(); ++i) {
            const SkeletonSlot& slot = sk->slotAt(i);
            const unsigned alpha = mul255(channel(slot.color.a), c.opacity);
            if (!slot.hasRegion || alpha == 0 || !(slot.region.size.width > 0) || !(slot.region.size.height > 0))
                continue;
            const Paint p{mul255(node.r, channel(slot.color.r)), mul255(node.g, channel(slot.color.g)),
                          mul255(node.b, channel(slot.color.b)), alpha};
            drawInRect(toPixel, slot.region, *skeletonPicture(slot.name, slot.name, slot.region.size, 150, 14), p, c.mask);
        }
    }

    // img stretched over r (in the space toPixel starts from, y up).
    void drawInRect(const Affine& toPixel, const Rect& r, const Image& img, Paint p, int mask) {
        Affine t;
        t.a = r.size.width / img.width;
        t.d = -r.size.height / img.height;
        t.tx = r.minX();
        t.ty = r.maxY();
        drawImage(f_, img, toPixel * t, 0, 0, img.width, img.height, p, maskAt(mask), kEverywhere);
    }

    // A skeleton's box or a slot's: a fill of the given alpha in a colour from the name (the
    // skeleton's clear, which also keeps its large box cheap to draw), an opaque darker border
    // and the caption in opaque ink, wrapped to the box.
    static ImagePtr skeletonPicture(const std::string& name, const std::string& caption, Size size, unsigned fillAlpha,
                                    float largestText) {
        const int w = std::clamp(whole(size.width), 1, 2048), h = std::clamp(whole(size.height), 1, 2048);
        static auto* cache = new std::map<std::string, ImagePtr>;
        std::string key = name;
        key.append(1, '\n').append(caption).append(1, '\n').append(std::to_string(w)).append(1, 'x');
        key.append(std::to_string(h)).append(1, '/').append(std::to_string(fillAlpha));
        if (auto it = cache->find(key); it != cache->end()) return it->second;
        if (cache->size() > 256) cache->clear();
        auto img = std::make_shared<Image>(*placeholderOf(name, w, h));
        img->opaque = false;
        const uint32_t fill = img->pixels[static_cast<size_t>(h / 2) * w + w / 2];
        const unsigned r = fill & 0xFF, g = (fill >> 8) & 0xFF, b = (fill >> 16) & 0xFF;
        for (int y = 2; y < h - 2; ++y)
            for (int x = 2; x < w - 2; ++x) img->pixels[static_cast<size_t>(y) * w + x] = premultiplied(r, g, b, fillAlpha);
        const float textSize = std::clamp(std::min(h / 5.0f, w / 7.0f), 8.0f, largestText);
        if (h >= 10 && w >= 10) {
            // Wrapped to the box, about 0.6 of the size a character.
            const size_t perLine = static_cast<size_t>(std::max(1.0f, (w - 6) / (0.6f * textSize)));
            std::string wrapped;
            for (size_t k = 0; k < caption.size(); k += perLine) {
                if (k) wrapped.append(1, '\n');
                wrapped.append(caption, k, perLine);
            }
            const bool light = (r * 299 + g * 587 + b * 114) * fillAlpha / 255 > 110000;
            const Color4B black{0, 0, 0, 255}, white{255, 255, 255, 255};
            // On a clear box the caption has a shadow, to read over whatever lies under it.
            if (fillAlpha == 0) drawText(*img, wrapped, "", textSize, black, 4, 4);
            drawText(*img, wrapped, "", textSize, light ? black : white, 3, 3);
        }
        ImagePtr out = img;
        cache->emplace(std::move(key), out);
        return out;
    }

    // What was drawn into the texture, each picture stretched over the box it had on the
    // canvas, shown through the texture's own placement and cut to its size.
    void drawRenderTexture(const Command& c, const RenderTexture* rt) {
        const Size cs = rt->contentSize();
        for (const RenderTexture::Mark& m : rt->marks()) {
            if (m.what == "clear") continue;
            const Rect b = m.worldBox;
            if (!(b.size.width > 0) || !(b.size.height > 0)) continue;
            ImagePtr img = imageOf(m.what);
            if (!img) img = placeholderOf(m.what, whole(b.size.width), whole(b.size.height));
            Affine place;   // texels -> the box in the texture's space
            place.a = b.size.width / img->width;
            place.d = -b.size.height / img->height;
            place.tx = b.minX();
            place.ty = b.maxY();
            const double kx = img->width / b.size.width, ky = img->height / b.size.height;
            const double u0 = (0 - b.minX()) * kx, u1 = (cs.width - b.minX()) * kx;
            const double v0 = (b.maxY() - cs.height) * ky, v1 = (b.maxY() - 0) * ky;
            drawImage(f_, *img, c.toPixel * place, std::max(0.0, u0), std::max(0.0, v0), u1, v1,
                      paintOf(rt, c.opacity), maskAt(c.mask), kEverywhere);
        }
    }

    Frame& f_;
    std::vector<Command> commands_;
    int masks_ = 0;
    bool anyGlobalZ_ = false;
};

}  // namespace

void renderNode(Node* root, Frame& into) {
    if (!root || into.width <= 0 || into.height <= 0) return;
    Affine parent = viewOf(into);
    unsigned inherited = 255;
    std::vector<const Node*> chain;
    for (const Node* p = root->parent(); p; p = p->parent()) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        parent = parent * localTransform(*it);
        inherited = (*it)->cascadesOpacity() ? mul255((*it)->opacity(), inherited) : 255;
    }
    Pass pass(into);
    pass.visit(root, parent, inherited, -1);
    pass.run();
}

void renderRunningScene(Frame& into) {
    const Size fs = director().frameSize();
    const int w = whole(fs.width), h = whole(fs.height);
    if (into.width != w || into.height != h) {
        into.width = w, into.height = h;
        into.pixels.assign(static_cast<size_t>(w) * h, 0);
    }
    constexpr Color4B kBlack{0, 0, 0, 255};
    Scene* s = director().runningScene();
    if (!s || w <= 0 || h <= 0) {
        into.clear(kBlack);
        return;
    }
    Pass pass(into);
    pass.visit(s, viewOf(into), 255, -1);
    pass.run(true, kBlack);   // cleared unless a picture covers the whole frame
}

Frame renderRunningScene() {
    Frame f;
    renderRunningScene(f);
    return f;
}

}  // namespace eng
