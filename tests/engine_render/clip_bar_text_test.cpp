// Clipping (draw-node and sprite stencils, alpha threshold, inverted), progress bars, labels,
// particles, skeleton placeholders and render textures, and snapshots that repeat exactly.
#include <fstream>
#include <iterator>

#include "render_fixture.h"
#include "screens/MainScreen.h"
#include "screens/lodingscreen.h"

using namespace rendertest;
using eng::Vec2;

namespace {

// A 200 x 200 red square centred on (200, 200), made of the quad's red quarter scaled up.
eng::Sprite* redSquare(const std::string& quad, eng::Node* parent) {
    auto* s = eng::Sprite::create(quad);
    // Hung by its top left corner and scaled by 10, the whole 40 x 40 quad covers x 100..500 and y
    // -100..300. Only 100..300 on both axes is red: green starts right of it and blue below, so a
    // test that expects red has to probe inside that box.
    s->setAnchorPoint({0, 1});    // the red quarter's corner at the position
    s->setPosition(100, 300);
    s->setScale(10);              // the red quarter is 20 x 20 -> 200 x 200
    parent->addChild(s);
    return s;
}

}  // namespace

// Changes to the nodes are followed directly by probes, with no render call between them, so the
// test relies on at() giving the picture of the scene as it stands at that moment.
TEST_F(RenderTest, ClipShowsChildrenOnlyOnTheStencilAndInvertedOnlyOffIt) {
    auto* dots = eng::DrawNode::create();
    dots->drawDot({200, 200}, 30, eng::Color4F::white());
    // The stencil goes to the clipping node, not into the scene, and neither node is moved, so the
    // dot's centre and radius can be read as design points: on y = 200 it covers x 170..230.
    auto* clip = eng::ClippingNode::create(dots);
    scene->addChild(clip);
    redSquare(quadPath, clip);
    EXPECT_TRUE(near(at({200, 200}), kRed)) << "on the dot";
    EXPECT_TRUE(near(at({225, 200}), kRed)) << "inside the radius";
    EXPECT_TRUE(near(at({240, 200}), kBlack)) << "off the dot";
    // This point lies in the red square but about 113 from the dot's centre, so black here means
    // the child was clipped, not that it was absent.
    EXPECT_TRUE(near(at({120, 120}), kBlack));

    clip->setInverted(true);
    EXPECT_TRUE(near(at({200, 200}), kBlack)) << "inverted: the dot is a hole";
    EXPECT_TRUE(near(at({240, 200}), kRed));
    EXPECT_TRUE(near(at({120, 120}), kRed));
    EXPECT_TRUE(near(at({50, 200}), kBlack)) << "the child itself still ends at its edge";

    dots->setVisible(false);
    EXPECT_TRUE(near(at({200, 200}), kRed)) << "a hidden stencil draws nothing: inverted shows all";
    clip->setInverted(false);
    EXPECT_TRUE(near(at({200, 200}), kBlack)) << "and not inverted shows nothing";
}

TEST_F(RenderTest, SpriteStencilWithAlphaThresholdCutsAtItsClearHalf) {
    // The half image's left half is opaque, its right half clear.
    auto* stencil = eng::Sprite::create(halfPath);
    stencil->setPosition(200, 200);
    stencil->setScale(4);   // 160 x 160: opaque on 120..200, clear on 200..280
    auto* clip = eng::ClippingNode::create(stencil);
    scene->addChild(clip);
    redSquare(quadPath, clip);
    EXPECT_TRUE(near(at({150, 200}), kRed)) << "without an alpha test the whole box counts";
    EXPECT_TRUE(near(at({250, 200}), kRed));
    // 290 is past the stencil's edge at 280 but still inside the red square, which ends at 300, so
    // the black comes from the clip.
    EXPECT_TRUE(near(at({290, 200}), kBlack)) << "beyond the stencil's box";

    // The clear half has alpha 0, under the threshold of 0.5, so it no longer counts as stencil
    // and the shape shrinks from 120..280 to 120..200.
    clip->setAlphaThreshold(0.5f);
    EXPECT_TRUE(near(at({150, 200}), kRed));
    EXPECT_TRUE(near(at({250, 200}), kBlack)) << "the clear half fails the alpha test";

    // Inversion applies to the shape left by the alpha test: the hole is only 120..200, so the
    // clear half, hidden a moment ago, now shows the child.
    clip->setInverted(true);
    EXPECT_TRUE(near(at({150, 200}), kBlack));
    EXPECT_TRUE(near(at({250, 200}), kRed));
}

// On y = 200 the outer dot covers x 140..220 and the inner one 180..260, so only 180..220 may show
// red. The probes at 150 and 250 each fall in one dot alone and would turn red if one clip
// replaced the other instead of narrowing it.
TEST_F(RenderTest, NestedClipsShowOnlyWhereBothLetThrough) {
    auto* outerDots = eng::DrawNode::create();
    outerDots->drawDot({180, 200}, 40, eng::Color4F::white());
    auto* outer = eng::ClippingNode::create(outerDots);
    auto* innerDots = eng::DrawNode::create();
    innerDots->drawDot({220, 200}, 40, eng::Color4F::white());
    auto* inner = eng::ClippingNode::create(innerDots);
    scene->addChild(outer);
    outer->addChild(inner);
    redSquare(quadPath, inner);
    EXPECT_TRUE(near(at({200, 200}), kRed)) << "in both dots";
    EXPECT_TRUE(near(at({150, 200}), kBlack)) << "in the outer dot only";
    EXPECT_TRUE(near(at({250, 200}), kBlack)) << "in the inner dot only";
}

namespace {
// The midpoint is the place, as a fraction of the picture, from which the bar grows, and the rate
// says which axes follow the percentage. With midpoint {0, 0.5} and rate {1, 0}, 50 % shows x
// 200..300 at full height, so 250 is shown and 350 hidden.
struct BarCase {
    const char* what;
    Vec2 midpoint, rate;
    Vec2 shown, hidden;   // design points
};
}  // namespace

TEST_F(RenderTest, BarAtHalfRevealsHalfAlongItsAxis) {
    // The bar is the quad scaled 5: 200 x 200 centred on (300, 300), 200..400 on both axes.
    const BarCase cases[] = {
        {"left to right", {0, 0.5f}, {1, 0}, {250, 350}, {350, 350}},
        {"right to left", {1, 0.5f}, {1, 0}, {350, 350}, {250, 350}},
        {"bottom up", {0.5f, 0}, {0, 1}, {250, 250}, {250, 350}},
        {"top down", {0.5f, 1}, {0, 1}, {250, 350}, {250, 250}},
        {"both ways from the middle", {0.5f, 0.5f}, {1, 1}, {300, 300}, {210, 390}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The bar of the case before has to go, or its shown half could cover the point that this
        // case expects to be black.
        scene->removeAllChildren();
        auto* bar = eng::ProgressBar::create(eng::Sprite::create(quadPath));
        bar->setType(eng::ProgressType::Bar);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(50);
        bar->setPosition(300, 300);
        bar->setScale(5);
        scene->addChild(bar);
        // The shown point falls on a different colour from case to case (red, green, blue, or the
        // middle where all four meet), so the check asks only that it is not black.
        EXPECT_FALSE(near(at(c.shown), kBlack, 10)) << "shown part";
        EXPECT_TRUE(near(at(c.hidden), kBlack)) << "hidden part";
    }
    // The revealed part keeps its picture: a full left-to-right bar at 50 % shows red and blue
    // on the left and nothing of the green or white right.
    scene->removeAllChildren();
    auto* bar = eng::ProgressBar::create(eng::Sprite::create(quadPath));
    bar->setType(eng::ProgressType::Bar);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    bar->setPosition(300, 300);
    bar->setScale(5);
    scene->addChild(bar);
    EXPECT_TRUE(near(at({250, 350}), kRed));
    EXPECT_TRUE(near(at({250, 250}), kBlue));
    // The probes at 295 and 305 pin the edge at 300 to within 5 points, one pixel of the quad at
    // this scale. They also catch a bar that squeezes the whole picture into its left half: 295
    // would then be white.
    EXPECT_TRUE(near(at({295, 250}), kBlue)) << "up to the half";
    EXPECT_TRUE(near(at({305, 250}), kBlack));
}

namespace {
// Pixels of the frame brighter than black within a design box.
int inkIn(const eng::Frame& f, eng::Rect box) {
    int n = 0;
    // Sampling starts half a point in and steps by one, so a box 40 wide from x = 180 is read at
    // 180.5 to 219.5, 40 samples a row. A box without width or height counts 0.
    for (float y = box.minY() + 0.5f; y < box.maxY(); y += 1)
        for (float x = box.minX() + 0.5f; x < box.maxX(); x += 1) {
            const eng::Color4B c = f.atDesign({x, y});
            // One channel above 60 is enough, so pure red, green or blue counts as ink, while
            // faint edge pixels do not.
            if (c.r > 60 || c.g > 60 || c.b > 60) ++n;
        }
    return n;
}
}  // namespace

TEST_F(RenderTest, LabelDrawsItsTextInItsBoxInItsColour) {
    auto* label = eng::Label::createWithSystemFont("HELLO", "arial.ttf", 40);
    label->setPosition(384, 512);
    label->setTextColor({0, 255, 0, 255});
    scene->addChild(label);
    const eng::Rect box = label->boundingBox();
    // Without a box of real width the checks for no ink further down would pass without having
    // looked at anything.
    ASSERT_GT(box.size.width, 60);
    const eng::Frame f = eng::renderRunningScene();
    const int ink = inkIn(f, box);
    EXPECT_GT(ink, 150) << "the letters leave ink";
    EXPECT_LT(ink, box.size.width * box.size.height * 0.8f) << "not a filled box";
    EXPECT_EQ(inkIn(f, {box.maxX() + 2, box.minY(), 40, box.size.height}), 0) << "nothing right of the box";
    // The ink is green: find one full-ink pixel and read it.
    bool green = false;
    // Both loops stop at the first hit. The match is exact, so it takes a pixel that a letter
    // covers fully; a blended edge pixel does not count.
    for (float x = box.minX(); x < box.maxX() && !green; x += 1)
        for (float y = box.minY(); y < box.maxY() && !green; y += 1)
            green = f.atDesign({x, y}) == eng::Color4B{0, 255, 0, 255};
    EXPECT_TRUE(green);

    label->setString("");
    // The box was measured while the text was still there, so this looks at the place where the
    // letters were.
    EXPECT_EQ(inkIn(eng::renderRunningScene(), box), 0) << "an empty label draws nothing";
}

TEST_F(RenderTest, ParticlesAndSkeletonsAndRenderTexturesShowUp) {
    // A particle description of the case's own: 50 a second for 1 s lives, going up at 100.
    const std::string plist = (dir / "burst.plist").string();
    std::ofstream(plist) << R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>duration</key><real>-1</real><key>maxParticles</key><real>100</real>
        <key>particleLifespan</key><real>1</real><key>emissionRate</key><real>50</real>
        <key>speed</key><real>100</real><key>angle</key><real>90</real>
        <key>startParticleSize</key><real>10</real><key>finishParticleSize</key><real>10</real>
        <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>
        <key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
        <key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0</real>
        <key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>1</real>
        </dict></plist>)";
    auto* fx = eng::ParticleSystem::create(plist);
    fx->setPosition(200, 200);
    scene->addChild(fx);
    // After 1 s at 50 a second about 50 particles are alive, under the limit of 100, and the
    // oldest have risen about 100 points. With a size of 10 they reach about y = 305, inside the
    // box that ends at 310.
    zvtest::seconds(1.0);
    const eng::Frame f = eng::renderRunningScene();
    EXPECT_GT(inkIn(f, {180, 200, 40, 110}), 200) << "a column of particles above the emitter";
    // This box ends at y = 180, leaving a gap of 20 under the emitter, because a particle just
    // born at 200 reaches down to about 195.
    EXPECT_EQ(inkIn(f, {180, 80, 40, 100}), 0) << "nothing below it";
    fx->stopSystem();
    EXPECT_EQ(inkIn(eng::renderRunningScene(), {180, 200, 40, 110}), 0) << "a stopped effect shows nothing";

    scene->removeAllChildren();
    auto* dog = eng::SkeletonNode::create("ghost_dog.json", "ghost_dog.atlas", 1.0f);
    dog->setPosition(400, 400);
    scene->addChild(dog);
    // The skeleton stands on its root: its box above the position, its shown slots in it.
    const eng::Rect b = dog->bounds();
    ASSERT_GT(b.size.width, 0);
    // The bounds are relative to the skeleton's own position, so 400 is added on both axes to get
    // design points for the frame.
    const eng::Rect box{400 + b.minX(), 400 + b.minY(), b.size.width, b.size.height};
    const eng::Frame drawn = eng::renderRunningScene();
    EXPECT_GT(inkIn(drawn, box), box.size.width * box.size.height / 10) << "the placeholder box and its slots";
    EXPECT_EQ(inkIn(drawn, {box.minX(), 300, box.size.width, 99}), 0) << "nothing below its feet";

    scene->removeAllChildren();
    // The texture is 768 x 1024 and centred on (384, 512), so its points match design points. A
    // picture kept upside down would put the stamp at y = 424 and leave both probes below black.
    auto* rt = eng::RenderTexture::create(768, 1024);
    rt->setPosition(384, 512);
    scene->addChild(rt);
    auto* stamp = eng::Sprite::create(quadPath);
    stamp->setPosition(600, 600);
    // The stamp never gets a parent that would keep it alive, so the test holds a reference of its
    // own while drawing and gives it back afterwards.
    stamp->retain();
    rt->begin();
    rt->draw(stamp);
    rt->end();
    stamp->release();
    EXPECT_TRUE(near(at({590, 610}), kRed)) << "the texture keeps what was drawn, where it was";
    EXPECT_TRUE(near(at({610, 590}), kWhite));
    rt->setVisible(false);
    // Black here shows that the earlier colours came from the texture and not from the stamp
    // itself.
    EXPECT_TRUE(near(at({590, 610}), kBlack));
}

TEST(RenderSnapshot, TheSameRunGivesTheSamePngFile) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("zv-render-snap-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const struct { const char* what; eng::Scene* (*make)(); double seconds; } cases[] = {
        {"the loading screen: the title has opened and the picture bar is filling", lodingscreen::createScene, 3.2},
        {"the main menu: the ghost girl's skeleton swinging, slot by slot", MainScreen::createScene, 2.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each run begins with a fresh launch and ends with a director reset, so nothing from one
        // run can carry over into the next, and it returns the bytes of the file it wrote.
        auto run = [&](const std::string& name) {
            zvtest::freshLaunch();
            zvtest::show(c.make());
            zvtest::seconds(c.seconds);
            const std::string path = (dir / name).string();
            std::string why;
            EXPECT_TRUE(eng::snapshot(path, &why)) << why;
            eng::director().reset();
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string second = run("b.png"), first = run("a.png");
        // If both snapshots failed, two empty strings would compare equal; the size check rules
        // that out.
        ASSERT_GT(first.size(), 1000u);
        // A plain comparison keeps a failure from printing two whole binary files, as EXPECT_EQ
        // would.
        EXPECT_TRUE(first == second) << "the two snapshots differ";
    }
    eng::Frame back;
    // Every case writes over a.png, so this reads back the last one, the main menu.
    ASSERT_TRUE(eng::readPng((dir / "a.png").string(), back));
    EXPECT_EQ(back.width, 768);
    EXPECT_EQ(back.height, 1024);
    std::string why;
    EXPECT_FALSE(eng::writePng(back, (dir / "no-such-dir" / "x.png").string(), &why));
    EXPECT_NE(why.find("cannot"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(RenderPack, PlaceholderImagesCarryTheirNames) {
    // The generated pack writes each image's name across its flat box.
    eng::Frame img;
    ASSERT_TRUE(eng::readPng(std::string(ZV_ASSET_DIR) + "/Loading_Screen_Play_Button.png", img));
    const eng::Color4B fill = img.pixel(img.width / 2, 3);   // above the caption, inside the border
    // The two limits start at the opposite ends, so the first ink pixel found sets both.
    int ink = 0, inkTop = img.height, inkBottom = 0;
    // Two pixels are left out on every side so that the border is not counted as ink.
    for (int y = 2; y < img.height - 2; ++y)
        for (int x = 2; x < img.width - 2; ++x)
            if (!near(img.pixel(x, y), fill, 40)) ++ink, inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
    EXPECT_GT(ink, 100) << "letters on the box";
    EXPECT_LT(ink, img.width * img.height / 3) << "a caption, not a second box";
    EXPECT_LT(inkTop, img.height / 2 + 5);
    EXPECT_GT(inkBottom, img.height / 2 - 5) << "the caption sits in the middle";
}

// A quarter turn is 25 %, so each step opens whole quadrants, and the probes sit in the middle of
// them, far from the sweeping edge. The order is green, white, blue, then red at the upper left.
TEST_F(RenderTest, RadialBarSweepsClockwiseFromTwelve) {
    // The quad scaled 5: 200..400 on both axes around (300, 300).
    auto* bar = eng::ProgressBar::create(eng::Sprite::create(quadPath));
    bar->setPosition(300, 300);
    bar->setScale(5);
    scene->addChild(bar);   // radial by default
    bar->setPercentage(25);
    EXPECT_TRUE(near(at({350, 350}), kGreen)) << "the first quarter: upper right";
    EXPECT_TRUE(near(at({350, 250}), kBlack));
    EXPECT_TRUE(near(at({250, 350}), kBlack));
    bar->setPercentage(75);
    EXPECT_TRUE(near(at({350, 250}), kWhite));
    EXPECT_TRUE(near(at({250, 250}), kBlue));
    EXPECT_TRUE(near(at({250, 350}), kBlack)) << "the last quarter still hidden";
    bar->setPercentage(0);
    EXPECT_TRUE(near(at({350, 350}), kBlack));
}
