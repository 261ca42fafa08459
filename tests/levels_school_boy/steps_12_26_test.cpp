// Level 5 codes 12 to 26: the first brew, the cream spots, the machine, its wires and button.
#include <regex>
#include <set>

#include "levels_school_boy/school_boy_fixture.h"

using eng::Vec2;
using zvtest::frames;

TEST_F(SchoolBoyTest, WaterPowderAndSpoonGoIntoTheBowl) {
    PlayUpTo(12);
    EXPECT_TRUE(v->KitchenLayer->isVisible());
    size_t mark = HistoryMark();
    Drag(v->WaterGlass, v->MixWater->position());   // the water is a point while its scale is 0
    ASSERT_EQ(v->ToolState, 14);
    EXPECT_FALSE(v->WaterGlassFull->isVisible());
    // The pour is running 0.6 s after the drop, and at 2.1 s, 36 + 90 = 126 frames, it has ended
    // and the water stands at full scale.
    frames(36);
    EXPECT_TRUE(eng::audio().isFilePlaying("water_pouring.mp3"));
    EXPECT_TRUE(v->WaterPour->isVisible());
    frames(90);
    EXPECT_FALSE(eng::audio().isFilePlaying("water_pouring.mp3"));
    EXPECT_FALSE(v->WaterPour->isVisible());
    EXPECT_EQ(v->MixWater->scale(), 1.f);
    WaitReady(14);
    EXPECT_EQ(v->WaterGlass->texture(), "3_water_panel_mix_sb.png");
    EXPECT_AT(v->WaterGlass, -343, 204, 1e-3);   // home, then away with its tray
    Drag(v->ScoopThumb, v->MixFlour->position());
    ASSERT_EQ(v->ToolState, 16);
    mark = HistoryMark();
    frames(66);
    EXPECT_EQ(v->MixFlour->scale(), 0.f);
    frames(1);
    EXPECT_TRUE(Played("pour_seeds.mp3", mark));
    frames(6);
    EXPECT_EQ(v->MixFlour->scale(), 1.f);
    WaitReady(16);
    Drag(v->SpoonPanel, v->MixFlour->position());
    ASSERT_EQ(v->ToolState, 18);
    frames(30);
    EXPECT_TRUE(v->StirSpoon->isVisible());
    EXPECT_FALSE(v->HeldSpoon->isVisible());
}

TEST_F(SchoolBoyTest, StirringCountsMovesOverTheWaterAndChangesTheMixAtItsThresholds) {
    PlayUpTo(18);
    zvtest::press(v->StirSpoon->position());
    EXPECT_AT(v->KitchenProgressPanel, 725, 612, 0);
    // Clamped inside the bowl; out there the spoon misses the water and nothing counts.
    zvtest::move({700, 900});
    // The clamp keeps x within 351 to 532 and y within 476 to 524, as this move and the next show
    // from opposite corners.
    EXPECT_AT(v->StirSpoon, 532, 524, 0);
    EXPECT_EQ(v->KitchenRubProgress->percentage(), 0.f);
    zvtest::move({100, 100});
    EXPECT_AT(v->StirSpoon, 351, 476, 0);
    EXPECT_FLOAT_EQ(v->KitchenRubProgress->percentage(), 0.2f);   // the left clamp still meets the water
    zvtest::move({700, 300});
    EXPECT_FLOAT_EQ(v->KitchenRubProgress->percentage(), 0.2f);
    struct Mark { int move; const char* texture; };
    // Each hit adds 0.2, so moves 100, 250 and 376 stand near 20, 50 and 75.2. The 375th nominally
    // makes 75, but the picture changes one move later, because the rounded float sum decides.
    const Mark marks[] = {{99, "water_mix_sb.png"}, {100, "liquide_1_mix_sb.png"}, {249, "liquide_1_mix_sb.png"},
                          {250, "liquide_2_mix_sb.png"}, {375, "liquide_2_mix_sb.png"}, {376, "liquide_3_mix_sb.png"},
                          {495, "liquide_3_mix_sb.png"}};
    // Starts at 1 because the move against the left clamp above has already counted once.
    int n = 1;
    for (const Mark& m : marks) {
        while (n < m.move) {
            zvtest::move(n % 2 ? Vec2{440, 500} : Vec2{441, 501});
            ++n;
        }
        SCOPED_TRACE(n);
        EXPECT_EQ(v->MixWater->texture(), m.texture);
        EXPECT_EQ(v->ToolState, 19);
    }
    // 495 * 0.2 = 99, which is not yet over the limit; the 496th hit passes it and the bar is set
    // to 100.
    EXPECT_LE(v->KitchenRubProgress->percentage(), 99.0f);
    EXPECT_NEAR(v->KitchenRubProgress->percentage(), 99.0f, 1e-3f);
    EXPECT_FALSE(v->MixFlour->isVisible());
    EXPECT_AT(v->MixWater, 378, 433, 0);
    zvtest::move({440, 500});   // the 496th
    EXPECT_EQ(v->ToolState, 20);
    EXPECT_EQ(v->KitchenRubProgress->percentage(), 100.f);
    zvtest::release({440, 500});
    frames(36);
    EXPECT_AT(v->KitchenProgressPanel, 1225, 612, 0);
    // The frames add up to 36 + 36 + 54 = 126: the flash begins at 1.2 s and the kitchen is closed
    // at 2.1 s.
    frames(36 + 54);   // the second flash closes the kitchen 0.9 s into it
    EXPECT_FALSE(v->KitchenLayer->isVisible());
}

TEST_F(SchoolBoyTest, StirTexturesComeFromTheFloatSums) {
    // The bar is a float to which 0.2 is added in double: the 100th sum is just above 20.
    float p = 0;
    for (int i = 0; i < 100; ++i) p = static_cast<float>(static_cast<double>(p) + 0.2);
    // The sum is over 20 and not equal to it, which is why the first picture change already comes
    // at hit 100 in the stirring test.
    EXPECT_GT(p, 20.f);
    EXPECT_NEAR(p, 20.000004f, 1e-6f);
}

TEST_F(SchoolBoyTest, CreamOnOneSpotFillsTheBarIn991MovesWhileItsSlotStopsAbove099) {
    PlayUpTo(20);
    zvtest::press(v->CreamSpoonThumb->position());
    EXPECT_TRUE(v->CreamSpoon->isFlippedX());
    const Vec2 overSpot1{417, 931};
    int n = 0;
    // Each move adds about 0.1, so 990 moves bring the bar to 99 and the 991st passes it.
    while (n < 990) {
        zvtest::move(n % 2 ? overSpot1 : overSpot1 + Vec2{1, 0});
        ++n;
    }
    EXPECT_EQ(v->ToolState, 21);
    EXPECT_LE(v->RubProgress->percentage(), 99.f);
    EXPECT_NEAR(v->ZombieSkeleton->findSlot("10.cream_paste_1")->color.a, 0.991994f, 1e-6f);
    EXPECT_EQ(v->ZombieSkeleton->findSlot("10.cream_paste_2")->color.a, 0.f);
    zvtest::move(overSpot1);
    EXPECT_EQ(v->ToolState, 22);
    EXPECT_EQ(v->ZombieSkeleton->findSlot("10.cream_paste_1")->color.a, 1.f);
    // The second spot was never rubbed and stood at 0 a move ago; the end of the step sets both
    // slots to 1.
    EXPECT_EQ(v->ZombieSkeleton->findSlot("10.cream_paste_2")->color.a, 1.f);
    zvtest::release(overSpot1);
}

TEST_F(SchoolBoyTest, AMoveOverBothSpotsAtTheThresholdEndsTheStepOnce) {
    PlayUpTo(20);
    zvtest::press(v->CreamSpoonThumb->position());
    const Vec2 overBoth{417, 903};
    int n = 0;
    while (v->ToolState == 21 && n < 1000) {
        zvtest::move(n % 2 ? overBoth : overBoth + Vec2{1, 0});
        ++n;
    }
    // 495 moves make 990 counts, one short of the 991 needed; in the 496th one spot ends the step
    // and the other must not end it again.
    EXPECT_EQ(n, 496);   // each move counts twice
    const size_t mark = HistoryMark();
    zvtest::release(overBoth);
    frames(180);
    EXPECT_EQ(PlayCount("tool_come.mp3", mark), 1);
    EXPECT_EQ(PlayCount("tool_back.mp3", mark), 1);
    EXPECT_AT(v->MachinePanel, 575, 75, 1e-3);
}

TEST_F(SchoolBoyTest, MachineDropsOntoTheFaceAndShowsItsWires) {
    PlayUpTo(22);
    Drag(v->MachinePanel, v->Machine->position());
    ASSERT_EQ(v->ToolState, 24);
    EXPECT_AT(v->MachinePanel, 10000, 10000, 0);
    frames(30);
    for (eng::Sprite* s : {v->Machine, v->MachineButton, v->Wire[1], v->Wire[2], v->Wire[3]}) EXPECT_TRUE(s->isVisible());
    frames(6);
    EXPECT_AT(v->HeldMachine, 10000, 10000, 1e-3);
    EXPECT_FALSE(v->HeldMachine->isVisible());
    frames(36);
    EXPECT_EQ(v->TouchLock, 0);
    EXPECT_AT(v->HintHand, 219, 161, 1e-3);
}

TEST_F(SchoolBoyTest, WiresPlugOnlyIntoTheirOwnSocketsAndStayBelowY290) {
    PlayUpTo(24);
    zvtest::press(v->Wire[1]->position());
    EXPECT_EQ(v->ToolState, 25);
    EXPECT_EQ(v->Wire[1]->globalZ(), 1.f);
    EXPECT_EQ(v->ToolTray->globalZ(), 2.f);
    // The collider rides 20 left of and 325 above the finger, so adding 20, -325 to a marker lays
    // the collider on it. Socket 2 is hit squarely and must still refuse wire 1.
    zvtest::move(v->SocketMarker[2]->position() + Vec2{20, -325});   // the second wire's socket
    EXPECT_EQ(v->ToolState, 25);
    EXPECT_EQ(v->SocketMarker[2]->opacity(), 255);
    zvtest::move({196, 400});
    // Only the wire is held down to y 290: the collider still follows the finger, 400 + 325 = 725.
    EXPECT_AT(v->Wire[1], 196, 290, 0);
    EXPECT_AT(v->FingerCollider, 176, 725, 0);
    zvtest::release({196, 400});
    frames(30);
    EXPECT_EQ(v->Wire[1]->globalZ(), 0.f);
    EXPECT_EQ(v->ToolTray->globalZ(), 2.f);   // until the last wire is plugged
    for (int i = 1; i <= 3; ++i) {
        WaitReady(24);
        Drag(v->Wire[i], v->SocketMarker[i]->position() + Vec2{20, -325});
        ASSERT_EQ(v->ToolState, 26);
        EXPECT_EQ(v->Wire[i]->opacity(), 254);
        EXPECT_EQ(v->SocketMarker[i]->opacity(), 254);
        if (i < 3) {
            // A plugged wire cannot be picked again.
            WaitReady(24);
            // Opacity 254 marks wire and socket as used; a tap on such a wire leaves the code at
            // 24 instead of taking it to 25.
            zvtest::tap(v->Wire[i]->position());
            EXPECT_EQ(v->ToolState, 24);
        }
    }
    EXPECT_EQ(v->WireHitCount, 4);
    frames(65);
    zvtest::tap(v->MachineButton->position());   // refused until the tap hint 1.7 s after the wire
    EXPECT_EQ(v->ToolState, 26);
    EXPECT_EQ(v->ToolTray->globalZ(), 2.f);
    frames(1);   // 1.1 s
    EXPECT_EQ(v->ToolTray->globalZ(), 0.f);
    // 65 + 1 + 35 = 101 frames since the last wire, one short of 1.7 s, so the tap must still be
    // refused.
    frames(35);
    zvtest::tap(v->MachineButton->position());
    EXPECT_EQ(v->ToolState, 26);
    frames(1);   // 1.7 s
    EXPECT_EQ(v->TouchLock, 0);
    EXPECT_AT(v->HintHand, 600, 866, 1e-3);
    EXPECT_AT(v->Wire[3], 320, 286, 1e-3);
    zvtest::tap(v->MachineButton->position());
    EXPECT_EQ(v->ToolState, 27);
}

TEST_F(SchoolBoyTest, TemperatureRunsRandomDigitsForTwoAndAHalfSecondsThenReads366) {
    PlayUpTo(26);
    const size_t mark = HistoryMark();
    zvtest::tap(v->MachineButton->position());
    ASSERT_EQ(v->ToolState, 27);
    EXPECT_EQ(v->TouchLock, 1);
    EXPECT_EQ(v->ZombieSkeleton->animation(0), "sock_animation");
    EXPECT_EQ(PlayCount("beep.mp3", mark), 1);
    // The explicit Node pointer type is needed because the list mixes node types, which a plain
    // braced list could not deduce.
    for (eng::Node* n : std::initializer_list<eng::Node*>{v->MachineLight, v->SmallReadoutLabel, v->DegreeDotLabel, v->DegreeCLabel,
                                                          v->TemperatureLabel})
        EXPECT_TRUE(n->isVisible());
    frames(1);
    EXPECT_TRUE(v->isScheduled("random_temperature_method"));
    EXPECT_TRUE(eng::audio().isLooping(v->LoopSoundId));
    EXPECT_EQ(eng::audio().fileOf(v->LoopSoundId), "beep.mp3");
    // Digits run from 1 to 9: 47.3 fits and 40.3 does not. The final 36.6 fits too, so the form
    // alone cannot tell a random reading from the last one.
    const std::regex form("[1-9][1-9]\\.[1-9]");
    std::set<std::string> seen;
    // f is the frame reached after each step: 7, 13 and so on to 145, which gives 24 readings, all
    // before the 2.5 s are over.
    for (int f = 7; f < 150; f += 6) {
        frames(6);
        EXPECT_TRUE(std::regex_match(v->TemperatureLabel->string(), form)) << v->TemperatureLabel->string();
        seen.insert(v->TemperatureLabel->string());
    }
    EXPECT_GT(seen.size(), 10u);
    // 145 + 7 = 152, just past the 1 + 150 frames at which the run ends.
    frames(7);   // 2.5 s after the first frame
    EXPECT_EQ(v->TemperatureLabel->string(), "36.6");
    EXPECT_FALSE(v->isScheduled("random_temperature_method"));
    EXPECT_FALSE(eng::audio().isFilePlaying("beep.mp3"));
    frames(30);
    EXPECT_AT(v->BurstParticle, 384, 512, 0);
    frames(30 + 54);   // flash 3, the machine gone 0.9 s into it
    EXPECT_FALSE(v->Machine->isVisible());
    EXPECT_FALSE(v->TemperatureLabel->isVisible());
    EXPECT_EQ(v->ZombieSkeleton->findSlot("11.after_machine_cream")->color.a, 1.f);
    EXPECT_EQ(v->ZombieSkeleton->animation(0), "normal_animation");
    // Code 27 covers both the reading and the wait for the soap, so the code does not change here;
    // the soap and sponge in their places show that the next step is ready.
    WaitReady(27);
    EXPECT_AT(v->SoapPanel, 575, 100, 1e-3);
    EXPECT_AT(v->SpongePanel, 250, 75, 1e-3);
}
