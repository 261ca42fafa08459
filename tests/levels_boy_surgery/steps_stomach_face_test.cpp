// Level 6, tools 7 to 19: the stomach, the head and face, and the magic turn.
#include "app/design.h"
#include "hud/coin_panal.h"
#include "levels_boy_surgery/boy_fixture.h"

using eng::Vec2;
using V = Boy_surgery_View;

// The unary plus turns the captureless lambda into a plain function pointer, which the case tables
// can store. A pointer to member could not name an array element such as SpriteSlots[2].
#define NODE(expr) +[](V& b) -> eng::Node* { return b.expr; }

TEST_F(BoyTest, ScrewsComeOutLowerNumberFirstWithThreeRearms) {
    PlayUpTo(9);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(At(v->ScrewdriverPanel), (Vec2{97.281013f, 129.727325f}));
    // Between screws 1 and 4 the probe overlaps both: screw 1 comes out.
    zvtest::press(At(v->ScrewdriverPanel));
    // Ring k belongs to screw k, so the later checks on ring 1 and ring 4 speak about those same
    // screws.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(At(v->RoundIndicator[k]), At(v->Screw[k])) << k;
    // The collider rides 10 above the screwdriver, so the tool goes to (350, 430) to put the probe
    // at (350, 440).
    zvtest::move(Vec2{350, 440} - Vec2{0, 10});
    EXPECT_EQ(v->Screw[1]->tag(), 10);
    EXPECT_EQ(v->Screw[4]->tag(), -1);
    zvtest::release({600, 900});
    zvtest::seconds(1);
    EXPECT_TRUE(eng::audio().isFilePlaying("QY_Screw.mp3"));
    WaitReady(21);
    // Re-picked: rings only on the screws still in.
    zvtest::press(At(v->ScrewdriverPanel));
    EXPECT_EQ(v->RoundIndicator[1]->position(), ParkPosition);
    EXPECT_EQ(At(v->RoundIndicator[4]), At(v->Screw[4]));
    zvtest::move(At(v->Screw[1]) - Vec2{0, 10});   // the screw already out is not taken again
    EXPECT_EQ(v->ToolState, 22);
    zvtest::release({600, 900});
    // The wait comes before each drag, so it is asked three times, for screws 2, 3 and 4. After
    // the fourth screw code 21 does not return, and a wait there would fail.
    for (int k = 2; k <= 4; ++k) {
        WaitReady(21);
        Drag(At(v->ScrewdriverPanel), At(v->Screw[k]) - Vec2{0, 10});
        ASSERT_EQ(v->Screw[k]->tag(), 10);
    }
    // The fourth: no re-arm, ToolOut(9) at 3 s, the lid ready at 4.5 s.
    zvtest::seconds(4.5 - 1.0 / 60);
    // One frame short of 4.5 s the state is still that of the hit. The two frames that follow end
    // one frame past 4.5 s, which leaves room for rounding in the summed frame times.
    EXPECT_EQ(v->ToolState, 23);
    zvtest::frames(2);
    EXPECT_EQ(v->ToolState, 24);
    EXPECT_EQ(At(v->HitMarker), (Vec2{391.168854f, 578.782593f}));
}

// Each row rubs one tool in place and compares the exact number of moves its step takes. A change
// to the progress added per move therefore shows up as a different count, even if the step still
// finishes.
TEST_F(BoyTest, RubbingStepsNeedTheirCountsOfMoves) {
    struct Case {
        int step, held;
        V::NodeOf panel;
        Vec2 at;           // where the collider rubs, as the tool's position
        int moves;         // moves until the step is done
    };
    const Case cases[] = {
        {10, 30, NODE(StomachCottonPanel), Vec2{393.216888f, 441.379395f} - Vec2{0, 20}, 214},
        {12, 43, NODE(SpriteSlots[2]), Vec2{407.552826f, 805.229248f} - Vec2{-80, 70}, 428},
        {13, 46, NODE(SpriteSlots[4]), Vec2{395.264862f, 461.337402f} - Vec2{0, 50}, 428},
        {17, 58, NODE(SpriteSlots[18]), {397.8f, 663.5f}, 214},   // both marks under the cotton
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // A fresh launch per row keeps the progress bar, RubTick and the tags of one step from
        // leaking into the next.
        Launch();
        PlayUpTo(c.step);
        ASSERT_FALSE(HasFatalFailure());
        // PlayUpTo(10) stops with the lid still on. The cotton's code 29 is reached only after the
        // lid (24 to 26) and the old cassette (26 to 29) have been moved.
        if (c.step == 10) {   // the lid and the old cassette first
            Drag(At(v->StomachLid), At(v->HitMarker));
            WaitReady(26);
            Drag(At(v->OldCassette), At(v->OldCassetteTray));
            WaitReady(29);
        }
        // The finger stays down from this press until the release below, because the rubbing moves
        // count only while the tool is held.
        zvtest::press(At(c.panel(*v)));
        // The panel's opacity is 254 during the rub and 255 after the last move, a difference of
        // one that only an exact comparison can see.
        EXPECT_EQ(v->ProgressPanel->opacity(), 254);
        // The limit of 2000 lies far above the largest count, 428, so a step that never finishes
        // ends in a failed comparison and not in an endless loop.
        const int sent = Rub(c.at, c.held, 2000);
        EXPECT_EQ(sent, c.moves);
        EXPECT_EQ(v->ToolState, c.held + 1);
        EXPECT_EQ(v->RubProgress->percentage(), 100);
        EXPECT_EQ(v->TouchLock, 2);
        EXPECT_EQ(v->ProgressPanel->opacity(), 255);
        if (c.step == 12) {
            EXPECT_EQ(v->RubTick, 428);
            EXPECT_EQ(v->OldHair->opacity(), 0);
            EXPECT_EQ(v->BurntHair->opacity(), 0);
        }
        // This step also takes 428 moves but ends with RubTick at 856, two ticks per move, where
        // step 12 counts one per move.
        if (c.step == 13) {
            EXPECT_EQ(v->RubTick, 856);
            EXPECT_EQ(v->OldBody->texture(), "BGS_char_cha-new.png");
        }
        if (c.step == 17) {
            EXPECT_EQ(v->SpriteSlots[19]->texture(), "BGS_blood cotton.png");
        }
        zvtest::release({600, 900});
        zvtest::seconds(1);
        // Once a rub is finished the panel slides out to x = -455 and the bar is emptied for the
        // next rubbing step. An unfinished rub leaves both alone, as the next test checks.
        EXPECT_NEAR(v->ProgressPanel->position().x, -455, 1e-3);
        EXPECT_EQ(v->RubProgress->percentage(), 0);
    }
}

TEST_F(BoyTest, StomachBloodIsAtFortyOneWhenTheCottonIsDone) {
    PlayUpTo(10);
    Drag(At(v->StomachLid), At(v->HitMarker));
    WaitReady(26);
    Drag(At(v->OldCassette), At(v->OldCassetteTray));
    EXPECT_TRUE(v->StomachBlood->isVisible());
    WaitReady(29);
    zvtest::press(At(v->StomachCottonPanel));
    // The cotton's collider is 20 above the tool, so this tool position puts the probe on the
    // centre of the blood.
    const Vec2 at = At(v->StomachBlood) - Vec2{0, 20};
    Rub(at, 30, 100);
    // Let go halfway: the bar and the blood keep their values, the panel stays in view.
    zvtest::release({600, 900});
    EXPECT_EQ(v->ToolState, 29);
    // Read before time passes, so that the comparison a second later would notice a bar that
    // drains or resets after the release.
    const float bar = v->RubProgress->percentage();
    EXPECT_EQ(v->StomachBlood->opacity(), 155);
    zvtest::seconds(1);
    EXPECT_EQ(v->RubProgress->percentage(), bar);
    EXPECT_NEAR(v->ProgressPanel->position().x, 45, 1e-3);
    EXPECT_EQ(v->StomachCotton->texture(), "BGS_stom_use-1.png");
    WaitReady(29);
    zvtest::press(At(v->StomachCottonPanel));
    EXPECT_EQ(v->ProgressPanel->runningActionCount(), 0);   // no second slide
    // The blood loses one opacity step per move: 255 - 100 = 155 at the release, then 155 - 113 =
    // 42 after 213 moves. Stopping here, one move short, shows the value just before the 214th
    // move ends the step and sets it to 0.
    Rub(at, 30, 113);
    EXPECT_EQ(v->ToolState, 30);
    EXPECT_EQ(v->StomachBlood->opacity(), 42);
    Rub(at, 30, 1);
    EXPECT_EQ(v->ToolState, 31);
    EXPECT_EQ(v->StomachBlood->opacity(), 0);
    zvtest::release({600, 900});
}

TEST_F(BoyTest, OneEyeMarkAloneStopsShortOfTheEnd) {
    PlayUpTo(17);
    zvtest::press(At(v->SpriteSlots[18]));
    EXPECT_EQ(At(v->RoundIndicator[1]), At(v->SpriteSlots[16]));
    EXPECT_EQ(At(v->RoundIndicator[2]), At(v->SpriteSlots[17]));
    // All 300 allowed moves are used up and the state stays 58, so one mark alone cannot complete
    // the step, however long it is rubbed.
    const int sent = Rub(At(v->SpriteSlots[16]) - Vec2{0, 20}, 58, 300);
    EXPECT_EQ(sent, 300);
    EXPECT_EQ(v->ToolState, 58);
    EXPECT_NEAR(v->RubProgress->percentage(), 54.9, 1e-3);
    // The mark went at 11: cleared, its ring removed, tagged.
    EXPECT_EQ(v->SpriteSlots[16]->opacity(), 0);
    EXPECT_EQ(v->SpriteSlots[16]->tag(), 10);
    EXPECT_EQ(v->RoundIndicator[1]->position(), ParkPosition);
    EXPECT_EQ(At(v->RoundIndicator[2]), At(v->SpriteSlots[17]));
    // The other mark finishes the step.
    Rub(At(v->SpriteSlots[17]) - Vec2{0, 20}, 58, 300);
    EXPECT_EQ(v->ToolState, 59);
}

TEST_F(BoyTest, SolderingUsesTheBigProbeAndTheLidBackTheSmallOne) {
    PlayUpTo(11);
    Drag(At(v->NewCassette), At(v->NewCassetteFitted));
    EXPECT_EQ(v->ToolState, 35);
    WaitReady(36);
    EXPECT_EQ(At(v->SolderingPanel), (Vec2{106.497017f, 119.748322f}));
    zvtest::press(At(v->SolderingPanel));
    // Just out of reach of the scale-1.5 probe, inside that of the scale-3 one.
    zvtest::move(At(v->SpriteSlots[0]) - Vec2{180, -20} + Vec2{-60, 0});
    // The scale has to be read after a move, and the hit comes from that same move, so the pick,
    // the enlarged probe and state 38 are all checked on one touch.
    EXPECT_FLOAT_EQ(v->FingerCollider->scale(), 3);
    EXPECT_EQ(v->ToolState, 38);
    zvtest::release({600, 900});
    zvtest::seconds(1);
    EXPECT_TRUE(v->SparkParticle->isVisible());
    EXPECT_TRUE(eng::audio().isFilePlaying("electric.mp3"));
    zvtest::seconds(3);
    EXPECT_EQ(v->SpriteSlots[0]->opacity(), 255);
    EXPECT_EQ(v->SpriteSlots[1]->opacity(), 255);
    EXPECT_FALSE(v->SparkParticle->isVisible());
    WaitReady(39);
    zvtest::press(At(v->StomachLid));
    // A first move away from the target lets the probe's scale be read before the hit, which the
    // second move then causes.
    zvtest::move({600, 900});
    EXPECT_FLOAT_EQ(v->FingerCollider->scale(), 1);
    zvtest::move({395.264862f, 440.611725f});
    EXPECT_EQ(v->ToolState, 41);
    zvtest::release({600, 900});
    zvtest::seconds(1);
    // The screws are shown again with the lid but keep tag 10, the mark of a target already taken.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(v->Screw[k]->isVisible()) << k;
        EXPECT_EQ(v->Screw[k]->tag(), 10) << k;
    }
    EXPECT_EQ(v->FingerCollider->position(), ParkPosition);
    WaitReady(42);
    // Checked again once the next tool is ready, so that the soldering iron's scale of 3 cannot
    // carry over into it.
    EXPECT_FLOAT_EQ(v->FingerCollider->scale(), 1);
}

TEST_F(BoyTest, EyeDropperTakesTheLeftEyeFirstAndRearms) {
    PlayUpTo(16);
    zvtest::press(At(v->SpriteSlots[12]));
    // The dropper is turned upside down while held and is back at 0 a second after the hit, as
    // checked below.
    EXPECT_EQ(v->SpriteSlots[13]->rotation(), 180);
    EXPECT_EQ(At(v->RoundIndicator[1]), At(v->OldEyeLeft));
    EXPECT_EQ(At(v->RoundIndicator[2]), At(v->OldEyeRight));
    // Between the eyes the probe overlaps both.
    zvtest::move({395.8f, 723.09f - 50});
    EXPECT_EQ(v->OldEyeLeft->tag(), 10);
    EXPECT_EQ(v->OldEyeRight->tag(), -1);
    zvtest::release({600, 900});
    zvtest::seconds(1);
    EXPECT_EQ(v->SpriteSlots[13]->rotation(), 0);
    zvtest::seconds(1);
    // Slot 16 is the mark that the cotton of step 17 later rubs away; it appears here, with the
    // treated eye.
    EXPECT_EQ(v->SpriteSlots[16]->opacity(), 255);
    EXPECT_EQ(v->OldEyeLeft->texture(), "BGS_char_eye new left.png");
    EXPECT_FLOAT_EQ(v->SpriteSlots[14]->scale(), 1);
    WaitReady(54);
    zvtest::press(At(v->SpriteSlots[12]));
    EXPECT_EQ(v->RoundIndicator[1]->position(), ParkPosition);
    EXPECT_EQ(At(v->RoundIndicator[2]), At(v->OldEyeRight));
    // The re-pick sets slot 14 back to scale 0, so that it can grow to 1 again for the second eye.
    EXPECT_FLOAT_EQ(v->SpriteSlots[14]->scale(), 0);
    zvtest::release({600, 900});
}

TEST_F(BoyTest, MagicTurnHappensOnceWhenTheDropperLeaves) {
    PlayUpTo(16);
    PlayStep(16);
    ASSERT_EQ(v->CuredFlag, 0);
    // ToolOut(16) comes 3 s after the second eye's hit.
    WaitFor([&] { return v->CuredFlag == 1; }, 4, "the magic turn");
    EXPECT_EQ(common16, 1);
    EXPECT_FALSE(eng::audio().isFilePlaying("general_tools_back_to_place.mp3"));
    EXPECT_TRUE(eng::audio().isFilePlaying("magics_new_sweet.mp3"));
    std::vector<std::string> loops;
    // The looping sounds are compared as a whole list, so any other loop still running beside the
    // magic one fails the test.
    for (const auto& s : eng::audio().active())
        if (s.loop) loops.push_back(s.file);
    EXPECT_EQ(loops, std::vector<std::string>{"magical_bg_sound.mp3"});
    int turns = 0;
    for (const auto& p : eng::audio().history()) turns += p.file == "magics_new_sweet.mp3";
    EXPECT_EQ(turns, 1);
    // The next praise is the first normal line.
    const size_t mark = eng::audio().history().size();
    WaitReady(57);
    PlayStep(17);
    zvtest::frames(1);
    auto played = playedSince(mark);
    // rfind with position 0 matches only at the start of the name, which makes it a prefix test.
    auto first = std::find_if(played.begin(), played.end(), [](const std::string& f) {
        return f.rfind("horror_appreciation", 0) == 0 || f == "amazing.mp3";
    });
    ASSERT_NE(first, played.end());
    EXPECT_EQ(*first, "amazing.mp3");
    turns = 0;
    for (const auto& p : eng::audio().history()) turns += p.file == "magics_new_sweet.mp3";
    EXPECT_EQ(turns, 1);
}

TEST_F(BoyTest, MagicTurnWithoutACoinPanelStillSetsBothFlags) {
    // The counter has to be set before Launch, since the coin panel is set up while the scene is
    // built. It is cleared right after, because it would otherwise outlive this test and fail a
    // later set-up.
    coin_panal::failNextSetUps = 1;
    Launch();
    coin_panal::failNextSetUps = 0;
    ASSERT_EQ(Coin_Boy_surgery_View, nullptr);
    // ToolOut is called directly with no pick before it, so the test supplies the home position
    // that a pick would have left.
    v->ToolHome = At(v->SpriteSlots[12]);
    v->ToolOut(16);
    EXPECT_EQ(v->CuredFlag, 1);
    EXPECT_EQ(common16, 1);
    EXPECT_FALSE(eng::audio().isFilePlaying("magics_new_sweet.mp3"));
    zvtest::seconds(3);
    EXPECT_EQ(v->ToolState, 57);
}
