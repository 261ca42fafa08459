// Actions, their factories and eases, and the list of running actions.
//
// Time is kept in integer ticks (kTicksPerSecond per second, 10000 per frame) so that chains
// whose durations add up to the same total end on the same frame. Every action advances by
// a number of ticks and hands back what it did not use once it is done; sequences pass that
// leftover to their next element, repeats to their next round.
#include "eng/action.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "core_internal.h"
#include "eng/node.h"
#include "eng/sprite.h"

namespace eng {

// Zero, negative and NaN lengths all fail this test and become 0 ticks, so such an action ends on
// its first advance.
int64_t secondsToTicks(double seconds) {
    if (!(seconds > 0)) return 0;   // also NaN
    const double t = seconds * static_cast<double>(kTicksPerSecond);
    // Rounding a double beyond the int64 range has no defined result, so huge lengths, infinity
    // included, are cut to a quarter of the range, the same value as kForeverTicks.
    if (t >= 9.0e18) return std::numeric_limits<int64_t>::max() / 4;
    return static_cast<int64_t>(std::llround(t));
}

Action::Action(float duration) : duration_(duration), durationTicks_(secondsToTicks(duration)) {}
Action::~Action() = default;

bool Action::isDone() const { return done_; }

// Resets the whole run state, which is what lets Repeat run the same object round after round and
// lets a stopped or finished action run again. Subclasses with state of their own extend it and
// must still call this one.
void Action::start(Node* target) {
    target_ = target;
    elapsed_ = 0;
    first_ = true;
    done_ = false;
    stopped_ = false;
}

// Stopped and done are separate flags: a stopped action may be unfinished, and a finished one is
// stopped afterwards by whoever drives it. Composites test stopped_ after each call into a part,
// since a closure in it may have stopped them.
void Action::stop() { stopped_ = true; }

// An action in the running list has no successor to take its unused ticks, so the leftover is
// dropped here. Composites call advance() on their parts instead.
void Action::step(int64_t ticks) { advance(ticks); }

// Uses at most the ticks still missing and returns the rest. With a duration of 25000 and steps of
// 10000, t is 0.4, then 0.8, then 1 with 5000 ticks handed back.
int64_t Action::advance(int64_t ticks) {
    if (done_) return ticks;
    first_ = false;
    const int64_t room = durationTicks_ - elapsed_;
    const int64_t used = std::min(ticks, room);
    elapsed_ += used;
    if (elapsed_ >= durationTicks_) {
        // Set before update(), so that a closure run from it which stops the owning composite
        // finds this part done and does not stop it again.
        done_ = true;
        // The end is passed as exactly 1, not as a quotient, because the tweens compare t with
        // 1.0f to set their exact end state.
        update(1.0f);
        return ticks - used;
    }
    // A zero duration has already left through the branch above, so this does not divide by zero.
    update(static_cast<float>(static_cast<double>(elapsed_) / static_cast<double>(durationTicks_)));
    return 0;
}

namespace {

// A quarter of the int64 range leaves headroom: a capped total plus one more endless part still
// fits, where the full maximum would overflow.
constexpr int64_t kForeverTicks = std::numeric_limits<int64_t>::max() / 4;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// --- instants ------------------------------------------------------------------
class Instant : public Action {
public:
    // With zero duration the base advance() finishes on its first call, runs update(1) once and
    // returns every tick, so the action after it in a sequence starts in the same frame.
    Instant() : Action(0) {}
};

class ShowHide : public Instant {
public:
    explicit ShowHide(bool show) : show_(show) {}
    void update(float) override { if (target_) target_->setVisible(show_); }
    Action* clone() const override { return new ShowHide(show_); }
    Action* reverse() const override { return new ShowHide(!show_); }
private:
    bool show_;
};

class Place : public Instant {
public:
    explicit Place(Vec2 p) : p_(p) {}
    void update(float) override { if (target_) target_->setPosition(p_); }
    Action* clone() const override { return new Place(p_); }
private:
    Vec2 p_;
};

class Call : public Instant {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    void update(float) override {
        // A call that was stopped before its turn does not fire, which is how stopping a node's
        // actions also drops the pending closure.
        if (fn_ && !stopped_) {
            auto fn = fn_;   // the closure may destroy this action's owner
            fn();
        }
    }
    Action* clone() const override { return new Call(fn_); }
private:
    std::function<void()> fn_;
};

// --- intervals -------------------------------------------------------------------
class DelayAction : public Action {
public:
    explicit DelayAction(float d) : Action(d) {}
    void update(float) override {}
    Action* clone() const override { return new DelayAction(duration_); }
    // Waiting has no direction, so the reverse is an equal delay. Like clone(), it returns a new
    // object whose first reference belongs to the caller.
    Action* reverse() const override { return clone(); }
};

// An interval that takes its starting values from the target on the first frame it counts
// (not when it is run), then sets the target for each t.
class Tween : public Action {
public:
    using Action::Action;
    void start(Node* target) override {
        Action::start(target);
        // Clearing this makes each new round of a repeat read the target afresh, so a repeated
        // relative move continues from where the last round left the node.
        begun_ = false;
    }
    // Final, so that begin() is sure to run once per start and before the first tween().
    // Subclasses supply those two and can rely on target_ being set in both.
    void update(float t) final {
        if (!target_) return;
        if (!begun_) {
            begun_ = true;
            begin();
        }
        tween(t);
    }
protected:
    virtual void begin() = 0;          // reads the starting values from target_
    virtual void tween(float t) = 0;   // target_ is set
private:
    bool begun_ = false;
};

// Moves and jumps apply only their own change: a position set from outside (or by another
// move) since the last frame is carried along.
class MoveBase : public Tween {
public:
    MoveBase(float d, Vec2 v, bool absolute, float height, int jumps)
        : Tween(d), v_(v), absolute_(absolute), height_(height), jumps_(jumps) {}
    void start(Node* target) override {
        // The start and previous positions are not reset here, as begin() writes both before
        // tween() reads them.
        Tween::start(target);
        moved_ = false;
    }
    Action* clone() const override { return new MoveBase(duration_, v_, absolute_, height_, jumps_); }
    Action* reverse() const override {
        // A move to a fixed point cannot be reversed without knowing where it started, so it gives
        // null. For a relative jump the way is negated but the height stays, so the node still
        // arcs upwards.
        return absolute_ ? nullptr : new MoveBase(duration_, -v_, false, height_, jumps_);
    }
protected:
    void begin() override {
        // A move measures its way from where the node is when it first moves (not when it
        // was run), so a move to that starts while another move ends takes over from it.
        start_ = prev_ = target_->position();
        delta_ = absolute_ ? v_ - start_ : v_;
    }
    void tween(float t) override {
        const Vec2 cur = target_->position();
        // Any difference from the position written last frame came from elsewhere, so the whole
        // path shifts by it. Say a move by 100 from x = 0 wrote 50 at half time and something
        // added 10: start_ becomes 10 and the move ends at 110. This also lets two moves on one
        // node add up.
        if (!(cur == prev_)) {
            start_ += cur - prev_;
            moved_ = true;
        }
        Vec2 p;
        // t may leave [0, 1] under an ease that overshoots; exactly 1 is the end.
        if (t == 1.0f && absolute_ && !moved_) {
            // Assigning the target avoids the rounding of start_ + delta_. Once something else has
            // moved the node, the branch below is used instead and the foreign shift is kept in
            // the end position.
            p = v_;   // a move to ends exactly on its target when nothing else moved the node
        } else if (t == 1.0f) {
            p = start_ + delta_;
        } else {
            p = start_ + delta_ * t;
        }
        if (jumps_ > 0 && height_ != 0 && t != 1.0f) {
            // Each jump is a parabola over its own share of the time, with its peak in the middle.
            // With 2 jumps of height 40, t = 0.25 gives frac 0.5 and lifts by 40 * 4 * 0.5 * 0.5 =
            // 40, and t = 0.5 gives frac 0, back on the ground line.
            const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
            p.y += height_ * 4.0f * frac * (1.0f - frac);
        }
        target_->setPosition(p);
        // Stored with the arc included, so that next frame's comparison sees foreign changes and
        // not the jump's own lift.
        prev_ = p;
    }
private:
    Vec2 v_;
    bool absolute_;
    float height_;
    int jumps_;
    Vec2 start_, prev_, delta_;
    bool moved_ = false;
};

class RotateAction : public Tween {
public:
    RotateAction(float d, float deg, bool absolute) : Tween(d), deg_(deg), absolute_(absolute) {}
    Action* clone() const override { return new RotateAction(duration_, deg_, absolute_); }
    Action* reverse() const override { return absolute_ ? nullptr : new RotateAction(duration_, -deg_, false); }
protected:
    void begin() override {
        from_ = target_->rotation();
        if (absolute_) {
            // Turns to an absolute angle take the shorter way. From 350 to 10 the remainder is
            // -340, which becomes +20, so the node ends at 370 and not at 10. Relative turns skip
            // this, so a turn by 720 makes two full rounds.
            float diff = std::fmod(deg_ - from_, 360.0f);
            if (diff > 180) diff -= 360;
            if (diff < -180) diff += 360;
            by_ = diff;
        } else {
            by_ = deg_;
        }
    }
    void tween(float t) override { target_->setRotation(t == 1.0f ? from_ + by_ : from_ + by_ * t); }
private:
    float deg_;
    bool absolute_;
    float from_ = 0, by_ = 0;
};

class ScaleAction : public Tween {
public:
    ScaleAction(float d, float sx, float sy, bool absolute) : Tween(d), sx_(sx), sy_(sy), absolute_(absolute) {}
    Action* clone() const override { return new ScaleAction(duration_, sx_, sy_, absolute_); }
    Action* reverse() const override {
        // The reverse of scaling by a factor is scaling by its reciprocal, 2 becoming 0.5. A
        // factor of 0 has none, and an absolute scale does not know its start, so both give null.
        if (absolute_ || sx_ == 0 || sy_ == 0) return nullptr;
        return new ScaleAction(duration_, 1 / sx_, 1 / sy_, false);
    }
protected:
    void begin() override {
        fx_ = target_->scaleX();
        fy_ = target_->scaleY();
        // A relative scale multiplies what the node has when the tween begins: 0.5 scaled by 3
        // ends at 1.5. Unlike a move, it then writes the whole scale each frame, so scale changes
        // made by others meanwhile are overwritten.
        ex_ = absolute_ ? sx_ : fx_ * sx_;
        ey_ = absolute_ ? sy_ : fy_ * sy_;
    }
    void tween(float t) override {
        if (t == 1.0f) {
            target_->setScale(ex_, ey_);   // the end state exactly as asked
        } else {
            target_->setScale(lerp(fx_, ex_, t), lerp(fy_, ey_, t));
        }
    }
private:
    float sx_, sy_;
    bool absolute_;
    float fx_ = 1, fy_ = 1, ex_ = 1, ey_ = 1;
};

class FadeAction : public Tween {
public:
    FadeAction(float d, uint8_t to) : Tween(d), to_(to) {}
    Action* clone() const override { return new FadeAction(duration_, to_); }
protected:
    void begin() override { from_ = target_->opacity(); }
    void tween(float t) override {
        // Times past either end are held at the ends, so an ease that overshoots cannot push the
        // opacity outside 0 to 255. Between them the fraction is cut off: halfway from 255 to 0
        // gives 127.
        if (t >= 1.0f) { target_->setOpacity(to_); return; }
        float v = lerp(static_cast<float>(from_), static_cast<float>(to_), std::max(0.0f, t));
        v = std::clamp(v, 0.0f, 255.0f);
        target_->setOpacity(static_cast<uint8_t>(v));
    }
private:
    uint8_t to_;
    uint8_t from_ = 255;
};

class Animate : public Action {
public:
    // The base class is initialised first and reads frames.size() there, so frames may be moved
    // into the member only after that.
    Animate(std::vector<std::string> frames, float delay)
        : Action(delay * static_cast<float>(frames.size())), frames_(std::move(frames)),
          delayTicks_(secondsToTicks(delay)) {
        // Rebuilt from the rounded delay, so the total is a whole number of picture lengths and
        // the last picture is shown as long as the others.
        durationTicks_ = delayTicks_ * static_cast<int64_t>(frames_.size());
    }
    void start(Node* target) override {
        Action::start(target);
        shown_ = -1;
    }
    // Replaces the base version to choose the picture by integer division, free of float rounding.
    // With three pictures of 25000 ticks and steps of 10000, picture 0 shows at 10000 and 20000,
    // picture 1 from 30000, picture 2 from 50000.
    int64_t advance(int64_t ticks) override {
        if (done_) return ticks;
        first_ = false;
        const int64_t used = std::min(ticks, durationTicks_ - elapsed_);
        elapsed_ += used;
        const int n = static_cast<int>(frames_.size());
        // Without a delay it goes straight to the last picture. At the very end the division gives
        // n, which the next line cuts to n - 1; with an empty list the index is -1 and show()
        // ignores it.
        int idx = delayTicks_ > 0 ? static_cast<int>(elapsed_ / delayTicks_) : n - 1;
        show(std::min(idx, n - 1));
        if (elapsed_ >= durationTicks_) {
            done_ = true;
            return ticks - used;
        }
        return 0;
    }
    // Used when an ease drives the animation. The clamp keeps overshooting times within the list,
    // and t = 1 yields the last picture.
    void update(float t) override {
        const int n = static_cast<int>(frames_.size());
        if (n == 0) return;
        int idx = static_cast<int>(std::floor(std::clamp(t, 0.0f, 1.0f) * static_cast<float>(n)));
        show(std::clamp(idx, 0, n - 1));
    }
    Action* clone() const override {
        // Built with delay 0 and then given the exact tick values, so the copy keeps the same
        // timing without converting from seconds again.
        auto* a = new Animate(frames_, 0);
        a->delayTicks_ = delayTicks_;
        a->durationTicks_ = durationTicks_;
        a->duration_ = duration_;
        return a;
    }
private:
    void show(int idx) {
        // The texture is set only when the index changes, not on every frame that a picture stays
        // up.
        if (idx < 0 || idx == shown_ || !target_) return;
        shown_ = idx;
        if (auto* s = dynamic_cast<Sprite*>(target_)) s->setTexture(frames_[static_cast<size_t>(idx)]);
    }
    std::vector<std::string> frames_;
    int64_t delayTicks_;
    int shown_ = -1;
};

// --- composites ------------------------------------------------------------------
std::vector<Ref<Action>> keep(const std::vector<Action*>& v) {
    // Null entries are left out, so a list with an optional part missing still works and the
    // composites need no null checks on their parts.
    std::vector<Ref<Action>> out;
    for (Action* a : v)
        if (a) out.emplace_back(a);
    return out;
}

// Fresh copies of the parts, held by their Refs.
std::vector<Ref<Action>> clonesOf(const std::vector<Ref<Action>>& parts) {
    std::vector<Ref<Action>> c;
    for (auto& p : parts) c.emplace_back(p->clone());
    // A clone is born with one reference and its Ref adds a second. Without this release the count
    // would stay at 1 after the composite dies, and the clone would leak.
    for (auto& p : c) p->release();   // the Refs hold them now
    return c;
}

class Sequence : public Action {
public:
    explicit Sequence(std::vector<Ref<Action>> parts) : Action(0), parts_(std::move(parts)) {
        int64_t total = 0;
        double secs = 0;
        for (auto& p : parts_) {
            // The tick sum stops at kForeverTicks, so a sequence holding an endless part counts as
            // endless.
            total = std::min(kForeverTicks, total + p->durationTicks());
            secs += p->duration();
        }
        durationTicks_ = total;
        duration_ = static_cast<float>(secs);
    }
    void start(Node* target) override {
        Action::start(target);
        idx_ = 0;
        // Parts are not started here but when their turn comes, so each sees the node as the parts
        // before it left it.
        startedIdx_ = -1;
    }
    void stop() override {
        // Just the current part can need stopping: earlier ones were stopped when they finished,
        // and later ones have not begun.
        if (!stopped_ && startedIdx_ >= 0 && idx_ < parts_.size() && !parts_[idx_]->isDone())
            parts_[idx_]->stop();
        Action::stop();
    }
    // Runs as many parts as the ticks reach. With parts of 15000, 0 and 20000 and steps of 10000,
    // the second step spends 5000 on the first part, passes the instant and gives the remaining
    // 5000 to the third, so no time is lost between parts.
    int64_t advance(int64_t ticks) override {
        if (done_) return ticks;
        first_ = false;
        // A closure in a part may drop the last outside reference to this sequence, and the loop
        // still reads its members afterwards.
        Ref<Action> self(this);
        while (idx_ < parts_.size()) {
            Action* part = parts_[idx_].get();
            if (startedIdx_ != static_cast<int>(idx_)) {
                startedIdx_ = static_cast<int>(idx_);
                part->start(target_);
            }
            int64_t left = part->advance(ticks);
            // Checked before isDone(), because a closure that stopped the sequence must also keep
            // the following parts from starting.
            if (stopped_) return 0;
            if (!part->isDone()) return 0;
            part->stop();
            ticks = left;
            ++idx_;
        }
        done_ = true;
        return ticks;
    }
    // Normalised time, for eases around a sequence: earlier parts are completed first.
    void update(float t) override {
        if (parts_.empty()) return;
        const double at = static_cast<double>(t) * static_cast<double>(durationTicks_);
        double acc = 0;
        size_t i = 0;
        // Finds the part that holds the scaled time. With parts of 10000 and 30000, t = 0.5 is
        // tick 20000, so the first is completed and the second gets (20000 - 10000) / 30000, about
        // 0.33. The last part is not tested and so takes everything beyond.
        for (; i + 1 < parts_.size(); ++i) {
            double d = static_cast<double>(parts_[i]->durationTicks());
            if (at < acc + d) break;
            acc += d;
        }
        for (size_t k = 0; k < i; ++k) finish(k);
        if (stopped_) return;
        Action* part = parts_[i].get();
        // A part that was already started is not started again, since that would make its tween
        // read new starting values halfway.
        if (startedIdx_ < static_cast<int>(i)) {
            startedIdx_ = static_cast<int>(i);
            idx_ = i;
            part->start(target_);
        }
        double d = static_cast<double>(part->durationTicks());
        float local = d > 0 ? static_cast<float>((at - acc) / d) : 1.0f;
        // Rounding in the division could leave the last part just short of 1 and miss its exact
        // end state. Values above 1 from an overshooting ease are kept.
        if (i + 1 == parts_.size() && t >= 1.0f) local = std::max(local, 1.0f);
        part->update(local);
    }
    Action* clone() const override { return new Sequence(clonesOf(parts_)); }
private:
    // Brings part k to its end once, starting it first if the time jumped right over it. Moving
    // startedIdx_ on makes later calls for the same k return at once, so its closures do not fire
    // again.
    void finish(size_t k) {
        if (startedIdx_ > static_cast<int>(k)) return;
        if (startedIdx_ < static_cast<int>(k)) {
            startedIdx_ = static_cast<int>(k);
            parts_[k]->start(target_);
        }
        parts_[k]->update(1.0f);
        parts_[k]->stop();
        startedIdx_ = static_cast<int>(k) + 1;
        idx_ = k + 1;
        // The next part is started here to match startedIdx_, which already names it; update()
        // then goes on without starting it a second time.
        if (idx_ < parts_.size()) parts_[idx_]->start(target_);
    }
    std::vector<Ref<Action>> parts_;
    size_t idx_ = 0;
    int startedIdx_ = -1;
};

class Spawn : public Action {
public:
    explicit Spawn(std::vector<Ref<Action>> parts) : Action(0), parts_(std::move(parts)) {
        int64_t total = 0;
        float secs = 0;
        for (auto& p : parts_) {
            // The parts run side by side, so the longest one sets the length of the whole.
            total = std::max(total, p->durationTicks());
            secs = std::max(secs, p->duration());
        }
        durationTicks_ = total;
        duration_ = secs;
    }
    void start(Node* target) override {
        Action::start(target);
        // Unlike a sequence, all parts start together, and each is given the same ticks on every
        // advance.
        for (auto& p : parts_) p->start(target);
    }
    void stop() override {
        if (!stopped_)
            for (auto& p : parts_)
                if (!p->isDone()) p->stop();
        Action::stop();
    }
    int64_t advance(int64_t ticks) override {
        if (done_) return ticks;
        first_ = false;
        Ref<Action> self(this);
        int64_t minLeft = ticks;
        bool all = true;
        for (auto& p : parts_) {
            if (p->isDone()) continue;
            int64_t left = p->advance(ticks);
            if (stopped_) return 0;
            if (p->isDone()) {
                p->stop();
                // The time left over is that of the part ending last. With parts of 12000 and
                // 18000 and steps of 10000, the second step leaves 8000 and 2000, and 2000 is
                // handed on.
                minLeft = std::min(minLeft, left);
            } else {
                all = false;
            }
        }
        if (!all) return 0;
        done_ = true;
        return parts_.empty() ? ticks : minLeft;
    }
    void update(float t) override {
        for (auto& p : parts_) {
            if (stopped_) return;
            double d = static_cast<double>(p->durationTicks());
            // Rescales the common time to the part's own length. With a total of 20000 and a part
            // of 5000, t = 0.5 gives 2, which is cut to 1 as the part is over. The cut is skipped
            // when t itself is past 1, so an ease can still overshoot.
            float local = d > 0 ? static_cast<float>(static_cast<double>(t) * durationTicks_ / d) : 1.0f;
            if (local > 1.0f && t <= 1.0f) local = 1.0f;
            p->update(local);
        }
    }
    Action* clone() const override { return new Spawn(clonesOf(parts_)); }
private:
    std::vector<Ref<Action>> parts_;
};

// Counts completed rounds; the count is never multiplied into a duration.
class Repeat : public Action {
public:
    // Takes over one reference to inner, which the destructor gives back. The factories add that
    // reference through held(), while clone() passes a fresh object that already has it.
    Repeat(Action* inner, uint32_t times, bool forever)
        : Action(0), inner_(inner), times_(times), forever_(forever) {
        if (forever_ || times_ == 0xFFFFFFFFu) {
            durationTicks_ = kForeverTicks;
            duration_ = std::numeric_limits<float>::infinity();
        } else {
            const int64_t d = inner_ ? inner_->durationTicks() : 0;
            // The limit is tested by division, as multiplying first could overflow before the
            // comparison.
            durationTicks_ = d > 0 && static_cast<int64_t>(times_) > kForeverTicks / d ? kForeverTicks
                                                                                      : d * static_cast<int64_t>(times_);
            duration_ = static_cast<float>(static_cast<double>(inner_ ? inner_->duration() : 0) * times_);
        }
    }
    void start(Node* target) override {
        Action::start(target);
        rounds_ = 0;
        if (inner_) inner_->start(target);
    }
    void stop() override {
        if (!stopped_ && inner_ && !inner_->isDone()) inner_->stop();
        Action::stop();
    }
    bool endless() const { return forever_ || times_ == 0xFFFFFFFFu; }
    int64_t advance(int64_t ticks) override {
        if (done_) return ticks;
        first_ = false;
        // A repeat of 0 times or without an inner action finishes here and returns all its ticks.
        if (!inner_ || (!endless() && rounds_ >= times_)) {
            done_ = true;
            return ticks;
        }
        Ref<Action> self(this);
        // Each pass plays the current round as far as the ticks go, and what a finished round
        // leaves starts the next, so rounds do not drift. A round of 15000 with steps of 10000
        // ends in the second step, and the next round gets its last 5000. A counted repeat of
        // instants runs all its rounds in one call.
        for (;;) {
            const int64_t given = ticks;
            int64_t left = inner_->advance(ticks);
            if (stopped_) return 0;
            if (!inner_->isDone()) return 0;
            inner_->stop();
            ++rounds_;
            if (!endless() && rounds_ >= times_) {
                done_ = true;
                return left;
            }
            inner_->start(target_);
            // A round that takes no time (instants only) runs once per frame when endless.
            if (left == given && endless()) return 0;
            ticks = left;
        }
    }
    void update(float t) override {
        if (!inner_) return;
        if (endless()) { inner_->update(t); return; }
        const double pos = static_cast<double>(t) * times_;
        // Whole rounds below t * times_ are completed first and the fraction goes to the current
        // one. With 4 rounds, t = 0.6 gives 2.4: two rounds are finished and the third is set to
        // 0.4.
        uint64_t r = static_cast<uint64_t>(std::floor(std::max(0.0, pos)));
        while (rounds_ < r && rounds_ < times_) {
            inner_->update(1.0f);
            inner_->stop();
            ++rounds_;
            if (rounds_ < times_) inner_->start(target_);
            if (stopped_) return;
        }
        if (rounds_ >= times_) return;
        inner_->update(static_cast<float>(pos - static_cast<double>(rounds_)));
        if (t >= 1.0f) {
            inner_->update(1.0f);
            rounds_ = times_;
        }
    }
    Action* clone() const override { return new Repeat(inner_ ? inner_->clone() : nullptr, times_, forever_); }
    ~Repeat() override {
        if (inner_) inner_->release();
    }
private:
    Action* inner_;   // owned (one reference)
    uint32_t times_;
    bool forever_;
    uint64_t rounds_ = 0;
};

enum class EaseKind { BackIn, BackOut, BackInOut, ElasticIn, ElasticOut, ElasticInOut };

class Ease : public Action {
public:
    Ease(Action* inner, EaseKind kind, float period)
        : Action(inner ? inner->duration() : 0), inner_(inner), kind_(kind), period_(period) {
        // The exact ticks are copied, since a composite's tick total may differ slightly from its
        // float seconds converted again.
        if (inner_) durationTicks_ = inner_->durationTicks();
    }
    ~Ease() override {
        if (inner_) inner_->release();
    }
    void start(Node* target) override {
        Action::start(target);
        if (inner_) inner_->start(target);
    }
    void stop() override {
        // The inner action receives update() and not advance(), so its done flag is not set by the
        // ease; hence it is stopped without asking isDone().
        if (!stopped_ && inner_) inner_->stop();
        Action::stop();
    }
    void update(float t) override {
        // The curves return exactly 0 and 1 at the ends, so the inner action lands on its exact
        // end state, while in between they may leave that range.
        if (inner_) inner_->update(curve(t));
    }
    float curve(float t) const {
        switch (kind_) {
            case EaseKind::BackIn: return act::easeBackInCurve(t);
            case EaseKind::BackOut: return act::easeBackOutCurve(t);
            case EaseKind::BackInOut: return act::easeBackInOutCurve(t);
            case EaseKind::ElasticIn: return act::easeElasticInCurve(t, period_);
            case EaseKind::ElasticOut: return act::easeElasticOutCurve(t, period_);
            case EaseKind::ElasticInOut: return act::easeElasticInOutCurve(t, period_);
        }
        return t;
    }
    Action* clone() const override { return new Ease(inner_ ? inner_->clone() : nullptr, kind_, period_); }
private:
    Action* inner_;
    EaseKind kind_;
    float period_;
};

template <class T, class... A>
Action* make(A&&... args) {
    Action* a = new T(std::forward<A>(args)...);
    // The pool drops the creation reference at the end of the frame, so an action that is not run
    // or put into a composite by then is deleted. To keep one for later, retain it.
    a->autorelease();
    return a;
}

// Composites hold their parts with one reference of their own.
Action* held(Action* a) {
    if (a) a->retain();
    return a;
}

}  // namespace

// --- factories -------------------------------------------------------------------
namespace act {

Action* delay(float seconds) { return make<DelayAction>(seconds); }
Action* moveTo(float seconds, Vec2 to) { return make<MoveBase>(seconds, to, true, 0.0f, 0); }
Action* moveBy(float seconds, Vec2 by) { return make<MoveBase>(seconds, by, false, 0.0f, 0); }
Action* jumpTo(float seconds, Vec2 to, float height, int jumps) { return make<MoveBase>(seconds, to, true, height, jumps); }
Action* jumpBy(float seconds, Vec2 by, float height, int jumps) { return make<MoveBase>(seconds, by, false, height, jumps); }
Action* rotateTo(float seconds, float degrees) { return make<RotateAction>(seconds, degrees, true); }
Action* rotateBy(float seconds, float degrees) { return make<RotateAction>(seconds, degrees, false); }
Action* scaleTo(float seconds, float s) { return make<ScaleAction>(seconds, s, s, true); }
Action* scaleTo(float seconds, float sx, float sy) { return make<ScaleAction>(seconds, sx, sy, true); }
Action* scaleBy(float seconds, float s) { return make<ScaleAction>(seconds, s, s, false); }
Action* scaleBy(float seconds, float sx, float sy) { return make<ScaleAction>(seconds, sx, sy, false); }
Action* fadeTo(float seconds, uint8_t opacity) { return make<FadeAction>(seconds, opacity); }
// Fades begin at the opacity the node has at that moment, so this shows no change on an opaque
// node; set the opacity to 0 first for a full fade.
Action* fadeIn(float seconds) { return make<FadeAction>(seconds, uint8_t{255}); }
Action* fadeOut(float seconds) { return make<FadeAction>(seconds, uint8_t{0}); }
Action* show() { return make<ShowHide>(true); }
Action* hide() { return make<ShowHide>(false); }
Action* place(Vec2 p) { return make<Place>(p); }
Action* call(std::function<void()> fn) { return make<Call>(std::move(fn)); }
Action* animate(const std::vector<std::string>& frames, float delayPerFrame) {
    return make<Animate>(frames, delayPerFrame);
}
Action* sequence(std::initializer_list<Action*> actions) { return sequence(std::vector<Action*>(actions)); }
Action* sequence(const std::vector<Action*>& actions) { return make<Sequence>(keep(actions)); }
Action* spawn(std::initializer_list<Action*> actions) { return spawn(std::vector<Action*>(actions)); }
Action* spawn(const std::vector<Action*>& actions) { return make<Spawn>(keep(actions)); }
// A count of 0xFFFFFFFF is treated as endless, just like repeatForever().
Action* repeat(Action* a, uint32_t times) { return make<Repeat>(held(a), times, false); }
Action* repeatForever(Action* a) { return make<Repeat>(held(a), 0xFFFFFFFFu, true); }

Action* easeBackIn(Action* a) { return make<Ease>(held(a), EaseKind::BackIn, 0.0f); }
Action* easeBackOut(Action* a) { return make<Ease>(held(a), EaseKind::BackOut, 0.0f); }
Action* easeBackInOut(Action* a) { return make<Ease>(held(a), EaseKind::BackInOut, 0.0f); }
Action* easeElasticIn(Action* a, float period) { return make<Ease>(held(a), EaseKind::ElasticIn, period); }
Action* easeElasticOut(Action* a, float period) { return make<Ease>(held(a), EaseKind::ElasticOut, period); }
Action* easeElasticInOut(Action* a, float period) { return make<Ease>(held(a), EaseKind::ElasticInOut, period); }

// Back: overshoot s = 1.70158 (10 % past the ends).
float easeBackInCurve(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double s = 1.70158, x = t;
    // Dips below 0 before rising: at t = 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088, so
    // a move first backs away from its goal.
    return static_cast<float>(x * x * ((s + 1) * x - s));
}

float easeBackOutCurve(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double s = 1.70158, x = t - 1.0;
    // The mirror image of the curve above: at t = 0.5 it gives about 1.088, past the goal, and
    // then settles back to 1.
    return static_cast<float>(x * x * ((s + 1) * x + s) + 1);
}

float easeBackInOutCurve(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The larger overshoot makes up for each half being scaled down by 2: the lowest value stays
    // near -0.1. Both halves give 0.5 at t = 0.5, so they join without a jump.
    const double s = 1.70158 * 1.525;
    double x = t * 2.0;
    if (x < 1) return static_cast<float>((x * x * ((s + 1) * x - s)) / 2);
    x -= 2;
    return static_cast<float>((x * x * ((s + 1) * x + s)) / 2 + 1);
}

float easeElasticInCurve(float t, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double p = period > 0 ? period : 0.3;
    // A shift of a quarter period puts the sine at -1 where x is 0, so the formula reaches exactly
    // 1 at t = 1. At the other end the power is 1/1024, small enough for the fixed 0 above to
    // cause no visible step.
    const double s = p / 4, x = t - 1.0;
    return static_cast<float>(-std::pow(2.0, 10 * x) * std::sin((x - s) * M_PI * 2 / p));
}

float easeElasticOutCurve(float t, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double p = period > 0 ? period : 0.3;
    const double s = p / 4, x = t;
    // A swing around 1 that dies away. At t = 0 the sine is -1 and the result 0; with period 0.3,
    // t = 0.15 gives 2^-1.5 + 1, about 1.35, the first and largest swing past the goal.
    return static_cast<float>(std::pow(2.0, -10 * x) * std::sin((x - s) * M_PI * 2 / p) + 1);
}

float easeElasticInOutCurve(float t, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double p = period > 0 ? period : 0.3 * 1.5;
    const double s = p / 4;
    double x = t * 2.0 - 1;
    // The first half swings around 0 with growing strength and the second around 1 with fading
    // strength. At x = 0 both give 0.5.
    if (x < 0) return static_cast<float>(-0.5 * std::pow(2.0, 10 * x) * std::sin((x - s) * M_PI * 2 / p));
    return static_cast<float>(std::pow(2.0, -10 * x) * std::sin((x - s) * M_PI * 2 / p) * 0.5 + 1);
}

}  // namespace act

// --- the list of running actions ---------------------------------------------------------
namespace detail {

namespace {
struct Entry {
    Ref<Action> action;
    // A plain pointer that holds no reference, so a node's entries must be removed before the node
    // is deleted. The action, in contrast, is retained by its entry.
    Node* target;
    bool live;
};

std::vector<Entry>& entries() {
    static auto* e = new std::vector<Entry>;   // never destroyed: nodes may outlive static teardown
    return *e;
}
// While true, removed entries are just marked dead and stay in place, because stepActions() walks
// the list by index and an erase would shift unvisited entries under it.
bool stepping = false;
int deadCount = 0;

void kill(Entry& e) {
    if (!e.live) return;
    // Cleared before stop(), so that the entry is already out of use and the node's action count
    // drops once.
    e.live = false;
    ++deadCount;
    --NodeAccess::actions(e.target);
    Action* a = e.action.get();
    if (!a->stoppedFlag()) a->stop();
}

void compact() {
    if (stepping || deadCount == 0) return;
    auto& v = entries();
    v.erase(std::remove_if(v.begin(), v.end(), [](const Entry& e) { return !e.live; }), v.end());
    deadCount = 0;
}
}  // namespace

Action* addAction(Node* target, Action* a) {
    // One action object runs on one node at a time: running it again while it runs elsewhere
    // runs a copy.
    for (auto& e : entries())
        if (e.live && e.action.get() == a) {
            // The caller must go on with the returned pointer: actions are stopped by identity, so
            // the original pointer would not stop this copy.
            a = a->clone();
            a->autorelease();
            break;
        }
    // Started before it enters the list. When this happens inside a step, the new entry lies
    // beyond the range of that pass and gets its first ticks next frame.
    a->start(target);
    entries().push_back({Ref<Action>(a), target, true});
    ++NodeAccess::actions(target);
    return a;
}

void removeAction(Node* target, Action* a) {
    for (auto& e : entries())
        if (e.live && e.target == target && e.action.get() == a) { kill(e); break; }
    compact();
}

void removeActionsOf(Node* target) {
    for (auto& e : entries())
        if (e.live && e.target == target) kill(e);
    compact();
}

void removeActionByTag(Node* target, int tag) {
    // Tags need not be unique: the earliest added live match is removed and the others go on.
    for (auto& e : entries())
        if (e.live && e.target == target && e.action->tag() == tag) { kill(e); break; }
    compact();
}

Action* findActionByTag(const Node* target, int tag) {
    // The pointer is borrowed. Actions of nodes outside the running scene are found too, as they
    // are paused and still live.
    for (auto& e : entries())
        if (e.live && e.target == target && e.action->tag() == tag) return e.action.get();
    return nullptr;
}

void stepActions(int64_t ticks) {
    stepping = true;
    auto& list = entries();
    const size_t n = list.size();   // actions started during this pass begin next frame
    for (size_t i = 0; i < n; ++i) {
        Entry& e0 = list[i];
        // An action whose node is not in the running scene gets no ticks and resumes where it was
        // once the node is back.
        if (!e0.live || !e0.target->isRunning()) continue;
        // A closure may remove the action or its node during the step. These two references keep
        // both alive until this round of the loop ends.
        Ref<Action> a = e0.action;
        Ref<Node> keepTarget(e0.target);
        a->step(ticks);
        // clearActions() can empty the list from inside a step, so the index must be checked again
        // before use.
        if (i >= list.size()) break;   // every action was dropped meanwhile
        Entry& e = list[i];            // the list may have grown (and moved) meanwhile
        // An action that was removed during its own step is already marked and counted, so
        // handling it here as well would lower the node's count twice.
        if (e.live && a->isDone()) {
            e.live = false;
            ++deadCount;
            --NodeAccess::actions(e.target);
            a->stop();
        }
    }
    stepping = false;
    compact();
}

// Empties the list at once, even during a pass, and does not call stop() on the actions. The node
// counts are put right first, while the entries still name their targets.
void clearActions() {
    for (auto& e : entries())
        if (e.live) {
            e.live = false;
            --NodeAccess::actions(e.target);
        }
    entries().clear();
    deadCount = 0;
}

int liveActionEntries() {
    int n = 0;
    // Entries marked dead during a pass remain in the list until compact() runs, so the list's
    // size would count too many.
    for (auto& e : entries()) n += e.live ? 1 : 0;
    return n;
}

}  // namespace detail
}  // namespace eng
