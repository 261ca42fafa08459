// Level 5 codes 56 to 67: paste mask, cutter, shaper and the magic turn, pen, hair spray,
// scanner and the finale.
#include "hud/coin_panal.h"
#include "levels_school_boy/school_boy_fixture.h"

using eng::Vec2;
using zvtest::frames;

namespace {
// Walks the sound history from index `since` and lets each match overwrite the one before, so the
// latest praise wins: a horror file followed by a normal one gives 2. Calling rfind with position
// 0 tests for a prefix, so the two name patterns cannot both match one file. A mark at the end of
// the history gives 0.
int praiseKind(size_t since) {   // 1 horror, 2 normal, 0 none, of the last praise since `since`
    int kind = 0;
    const auto& h = eng::audio().history();
    for (size_t i = since; i < h.size(); ++i) {
        if (h[i].file.rfind("horror_appreciation_", 0) == 0) kind = 1;
        if (h[i].file.rfind("appreciation_sound_", 0) == 0) kind = 2;
    }
    return kind;
}
}  // namespace

TEST_F(SchoolBoyTest, PasteMaskTakes253MovesKeepsItsValueOverAReleaseAndBringsTheBoy) {
    PlayUpTo(56);
    // The tip rides 80 left of the spoon and 70 below it, so a finger shifted by the same amount
    // puts the tip on the middle of the face area.
    const Vec2 over = v->FaceHitArea->position() + Vec2{80, 70};
    zvtest::press(v->PasteSpoonPanel->position());
    EXPECT_AT(v->PasteSpoonTip, 425, 55, 0);
    // Moves are counted by event and not by distance, so repeating one point is enough. The mask
    // gains 1 of opacity with each, hence 100 after 100 moves.
    for (int n = 0; n < 100; ++n) zvtest::move(over);
    EXPECT_EQ(v->FaceMask->opacity(), 100);
    const float bar = v->RubProgress->percentage();
    zvtest::release(over);
    EXPECT_EQ(v->ToolState, 56);
    EXPECT_EQ(v->FaceMask->opacity(), 100);
    EXPECT_EQ(v->RubProgress->percentage(), bar);
    WaitReady(56);
    zvtest::press(v->PasteSpoonPanel->position());
    // The count goes on from 100 after the new press. If the release had reset it, these 152 moves
    // would leave the opacity at 152 instead of 252.
    for (int n = 100; n < 252; ++n) zvtest::move(over);
    EXPECT_EQ(v->ToolState, 57);
    EXPECT_EQ(v->FaceMask->opacity(), 252);
    size_t mark = HistoryMark();
    zvtest::move(over);   // the 253rd
    EXPECT_EQ(v->ToolState, 58);
    EXPECT_EQ(v->FaceMask->opacity(), 255);
    EXPECT_FALSE(v->ZombieSkeleton->isVisible());
    for (const char* s : {"body", "eye_white_part", "eyeball", "face", "eyeblink", "blackface_before_scanner_machine"})
        EXPECT_EQ(v->BoySkeleton->findSlot(s)->color.a, 1.f) << s;
    zvtest::release(over);
    frames(36);
    EXPECT_EQ(praiseKind(mark), 1);
}

TEST_F(SchoolBoyTest, PasteSoundIsGatedForOnePointOneFiveSeconds) {
    PlayUpTo(56);
    const Vec2 over = v->FaceHitArea->position() + Vec2{80, 70};
    zvtest::press(v->PasteSpoonPanel->position());
    const size_t mark = HistoryMark();
    // Each pass moves first and then advances a frame, so the last move, at f = 69, falls 69 / 60
    // = 1.15 s after the first. That is the earliest moment the gate may open again, and a gate
    // one frame longer would give a single play.
    for (int f = 0; f < 70; ++f) {
        zvtest::move(over);
        frames(1);
    }
    EXPECT_EQ(PlayCount("butter_apply.mp3", mark), 2);   // at 0 and at 1.15 s
}

TEST_F(SchoolBoyTest, CutterWalksItsPathAloneWhateverTheFingerDoes) {
    PlayUpTo(58);
    Drag(v->CutterPanel, v->FaceHitArea->position(), false);
    ASSERT_EQ(v->ToolState, 60);
    const size_t mark = HistoryMark();
    frames(36);
    EXPECT_TRUE(eng::audio().isFilePlaying("marker.mp3"));
    for (int n = 0; n < 50; ++n) zvtest::move({100, 900});   // touches during the path do nothing
    zvtest::release({100, 900});
    zvtest::tap(v->CutterPanel->position());
    EXPECT_EQ(v->ToolState, 60);
    // Brings the time since code 60 to 275 frames, one short of the 276 that make 4.6 s, so the
    // sound and the old texture are seen right up to the change.
    frames(275 - 36);
    EXPECT_TRUE(eng::audio().isFilePlaying("marker.mp3"));
    EXPECT_EQ(v->FaceMask->texture(), "face_mask_before_shapper_fm_sb.png");
    frames(1);   // 4.6 s
    EXPECT_FALSE(eng::audio().isFilePlaying("marker.mp3"));
    EXPECT_EQ(v->FaceMask->texture(), "cut_face_mask_fm_sb.png");
    EXPECT_AT(v->HeldCutter, 540, 364, 1e-3);
    frames(36);   // 5.2 s
    EXPECT_AT(v->HeldCutter, 450, 75, 1e-3);
    EXPECT_FALSE(v->HeldCutter->isVisible());
    EXPECT_TRUE(v->CutterPanel->isVisible());
    // At 5.2 s the cutter is already back on the panel but no praise has sounded; it follows 6
    // frames later. Checking both moments fixes the order as well as the kind.
    EXPECT_EQ(praiseKind(mark), 0);
    frames(6);   // 5.3 s: still the horror praise
    EXPECT_EQ(praiseKind(mark), 1);
}

TEST_F(SchoolBoyTest, ShaperCountsByItsEdgeAndTheMagicTurnFollows) {
    PlayUpTo(60);
    zvtest::press(v->ShaperPanel->position());
    // The edge is at x 150 - 69 = 81, which is off the face, so neither the mask nor the bar may
    // change although the finger itself is over it.
    zvtest::move({150, 633});   // the finger over the face, the edge 69 to its left outside it
    EXPECT_EQ(v->FaceMask->opacity(), 255);
    EXPECT_EQ(v->RubProgress->percentage(), 0.f);
    const Vec2 over = v->FaceHitArea->position() + Vec2{69, -30};
    // The mask runs the other way from the paste step: 255 less 252 moves leaves 3, and the 253rd
    // sets it to 0 directly instead of to 2.
    for (int n = 0; n < 252; ++n) zvtest::move(over);
    EXPECT_EQ(v->ToolState, 61);
    EXPECT_EQ(v->FaceMask->opacity(), 3);
    zvtest::move(over);   // the 253rd
    EXPECT_EQ(v->ToolState, 62);
    EXPECT_EQ(v->FaceMask->opacity(), 0);
    zvtest::release(over);
    const size_t mark = HistoryMark();
    frames(35);
    EXPECT_EQ(common15, 0);
    frames(1);   // 0.6 s: MagicSwitch
    EXPECT_EQ(common15, 1);
    EXPECT_EQ(praiseKind(mark), 2);   // the first normal praise: code 62 is already set
    std::vector<std::string> order;
    for (size_t i = mark; i < eng::audio().history().size(); ++i) order.push_back(eng::audio().history()[i].file);
    // A fatal check is needed because the lines below index up to 4, and a shorter list would be
    // read past its end.
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(order[2], "tool_back.mp3");
    EXPECT_EQ(order[3], "magics_new_sweet.mp3");
    EXPECT_EQ(order[4], "magical_bg_sound.mp3");
    EXPECT_EQ(eng::audio().fileOf(MakeUpSound), "magical_bg_sound.mp3");
    EXPECT_TRUE(eng::audio().isLooping(MakeUpSound));
    EXPECT_AT(v->ProgressPanel, 1225, 612, 0);
    // 36 + 66 = 102 frames after the release, or 1.7 s. The breathing runs without looping at this
    // point; it becomes a loop only once the pen has drawn the hairline.
    frames(66);   // 1.7 s
    EXPECT_EQ(v->BoySkeleton->animation(0), "breathing_animation");
    EXPECT_FALSE(v->BoySkeleton->isLooping(0));
    EXPECT_EQ(PlayCount("tool_come.mp3", mark), 1);
}

TEST_F(SchoolBoyTest, PenShowsTheHairlineWhileHeldAndDrawsItAlone) {
    PlayUpTo(62);
    zvtest::press(v->PenPanel->position());
    EXPECT_EQ(v->BoySkeleton->findSlot("hair_marker_line")->color.a, 1.f);
    zvtest::move({700, 900});
    zvtest::release({700, 900});
    // The line is only a preview while the pen is held, so an early release hides it again. After
    // the pen has drawn it, the same slot stays at 1.
    EXPECT_EQ(v->BoySkeleton->findSlot("hair_marker_line")->color.a, 0.f);
    WaitReady(62);
    Drag(v->PenPanel, v->HairlineMarker->position());
    ASSERT_EQ(v->ToolState, 64);
    const size_t mark = HistoryMark();
    frames(36);
    EXPECT_TRUE(eng::audio().isFilePlaying("Pen.mp3"));
    // 36 + 240 = 276 frames is the 4.6 s the cutter also needs for its path, and the 42 after that
    // reach 318, or 5.3 s.
    frames(240);   // 4.6 s
    EXPECT_FALSE(eng::audio().isFilePlaying("Pen.mp3"));
    EXPECT_AT(v->HeldPen, 220, 796, 1e-3);
    frames(42);   // 5.3 s
    EXPECT_EQ(v->BoySkeleton->animation(0), "breathing_animation");
    EXPECT_TRUE(v->BoySkeleton->isLooping(0));
    EXPECT_TRUE(Played("tool_back.mp3", mark));
    EXPECT_EQ(praiseKind(mark), 2);
    EXPECT_EQ(v->BoySkeleton->findSlot("hair_marker_line")->color.a, 1.f);
}

TEST_F(SchoolBoyTest, SprayFillsTheHairIn330Moves) {
    PlayUpTo(64);
    zvtest::press(v->SprayPanel->position());
    EXPECT_TRUE(eng::audio().isFilePlaying("FaceSpray.mp3"));
    const Vec2 over = v->HairlineMarker->position() + Vec2{11, -81};
    for (int n = 0; n < 329; ++n) zvtest::move(over);
    EXPECT_EQ(v->ToolState, 65);
    float p = 0;
    // Rebuilds the sum as a float that is rounded after every step of 0.3. Exact arithmetic would
    // give 330 * 0.3 = 99, but the rounding errors pile up to about 99.00024, just past 99. Plate
    // stirring adds 0.25, which binary holds exactly, so there a sum of 99 stays at 99 and one
    // more move is needed.
    for (int n = 0; n < 330; ++n) p = static_cast<float>(static_cast<double>(p) + 0.3);
    EXPECT_NEAR(p, 99.00024f, 1e-4f);
    zvtest::move(over);
    EXPECT_EQ(v->ToolState, 66);
    EXPECT_EQ(v->BoySkeleton->findSlot("hair")->color.a, 1.f);
    EXPECT_EQ(v->BoySkeleton->findSlot("black_hair_scanner_machine")->color.a, 1.f);
    EXPECT_EQ(v->BoySkeleton->findSlot("hair_marker_line")->color.a, 0.f);
    EXPECT_FALSE(eng::audio().isFilePlaying("FaceSpray.mp3"));
    zvtest::release(over);   // after the end: nothing
    EXPECT_EQ(v->ToolState, 66);
}

TEST_F(SchoolBoyTest, ScannerFadesTheDarkOverlaysAndTheFinaleComesOnceAtSixPointSix) {
    PlayUpTo(66);
    ASSERT_NE(coin_panal_School_Boy_View, nullptr);
    // Read before the finale moves Next to y 970; comparing the two at the end proves that the
    // button really was moved and did not start there.
    const float nextY = coin_panal_School_Boy_View->Next->position().y;
    zvtest::tap(v->ScannerPanel->position());
    ASSERT_EQ(v->ToolState, 67);
    EXPECT_FALSE(v->ScannerPanel->isVisible());
    const size_t mark = HistoryMark();
    auto dark = [&] { return v->BoySkeleton->findSlot("blackbody_before_scanner_machine")->color.a; };
    frames(1);
    EXPECT_TRUE(eng::audio().isFilePlaying("beep.mp3"));
    frames(59 - 1);   // 59 frames after the tap
    EXPECT_EQ(dark(), 1.f);
    const float steps[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.f};
    // Each pass checks one whole second. The 59 frames before the loop plus 1 make frame 60, and
    // every later pass adds 59 + 1. The last pass skips the extra 59, so the loop ends at frame
    // 300, exactly 5 s after the tap.
    for (int k = 0; k < 5; ++k) {
        frames(1);   // at k + 1 seconds
        EXPECT_EQ(dark(), steps[k]) << k + 1 << " s";
        EXPECT_EQ(v->BoySkeleton->findSlot("black_hair_scanner_machine")->color.a, steps[k]);
        EXPECT_EQ(v->BoySkeleton->findSlot("blackface_before_scanner_machine")->color.a, steps[k]);
        if (k < 4) frames(59);
    }
    EXPECT_FALSE(eng::audio().isFilePlaying("beep.mp3"));
    EXPECT_AT(v->Scanner, 384, 1200, 1e-3);
    EXPECT_AT(v->ScannerLight, 384, 1200, 1e-3);
    frames(6);   // 5.1 s
    EXPECT_AT(v->BurstParticle, 384, 512, 0);
    EXPECT_EQ(praiseKind(mark), 2);
    // 300 + 6 + 89 = 395 frames, one short of the 396 that make 6.6 s, so the finale must not
    // exist yet.
    frames(89);
    EXPECT_EQ(v->FinaleParticle, nullptr);
    frames(1);   // 6.6 s
    ASSERT_NE(v->FinaleParticle, nullptr);
    EXPECT_TRUE(Played("cheer.mp3", mark));
    EXPECT_AT(coin_panal_School_Boy_View->Next, 253, 970, 0);
    EXPECT_NE(nextY, 970.f);
    // Nothing after code 67 changes the level.
    eng::ParticleSystem* finale = v->FinaleParticle;
    // Random-looking swipes over the face, another tap on the scanner and 10 s of waiting must
    // leave the code, the lock and the particle pointer as they are; a second finale would show as
    // a new pointer or a second cheer.
    for (int n = 0; n < 20; ++n) zvtest::drag({384, 60}, {380, 633}, 5);
    zvtest::tap(v->ScannerPanel->position());
    frames(600);
    EXPECT_EQ(v->ToolState, 67);
    EXPECT_EQ(v->TouchLock, 1);
    EXPECT_EQ(v->FinaleParticle, finale);
    EXPECT_EQ(PlayCount("cheer.mp3", mark), 1);
}

TEST_F(SchoolBoyTest, WithoutItsCoinPanelTheWholeLevelStillReachesItsFinale) {
    // Has to be set before Launch, since the coin panel is set up while the level opens.
    coin_panal::failNextSetUps = 1;
    Launch();
    ASSERT_EQ(coin_panal_School_Boy_View, nullptr);
    PlayUpTo(66);
    // A fatal check inside PlayUpTo returns only from that helper, so the test has to stop itself
    // before it goes on from a wrong code.
    if (HasFatalFailure()) return;
    EXPECT_EQ(common15, 1);   // the magic turn set its flag without the panel's music switch
    EXPECT_FALSE(eng::audio().isFilePlaying("magical_bg_sound.mp3"));
    PlayStep(66);
    // Goes past frame 396 after the scanner tap, where the finale comes.
    frames(400);
    EXPECT_NE(v->FinaleParticle, nullptr);
    EXPECT_TRUE(eng::audio().isFilePlaying("cheer.mp3"));
}
