// Timers: member routines called once, at an interval, or every frame.
//
// Each timer counts the ticks of the frames its node spends in the running scene (not while
// the director is paused). The first call comes after the delay when one is given, otherwise
// one interval after scheduling; later calls one interval apart, the remainder carried, so the
// calls keep their exact average rate. An interval below one frame means every frame.
// Timers due in the same frame are called by due time, then by the order they were scheduled.
#include <algorithm>
#include <memory>
#include <vector>

#include "core_internal.h"

namespace eng::detail {

namespace {
struct Timer {
    Node* target = nullptr;
    std::string key;
    std::function<void(float)> fn;
    int64_t interval = 0;     // ticks between calls (at least one frame)
    int64_t delay = 0;        // ticks before the first call (0: one interval)
    bool forever = false;
    uint64_t callsLeft = 1;   // calls still to make (when not forever)
    bool once = false;
    bool firstDone = false;
    int64_t accum = 0;        // ticks counted towards the next call
    int64_t sinceLast = 0;    // ticks since scheduling or the last call
    uint64_t seq = 0;         // scheduling order
    uint64_t arming = 0;      // bumped on every re-arm
    bool fresh = false;       // armed during the current frame: counts from the next one
    bool live = true;
    int calling = 0;          // its routine is running now (nested passes count twice)
    bool replaced = false;    // given a new routine while calling: next holds it
    std::function<void(float)> next;

    int64_t need() const { return firstDone ? interval : (delay > 0 ? delay : interval); }
};

std::vector<std::unique_ptr<Timer>>& timers() {
    static auto* t = new std::vector<std::unique_ptr<Timer>>;   // never destroyed (see action.cpp)
    return *t;
}
uint64_t nextSeq = 0;
bool stepping = false;
bool inFrame = false;
int freshCount = 0;   // timers armed during the current frame (fresh), cleared when it ends
int deadCount = 0;    // unscheduled timers still in the list

Timer* find(const Node* target, const std::string& key) {
    for (auto& t : timers())
        if (t->live && t->target == target && t->key == key) return t.get();
    return nullptr;
}

void kill(Timer* t) {
    if (!t->live) return;
    t->live = false;
    ++deadCount;
    --NodeAccess::timers(t->target);
}

// Counts t from now: a one-shot after its delay, a routine its interval and number of calls.
void arm(Timer& t, int64_t interval, unsigned repeat, int64_t delay, bool once) {
    t.once = once;
    t.delay = delay;
    t.interval = interval;
    t.forever = !once && repeat == Node::kRepeatForever;
    t.callsLeft = once ? 1 : static_cast<uint64_t>(repeat) + 1;
    t.firstDone = false;
    t.accum = 0;
    t.sinceLast = 0;
    t.fresh = inFrame;
    if (inFrame) ++freshCount;
}

void compact() {
    if (stepping || deadCount == 0) return;
    auto& v = timers();
    v.erase(std::remove_if(v.begin(), v.end(), [](const std::unique_ptr<Timer>& t) { return !t->live; }), v.end());
    deadCount = 0;
}
}  // namespace

void addTimer(Node* target, const std::string& key, std::function<void(float)> fn, int64_t interval,
              unsigned repeat, int64_t delay, bool once) {
    if (!target) return;
    interval = std::max(interval, kFrameTicks);
    if (Timer* t = find(target, key)) {
        if (t->calling > 0) {
            // The running routine stays where it is until it returns.
            t->next = std::move(fn);
            t->replaced = true;
        } else {
            t->fn = std::move(fn);
        }
        if (once || t->once) {
            // One pending timer per routine and node: a new one-shot request re-arms it from now.
            arm(*t, interval, repeat, delay, once);
            ++t->arming;
        } else {
            // Scheduling a running routine again only renews its interval (and its count).
            t->interval = interval;
            t->forever = repeat == Node::kRepeatForever;
            t->callsLeft = static_cast<uint64_t>(repeat) + 1;
        }
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    arm(*t, interval, repeat, delay, once);
    t->seq = ++nextSeq;
    if (once) {
        // A one-shot without delay comes on the next frame.
        t->interval = kFrameTicks;
        if (t->delay <= 0) t->delay = 1;
    }
    timers().push_back(std::move(t));
    ++NodeAccess::timers(target);
}

void removeTimer(Node* target, const std::string& key) {
    if (Timer* t = find(target, key)) kill(t);
    compact();
}

void removeTimersOf(Node* target) {
    for (auto& t : timers())
        if (t->live && t->target == target) kill(t.get());
    compact();
}

bool hasTimer(const Node* target, const std::string& key) { return find(target, key) != nullptr; }

void setFrameInProgress(bool on) {
    inFrame = on;
    if (!on && freshCount > 0) {
        for (auto& t : timers()) t->fresh = false;
        freshCount = 0;
    }
}

void stepTimers(int64_t ticks) {
    struct Due { Timer* t; int64_t at; uint64_t arming; };
    // The list of due timers is kept between frames so that a frame allocates nothing; a pass
    // started from inside a routine takes a list of its own.
    static auto* spare = new std::vector<Due>;
    std::vector<Due> due;
    due.swap(*spare);
    due.clear();
    const bool outer = !stepping;
    stepping = true;
    // Timers scheduled (or re-armed) earlier in this frame, by an action's closure, count from
    // the next frame, as actions started there do.
    const auto& list = timers();   // no routine runs in this loop: the list stays as it is
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Timer* t = list[i].get();
        if (!t->live || t->fresh || !t->target->isRunning()) continue;
        const int64_t before = t->accum;
        t->accum += ticks;
        t->sinceLast += ticks;
        const int64_t need = t->need();
        if (t->accum >= need) due.push_back({t, need - before, t->arming});
    }
    // The list holds timers in scheduling order; by due time, then scheduling order, is one
    // total order, so an unstable sort gives the same sequence (and often there is nothing to do).
    auto earlier = [](const Due& x, const Due& y) {
        if (x.at != y.at) return x.at < y.at;
        return x.t->seq < y.t->seq;
    };
    if (!std::is_sorted(due.begin(), due.end(), earlier)) std::sort(due.begin(), due.end(), earlier);
    // Timers live in stable heap cells; one that is unscheduled during this pass stays allocated
    // until the pass ends.
    for (const Due& d : due) {
        Timer* t = d.t;
        if (!t->live || t->arming != d.arming) continue;   // unscheduled or re-armed meanwhile
        t->accum -= t->need();
        if (t->accum > t->interval) t->accum = t->interval;   // never more than one call per frame behind
        t->firstDone = true;
        const float dt = static_cast<float>(static_cast<double>(t->sinceLast) / kTicksPerSecond);
        t->sinceLast = 0;
        if (!t->forever && --t->callsLeft == 0) kill(t);
        Ref<Node> keep(t->target);
        // The routine may unschedule or re-arm itself; a new routine it gives its own timer
        // takes the place of the running one once that returns.
        if (t->fn) {
            ++t->calling;
            t->fn(dt);
            --t->calling;
        }
        if (t->replaced && t->calling == 0) {
            t->fn = std::move(t->next);
            t->next = nullptr;
            t->replaced = false;
        }
    }
    if (outer) {
        stepping = false;
        compact();
    }
    if (due.capacity() > spare->capacity()) due.swap(*spare);
}

void clearTimers() {
    for (auto& t : timers()) kill(t.get());
    compact();   // inside a pass, the cells stay until it ends
    freshCount = 0;
}

}  // namespace eng::detail
