// Level 2 touch handling: the step-code table and the three handlers that read it.
//
// Touch began tests the rows in order (the order of the ToolState members) and the first row
// at its ready value whose tool is under the finger takes the touch. Touch moved and touch
// ended act on the row at its dragging value; only one tool is held at a time. Any other value
// (0, a done value, 100 while a released tool flies back) lets touches pass without effect.
#include "levels/ghost_girl/girlGhostView.h"

using G = girlGhostView;

// clang-format off
const G::StepRow G::kStepRows[] = {
    // step  member                   ready drag done  pick                    drag                   release
    { 1, &G::injectionState,     1, 2, 3, &G::bottlePick,         &G::bottleDrag,         &G::bottleRelease},
    { 2, &G::injectionState,     4, 5, 6, &G::injectionFillPick,  &G::injectionFillDrag,  &G::injectionFillRelease},
    { 3, &G::injectionState,     7, 8, 9, &G::injectionFacePick,  &G::injectionFaceDrag,  &G::injectionFaceRelease},
    { 4, &G::jugState,           1, 2, 3, &G::jugPick,            &G::jugPotDrag,         &G::jugRelease},
    {13, &G::jugState,           4, 5, 6, &G::jugPick,            &G::jugMixerDrag,       &G::jugRelease},
    { 5, &G::leavesState,        1, 2, 3, &G::leavesPick,         &G::leavesDrag,         &G::leavesRelease},
    { 6, &G::cupState,           1, 2, 3, &G::potPick,            &G::potDrag,            &G::potRelease},
    { 7, &G::cupState,           4, 5, 6, &G::cupPick,            &G::cupDrag,            &G::cupRelease},
    { 8, &G::sprayState,         1, 2, 3, &G::sprayPick,          &G::sprayDrag,          &G::sprayRelease},
    { 9, &G::hammerState,        1, 2, 3, &G::hammerPick,         &G::hammerDrag,         &G::hammerRelease},
    {10, &G::tissueState,        1, 2, 3, &G::tissuePick,         &G::tissueDrag,         &G::tissueRelease},
    {11, &G::eyeBallState,       1, 2, 3, &G::eyeBallPick,        &G::eyeBallDrag,        &G::eyeBallRelease},
    {12, &G::mouthState,         1, 2, 3, &G::mouthPick,          &G::mouthDrag,          &G::mouthRelease},
    {14, &G::stoneBowlState,     1, 2, 3, &G::stoneBowlPick,      &G::stoneBowlDrag,      &G::stoneBowlRelease},
    {15, &G::mixerState,         1, 2, 0, &G::mixerTap,           nullptr,                nullptr},
    {16, &G::facePackState,      1, 2, 3, &G::facePackPick,       &G::facePackDrag,       &G::facePackRelease},
    {17, &G::colourBowlState,    1, 2, 3, &G::colourBowlPick,     &G::colourBowlDrag,     &G::colourBowlRelease},
    {18, &G::colourBowlState,    4, 5, 3, &G::colourBowlPick,     &G::colourBowlDrag,     &G::colourBowlRelease},
    {19, &G::lipColourState,     1, 2, 3, &G::lipColourPick,      &G::lipColourDrag,      &G::lipColourRelease},
    {20, &G::noseColourState,    1, 2, 3, &G::noseColourPick,     &G::noseColourDrag,     &G::noseColourRelease},
    {21, &G::makeupTissueState,  1, 2, 3, &G::makeupTissuePick,   &G::makeupTissueDrag,   &G::makeupTissueRelease},
    {22, &G::eyeBrowState,       1, 2, 3, &G::eyeBrowPick,        &G::eyeBrowDrag,        &G::eyeBrowRelease},
    {23, &G::shampooState,       1, 2, 3, &G::shampooPick,        &G::shampooDrag,        &G::shampooRelease},
    {24, &G::hairState,          1, 2, 3, &G::hairLockPick,       &G::hairLockDrag,       &G::hairLockRelease},
    {25, &G::hairState,          4, 5, 0, &G::hairTieTap,         nullptr,                nullptr},
    {25, &G::hairState,          6, 7, 0, &G::hairSetTap,         nullptr,                nullptr},
    {26, &G::scannerState,       1, 2, 3, &G::scannerPick,        &G::scannerDrag,        &G::scannerRelease},
    {27, &G::magicBottleState,   1, 2, 3, &G::magicBottlePick,    &G::magicBottleDrag,    &G::magicBottleRelease},  // and 28
    {29, &G::wingsState,         1, 2, 3, &G::wingsPick,          &G::wingsDrag,          &G::wingsRelease},
    {30, &G::dressState,         1, 2, 3, &G::dressPick,          &G::dressDrag,          &G::dressRelease},
};
// clang-format on
const int G::kStepRowCount = static_cast<int>(sizeof(kStepRows) / sizeof(kStepRows[0]));

bool girlGhostView::TouchBegan(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    for (const auto& row : kStepRows) {
        if (this->*row.state != row.ready) continue;
        if ((this->*row.pick)(row)) break;
    }
    return true;   // the layer keeps every touch
}

void girlGhostView::TouchMoved(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    for (const auto& row : kStepRows) {
        if (this->*row.state != row.dragging || !row.drag) continue;
        (this->*row.drag)(row);
        break;
    }
}

void girlGhostView::TouchEnded(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    for (const auto& row : kStepRows) {
        if (this->*row.state != row.dragging || !row.release) continue;
        (this->*row.release)(row);
        break;
    }
}
