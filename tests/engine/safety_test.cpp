// Handlers that tear down what called them: touches, timers and closures that remove nodes,
// stop actions or replace the scene in the middle of the engine's own loops.
#include <cmath>
#include <random>

#include "engine_fixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

// Each test builds a few nodes in the fixture's scene, gives them handlers that destroy or replace
// part of what the engine is walking, then drives touches or frames by hand. A handler runs inside
// the engine's loop, so whatever it removes must be passed over for the rest of that loop and
// still stay valid until the handler returns. Expectations count the calls that got through, while
// the random test at the end asks only for survival.
class Safety : public EngineTest {};

TEST_F(Safety, TouchHandlerRemovesItsOwnNodeAndTheOneBelow) {
    Node* below = Node::create();
    scene->addChild(below, 0);
    Node* top = Node::create();
    scene->addChild(top, 1);
    int belowCalls = 0;
    auto* lb = TouchListener::create();
    lb->onBegan = [&](Touch*) { ++belowCalls; return true; };
    // Added at z 0 under top's z 1, so its turn comes second. By then it is detached, and its
    // handler must not run although the same touch was on its way to it.
    below->addTouchListener(lb);
    auto* lt = TouchListener::create();
    lt->onBegan = [&](Touch*) {
        below->removeFromParent();
        top->removeFromParent();
        return true;
    };
    lt->onEnded = [&](Touch*) { ADD_FAILURE() << "the node is gone"; };
    top->addTouchListener(lt);
    zvtest::tap({1, 1});
    EXPECT_EQ(belowCalls, 0);
    EXPECT_TRUE(scene->children().empty());
    // Ends the frame, which empties the autorelease pool. The removed nodes may really be freed
    // here, after the touch is over.
    director().step();
}

TEST_F(Safety, TouchHandlerReplacesTheSceneAndLaterMovesAreHarmless) {
    Node* n = node();
    auto* l = TouchListener::create();
    l->onBegan = [](Touch*) { director().replaceScene(Scene::create()); return true; };
    int moves = 0;
    l->onMoved = [&](Touch*) { ++moves; };
    n->addTouchListener(l);
    zvtest::press({1, 1});
    zvtest::move({2, 2});
    director().step();   // the old scene goes, with its listener
    zvtest::move({3, 3});
    zvtest::release({3, 3});
    // The replacement waits for the next step. The move to (2, 2) therefore still reaches the old
    // listener, and the one to (3, 3) finds it gone.
    EXPECT_EQ(moves, 1);
}

TEST_F(Safety, TimerRoutineRemovesItsNodeAndAnotherDueNode) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int bCalls = 0;
    // 0.005 s and 0.01 s both fall inside the first frame of 1/60 s, and the earlier due time goes
    // first. This routine thus removes b while b's timer is already due.
    a->scheduleOnce("go", [&](float) {
        a->removeFromParent();
        b->removeFromParent();
    }, 0.005f);
    b->scheduleOnce("late", [&](float) { ++bCalls; }, 0.01f);   // due in the same frame, after
    director().stepFrames(3);
    EXPECT_EQ(bCalls, 0);
}

TEST_F(Safety, ClosureDestroysANodeWhoseActionsComeLaterInTheFrame) {
    Node* killer = Node::create();
    Node* victim = Node::create();
    scene->addChild(killer);
    scene->addChild(victim);
    victim->addChild(Node::create());
    // Both delays end in the same frame, about the sixth, and killer's action was started first.
    // Its closure must cancel victim's closure before the pass gets that far.
    killer->runAction(act::sequence({act::delay(0.1f), act::call([&] { victim->removeFromParent(); })}));
    victim->runAction(act::sequence({act::delay(0.1f), act::call([] { ADD_FAILURE() << "victim's closure ran"; })}));
    // Lasts 1 s, so it is still running when its parent is removed. Stopping has to reach the
    // whole subtree, not just the removed node.
    victim->children()[0]->runAction(act::moveBy(1, {1, 1}));
    director().stepFrames(10);
    EXPECT_EQ(scene->children().size(), 1u);
}

TEST_F(Safety, ClosureRestartsActionsOnItsOwnNode) {
    Node* n = node();
    int rounds = 0;
    std::function<void()> again = [&] {
        ++rounds;
        // Stops the very sequence whose closure is running, then starts a fresh one from inside
        // it. Rounds come near 0.1, 0.2 and 0.3 s; the third starts nothing, which leaves no
        // action.
        n->stopAllActions();
        if (rounds < 3) n->runAction(act::sequence({act::delay(0.1f), act::call(again)}));
    };
    n->runAction(act::sequence({act::delay(0.1f), act::call(again)}));
    director().stepFrames(60);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(n->runningActionCount(), 0);
}

TEST_F(Safety, EasedCompositesReachTheirEnd) {
    Node* n = node();
    int calls = 0;
    // Back easing runs below 0 at the start and above 1 near the end before settling. The closure
    // in the middle must still run once, and both moves must finish whole.
    n->runAction(act::easeBackInOut(act::sequence({act::moveBy(0.5f, {100, 0}), act::call([&] { ++calls; }),
                                                   act::moveBy(0.5f, {0, 100})})));
    // Two rounds of 90 degrees give 180. Elastic easing swings past the end and returns, so the
    // repeat must not count extra rounds.
    n->runAction(act::easeElasticOut(act::repeat(act::rotateBy(0.25f, 90), 2)));
    n->runAction(act::easeBackIn(act::spawn({act::scaleTo(0.5f, 2), act::fadeTo(1, 100)})));
    director().stepFrames(60);
    EXPECT_EQ(n->runningActionCount(), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(n->position().x, 100, 1e-3);
    EXPECT_NEAR(n->position().y, 100, 1e-3);
    EXPECT_NEAR(n->rotation(), 180, 1e-3);
    EXPECT_EQ(n->scaleX(), 2);
    EXPECT_EQ(n->opacity(), 100);
}

TEST_F(Safety, BadValuesDoNotBreakTheClock) {
    Node* n = node();
    n->runAction(act::moveBy(-1, {5, 5}));            // negative: ends at once
    n->runAction(act::delay(std::nanf("")));          // NaN: ends at once
    n->runAction(act::repeat(act::call([] {}), 0));   // no rounds
    // The one action still running at the end, hence the count of 1 below. Without the limit of
    // one round a frame, instants that take no time would loop forever inside a single step.
    n->runAction(act::repeatForever(act::show()));    // instants only: one round a frame
    n->runAction(act::sequence(std::vector<Action*>{}));
    n->runAction(act::animate({}, 0.1f));
    n->schedule("t", [](float) {}, -5);
    n->runAction(nullptr);
    scene->addChild(nullptr);
    director().stepFrames(2);
    EXPECT_EQ(n->position(), Vec2(5, 5));
    EXPECT_EQ(n->runningActionCount(), 1);
}

}  // namespace

namespace {

// Touches anywhere at any time: odd ids, ends without beginnings, far-off and non-finite points,
// with listeners that remove nodes, add new ones and replace the scene as they go.
TEST_F(Safety, RandomTouchesWithListenersThatRebuildTheGraph) {
    // A fixed seed makes the generator give the same numbers in each run, so a failure can be
    // repeated.
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // A named std::function, because the listeners it creates call it again. They hold it by
    // reference, so it must outlive the touches sent below.
    std::function<void(Node*)> populate = [&](Node* root) {
        for (int i = 0; i < 6; ++i) {
            Node* n = Sprite::create("box_20x40.png");
            n->setPosition(static_cast<float>(pick(768)), static_cast<float>(pick(1024)));
            root->addChild(n, pick(3) - 1);
            auto* l = TouchListener::create();
            l->setSwallowTouches(pick(2) == 0);
            // The node pointer is captured by value, since the loop variable is gone when the
            // handler runs. The node is read again after the switch, even when case 0 has just
            // removed it.
            l->onBegan = [&, n](Touch* t) {
                switch (pick(6)) {
                    case 0: n->removeFromParent(); break;
                    case 1: if (n->parent()) populate(n->parent()); break;
                    case 2: director().replaceScene(Scene::create()); break;
                    case 3: n->runAction(act::sequence({act::moveBy(0.1f, {1, 1}), act::call([n] { n->stopAllActions(); })})); break;
                    default: break;
                }
                return n->boundingBox().contains(t->location()) || pick(2) == 0;
            };
            // A non-finite touch point goes straight into the node's position here, so later boxes
            // and hit checks meet it too.
            l->onMoved = [&, n](Touch* t) { if (pick(8) == 0) n->removeFromParent(); else n->setPosition(t->location()); };
            l->onEnded = [&, n](Touch*) { if (pick(4) == 0) n->removeAllChildren(); };
            n->addTouchListener(l);
        }
    };
    populate(scene);
    const float odd[] = {0, -1e30f, 1e30f, std::nanf(""), INFINITY, 384};
    for (int i = 0; i < 3000; ++i) {
        // Gives x from -60 to 839 and y from -40 to 1059, a margin on all sides of the 768 x 1024
        // design area.
        Vec2 p{static_cast<float>(pick(900)) - 60, static_cast<float>(pick(1100)) - 40};
        if (pick(20) == 0) p = {odd[pick(6)], odd[pick(6)]};
        // Just four ids and no record of which are down, so touches begin twice, or move and end
        // without having begun.
        const int id = pick(4);
        switch (pick(5)) {
            case 0: director().touchBeganAt(id, p); break;
            case 1: case 2: director().touchMovedAt(id, p); break;
            case 3: director().touchEndedAt(id, p); break;
            default: director().touchCancelled(id, director().designToView(p)); break;
        }
        // About one frame per ten events, so removed nodes and a pending scene change stay around
        // through several touches.
        if (pick(10) == 0) director().step();
        // A replacement scene starts empty. Without a refill the remaining events would find no
        // listeners.
        if (director().runningScene() && director().runningScene()->children().empty()) populate(director().runningScene());
    }
    director().stepFrames(3);
    SUCCEED();
}

}  // namespace
