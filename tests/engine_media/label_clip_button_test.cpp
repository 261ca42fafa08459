// Labels, draw nodes, clipping, render textures and the button widget.
#include "media_fixture.h"

#include "eng/render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace eng;
using mediatest::MediaTest;

namespace {

// Builds small scene graphs on the media fixture and asks the nodes what they measure, show or
// report. Label sizes are compared with sizes taken from FreeType directly. Clipping is checked by
// painting dots or placing sprites as a stencil and asking showsThrough at chosen points, and in
// one test by comparing rendered frames. Render textures are asked what they hold after begin,
// draw and end. Button tests send touches and collect the events, while a listener on the layer
// counts the touches that get past the button.
class Labels : public MediaTest {};

TEST_F(Labels, AFontOfThePackMeasuresTheTextAndKeepsItsStyle) {
    if (!assets().fileExists("QVXHORROR3D.otf")) GTEST_SKIP() << "no free font was installed for the pack";
    Label* l = Label::createWithFont("QVXHORROR3D.otf", "0%", 70);
    scene->addChild(l);
    EXPECT_FALSE(l->usesFallbackFont());
    // A font that loads is not reported; a log line here would mean the fallback was used.
    EXPECT_EQ(logs.size(), 0u);
    const Size small = l->contentSize();
    EXPECT_GT(small.width, 0);
    EXPECT_GE(small.height, 70);
    // Height depends on the number of lines and the font's line height, not on the glyphs, so
    // longer text widens the label and only the newline below makes it taller.
    l->setString("100%");
    EXPECT_GT(l->contentSize().width, small.width);
    EXPECT_EQ(l->contentSize().height, small.height);
    l->setString("10\n0%");
    EXPECT_GT(l->contentSize().height, small.height);

    l->setTextColor({235, 0, 0, 255});
    l->enableBold();
    l->enableShadow({0, 0, 0, 255}, {2, -2});
    l->enableItalics();
    l->enableOutline({255, 210, 110, 255}, 2);
    EXPECT_EQ(l->textColor(), (Color4B{235, 0, 0, 255}));
    EXPECT_TRUE(l->bold() && l->italics() && l->hasShadow() && l->hasOutline());
    EXPECT_EQ(l->shadowOffset(), (Size{2, -2}));
    EXPECT_EQ(l->outlineColor(), (Color4B{255, 210, 110, 255}));
    EXPECT_EQ(l->outlineWidth(), 2);
    // Bold, italics, shadow and outline are kept beside the font and must not change its file or
    // size.
    EXPECT_EQ(l->fontFile(), "QVXHORROR3D.otf");
    EXPECT_EQ(l->fontSize(), 70.0f);
}

// Labels keep the advances they have measured; the sizes must be those a fresh FreeType face
// gives, whatever was measured before and in whatever order.
TEST_F(Labels, MeasuringAgainGivesWhatAFreshFaceGives) {
    if (!assets().fileExists("QVXHORROR3D.otf")) GTEST_SKIP() << "no free font was installed for the pack";
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    ASSERT_EQ(FT_New_Face(lib, assets().fullPath("QVXHORROR3D.otf").c_str(), 0, &face), 0);
    // UTF-8 as labels read it: a broken sequence is U+FFFD, one byte at a time.
    auto next = [](const std::string& s, size_t& i) -> uint32_t {
        const auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes, and 0xE2
        // >> 4 is 14, so three. A stray continuation byte or 0xFF matches nothing and gives 0.
        const size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // The mask drops the length bits, leaving 0x1F for two bytes, 0x0F for three and 0x07 for
        // four. For 0xC3 0x80 this gives 3, and the loop makes it (3 << 6) | 0, which is 0xC0.
        uint32_t c = len == 1 ? b : b & (0x7F >> len);
        for (size_t k = 1; len && k < len; ++k) {
            // Only the first byte is used up, so the next read starts at the byte after it. A text
            // that ends in 0xE2 0x82 therefore counts as two U+FFFD, not one.
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) { ++i; return 0xFFFD; }
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (len == 0) { ++i; return 0xFFFD; }
        i += len;
        return c;
    };
    // The text measured straight from the font, each time from the start.
    auto fresh = [&](const std::string& text, float size) {
        // The size is clamped and then rounded to whole pixels: 20.4 measures as 20 and 5000 as
        // 1000. A label must do the same to match.
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(std::clamp(size, 1.0f, 1000.0f))));
        double width = 0, line = 0;
        int lines = 1;
        for (size_t i = 0; i < text.size();) {
            const uint32_t c = next(text, i);
            // The width is that of the longest line, so a newline closes the current line and
            // starts again at 0. It adds no advance of its own.
            if (c == '\n') { ++lines; width = std::max(width, line); line = 0; continue; }
            // Advances come in 64ths of a pixel. A character the font lacks has index 0, whose
            // missing-glyph shape still adds its advance; a glyph that fails to load adds nothing.
            if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT) == 0) line += face->glyph->advance.x / 64.0;
        }
        // The last line has no newline to close it, so it is compared here.
        width = std::max(width, line);
        // Rounding up happens once, on the totals; rounding each glyph would make long texts too
        // wide. Empty text keeps the height of one line, because lines starts at 1.
        return Size{static_cast<float>(std::ceil(width)),
                    static_cast<float>(std::ceil(lines * (face->size->metrics.height / 64.0)))};
    };
    const std::vector<std::string> texts = {"0%", "100%", "10\n0%", "Play", "More Games", "",
                                            "\xC3\x80\xC3\xA9\xCE\xA9\xE2\x82\xAC", "\xFF broken \xE2\x82", "WWW\n\niii"};
    const std::vector<float> sizes = {15, 20.4f, 40, 70, 5000};
    // This one label takes every text in turn at size 40, so it measures with whatever it has
    // kept, while m below is new for each pair.
    Label* l = Label::createWithFont("QVXHORROR3D.otf", "", 40);
    for (int round = 0; round < 2; ++round) {
        for (size_t k = 0; k < sizes.size() * texts.size(); ++k) {
            // The second round goes backwards, so every advance is read after others were kept.
            const size_t i = round == 0 ? k : sizes.size() * texts.size() - 1 - k;
            // The index runs through all sizes for one text before the next text. With 5 sizes, i
            // = 7 means size 2 (40) and text 1 ("100%").
            const float size = sizes[i % sizes.size()];
            const std::string& text = texts[i / sizes.size()];
            Label* m = Label::createWithFont("QVXHORROR3D.otf", text, size);
            // The added space makes the next setString a real change, so the text is measured
            // again even when the label already held it.
            l->setString(text + " ");
            l->setString(text);
            SCOPED_TRACE("'" + text + "' at " + std::to_string(size) + ", round " + std::to_string(round));
            EXPECT_EQ(m->contentSize(), fresh(text, size));
            if (size == 40) {
                EXPECT_EQ(l->contentSize(), fresh(text, size));
            }
        }
    }
    // The face goes first: FT_Done_FreeType also destroys the faces still open, and closing one
    // after that would use freed memory.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

TEST_F(Labels, AMissingFontFallsBackAndSaysSoOnce) {
    // Four ways to have no usable font: a missing file by either create function, an empty name,
    // and a file that exists but holds plain text. Each must still give a label with some width,
    // even for broken UTF-8.
    Label* a = Label::createWithFont("no_such_font.otf", "366", 15);
    Label* b = Label::createWithSystemFont("36.6", "no_such_font.otf", 20);
    Label* c = Label::createWithFont("", "\xff\xfe broken utf-8", 12);
    Label* d = Label::createWithFont(writeFile("not_a_font.ttf", "plain text, not a font"), "x", 12);
    for (Label* l : {a, b, c, d}) {
        EXPECT_TRUE(l->usesFallbackFont());
        EXPECT_GT(l->contentSize().width, 0);
    }
    EXPECT_EQ(logsMentioning("no_such_font.otf") >= 1, true);
    // The count is taken after all four labels. Another text and size with the same missing font
    // must add no line, so the report goes by font and not by label.
    const int lines = static_cast<int>(logs.size());
    Label::createWithFont("no_such_font.otf", "again", 30);
    EXPECT_EQ(static_cast<int>(logs.size()), lines);   // said once per font
}

class Clipping : public MediaTest {};

TEST_F(Clipping, APaintedStencilShowsExactlyWhereItWasPainted) {
    DrawNode* paint = DrawNode::create();
    ClippingNode* clip = ClippingNode::create(paint);
    scene->addChild(clip);
    EXPECT_FALSE(clip->showsThrough({300, 500}));
    // A radius of 30 around x = 300 reaches 330, so 329 shows and 331 does not.
    paint->drawDot({300, 500}, 30, Color4F::white());
    EXPECT_TRUE(clip->showsThrough({300, 500}));
    EXPECT_TRUE(clip->showsThrough({329, 500}));
    EXPECT_FALSE(clip->showsThrough({331, 500}));
    clip->setInverted(true);
    EXPECT_FALSE(clip->showsThrough({300, 500}));
    EXPECT_TRUE(clip->showsThrough({400, 500}));
    paint->clear();
    EXPECT_TRUE(clip->showsThrough({300, 500}));   // inverted with an empty stencil: all of it shows
    clip->setInverted(false);
    EXPECT_FALSE(clip->showsThrough({300, 500}));
}

TEST_F(Clipping, AStencilOutsideTheGraphMovesWithTheClippingNodeAndRunsItsActions) {
    DrawNode* paint = DrawNode::create();
    ClippingNode* clip = ClippingNode::create(paint);
    scene->addChild(clip);
    clip->setPosition({100, 0});
    paint->drawDot({0, 0}, 10, Color4F::white());
    EXPECT_TRUE(clip->showsThrough({100, 0}));
    // The scale doubles the radius from 10 to 20, so the dot around x = 100 now reaches 120 and
    // takes in 119.
    paint->setScale(2);
    EXPECT_TRUE(clip->showsThrough({119, 0}));
    // The stencil has no parent, so it gets its actions only through the clipping node. The move
    // by 50 brings the dot's centre from 100 to 150.
    paint->runAction(act::moveBy(0.5f, {50, 0}));
    frames(30);
    EXPECT_TRUE(clip->showsThrough({150, 0}));
    // Removing the clipping node may free it and let go of its stencil; this reference keeps paint
    // alive for the check that follows.
    Ref<DrawNode> keep(paint);
    clip->removeFromParent();
    EXPECT_FALSE(paint->isRunning());   // it left the scene with its clipping node
}

TEST_F(Clipping, ASpriteStencilCountsOnItsBoxOnlyWhileShown) {
    assets().addImage("lens_100x100.png", {100, 100});
    Sprite* lens = Sprite::create("lens_100x100.png");
    lens->setPosition({384, 504});
    lens->setVisible(false);
    scene->addChild(lens);
    ClippingNode* clip = ClippingNode::create(lens);
    clip->setAlphaThreshold(0.2f);
    scene->addChild(clip);
    EXPECT_FALSE(clip->showsThrough({384, 504}));
    lens->setVisible(true);
    EXPECT_TRUE(clip->showsThrough({384, 504}));
    // The 100 by 100 lens around (384, 504) spans 334 to 434 across and 454 to 554 up. This point
    // is its very corner, and the edge counts as inside.
    EXPECT_TRUE(clip->showsThrough({334, 454}));
    EXPECT_FALSE(clip->showsThrough({384, 600}));
    // The box now spans 530 to 630 up, which takes in 600. The clipping node follows the lens
    // where it is now, not where it was when the node was made.
    lens->setPosition({384, 580});
    EXPECT_TRUE(clip->showsThrough({384, 600}));
}

TEST_F(Clipping, TheAlphaThresholdDropsFaintDots) {
    DrawNode* paint = DrawNode::create();
    ClippingNode* clip = ClippingNode::create(paint);
    scene->addChild(clip);
    paint->drawDot({10, 10}, 5, Color4F{1, 1, 1, 0.1f});
    paint->drawDot({50, 10}, 5, Color4F{1, 1, 1, 0.5f});
    EXPECT_TRUE(clip->showsThrough({10, 10}));   // threshold 1: no alpha test
    // The threshold is applied when asking, not when drawing: the stored dot of alpha 0.1 falls
    // below 0.2 and stops counting, while the one of 0.5 stays.
    clip->setAlphaThreshold(0.2f);
    EXPECT_FALSE(clip->showsThrough({10, 10}));
    EXPECT_TRUE(clip->showsThrough({50, 10}));
    paint->drawDot({90, 10}, -3, Color4F::white());   // nothing to draw
    // A NaN centre and a negative radius are turned away when drawn, so the list still holds just
    // the two dots from above.
    paint->drawDot({NAN, 10}, 3, Color4F::white());
    EXPECT_EQ(paint->dots().size(), 2u);
}

// A stencil that skips covered dots keeps exactly the dots a plain check against every kept
// dot keeps: dots on and across cell edges, two radii and two colours, negative and far-out
// places, and the same again after a clear (the cells keep their room).
TEST_F(Clipping, SkippingCoveredDotsKeepsWhatAPlainCheckKeeps) {
    // Centres are drawn from lo to hi on both axes. A step above 0 snaps them to a grid; 0 leaves
    // them where they fall.
    struct Case { const char* what; float lo, hi; float step; };
    const Case cases[] = {
        {"dense, a quarter unit apart", -6, 6, 0.25f},
        {"on cell edges, half a unit apart", -20, 20, 0.5f},
        {"scattered over the canvas", -50, 800, 0},
        {"far out, beyond the cells", 1.048e6f, 1.049e6f, 0},
        {"far out, negative", -3e7f, -3e7f + 40, 0},
    };
    const Color4F colours[] = {Color4F::white(), Color4F{1, 1, 1, 0.5f}};
    const float radii[] = {12, 13};
    // The fixed seed gives the same dots on each run, so a failure can be repeated.
    std::mt19937 rng(20261227);
    DrawNode* paint = DrawNode::create();
    paint->setSkipCovered(true);
    scene->addChild(paint);
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            paint->clear();
            std::vector<DrawNode::Dot> kept;
            std::uniform_real_distribution<float> at(c.lo, c.hi);
            std::uniform_real_distribution<float> jitter(-0.52f, 0.52f);
            for (int n = 0; n < 4000; ++n) {
                Vec2 p{at(rng), at(rng)};
                // Snapping puts dots exactly on shared edges: with a step of 0.5, 3.3 becomes
                // round(6.6) * 0.5, which is 3.5.
                if (c.step > 0) p = {std::round(p.x / c.step) * c.step, std::round(p.y / c.step) * c.step};
                if (!kept.empty() && n % 3 == 0) {   // right next to a kept dot, in reach or just out of it
                    const Vec2 q = kept[rng() % kept.size()].centre;
                    // The jitter goes up to 0.52 on each axis, just past the reach of 0.5, so dots
                    // fall on both sides of the limit. Near -3e7 floats lie 2 apart, so the jitter
                    // rounds away and the dot repeats q exactly.
                    p = {q.x + jitter(rng), q.y + jitter(rng)};
                }
                const DrawNode::Dot d{p, radii[rng() % 2], colours[rng() % 2]};
                // A dot is covered when a kept one of equal radius and colour lies within half a
                // unit, plus a little slack for rounding. A dot at (1, 1) covers (1.5, 1), at
                // distance 0.5, but not (1.5, 1.5), at about 0.707.
                const bool covered = std::any_of(kept.begin(), kept.end(), [&](const DrawNode::Dot& e) {
                    const float dx = e.centre.x - d.centre.x, dy = e.centre.y - d.centre.y;
                    return e.radius == d.radius && e.color == d.color && dx * dx + dy * dy <= (0.5f + 1e-3f) * (0.5f + 1e-3f);
                });
                // Only kept dots cover others. If skipped ones counted too, a chain of close dots
                // could vanish after the first and leave a gap in the stroke.
                if (!covered) kept.push_back(d);
                // Every dot is handed over, covered or not, as the node has to do the skipping
                // itself.
                paint->drawDot(d.centre, d.radius, d.color);
            }
            // This must stop the test on a mismatch, since the loop below indexes both lists by
            // kept's size. It also expects the same order and unrounded centres.
            ASSERT_EQ(paint->dots().size(), kept.size());
            for (size_t i = 0; i < kept.size(); ++i) {
                EXPECT_EQ(paint->dots()[i].centre.x, kept[i].centre.x);
                EXPECT_EQ(paint->dots()[i].centre.y, kept[i].centre.y);
            }
        }
    }
    // Without skipping, every dot is kept.
    paint->clear();
    paint->setSkipCovered(false);
    for (int n = 0; n < 10; ++n) paint->drawDot({5, 5}, 12, Color4F::white());
    EXPECT_EQ(paint->dots().size(), 10u);
}

// However the clipping node is placed (squeezed under a banner about its foot, its stencil in
// the graph scaled and moved, on frames of other shapes that stretch the canvas unevenly), a dot
// centred outside the visible box draws no pixel and shows nowhere on the canvas, one centred on
// the canvas's edge does, and the box holds the canvas and reaches at most two radii past it.
TEST_F(Clipping, ADotShowsOnTheWindowOnlyFromWithinItsVisibleBox) {
    const std::string white = (dir / "white.png").string();
    ASSERT_TRUE(writePng(Frame(4, 4, {255, 255, 255, 255}), white));
    // The frame sets how the 768 by 1024 canvas is stretched: 540 by 960 scales it by about 0.70
    // across and 0.94 up. With inGraph the stencil is also a child of the layer and takes its
    // place from there.
    struct Case { const char* what; Size frame; float squeeze; bool inGraph; float scale; Vec2 at; };
    const Case cases[] = {
        {"plain", {768, 1024}, 1, false, 1, {0, 0}},
        {"squeezed under a banner", {768, 1024}, 0.8f, false, 1, {0, 0}},
        {"a frame of half the size", {384, 512}, 0.9f, false, 1, {0, 0}},
        {"a tall frame", {540, 960}, 0.9f, false, 1, {0, 0}},
        {"a wide frame, squeezed", {512, 384}, 0.8f, false, 1, {0, 0}},
        {"a stencil in the graph, scaled and moved", {768, 1024}, 0.9f, true, 2, {100, 50}},
    };
    const float r = 15;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director().setFrameSize(c.frame);
        Node* layer = Node::create();
        layer->setContentSize({768, 1024});
        // The anchor at the middle of the foot keeps y = 0 in place while the squeeze pulls the
        // top down: at 0.8 a height of 1024 becomes 819.2.
        layer->setAnchorPoint({0.5f, 0});
        layer->setPosition({384, 0});
        layer->setScaleY(c.squeeze);
        scene->addChild(layer);
        DrawNode* paint = DrawNode::create();
        paint->setScale(c.scale);
        paint->setPosition(c.at);
        ClippingNode* clip = ClippingNode::create(paint);
        layer->addChild(clip);
        if (c.inGraph) layer->addChild(paint);
        Sprite* cover = Sprite::create(white);   // shows wherever the stencil lets it
        // The 4 by 4 image has to cover the whole canvas even when squeezed, so that the stencil
        // alone decides which pixels change.
        cover->setScale(1000);
        cover->setPosition({384, 512});
        clip->addChild(cover);
        // The stencil is still empty here, so this frame is what the window looks like when no dot
        // shows.
        const Frame empty = renderRunningScene();

        // A stencil outside the graph has no parent, so its own conversion ends at the clipping
        // node and that node's must be applied first. A stencil in the graph converts through its
        // own parents.
        auto local = [&](Vec2 world) {
            return c.inGraph ? paint->convertToNodeSpace(world) : paint->convertToNodeSpace(clip->convertToNodeSpace(world));
        };
        // This is the reverse of local, so the two conversions run in the opposite order.
        auto world = [&](Vec2 in) { return c.inGraph ? paint->convertToWorldSpace(in) : clip->convertToWorldSpace(paint->convertToWorldSpace(in)); };
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;   // the canvas in the stencil's space
        // The placements only scale and move, so the corners bound the whole canvas. At a squeeze
        // of 0.8 the top, 1024, lies at 1280 in the stencil's space.
        for (Vec2 corner : {Vec2{0, 0}, Vec2{768, 0}, Vec2{0, 1024}, Vec2{768, 1024}}) {
            const Vec2 p = local(corner);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        const auto box = clip->visibleDotBox(r);
        ASSERT_TRUE(box.has_value());
        // The box must reach at least one radius past the canvas, because a dot centred that close
        // can still touch it. A smaller box would lose dots that show.
        EXPECT_LE(box->minX(), x0 - r);
        EXPECT_LE(box->minY(), y0 - r);
        EXPECT_GE(box->maxX(), x1 + r);
        EXPECT_GE(box->maxY(), y1 + r);
        // The box must not be too generous either: with r = 15 it may lie at most 32 units outside
        // the canvas, two radii and 2 units of slack.
        EXPECT_GE(box->minX(), x0 - 2 * r - 2);
        EXPECT_GE(box->minY(), y0 - 2 * r - 2);
        EXPECT_LE(box->maxX(), x1 + 2 * r + 2);
        EXPECT_LE(box->maxY(), y1 + 2 * r + 2);

        // Clearing first leaves a single dot in the stencil, so any changed pixel comes from that
        // dot.
        auto drawOnly = [&](Vec2 centre) {
            paint->clear();
            paint->drawDot(centre, r, Color4F::white());
            return renderRunningScene();
        };
        const Vec2 mid{(x0 + x1) / 2, (y0 + y1) / 2};
        // The values of t place a dot at both ends and the middle of each side, a quarter unit
        // outside the box, so the corners are tried as well.
        for (float t : {0.0f, 0.5f, 1.0f}) {
            const Vec2 outside[] = {{box->minX() - 0.25f, box->minY() + t * box->size.height},
                                    {box->maxX() + 0.25f, box->minY() + t * box->size.height},
                                    {box->minX() + t * box->size.width, box->minY() - 0.25f},
                                    {box->minX() + t * box->size.width, box->maxY() + 0.25f}};
            for (Vec2 p : outside) {
                SCOPED_TRACE(::testing::Message() << "a dot at " << p.x << ", " << p.y);
                EXPECT_TRUE(drawOnly(p).pixels == empty.pixels) << "no pixel drawn";
                const Vec2 w = world(p);
                // Clamping gives the canvas point nearest to the dot's centre, the first one the
                // dot would reach. If that point does not show, no other does.
                EXPECT_FALSE(clip->showsThrough({std::clamp(w.x, 0.0f, 768.0f), std::clamp(w.y, 0.0f, 1024.0f)}));
            }
        }
        // A dot centred on the canvas's edge has half of itself inside, so the frame must change.
        // This also proves that the equal frames above do not come from a stencil that never
        // draws.
        for (Vec2 edge : {Vec2{x0, mid.y}, Vec2{x1, mid.y}, Vec2{mid.x, y0}, Vec2{mid.x, y1}}) {
            SCOPED_TRACE(::testing::Message() << "a dot at " << edge.x << ", " << edge.y);
            EXPECT_FALSE(drawOnly(edge).pixels == empty.pixels) << "drawn on the window";
        }
        // The layer takes its cover and stencil along; left in place, they would show up in the
        // next case's empty frame.
        layer->removeFromParent();
    }
    // No stencil, or one flattened to a line, shows nothing at all.
    director().setFrameSize({768, 1024});
    EXPECT_FALSE(ClippingNode::create()->visibleDotBox(r).has_value());
    DrawNode* flat = DrawNode::create();
    flat->setScaleY(0);
    EXPECT_FALSE(ClippingNode::create(flat)->visibleDotBox(r).has_value());
}

TEST_F(Clipping, ARenderTextureKeepsWhatWasDrawnIntoIt) {
    assets().addImage("xray_100x200.png", {100, 200});
    RenderTexture* canvas = RenderTexture::create(768, 1024);
    canvas->setPosition({384, 512});
    scene->addChild(canvas);
    Sprite* picture = Sprite::create("xray_100x200.png");
    picture->setPosition({372, 621});
    picture->setVisible(false);
    scene->addChild(picture);

    canvas->begin();
    canvas->draw(picture);   // hidden: draws nothing
    canvas->end();
    EXPECT_FALSE(canvas->holds({372, 621}));

    picture->setVisible(true);
    canvas->begin();
    canvas->draw(picture);
    canvas->end();
    // The texture keeps the drawing as it was at draw time, so hiding and moving the sprite must
    // change nothing in it. The 100 by 200 picture was drawn around (372, 621), which makes (322,
    // 521) its corner.
    picture->setVisible(false);
    picture->setPosition({100, 100});
    EXPECT_TRUE(canvas->holds({372, 621}));
    EXPECT_TRUE(canvas->holds({322, 521}));
    EXPECT_FALSE(canvas->holds({100, 100}));
    ASSERT_EQ(canvas->marks().size(), 1u);
    EXPECT_EQ(canvas->marks()[0].what, "xray_100x200.png");

    canvas->draw(picture);   // outside begin/end: ignored
    EXPECT_EQ(canvas->marks().size(), 1u);
    canvas->begin();          // without clearing: the old drawing stays
    picture->setVisible(true);
    for (int i = 0; i < 1000; ++i) canvas->draw(picture);   // the same drawing again adds nothing
    canvas->end();
    // One mark is left from the first place and one added for the new place, however many times it
    // is drawn there. Drawing a still picture on every frame thus does not make the list grow.
    EXPECT_EQ(canvas->marks().size(), 2u);
    EXPECT_TRUE(canvas->holds({372, 621}));
    EXPECT_TRUE(canvas->holds({100, 100}));
    canvas->clear({0, 0, 0, 0});
    EXPECT_FALSE(canvas->holds({372, 621}));
    // Clearing to an opaque colour fills the texture, so even a point where nothing was drawn
    // holds something; the clear to alpha 0 above empties it.
    canvas->beginWithClear({0, 0, 0, 1});
    canvas->end();
    EXPECT_TRUE(canvas->holds({5, 5}));
}

TEST_F(Clipping, ARenderTextureInsideAClippingNodeShowsOnlyInsideTheLens) {
    // The x-ray: what shows is what the texture holds where the lens lets it through.
    assets().addImage("lens_100x100.png", {100, 100});
    assets().addImage("xray_300x300.png", {300, 300});
    Sprite* lens = Sprite::create("lens_100x100.png");
    lens->setPosition({384, 504});
    scene->addChild(lens);
    ClippingNode* clip = ClippingNode::create(lens);
    clip->setAlphaThreshold(0.2f);
    scene->addChild(clip);
    RenderTexture* canvas = RenderTexture::create(768, 1024);
    canvas->setPosition({384, 512});
    clip->addChild(canvas);
    Sprite* picture = Sprite::create("xray_300x300.png");
    picture->setPosition({384, 504});
    scene->addChild(picture);
    canvas->begin();
    canvas->draw(picture);
    canvas->end();
    // Neither node knows the answer alone: the clip knows the lens and the texture knows the
    // picture, so a point is seen only when both agree.
    auto seen = [&](Vec2 p) { return clip->showsThrough(p) && canvas->holds(p); };
    EXPECT_TRUE(seen({384, 504}));
    EXPECT_FALSE(seen({500, 504}));   // on the picture, outside the lens
    // The picture spans 234 to 534 across, so the texture held x = 500 all along. The lens now
    // spans 450 to 550 and uncovers it without any new drawing.
    lens->setPosition({500, 504});
    EXPECT_TRUE(seen({500, 504}));
}

class Buttons : public MediaTest {
protected:
    void SetUp() override {
        // The base comes first, since the steps below already use its scene and assets().
        MediaTest::SetUp();
        assets().addImage("yes_200x90.png", {200, 90});
        assets().addImage("yes_pressed_210x95.png", {210, 95});
        assets().addImage("yes_off.png", {200, 90});
        layer = Layer::create();
        scene->addChild(layer);
        // A listener below the button that hears whatever reaches it.
        auto* l = TouchListener::create();
        l->onBegan = [this](Touch*) {
            ++below;
            return true;
        };
        layer->addTouchListener(l);
    }
    // Adds a button around (130, 100), which spans 30 to 230 across and 55 to 145 up. The high
    // global Z puts it ahead of the layer's listener, so it gets the touch first. Its handler
    // records the events and senders for the test to compare.
    Button* button(const std::string& pressed = "") {
        Button* b = Button::create("yes_200x90.png", pressed);
        b->setPosition({130, 100});
        b->setGlobalZ(100);
        b->addTouchEventListener([this](Object* sender, TouchEventType t) {
            events.push_back(t);
            senders.push_back(sender);
        });
        layer->addChild(b);
        return b;
    }
    Layer* layer = nullptr;
    int below = 0;
    std::vector<TouchEventType> events;
    std::vector<Object*> senders;
};

TEST_F(Buttons, ATouchOnTheButtonIsReportedAndSwallowed) {
    Button* b = button();
    zvtest::press({130, 100});
    EXPECT_TRUE(b->isPressed());
    zvtest::move({140, 110});
    zvtest::release({140, 110});
    EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved, TouchEventType::Ended}));
    EXPECT_EQ(senders[0], b);
    // The layer's listener lies under the same point and would have counted the touch if the
    // button had let it through.
    EXPECT_EQ(below, 0);
    EXPECT_FALSE(b->isPressed());
    zvtest::tap({500, 500});   // beside it: the listener below hears it
    EXPECT_EQ(below, 1);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(Buttons, ReleasingOutsideCancelsAndThePressedImageShowsWhileHeld) {
    Button* b = button("yes_pressed_210x95.png");
    zvtest::press({130, 100});
    EXPECT_EQ(b->texture(), "yes_pressed_210x95.png");
    // The finger is still down but has left the button, so the normal image returns before the
    // release.
    zvtest::move({600, 600});
    EXPECT_EQ(b->texture(), "yes_200x90.png");
    // Letting go outside ends in Cancelled rather than Ended, so a handler that acts on Ended does
    // nothing.
    zvtest::release({600, 600});
    EXPECT_EQ(events.back(), TouchEventType::Cancelled);
}

TEST_F(Buttons, DisabledOrHiddenButtonsTakeNothing) {
    Button* b = button();
    b->setEnabled(false);
    zvtest::tap({130, 100});
    EXPECT_TRUE(events.empty());
    // A disabled button does not swallow the touch either: it goes on to the listener below.
    EXPECT_EQ(below, 1);
    b->setEnabled(true);
    // The button itself stays visible and enabled here; hiding its parent is enough to keep
    // touches from it.
    layer->setVisible(false);
    zvtest::tap({130, 100});
    EXPECT_TRUE(events.empty());
    layer->setVisible(true);
    b->setPosition({10000, 10000});   // parked
    zvtest::tap({130, 100});
    EXPECT_TRUE(events.empty());
}

TEST_F(Buttons, AHandlerMayRemoveItsButtonOrReplaceTheScene) {
    Button* b = button();
    b->addTouchEventListener([](Object* sender, TouchEventType t) {
        // The button leaves its parent while its own event is still being delivered, so the
        // dispatch has to cope with that and with the release that follows.
        if (t == TouchEventType::Began) static_cast<Node*>(sender)->removeFromParent();
    });
    zvtest::press({130, 100});
    zvtest::release({130, 100});
    frames(1);
    Button* c = button();
    c->addTouchEventListener([](Object*, TouchEventType t) {
        // The scene is replaced from inside the touch, with the release of the tap still to come;
        // the frames below let the change take effect.
        if (t == TouchEventType::Began) director().replaceScene(Scene::create());
    });
    zvtest::tap({130, 100});
    frames(2);
    // The old scene may be gone by now, so its pointer is only compared and never followed.
    EXPECT_NE(director().runningScene(), scene);
}

}  // namespace
