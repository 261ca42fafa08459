// Timers: intervals with their remainder, delays, one-shot re-arm, every frame, order.
#include "engine_fixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

class Timers : public EngineTest {};

TEST_F(Timers, IntervalRemainderCarries) {
    // 100 calls at 0.028 s, the first after 0.01 s: the last comes at 0.01 + 99 x 0.028 = 2.782 s.
    Node* n = node();
    std::vector<uint64_t> at;
    n->schedule("Hair_Opacity", [&](float) { at.push_back(director().frameCount()); }, 0.028f, 99, 0.01f);
    director().stepFrames(400);
    ASSERT_EQ(at.size(), 100u);
    EXPECT_EQ(at.front(), 1u);
    EXPECT_EQ(at.back(), 167u);   // ceil(2.782 x 60)
    EXPECT_FALSE(n->isScheduled("Hair_Opacity"));
}

TEST_F(Timers, DelayGivesTheFirstCallThenEveryInterval) {
    // Every 0.75 s, 4 repeats, first after 1 s: at 1, 1.75, 2.5, 3.25 and 4 s.
    Node* n = node();
    std::vector<uint64_t> at;
    n->schedule("Touchwood_Sound", [&](float) { at.push_back(director().frameCount()); }, 0.75f, 4, 1.0f);
    director().stepFrames(400);
    EXPECT_EQ(at, (std::vector<uint64_t>{60, 105, 150, 195, 240}));
}

TEST_F(Timers, WithoutDelayTheFirstCallComesOneIntervalAfterScheduling) {
    Node* n = node();
    std::vector<uint64_t> at;
    n->schedule("horrorSound", [&](float) { at.push_back(director().frameCount()); }, 20.0f);
    director().stepFrames(60 * 41);
    EXPECT_EQ(at, (std::vector<uint64_t>{1200, 2400}));
    EXPECT_TRUE(n->isScheduled("horrorSound"));
}

TEST_F(Timers, TinyIntervalMeansEveryFrameAndReschedulingOnlyRenewsIt) {
    Node* n = node();
    int calls = 0;
    std::function<void(float)> fade = [&](float) {
        ++calls;
        if (calls < 10) n->schedule("fade", fade, 0.000000001f);   // renews, does not restart
        else n->unschedule("fade");                               // from inside the routine
    };
    n->schedule("fade", fade, 0.000000001f);
    director().stepFrames(5);
    EXPECT_EQ(calls, 5);
    director().stepFrames(20);
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(n->isScheduled("fade"));
}

TEST_F(Timers, OneShotRequestWhilePendingReArmsTheSameTimer) {
    Node* n = node();
    int calls = 0;
    n->scheduleOnce("touch_manage", [&](float) { ++calls; }, 1.0f);
    director().stepFrames(30);
    n->scheduleOnce("touch_manage", [&](float) { calls += 10; }, 0.6f);   // 0.6 s from now
    director().stepFrames(35);
    EXPECT_EQ(calls, 0);
    director().stepFrames(1);
    EXPECT_EQ(calls, 10);   // one timer: the new request, counted from itself
    director().stepFrames(100);
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(n->isScheduled("touch_manage"));
}

TEST_F(Timers, SameFrameTimersGoByDueTimeThenSchedulingOrder) {
    Node* a = node();
    Node* b = node();
    std::vector<std::string> order;
    b->scheduleOnce("late", [&](float) { order.push_back("b-late"); }, 0.016f);    // due 0.016 s
    a->scheduleOnce("first", [&](float) { order.push_back("a-first"); }, 0.005f);  // due 0.005 s
    b->scheduleOnce("tie1", [&](float) { order.push_back("b-tie"); }, 0.010f);
    a->scheduleOnce("tie2", [&](float) { order.push_back("a-tie"); }, 0.010f);
    director().step();
    EXPECT_EQ(order, (std::vector<std::string>{"a-first", "b-tie", "a-tie", "b-late"}));
}

TEST_F(Timers, SetUpTimersStartWhenTheSceneRunsAndStopWhilePaused) {
    Ref<Scene> s(Scene::create());   // kept across the frames before it runs
    Node* n = Node::create();
    s->addChild(n);
    int calls = 0;
    n->scheduleOnce("stage2", [&](float) { ++calls; }, 5.0f);
    director().stepFrames(400);   // not running yet
    EXPECT_EQ(calls, 0);
    director().replaceScene(s.get());
    director().step();
    director().pause();
    director().stepFrames(400);
    director().resume();
    director().stepFrames(299);
    EXPECT_EQ(calls, 0);
    director().step();
    EXPECT_EQ(calls, 1);
}

TEST_F(Timers, UnscheduleOtherTimerFromInsideARoutine) {
    Node* n = node();
    int b = 0;
    n->scheduleOnce("a", [&](float) { n->unschedule("b"); }, 0.005f);
    n->scheduleOnce("b", [&](float) { ++b; }, 0.01f);
    director().stepFrames(3);
    EXPECT_EQ(b, 0);
}

// A routine that gives its own timer a new routine keeps running on its own captures; the
// new one answers the next call. An empty routine leaves the timer calling nothing.
TEST_F(Timers, ARoutineReplacingItselfFinishesAndTheNewOneTakesOver) {
    Node* n = node();
    std::vector<std::string> calls;
    const std::string name(40, 'x');   // kept on the heap: a routine overwritten while it runs would lose it
    n->schedule("Hint", [&, name](float) {
        n->schedule("Hint", [&](float) { calls.push_back("second"); }, 0);
        calls.push_back(name);
    }, 0);
    n->scheduleOnce("once", [&, name](float) {
        n->scheduleOnce("once", std::function<void(float)>(), 0.05f);
        calls.push_back("once " + name);
    }, 0);
    director().stepFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"once " + name, name, "second", "second"}));   // the one-shot is due first
    director().stepFrames(10);
    EXPECT_EQ(calls.size(), 14u);   // the emptied one-shot calls nothing
    EXPECT_FALSE(n->isScheduled("once"));
}

// A routine may drop its own node, or every timer there is; the other routines of the frame
// that are gone are not called.
TEST_F(Timers, ARoutineThatDropsItsNodeOrEveryTimerEndsThePassSafely) {
    std::vector<std::string> calls;
    Node* a = node();
    Node* b = node();
    a->schedule("drop", [&](float) { calls.push_back("a"); a->removeFromParent(); }, 0);
    b->schedule("b", [&](float) { calls.push_back("b"); }, 0);
    director().stepFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
    calls.clear();
    Node* c = node();
    c->schedule("all", [&](float) { calls.push_back("all"); b->unscheduleAll(); c->unscheduleAll(); }, 0);
    b->schedule("b2", [&](float) { calls.push_back("b2"); }, 0);
    director().stepFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "all"}));
}

// A frame run from inside a routine (a test driver, a modal loop) leaves the outer pass whole:
// a timer unscheduled meanwhile stays where the outer pass can still see it is gone.
TEST_F(Timers, AFrameRunFromInsideARoutineLeavesTheOuterPassWhole) {
    Node* n = node();
    int nested = 0, later = 0;
    n->scheduleOnce("outer", [&](float) {
        n->unschedule("later");
        ++nested;
        director().step();
    }, 0.005f);
    n->schedule("later", [&](float) { ++later; }, 0);
    director().step();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(n->isScheduled("later"));
    director().stepFrames(3);
    EXPECT_EQ(later, 0);
}

}  // namespace

namespace {

class TimersInFrame : public EngineTest {};

// A one-shot scheduled by an action's closure counts from the next frame, like an action
// started there: both end on the same frame.
TEST_F(TimersInFrame, TimerFromAClosureEndsWithAnActionFromThere) {
    Node* n = node();
    uint64_t timerFrame = 0, actionFrame = 0;
    n->runAction(act::sequence({act::delay(0.5f), act::call([&] {
                                    n->scheduleOnce("flashEffect", [&](float) { timerFrame = director().frameCount(); }, 5);
                                    n->runAction(act::sequence({act::delay(5), act::call([&] {
                                                                    actionFrame = director().frameCount();
                                                                })}));
                                })}));
    director().stepFrames(400);
    EXPECT_EQ(timerFrame, 330u);
    EXPECT_EQ(actionFrame, 330u);
}

TEST_F(TimersInFrame, ReArmedByAnEarlierRoutineOfTheSameFrameItWaitsAgain) {
    Node* n = node();
    int unlocks = 0;
    n->scheduleOnce("touch_manage", [&](float) { ++unlocks; }, 0.01f);
    n->scheduleOnce("step", [&](float) { n->scheduleOnce("touch_manage", [&](float) { ++unlocks; }, 0.5f); }, 0.005f);
    director().step();   // both due; "step" comes first and re-arms the unlock
    EXPECT_EQ(unlocks, 0);
    director().stepFrames(29);
    EXPECT_EQ(unlocks, 0);
    director().step();
    EXPECT_EQ(unlocks, 1);
}

}  // namespace
