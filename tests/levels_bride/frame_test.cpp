// Level 3 set-up and step frame: the gate, the code table, arrivals, praise, panel, timers.
#include <set>

#include "hud/coin_panal.h"
#include "levels_bride/bride_fixture.h"

using eng::Vec2;
using zvtest::frames;

// Pins the state that the later steps build on. TouchLock 1000 means that the gate is still shut;
// touches count once it has dropped to 0.
TEST_F(BrideTest, SetUpBuildsTheLevelInItsFirstState) {
    EXPECT_EQ(v->ToolState, 11);
    EXPECT_EQ(v->TouchLock, 1000);
    ASSERT_NE(Coin_Bridal_View, nullptr);
    EXPECT_EQ(Coin_Bridal_View->parent(), v);
    EXPECT_EQ(Coin_Bridal_View->localZ(), 40);
    EXPECT_EQ(v->BrideSkeleton->animation(0), "horror2");
    EXPECT_TRUE(v->BrideSkeleton->isLooping(0));
    EXPECT_FLOAT_EQ(v->BrideSkeleton->timeScale(), 0.3f);
    // These overlays start transparent because later steps reveal them. The needle, for example,
    // raises stitching_01 to alpha 1 in the middle of its animation.
    for (const char* s : {"stitching_01", "stitching_06", "skin_face", "sharpener_face"})
        EXPECT_EQ(v->BrideSkeleton->findSlot(s)->color.a, 0.f) << s;
    EXPECT_EQ(v->BrideSkeleton->findSlot("hair")->color.a, 1.f);
    // Other tests dereference the result of findSlot directly, so a slot missing from the skeleton
    // is reported here by name.
    for (const char* s : {"stitching_01", "stitching_02", "stitching_03", "stitching_04", "stitching_05", "stitching_06",
                          "skin_face", "sharpener_face", "hair", "back_hair", "bone_crack", "nose_injury",
                          "face_injury_01", "face_injury_02", "face_injury_03", "face_injury_04"})
        EXPECT_TRUE(v->BrideSkeleton->hasSlot(s)) << s;
    EXPECT_TRUE(v->BrideSkeleton->hasAnimation("horror2"));
    EXPECT_TRUE(v->BrideSkeleton->hasAnimation("normal"));
    EXPECT_EQ(v->HintHand->localZ(), 100);
    EXPECT_EQ(v->WhiteFlash->localZ(), 500);
    EXPECT_AT(v->ProgressPanel, 1223, 512, 1e-3);
    // The blush tool waits 300 to the right of its first resting place. The arrival of tool 20
    // brings it from x 919.296 to 619.296.
    EXPECT_AT(v->BlushTool, 619.296 + 300, 88.009, 1e-3);
    EXPECT_AT(v->CreamBowl[1], 384, -886.115, 1e-3);
    EXPECT_TRUE(eng::audio().isFilePlaying("Laughing Ghost_Chudail_Sound.mp3"));
    EXPECT_TRUE(eng::audio().isLooping(GhostGirlSD));
    // Tool 1 slides in by (0, +1000).
    frames(60);
    EXPECT_AT(v->VaccineSyringe, 220.083, 55.796, 1e-2);
    EXPECT_AT(v->VaccineBottleFront, 557.603, 95.254, 1e-2);
}

// The three cases vary one condition at a time: flag 1 mutes level 3, and level 2 stays mute even
// with flag 0.
TEST_F(BrideTest, GhostVoiceOnlyForLevelThreeWhileNotSilenced) {
    struct Case { int level; int flag; bool voice; };
    for (Case c : {Case{3, 0, true}, Case{3, 1, false}, Case{2, 0, false}}) {
        zvtest::freshLaunch();
        // Both globals must be set after the fresh launch and before createScene, because whether
        // the voice plays is settled while the scene is built and shown.
        LEVEL_NO = c.level;
        common3 = c.flag;
        zvtest::show(Bridal_View::createScene());
        EXPECT_EQ(eng::audio().isFilePlaying("Laughing Ghost_Chudail_Sound.mp3"), c.voice)
            << "level " << c.level << " flag " << c.flag;
    }
}

// At 60 frames a second, 1.2 s is frame 72, hence 71 frames and then one more. Had the 1.3 s
// request survived, the lock would still be closed until frame 78.
TEST_F(BrideTest, GateOpensOnePointTwoSecondsAfterSetUp) {
    // ToolCome(1) asks for the unlock after 1.3 s, the set-up then re-arms it with 1.2 s.
    frames(71);
    EXPECT_EQ(v->TouchLock, 1000);
    // The slide has ended by frame 60, so this tap does land on the syringe and only the lock can
    // refuse it.
    zvtest::tap(WindowOf(v->VaccineSyringe));
    EXPECT_EQ(v->ToolState, 11) << "a touch before the unlock picks nothing";
    frames(1);
    EXPECT_EQ(v->TouchLock, 0);
    zvtest::press(WindowOf(v->VaccineSyringe));
    EXPECT_EQ(v->ToolState, 12);
    EXPECT_EQ(v->TouchLock, 1);
    EXPECT_EQ(v->VaccineSyringe->texture(), "vaccine_bottel_injection_01bgv.png");
}

TEST_F(BrideTest, EarlyReleaseSendsToolHomeAndReopensTheGateAfterSixTenths) {
    WaitReady(11);
    // WaitReady has let the slide finish, so this is the resting place and not a point on the way
    // in.
    Vec2 home = v->VaccineSyringe->position();
    // The last argument, false, keeps the finger down, so the position can be checked before the
    // separate release.
    zvtest::drag(WindowOf(v->VaccineSyringe), {300, 500}, 5, 0, false);
    EXPECT_AT(v->VaccineSyringe, 300, 500, 1e-3);
    zvtest::release({300, 500});
    EXPECT_EQ(v->ToolState, 11);
    EXPECT_TRUE(eng::audio().isFilePlaying("general_tools_back_to_place.mp3"));
    frames(20);
    // Frame 20 falls inside the 30-frame flight home, and WindowOf aims at the sprite where it is
    // now. The tap hits the tool and is still ignored.
    zvtest::tap(WindowOf(v->VaccineSyringe));
    EXPECT_EQ(v->ToolState, 11) << "the fly-back cannot be caught";
    // 20 + 15 + 1 = 36 frames, which is 0.6 s after the release. The lock holds through frame 35
    // and opens on frame 36, a little after the tool has landed.
    frames(15);
    EXPECT_EQ(v->TouchLock, 1);
    frames(1);
    EXPECT_EQ(v->TouchLock, 0);
    frames(30);
    EXPECT_AT(v->VaccineSyringe, home.x, home.y, 1e-3);
    EXPECT_EQ(v->VaccineSyringe->texture(), "vaccine_injection_thumbbgv.png");
}

TEST_F(BrideTest, CodeTableHoldsAtArrivalPickAndSuccess) {
    // Tools 2 to 5: the code is the ready code while the tool arrives, the held code once picked
    // and the next tool's ready code at the hit.
    PlayUpTo(2);
    // For tool 2 the codes run 21 while ready, 22 once held and 31 at the hit. The code therefore
    // names the next tool before that tool has arrived.
    for (int tool = 2; tool <= 5; ++tool) {
        const auto* row = Bridal_View::rowByReady(tool * 10 + 1);
        ASSERT_NE(row, nullptr);
        WaitReady(row->ready);
        eng::Sprite* s = row->picked(*v);
        zvtest::press(WindowOf(s));
        EXPECT_EQ(v->ToolState, row->held);
        // A null pickImage marks a row with no picture to compare, so the texture check is skipped
        // for it.
        if (row->pickImage) { EXPECT_EQ(s->texture(), row->pickImage); }
        // Moving onto the marker is enough to score the hit; the finger has not been lifted yet.
        zvtest::move(WindowOf(v->HitMarker[0]));
        EXPECT_EQ(v->ToolState, row->next) << "tool " << tool;
        zvtest::release(WindowOf(v->HitMarker[0]));
        EXPECT_EQ(v->ToolState, row->next) << "a lift after the hit finds no release case";
        EXPECT_EQ(v->TouchLock, 1);
    }
}

TEST_F(BrideTest, ToolTableIsConsistent) {
    std::set<int> codes;
    for (int i = 0; i < Bridal_View::kToolRows; ++i) {
        const auto& r = Bridal_View::kToolTable[i];
        EXPECT_TRUE(codes.insert(r.ready).second) << r.ready;
        // A held code of 0 marks a row without a held state. Such rows are exempt from the ready +
        // 1 rule, and rowByHeld(0) below must not match them.
        if (r.held) { EXPECT_EQ(r.held, r.ready + 1); }
        EXPECT_NE(r.picked(*v), nullptr) << r.ready;
    }
    // 261 is the code at the end of the level, when no tool is left to pick, so it has no row.
    EXPECT_EQ(Bridal_View::rowByReady(261), nullptr);
    EXPECT_EQ(Bridal_View::rowByHeld(0), nullptr);
}

TEST_F(BrideTest, PraiseInNormalModeIsGatedAndWrapsAfterTen) {
    // Setting this to 1 selects normal mode; the next test leaves it untouched and gets the horror
    // praise.
    soundmanageRux = 1;
    // Starting at 9 puts the wrap within reach: the calls take the count 9 to 10, 10 to 0 and 0 to
    // 1.
    v->PraiseCount = 9;
    v->Appriciation_Sound();
    EXPECT_EQ(v->PraiseCount, 10);
    EXPECT_TRUE(eng::audio().isFilePlaying("excellent.mp3"));
    eng::audio().clearHistory();
    v->Appriciation_Sound();   // within 1.6 s: the count wraps, but nothing plays
    EXPECT_EQ(v->PraiseCount, 0);
    EXPECT_TRUE(eng::audio().history().empty());
    // 1.6 s is 96 frames, so 97 is just past the gate. The count moved even on the silent call,
    // which is why the next sound is the one for 1.
    frames(97);
    v->Appriciation_Sound();
    EXPECT_EQ(v->PraiseCount, 1);
    EXPECT_TRUE(eng::audio().isFilePlaying("amazing.mp3"));
}

TEST_F(BrideTest, PraiseInHorrorModeHasNoGate) {
    eng::audio().clearHistory();
    // No frame passes between the two calls, so any time gate would swallow the second one.
    v->Appriciation_Sound();
    v->Appriciation_Sound();
    int horror = 0;
    for (const auto& p : eng::audio().history())
        if (p.file.rfind("horror_appreciation_", 0) == 0) ++horror;
    EXPECT_EQ(horror, 2);
}

TEST_F(BrideTest, HorrorSoundEveryTwentySeconds) {
    eng::audio().clearHistory();
    // Counts over the whole history since the clear, so the totals below are cumulative.
    auto count = [] {
        int n = 0;
        for (const auto& p : eng::audio().history())
            if (p.file.rfind("horror_sound_", 0) == 0) ++n;
        return n;
    };
    frames(20 * 60 - 1);
    EXPECT_EQ(count(), 0);
    frames(1);
    EXPECT_EQ(count(), 1);
    // Another 2400 frames reach frame 3600 and add the sounds of frames 2400 and 3600 to the first
    // one.
    frames(40 * 60);
    EXPECT_EQ(count(), 3);
}

TEST_F(BrideTest, BurstRestartsTheLatestParticleAndPraises) {
    eng::audio().clearHistory();
    v->ToolCompleteParticle({100, 100}, 0.5f, 1.0f, "Gen_Par.plist");
    // The next call overwrites BurstParticle, so the pointer is kept here to tell the two bursts
    // apart.
    auto* first = v->BurstParticle;
    EXPECT_FALSE(first->isActive());
    EXPECT_EQ(first->localZ(), 10);
    frames(30);
    v->ToolCompleteParticle({200, 200}, 1, 1.0f, "ToolEndParticle_5.plist");
    auto* second = v->BurstParticle;
    // This is frame 61, just after the first burst's callback at 1 s and well before the second's
    // at frame 90. The callback acts on whatever BurstParticle holds when it fires, not on its own
    // burst.
    frames(31);
    // The first callback restarts the newer burst.
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
    EXPECT_TRUE(eng::audio().isFilePlaying("tool_complete.mp3"));
}

TEST_F(BrideTest, ProgressPanelSlidesInOnceAndOutWithItsFlag) {
    v->RubArea->setOpacity(12);
    v->ProgressPanel_Come(0);
    // The panel's opacity doubles as its state: 254 means in and 255 means out, a difference the
    // eye cannot see.
    EXPECT_EQ(v->ProgressPanel->opacity(), 254);
    EXPECT_EQ(v->RubArea->opacity(), 255);
    // A repeated slide of 500 would leave the panel at x 223 instead of 723.
    v->ProgressPanel_Come(0);   // already in: nothing
    frames(30);
    EXPECT_AT(v->ProgressPanel, 723, 512, 1e-3);
    v->RubProgress->setPercentage(40);
    v->ProgressPanel_Go(0.5f);
    // The flag flips at once, before the panel has travelled out.
    EXPECT_EQ(v->ProgressPanel->opacity(), 255);
    frames(48);
    EXPECT_AT(v->ProgressPanel, 1223, 512, 1e-3);
    EXPECT_EQ(v->RubProgress->percentage(), 0.f);
}

TEST_F(BrideTest, CarouselMovesTheRowOneSlotLeft) {
    // A member pointer names the tool without needing a level, so the table can be written as
    // plain data and applied to v later.
    struct Slot { eng::Sprite* Bridal_View::*tool; float x, y; };
    struct Row { int arrival; std::vector<Slot> slots; };
    // The rows must run in order, since each starts from the positions left by the one before. The
    // blush tool goes from x 619.296 to 384, then 185.603, then -300, which is off the left edge.
    const std::vector<Row> rows = {
        {20, {{&Bridal_View::LipstickTool, 168.498f, 66.274f}, {&Bridal_View::EarringTool, 384, 102.617f},
              {&Bridal_View::BlushTool, 619.296f, 88.009f}}},
        {21, {{&Bridal_View::LipstickTool, -131.502f, 66.274f}, {&Bridal_View::EarringTool, 182.667f, 102.617f},
              {&Bridal_View::BlushTool, 384, 88.009f}, {&Bridal_View::NecklaceTool, 593.24f, 130.154f}}},
        {22, {{&Bridal_View::BlushTool, 185.603f, 88.009f}, {&Bridal_View::NecklaceTool, 384, 130.154f},
              {&Bridal_View::EyeLashTool, 562.717f, 99.23f}}},
        {23, {{&Bridal_View::BlushTool, -300, 88.009f}, {&Bridal_View::NecklaceTool, 191.747f, 130.154f},
              {&Bridal_View::EyeLashTool, 384, 99.23f}, {&Bridal_View::EyeShadowTool, 593.825f, 87.599f}}},
        {24, {{&Bridal_View::NecklaceTool, -300, 130.154f}, {&Bridal_View::EyeLashTool, 254.402f, 99.23f},
              {&Bridal_View::EyeShadowTool, 510.858f, 87.599f}}},
        {25, {{&Bridal_View::EyeLashTool, -300, 99.23f}, {&Bridal_View::EyeShadowTool, 384, 87.599f}}},
    };
    v->ToolCome(19);
    frames(60);
    EXPECT_AT(v->HairTool, 168.89, 102.617, 1e-2);
    EXPECT_AT(v->LipstickTool, 384, 66.274, 1e-2);
    EXPECT_AT(v->EarringTool, 609.285, 102.617, 1e-2);
    for (const auto& r : rows) {
        v->ToolCome(r.arrival);
        frames(29);
        // Only x is compared because each tool keeps its y along the row.
        for (const auto& s : r.slots) EXPECT_NE((v->*s.tool)->position().x, s.x) << "a plain 0.5 s move";
        frames(1);
        for (const auto& s : r.slots) EXPECT_AT(v->*s.tool, s.x, s.y, 1e-2);
    }
}

TEST_F(BrideTest, ArrivalOfTheMakeUpToolsOpensTheGateAfterSevenTenths) {
    v->touch_manage(0);
    // The lock is closed by hand so that its opening can be seen. The set-up's own unlock is not
    // due until frame 72, so the drop at frame 42 (0.7 s) comes from this arrival.
    v->TouchLock = 1;
    v->ToolCome(20);
    frames(41);
    EXPECT_EQ(v->TouchLock, 1);
    frames(1);
    EXPECT_EQ(v->TouchLock, 0);
}
