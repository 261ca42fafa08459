// The whole level along the player's main path: every step reaches the next one's ready code.
#include "hud/coin_panal.h"
#include "levels_mask_girl/mask_fixture.h"

TEST_F(MaskGirlTest, MainPathPlaysEveryStepToNext) {
    for (int s = 1; s <= 28; ++s) {
        SCOPED_TRACE(s);
        if (ReadyOf(s)) WaitReady(ReadyOf(s));
        if (HasFatalFailure()) return;
        PlayStep(s);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(WaitFor([&] { return CoinPanal_MaskGirlGhost->Next->position().y < 1024; }, 10));
    EXPECT_EQ(v->ToolState, 91);
    EXPECT_EQ(common14, 1);
    EXPECT_EQ(eng::assets().missingReported(), std::vector<std::string>{});
}
