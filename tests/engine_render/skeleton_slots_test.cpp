// Skeletons drawn slot by slot: every slot's region attachment with its alpha and colour, under
// the skeleton's transform, flip and opacity; and the placeholder pictures, which let what lies
// under them show.
#include <fstream>
#include <string>

#include "render_fixture.h"

using namespace rendertest;

namespace {

// A skeleton of the case's own: a 200 x 300 box standing on its root, "left" centred 50 left of
// the root and 100 up, "right" 50 right of it and 100 up, each 60 x 60.
constexpr const char* kTwoSlots = R"({
  "skeleton": {"x": -100, "y": 0, "width": 200, "height": 300},
  "bones": [{"name": "root"}, {"name": "hip", "parent": "root", "y": 100},
            {"name": "left", "parent": "hip", "x": -50}, {"name": "right", "parent": "hip", "x": 50}],
  "slots": [{"name": "left", "bone": "left", "color": "ffffff00", "attachment": "left"},
            {"name": "right", "bone": "right", "color": "ffffffff", "attachment": "right"}],
  "skins": [{"name": "default", "attachments": {
      "left": {"left": {"width": 60, "height": 60}},
      "right": {"right": {"width": 60, "height": 60}}}}],
  "animations": {"idle": {"bones": {"root": {"rotate": [{"time": 1, "angle": 0}]}}}}
})";

class SkeletonSlots : public RenderTest {
protected:
    eng::SkeletonNode* twoSlots(eng::Vec2 at) {
        const std::string json = (dir / "two.json").string();
        std::ofstream(json) << kTwoSlots;
        auto* s = eng::SkeletonNode::create(json, "", 1);
        s->setPosition(at);
        s->setAnimation(0, "idle", true);
        scene->addChild(s);
        return s;
    }
    // The frame's pixels in a design rectangle, as one string (to compare two frames there).
    static std::string pixelsIn(const eng::Frame& f, eng::Rect r) {
        std::string out;
        for (float y = r.minY() + 0.5f; y < r.maxY(); y += 1)
            for (float x = r.minX() + 0.5f; x < r.maxX(); x += 1) {
                const eng::Color4B c = f.atDesign({x, y});
                out.append({static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)});
            }
        return out;
    }
};

}  // namespace

TEST_F(SkeletonSlots, ASlotAtAlphaZeroDrawsNothingAndOneAtOneDrawsItsBox) {
    auto* s = twoSlots({384, 200});
    ASSERT_TRUE(s->findSlot("left")->hasRegion);
    // "left" lies over x 304-364, y 270-330; "right" over x 404-464; plain box between them.
    const eng::Rect left{310, 280, 40, 40}, right{410, 280, 40, 40}, plainBox{310, 400, 40, 40};
    const eng::Frame f = eng::renderRunningScene();
    const eng::Color4B box = f.atDesign({330, 420}), outside = f.atDesign({250, 300});
    EXPECT_EQ(outside, kBlack) << "nothing beside the skeleton's box";
    EXPECT_NE(f.atDesign({285, 250}), kBlack) << "the skeleton's box shows its border";
    EXPECT_EQ(pixelsIn(f, left), pixelsIn(f, plainBox)) << "alpha 0: only the box under it";
    EXPECT_NE(f.atDesign({430, 300}), box) << "alpha 1: the slot's own box";
    EXPECT_EQ(f.atDesign({250, 150}), kBlack) << "nothing below the feet: the box stands on the root";

    // Changing an alpha changes the frame, there and only there.
    s->findSlot("left")->color.a = 1;
    const eng::Frame g = eng::renderRunningScene();
    EXPECT_NE(pixelsIn(g, left), pixelsIn(f, left));
    EXPECT_EQ(pixelsIn(g, right), pixelsIn(f, right));
    s->findSlot("left")->color.a = 0.5f;
    const eng::Frame half = eng::renderRunningScene();
    EXPECT_NE(pixelsIn(half, left), pixelsIn(g, left));
    EXPECT_NE(pixelsIn(half, left), pixelsIn(f, left));

    // The slot's colour tints it; the node's opacity fades it all.
    const eng::Color4B white = eng::renderRunningScene().atDesign({430, 300});
    s->findSlot("right")->color.g = 0;
    const eng::Color4B tinted = eng::renderRunningScene().atDesign({430, 300});
    EXPECT_EQ(tinted.r, white.r);
    EXPECT_LT(tinted.g, white.g) << "green taken out of the slot";
    s->setOpacity(0);
    EXPECT_EQ(pixelsIn(eng::renderRunningScene(), {300, 200, 200, 300}), pixelsIn(eng::Frame(768, 1024, kBlack), {300, 200, 200, 300}));
}

TEST_F(SkeletonSlots, TheRootStaysAtThePositionWhateverTheAnchorAndFlipsMirrorAboutIt) {
    auto* s = twoSlots({384, 200});
    const eng::Frame plain = eng::renderRunningScene();
    s->setAnchorPoint({0.5f, 1});
    EXPECT_EQ(pixelsIn(eng::renderRunningScene(), {280, 200, 210, 300}), pixelsIn(plain, {280, 200, 210, 300}))
        << "the anchor does not move the drawing";
    s->setAnchorPoint({0.5f, 0.5f});
    s->setFlippedX(true);
    const eng::Frame flipped = eng::renderRunningScene();
    EXPECT_EQ(flipped.atDesign({334, 300}), plain.atDesign({434, 300})) << "the shown slot moved to the left";
    EXPECT_EQ(pixelsIn(flipped, {410, 280, 40, 40}), pixelsIn(plain, {310, 400, 40, 40})) << "and the hidden one right";
    s->setFlippedX(false);
    s->setScale(2);
    EXPECT_NE(eng::renderRunningScene().atDesign({484, 400}), kBlack) << "scaled about the root: right slot at 100, 200";
}

// The pack's pictures: a background hides what lies under it; any other picture lets it show,
// so a marker under an overlay (the bride's earring under her hair shadow) can still be told.
TEST_F(RenderTest, OverlaysLetTheMarkerUnderThemShowAndBackgroundsDoNot) {
    auto sprite = [&](const char* image, eng::Vec2 at) {
        auto* s = eng::Sprite::create(image);
        s->setPosition(at);
        scene->addChild(s);
        return s;
    };
    sprite("Ghost_bgbgv.png", {384, 512});
    auto* marker = sprite("laft_earingbgv_1.png", {300, 500});
    sprite("hair_shadowbgv_1.png", {320, 520});
    // A point inside the marker away from its border and caption.
    const eng::Vec2 p{293, 487};
    const eng::Color4B with = at(p);
    marker->setVisible(false);
    EXPECT_NE(with, at(p)) << "the marker shows through the overlay";

    // The same background over a picture and over nothing.
    scene->removeAllChildren();
    quadAt({200, 200});
    sprite("Ghost_bgbgv.png", {384, 512});
    const eng::Color4B over = at({190, 210});
    scene->removeAllChildren();
    sprite("Ghost_bgbgv.png", {384, 512});
    EXPECT_EQ(over, at({190, 210})) << "a background covers what lies under it";
}
