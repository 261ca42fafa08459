#pragma once
// Timed actions. Build them with the functions in eng::act and run them on a node:
//
//   tool->runAction(act::sequence({act::easeBackOut(act::moveBy(1.0f, {-1000, 0})),
//                                  act::call([this] { ArrivalHint(); })}));
//
// Time: the clock advances in fixed frames of 1/60 s and keeps time exactly (no drift), so
// chains whose durations add up to the same total end on the same frame. Leftover time of a
// finished element carries into the next element of a sequence.
//
// Combining: several actions may run on one node at once. Moves and jumps (To and By) each
// apply only their own change every frame, the difference between where they are now in their
// path and where they were on the last frame; a position set from outside meanwhile, or
// another move, adds up with them. Every action takes its starting values (where a move to
// measures its way from, the angle, scale or opacity it starts at) on the first frame it
// counts, not when it is run; within a frame actions step in the order they were started, so
// a move to that begins while an older move makes its last step starts from that step's end.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "eng/geometry.h"
#include "eng/object.h"

namespace eng {

class Node;

class Action : public Object {
public:
    ~Action() override;
    float duration() const { return duration_; }
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }
    Node* target() const { return target_; }
    bool isDone() const;

    // --- protocol used by the action manager and by composite actions ---
    virtual void start(Node* target);       // begins on target (called when run)
    virtual void stop();                    // ends early or normally
    // Progress to normalised time t in [0, 1] (t = 1 is the end state).
    virtual void update(float t) = 0;
    // Advance by a number of ticks; the default drives update(elapsed/duration).
    virtual void step(int64_t ticks);
    // The same, handing back the ticks it did not use once it is done (0 while it runs).
    // Sequences pass that leftover to their next element, repeats to their next round.
    virtual int64_t advance(int64_t ticks);
    bool stoppedFlag() const { return stopped_; }   // stop() was called since the last start()
    virtual Action* clone() const = 0;
    virtual Action* reverse() const { return nullptr; }
    int64_t durationTicks() const { return durationTicks_; }
    int64_t elapsedTicks() const { return elapsed_; }
    bool firstStep() const { return first_; }

protected:
    explicit Action(float duration);
    Node* target_ = nullptr;
    float duration_ = 0;
    int64_t durationTicks_ = 0;
    int64_t elapsed_ = 0;
    bool first_ = true;
    bool done_ = false;
    bool stopped_ = false;
    int tag_ = -1;
};

// One second in engine ticks; a frame is kTicksPerSecond / 60 ticks exactly.
constexpr int64_t kTicksPerSecond = 600000;
int64_t secondsToTicks(double seconds);

namespace act {

Action* delay(float seconds);
Action* moveTo(float seconds, Vec2 to);
Action* moveBy(float seconds, Vec2 by);
Action* jumpTo(float seconds, Vec2 to, float height, int jumps);
Action* jumpBy(float seconds, Vec2 by, float height, int jumps);
Action* rotateTo(float seconds, float degrees);      // the short way round
Action* rotateBy(float seconds, float degrees);
Action* scaleTo(float seconds, float s);
Action* scaleTo(float seconds, float sx, float sy);
Action* scaleBy(float seconds, float s);
Action* scaleBy(float seconds, float sx, float sy);
Action* fadeTo(float seconds, uint8_t opacity);     // ends exactly on the target
Action* fadeIn(float seconds);
Action* fadeOut(float seconds);
Action* show();
Action* hide();
Action* place(Vec2 p);
Action* call(std::function<void()> fn);
// Frame animation: sets each image in turn (resizing the sprite), delay seconds each; the last stays.
Action* animate(const std::vector<std::string>& frames, float delayPerFrame);
Action* sequence(std::initializer_list<Action*> actions);
Action* sequence(const std::vector<Action*>& actions);
Action* spawn(std::initializer_list<Action*> actions);
Action* spawn(const std::vector<Action*>& actions);
// times is unsigned 32-bit: a count of -1 repeats until stopped. Counts completed rounds;
// zero-length actions apply their end state every round, instants fire every round.
Action* repeat(Action* a, uint32_t times);
Action* repeatForever(Action* a);

Action* easeBackIn(Action* a);
Action* easeBackOut(Action* a);
Action* easeBackInOut(Action* a);
Action* easeElasticIn(Action* a, float period = 0.3f);
Action* easeElasticOut(Action* a, float period = 0.3f);
Action* easeElasticInOut(Action* a, float period = 0.3f);

// The ease curves themselves, for tests and the renderer: t in [0, 1].
float easeBackInCurve(float t);
float easeBackOutCurve(float t);
float easeBackInOutCurve(float t);
float easeElasticInCurve(float t, float period);
float easeElasticOutCurve(float t, float period);
float easeElasticInOutCurve(float t, float period);

// progressTo / progressFromTo live in eng/progress.h.

}  // namespace act
}  // namespace eng
