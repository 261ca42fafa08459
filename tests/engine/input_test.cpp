// Touch and key dispatch: order, claiming, swallowing, fingers, moves, scenes.
#include "engine_fixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

// Sends touches and keys through the director and compares what the listeners heard, in order.
// listen() gives a node a listener that writes its name and the event into the shared log, and a
// case then checks the whole log, so one extra, absent or misplaced call fails it. Touches are
// delivered at once, without a frame, whereas a scene swap waits for the end of a step. Cases
// therefore step the director just where that difference matters.
class Input : public EngineTest {
protected:
    // A node under the scene with a listener that logs its name.
    Node* listen(Node* parent, const std::string& name, int z, bool claim, bool swallow) {
        // claim is what onBegan answers, and it decides whether this listener hears the rest of
        // the touch. swallow matters only together with a claim. Moved and ended entries carry the
        // finger's id, began entries do not.
        Node* n = Node::create();
        parent->addChild(n, z);
        auto* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        // The closures write to the fixture's log through this; the engine is reset in TearDown,
        // while the fixture still exists.
        l->onBegan = [this, name, claim](Touch*) { log.push_back(name + ":began"); return claim; };
        l->onMoved = [this, name](Touch* t) { log.push_back(name + ":moved" + std::to_string(t->id())); };
        l->onEnded = [this, name](Touch* t) { log.push_back(name + ":ended" + std::to_string(t->id())); };
        n->addTouchListener(l);
        return n;
    }
    std::vector<std::string> log;
};

// No listener claims the touch, so it travels through all five and the log shows the full order.
// Children with z 0 or more come before their parent and those below 0 after it, and the popup
// leads by its global z in spite of its local -5.
TEST_F(Input, ListenersInDrawOrderTopFirst) {
    Node* back = listen(scene, "back", 0, false, false);
    listen(scene, "front", 1, false, false);
    listen(back, "child", 0, false, false);         // drawn above back, below front
    listen(back, "under", -1, false, false);        // drawn below its parent
    Node* pop = listen(scene, "popup", -5, false, false);
    pop->setGlobalZ(100);                           // global z beats everything
    zvtest::press({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"popup:began", "front:began", "child:began", "back:began",
                                             "under:began"}));
}

// The popup would swallow but does not claim, so the touch goes on; the panel claims without
// swallowing, so "low" gets it too. Both claimers then hear the end, topmost first, and the popup
// does not.
TEST_F(Input, SwallowingClaimerHidesTheTouchNonSwallowingDoesNot) {
    listen(scene, "low", 0, true, false);
    listen(scene, "panel", 2, true, false);     // claims but does not swallow
    listen(scene, "popup", 3, false, true);     // swallows only what it claims
    zvtest::tap({5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"popup:began", "panel:began", "low:began", "panel:ended0",
                                             "low:ended0"}));
    // Emptied so that the second tap is judged alone: "top" claims and swallows, and nothing
    // beneath it hears even the beginning.
    log.clear();
    listen(scene, "top", 4, true, true);
    zvtest::tap({5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "top:ended0"}));
}

TEST_F(Input, OnlyClaimersGetMovesAndEveryMoveArrives) {
    listen(scene, "a", 0, true, false);
    listen(scene, "b", 1, false, false);
    // Five steps give five moved entries although no frame is run in between, so moves are not
    // merged. "b" hears the beginning, declines, and gets neither moves nor the end.
    zvtest::drag({0, 0}, {100, 0}, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"b:began", "a:began", "a:moved0", "a:moved0", "a:moved0", "a:moved0",
                                             "a:moved0", "a:ended0"}));
}

// One swallowing listener can hold two fingers at once. Each press asks it again, and lifting
// finger 1 leaves finger 0 claimed until its own release.
TEST_F(Input, FingersAreSeparateTouches) {
    listen(scene, "a", 0, true, true);
    zvtest::press({0, 0}, 0);
    zvtest::press({10, 10}, 1);
    zvtest::move({5, 5}, 1);
    zvtest::release({5, 5}, 1);
    zvtest::release({0, 0}, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:began", "a:moved1", "a:ended1", "a:ended0"}));
}

// The previous location is that of the last event and not of the press: for the second move it is
// (15, 25). A drag can therefore add location minus previousLocation at each move.
TEST_F(Input, TouchCarriesCurrentAndPreviousLocation) {
    Node* n = node();
    std::vector<std::pair<Vec2, Vec2>> seen;
    auto* l = TouchListener::create();
    l->onBegan = [&](Touch* t) { seen.push_back({t->location(), t->previousLocation()}); return true; };
    l->onMoved = [&](Touch* t) { seen.push_back({t->location(), t->previousLocation()}); };
    n->addTouchListener(l);
    zvtest::press({10, 20});
    zvtest::move({15, 25});
    zvtest::move({30, 5});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].first, Vec2(15, 25));
    EXPECT_EQ(seen[1].second, Vec2(10, 20));
    EXPECT_EQ(seen[2].second, Vec2(15, 25));
}

// A tap logs two entries, began and ended, even while paused. The count stays at 2 after the
// removal; a full frame passes before the second tap, so this says nothing about a tap in the same
// frame.
TEST_F(Input, TouchesArriveWhilePausedAndListenersDieWithTheirNode) {
    Node* n = listen(scene, "a", 0, true, false);
    director().pause();
    zvtest::tap({1, 1});
    EXPECT_EQ(log.size(), 2u);
    n->removeFromParent();
    director().step();
    zvtest::tap({1, 1});
    EXPECT_EQ(log.size(), 2u);
}

// Until the step, the old scene still gets the touches and the new scene's listener stays silent,
// though it is already attached. After the swap it is the other way round.
TEST_F(Input, ReplacedSceneTakesItsListenersAlong) {
    listen(scene, "old", 0, true, false);
    Scene* next = Scene::create();
    listen(next, "new", 0, true, false);
    director().replaceScene(next);
    zvtest::tap({1, 1});          // the swap comes at the end of the frame
    director().step();
    zvtest::tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"old:began", "old:ended0", "new:began", "new:ended0"}));
}

// The press of Menu leaves no entry, because this listener has a handler for releases alone. No
// frame is needed for keys to arrive.
TEST_F(Input, KeyReleasesReachKeyListeners) {
    Node* n = node();
    std::vector<KeyCode> got;
    auto* k = KeyListener::create();
    k->onReleased = [&](KeyCode c) { got.push_back(c); };
    n->addKeyListener(k);
    director().keyReleased(KeyCode::Back);
    director().keyPressed(KeyCode::Menu);
    director().keyReleased(KeyCode::Other);
    EXPECT_EQ(got, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Other}));
}

TEST_F(Input, SceneSwapHappensAtTheEndOfTheFrame) {
    Scene* next = Scene::create();
    director().replaceScene(next);
    EXPECT_EQ(director().runningScene(), scene);
    director().step();
    EXPECT_EQ(director().runningScene(), next);
}

// Steps asked for while the loop is stopped are dropped, not saved up: the count stays 0, and ten
// frames after the restart the node has moved 10 * 60 / 60 = 10 and not 20.
TEST_F(Input, StoppedLoopRunsNoFrames) {
    Node* n = node();
    n->runAction(act::moveBy(1, {60, 0}));
    director().stopLoop();
    director().stepFrames(10);
    EXPECT_EQ(director().frameCount(), 0u);
    director().startLoop();
    director().stepFrames(10);
    EXPECT_NEAR(n->position().x, 10, 1e-3);
}

}  // namespace
