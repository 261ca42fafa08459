// Level 6, tools 5 and 6: the cloth close-up. The scissor is dropped on a cutting line and each
// tap walks it one stretch of CutPath; the sewing machine is dropped on the cloth and each tap
// moves the cloth piece under it along SewPath. Two pieces, three passes of each tool per piece.
// The walks time themselves with delays on Background; the gate stays open during a pass.
#include <algorithm>
#include <cmath>

#include "app/design.h"
#include "levels/boy_surgery/Boy_surgery_View.h"

using eng::Vec2;
using V = Boy_surgery_View;
namespace act = eng::act;

namespace {

// Place of the tap arrow during sewing, and also where the machine is set down for the first
// piece.
constexpr Vec2 kSewArrow{293.802f, 308.438f};
constexpr Vec2 kPieceDone{374, 472};
// Design units per second, measured along the longer axis of a stretch.
constexpr float kScissorSpeed = 250;
constexpr float kClothSpeed = 200;

}  // namespace

// --- the scissor ---------------------------------------------------------------------------------

void Boy_surgery_View::ArriveCloseUp() {
    ClothCloseUpLayer->runAction(act::sequence({act::delay(0.4f), act::show()}));
    whiteFlash();
    Scissor->setLocalZ(2);   // above the close-up layer, which was made after it
}

void Boy_surgery_View::ClothScissorPick() {
    beginPick(&V::ClothSubStep);
    HideAllArrow(10);
    pickUp(ScissorPanel, Scissor);
    // Tool5_Action parks the marker after a hit, so each pick has to put it back on the cloth.
    HitMarker->setPosition(designToScreen(Vec2{266.24f, 212.63f}));
}

// ClothStage goes up with each drop of a tool: 1 and 3 are the cutting of the first and second
// piece, 2 and 4 their sewing. Moving ClothSubStep from 2 to 3 keeps a repeated call from counting
// the same drop twice.
void Boy_surgery_View::Tool5_Action() {
    if (!Scissor->boundingBox().intersects(HitMarker->boundingBox()) || ClothSubStep != 2) return;
    ClothStage += 1;
    HitMarker->setPosition(ParkPosition);
    TouchLock = 2;
    ClothSubStep = 3;
    playOnce("bubble_pop.mp3");
    const int k = CutPointIndex;
    // CutPointIndex stays one behind the scissor: the tool stands on point k + 1 and the next
    // stretch leads to k + 2.
    Scissor->setPosition(designToScreen(CutPathPoint[k + 1]));
    Scissor->setRotation(CutPathAngle[k + 1]);
    ArrowIndication(CutPathPoint[k + 1], 1.0f, 1, -1, 1);
    unlockAfter(1.0f);
}

void Boy_surgery_View::ClothScissorTap() {
    playOnce("button_touch.mp3");
    ClothSubStep = 4;
    CutPass += 1;
    HideAllArrow(10);
    Scissor->runAction(act::repeat(act::animate({"BGS_Scissor_use_1.png", "BGS_Scissor_use_2.png"}, 0.5f), -1u));
    // The number of stretches has to be loaded before PencilMove runs, as that call already uses
    // up the first one.
    if (CutPass >= 1 && CutPass <= 6) SegmentsLeft = ScissorPassSegments[CutPass];
    LoopSoundId = eng::audio().play("Scissor.mp3", true, 1.0f);
    PencilMove();
}

// Walks one stretch, then calls itself again through a delay until SegmentsLeft is 0. The longer
// axis sets the time: from (100, 100) to (350, 200) is 250 / 250 = 1.0 second against 0.4, so the
// move takes 1.0 and, with the half second turn, the next call comes after 1.5.
void Boy_surgery_View::PencilMove() {
    const int k = CutPointIndex;
    CutPointIndex = k + 1;
    // The paths hold 100 entries: a walk that would step past them ends its pass instead.
    if (SegmentsLeft != 0 && k + 2 < 100) {
        SegmentsLeft -= 1;
        const Vec2 a = CutPathPoint[k + 1], b = CutPathPoint[k + 2];
        CutSegmentTime[0] = std::fabs(b.x - a.x) / kScissorSpeed;
        CutSegmentTime[1] = std::fabs(b.y - a.y) / kScissorSpeed;
        const float t = std::max(CutSegmentTime[0], CutSegmentTime[1]);
        CutSegmentTime[0] = t;
        Scissor->runAction(act::sequence({act::moveTo(t, designToScreen(b)), act::rotateTo(0.5f, CutPathAngle[k + 2])}));
        Background->runAction(act::sequence({act::delay(t + 0.5f), act::call([this] { PencilMove(); })}));
        return;
    }
    playOnce("general_tools_back_to_place.mp3");
    eng::audio().stop(LoopSoundId);
    Scissor->stopAllActions();
    // The closing call advanced the index without moving, so that step is taken back. Two
    // stretches from index 0 end on point 3; the third call raises the index to 3 and this returns
    // it to 2, one behind the scissor again.
    CutPointIndex -= 1;
    // Three passes finish a piece, so passes 3 and 6 send the tool out. After the others the
    // scissor stays where it is, and ClothSubStep returns to 3 for the next tap.
    if (CutPass == 3 || CutPass == 6) {
        if (ClothStage == 1) ClothCutGuide1->setVisible(false);
        if (ClothStage == 3) ClothCutGuide2->setVisible(false);
        ToolCompleteParticle(kPieceDone, 1, 0.5f, "end_part.plist");
        after(0.5f, [this] { ToolOut(5); });
        return;
    }
    ArrowIndication(CutPathPoint[k + 1], 0.5f, 1, -1, 1);
    unlockAfter(0.5f);
    after(0.5f, [this] { ClothSubStep = 3; });
}

// --- the sewing machine -----------------------------------------------------------------------------

void Boy_surgery_View::MachinePick() {
    beginPick(&V::ClothSubStep);
    HideAllArrow(10);
    pickUp(MachinePanel, SewingMachine);
    // The stage has not been raised for this drop yet: it is 1 when the first piece is to be sewn
    // and 3 for the second.
    HitMarker->setPosition(designToScreen(ClothStage <= 2 ? Vec2{275.46f, 200.35f} : Vec2{257.02f, 314.72f}));
}

void Boy_surgery_View::Tool6_Action() {
    if (!colliderHits(HitMarker) || ClothSubStep != 6) return;
    ClothStage += 1;
    HitMarker->setPosition(ParkPosition);
    TouchLock = 2;
    ClothSubStep = 7;
    playOnce("bubble_pop.mp3");
    ArrowIndication(kSewArrow, 1.0f, 1, -1, 1);
    unlockAfter(1.0f);
    // The stage was raised above, so 4 means the second piece. Its stretches begin further along
    // the same path: index 23 makes the first move go from point 24 to point 25.
    if (ClothStage > 2) {
        SewPointIndex = 23;
        SewingMachine->setPosition(designToScreen(Vec2{272.38f, 413.75f}));
    } else {
        SewingMachine->setPosition(designToScreen(kSewArrow));
    }
}

void Boy_surgery_View::MachineTap() {
    playOnce("button_touch.mp3");
    ClothSubStep = 8;
    SewPass += 1;
    HideAllArrow(10);
    SewingMachine->runAction(act::repeat(act::animate({"BGS_Machine-use-1.png", "BGS_Machine-use-2.png"}, 0.5f), -1u));
    if (SewPass >= 1 && SewPass <= 6) SegmentsLeft = SewPassSegments[SewPass];
    LoopSoundId = eng::audio().play("sewing-machine.mp3", true, 1.0f);
    MachineMove();
}

// Counts differently from PencilMove: the closing call uses up one unit itself, so a table value
// of 4 gives three moves here but four for the scissor. Values must be at least 1, because 0 would
// skip the end test and run on to the end of the path.
void Boy_surgery_View::MachineMove() {
    const int n = SegmentsLeft;
    SegmentsLeft = n - 1;
    const int k = SewPointIndex;
    SewPointIndex = k + 1;
    if (n != 1 && k + 2 < 100) {
        const Vec2 a = SewPathPoint[k + 1], b = SewPathPoint[k + 2];
        SewSegmentTime[0] = std::fabs(b.x - a.x) / kClothSpeed;
        SewSegmentTime[1] = std::fabs(b.y - a.y) / kClothSpeed;
        const float t = std::max(SewSegmentTime[0], SewSegmentTime[1]);
        SewSegmentTime[0] = t;
        // The cloth travels while the machine stays put and plays its frames, so the path points
        // are positions of the piece.
        eng::Sprite* piece = ClothStage < 3 ? ClothPiece1 : ClothPiece2;
        piece->runAction(act::sequence({act::moveTo(t, designToScreen(b)), act::rotateTo(0.5f, SewPathAngle[k + 2])}));
        Background->runAction(act::sequence({act::delay(t + 0.5f), act::call([this] { MachineMove(); })}));
        return;
    }
    playOnce("general_tools_back_to_place.mp3");
    eng::audio().stop(LoopSoundId);
    SewingMachine->stopAllActions();
    // Takes back the advance of the closing call, as the scissor walk does, so the next pass
    // starts from the point the cloth rests on.
    SewPointIndex -= 1;
    if (SewPass == 3 || SewPass == 6) {
        if (ClothStage == 2) {
            ClothPiece1->setVisible(false);
            ClothPiece1Sewn->setVisible(true);
        }
        if (ClothStage == 4) {
            ClothPiece2->setVisible(false);
            ClothPiece2Sewn->setVisible(true);
        }
        ToolCompleteParticle(kPieceDone, 1, 0.5f, "end_part.plist");
        SewingMachine->runAction(act::sequence({act::easeBackInOut(act::moveTo(0.5f, ToolHome)), act::hide()}));
        // The panel leaves sideways: x comes from a design point at -500, while y keeps the
        // panel's present screen height.
        const Vec2 out{designToScreen(Vec2{-500, 0}).x, MachinePanel->position().y};
        MachinePanel->runAction(act::sequence({act::delay(0.5f), act::show(), act::delay(0.5f),
                                               act::spawn({act::moveTo(0.5f, out), act::call([this] { playOnce("tool_return.mp3"); })}),
                                               act::hide()}));
        // The panel's exit takes 1.5 seconds, two waits and a move of 0.5 each, so it is hidden
        // before ToolOut runs.
        after(2.0f, [this] { ToolOut(7); });
        return;
    }
    ArrowIndication(kSewArrow, 0.5f, 1, -1, 1);
    unlockAfter(0.5f);
    after(0.5f, [this] { ClothSubStep = 7; });
}
