#pragma once
// Early releases, which both step tests tabulate: a step's tool is dropped away from its target,
// flies back, and the step is ready again with the tool at home.
#include <functional>
#include <vector>

#include "levels_ghost_girl/player.h"

namespace ggtest {

struct EarlyRelease {
    int step;
    eng::Vec2 off;                                    // where the tool is dropped
    std::function<eng::Node*(girlGhostView*)> tool;   // the tool that flies back
    eng::Vec2 home;
    std::function<void(girlGhostView*)> check;        // what else the release restores
};

// The first row of the table for step, or null.
const EarlyRelease* earlyReleaseOf(const std::vector<EarlyRelease>& rows, int step);

// Drags row's tool to er.off and checks the way back: the step is blocked while the tool flies
// (with tapHomeInFlight, a tap on its home 0.2 s into the flight picks nothing), then it is
// ready again with the tool at home and the hint gliding, and er.check holds.
void expectEarlyRelease(girlGhostView* g, const PlayRow& row, const EarlyRelease& er, bool tapHomeInFlight);

}  // namespace ggtest
