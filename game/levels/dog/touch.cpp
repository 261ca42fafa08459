// Level 1 touch handling: pick-up, drag and early release, routed by the step table.
#include "app/design.h"
#include "levels/dog/Dog_View.h"

namespace act = eng::act;

bool Dog_View::TouchBegan(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    if (const auto* row = rowByReady(ToolState); row && row->touch) (this->*row->touch)(*row);
    return true;
}

void Dog_View::TouchMoved(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    if (const auto* row = rowByDragging(ToolState); row && row->drag) (this->*row->drag)();
}

void Dog_View::TouchEnded(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    // Any end of a touch counts, wherever it lies; the body scanner (48) stays where it is.
    if (const auto* row = rowByDragging(ToolState); row && row->release) (this->*row->release)(*row);
}

// The tool held in a step: the row's own, or the like item the player chose.
eng::Sprite* Dog_View::heldTool(const DogStepRow& row) const {
    switch (row.ready) {
    case 2: return slot(25 + SelectedIndex);    // cottons 26 to 29
    case 17: return slot(58 + SelectedIndex);   // eye balls 59, 60
    case 21: return slot(76 + SelectedIndex);   // tooth pieces 77, 78
    default: return slot(row.tool);
    }
}

void Dog_View::StartDrag(const DogStepRow& row, eng::Sprite* tool) {
    ToolState = row.dragging;
    eng::audio().play("touch_.mp3", false, 1.0f);
    StopHandEffect();
    if (row.rubbing) ProgressPanel->setVisible(true);
    ToolHome = tool->position();
    tool->setPosition(TouchPoint);
}

bool Dog_View::PickTool(const DogStepRow& row) {
    auto* tool = slot(row.tool);
    if (!tool || !tool->boundingBox().contains(TouchPoint)) return false;
    StartDrag(row, tool);
    return true;
}

// Early release: the tool flies home and the step is ready again when it is there.
void Dog_View::SendToolHome(eng::Sprite* tool, int ready) {
    ToolState = ToolBlocked;
    stopLoopSound();
    eng::audio().play("MacroTool_Come.mp3", false, 1.0f);
    if (!tool) return;
    tool->runAction(act::sequence({act::moveTo(0.3f, ToolHome), act::call([this, ready] { ToolState = ready; })}));
}

void Dog_View::ReleaseGlide(const DogStepRow& row) {
    SendToolHome(heldTool(row), row.ready);
    OneWayMove(row.hintFrom, row.hintTo, 0, 0.4f, 1.0f, -1);
}

void Dog_View::ReleaseNothing(const DogStepRow& row) { SendToolHome(heldTool(row), row.ready); }
