// Actions: chains and the frame they end on, eases, repeats, combining, closures.
#include <cmath>

#include "engine_fixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

// Runs actions on nodes of a live scene and checks the frame on which they end and the values they
// leave behind. Time moves only when a case steps the director, at 1/60 s a frame, so durations
// turn into exact frame counts: 0.5 s is 30 frames. The table of chains goes through endFrame,
// while the other cases step a chosen number of frames and look at the node in between. Several
// cases change a node or the scene while actions run, from outside or from a closure inside a
// sequence.
class Actions : public EngineTest {
protected:
    // Runs a and returns the frame on which the node's last action ended.
    int endFrame(Action* a) {
        // A new node carries no other action, so a count of 0 means that this action has ended. If
        // it never ends, framesUntil gives up after its limit of 2000 frames and the result is -1.
        Node* n = node();
        n->runAction(a);
        return framesUntil([n] { return n->runningActionCount() == 0; });
    }
};

// Holds a function that makes the action instead of the action itself, because the table is built
// before the fixture's SetUp has started a fresh engine; the test body calls make() after that.
struct ChainCase {
    const char* what;
    std::function<Action*()> make;
    int frame;   // the frame the chain ends on (frames of 1/60 s, counted from the first)
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChainCase. Failures then show the case's text instead of the raw bytes of the struct.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.what; }

// Takes endFrame from the fixture and GetParam from the parameter interface.
class Chains : public Actions, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(Chains, ChainEndsOnItsFrame) {
    EXPECT_EQ(endFrame(GetParam().make()), GetParam().frame) << GetParam().what;
}

// The expected frame is the total time times 60: 2.5 + 0.1 + 0.3 = 2.9 s gives 174, and 4 pictures
// of 0.3 s give 72. Leftover time passes on to the next step: 0.025 s is 1.5 frames, so four
// rounds take 6 frames, where rounding each round up to 2 would give 8. An instant action still
// needs one frame to run.
INSTANTIATE_TEST_SUITE_P(Table, Chains, ::testing::Values(
    ChainCase{"1 s move", [] { return act::moveBy(1, {10, 0}); }, 60},
    ChainCase{"instant call", [] { return act::call([] {}); }, 1},
    ChainCase{"2.5 + 0.1 + 0.3 s", [] { return act::sequence({act::delay(2.5f), act::delay(0.1f), act::delay(0.3f)}); }, 174},
    ChainCase{"2.5 + 0.4 s", [] { return act::sequence({act::delay(2.5f), act::delay(0.4f)}); }, 174},
    ChainCase{"ten 0.1 s delays", [] {
        // 0.1f has no exact binary value, so ten of them test that rounding in the sum does not
        // push the end past frame 60.
        std::vector<Action*> v;
        for (int i = 0; i < 10; ++i) v.push_back(act::delay(0.1f));
        return act::sequence(v);
    }, 60},
    ChainCase{"0.025 s four times carries the leftover", [] { return act::repeat(act::delay(0.025f), 4); }, 6},
    ChainCase{"spawn ends with its longest part", [] { return act::spawn({act::delay(0.5f), act::moveBy(1.5f, {1, 1})}); }, 90},
    ChainCase{"repeat 3 of a 0.5 s sequence", [] { return act::repeat(act::sequence({act::delay(0.2f), act::delay(0.3f)}), 3); }, 90},
    ChainCase{"eased 1 s move", [] { return act::easeBackInOut(act::moveBy(1, {-1000, 0})); }, 60},
    ChainCase{"animation of 4 frames, 0.3 s each", [] { return act::animate({"frame_1.png", "frame_2.png", "frame_3.png", "frame_1.png"}, 0.3f); }, 72}));

TEST_F(Actions, EaseCurvesAtChosenTimes) {
    struct { const char* what; float (*f)(float); float t, v; } cases[] = {
        {"back in 0.5", act::easeBackInCurve, 0.5f, -0.0876975f},
        {"back out 0.5", act::easeBackOutCurve, 0.5f, 1.0876975f},
        {"back in-out 0.25", act::easeBackInOutCurve, 0.25f, -0.0996818f},
        {"back in-out 0.75", act::easeBackInOutCurve, 0.75f, 1.0996818f},
        {"back in end", act::easeBackInCurve, 1.0f, 1.0f},
        {"back out start", act::easeBackOutCurve, 0.0f, 0.0f},
    };
    for (auto& c : cases) EXPECT_NEAR(c.f(c.t), c.v, 1e-5) << c.what;
    // The elastic curves take a period as second argument, hence the separate table. The same
    // mirroring holds: 1 - 1.015625 = -0.015625.
    struct { const char* what; float (*f)(float, float); float t, period, v; } elastic[] = {
        {"elastic out 0.5", act::easeElasticOutCurve, 0.5f, 0.3f, 1.015625f},
        {"elastic in 0.5", act::easeElasticInCurve, 0.5f, 0.3f, -0.015625f},
        {"elastic out 0.1", act::easeElasticOutCurve, 0.1f, 0.3f, 1.25f},
        {"elastic in-out 0.5", act::easeElasticInOutCurve, 0.5f, 0.45f, 0.5f},
        {"elastic out end", act::easeElasticOutCurve, 1.0f, 0.3f, 1.0f},
    };
    for (auto& c : elastic) EXPECT_NEAR(c.f(c.t, c.period), c.v, 1e-4) << c.what;
}

// The cast turns -1 into 4294967295 rounds, which is finite but far beyond a session. In 600
// frames, or 10 s, the 0.1 s round fires its call 100 times, and the whole nest counts as one
// running action.
TEST_F(Actions, RepeatMinusOneIsUnsignedAndRunsUntilStopped) {
    Node* n = node();
    int calls = 0;
    n->runAction(act::repeat(act::sequence({act::delay(0.1f), act::call([&] { ++calls; })}),
                             static_cast<uint32_t>(-1)));
    director().stepFrames(600);
    EXPECT_EQ(calls, 100);
    EXPECT_EQ(n->runningActionCount(), 1);
    n->stopAllActions();
    EXPECT_EQ(n->runningActionCount(), 0);
}

TEST_F(Actions, InstantsInARepeatFireEveryRound) {
    Node* n = node();
    int calls = 0;
    n->runAction(act::repeat(act::sequence({act::call([&] { ++calls; }), act::delay(0.5f), act::place({5, 5})}), 3));
    director().stepFrames(1);
    EXPECT_EQ(calls, 1);
    // Moves the node off the place target, so that finding it at (5, 5) later proves that the last
    // step of round 1 ran. Round 1 lasts 0.5 s and is over by frame 31.
    n->setPosition({0, 0});
    director().stepFrames(30);   // round 1 ends: place, and round 2's call
    EXPECT_EQ(n->position(), Vec2(5, 5));
    EXPECT_EQ(calls, 2);
    director().stepFrames(120);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->runningActionCount(), 0);
}

// Compares with EXPECT_EQ on purpose: after 0.7 s, or 42 frames, the targets must be met to the
// last bit, with no rounding left over from the steps. The three actions run side by side on one
// node.
TEST_F(Actions, EndStatesAreExact) {
    Node* n = node();
    n->setScale(0.3f);
    n->setOpacity(10);
    n->runAction(act::scaleTo(0.7f, 0.9f, 0.45f));
    n->runAction(act::fadeTo(0.7f, 253));
    n->runAction(act::moveTo(0.7f, {123.456f, -7.89f}));
    director().stepFrames(42);
    EXPECT_EQ(n->scaleX(), 0.9f);
    EXPECT_EQ(n->scaleY(), 0.45f);
    EXPECT_EQ(n->opacity(), 253);
    EXPECT_EQ(n->position(), Vec2(123.456f, -7.89f));
}

TEST_F(Actions, OneActionRunOnTwoNodesMovesBoth) {
    Node* a = node();
    Node* b = node();
    Action* move = act::moveBy(0.5f, {30, 0});
    a->runAction(move);
    Action* second = b->runAction(move);   // runs a copy
    // The returned pointer is the action that really runs on the second node, so code that wants
    // to refer to it later must keep this pointer and not the one it passed in.
    EXPECT_NE(second, move);
    director().stepFrames(30);
    EXPECT_NEAR(a->position().x, 30, 1e-4);
    EXPECT_NEAR(b->position().x, 30, 1e-4);
}

// From 350 to 10 the short way is +20, through 360 to 370; the long way would be -340 and stand at
// 180 halfway. The final angle can lie outside 0 to 360, which is why the last check takes the
// remainder.
TEST_F(Actions, RotateToTurnsTheShortWay) {
    Node* n = node();
    n->setRotation(350);
    n->runAction(act::rotateTo(1, 10));
    director().stepFrames(30);
    EXPECT_NEAR(n->rotation(), 360, 1e-3);   // halfway through a 20 degree turn
    director().stepFrames(30);
    EXPECT_NEAR(std::fmod(n->rotation(), 360.0f), 10, 1e-3);
}

TEST_F(Actions, AnimationResizesTheSpriteAndKeepsTheLastFrame) {
    Sprite* s = Sprite::create("frame_1.png");
    scene->addChild(s);
    s->runAction(act::animate({"frame_1.png", "frame_2.png", "frame_3.png"}, 0.5f));
    // Each picture stays for 0.5 s, so frame 29 still shows the first and frame 30 switches to the
    // second. The content size follows the image: 20 x 20, then 30 x 30.
    director().stepFrames(29);
    EXPECT_EQ(s->texture(), "frame_1.png");
    director().stepFrames(1);
    EXPECT_EQ(s->texture(), "frame_2.png");
    EXPECT_EQ(s->contentSize(), Size(20, 20));
    director().stepFrames(200);
    EXPECT_EQ(s->texture(), "frame_3.png");
    EXPECT_EQ(s->contentSize(), Size(30, 30));
}

// Counts the actions run directly on the node; a sequence is one, whatever it holds. The 100
// paused frames use up no time, so the delay ends 30 frames after resume and the sequence at frame
// 60, with its instant call done in that same frame.
TEST_F(Actions, ActionCountIncludesPausedAndFallsToZeroOnTheEndFrame) {
    Node* n = node();
    n->runAction(act::delay(0.5f));
    n->runAction(act::sequence({act::delay(1), act::call([] {})}));
    EXPECT_EQ(n->runningActionCount(), 2);   // started this frame
    director().pause();
    director().stepFrames(100);
    EXPECT_EQ(n->runningActionCount(), 2);
    director().resume();
    director().stepFrames(30);
    EXPECT_EQ(n->runningActionCount(), 1);
    director().stepFrames(29);
    EXPECT_EQ(n->runningActionCount(), 1);
    director().stepFrames(1);
    EXPECT_EQ(n->runningActionCount(), 0);
}

// The closure at 0.5 s stops the very sequence that is calling it, the node's second sequence and
// one on another node, so the engine must cope with its running actions being dropped in
// mid-update. 200 frames are about 3.3 s, well past the latest closure at 2 s.
TEST_F(Actions, ClosureMayStopItsOwnNodesActions) {
    Node* n = node();
    Node* other = node();
    int after = 0;
    other->runAction(act::sequence({act::delay(1), act::call([&] { ++after; })}));
    n->runAction(act::sequence({act::delay(0.5f), act::call([&] {
                                    n->stopAllActions();
                                    other->stopAllActions();
                                }),
                                act::call([&] { ++after; })}));
    n->runAction(act::sequence({act::delay(2), act::call([&] { ++after; })}));
    director().stepFrames(200);
    EXPECT_EQ(after, 0);   // every pending closure was dropped
    EXPECT_EQ(n->runningActionCount(), 0);
    EXPECT_EQ(other->runningActionCount(), 0);
}

TEST_F(Actions, ClosureMayRemoveItsNodeOrReplaceTheScene) {
    Node* n = node();
    n->runAction(act::sequence({act::delay(0.1f), act::call([n] { n->removeFromParent(); }), act::moveBy(1, {1, 1})}));
    // The scene is not running yet, so a reference has to keep it alive until the closure uses it;
    // the closure holds a second one through its copy of next.
    Ref<Scene> next(Scene::create());
    scene->runAction(act::sequence({act::delay(0.1f), act::call([next] { director().replaceScene(next.get()); })}));
    // Both closures are due at 0.1 s, which is frame 6, so the node leaves its parent and the
    // scene is replaced within one frame.
    director().stepFrames(6);
    EXPECT_EQ(director().runningScene(), next.get());
    // These frames have no check after them; they show that the engine keeps running once the node
    // and its scene have been taken out.
    director().stepFrames(2);
}

// An action may be given to a node while its scene is still being built. It uses no time until the
// scene runs: after the swap, the first full frame moves the node 60 / 60 = 1.
TEST_F(Actions, SetUpActionsStartWhenTheSceneRuns) {
    Ref<Scene> s(Scene::create());   // kept across the frames before it runs
    Node* n = Node::create();
    s->addChild(n);
    n->runAction(act::moveBy(1, {60, 0}));
    director().stepFrames(10);   // the scene is not running yet
    EXPECT_EQ(n->position(), Vec2(0, 0));
    director().replaceScene(s.get());
    director().step();           // swapped in at the end of this frame
    EXPECT_EQ(n->position(), Vec2(0, 0));
    director().step();
    EXPECT_NEAR(n->position().x, 1, 1e-4);
}

// Moves apply only their own change each frame; positions set meanwhile add up with them.
TEST_F(Actions, EndlessJumpByZeroFollowsPositionsSetMeanwhile) {
    // The jump has no fixed floor. Put at y = 400 while it is 20 up, the arrow now bounces between
    // 380 and 400; to make a new place the floor, set the position between two bounces.
    Node* arrow = node();
    arrow->setPosition({100, 100});
    arrow->runAction(act::repeatForever(act::jumpBy(0.5f, {0, 0}, 20, 1)));
    director().stepFrames(15);   // at the top of the jump
    EXPECT_NEAR(arrow->position().y, 120, 1e-3);
    arrow->setPosition({300, 400});   // put there at the top of a jump
    director().stepFrames(15);        // the jump comes down by its 20 from there
    EXPECT_NEAR(arrow->position().x, 300, 1e-3);
    EXPECT_NEAR(arrow->position().y, 380, 1e-3);
    director().stepFrames(15);        // and keeps bouncing about the new place
    EXPECT_NEAR(arrow->position().y, 400, 1e-3);
}

TEST_F(Actions, OverlappingMovesAddUp) {
    Node* n = node();
    n->runAction(act::moveBy(1, {-300, 0}));
    director().stepFrames(30);                  // halfway: -150
    // The move by makes -5 a frame and is updated first, so the move to starts from -155 and
    // covers 255. What remains of the move by is -145, giving -155 + 255 - 145 = -45.
    n->runAction(act::moveTo(0.5f, {100, 50}));
    director().stepFrames(30);
    // The move to reaches its point, measured from where the node was on its first frame; the
    // rest of the move by (-145 after that frame) adds to it.
    EXPECT_NEAR(n->position().x, 100 - 145, 1e-3);
    EXPECT_NEAR(n->position().y, 50, 1e-3);
}

// Starting from the 50 and 100 set after runAction, half of 0.5 s gives x = 75 and opacity 50. A
// start taken at runAction would have planned a change of 100, and x would be 50 + 50 = 100 here.
TEST_F(Actions, StartingValuesAreTakenOnTheFirstFrameNotWhenRun) {
    Node* n = node();
    n->runAction(act::moveTo(0.5f, {100, 0}));
    n->runAction(act::fadeTo(0.5f, 0));
    n->setPosition({50, 0});   // between the run and the first frame
    n->setOpacity(100);
    director().stepFrames(15);
    EXPECT_NEAR(n->position().x, 75, 1e-3);
    EXPECT_EQ(n->opacity(), 50);
}

}  // namespace
