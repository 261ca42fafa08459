// Level 5 codes 39 to 55: the second brew on the plate and the oven.
#include "levels_school_boy/school_boy_fixture.h"

using eng::Vec2;
using zvtest::frames;

// The thing tested here is how the target for a drop on the plate changes. While PlateWater has
// scale 0 it is hit as a single point, once it has scaled up its full box counts, and hiding it
// afterwards does not take that box away.
TEST_F(SchoolBoyTest, ThePlateWaterIsAPointUntilItScalesUpAndKeepsItsBoxWhenHidden) {
    PlayUpTo(39);
    zvtest::press(v->WaterGlass->position());
    EXPECT_AT(v->WaterPour, 314, 478, 0);
    zvtest::move({276 + 61, 325});   // the glass's box misses the point by a unit
    EXPECT_EQ(v->ToolState, 40);
    zvtest::move({276 + 60, 325});
    EXPECT_EQ(v->ToolState, 41);
    zvtest::release({336, 325});
    frames(126);
    EXPECT_EQ(v->PlateWater->scale(), 1.f);
    EXPECT_EQ(v->PlateFlour->texture(), "flour_2_mix_plate_sb.png");
    WaitReady(41);
    // With a box 300 wide centred on x 276, the right edge lies at 426. The finger at 451 is
    // therefore 25 outside, and the hit has to come from the extent of the tool being dragged. The
    // water glass had to come within 60 of the same centre.
    Drag(v->GlycerinPanel, {276 + 175, 325});   // now the whole box counts: 300 wide
    ASSERT_EQ(v->ToolState, 43);
    frames(36 + 90);
    EXPECT_EQ(v->PlateMixture->opacity(), 255);
    EXPECT_FALSE(v->PlateWater->isVisible());
    EXPECT_FALSE(v->PlateFlour->isVisible());
    WaitReady(43);
    Drag(v->CreamPanel, {276 + 175, 325});   // hidden, its box is still the target
    EXPECT_EQ(v->ToolState, 45);
}

TEST_F(SchoolBoyTest, TheTubeLaysItsSevenDropsFromTheSeventhAtOnePointOne) {
    PlayUpTo(43);
    Drag(v->CreamPanel, v->PlateWater->position());
    ASSERT_EQ(v->ToolState, 45);
    int now = 0;
    // Turns frame numbers counted from the moment code 45 was set into relative advances. Calls
    // must come in ascending order, since an earlier frame would give a negative step.
    auto to = [&](int frame) {
        frames(frame - now);
        now = frame;
    };
    struct Drop { int i; int frame; };   // each scales up over 0.1 s from 1.1 + (7 - i) * 0.6
    // At 60 frames a second, drop 7 starts at 1.1 s, frame 66, drop 6 at 1.7 s, frame 102, and
    // drop 1 at 1.1 + 6 * 0.6 = 4.7 s, frame 282. Each is read one frame before its start and
    // again 6 frames after it, when the 0.1 s of scaling is over.
    for (Drop d : {Drop{7, 66}, Drop{6, 102}, Drop{1, 282}}) {
        SCOPED_TRACE(d.i);
        to(d.frame - 1);
        EXPECT_EQ(v->CreamDrop[d.i]->scale(), 0.f);
        to(d.frame + 6);
        EXPECT_EQ(v->CreamDrop[d.i]->scale(), 1.f);
    }
    EXPECT_EQ(v->CreamDrop[2]->scale(), 1.f);
    to(318);   // 5.3 s: the tube is home and hides
    EXPECT_FALSE(v->HeldCream->isVisible());
    EXPECT_AT(v->HeldCream, 657, 204, 1e-3);
    EXPECT_TRUE(v->CreamPanel->isVisible());
    EXPECT_FALSE(eng::audio().isFilePlaying("drop.mp3"));
}

// Each counted move adds 0.25 to the bar and takes 1 from the opacity of the drops. After 396
// moves the bar stands at exactly 99, which does not finish the step; the 397th brings 99.25, and
// the bar is then set to 100.
TEST_F(SchoolBoyTest, PlateStirringTakes397MovesAndTheDropsFadeOutAtThe251st) {
    PlayUpTo(47);
    zvtest::press(v->PlateStirSpoon->position());
    // The spoon is held within x 192 to 474 and y 306 to 359, so far-off fingers pin it to
    // opposite corners. This first move ends off the plate and adds nothing, which is why the
    // count below starts at 1 after two moves.
    zvtest::move({600, 600});
    EXPECT_AT(v->PlateStirSpoon, 474, 359, 0);
    zvtest::move({0, 0});
    EXPECT_AT(v->PlateStirSpoon, 192, 306, 0);
    EXPECT_EQ(v->KitchenRubProgress->percentage(), 0.25f);   // only the lower left clamp meets the plate
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(v->CreamDrop[i]->opacity(), 254);
    }
    int n = 1;
    while (n < 250) {
        zvtest::move({300, 330});
        ++n;
    }
    // 255 less 250 counted moves leaves 5. One would expect 4 after the next move, but the 251st
    // clears all seven drops at once.
    EXPECT_EQ(v->CreamDrop[4]->opacity(), 5);
    zvtest::move({301, 330});
    ++n;
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(v->CreamDrop[i]->opacity(), 0);
    while (n < 396) {
        zvtest::move({300, 330});
        ++n;
    }
    EXPECT_EQ(v->ToolState, 48);
    zvtest::move({300, 330});
    EXPECT_EQ(v->ToolState, 49);
    EXPECT_EQ(v->KitchenRubProgress->percentage(), 100.f);
    zvtest::release({300, 330});
    frames(36 + 36 + 54);   // flash 5: the oven 0.9 s into it
    EXPECT_TRUE(v->OvenBack->isVisible());
    EXPECT_TRUE(v->OvenDoor->isVisible());
    EXPECT_FALSE(v->MixPlate->isVisible());
    EXPECT_FALSE(v->PlateStirSpoon->isVisible());
}

TEST_F(SchoolBoyTest, OvenButtonOnlyAtItsTapsAndWithTheGateOpen) {
    PlayUpTo(49);
    // The closed position is read before the first tap, because both the first opening and the
    // reopening after baking are measured from it.
    const Vec2 door = v->OvenDoor->position();
    zvtest::tap(v->OvenButton->position());
    EXPECT_EQ(v->ToolState, 50);
    zvtest::tap(v->OvenButton->position());   // at 50 (and with the gate shut) nothing
    EXPECT_EQ(v->ToolState, 50);
    frames(30);
    EXPECT_AT(v->OvenDoor, door.x - 450, door.y, 1e-3);
    WaitReady(50);
    // The gate is open by now, so it is the code alone that refuses this tap: at 50 the oven waits
    // for the plate, not for its button.
    zvtest::tap(v->OvenButton->position());
    EXPECT_EQ(v->ToolState, 50);
    Drag(v->PlatePanel, v->OvenPlate->position());
    ASSERT_EQ(v->ToolState, 52);
    zvtest::tap(v->OvenButton->position());   // the gate opens 1.2 s after the plate's drop
    EXPECT_EQ(v->ToolState, 52);
    frames(30);
    EXPECT_FALSE(v->PlatePanel->isVisible());
    EXPECT_TRUE(v->OvenPlate->isVisible());
    EXPECT_TRUE(v->OvenLiquid->isVisible());
    frames(6);
    EXPECT_EQ(v->PlateLiquidPanel->texture(), "liquide_oven_3_oven_sb.png");   // the baked look for its return
    EXPECT_AT(v->PlateLiquidPanel, 384, 125, 1e-3);
    WaitReady(52);
    zvtest::tap(v->OvenButton->position());
    ASSERT_EQ(v->ToolState, 53);
    // From here the advances add up from the tap that started the baking: 36 frames are 0.6 s, 90
    // are 1.5 s, 144 are 2.4 s and 156 are 2.6 s. Stopping one frame short of a change pins it to
    // its exact frame.
    frames(35);
    EXPECT_FALSE(v->OvenSteam->isVisible());
    frames(1);   // 0.6 s
    EXPECT_TRUE(v->OvenSteam->isVisible());
    EXPECT_EQ(eng::audio().fileOf(v->LoopSoundId), "Oven_sound_sb.mp3");
    frames(53);
    EXPECT_EQ(v->OvenLiquid->texture(), "liquide_oven_1_oven_sb.png");
    frames(1);   // 1.5 s
    EXPECT_EQ(v->OvenLiquid->texture(), "liquide_oven_2_oven_sb.png");
    zvtest::tap(v->OvenButton->position());   // stopping early is impossible
    EXPECT_EQ(v->ToolState, 53);
    frames(54);   // 2.4 s
    EXPECT_EQ(v->OvenLiquid->texture(), "liquide_oven_3_oven_sb.png");
    frames(11);
    EXPECT_EQ(v->TouchLock, 1);
    frames(1);   // 2.6 s
    EXPECT_EQ(v->TouchLock, 0);
    // The id is kept before the tap so that the check below asks about the loop that was running,
    // whatever the tap does to the field.
    const int loop = v->LoopSoundId;
    zvtest::tap(v->OvenButton->position());
    EXPECT_EQ(v->ToolState, 54);
    EXPECT_FALSE(eng::audio().isPlaying(loop));
    EXPECT_FALSE(v->OvenSteam->isVisible());
    WaitReady(54);
    EXPECT_AT(v->OvenDoor, door.x - 450, door.y, 1e-3);   // open again
}

TEST_F(SchoolBoyTest, TheBakedPlateComesOutOverTheOvenFrontAndTheZombieMakesWayForTheBoy) {
    PlayUpTo(54);
    zvtest::press(v->OvenPlate->position());
    EXPECT_EQ(v->OvenPlate->globalZ(), 1.f);
    EXPECT_EQ(v->OvenLiquid->globalZ(), 1.f);
    zvtest::move({600, 800});
    zvtest::release({600, 800});   // a release sends both back into the oven, z reset
    frames(30);
    EXPECT_EQ(v->OvenPlate->globalZ(), 0.f);
    EXPECT_EQ(v->OvenLiquid->globalZ(), 0.f);
    EXPECT_AT(v->OvenPlate, 324, 373, 1e-3);
    EXPECT_AT(v->HintHand, 355, 366, 1e-3);
    zvtest::press(v->OvenPlate->position());
    // The drop is decided by the move that reaches the panel; code 56 is set while the finger is
    // still down, and the release that follows must not send the plate back.
    zvtest::move(v->PlatePanel->position());
    ASSERT_EQ(v->ToolState, 56);
    EXPECT_EQ(v->OvenPlate->globalZ(), 0.f);
    zvtest::release(v->PlatePanel->position());
    frames(30);
    EXPECT_TRUE(v->PlatePanel->isVisible());
    EXPECT_EQ(v->PlateLiquidPanel->texture(), "liquide_oven_3_oven_sb.png");
    frames(42);   // flash 6 at 1.2 s
    EXPECT_EQ(v->ZombieSkeleton->animation(0), "normal_animation");
    frames(54);
    EXPECT_FALSE(v->KitchenLayer->isVisible());
    EXPECT_TRUE(v->BoySkeleton->isVisible());
    EXPECT_TRUE(v->ZombieSkeleton->isVisible());
    // Both skeletons are visible together here, so slot alpha decides which parts show: the zombie
    // goes without its body while the boy goes without his face and eyes.
    EXPECT_EQ(v->ZombieSkeleton->findSlot("body")->color.a, 0.f);
    for (const char* s : {"eye_white_part", "eyeball", "face", "eyeblink"}) EXPECT_EQ(v->BoySkeleton->findSlot(s)->color.a, 0.f) << s;
    WaitReady(56);
    EXPECT_AT(v->PasteSpoonPanel, 505, 125, 1e-3);
}
