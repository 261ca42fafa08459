// Scene graph: ownership, order, boxes, conversions, sprite sizes.
#include <cmath>
#include <filesystem>
#include <fstream>

#include <png.h>

#include "engine_fixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

// Tests build small trees, set transforms, tags or images, and read back order, boxes and
// reference counts. Touch tests follow a point from window pixels with y down, through design
// units with y up, into a node's own space. Asset tests write files to a temporary directory,
// point the asset root there, query sizes and lengths, and delete the directory. The screen
// rectangle test has no fixture, so it launches and resets the director itself.
class SceneGraph : public EngineTest {};

void writePng(const std::string& path, int w, int h) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // A fatal assertion leaves only this helper; the calling test goes on, already marked as
    // failed. It also requires the helper to return void.
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Eight-bit grey takes one byte per pixel, so a row is w bytes. The same row is written h
    // times.
    std::vector<png_byte> row(static_cast<size_t>(w), 128);
    for (int y = 0; y < h; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

TEST_F(SceneGraph, CreatedNodesLiveUntilTheFrameEndsUnlessKept) {
    Node* kept = node();
    // Never added to a parent, so after the pool lets go the Ref alone keeps it alive.
    Ref<Node> held(Node::create());
    EXPECT_GT(autoreleasePoolSize(), 0);
    director().step();
    EXPECT_EQ(autoreleasePoolSize(), 0);
    EXPECT_EQ(kept->referenceCount(), 1);     // the parent's reference only
    EXPECT_EQ(held->referenceCount(), 1);     // the Ref's
    kept->setTag(7);
    EXPECT_EQ(scene->childByTag(7), kept);
}

TEST_F(SceneGraph, DefaultsOfNodesSpritesAndLayers) {
    Node* n = Node::create();
    EXPECT_EQ(n->tag(), -1);
    EXPECT_EQ(n->anchorPoint(), Vec2(0, 0));
    EXPECT_EQ(n->opacity(), 255);
    Sprite* s = Sprite::create("box_100x50.png");
    EXPECT_EQ(s->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->contentSize(), Size(100, 50));
    Layer* l = Layer::create();
    EXPECT_EQ(l->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(l->ignoresAnchorForPosition());
    EXPECT_EQ(l->contentSize(), Size(768, 1024));
    // The anchor is (0.5, 0.5), yet the box starts at the origin because the layer ignores it for
    // position. Otherwise it would start at (-384, -512).
    EXPECT_EQ(l->boundingBox(), Rect(0, 0, 768, 1024));
}

// Compares without tolerance. A scale rebuilt from other values, or an opacity kept as a fraction
// and cut down, could come back one step off.
TEST_F(SceneGraph, ScaleYReadsBackExactlyAndOpacityIsAnExactInteger) {
    Node* n = Node::create();
    n->setScale(0.3f, 0.7f);
    EXPECT_EQ(n->scaleY(), 0.7f);
    n->setScaleY(0.123456f);
    EXPECT_EQ(n->scaleY(), 0.123456f);
    n->setOpacity(254);
    EXPECT_EQ(n->opacity(), 254);
}

TEST_F(SceneGraph, ChildrenSortByLocalZThenInsertionOrder) {
    Node* a = Node::create(); Node* b = Node::create(); Node* c = Node::create(); Node* d = Node::create();
    scene->addChild(a, 1);
    scene->addChild(b, 0);
    scene->addChild(c, 1);
    scene->addChild(d, -1);
    EXPECT_EQ(scene->children(), (std::vector<Node*>{d, b, a, c}));
    b->setLocalZ(5);   // changed at run time
    EXPECT_EQ(scene->children(), (std::vector<Node*>{d, a, c, b}));
    // d was added after a and c, so at z 1 it goes behind both, while b at 5 stays last.
    d->setLocalZ(1);   // ties keep insertion order
    EXPECT_EQ(scene->children(), (std::vector<Node*>{a, c, d, b}));
}

TEST_F(SceneGraph, RemovedChildStopsItsActionsAndTimers) {
    Node* n = node();
    n->runAction(act::moveBy(1, {10, 0}));
    int calls = 0;
    n->schedule("tick", [&](float) { ++calls; });
    // Keeps the node alive after its parent lets go. The silent timer is then due to the removal
    // itself and not to the node's destruction.
    Ref<Node> keep(n);
    n->removeFromParent();
    EXPECT_EQ(n->runningActionCount(), 0);
    EXPECT_FALSE(n->isScheduled("tick"));
    EXPECT_FALSE(n->isRunning());
    director().stepFrames(3);
    EXPECT_EQ(calls, 0);
}

// One row of the box table: node settings and the box expected in the parent's space. Rotation is
// in degrees, clockwise when positive, and the text names the row in failures.
struct BoxCase {
    const char* what;
    Size content;
    Vec2 anchor;
    Vec2 position;
    float sx, sy, rotation;
    Rect expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BoxCase.
// Without it a failing row would print as raw bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.what; }

class Boxes : public EngineTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(Boxes, BoxIsTheHullAfterAnchorScaleAndRotation) {
    const BoxCase& c = GetParam();
    Node* n = Node::create();
    n->setContentSize(c.content);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScale(c.sx, c.sy);
    n->setRotation(c.rotation);
    const Rect b = n->boundingBox();
    EXPECT_NEAR(b.minX(), c.expected.minX(), 1e-3) << c.what;
    EXPECT_NEAR(b.minY(), c.expected.minY(), 1e-3) << c.what;
    EXPECT_NEAR(b.size.width, c.expected.size.width, 1e-3) << c.what;
    EXPECT_NEAR(b.size.height, c.expected.size.height, 1e-3) << c.what;
}

// About 141.42, so the centred square's box runs from -70.71 to 70.71 on both axes.
const float kDiag = 100 * std::sqrt(2.0f);   // a 100 x 100 square turned by 45 degrees

INSTANTIATE_TEST_SUITE_P(Table, Boxes, ::testing::Values(
    BoxCase{"plain, anchor lower left", {100, 50}, {0, 0}, {10, 20}, 1, 1, 0, {10, 20, 100, 50}},
    BoxCase{"centred", {100, 50}, {0.5f, 0.5f}, {662, 146}, 1, 1, 0, {612, 121, 100, 50}},
    BoxCase{"anchor (0, 0.9)", {100, 50}, {0, 0.9f}, {0, 0}, 1, 1, 0, {0, -45, 100, 50}},
    BoxCase{"scaled about the anchor", {100, 50}, {0.5f, 0.5f}, {0, 0}, 2, 0.5f, 0, {-100, -12.5f, 200, 25}},
    BoxCase{"mirrored by a negative scale", {100, 50}, {0, 0}, {0, 0}, -1, 1, 0, {-100, 0, 100, 50}},
    BoxCase{"scale 0 is a point", {100, 50}, {0.5f, 0.5f}, {30, 40}, 0, 0, 0, {30, 40, 0, 0}},
    BoxCase{"quarter turn clockwise about lower left", {100, 50}, {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
    BoxCase{"half turn, centred", {100, 50}, {0.5f, 0.5f}, {0, 0}, 1, 1, 180, {-50, -25, 100, 50}},
    BoxCase{"45 degrees, centred", {100, 100}, {0.5f, 0.5f}, {0, 0}, 1, 1, 45, {-kDiag / 2, -kDiag / 2, kDiag, kDiag}},
    BoxCase{"-180 equals 180", {100, 50}, {0.5f, 0.5f}, {5, 5}, 1, 1, -180, {-45, -20, 100, 50}}));

// Both edges belong to the rectangle, so touching counts as meeting and a box without size can
// still hit something.
TEST_F(SceneGraph, RectanglesIncludeTheirEdges) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains({10, 10}));
    EXPECT_TRUE(r.contains({0, 5}));
    EXPECT_FALSE(r.contains({10.01f, 5}));
    EXPECT_TRUE(r.intersects(Rect(10, 10, 5, 5)));   // corners touch
    EXPECT_TRUE(Rect(3, 3, 0, 0).intersects(Rect(3, 3, 0, 0)));   // two zero-size boxes meet
    EXPECT_TRUE(Rect(5, 5, 0, 0).intersects(r));
    EXPECT_FALSE(r.intersects(Rect(10.5f, 0, 1, 1)));
}

// Neither visibility nor opacity enters the box: the centred 20 x 40 sprite at (100, 100) starts
// at (90, 80).
TEST_F(SceneGraph, HiddenAndTransparentNodesKeepTheirBoxes) {
    Sprite* s = Sprite::create("box_20x40.png");
    s->setPosition({100, 100});
    s->setVisible(false);
    s->setOpacity(0);
    EXPECT_EQ(s->boundingBox(), Rect(90, 80, 20, 40));
}

TEST_F(SceneGraph, TouchUnderALayerSqueezedAboutItsBottomCentre) {
    // A 1080 x 1920 window, a layer squeezed by 0.9 about (0.5, 0): the bottom stays, the top comes down.
    director().setFrameSize({1080, 1920});
    Layer* l = Layer::create();
    l->setAnchorPoint({0.5f, 0});
    l->setScaleY(0.9f);
    scene->addChild(l);
    Vec2 view{540, 960};   // window centre, pixels, y down
    // Each axis is stretched on its own: 540 / 1080 x 768 = 384, and y is flipped, (1 - 960 /
    // 1920) x 1024 = 512.
    Vec2 design = director().viewToDesign(view);
    EXPECT_NEAR(design.x, 384, 1e-3);
    EXPECT_NEAR(design.y, 512, 1e-3);
    Vec2 local = l->convertToNodeSpace(design);
    EXPECT_NEAR(local.x, 384, 1e-3);
    // Undoing the squeeze divides by it: 512 / 0.9 is about 568.9. The anchor's y of 0 adds no
    // offset, and x is not scaled.
    EXPECT_NEAR(local.y, 512 / 0.9f, 1e-2);
    // The window's top edge maps to 1024 / 0.9 in the layer, its bottom edge to 0.
    EXPECT_NEAR(l->convertToNodeSpace(director().viewToDesign({0, 0})).y, 1024 / 0.9f, 1e-2);
    EXPECT_NEAR(l->convertToNodeSpace(director().viewToDesign({0, 1920})).y, 0, 1e-3);
    // And back.
    Vec2 world = l->convertToWorldSpace(local);
    EXPECT_NEAR(world.y, 512, 1e-3);

    Vec2 got;
    auto* tl = TouchListener::create();
    tl->onBegan = [&](Touch* t) { got = l->convertTouchToNodeSpace(t); return true; };
    l->addTouchListener(tl);
    // Takes window pixels, unlike the design point used above, so this checks the whole path from
    // window to layer in one go.
    director().touchBegan(0, view);
    EXPECT_NEAR(got.y, 512 / 0.9f, 1e-2);
}

TEST_F(SceneGraph, BannerSqueezeMapsTheBannersLowerEdgeToTheLayersTop) {
    // A 96-pixel banner on a 1920-pixel window: the layer is squeezed to 0.95 about (0.5, 0).
    director().setFrameSize({1080, 1920});
    Layer* l = Layer::create();
    scene->addChild(l);
    l->setAnchorPoint({0.5f, 0});
    // 96 / 1920 is 0.05, so the scale is 0.95. View y 96 becomes 0.95 x 1024 = 972.8 in design
    // units, and dividing by 0.95 gives the layer's top, 1024.
    l->setScaleY(1.0f - 96.0f / 1920.0f);
    struct { Vec2 view; Vec2 local; } cases[] = {
        {{540, 96}, {384, 1024}},      // just under the banner: the layer's top edge
        {{0, 1920}, {0, 0}},           // the window's lower left corner
        {{1080, 1008}, {768, 512}},    // halfway up the squeezed layer, right edge
    };
    for (auto& c : cases) {
        Vec2 got;
        auto* tl = TouchListener::create();
        tl->onBegan = [&](Touch* t) { got = l->convertTouchToNodeSpace(t); return true; };
        // The previous round's listener refers to a local that no longer exists, so it must go
        // before the next touch is sent.
        l->removeAllListeners();
        l->addTouchListener(tl);
        director().touchBegan(0, c.view);
        // Lifts the finger so that the next round can begin a new touch with the same id.
        director().touchEnded(0, c.view);
        EXPECT_NEAR(got.x, c.local.x, 1e-2) << c.view.x << "," << c.view.y;
        EXPECT_NEAR(got.y, c.local.y, 1e-2) << c.view.x << "," << c.view.y;
    }
}

TEST_F(SceneGraph, SpriteImageChangeResizesIt) {
    Sprite* s = Sprite::create("frame_1.png");
    EXPECT_EQ(s->contentSize(), Size(10, 10));
    s->setTexture("box_100x50.png");
    EXPECT_EQ(s->contentSize(), Size(100, 50));
    EXPECT_EQ(s->texture(), "box_100x50.png");
}

TEST_F(SceneGraph, ImageSizeComesFromPngHeaderThenManifestThenDefault) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("zv-assets-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The inner block closes the stream, so the manifest is fully on disk before the assets
        // look at it.
        std::ofstream m(dir / "manifest.tsv");
        m << "# kind\tname\t...\n";
        m << "image\tlisted.png\t30\t40\n";
        m << "image\treal.png\t1\t1\n";          // the file on disk wins over this line
        m << "sound\tboom.mp3\t2.5\n";
        m << "particle\tfire.plist\n";
        // Has no usable width and height. Such a line must not spoil what the others declare.
        m << "image\tbroken\tline\n";
    }
    writePng((dir / "real.png").string(), 7, 9);
    {
        std::ofstream f(dir / "broken.png", std::ios::binary);
        // Begins like a PNG signature but holds no header. The size must fall back to the default
        // and not come from the bytes that follow.
        f << "\x89PNG not really";
    }
    assets().setRoot(dir.string());
    EXPECT_EQ(assets().imageSize("real.png"), Size(7, 9));
    EXPECT_EQ(assets().imageSize("listed.png"), Size(30, 40));
    EXPECT_EQ(assets().imageSize("nowhere.png"), Size(64, 64));
    EXPECT_EQ(assets().imageSize("broken.png"), Size(64, 64));
    EXPECT_DOUBLE_EQ(assets().soundSeconds("boom.mp3"), 2.5);
    EXPECT_DOUBLE_EQ(assets().soundSeconds("silent.mp3"), 1.0);   // nowhere: the default
    EXPECT_TRUE(assets().isKnown("fire.plist"));
    EXPECT_FALSE(assets().isKnown("nowhere.png"));
    // The failed size request already put the name on the list, and asking isKnown did not add it
    // again. That is why the report below returns false.
    const auto missing = assets().missingReported();
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "nowhere.png"), 1);
    EXPECT_FALSE(assets().reportMissing("nowhere.png"));   // once per name
    fs::remove_all(dir);
}

#if ZV_TEST_HAVE_MPG123
TEST_F(SceneGraph, SoundLengthComesFromTheMp3FramesBeforeTheManifest) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("zv-mp3-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // 100 frames of MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 1152 samples each.
        std::ofstream f(dir / "beep.mp3", std::ios::binary);
        for (int i = 0; i < 100; ++i) {
            // A frame is 144 x 128000 / 44100 = 417.96 bytes, cut to 417. The string is built with
            // a length, so its zero bytes are written too.
            std::string frame(417, '\0');
            frame[0] = '\xff'; frame[1] = '\xfb'; frame[2] = '\x90'; frame[3] = '\x00';
            f << frame;
        }
        std::ofstream m(dir / "manifest.tsv");
        m << "sound\tbeep.mp3\t9\n";
    }
    assets().setRoot(dir.string());
    // 115200 samples last about 2.61 s, far from the manifest's 9, so the result shows which
    // source was used. The tolerance is a little more than one frame of 0.026 s.
    EXPECT_NEAR(assets().soundSeconds("beep.mp3"), 100 * 1152 / 44100.0, 0.03);
    fs::remove_all(dir);
}
#endif

TEST(ScreenRect, IconAdBoxOnATallWindow) {
    zvtest::freshLaunch({1080, 1920});
    // The point is the box's centre. Left is (80 - 50) x 1.40625 = 42.19 and top is (1024 - 995) x
    // 1.875 = 54.375. The size, 140.6 x 187.5, is cut down to whole pixels, not rounded.
    EXPECT_EQ(screenRectOf({80, 945}, {100, 100}), (PixelRect{42, 54, 140, 187}));
    EXPECT_EQ(screenRectOf({0, 0}, {0, 0}), (PixelRect{0, 1920, 0, 0}));
    director().reset();
}

// The box of a node that is not rotated is the very box the four corners give, down to the
// sign of a zero and the NaN of a broken size or scale.
TEST_F(SceneGraph, AnUnrotatedBoxIsTheHullOfItsFourCornersBitForBit) {
    struct Case { float sx, sy, w, h, ax, ay, px, py; bool ignoreAnchor; };
    const float inf = INFINITY, nan = NAN;
    const Case cases[] = {
        {1, 1, 100, 50, 0.5f, 0.5f, 384, 512, false},
        {-1, 1, 100, 50, 0.5f, 0.5f, 384, 512, false},       // flipped
        {1, -2, 100, 50, 0.25f, 1, -30, 7, false},
        {0, 1, 100, 50, 0.5f, 0.5f, 0, 0, false},            // squashed flat, at the origin
        {-0.0f, -0.0f, 0, 0, 0, 0, -0.0f, -0.0f, false},     // zeros of both signs
        {1, 1, 0, 0, 0, 0, -0.0f, 0, true},
        {0.3f, 1.7f, 33.3f, 12.1f, 0.1f, 0.9f, 1e-7f, -1e-7f, true},
        {1, 1, inf, 50, 0.5f, 0.5f, 10, 10, false},          // broken sizes and scales
        {1, 1, 100, inf, 0, 0, 10, 10, false},
        {nan, 1, 100, 50, 0.5f, 0.5f, 10, 10, false},
        {1, 1, nan, 50, 0.5f, 0.5f, 10, 10, false},
        {1e30f, 1e30f, 1e10f, 1e10f, 0.5f, 0.5f, 1, 1, false},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setScaleX(c.sx);
        n->setScaleY(c.sy);
        n->setContentSize({c.w, c.h});
        n->setAnchorPoint({c.ax, c.ay});
        n->setPosition({c.px, c.py});
        n->setIgnoreAnchorForPosition(c.ignoreAnchor);
        // The hull of the four corners, each placed as the node's transform places it.
        const double sx = n->scaleX(), sy = n->scaleY();
        // The matrix for a zero angle, with sine and cosine left as factors. The zero products
        // must not be simplified away: an infinite width times b is NaN, which reaches y as well,
        // and the minus sign decides the sign of a zero.
        const double a = 1 * sx, b = -0.0 * sx, cc = 0 * sy, d = 1 * sy;
        const Size cs = n->contentSize();   // as the node keeps them
        const Vec2 an = n->anchorPoint(), at = n->position();
        // Widened before multiplying. The last case reaches 1e40, which a double holds and a float
        // does not.
        const double ax = static_cast<double>(an.x) * cs.width, ay = static_cast<double>(an.y) * cs.height;
        double px = at.x, py = at.y;
        // Cancels the anchor's shift at scale 1 while scaling still happens about the anchor. With
        // position 10, width 100 and anchor 0.5, the left edge is 10 at scale 1 and -40 at scale
        // 2.
        if (n->ignoresAnchorForPosition()) { px += ax; py += ay; }
        const double tx = px - (a * ax + cc * ay), ty = py - (b * ax + d * ay);
        const double xs[4] = {0, cs.width, 0, cs.width}, ys[4] = {0, 0, cs.height, cs.height};
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (int i = 0; i < 4; ++i) {
            const double x = a * xs[i] + cc * ys[i] + tx, y = b * xs[i] + d * ys[i] + ty;
            // The first corner sets the start and later ones must be strictly smaller or larger. A
            // NaN in the first corner therefore stays, one in a later corner is passed over, and
            // of two equal zeros the earlier keeps its sign.
            if (i == 0 || x < minX) minX = x;
            if (i == 0 || x > maxX) maxX = x;
            if (i == 0 || y < minY) minY = y;
            if (i == 0 || y > maxY) maxY = y;
        }
        // The size is subtracted in double and narrowed once. Subtracting narrowed edges could
        // differ in the last bit.
        const float want[4] = {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX),
                               static_cast<float>(maxY - minY)};
        const Rect got = n->boundingBox();
        const float have[4] = {got.origin.x, got.origin.y, got.size.width, got.size.height};
        // Signs get their own loop because 0.0 and -0.0 compare equal, so the value check below
        // would miss a wrong one.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(std::signbit(have[k]), std::signbit(want[k])) << "case " << (&c - cases) << " value " << k;
        for (int k = 0; k < 4; ++k) {
            // NaN is unequal even to itself, so a pair of them counts as a match. A NaN on one
            // side only still fails.
            if (std::isnan(want[k]) && std::isnan(have[k])) continue;
            EXPECT_EQ(have[k], want[k]) << "case " << (&c - cases) << " value " << k;
        }
    }
}

}  // namespace
