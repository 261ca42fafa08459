#pragma once
// Stencil clipping, point drawing and off-screen textures.
//
//   auto* paint = eng::DrawNode::create();
//   auto* clip = eng::ClippingNode::create(paint);   // children show where the stencil is drawn
//   clip->addChild(skinSprite);
//   paint->drawDot(p, 30, eng::Color4F::white());
//   bool seen = clip->showsThrough(p);
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "eng/node.h"

namespace eng {

// Draws filled dots (the game uses it as a paint stencil).
class DrawNode : public Node {
public:
    static DrawNode* create();
    std::string typeName() const override { return "DrawNode"; }
    struct Dot { Vec2 centre; float radius; Color4F color; };
    void drawDot(Vec2 centre, float radius, Color4F color);   // centre in the node's own space
    void clear();
    const std::vector<Dot>& dots() const { return dots_; }
    // A stencil drawn over the same places again and again: a dot is skipped when an equal dot
    // (same radius and colour) already lies within half a unit of it, so the dots kept follow
    // the area drawn, not the time spent drawing. Off by default.
    void setSkipCovered(bool on) { skipCovered_ = on; }
    bool skipsCovered() const { return skipCovered_; }
    // Whether a point in the node's own space lies on a drawn dot with alpha above threshold.
    bool covers(Vec2 local, float alphaThreshold = 0) const;
protected:
    DrawNode();
private:
    bool coveredByEqualDot(const Dot& d) const;
    bool equalDotNear(const Dot& d, uint32_t i) const;
    void indexDot(uint32_t i);
    const uint32_t* findCell(int64_t key) const;
    uint32_t& addCell(int64_t key);
    std::vector<Dot> dots_;
    bool skipCovered_ = false;
    // The dots kept while skipping, by unit cell: an open-addressed table of cells, each the
    // head of a chain through nextInCell_ (one link per dot). Both keep their room when
    // cleared, so a stencil drawn and cleared again allocates nothing. Dots too far out for
    // the cells' precision are kept in a plain list.
    struct CellSlot { int64_t key; uint32_t head; };
    std::vector<CellSlot> cellTable_;
    size_t cellsUsed_ = 0;
    std::vector<uint32_t> nextInCell_;
    std::vector<uint32_t> farDots_;
};

// Shows its children only where its stencil is drawn (or, inverted, where it is not).
// A sprite stencil counts where its box is and its alpha exceeds the threshold (headless the
// whole box counts); a draw-node stencil counts on its dots of alpha above the threshold. A
// hidden stencil draws nothing. A stencil in the scene graph counts where it stands; one
// outside it is placed in the clipping node's space and runs its actions with that node.
class ClippingNode : public Node {
public:
    static ClippingNode* create(Node* stencil = nullptr);
    std::string typeName() const override { return "ClippingNode"; }
    void setStencil(Node* stencil);
    Node* stencil() const { return stencil_; }
    void setAlphaThreshold(float a) { alphaThreshold_ = a; }   // 1 = no alpha test
    float alphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inv) { inverted_ = inv; }
    bool isInverted() const { return inverted_; }
    // Whether a design-canvas point shows the clipped children.
    bool showsThrough(Vec2 world) const;
    // The box of the stencil's own space where a dot of this radius must be centred to show on
    // the window, as the stencil is placed now: the window's canvas mapped into that space (a
    // banner squeeze makes it taller there), widened by how far such a dot reaches, on the
    // window's pixels too. None when no dot can show (no stencil, a flattened placement).
    std::optional<Rect> visibleDotBox(float radius) const;
    ~ClippingNode() override;
    void onEnter() override;
    void onExit() override;
protected:
    ClippingNode();
private:
    bool stencilCovers(Vec2 world) const;
    Node* stencil_ = nullptr;
    bool stencilEntered_ = false;   // a stencil outside the graph runs its actions with this node
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

// Off-screen texture: begin, draw nodes into it, end; it keeps what was drawn.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    std::string typeName() const override { return "RenderTexture"; }
    void begin();                    // without clearing
    void beginWithClear(Color4F c);
    void draw(Node* n);              // records n as it looks now (its box in the canvas)
    void end();
    void clear(Color4F c);
    struct Mark { std::string what; Rect worldBox; };
    const std::vector<Mark>& marks() const { return marks_; }
    // Whether anything drawn so far covers a design-canvas point.
    bool holds(Vec2 world) const;
    bool isDrawing() const { return drawing_; }
protected:
    RenderTexture();
private:
    std::vector<Mark> marks_;
    bool drawing_ = false;
};

}  // namespace eng
