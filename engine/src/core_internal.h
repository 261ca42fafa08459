#pragma once
// Engine-internal services shared by the node, the director and the action/timer/input code.
#include <cstdint>
#include <functional>
#include <string>

#include "eng/action.h"
#include "eng/input.h"
#include "eng/node.h"

namespace eng::detail {

constexpr int64_t kFrameTicks = kTicksPerSecond / 60;   // exactly 10000

// Private counters kept on every node.
struct NodeAccess {
    static int& actions(Node* n) { return n->actionCount_; }
    static int& timers(Node* n) { return n->timerCount_; }
    static int& listeners(Node* n) { return n->listenerCount_; }
    static int actions(const Node* n) { return n->actionCount_; }
};

// Whether n and every node above it up to the root are visible.
inline bool shownInGraph(const Node* n) {
    for (; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

// --- actions (action.cpp) ---
Action* addAction(Node* target, Action* a);   // returns the action that runs
void removeAction(Node* target, Action* a);
void removeActionsOf(Node* target);
void removeActionByTag(Node* target, int tag);
Action* findActionByTag(const Node* target, int tag);
void stepActions(int64_t ticks);
void clearActions();
int liveActionEntries();

// --- timers (scheduler.cpp) ---
void addTimer(Node* target, const std::string& key, std::function<void(float)> fn, int64_t interval,
              unsigned repeat, int64_t delay, bool once);
void removeTimer(Node* target, const std::string& key);
void removeTimersOf(Node* target);
bool hasTimer(const Node* target, const std::string& key);
void stepTimers(int64_t ticks);
void setFrameInProgress(bool on);   // the director brackets every frame with it
void clearTimers();

// --- input (input.cpp) ---
enum class TouchPhase { Began, Moved, Ended, Cancelled };
void addTouchListener(Node* owner, TouchListener* l);
void addKeyListener(Node* owner, KeyListener* l);
void removeListenersOf(Node* owner);
void dispatchTouch(TouchPhase phase, int id, Vec2 design, Vec2 view);
void dispatchKey(bool pressed, KeyCode k);
void clearInput();

// --- textures (assets.cpp) ---
void textureInUse(const std::string& name, int delta);

}  // namespace eng::detail
