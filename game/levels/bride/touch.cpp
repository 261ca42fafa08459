// Level 3 touch handling: pick-up when a touch begins, the drag of the held tool when it moves,
// and the fly-back when it ends too early.
#include "app/design.h"
#include "levels/bride/Bridal_View.h"

using eng::Vec2;
namespace act = eng::act;

// Where the probe goes for each held code, and the routine that tests and acts on a hit.
const Bridal_View::DragRow Bridal_View::kDragTable[] = {
    {12, {0, 0}, 1, &Bridal_View::Syringe_Fill},
    {14, {0, 0}, 1, &Bridal_View::Syringe_Inject},
    {22, {0, 0}, 3, &Bridal_View::Scissor_Cut},
    {32, {0, 0}, 1, &Bridal_View::Tweezer_Pluck},
    {42, {0, 0}, 1, &Bridal_View::Needle_Sew},
    {52, {0, 0}, 1, &Bridal_View::NoseCream_Hit},
    {62, {0, 0}, 2, &Bridal_View::Spray_Move},
    {72, {-55, 0}, 2, &Bridal_View::Cotton_Move},
    {82, {0, 0}, 2, &Bridal_View::Scoop_Dip},
    {84, {0, 0}, 2, &Bridal_View::Scoop_Pour},
    {92, {-55, -65}, 2, &Bridal_View::CreamTube_Hit},
    {102, {-55, -65}, 2, &Bridal_View::WaterJug_Hit},
    {112, {-55, -65}, 2, &Bridal_View::Glycerin_Hit},
    {122, {0, 0}, 2, &Bridal_View::Spoon_Dip},
    {124, {0, -100}, 3, &Bridal_View::Spoon_Stir},
    {132, {-75, -40}, 1, &Bridal_View::SkinCream_Paint},
    {142, {0, 0}, 2, &Bridal_View::Sharpener_Rub},
    {152, {-85, 35}, 2, &Bridal_View::Drill_Rub},
    {162, {0, 0}, 2, &Bridal_View::BloodBottle_Drop},
    {172, {0, 0}, 1, &Bridal_View::Injection_Hit},
    {182, {0, 0}, 2, &Bridal_View::DropTool_Move},
    {192, {0, 0}, 2, &Bridal_View::DropTool_Move},
    {202, {0, 0}, 2, &Bridal_View::DropTool_Move},
    {212, {0, 0}, 2, &Bridal_View::DropTool_Move},
    {222, {0, 0}, 2, &Bridal_View::DropTool_Move},
    {232, {0, 0}, 2, &Bridal_View::DropTool_Move},
    {242, {0, 0}, 2, &Bridal_View::DropTool_Move},
    {252, {0, 0}, 2, &Bridal_View::DropTool_Move},
};

// Early release: extra work at the release itself, and the ReturnToTray after the fly-back.
// The eye shadow (252) has no row: it stays where it was let go, still held.
const Bridal_View::ReleaseRow Bridal_View::kReleaseTable[] = {
    {12, nullptr, &Bridal_View::Syringe_Back},
    {14, &Bridal_View::Syringe_ReleaseFilled, &Bridal_View::SyringeFilled_Back},
    {22, nullptr, &Bridal_View::Scissor_Back},
    {32, &Bridal_View::Tweezer_Release, &Bridal_View::Tweezer_Back},
    {42, nullptr, &Bridal_View::Needle_Back},
    {52, nullptr, &Bridal_View::NoseCream_Back},
    {62, nullptr, &Bridal_View::Spray_Back},
    {72, &Bridal_View::Cotton_Release, &Bridal_View::Cotton_Back},
    {82, nullptr, &Bridal_View::Scoop_Back},
    {84, &Bridal_View::ScoopFilled_Release, nullptr},
    {92, nullptr, &Bridal_View::CreamTube_Back},
    {102, nullptr, &Bridal_View::WaterJug_Back},
    {112, nullptr, &Bridal_View::Glycerin_Back},
    {122, nullptr, &Bridal_View::Spoon_Back},
    {124, &Bridal_View::SpoonStir_Release, nullptr},
    {132, &Bridal_View::StopLoop_Release, nullptr},
    {142, &Bridal_View::StopLoop_Release, &Bridal_View::Sharpener_Back},
    {152, &Bridal_View::StopLoop_Release, &Bridal_View::Drill_Back},
    {162, nullptr, &Bridal_View::BloodBottle_Back},
    {172, nullptr, &Bridal_View::Injection_Back},
    {182, nullptr, &Bridal_View::DropTool_Back},
    {192, nullptr, &Bridal_View::DropTool_Back},
    {202, nullptr, &Bridal_View::DropTool_Back},
    {212, nullptr, &Bridal_View::DropTool_Back},
    {222, nullptr, &Bridal_View::DropTool_Back},
    {232, nullptr, &Bridal_View::DropTool_Back},
    {242, nullptr, &Bridal_View::DropTool_Back},
};

// Looks for a tool that is ready and under the finger. Held codes find no row here, yet TouchMoved
// does not ask for TouchLock: an eye shadow let go in state 252 is carried on by the moves of the
// next touch.
bool Bridal_View::TouchBegan(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    // Both start equal, so no stroke can begin from the end of an earlier touch.
    TouchWindow = TouchWindowPrev = touch->location();
    // The touch is always claimed so that its moves and end reach the scene.
    if (TouchLock != 0) return true;
    const ToolRow* row = rowByReady(ToolState);
    if (!row) return true;
    eng::Sprite* tool = row->picked(*this);
    if (!tool->boundingBox().contains(TouchPoint)) return true;
    // A held code of 0 marks something that is tapped and not dragged.
    if (row->held == 0) {
        BloodBottle_Tap();
        return true;
    }
    PickUp(*row, tool);
    return true;
}

// Turns a ready tool into the held one. Its picture, drawing order and panel are prepared before
// the state changes.
void Bridal_View::PickUp(const ToolRow& row, eng::Sprite* tool) {
    park(HintHand);
    playOnce("button_touch.mp3");
    if (row.pickImage) tool->setTexture(row.pickImage);
    if (row.ready == 13) {
        // Puts the syringe in front of the back of the bottle.
        VaccineSyringe->setLocalZ(2);
        VaccineBottleBack->setLocalZ(1);
    }
    if (row.ready == 31) TweezerUpper->setVisible(true);
    if (row.panel) ProgressPanel_Come(0);
    // Has to be stored before the first move, which sets the tool's position to the finger. The
    // fly-back and the completion routines use it as the way home.
    ToolHome = tool->position();
    // Keeps a second touch from picking up another tool and overwriting ToolHome.
    TouchLock = 1;
    ToolState = row.held;
}

// Places the tool under the finger and the collider at the tool's working point, then lets the
// row's routine test for hits. The collider must be moved first, or the routine would test the
// previous position.
void Bridal_View::TouchMoved(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    TouchWindow = touch->location();
    TouchWindowPrev = touch->previousLocation();
    const ToolRow* row = rowByHeld(ToolState);
    if (!row) return;
    for (const auto& d : kDragTable) {
        if (d.held != ToolState) continue;
        row->picked(*this)->setPosition(TouchPoint);
        // For the drill, a touch at (400, 500) puts the collider at (315, 535).
        FingerCollider->setPosition(TouchPoint + d.colliderOffset);
        FingerCollider->setScale(designScale(d.colliderScale));
        (this->*d.onMove)();
        // The routine may have changed ToolState, so the search must not go on and match a later
        // row with the new code.
        return;
    }
}

// Acts only if the tool is still held. A finished step has already set another code, so its finger
// can lift without a fly-back.
void Bridal_View::TouchEnded(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    const ToolRow* row = rowByHeld(ToolState);
    if (!row) return;
    for (const auto& r : kReleaseTable) {
        if (r.held != ToolState) continue;
        EarlyRelease(*row, row->picked(*this));
        return;
    }
}

// The caller must have found a release row for this tool, because rel is used below without a
// test. The tool flies home while the state goes back to ready, so the same step can be tried
// again.
void Bridal_View::EarlyRelease(const ToolRow& row, eng::Sprite* tool) {
    const ReleaseRow* rel = nullptr;
    for (const auto& r : kReleaseTable)
        if (r.held == row.held) rel = &r;
    playOnce("general_tools_back_to_place.mp3");
    auto home = act::easeBackInOut(act::moveTo(0.5f, ToolHome));
    // Rows without a return routine only fly home; the others call it when the flight has ended.
    if (rel->returnToTray) {
        auto back = rel->returnToTray;
        tool->runAction(act::sequence({home, act::call([this, back] { (this->*back)(); })}));
    } else {
        tool->runAction(home);
    }
    // Runs right away, while the tool is still in flight.
    if (rel->atRelease) (this->*rel->atRelease)();
    // Set before the return routine runs half a second later, so that routine sees the ready code.
    ToolState = row.ready;
    // Slightly longer than the 0.5 s flight, leaving time for the return routine before the next
    // pick-up.
    requestUnlock(0.6f);
}
