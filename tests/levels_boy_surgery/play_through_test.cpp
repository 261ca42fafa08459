// The whole level on the player's main path, step after step, up to the finish pack's hit.
#include "levels_boy_surgery/boy_fixture.h"

TEST_F(BoyTest, MainPathReachesTheFinishedPicture) {
    PlayUpTo(23);
    ASSERT_FALSE(HasFatalFailure());
    PlayStep(23);
    EXPECT_EQ(v->ToolState, 76);
    zvtest::seconds(3.1);
    EXPECT_TRUE(v->FinishLayer->isVisible());
    EXPECT_EQ(eng::assets().missingReported(), std::vector<std::string>{});
}
