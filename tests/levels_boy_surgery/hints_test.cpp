// Level 6 hints: a count runs out and parks its sprite; -1 never ends, only a hide stops it.
#include "app/design.h"
#include "levels_boy_surgery/boy_fixture.h"

using eng::Vec2;

TEST_F(BoyTest, HintsWithACountEndParkedAndEndlessOnesOnlyStopWhenHidden) {
    zvtest::frames(61);
    v->HideOneWayHand();
    // Two glides of 1.5 s each after a 0.5 s delay, then parked.
    v->OneWayHandMove({146, 81}, {387, 518}, 1, 0.5f, 0.7f, 2);
    EXPECT_EQ(v->HintHand->position(), (Vec2{146, 81}));
    EXPECT_FLOAT_EQ(v->HintHand->rotation(), 1);
    EXPECT_FLOAT_EQ(v->HintHand->scale(), 0.7f);
    zvtest::seconds(1.5);
    EXPECT_EQ(v->HintHand->position(), (Vec2{387, 518}));
    zvtest::seconds(2.0);
    EXPECT_EQ(v->HintHand->position(), ParkPosition);
    EXPECT_EQ(v->HintHand->opacity(), 0);

    // Endless: still gliding a minute later, until hidden.
    v->OneWayHandMove({146, 81}, {387, 518}, 1, 0, 0.7f, -1);
    v->ArrowIndication({300, 300}, 0, 1, -1, 1);
    v->Round1Indi1({400, 400}, 0, 1, -1, 3, 0);
    zvtest::seconds(60);
    EXPECT_NE(v->HintHand->position(), ParkPosition);
    EXPECT_TRUE(v->ArrowHand[1]->isVisible());
    EXPECT_EQ(v->RoundIndicator[3]->opacity(), 255);
    EXPECT_EQ(v->RoundIndicator[3]->position(), (Vec2{400, 400}));
    v->HideOneWayHand();
    v->HideAllArrow(10);
    v->HideRound1(3);
    zvtest::frames(1);
    EXPECT_EQ(v->HintHand->position(), ParkPosition);
    EXPECT_EQ(v->HintHand->runningActionCount(), 0);
    EXPECT_FALSE(v->ArrowHand[1]->isVisible());
    EXPECT_EQ(v->ArrowHand[1]->position(), ParkPosition);
    EXPECT_EQ(v->RoundIndicator[3]->opacity(), 0);
    EXPECT_EQ(v->RoundIndicator[3]->position(), ParkPosition);

    // The tap hint pulses at its place without end and keeps it.
    v->HandTapEffect({407.55f, 989.46f}, 0, 1, -1, 0);
    zvtest::seconds(30);
    EXPECT_EQ(v->HintHand->position(), (Vec2{407.55f, 989.46f}));
    EXPECT_EQ(v->HintHand->opacity(), 255);

    // Indices outside 1 to 15 and 1 to 20 are ignored.
    v->ArrowIndication({1, 1}, 0, 1, -1, 16);
    v->Round1Indi1({1, 1}, 0, 1, -1, 0, 0);
    v->HideArrow(0);
    v->HideRound1(21);
}
