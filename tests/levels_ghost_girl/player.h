#pragma once
// Plays level 2 the way a player would, through the shared harness: one row per touch gesture
// of the main path, each waiting until its step's tool is ready.
#include <functional>
#include <vector>

#include "levels/ghost_girl/girlGhostView.h"
#include "support/harness.h"

namespace ggtest {

enum class Gesture { Drag, Rub, Tap };

struct PlayRow {
    int step;
    int girlGhostView::*state;
    int ready;        // the value that opens the gesture
    Gesture gesture;
    eng::Vec2 from;   // where the tool is picked (or the tap)
    eng::Vec2 to;     // the drop point, or the middle of the rub
};

// The main path of all 30 steps, in order.
const std::vector<PlayRow>& mainPath();

// Runs frames until pred holds or maxSeconds pass; returns whether it held.
bool waitFor(const std::function<bool()>& pred, double maxSeconds = 15);

// A fresh launch with level 2 selected and its scene running.
girlGhostView* openLevel2(uint64_t seed = 1);
girlGhostView* viewOf(eng::Scene* scene);

// Waits for the row's ready value and plays its gesture; returns whether it was ready in time.
bool play(girlGhostView* g, const PlayRow& row);
// Plays every row of the steps from..step-1, then waits until step's first row is ready.
bool playUntil(girlGhostView* g, int step, int from = 1);
// The first row of a step.
const PlayRow& rowOf(int step);

// Moves a held tool back and forth around p until the member leaves its dragging value (at
// most limit events); returns the number of move events sent.
int rubUntilDone(girlGhostView* g, int girlGhostView::*state, int dragging, eng::Vec2 p, int limit = 2000);

}  // namespace ggtest
