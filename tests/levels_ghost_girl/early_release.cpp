/*
 * Plays one row of an early-release table: the drop leaves the step's member at 100 while the tool
 * flies, and within about a second it must return to the row's ready value.
 */
#include "levels_ghost_girl/early_release.h"

#include <gtest/gtest.h>

namespace ggtest {

const EarlyRelease* earlyReleaseOf(const std::vector<EarlyRelease>& rows, int step) {
    for (const auto& r : rows)
        if (r.step == step) return &r;
    return nullptr;
}

void expectEarlyRelease(girlGhostView* g, const PlayRow& row, const EarlyRelease& er, bool tapHomeInFlight) {
    zvtest::drag(row.from, er.off, 10);
    EXPECT_EQ(g->*row.state, 100) << "step " << row.step;
    if (tapHomeInFlight) {
        zvtest::seconds(0.2);
        zvtest::tap(er.home);   // during the flight nothing can be picked
        EXPECT_EQ(g->*row.state, 100) << "step " << row.step;
    }
    // A failed ASSERT leaves only this function, so the caller's test runs on.
    ASSERT_TRUE(waitFor([&] { return g->*row.state == row.ready; }, 1)) << "step " << row.step;
    EXPECT_EQ(er.tool(g)->position(), er.home) << "step " << row.step;
    zvtest::frames(2);
    EXPECT_EQ(g->HintHand->opacity(), 255) << "the hint glides again, step " << row.step;
    er.check(g);
}

}  // namespace ggtest
