// Level 6 touch handling: three tables. Touch began tries its targets in order and the first
// whose code is current and whose box holds the touch takes it; touch moved drags the held
// tool and runs its handler; touch ended sends a tool let go too early back home. The scene
// claims every touch without swallowing it.
#include "app/design.h"
#include "levels/boy_surgery/Boy_surgery_View.h"

using eng::Vec2;
using V = Boy_surgery_View;
namespace act = eng::act;

// Turns a member expression into a plain function that finds the node when it is called. The
// tables are static and exist without a view, so they cannot hold node pointers themselves. The
// unary plus converts the lambda to a function pointer, which works only while the lambda captures
// nothing.
#define NODE(expr) +[](V& v) -> eng::Node* { return v.expr; }

// clang-format off
const V::BeganRow V::kBeganRows[] = {
    {&V::ToolState,      1, NODE(Lamp),               &V::LampTap},
    {&V::ToolState,      3, NODE(HammerPanel),        &V::HammerPick},
    {&V::ToolState,      6, NODE(Hammer),             &V::HammerTap},
    {&V::ToolState,      8, NODE(JarBoy),             &V::JarBoyTap},
    {&V::ToolState,     12, NODE(PlierPanel),         &V::PlierPick},
    {&V::ToolState,     15, NODE(TweezerPanel),       &V::TweezerPick},
    {&V::ToolState,     18, NODE(ScissorPanel),       &V::ShirtScissorPick},
    {&V::ClothSubStep,   1, NODE(ScissorPanel),       &V::ClothScissorPick},
    {&V::ClothSubStep,   3, NODE(Scissor),            &V::ClothScissorTap},
    {&V::ClothSubStep,   5, NODE(MachinePanel),       &V::MachinePick},
    {&V::ClothSubStep,   7, NODE(SewingMachine),      &V::MachineTap},
    {&V::ToolState,     21, NODE(ScrewdriverPanel),   &V::ScrewdriverPick},
    {&V::ToolState,     24, NODE(StomachLid),         &V::LidPick},
    {&V::ToolState,     26, NODE(OldCassette),        &V::OldCassettePick},
    {&V::ToolState,     29, NODE(StomachCottonPanel), &V::StomachCottonPick},
    {&V::ToolState,     33, NODE(NewCassette),        &V::NewCassettePick},
    {&V::ToolState,     36, NODE(SolderingPanel),     &V::SolderingPick},
    {&V::ToolState,     39, NODE(StomachLid),         &V::LidBackPick},
    {&V::ToolState,     42, NODE(SpriteSlots[2]),     &V::FireToolPick},
    {&V::ToolState,     45, NODE(SpriteSlots[4]),     &V::TissuePick},
    {&V::ToolState,     48, NODE(SpriteSlots[6]),     &V::GluePick},
    {&V::ToolState,     51, NODE(SpriteSlots[8]),     &V::HairPick},
    {&V::ToolState,     54, NODE(SpriteSlots[12]),    &V::DropperPick},
    {&V::ToolState,     57, NODE(SpriteSlots[18]),    &V::EyeCottonPick},
    {&V::ToolState,     60, NODE(RobotLeg),           &V::RobotLegTap},
    {&V::ToolState,     62, NODE(SpriteSlots[6]),     &V::LegGluePick},
    {&V::ToolState,     65, NODE(SpriteSlots[21]),    &V::NewLegPick},
    {&V::ToolState,     68, NODE(SpriteSlots[23]),    &V::ClothPick},
    {&V::ToolState,     71, NODE(SpriteSlots[26]),    &V::CapPick},
    {&V::ToolState,     74, NODE(SpriteSlots[28]),    &V::PackPick},
    {&V::ToolState,    100, NODE(JarBoy),             &V::BodyTap},   // hidden with the jar; its box covers the body
};

// The four held codes of the first tools come first, then the close-up, then the rest.
const V::MovedRow V::kMovedRows[] = {
    {&V::ToolState,      4, NODE(Hammer),          true,  {-20, 150}, 0, &V::Tool1_Action},
    {&V::ToolState,     13, NODE(Plier),           true,  {30, 40},   0, &V::Tool2_Action},
    {&V::ToolState,     16, NODE(Tweezer),         true,  {0, 10},    0, &V::Tool3_Action},
    {&V::ToolState,     19, NODE(Scissor),         false, {},         0, &V::Tool4_Action},
    {&V::ClothSubStep,   6, NODE(SewingMachine),   true,  {0, 10},    0, &V::Tool6_Action},
    {&V::ClothSubStep,   2, NODE(Scissor),         false, {},         0, &V::Tool5_Action},
    {&V::ToolState,     22, NODE(Screwdriver),     true,  {0, 10},    0, &V::Tool7_Action},
    {&V::ToolState,     25, NODE(StomachLid),      true,  {0, 0},     0, &V::Tool8_Action},
    {&V::ToolState,     27, NODE(OldCassette),     false, {},         0, &V::Tool9_Action},
    {&V::ToolState,     30, NODE(StomachCotton),   true,  {0, 20},    0, &V::Tool10_Action},
    {&V::ToolState,     34, NODE(NewCassette),     false, {},         0, &V::Tool11_Action},
    {&V::ToolState,     37, NODE(SolderingIron),   true,  {180, -20}, 3, &V::Tool12_Action},
    {&V::ToolState,     40, NODE(StomachLid),      true,  {0, 0},     1, &V::Tool13_Action},
    {&V::ToolState,     43, NODE(SpriteSlots[3]),  true,  {-80, 70},  0, &V::Tool14_Action},
    {&V::ToolState,     46, NODE(SpriteSlots[5]),  true,  {0, 50},    0, &V::Tool15_Action},
    {&V::ToolState,     49, NODE(SpriteSlots[7]),  true,  {0, 50},    0, &V::Tool16_Action},
    {&V::ToolState,     52, NODE(SpriteSlots[9]),  true,  {0, 50},    0, &V::Tool17_Action},
    {&V::ToolState,     55, NODE(SpriteSlots[13]), true,  {0, 50},    0, &V::Tool18_Action},
    {&V::ToolState,     58, NODE(SpriteSlots[19]), true,  {0, 20},    0, &V::Tool19_Action},
    {&V::ToolState,     63, NODE(SpriteSlots[7]),  true,  {0, 50},    0, &V::Tool20_Action},
    {&V::ToolState,     66, NODE(SpriteSlots[21]), true,  {0, 100},   0, &V::Tool21_Action},
    {&V::ToolState,     69, NODE(SpriteSlots[23]), true,  {0, 50},    0, &V::Tool22_Action},
    {&V::ToolState,     72, NODE(SpriteSlots[27]), true,  {0, 50},    0, &V::Tool23_Action},
    {&V::ToolState,     75, NODE(SpriteSlots[28]), false, {},         0, &V::Tool24_Action},
};

// Hint starts for the release rows below, in design units. This one serves the first tools and the
// close-up.
constexpr Vec2 kTray{146, 81};
constexpr Vec2 kTray2{80, 121};
// Equal to the constant in the face steps, so the hint after an early release starts where the
// hint after a treated eye does.
constexpr Vec2 kTray3{133, 112};
using B = V::Back;

// The held codes of the stomach, face and finish come first, then the close-up, then the
// first tools, in the order the release tries them.
const V::EndedRow V::kEndedRows[] = {
    // state          held  tool                     back                  panel                   image                hide arrows rings  hint from, to               also hidden
    {&V::ToolState,    22, NODE(Screwdriver),     B::HideThenPanel,     NODE(ScrewdriverPanel),   nullptr,               true,  4, kTray2, {391, 432}, nullptr},
    {&V::ToolState,    25, NODE(StomachLid),      B::Show,              nullptr,                  nullptr,               false, 0, {401, 442}, {394, 554}, nullptr},
    {&V::ToolState,    27, NODE(OldCassette),     B::Show,              nullptr,                  nullptr,               false, 0, {399, 438}, {94, 72}, nullptr},
    {&V::ToolState,    30, NODE(StomachCotton),   B::HideThenPanel,     NODE(StomachCottonPanel), nullptr,               false, 0, kTray2, {391, 432}, nullptr},
    {&V::ToolState,    34, NODE(NewCassette),     B::Show,              nullptr,                  nullptr,               false, 0, kTray2, {391, 432}, nullptr},
    {&V::ToolState,    37, NODE(SolderingIron),   B::HideThenPanel,     NODE(SolderingPanel),     nullptr,               false, 0, kTray2, {391, 432}, nullptr},
    {&V::ToolState,    40, NODE(StomachLid),      B::Show,              nullptr,                  nullptr,               false, 0, {397, 573}, {392, 432}, nullptr},
    {&V::ToolState,    43, NODE(SpriteSlots[3]),  B::HideThenPanel,     NODE(SpriteSlots[2]),     nullptr,               false, 0, kTray3, {400, 815}, NODE(FireSprayParticle)},
    {&V::ToolState,    46, NODE(SpriteSlots[5]),  B::HideThenPanel,     NODE(SpriteSlots[4]),     nullptr,               false, 0, kTray2, {391, 432}, nullptr},
    {&V::ToolState,    49, NODE(SpriteSlots[7]),  B::HideThenPanel,     NODE(SpriteSlots[6]),     nullptr,               false, 0, kTray3, {400, 815}, nullptr},
    {&V::ToolState,    52, NODE(SpriteSlots[9]),  B::HideThenRetexture, NODE(SpriteSlots[8]),     "BGS_face-hair.png",   false, 0, kTray3, {400, 815}, nullptr},
    {&V::ToolState,    55, NODE(SpriteSlots[13]), B::HideThenPanel,     NODE(SpriteSlots[12]),    nullptr,               false, 0, kTray3, {394, 723}, nullptr},
    {&V::ToolState,    58, NODE(SpriteSlots[19]), B::HideThenPanel,     NODE(SpriteSlots[18]),    nullptr,               false, 0, kTray3, {394, 723}, nullptr},
    {&V::ToolState,    63, NODE(SpriteSlots[7]),  B::HideThenPanel,     NODE(SpriteSlots[6]),     nullptr,               false, 0, kTray3, {453, 366}, nullptr},
    {&V::ToolState,    66, NODE(SpriteSlots[21]), B::Show,              nullptr,                  nullptr,               false, 0, kTray3, {453, 366}, nullptr},
    {&V::ToolState,    69, NODE(SpriteSlots[23]), B::Show,              nullptr,                  nullptr,               false, 0, kTray3, {408, 429}, nullptr},
    {&V::ToolState,    72, NODE(SpriteSlots[27]), B::HideThenRetexture, NODE(SpriteSlots[26]),    "BGS_face-cap.png",    false, 0, kTray3, {400, 815}, nullptr},
    {&V::ToolState,    75, NODE(SpriteSlots[28]), B::Show,              nullptr,                  nullptr,               false, 0, kTray3, {408, 429}, nullptr},
    {&V::ClothSubStep,  6, NODE(SewingMachine),   B::HideThenPanel,     NODE(MachinePanel),       nullptr,               true,  0, kTray, {269, 210}, nullptr},
    {&V::ClothSubStep,  2, NODE(Scissor),         B::HideThenPanel,     NODE(ScissorPanel),       nullptr,               true,  0, kTray, {269, 210}, nullptr},
    {&V::ToolState,     4, NODE(Hammer),          B::HideThenPanel,     NODE(HammerPanel),        nullptr,               true,  0, kTray, {387, 518}, nullptr},
    {&V::ToolState,    13, NODE(Plier),           B::HideThenPanel,     NODE(PlierPanel),         nullptr,               true, 10, kTray, {397, 705}, nullptr},
    {&V::ToolState,    16, NODE(Tweezer),         B::HideThenPanel,     NODE(TweezerPanel),       nullptr,               true, 10, kTray, {397, 705}, nullptr},
    {&V::ToolState,    19, NODE(Scissor),         B::HideThenPanel,     NODE(ScissorPanel),       nullptr,               false, 0, kTray, {399, 561}, nullptr},
};
// clang-format on

const int V::kBeganRowCount = static_cast<int>(std::size(kBeganRows));
// The counts come from the array types, so they have to follow the definitions above and adjust
// themselves when a row is added.
const int V::kMovedRowCount = static_cast<int>(std::size(kMovedRows));
const int V::kEndedRowCount = static_cast<int>(std::size(kEndedRows));

// Starts a pick or a tap. Two counters take part, ToolState and ClothSubStep, and each row names
// the one it compares. A row is taken when its code is current and its target's box holds the
// touch; visibility is not checked, so a hidden node can still be a target.
bool Boy_surgery_View::TouchBegan(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    // Lock 0 means free, 1 means a tool is in hand and 2 means a step is playing out. The touch is
    // still claimed while locked, so its later moves and its end keep arriving here.
    if (TouchLock != 0) return true;
    for (const auto& row : kBeganRows) {
        if (this->*row.state != row.value) continue;
        // A missed box does not end the search, because a later row may watch the other counter
        // and have its target under the finger.
        if (!row.target(*this)->boundingBox().contains(TouchPoint)) continue;
        (this->*row.action)();
        // The action may advance a counter, so going on could match a later row with the new code
        // and start two steps from one touch.
        break;
    }
    return true;   // the scene claims every touch
}

// Drags the held tool and gives its handler a chance to complete the step. Unlike the began table,
// the first row with a current code is taken without a box test, since the finger may be anywhere
// on the screen during a drag.
void Boy_surgery_View::TouchMoved(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    // A handler that scores a hit sets lock 2, so the tool stops following the finger and its
    // landing animation is not disturbed by further moves.
    if (TouchLock != 1) return;
    for (const auto& row : kMovedRows) {
        if (this->*row.state != row.value) continue;
        eng::Node* tool = row.follower(*this);
        tool->setPosition(TouchPoint);
        if (row.moveCollider) {
            // A scale of 0 in the row means leave the collider as it is. The scale persists
            // between rows: the soldering iron sets 3, and the lid's return sets 1 again.
            if (row.colliderScale > 0) FingerCollider->setScale(designScale(row.colliderScale));
            // The collider sits at the working end of the tool rather than under the finger. For
            // the soldering iron the offset {180, -20} puts it 180 design units to the right and
            // 20 down. It must be placed before the handler runs, because the handler tests it for
            // hits.
            FingerCollider->setPosition(tool->position() + designToScreen(row.colliderOffset));
        }
        (this->*row.handler)();
        // Stops after one row, since the handler may have changed the code that the following rows
        // compare.
        return;
    }
}

// Handles a finger lifted before the step was completed. After a hit the lock is 2, so lifting the
// finger then changes nothing and the running animation goes on. A code without a row, such as 61
// while the robot leg shakes, is ignored too.
void Boy_surgery_View::TouchEnded(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    if (TouchLock != 1) return;
    for (const auto& row : kEndedRows) {
        if (this->*row.state != row.held) continue;
        EarlyRelease(row);
        return;
    }
}

// Undoes a pick: sets the code back, silences the tool, returns it the way its row says and shows
// the hint again. It leaves alone the work already done, such as screw tags or faded dirt.
void Boy_surgery_View::EarlyRelease(const EndedRow& row) {
    // The held code is one above the pick code, so stepping back makes the began row current
    // again: 22 returns to 21 for the screwdriver, and close-up code 6 returns to 5. No drag row
    // uses these pick codes, so a late move does not drag the tool by them.
    this->*row.state = row.held - 1;
    SoundGateNode->stopAllActions();
    // The tool's running sound is stopped before the return sound starts, so the two do not
    // overlap.
    eng::audio().stop(LoopSoundId);
    playOnce("general_tools_back_to_place.mp3");
    if (row.hideArrows) HideAllArrow(10);
    HideAllRound1(row.rings);
    if (row.alsoHide) row.alsoHide(*this)->setVisible(false);

    eng::Node* tool = row.tool(*this);
    // Rows of kind Show have no panel, because there the tool itself lies on the tray. The pointer
    // stays null for them and that case does not use it.
    eng::Node* panel = row.panel ? row.panel(*this) : nullptr;
    switch (row.back) {
        case Back::HideThenPanel: flyHome(tool, panel); break;
        // The tool flies to the spot its pick saved in ToolHome. A new row of this kind needs a
        // pick that sets ToolHome, or the tool would land where an earlier one belonged.
        case Back::Show: tool->runAction(act::sequence({act::easeBackInOut(act::moveTo(0.5f, ToolHome)), act::show()})); break;
        case Back::HideThenRetexture: {
            // No panel is passed to flyHome here because it never left the screen; what changed is
            // its picture, which showed the place empty while the hair or cap was in hand.
            flyHome(tool, nullptr);
            auto* picture = static_cast<eng::Sprite*>(panel);   // the panel rows of this kind are sprites
            const char* image = row.panelImage;
            // The picture changes at 0.5 s, before the unlock at 0.6 s. If the unlock came first,
            // a quick new pick could empty the panel and this timer would then fill it again with
            // the item still in hand. Pointer and name are copied because the row reference and
            // locals are not captured.
            after(0.5f, [picture, image] { picture->setTexture(image); });
            break;
        }
    }
    OneWayHandMove(row.hintFrom, row.hintTo, 1, 0.6f, 0.7f, -1);
    // Unlocking waits until just after the 0.5 s flight, so a tool cannot be grabbed on its way
    // back while its move is still running. The hint is given the same 0.6 s.
    unlockAfter(0.6f);
}
