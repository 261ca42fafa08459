// The director: view, reset, determinism, pause; texture bookkeeping.
#include <sstream>

#include "engine_fixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

// Checks what the director keeps, clears and drives from frame to frame: the view and its mapping
// to the design canvas, the reset, scene swaps and pausing, eased moves and timers. The fixture
// has already launched an engine with a 768 x 1024 view and a running scene, and cases step it by
// hand. One case outside the fixture plays a fixed script twice, each time from its own fresh
// launch, and compares the two records. Another follows which images the texture cache may drop.
class DirectorTest : public EngineTest {};

// The view from the launch is the precondition; createView then changes neither its title nor its
// size.
TEST_F(DirectorTest, ViewIsCreatedOnlyWhenNoneExists) {
    ASSERT_TRUE(director().hasView());
    const std::string title = director().viewTitle();
    director().createView("another", {10, 10});
    EXPECT_EQ(director().viewTitle(), title);
    EXPECT_EQ(director().frameSize(), Size(768, 1024));
}

// The axes scale separately, 1080 / 768 = 1.40625 and 1920 / 1024 = 1.875. View y runs down and
// design y runs up, so view y 0 is design y 1024, and design y 256 is 1920 - 256 * 1.875 = 1440.
TEST_F(DirectorTest, ExactFitStretchesBothAxes) {
    director().setFrameSize({1080, 1920});
    EXPECT_EQ(director().winSize(), Size(768, 1024));
    Vec2 d = director().viewToDesign({1080, 0});
    EXPECT_NEAR(d.x, 768, 1e-3);
    EXPECT_NEAR(d.y, 1024, 1e-3);
    Vec2 v = director().designToView({384, 256});
    EXPECT_NEAR(v.x, 540, 1e-3);
    EXPECT_NEAR(v.y, 1440, 1e-3);
}

// Dirties the engine first, with an action, a timer, a listener, a pending scene, a pause, a
// stopped loop and a pooled node, so that each has something to lose. A new reset rule needs its
// leftover added before the reset call.
TEST_F(DirectorTest, ResetGivesACleanEngineAndKeepsTheView) {
    Node* n = node();
    n->runAction(act::repeatForever(act::delay(1)));
    n->schedule("t", [](float) {});
    auto* l = TouchListener::create();
    bool heard = false;
    l->onBegan = [&](Touch*) { heard = true; return true; };
    n->addTouchListener(l);
    director().replaceScene(Scene::create());
    director().pause();
    director().stopLoop();
    Node::create();   // left in the pool
    director().reset();
    EXPECT_EQ(director().runningScene(), nullptr);
    EXPECT_EQ(director().pendingScene(), nullptr);
    EXPECT_EQ(director().frameCount(), 0u);
    EXPECT_EQ(director().ticks(), 0);
    EXPECT_FALSE(director().isPaused());
    EXPECT_TRUE(director().isLoopRunning());
    EXPECT_EQ(autoreleasePoolSize(), 0);
    EXPECT_TRUE(director().hasView());
    Scene* s = Scene::create();
    director().runWithScene(s);
    director().touchBeganAt(0, {1, 1});
    EXPECT_FALSE(heard);
    director().step();
    EXPECT_EQ(director().frameCount(), 1u);
}

TEST_F(DirectorTest, ReplacingTheSceneByItselfKeepsItRunning) {
    Node* n = node();
    n->runAction(act::moveBy(1, {60, 0}));
    // A swap that tore down the outgoing scene would end the move here; instead it goes on and
    // reaches 60 after 60 frames.
    director().replaceScene(scene);
    director().stepFrames(60);
    EXPECT_EQ(director().runningScene(), scene);
    EXPECT_NEAR(n->position().x, 60, 1e-3);
}

TEST_F(DirectorTest, PauseStopsActionsAndTimersButNotTheSceneSwap) {
    Node* n = node();
    n->runAction(act::moveBy(1, {60, 0}));
    int calls = 0;
    n->schedule("tick", [&](float) { ++calls; });
    director().pause();
    Scene* next = Scene::create();
    director().replaceScene(next);
    // The old scene leaves during these frames, and its nodes with it. This reference keeps n
    // alive so that its position can still be read afterwards.
    Ref<Node> keep(n);
    director().stepFrames(5);
    EXPECT_EQ(director().runningScene(), next);
    EXPECT_EQ(n->position(), Vec2(0, 0));
    EXPECT_EQ(calls, 0);
}

// The same inputs give the same frames, byte for byte.
std::string playScript() {
    // Starts from its own launch, so that nothing from an earlier run reaches the record, and
    // returns every timer call, touch and node state as one text.
    zvtest::freshLaunch();
    Scene* s = Scene::create();
    zvtest::show(s);
    std::ostringstream out;
    std::vector<Node*> nodes;
    for (int i = 0; i < 20; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i * 13), static_cast<float>(i * 7));
        s->addChild(n, i % 3);
        // The first step lasts from 0.37 s for node 0 to 0.56 s for node 19, so the chains change
        // steps on different frames. The longest takes 1.06 s and ends within the 90 frames of 1.5
        // s.
        n->runAction(act::sequence({act::easeBackOut(act::moveBy(0.37f + 0.01f * i, {100, -50})),
                                    act::jumpBy(0.2f, {5, 5}, 20, 2), act::rotateBy(0.3f, 45)}));
        n->runAction(act::repeat(act::scaleBy(0.05f, 1.01f), 7));
        n->schedule("t", [&out, i](float dt) { out << "t" << i << ":" << dt << ";"; }, 0.033f, 5);
        nodes.push_back(n);
    }
    auto* l = TouchListener::create();
    l->onBegan = [&out](Touch* t) { out << "b" << t->location().x << ";"; return true; };
    // Copies the vector of nodes, so the listener has to be made after the loop has filled it.
    // Node 3 is still running its own moves while the finger places it, which brings that mix into
    // the record.
    l->onMoved = [&out, nodes](Touch* t) {
        nodes[3]->setPosition(t->location());
        out << "m" << t->location().y << ";";
    };
    s->addTouchListener(l);
    for (int f = 0; f < 90; ++f) {
        // Touches are sent before the step of a fixed frame: a press at 10, 19 moves from 11 to
        // 29, and a release at 30.
        if (f == 10) zvtest::press({100, 100});
        if (f > 10 && f < 30) zvtest::move({100.5f + f, 100.25f * f});
        if (f == 30) zvtest::release({0, 0});
        director().step();
        for (Node* n : nodes) {
            char buf[96];
            // %a writes the exact value in hexadecimal, so a difference in the last bit shows,
            // which rounded decimals could hide. Four floats in this form need at most 68
            // characters, so 96 is enough.
            std::snprintf(buf, sizeof buf, "%a,%a,%a,%a|", n->position().x, n->position().y, n->rotation(),
                          n->scaleX());
            out << buf;
        }
        out << "\n";
    }
    // The timers and the listener hold references to the local out, so the engine is cleared
    // before this function returns.
    director().reset();
    return out.str();
}

TEST(Determinism, SameInputsGiveTheSameFramesByteForByte) {
    const std::string a = playScript();
    const std::string b = playScript();
    EXPECT_EQ(a, b);
    // Two empty records would also be equal; this makes sure that the script really wrote
    // something.
    EXPECT_GT(a.size(), 1000u);
}

TEST_F(DirectorTest, TextureCacheDropsOnlyUnusedImages) {
    textureCache().removeAll();
    Sprite* a = Sprite::create("frame_1.png");
    scene->addChild(a);
    Sprite::create("frame_2.png");   // dropped at the end of the frame
    // The second sprite has no parent and goes at the end of this frame, but its image stays
    // cached until removeUnused: the count is 2, then 1.
    director().step();
    EXPECT_EQ(textureCache().cachedCount(), 2);
    textureCache().removeUnused();
    EXPECT_EQ(textureCache().cachedCount(), 1);
    EXPECT_TRUE(textureCache().isCached("frame_1.png"));
    a->setTexture("frame_3.png");
    textureCache().removeUnused();
    EXPECT_FALSE(textureCache().isCached("frame_1.png"));
    EXPECT_TRUE(textureCache().isCached("frame_3.png"));
}

TEST_F(DirectorTest, EasedMoveAtChosenFrames) {
    Node* n = node();
    n->runAction(act::easeBackOut(act::moveBy(1, {-1000, 0})));
    director().stepFrames(30);
    EXPECT_NEAR(n->position().x, -1000 * act::easeBackOutCurve(0.5f), 1e-2);   // past the end: -1087.7
    director().stepFrames(30);
    EXPECT_EQ(n->position().x, -1000);
}

// Calls fall on the first frame at or after 0.028, 0.056 and 0.084 s, which are frames 2, 4 and 6.
// The argument is the real gap of 2 / 60 = 0.033 s and not the interval. A repeat count of 2 means
// three calls, and the remaining frames up to 10 add none.
TEST_F(DirectorTest, TimerGetsTheTimeSinceItsLastCall) {
    Node* n = node();
    std::vector<float> dts;
    n->schedule("t", [&](float dt) { dts.push_back(dt); }, 0.028f, 2);
    director().stepFrames(10);
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_NEAR(dts[0], 2 / 60.0f, 1e-6);   // frame 2
    EXPECT_NEAR(dts[1], 2 / 60.0f, 1e-6);   // frame 4 (0.056 s)
    EXPECT_NEAR(dts[2], 2 / 60.0f, 1e-6);   // frame 6 (0.084 s)
}

}  // namespace
