// Level 6, the cloth close-up: the scissor walks CutPath and the cloth walks SewPath, three
// passes of each per piece.
#include <cmath>

#include "app/design.h"
#include "levels_boy_surgery/boy_fixture.h"

using eng::Vec2;

namespace {

// Brings angles that differ by whole turns to one value. std::fmod keeps the sign, so -90 stays
// -90 and needs the added 360 to become 270.
float mod360(float a) {
    float m = std::fmod(a, 360.0f);
    return m < 0 ? m + 360 : m;
}

}  // namespace

TEST_F(BoyTest, TwelvePassesEndOnTheirPathPoints) {
    PlayUpTo(7);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(v->ToolState, 101);
    EXPECT_TRUE(v->ClothCloseUpLayer->isVisible());
    EXPECT_EQ(v->Scissor->localZ(), 2);
    // The path point where each pass stops, indexed by piece * 3 + pass. The second piece starts
    // at point 17, where the first one ended, so its first cut runs from 17 to 24.
    const int scissorEnds[6] = {6, 12, 17, 24, 31, 36};
    const int clothEnds[6] = {7, 14, 21, 28, 34, 40};
    for (int piece = 0; piece < 2; ++piece) {
        SCOPED_TRACE(piece);
        WaitReady(1, true, 40);
        Drag(At(v->ScissorPanel), {266.24f, 212.63f});
        ASSERT_EQ(v->ClothSubStep, 3);
        const int start = piece == 0 ? 1 : 17;
        EXPECT_EQ(At(v->Scissor), v->CutPathPoint[start]);
        EXPECT_EQ(v->Scissor->rotation(), 180);
        for (int pass = 0; pass < 3; ++pass) {
            const int p = piece * 3 + pass;
            WaitReady(3, true, 30);
            const Vec2 end = v->CutPathPoint[scissorEnds[p]];
            // Passes 0 and 3 begin at the piece's starting point, the others where the previous
            // pass stopped; pass 4 begins at point 24.
            EXPECT_EQ(At(v->Scissor), p == 0 || p == 3 ? v->CutPathPoint[start] : v->CutPathPoint[scissorEnds[p - 1]]);
            zvtest::tap(At(v->Scissor));
            ASSERT_EQ(v->ClothSubStep, 4);
            // A tap while the scissor walks does nothing: no target answers code 4.
            zvtest::tap(At(v->Scissor));
            zvtest::tap(At(v->MachinePanel));
            EXPECT_EQ(v->ClothSubStep, 4);
            // The loop sound going silent marks the end of the pass; positions are read half a
            // second later.
            WaitFor([&] { return !eng::audio().isPlaying(v->LoopSoundId); }, 30, "end of a cutting pass");
            zvtest::seconds(0.5);
            if (pass < 2) {
                EXPECT_NEAR(At(v->Scissor).x, end.x, 1e-3) << p;
                EXPECT_NEAR(At(v->Scissor).y, end.y, 1e-3) << p;
                EXPECT_EQ(At(v->ArrowHand[1]), end);
            }
            // The index names the point a segment leaves from, so a pass that stops at point 6
            // leaves it at 5.
            EXPECT_EQ(v->CutPointIndex, scissorEnds[p] - 1);
            EXPECT_FLOAT_EQ(mod360(v->Scissor->rotation()), mod360(v->CutPathAngle[scissorEnds[p]]));
        }
        WaitReady(5, true, 40);
        EXPECT_FALSE((piece == 0 ? v->ClothCutGuide1 : v->ClothCutGuide2)->isVisible());
        const Vec2 marker = piece == 0 ? Vec2{275.46f, 200.35f} : Vec2{257.02f, 314.72f};
        // The touch is kept down so that the drop is seen to count on the move itself, before any
        // release.
        Drag(At(v->MachinePanel), marker - Vec2{0, 10}, false);
        ASSERT_EQ(v->ClothSubStep, 7);
        // A release after the drop leaves the machine on its place.
        zvtest::release({600, 900});
        zvtest::frames(40);
        EXPECT_EQ(At(v->SewingMachine), (piece == 0 ? Vec2{293.802f, 308.438f} : Vec2{272.38f, 413.75f}));
        // The arrow has the same place for both pieces, although the machine rests elsewhere for
        // the second.
        EXPECT_EQ(At(v->ArrowHand[1]), (Vec2{293.802f, 308.438f}));
        eng::Sprite* cloth = piece == 0 ? v->ClothPiece1 : v->ClothPiece2;
        for (int pass = 0; pass < 3; ++pass) {
            const int p = piece * 3 + pass;
            WaitReady(7, true, 40);
            zvtest::tap(At(v->SewingMachine));
            ASSERT_EQ(v->ClothSubStep, 8);
            EXPECT_TRUE(eng::audio().isLooping(v->LoopSoundId));
            WaitFor([&] { return !eng::audio().isPlaying(v->LoopSoundId); }, 40, "end of a sewing pass");
            EXPECT_EQ(v->SewPointIndex, clothEnds[p] - 1);
            EXPECT_NEAR(At(cloth).x, v->SewPathPoint[clothEnds[p]].x, 1e-3) << p;
            EXPECT_NEAR(At(cloth).y, v->SewPathPoint[clothEnds[p]].y, 1e-3) << p;
        }
        // The loose piece is swapped for its sewn sprite after its third pass.
        EXPECT_FALSE(cloth->isVisible());
        EXPECT_TRUE((piece == 0 ? v->ClothPiece1Sewn : v->ClothPiece2Sewn)->isVisible());
    }
    EXPECT_EQ(v->ClothStage, 4);
    // The pass counters run on across both pieces, 2 times 3, instead of starting again.
    EXPECT_EQ(v->CutPass, 6);
    EXPECT_EQ(v->SewPass, 6);
    EXPECT_EQ(v->CutPointIndex, 35);
    EXPECT_EQ(v->SewPointIndex, 39);
    // The close-up closes under the flash and the screwdriver comes.
    WaitReady(21, false, 20);
    EXPECT_FALSE(v->ClothCloseUpLayer->isVisible());
    EXPECT_EQ(v->ToolState, 21);
}

TEST_F(BoyTest, ScissorSegmentsTakeTheirLongerAxisAtTwoHundredFifty) {
    PlayUpTo(7);
    WaitReady(1, true, 40);
    Drag(At(v->ScissorPanel), {266.24f, 212.63f});
    WaitReady(3, true);
    zvtest::tap(At(v->Scissor));
    EXPECT_EQ(v->CutPointIndex, 1);
    // A segment's time is the larger of its x and y distances divided by 250, not the
    // straight-line length. Here that is about 1.594 s, which falls between frames 95 and 96.
    EXPECT_FLOAT_EQ(v->CutSegmentTime[0], 398.405f / 250);
    EXPECT_TRUE(eng::audio().isFilePlaying("Scissor.mp3"));
    zvtest::frames(95);   // 1.583 s: still on the way
    EXPECT_LT(At(v->Scissor).y, v->CutPathPoint[2].y - 0.1f);
    zvtest::frames(1);    // 1.6 s: at point 2
    EXPECT_NEAR(At(v->Scissor).y, v->CutPathPoint[2].y, 1e-3);
    // The next segment after t + 0.5 s = 2.094 s, that is on frame 126.
    zvtest::frames(125 - 96);
    // The scissor already stands at point 2, but the index moves on only after the half-second
    // pause.
    EXPECT_EQ(v->CutPointIndex, 1);
    zvtest::frames(1);
    EXPECT_EQ(v->CutPointIndex, 2);
}

// A drop away from the target must undo the pick: the code stays 1, the scissor glides home and
// the panel sprite takes its place again.
TEST_F(BoyTest, CloseUpToolsReleasedEarlyGoBack) {
    PlayUpTo(7);
    WaitReady(1, true, 40);
    // Read before the drag, as the place the scissor has to return to.
    const Vec2 home = At(v->ScissorPanel);
    Drag(At(v->ScissorPanel), {600, 800});
    EXPECT_EQ(v->ClothSubStep, 1);
    zvtest::seconds(0.5);
    EXPECT_NEAR(At(v->Scissor).x, home.x, 1e-3);
    EXPECT_FALSE(v->Scissor->isVisible());
    EXPECT_TRUE(v->ScissorPanel->isVisible());
    EXPECT_EQ(At(v->HitMarker), (Vec2{266.24f, 212.63f}));   // stays where the pick put it
    zvtest::seconds(0.1);
    // Some 0.6 s after the release, touches are accepted again and the hint is back at its start,
    // so the tool can be picked up once more.
    EXPECT_EQ(v->TouchLock, 0);
    EXPECT_EQ(At(v->HintHand), (Vec2{146, 81}));
}
