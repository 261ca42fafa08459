// Several moves on one node at once: each applies only its own change every frame, so a
// position set from outside, or another move, adds up with it. The cases are the game's own.
#include <cmath>

#include "engine_fixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

class Combining : public EngineTest {
protected:
    Sprite* tool(Vec2 at) {
        Sprite* s = Sprite::create("box_20x40.png");
        s->setPosition(at);
        scene->addChild(s);
        return s;
    }
};

// The bride's lipstick: its 3.01 s script ends with a 1 s move home; the carousel's push one
// slot to the left starts 3 s after the drop, so the two overlap for 0.01 s. The push is the
// same whether it is written as a move to the next slot or a move by -300.
class Lipstick : public Combining, public ::testing::WithParamInterface<bool> {};

TEST_P(Lipstick, HomeMoveOverlapsTheCarouselPush) {
    const bool pushAsMoveTo = GetParam();
    const Vec2 home{168.498f, 66.274f};
    Sprite* lipstick = tool({400, 450});   // dropped where the finger left it
    lipstick->runAction(act::sequence({act::jumpTo(1, {394.786f, 442.625f}, 100, 1),
                                       act::moveTo(0.5f, {463.863f, 442.625f}),
                                       act::moveTo(0.01f, {461.481f, 425.951f}),
                                       act::moveTo(0.5f, {390.022f, 425.951f}),
                                       act::moveTo(1, home)}));
    scene->runAction(act::sequence({act::delay(2), act::call([] {}), act::delay(1), act::call([=] {
                                        lipstick->runAction(pushAsMoveTo ? act::moveTo(0.5f, {-131.502f, 66.274f})
                                                                         : act::moveBy(0.5f, {-300, 0}));
                                    })}));
    director().stepFrames(180);
    EXPECT_EQ(lipstick->runningActionCount(), 2);   // still 0.01 s from home, the push has begun
    director().stepFrames(60);
    EXPECT_EQ(lipstick->runningActionCount(), 0);
    EXPECT_NEAR(lipstick->position().x, -131.502f, 1e-3);
    EXPECT_NEAR(lipstick->position().y, 66.274f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Carousel, Lipstick, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "PushAsMoveTo" : "PushAsMoveBy"; });

// The eye shadow: its move home ends 0.01 s after its eased slide by -1000 has started; it
// ends off-stage, 1000 to the left of its slot.
TEST_F(Combining, EyeShadowEndsOffStageLeft) {
    const Vec2 home{510.858f, 87.599f};
    Sprite* brush = tool({300, 550});
    brush->runAction(act::sequence({act::jumpTo(1, {294.172f, 540.378f}, 100, 1), act::call([] {}),
                                    act::moveTo(0.25f, {334.679f, 554.555f}), act::moveTo(0.25f, {379.236f, 528.226f}),
                                    act::moveTo(0.01f, {452.148f, 530.251f}), act::moveTo(0.25f, {500.756f, 556.58f}),
                                    act::moveTo(0.25f, {541.263f, 532.276f}), act::moveTo(1, home)}));
    scene->runAction(act::sequence({act::delay(3), act::call([brush] {
                                        brush->runAction(act::easeBackInOut(act::moveBy(1, {-1000, 0})));
                                    })}));
    director().stepFrames(300);
    EXPECT_NEAR(brush->position().x, home.x - 1000, 1e-3);
    EXPECT_NEAR(brush->position().y, home.y, 1e-3);
}

// The vampire's eye dropper runs two sequences at once after the second eye: the treatment
// (back home at 2.2 s) and the slide out by +1000 that starts at 2.5 s.
TEST_F(Combining, DropperTreatmentAndSlideOut) {
    const Vec2 home{579, 100};
    Sprite* dropper = tool({430, 760});   // under the finger over eye 2
    int chainNext = 0;
    dropper->runAction(act::sequence({act::moveTo(0.5f, {441, 781}), act::rotateTo(0.5f, 180), act::delay(0.5f),
                                      act::rotateTo(0.2f, 0), act::moveTo(0.5f, home)}));
    dropper->runAction(act::sequence({act::delay(2.5f),
                                      act::spawn({act::call([] {}), act::easeBackInOut(act::moveBy(1, {1000, 0}))}),
                                      act::delay(0.5f), act::call([&] { ++chainNext; })}));
    director().stepFrames(132);   // t = 2.2
    EXPECT_EQ(dropper->position(), home);
    EXPECT_EQ(dropper->runningActionCount(), 1);
    director().stepFrames(107);
    EXPECT_EQ(chainNext, 0);
    director().stepFrames(1);     // t = 4
    EXPECT_EQ(chainNext, 1);
    EXPECT_NEAR(dropper->position().x, 1579, 1e-3);
    EXPECT_NEAR(dropper->position().y, 100, 1e-3);
    EXPECT_NEAR(std::fmod(dropper->rotation() + 360, 360.0f), 0, 1e-3);
}

// A tool dragged by the finger while it runs a move keeps both changes.
TEST_F(Combining, DragDuringAMoveAddsUp) {
    Sprite* s = tool({0, 0});
    s->runAction(act::moveBy(1, {60, 0}));
    director().stepFrames(30);
    s->setPosition(s->position() + Vec2{0, 100});   // the finger moves it meanwhile
    director().stepFrames(30);
    EXPECT_NEAR(s->position().x, 60, 1e-3);
    EXPECT_NEAR(s->position().y, 100, 1e-3);
}

// The dog level's arrows bounce for ever with a jump by (0, 0); steps park them, place them on
// targets and show them, and the bounce goes on from each new place.
TEST_F(Combining, BouncingArrowsFollowTheirPlaces) {
    Sprite* arrow = tool({10000, 10000});
    arrow->setScale(0.5f);
    arrow->setRotation(-120);
    arrow->runAction(act::repeatForever(act::jumpBy(0.4f, {0, 0}, 30, 1)));
    director().stepFrames(24);   // one full bounce: back where it was
    EXPECT_EQ(arrow->position(), Vec2(10000, 10000));
    // A step places it on a target between bounces, then again in mid-air.
    arrow->setPosition({250, 600});
    float top = -1e9f, low = 1e9f;
    for (int f = 0; f < 24; ++f) {
        director().step();
        top = std::max(top, arrow->position().y);
        low = std::min(low, arrow->position().y);
        EXPECT_EQ(arrow->position().x, 250);
    }
    EXPECT_NEAR(low, 600, 1e-3);
    EXPECT_NEAR(top, 630, 1e-3);
    director().stepFrames(6);    // a quarter of a bounce: 22.5 up
    const float lift = arrow->position().y - 600;
    arrow->setPosition({400, 300});
    director().stepFrames(18);   // the bounce ends where it was put, less the lift it had
    EXPECT_NEAR(arrow->position().y, 300 - lift, 1e-3);
    EXPECT_EQ(arrow->position().x, 400);
    EXPECT_EQ(arrow->runningActionCount(), 1);
}

}  // namespace
