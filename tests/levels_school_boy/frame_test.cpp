// Level 5 step frame: arrivals, departures, the hint table, the burst and its praise, the white
// flash with its view changes, and the early release of the first tray.
#include <functional>

#include "levels_school_boy/school_boy_fixture.h"

using eng::Vec2;
using zvtest::frames;
using V = School_Boy_View;
using NodeOf = std::function<eng::Node*(V&)>;

// Checks the arrivals ToolCome(2) to ToolCome(22): the sound starts at once, each tray part stands
// at its listed place within 60 frames, and the touch gate opens on frame 66 with the hint
// running.
TEST_F(SchoolBoyTest, ArrivalsSlideTheirTraysInAndOpenTheGateAfterTheirHint) {
    // Nodes are named by lambdas because the table is built before each row launches the level;
    // every lookup then goes through the view that v points to at that moment.
    struct Item { NodeOf node; Vec2 end; };
    struct Row { int k; std::vector<Item> items; };
    // Parts stacked into one tray share an end point, such as the bowl's back, front and liquid at
    // (475, 115), so a part that lags or drifts shows up. The same node may have another place in
    // another row: the sponge stops at (250, 75) beside the soap in row 10, but at (450, 75) when
    // it comes alone in row 12.
    const std::vector<Row> rows = {
        {2, {{[](V& s) { return s.XrayPanel; }, {550, 75}}}},
        {3, {{[](V& s) { return s.FirePanel; }, {575, 112}}}},
        {4, {{[](V& s) { return s.TweezerThumb; }, {450, 80}}}},
        {5, {{[](V& s) { return s.WaterGlassFull; }, {657, 204}}, {[](V& s) { return s.WaterGlass; }, {657, 204}}}},
        {6, {{[](V& s) { return s.PowderJar; }, {611, 158}}, {[](V& s) { return s.ScoopThumb; }, {577, 255}}}},
        {7, {{[](V& s) { return s.SpoonPanel; }, {595, 105}}}},
        {8, {{[](V& s) { return s.CreamBowlBack; }, {475, 115}}, {[](V& s) { return s.CreamBowlFront; }, {475, 115}},
             {[](V& s) { return s.CreamBowlLiquid; }, {475, 115}}, {[](V& s) { return s.CreamSpoonThumb; }, {535, 190}}}},
        {9, {{[](V& s) { return s.MachinePanel; }, {575, 75}}}},
        {10, {{[](V& s) { return s.SpongePanel; }, {250, 75}}, {[](V& s) { return s.SoapPanel; }, {575, 100}}}},
        {11, {{[](V& s) { return s.ShowerPanel; }, {450, 100}}}},
        {12, {{[](V& s) { return s.SpongePanel; }, {450, 75}}}},
        {13, {{[](V& s) { return s.EyeBoxBack; }, {400, 100}}, {[](V& s) { return s.EyeBall[1]; }, {390, 89}},
              {[](V& s) { return s.EyeBall[2]; }, {436, 104}}, {[](V& s) { return s.EyeBoxFront; }, {400, 100}}}},
        {14, {{[](V& s) { return s.GlycerinPanel; }, {657, 204}}}},
        {15, {{[](V& s) { return s.CreamPanel; }, {657, 204}}}},
        {16, {{[](V& s) { return s.PlatePanel; }, {384, 125}}, {[](V& s) { return s.PlateLiquidPanel; }, {384, 125}}}},
        {17, {{[](V& s) { return s.PastePlatePanel; }, {450, 75}}, {[](V& s) { return s.PasteOnPlate; }, {450, 75}},
              {[](V& s) { return s.PasteSpoonPanel; }, {505, 125}}}},
        {18, {{[](V& s) { return s.CutterPanel; }, {450, 75}}}},
        {19, {{[](V& s) { return s.ShaperPanel; }, {450, 75}}}},
        {20, {{[](V& s) { return s.PenPanel; }, {450, 75}}}},
        {21, {{[](V& s) { return s.SprayPanel; }, {450, 125}}}},
        {22, {{[](V& s) { return s.ScannerPanel; }, {400, 75}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "ToolCome(" << row.k << ")");
        Launch();
        WaitReady(0);
        // The first tray has already opened the gate by now. Locking it by hand makes the later
        // change to 0 the work of this ToolCome call.
        v->TouchLock = 1;
        if (row.k == 7) v->SpoonPanel->setVisible(false);   // it shows itself as it comes
        // Puts the glass in its mixed look first, so that the texture check after the slide proves
        // that the arrival resets it to the unmixed picture.
        if (row.k == 5) v->WaterGlass->setTexture("3_water_panel_mix_sb.png");
        // The mark is the length of the sound history so far. Sounds from the launch lie before it
        // and cannot satisfy the check below.
        const size_t mark = HistoryMark();
        v->ToolCome(row.k);
        EXPECT_TRUE(Played("tool_come.mp3", mark));
        frames(60);
        for (const Item& it : row.items) {
            EXPECT_AT(it.node(*v), it.end.x, it.end.y, 1e-3);
            EXPECT_TRUE(it.node(*v)->isVisible());
        }
        if (row.k == 5) {
            EXPECT_EQ(v->WaterGlass->texture(), "2_water_panel_mix_sb.png");
        }
        // Counted from the call, 60 + 5 frames leave the gate shut and the next one opens it: 66
        // frames, or 1.1 s at 60 frames a second. A change to the slide time or to the delay of
        // the hint breaks this exact count.
        frames(5);
        EXPECT_EQ(v->TouchLock, 1);
        frames(1);
        EXPECT_EQ(v->TouchLock, 0);
        EXPECT_GT(v->HintHand->runningActionCount(), 0);
    }
}

// Numbers outside the tables must still play their sound, yet move no tray and leave the gate
// alone. Here 0 and 23 lie on either side of the arrivals, and 19 is one past the last departure.
TEST_F(SchoolBoyTest, ArrivalsAndDeparturesWithoutARowOnlyPlayTheirSound) {
    WaitReady(0);
    v->TouchLock = 1;
    const Vec2 bottle = v->BottleBack->position();
    for (int k : {0, 23}) {
        const size_t mark = HistoryMark();
        v->ToolCome(k);
        EXPECT_EQ(PlayCount("tool_come.mp3", mark), 1);
        // The history grew by exactly one entry, so no second sound started along with the arrival
        // sound.
        EXPECT_EQ(eng::audio().history().size(), mark + 1);
    }
    const size_t mark = HistoryMark();
    v->ToolOut(19);
    EXPECT_EQ(eng::audio().history().size(), mark + 1);
    EXPECT_TRUE(Played("tool_back.mp3", mark));
    // No frames pass between the three calls, so this one wait covers them all. It is longer than
    // the 66 frames a real arrival takes to open the gate, so a stray one would be seen by now.
    frames(80);
    EXPECT_EQ(v->TouchLock, 1);
    EXPECT_EQ(v->BottleBack->position(), bottle);
}

// Departure numbers are a separate series from arrival numbers: the soap comes with ToolCome(10)
// but leaves with ToolOut(8). Take care not to pair the two tables by index.
TEST_F(SchoolBoyTest, DeparturesSendTheirTraysAwayLeftAndTheSoapRight) {
    struct Row { int k; std::vector<NodeOf> nodes; float dx; };
    // The dx values are offsets from wherever a part stands, not end points. That is why a row can
    // be tested straight after launch, without first bringing its tray in.
    const std::vector<Row> rows = {
        {1, {[](V& s) { return s.SyringeThumb; }, [](V& s) { return s.BottleBack; }, [](V& s) { return s.BottleFront; }}, -1000},
        {2, {[](V& s) { return s.XrayPanel; }}, -1000},
        {3, {[](V& s) { return s.FirePanel; }}, -1000},
        {4, {[](V& s) { return s.TweezerThumb; }}, -1000},
        {5, {[](V& s) { return s.WaterGlassFull; }, [](V& s) { return s.WaterGlass; }}, -1000},
        {6, {[](V& s) { return s.PowderJar; }, [](V& s) { return s.ScoopThumb; }}, -1000},
        {7, {[](V& s) { return s.CreamBowlBack; }, [](V& s) { return s.CreamBowlFront; }, [](V& s) { return s.CreamBowlLiquid; },
             [](V& s) { return s.CreamSpoonThumb; }}, -1000},
        {8, {[](V& s) { return s.SoapPanel; }}, +1000},
        {9, {[](V& s) { return s.SpongePanel; }}, -1000},
        {10, {[](V& s) { return s.ShowerPanel; }}, -1000},
        {11, {[](V& s) { return s.EyeBoxBack; }, [](V& s) { return s.EyeBoxFront; }}, -1000},
        {12, {[](V& s) { return s.GlycerinPanel; }}, -1000},
        {13, {[](V& s) { return s.CreamPanel; }}, -1000},
        {14, {[](V& s) { return s.PastePlatePanel; }, [](V& s) { return s.PasteOnPlate; }, [](V& s) { return s.PasteSpoonPanel; }}, -1000},
        {15, {[](V& s) { return s.CutterPanel; }}, -1000},
        {16, {[](V& s) { return s.ShaperPanel; }}, -1000},
        {17, {[](V& s) { return s.PenPanel; }}, -1000},
        {18, {[](V& s) { return s.SprayPanel; }}, -1000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "ToolOut(" << row.k << ")");
        Launch();
        WaitReady(0);
        // Positions must be read before ToolOut, since they are the base for the expected end: a
        // part at x = 450 has to finish at x = -550 with its y unchanged.
        std::vector<Vec2> before;
        for (const auto& n : row.nodes) before.push_back(n(*v)->position());
        const size_t mark = HistoryMark();
        v->ToolOut(row.k);
        EXPECT_TRUE(Played("tool_back.mp3", mark));
        frames(60);
        for (size_t i = 0; i < row.nodes.size(); ++i) EXPECT_AT(row.nodes[i](*v), before[i].x + row.dx, before[i].y, 1e-3);
    }
}

namespace {
// One call of OneWayHand with the level state it depends on. The prepare step runs after ToolState
// is set and just before the call, to mark some targets as done; a tap row leaves the second point
// empty because the hand stays in place.
struct HintCase {
    int k;
    int state;                       // ToolState when the hint is asked for
    std::function<void(V&)> prepare;
    bool tap;
    Vec2 from, to;                   // tap: `from` is the point
};
}  // namespace

// The hint depends on more than its number. Hints 7 and 8 change with ToolState, while 4, 5, 6, 10
// and 15 aim at the first target not yet done.
TEST_F(SchoolBoyTest, HintTableGlidesOrTapsWhereEachRowSays) {
    auto none = [](V&) {};
    // What counts as done differs by row: opacity 254 for hint 4, opacity 0 for hint 5, scale 0
    // for hint 6. With insect markers 1 and 2 at opacity 0, hint 5 skips both and ends at (404,
    // 401). In hint 10 the start moves too, from x = 219 to x = 282, once the first wire is in.
    const std::vector<HintCase> cases = {
        {1, 0, none, false, {633, 60}, {150, 361}},
        {2, 2, none, false, {284, 60}, {150, 361}},
        {3, 4, none, false, {150, 361}, {320, 215}},
        {4, 6, none, false, {633, 60}, {514, 826}},
        {4, 6, [](V& s) { s.InsectMarker[1]->setOpacity(254); }, false, {633, 60}, {628, 550}},
        {5, 8, none, false, {633, 60}, {514, 826}},
        {5, 8, [](V& s) { s.InsectMarker[1]->setOpacity(0); s.InsectMarker[2]->setOpacity(0); }, false, {633, 60}, {404, 401}},
        {6, 10, none, false, {533, 60}, {514, 826}},
        {6, 10, [](V& s) { for (int i = 1; i <= 3; ++i) s.RoundIndicator[i]->setScale(0); }, false, {533, 60}, {176, 579}},
        {7, 12, none, false, {650, 125}, {403, 415}},
        {7, 39, none, false, {650, 125}, {301, 300}},
        {8, 18, none, false, {506, 471}, {406, 453}},
        {8, 47, none, false, {425, 333}, {310, 328}},
        {9, 20, none, false, {571, 136}, {528, 832}},
        {10, 24, none, false, {219, 161}, {201, 566}},
        {10, 24, [](V& s) { s.Wire[1]->setOpacity(254); }, false, {282, 161}, {265, 566}},
        {11, 26, none, true, {600, 866}, {}},
        {12, 27, none, false, {617, 79}, {296, 62}},
        {13, 29, none, false, {297, 65}, {415, 691}},
        {14, 31, none, false, {481, 69}, {415, 691}},
        {15, 37, none, false, {450, 60}, {277, 642}},
        {15, 37, [](V& s) { s.FittedEye[1]->setOpacity(254); }, false, {450, 60}, {530, 642}},
        {16, 49, none, true, {657, 321}, {}},
        {17, 50, none, false, {478, 89}, {355, 366}},
        {18, 54, none, false, {355, 366}, {478, 89}},
        {19, 56, none, false, {533, 91}, {415, 691}},
        {20, 22, none, false, {599, 70}, {373, 822}},
        {21, 66, none, true, {515, 60}, {}},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "OneWayHand(" << c.k << ") at " << c.state);
        Launch();
        WaitReady(0);
        v->Tap_Sound();   // the first tray's own hint out of the way
        // The state is set directly instead of playing up to it, so a row tests the choice made by
        // OneWayHand and nothing of the steps before.
        v->ToolState = c.state;
        c.prepare(*v);
        v->OneWayHand(c.k);
        EXPECT_AT(v->HintHand, c.from.x, c.from.y, 1e-3);
        frames(1);
        EXPECT_EQ(v->HintHand->opacity(), 255);
        // A tap hint shrinks to 0.5 by frame 18 and is back at 0.6 by frame 36. The further 180
        // frames are five whole pulses, which shows that it repeats.
        if (c.tap) {
            EXPECT_AT(v->HintHand, c.from.x, c.from.y, 1e-3);
            frames(17);
            EXPECT_NEAR(v->HintHand->scale(), 0.5f, 1e-4);
            frames(18);
            EXPECT_NEAR(v->HintHand->scale(), 0.6f, 1e-4);
            frames(18 * 10);   // it pulses until Tap_Sound stops it
            EXPECT_GT(v->HintHand->runningActionCount(), 0);
        } else {
            // A glide lasts 90 frames: it reaches its end at frame 60 (1 + 59), has almost faded
            // out at frame 89, and at frame 91 is opaque again near its start. The 20-unit
            // allowance covers the distance already travelled in the new round.
            EXPECT_NEAR(v->HintHand->scale(), 0.6f, 1e-6);
            frames(59);
            EXPECT_AT(v->HintHand, c.to.x, c.to.y, 1e-3);
            frames(29);
            EXPECT_LT(v->HintHand->opacity(), 20);
            frames(2);   // and round again from the start
            EXPECT_LT(v->HintHand->position().distance(c.from), 20.f);
            EXPECT_EQ(v->HintHand->opacity(), 255);
        }
    }
}

// With no target left, or a number outside 1 to 21, the hand must stay idle at its parking place
// (10000, 10000) rather than point at something finished. Each lambda has to mark the full set,
// such as four insects but three wires, or the hint would find a next target.
TEST_F(SchoolBoyTest, HintsWithEveryTargetDoneShowNone) {
    struct Case { int k; std::function<void(V&)> done; };
    for (const Case& c : {Case{4, [](V& s) { for (int i = 1; i <= 4; ++i) s.InsectMarker[i]->setOpacity(254); }},
                          Case{5, [](V& s) { for (int i = 1; i <= 4; ++i) s.InsectMarker[i]->setOpacity(0); }},
                          Case{6, [](V& s) { for (int i = 1; i <= 4; ++i) s.RoundIndicator[i]->setScale(0); }},
                          Case{10, [](V& s) { for (int i = 1; i <= 3; ++i) s.Wire[i]->setOpacity(254); }},
                          Case{15, [](V& s) { for (int i = 1; i <= 2; ++i) s.FittedEye[i]->setOpacity(254); }},
                          Case{0, [](V&) {}}, Case{22, [](V&) {}}}) {
        // Tap_Sound first stops the hint of the first tray; otherwise its running action would
        // fail the idle check below.
        SCOPED_TRACE(c.k);
        Launch();
        WaitReady(0);
        v->Tap_Sound();
        c.done(*v);
        v->OneWayHand(c.k);
        frames(30);
        EXPECT_EQ(v->HintHand->runningActionCount(), 0);
        EXPECT_AT(v->HintHand, 10000, 10000, 0);
    }
}

// Codes 61 and 62 sit on either side of the switch between the two kinds of praise, so an
// off-by-one in the comparison fails here.
TEST_F(SchoolBoyTest, BurstPraisesWithHorrorBelowCodeSixtyTwoAndNormallyFromIt) {
    for (int code : {61, 62}) {
        SCOPED_TRACE(code);
        Launch();
        // The test draws its numbers from a seed and then seeds again, so ToolEnd gets the same
        // sequence. This ties ToolEnd to the draw order: first 1 to 10, then 1 to 5. Another draw
        // in front of these would change the expected file names.
        eng::seedRandom(7);
        const int a = eng::randomInt(1, 10);
        const int b = eng::randomInt(1, 5);
        eng::seedRandom(7);
        v->ToolState = code;
        const size_t mark = HistoryMark();
        v->ToolEnd({123, 456});
        // Exactly two sounds, praise first. From code 62 on, both files carry the same number, as
        // one draw serves both; below it the horror praise uses the second draw.
        ASSERT_EQ(eng::audio().history().size(), mark + 2);
        const std::string praise = code < 62 ? "horror_appreciation_" + std::to_string(b) + ".mp3"
                                             : "appreciation_sound_" + std::to_string(a) + ".mp3";
        EXPECT_EQ(eng::audio().history()[mark].file, praise);
        EXPECT_EQ(eng::audio().history()[mark + 1].file, "magical_sound_" + std::to_string(a) + ".mp3");
        ASSERT_NE(v->BurstParticle, nullptr);
        EXPECT_EQ(v->BurstParticle->file(), "All_tool_final_vq.plist");
        EXPECT_EQ(v->BurstParticle->parent(), v);
        EXPECT_EQ(v->BurstParticle->localZ(), 10);
        EXPECT_EQ(v->BurstParticle->duration(), 0.5f);
        EXPECT_AT(v->BurstParticle, 123, 456, 0);
    }
}

// The view changes while the screen is fully white, so the swap is never seen. The frame counts
// add up from the call: 42 is 0.7 s, 54 is 0.9 s, 60 is 1.0 s and 90 is 1.5 s.
TEST_F(SchoolBoyTest, FlashIsWhiteFromSevenTenthsToOneSecondAndChangesTheViewAtNineTenths) {
    struct Change { NodeOf node; bool show; };
    struct Row { int k; std::vector<Change> changes; };
    // Turns each lambda into a NodeOf explicitly, so that lambdas returning different node types
    // fit the same table.
    auto n = [](auto pick) { return NodeOf(pick); };
    const std::vector<Row> rows = {
        {1, {{n([](V& s) { return s.KitchenLayer; }), true}}},
        {2, {{n([](V& s) { return s.KitchenLayer; }), false}, {n([](V& s) { return s.MixBowlBack; }), false},
             {n([](V& s) { return s.MixBowlFront; }), false}, {n([](V& s) { return s.MixWater; }), false},
             {n([](V& s) { return s.StirSpoon; }), false}}},
        {3, {{n([](V& s) { return s.MachineLight; }), false}, {n([](V& s) { return s.SmallReadoutLabel; }), false},
             {n([](V& s) { return s.Wire[1]; }), false}, {n([](V& s) { return s.DegreeDotLabel; }), false},
             {n([](V& s) { return s.Wire[2]; }), false}, {n([](V& s) { return s.DegreeCLabel; }), false},
             {n([](V& s) { return s.Wire[3]; }), false}, {n([](V& s) { return s.TemperatureLabel; }), false},
             {n([](V& s) { return s.Machine; }), false}, {n([](V& s) { return s.MachineButton; }), false}}},
        {4, {{n([](V& s) { return s.KitchenLayer; }), true}, {n([](V& s) { return s.MixPlate; }), true},
             {n([](V& s) { return s.PlateFlour; }), true}}},
        {5, {{n([](V& s) { return s.KitchenLayer; }), true}, {n([](V& s) { return s.MixPlate; }), false},
             {n([](V& s) { return s.PlateMixture; }), false}, {n([](V& s) { return s.PlateStirSpoon; }), false},
             {n([](V& s) { return s.OvenBack; }), true}, {n([](V& s) { return s.OvenDoor; }), true}}},
        {6, {{n([](V& s) { return s.KitchenLayer; }), false}, {n([](V& s) { return s.BoySkeleton; }), true}}},
        {7, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "flash " << row.k);
        Launch();
        // Every node starts in the opposite of its expected state, so a change that does not
        // happen cannot pass by luck.
        for (const Change& c : row.changes) c.node(*v)->setVisible(!c.show);
        v->flash_effect_method(row.k);
        // Checked before any frame runs: flash 6 switches the animation at the call itself, while
        // flash 3 is checked for it after the change at 0.9 s.
        if (row.k == 6) {
            EXPECT_EQ(v->ZombieSkeleton->animation(0), "normal_animation");
        }
        frames(41);
        EXPECT_LT(v->WhiteFlash->opacity(), 255);
        frames(1);
        EXPECT_EQ(v->WhiteFlash->opacity(), 255);
        frames(11);   // 0.883 s
        // One frame before the change everything must still be as it was set up, which together
        // with the next check pins the swap to a single frame.
        for (const Change& c : row.changes) EXPECT_EQ(c.node(*v)->isVisible(), !c.show);
        if (row.k == 3) {
            EXPECT_EQ(v->ZombieSkeleton->findSlot("red_line")->color.a, 1.f);
        }
        if (row.k == 6) {
            EXPECT_EQ(v->ZombieSkeleton->findSlot("body")->color.a, 1.f);
        }
        frames(1);   // 0.9 s
        for (const Change& c : row.changes) EXPECT_EQ(c.node(*v)->isVisible(), c.show);
        // Flash 3 also swaps skeleton slots in the same frame: the listed ones go to alpha 0 and
        // the after-machine cream to 1.
        if (row.k == 3) {
            for (const char* s : {"red_line", "red_line3", "red_drop2", "green_line4", "green_drop", "eye_liquide", "eye_drop",
                                  "10.cream_paste_2", "10.cream_paste_1", "mind"})
                EXPECT_EQ(v->ZombieSkeleton->findSlot(s)->color.a, 0.f) << s;
            EXPECT_EQ(v->ZombieSkeleton->findSlot("11.after_machine_cream")->color.a, 1.f);
            EXPECT_EQ(v->ZombieSkeleton->animation(0), "normal_animation");
            EXPECT_TRUE(v->ZombieSkeleton->isLooping(0));
        }
        if (row.k == 6) {
            EXPECT_EQ(v->ZombieSkeleton->findSlot("body")->color.a, 0.f);
        }
        frames(6);   // 1.0 s
        EXPECT_EQ(v->WhiteFlash->opacity(), 255);
        frames(30);   // 1.5 s
        EXPECT_EQ(v->WhiteFlash->opacity(), 0);
    }
}

// The bottle is two nodes, back and front, which must travel together. A drop away from the target
// leaves ToolState at 0 and keeps the gate shut until both are home.
TEST_F(SchoolBoyTest, BottleDroppedShortFliesHomeAndTheGateOpensAtTheEndOfItsFlight) {
    WaitReady(0);
    zvtest::press({620, 98});
    zvtest::move({400, 400});
    EXPECT_AT(v->BottleFront, 400, 400, 0);
    const size_t mark = HistoryMark();
    zvtest::release({400, 400});
    EXPECT_EQ(v->ToolState, 0);
    EXPECT_EQ(v->TouchLock, 1);
    EXPECT_TRUE(Played("ToolsBack.mp3", mark));
    // The flight takes 30 frames, 15 + 14 + 1, or half a second. The tap in the middle aims at the
    // moving bottle itself, so it is the gate that refuses it, not a miss.
    frames(15);
    zvtest::tap(v->BottleBack->position());   // still flying: nothing is picked
    EXPECT_EQ(v->ToolState, 0);
    frames(14);
    EXPECT_EQ(v->TouchLock, 1);
    frames(1);
    EXPECT_EQ(v->TouchLock, 0);
    EXPECT_AT(v->BottleBack, 620, 98, 1e-3);
    EXPECT_AT(v->BottleFront, 620, 98, 1e-3);
    EXPECT_TRUE(v->BottleBack->isVisible());
    // The start of hint 1, so the player is shown the same first move again after a failed drop.
    EXPECT_AT(v->HintHand, 633, 60, 1e-3);   // the tray's own hint again
}
