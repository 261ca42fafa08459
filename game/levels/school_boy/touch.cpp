// Level 5 touch handling: the step table that the three handlers read, and the early release.
//
// Touch began runs the pick (or tap) of the row waiting at the current code while the gate is
// open; a pick shuts the gate, so one touch picks at most one tool. Touch moved runs the drag of
// the row held at the current code. Touch ended sends the held tool home when the gate is shut
// and the code is a held one; after a drop the code has already moved on, so it does nothing.
#include "app/design.h"
#include "levels/school_boy/School_Boy_View.h"
#include "levels/school_boy/node_refs.h"

using eng::Vec2;
namespace act = eng::act;
using V = School_Boy_View;

// clang-format off
const V::StepRow V::kStepRows[] = {
    // waiting held  pick                  drag
    { 0,  1, &V::BottlePick,       &V::BottleMove},
    { 2,  3, &V::SyringeFillPick,  &V::SyringeFillMove},
    { 4,  5, &V::InjectionPick,    &V::InjectionMove},
    { 6,  7, &V::XrayPick,         &V::XrayMove},
    { 8,  9, &V::FirePick,         &V::FireMove},
    {10, 11, &V::TweezerPick,      &V::TweezerMove},
    {12, 13, &V::WaterPick,        &V::WaterMove},
    {14, 15, &V::PowderPick,       &V::PowderMove},
    {16, 17, &V::SpoonPick,        &V::SpoonMove},
    {18, 19, &V::StirPick,         &V::StirMove},
    {20, 21, &V::CreamPick,        &V::CreamMove},
    {22, 23, &V::MachinePick,      &V::MachineMove},
    {24, 25, &V::WirePick,         &V::WireMove},
    {26, -1, &V::ButtonTap,        nullptr},
    {27, 28, &V::SoapPick,         &V::SoapMove},
    {29, 30, &V::FoamPick,         &V::FoamMove},
    {31, 32, &V::RinsePick,        &V::RinseMove},
    {33, 34, &V::FaceSpongePick,   &V::FaceSpongeMove},
    {35, 36, &V::FaceShowerPick,   &V::FaceShowerMove},
    {37, 38, &V::EyeBallPick,      &V::EyeBallMove},
    {39, 40, &V::PlateWaterPick,   &V::PlateWaterMove},
    {41, 42, &V::GlycerinPick,     &V::GlycerinMove},
    {43, 44, &V::CreamTubePick,    &V::CreamTubeMove},
    {45, 46, &V::SpoonPick,        &V::PlateSpoonMove},
    {47, 48, &V::PlateStirPick,    &V::PlateStirMove},
    {49, -1, &V::OvenOpenTap,      nullptr},
    {50, 51, &V::PlateInPick,      &V::PlateInMove},
    {52, -1, &V::OvenCloseTap,     nullptr},
    {53, -1, &V::OvenStopTap,      nullptr},
    {54, 55, &V::PlateOutPick,     &V::PlateOutMove},
    {56, 57, &V::PastePick,        &V::PasteMove},
    {58, 59, &V::CutterPick,       &V::CutterMove},
    {60, 61, &V::ShaperPick,       &V::ShaperMove},
    {62, 63, &V::PenPick,          &V::PenMove},
    {64, 65, &V::SprayPick,        &V::SprayMove},
    {66, -1, &V::ScannerTap,       nullptr},
};
// clang-format on

const V::StepRow* V::rowByWaiting(int code) {
    // Each waiting code stands in one row, so the first match is the only one. A held code such as
    // 1 matches nothing and falls through to null.
    for (const auto& r : kStepRows)
        if (r.waiting == code) return &r;
    return nullptr;
}

// Finds the row of the tool in hand. In rows with a drag the held code is the waiting code plus
// one, as with 27 and 28, and no number is used both ways. Tap rows carry -1, having no held
// state.
const V::StepRow* V::rowByHeld(int code) {
    for (const auto& r : kStepRows)
        if (r.held == code) return &r;
    return nullptr;
}

bool V::TouchBegan(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    // A tap row goes through the same call as a pick row. An open gate with a code that no row
    // waits at does nothing beyond storing the position.
    if (TouchLock == 0)
        if (const StepRow* row = rowByWaiting(ToolState)) (this->*row->pick)();
    return true;   // every touch is claimed, whatever it did
}

void V::TouchMoved(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    // TouchLock is not looked at here; the code alone decides. Both checks are needed: a code of
    // -1 would match the first tap row, whose drag is null, and calling through a null member
    // pointer is undefined.
    if (const StepRow* row = rowByHeld(ToolState); row && row->drag) (this->*row->drag)();
}

// --- early release -------------------------------------------------------------------------

namespace {

using sbref::NodeOf;

// Describes how TouchEnded undoes the pick of one held code. The node entries are called with the
// view, so Wire[v.SelectedIndex] is resolved at the release and the table can stay constant. A new
// draggable row in kStepRows needs a row here too, or letting go would leave the tool held and the
// gate shut.
struct ReleaseRow {
    int held;
    // Filled from the front: the loop in TouchEnded stops at the first null node. The offset keeps
    // the parts of one tool apart: with ToolHome at (500, 200), PowderPour flies to (563, 140)
    // while Scoop flies to ToolHome itself.
    struct Fly { NodeOf node; Vec2 offset; bool hide; } fly[3];   // flown to ToolHome + offset
    NodeOf tray;                        // shown again 0.5 s later, where the pick hid it
    int hint;                           // OneWayHand row of the ReturnToTray
    bool stopsLoop, stopsGate;
    void (V::*atRelease)();             // extra work at the release itself
    void (V::*atReturn)();              // extra work in the ReturnToTray
};

// clang-format off
constexpr ReleaseRow kReleases[] = {
    { 1, {{SB(BottleBack), {}, false}, {SB(BottleFront), {}, false}}, nullptr, 1, false, false, nullptr, nullptr},
    { 3, {{SB(HeldSyringe), {}, true}}, SB(SyringeThumb), 2, false, false, nullptr, nullptr},
    { 5, {{SB(HeldSyringe), {}, true}}, SB(BottleSyringe), 3, false, false, &V::ReleaseInjection, nullptr},
    { 7, {{SB(XrayLensFront), {}, true}, {SB(XrayLensLine), {}, true}, {SB(XrayLensBack), {0, -8}, true}}, SB(XrayPanel), 4, true, false, nullptr, nullptr},
    { 9, {{SB(FireTool), {}, true}}, SB(FirePanel), 5, true, false, nullptr, nullptr},
    {11, {{SB(TweezerDown), {}, true}, {SB(TweezerUp), {}, true}}, SB(TweezerThumb), 6, false, false, &V::ReleaseTweezers, nullptr},
    {13, {{SB(WaterGlass), {}, false}}, SB(WaterGlassFull), 7, false, false, nullptr, nullptr},
    {15, {{SB(Scoop), {}, true}, {SB(PowderPour), {63, -60}, true}}, SB(ScoopThumb), 7, false, false, nullptr, nullptr},
    {17, {{SB(HeldSpoon), {}, true}}, SB(SpoonPanel), 7, false, false, nullptr, nullptr},
    {19, {{SB(StirSpoon), {}, false}}, nullptr, 8, true, true, nullptr, nullptr},
    {21, {{SB(CreamSpoon), {}, true}, {SB(CreamOnSpoon), {74, -58}, true}}, SB(CreamSpoonThumb), 9, true, true, nullptr, nullptr},
    {23, {{SB(HeldMachine), {}, true}}, SB(MachinePanel), 20, false, false, nullptr, nullptr},
    {25, {{SB(Wire[v.SelectedIndex]), {}, false}}, nullptr, 10, false, false, nullptr, &V::ReturnWire},
    {28, {{SB(HeldSoap), {}, true}}, SB(SoapPanel), 12, false, false, nullptr, nullptr},
    {30, {{SB(HeldSponge), {}, true}}, SB(SpongePanel), 13, true, true, nullptr, nullptr},
    {32, {{SB(HeldShower), {}, true}}, SB(ShowerPanel), 14, true, false, nullptr, nullptr},
    {34, {{SB(HeldSponge), {}, true}}, SB(SpongePanel), 14, true, true, &V::ReleaseFaceSponge, nullptr},
    {36, {{SB(HeldShower), {}, true}}, SB(ShowerPanel), 14, true, false, nullptr, nullptr},
    {38, {{SB(EyeBall[v.SelectedIndex]), {}, false}}, nullptr, 15, false, false, nullptr, &V::ReturnEyeBall},
    {40, {{SB(WaterGlass), {}, false}}, SB(WaterGlassFull), 7, false, false, nullptr, nullptr},
    {42, {{SB(HeldGlycerin), {}, true}}, SB(GlycerinPanel), 7, false, false, nullptr, nullptr},
    {44, {{SB(HeldCream), {}, true}}, SB(CreamPanel), 7, false, false, nullptr, nullptr},
    {46, {{SB(HeldSpoon), {}, true}}, SB(SpoonPanel), 7, false, false, nullptr, nullptr},
    {48, {{SB(PlateStirSpoon), {}, false}}, nullptr, 8, true, true, nullptr, nullptr},
    {51, {{SB(PlatePanel), {}, false}, {SB(PlateLiquidPanel), {}, false}}, nullptr, 17, false, false, nullptr, nullptr},
    {55, {{SB(OvenPlate), {}, false}, {SB(OvenLiquid), {}, false}}, nullptr, 18, false, false, nullptr, &V::ReturnOvenPlate},
    {57, {{SB(HeldPasteSpoon), {}, true}, {SB(PasteSpoonTip), {-80, -70}, true}}, SB(PasteSpoonPanel), 19, true, true, nullptr, nullptr},
    {59, {{SB(HeldCutter), {}, true}}, SB(CutterPanel), 19, false, false, nullptr, nullptr},
    {61, {{SB(HeldShaper), {}, true}}, SB(ShaperPanel), 19, true, true, nullptr, nullptr},
    {63, {{SB(HeldPen), {}, true}}, SB(PenPanel), 19, false, false, &V::ReleasePen, nullptr},
    {65, {{SB(HeldSpray), {}, true}}, SB(SprayPanel), 19, true, false, nullptr, nullptr},
};
// clang-format on

}  // namespace

void V::TouchEnded(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    if (TouchLock != 1) return;
    const ReleaseRow* row = nullptr;
    // A waiting code matches no row. That is the state while a released tool still flies: the gate
    // is shut but the code has gone back, so a second touch ending then starts no second return.
    for (const auto& r : kReleases)
        if (r.held == ToolState) row = &r;
    if (!row) return;

    // Going back by one restores the waiting code of the same step: 51 becomes 50, which
    // rowByWaiting maps to PlateInPick again. It is done first, so touch moved stops dragging at
    // once and atRelease runs with the waiting code.
    ToolState = row->held - 1;
    if (row->stopsGate) stopGate();
    if (row->stopsLoop) stopLoop();
    if (row->atRelease) (this->*row->atRelease)();
    eng::audio().play("ToolsBack.mp3", false, 1.0f);
    for (int i = 0; i < 3 && row->fly[i].node; ++i) {
        std::vector<eng::Action*> seq{flyHome(ToolHome + row->fly[i].offset)};
        if (row->fly[i].hide) seq.push_back(act::hide());
        // Only the first piece carries the closing call, since row 7 with its three pieces would
        // otherwise run the return three times. Every row therefore has to fill its first entry,
        // or the gate would not be reopened here.
        if (i == 0) {
            const int hint = row->hint;
            auto atReturn = row->atReturn;
            // Runs after the flight, and after the hide where the row asks for one. The gate opens
            // as the last step, so no new pick can start before atReturn has done its work.
            seq.push_back(act::call([this, hint, atReturn] {   // ReturnToTray
                if (atReturn) (this->*atReturn)();
                OneWayHand(hint);
                TouchLock = 0;
            }));
        }
        row->fly[i].node(*this)->runAction(act::sequence(seq));
    }
    // The tray runs its own timer, apart from the flight's sequence. A null tray means that the
    // row has nothing to show again.
    if (row->tray) row->tray(*this)->runAction(showAfter(0.5f));
}
