// Sprites where they stand: placement, rotation, flips, fades, tints and scale; local and
// global z; opacity that cascades only where the parent says so; the exact-fit stretch.
#include <functional>

#include "render_fixture.h"

using namespace rendertest;
using eng::Vec2;

namespace {

struct SpriteCase {
    const char* what;
    std::function<void(eng::Sprite*)> setup;
    Vec2 point;
    eng::Color4B expected;
};

}  // namespace

TEST_F(RenderTest, SpritePlacedRotatedFlippedAndFaded) {
    // The quad at (100, 100) covers 80..120 on both axes; its upper left quarter is red.
    const SpriteCase cases[] = {
        {"placed: upper left", [](eng::Sprite*) {}, {90, 110}, kRed},
        {"placed: upper right", [](eng::Sprite*) {}, {110, 110}, kGreen},
        {"placed: lower left", [](eng::Sprite*) {}, {90, 90}, kBlue},
        {"placed: lower right", [](eng::Sprite*) {}, {110, 90}, kWhite},
        {"placed: outside", [](eng::Sprite*) {}, {125, 100}, kBlack},
        {"rotated 90 clockwise: red goes right", [](eng::Sprite* s) { s->setRotation(90); }, {110, 110}, kRed},
        {"rotated 90 clockwise: blue comes up", [](eng::Sprite* s) { s->setRotation(90); }, {90, 110}, kBlue},
        {"rotated 45: the corner reaches out", [](eng::Sprite* s) { s->setRotation(45); }, {100, 126}, kRed},
        {"rotated 45: the old corner is empty", [](eng::Sprite* s) { s->setRotation(45); }, {118, 118}, kBlack},
        {"flipped x", [](eng::Sprite* s) { s->setFlippedX(true); }, {90, 110}, kGreen},
        {"flipped y", [](eng::Sprite* s) { s->setFlippedY(true); }, {90, 110}, kBlue},
        {"faded to 128", [](eng::Sprite* s) { s->setOpacity(128); }, {90, 110}, {128, 0, 0, 255}},
        {"faded out", [](eng::Sprite* s) { s->setOpacity(0); }, {90, 110}, kBlack},
        {"hidden", [](eng::Sprite* s) { s->setVisible(false); }, {90, 110}, kBlack},
        {"tinted green", [](eng::Sprite* s) { s->setColor({0, 255, 0}); }, {110, 90}, kGreen},
        {"scaled 2", [](eng::Sprite* s) { s->setScale(2); }, {65, 135}, kRed},
        {"scaled -1 on x mirrors", [](eng::Sprite* s) { s->setScaleX(-1); }, {90, 110}, kGreen},
        {"anchored at its lower left", [](eng::Sprite* s) { s->setAnchorPoint({0, 0}); }, {110, 130}, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        c.setup(quadAt({100, 100}));
        const eng::Color4B got = at(c.point);
        EXPECT_TRUE(near(got, c.expected)) << show(got) << " expected " << show(c.expected);
    }
}

TEST_F(RenderTest, MovedParentsCarryTheirChildren) {
    auto* holder = eng::Node::create();
    holder->setPosition(200, 300);
    holder->setRotation(180);
    scene->addChild(holder);
    quadAt({0, 0}, holder);
    // Turned half round about (200, 300): the red quarter is now lower right.
    EXPECT_TRUE(near(at({210, 290}), kRed));
    EXPECT_TRUE(near(at({190, 310}), kWhite));
}

TEST_F(RenderTest, LocalZAndGlobalZDecideWhatIsOnTop) {
    auto* low = eng::Node::create();
    auto* high = eng::Node::create();
    scene->addChild(low, 0);
    scene->addChild(high, 1);
    auto* under = quadAt({100, 100}, low);
    auto* over = quadAt({110, 100}, high);
    over->setFlippedX(true);   // over shows green where under shows red
    // (95, 110): under's red; over (90..130) puts its green upper left... flipped: green at 90..110.
    EXPECT_TRUE(near(at({95, 110}), kGreen)) << "the later, higher-z branch is drawn on top";

    high->setLocalZ(-1);
    EXPECT_TRUE(near(at({95, 110}), kRed)) << "local z changed at run time";

    under->setGlobalZ(-1);
    EXPECT_TRUE(near(at({95, 110}), kGreen)) << "a negative global z goes under everything";
    under->setGlobalZ(0);
    over->setGlobalZ(3);
    EXPECT_TRUE(near(at({95, 110}), kGreen)) << "a higher global z goes over a higher branch";

    // Siblings of equal z keep their insertion order; a child below z 0 goes under its parent.
    scene->removeAllChildren();
    auto* parent = quadAt({300, 300});
    auto* child = eng::Sprite::create(quadPath);
    child->setFlippedY(true);   // blue where the parent is red
    child->setPosition(20, 20);
    parent->addChild(child, -1);
    EXPECT_TRUE(near(at({290, 310}), kRed)) << "negative z draws before the parent";
    child->setLocalZ(0);
    EXPECT_TRUE(near(at({290, 310}), kBlue));
}

TEST_F(RenderTest, OpacityCascadesOnlyWhereTheParentSaysSo) {
    auto* parent = eng::Node::create();
    parent->setOpacity(102);
    scene->addChild(parent);
    quadAt({100, 100}, parent);
    EXPECT_TRUE(near(at({90, 110}), kRed)) << "no cascade: the child keeps its own opacity";
    parent->setCascadeOpacity(true);
    EXPECT_TRUE(near(at({90, 110}), {102, 0, 0, 255}));
}

TEST_F(RenderTest, MissingImageDrawsAFlatBoxOfItsSize) {
    eng::assets().addImage("not_there.png", {30, 10});
    auto* s = eng::Sprite::create("not_there.png");
    s->setPosition(200, 200);
    scene->addChild(s);
    const eng::Color4B inside = at({200, 200});
    EXPECT_FALSE(near(inside, kBlack, 20)) << show(inside);
    EXPECT_TRUE(near(at({200, 210}), kBlack)) << "the box is 10 high";
}

TEST(RenderExactFit, TheCanvasStretchesToTheFrame) {
    zvtest::freshLaunch({384, 2048});   // half as wide, twice as high as the canvas
    auto* scene = eng::Scene::create();
    zvtest::show(scene);
    eng::Frame tile(4, 4, {0, 0, 255, 255});
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zv-render-fit-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(eng::writePng(tile, path));
    auto* s = eng::Sprite::create(path);
    s->setAnchorPoint({0, 0});
    s->setPosition(0, 0);
    s->setScale(768 / 4.0f, 1024 / 4.0f);   // the whole canvas
    scene->addChild(s);
    const eng::Frame f = eng::renderRunningScene();
    ASSERT_EQ(f.width, 384);
    ASSERT_EQ(f.height, 2048);
    for (auto [x, y] : {std::pair{0, 0}, {383, 0}, {0, 2047}, {383, 2047}, {192, 1024}})
        EXPECT_TRUE(near(f.pixel(x, y), kBlue)) << x << "," << y;
    std::filesystem::remove(path);
    eng::director().reset();
}

// A picture that covers the whole frame hides what lies under it, and only then: one pixel
// short, see-through or tinted, what is under it still shows or mixes in.
TEST_F(RenderTest, APictureOverTheWholeFrameHidesOnlyWhatItCovers) {
    struct CoverCase {
        const char* what;
        float width;             // of the cover, in design points (the frame is 768 wide)
        uint8_t opacity;
        eng::Color3B tint;
        int x, y;                // a frame pixel
        eng::Color4B expected;
    };
    const CoverCase cases[] = {
        {"whole frame: its upper left corner", 768, 255, {255, 255, 255}, 0, 0, kRed},
        {"whole frame: its lower right corner", 768, 255, {255, 255, 255}, 767, 1023, kWhite},
        {"whole frame: over the yellow picture", 768, 255, {255, 255, 255}, 760, 200, kGreen},
        {"one point short: the last column shows the yellow under it", 767, 255, {255, 255, 255}, 767, 200, kYellow},
        {"one point short: the column before is the cover's", 767, 255, {255, 255, 255}, 765, 200, kGreen},
        {"see-through: the yellow mixes in", 768, 128, {255, 255, 255}, 760, 200, {127, 255, 0, 255}},
        {"tinted: the tint counts", 768, 255, {0, 255, 0}, 0, 0, kBlack},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        auto* under = eng::Sprite::create(halfPath);   // yellow on its left half
        under->setPosition({780, 824});   // yellow from x 760 to the frame's edge
        scene->addChild(under);
        eng::Sprite* cover = quadAt({c.width / 2, 512});
        cover->setScale(c.width / 40, 1024.0f / 40);
        cover->setOpacity(c.opacity);
        cover->setColor(c.tint);
        quadAt({100, 100});   // drawn over the cover
        const eng::Frame f = eng::renderRunningScene();
        EXPECT_EQ(show(f.pixel(c.x, c.y)), show(c.expected));
        EXPECT_EQ(show(f.pixel(90, 1024 - 110)), show(kRed));   // the small quad on top
    }
}
