// Level 6 step frame: the arrival and departure tables, the unlock timer, the step burst, the
// praise voice, the finale, the progress panel and the small timed helpers the steps share.
#include <cstdio>
#include <utility>
#include <vector>

#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/boy_surgery/Boy_surgery_View.h"

using eng::Vec2;
using V = Boy_surgery_View;
namespace act = eng::act;

// Builds one table entry: a lambda that captures nothing, turned by the unary + into the plain
// function pointer NodeOf needs. The member is read when a row is used, not when the table is
// built, so the tables can be constants although the node pointers are null until the set-up.
// NODE(SpriteSlots[2]) becomes a function returning v.SpriteSlots[2].
#define NODE(expr) +[](V& v) -> eng::Node* { return v.expr; }

// --- small helpers ----------------------------------------------------------------------------

void Boy_surgery_View::after(float seconds, std::function<void()> fn) {
    runAction(act::sequence({act::delay(seconds), act::call(std::move(fn))}));
}

void Boy_surgery_View::unlockAfter(float seconds) {
    scheduleOnce("touch_manage", [this](float dt) { touch_manage(dt); }, seconds);
}

void Boy_surgery_View::playOnce(const char* file) { eng::audio().play(file, false, 1.0f); }

// Works through a pointer to member, so one routine serves both ToolState and ClothSubStep. Adding
// 1 turns the ready code set by ToolCome into the held code: the plier is ready at 12 and held at
// 13. Call it once per pick, since a second call would step past the held code. TouchLock stays at
// 1 until touch_manage clears it.
void Boy_surgery_View::beginPick(StateOf state) {
    playOnce("button_touch.mp3");
    TouchLock = 1;
    this->*state += 1;
    HideOneWayHand();
}

// ToolHome is taken from where the panel stands now, so the panel must have finished its slide
// first. There is one ToolHome for all tools: it belongs to the latest pick, and flyHome and
// ToolOut send the tool back to it.
void Boy_surgery_View::pickUp(eng::Sprite* panel, eng::Sprite* tool) {
    ToolHome = panel->position();
    panel->setVisible(false);
    tool->setPosition(ToolHome);
    tool->setVisible(true);
}

void Boy_surgery_View::rubSound(const char* file, float seconds) {
    // SoundGateNode serves as a stopwatch: while its delay action runs, further calls return at
    // once, so a drag that calls this on every move does not stack up sounds. The id is kept for
    // rubDone, which cuts the sound short.
    if (SoundGateNode->runningActionCount() != 0) return;
    LoopSoundId = eng::audio().play(file, false, 1.0f);
    SoundGateNode->runAction(act::delay(seconds));
}

void Boy_surgery_View::addRub(double amount) {
    // The bar is a 32-bit float: the step counts come from adding in double and storing back.
    RubProgress->setPercentage(static_cast<float>(static_cast<double>(RubProgress->percentage()) + amount));
}

void Boy_surgery_View::fadeBy(eng::Node* n, int delta) {
    // The sum is made in int because a uint8_t would wrap: 250 + 10 gives 260 and is stored as
    // 255, and 5 - 10 gives -5 and is stored as 0.
    int o = static_cast<int>(n->opacity()) + delta;
    n->setOpacity(static_cast<uint8_t>(o < 0 ? 0 : (o > 255 ? 255 : o)));
}

bool Boy_surgery_View::colliderHits(eng::Node* target) const {
    // The two boxes are compared as they come, with no conversion here, so the collider and the
    // target must have positions in the same coordinate space.
    return FingerCollider->boundingBox().intersects(target->boundingBox());
}

// Only builds the action; the caller runs it on the node that should jump. The parts of a spawn
// start together, so the pop is heard at take-off and not on touching down. `at` is in design
// coordinates, while the height of 80 is passed on unconverted.
eng::Action* Boy_surgery_View::landing(Vec2 at) {
    return act::spawn({act::jumpTo(1.0f, designToScreen(at), 80, 1), act::call([this] { playOnce("bubble_pop.mp3"); })});
}

// Takes 5 x 0.2 = 1 s and ends at angle 0, so the node is left upright. The closure keeps the bare
// `sound` pointer, so pass a string that outlives the action, such as a literal.
eng::Action* Boy_surgery_View::wiggle(const char* sound) {
    return act::spawn({act::sequence({act::rotateTo(0.2f, 10), act::rotateTo(0.2f, -10), act::rotateTo(0.2f, 10),
                                      act::rotateTo(0.2f, -10), act::rotateTo(0.2f, 0)}),
                       act::call([this, sound] { playOnce(sound); })});
}

// The tool hides at the end of its 0.5 s flight, the moment the panel shows again, so the two swap
// without a gap. A null panel is allowed, a null tool is not.
void Boy_surgery_View::flyHome(eng::Node* tool, eng::Node* panel) {
    tool->runAction(act::sequence({act::easeBackInOut(act::moveTo(0.5f, ToolHome)), act::hide()}));
    if (panel) panel->runAction(act::sequence({act::delay(0.5f), act::show()}));
}

// Moves the panel from wherever it is now and does not make it visible; a hidden panel must be
// shown by the caller, as ToolCome does for rows with showPanel.
void Boy_surgery_View::slideIn(eng::Node* panel, float delay, Vec2 spot) {
    panel->runAction(act::sequence({act::delay(delay),
                                    act::spawn({act::easeBackInOut(act::moveTo(1.0f, designToScreen(spot))),
                                                act::call([this] { playOnce("panel_come.mp3"); })})}));
}

// Fully white from 0.7 s to 1.0 s, which is the time to swap what lies beneath, and clear again at
// 1.5 s.
void Boy_surgery_View::whiteFlash() {
    WhiteFlash->runAction(act::sequence({act::delay(0.2f), act::fadeTo(0.5f, 255), act::delay(0.3f), act::fadeTo(0.5f, 0)}));
}

// The bar is set to full first and stays so while the panel waits and slides away;
// ProgressPanel_Go empties it only afterwards. Stopping the gate's delay lets the next tool's rub
// sound start at once instead of waiting out the old one.
void Boy_surgery_View::rubDone() {
    RubProgress->setPercentage(100);
    // Parks the collider far from the spots the steps use, so that colliderHits stops matching the
    // finished target.
    FingerCollider->setPosition(designToScreen(Vec2{2000, 2000}));
    SoundGateNode->stopAllActions();
    eng::audio().stop(LoopSoundId);
    ProgressPanel_Go(0.5f);
}

// --- arrival ------------------------------------------------------------------------------------

namespace {

enum class Hint { Glide, Tap, Arrow };

// One step's arrival as data, played by ToolCome. The ready code is what the next pick starts
// from, as beginPick adds 1 to it.
struct ArrivalRow {
    int step;
    V::NodeOf panel;            // slides in to spot, or null
    // ToolOut ends by hiding the leaving panel, so a panel that comes back needs true here:
    // SpriteSlots[6] leaves in departure 14 and returns at step 19.
    bool showPanel;             // made visible before it slides
    float panelDelay;
    Vec2 spot;
    bool placeMarker;
    Vec2 marker;                // where HitMarker goes at once
    V::StateOf state;           // set to ready after `delay`; the hint and the gate use it too
    int ready;
    // In rows with a panel this is panelDelay plus the 1 s slide: step 7 has 2 + 1 = 3, step 2 has
    // 0 + 1 = 1. Keep them matched, or the tool can be picked while its panel is still moving and
    // ToolHome is read from the wrong place.
    float delay;
    Hint hint;
    Vec2 from, to;              // the glide; the tap or arrow is at `to`
    // Runs before everything else in ToolCome, at once and not after `delay`.
    void (V::*extra)();         // what the step adds on arrival, or null
};

// Starting points for the gliding hand, near the spots where the panels stop. Step 10 brings no
// panel and so gives a start of its own.
constexpr Vec2 kTray{146, 81};
constexpr Vec2 kTray2{80, 121};
constexpr Vec2 kTray3{133, 112};

// clang-format off
const ArrivalRow kArrivals[] = {
    { 1, nullptr,                  false, 0, {},                         false, {},                         &V::ToolState,     1, 1, Hint::Tap,   {}, {407.55f, 989.46f}, nullptr},
    { 2, NODE(HammerPanel),        false, 0, {188.42f, 104.40f},         true,  {385.02f, 515.84f},         &V::ToolState,     3, 1, Hint::Glide, kTray, {387, 518}, nullptr},
    { 3, nullptr,                  false, 0, {},                         false, {},                         &V::ToolState,     8, 0, Hint::Tap,   {}, {384, 512}, nullptr},
    { 4, NODE(PlierPanel),         false, 0, {137.22f, 136.64f},         false, {},                         &V::ToolState,    12, 1, Hint::Glide, kTray, {397, 705}, nullptr},
    { 5, NODE(TweezerPanel),       false, 0, {137.22f, 136.64f},         false, {},                         &V::ToolState,    15, 1, Hint::Glide, kTray, {397, 705}, nullptr},
    { 6, NODE(ScissorPanel),       true,  0, {132.10f, 150.45f},         true,  {405.50f, 578.78f},         &V::ToolState,    18, 1, Hint::Glide, kTray, {399, 561}, &V::ArriveShirtScissor},
    { 7, NODE(ScissorPanel),       true,  2, {132.10f, 150.45f},         false, {},                         &V::ClothSubStep,  1, 3, Hint::Glide, kTray, {269, 210}, &V::ArriveCloseUp},
    { 8, NODE(MachinePanel),       true,  2, {188.42f, 104.40f},         false, {},                         &V::ClothSubStep,  5, 3, Hint::Glide, kTray, {269, 210}, nullptr},
    { 9, NODE(ScrewdriverPanel),   false, 0, {97.281013f, 129.727325f},  false, {},                         &V::ToolState,    21, 1, Hint::Glide, kTray2, {391, 432}, nullptr},
    {10, nullptr,                  false, 0, {},                         true,  {391.168854f, 578.782593f}, &V::ToolState,    24, 0, Hint::Glide, {401, 442}, {394, 554}, nullptr},
    {11, NODE(NewCassette),        false, 0, {137.21698f, 119.748322f},  false, {},                         &V::ToolState,    33, 1, Hint::Glide, kTray2, {391, 432}, nullptr},
    {12, NODE(SpriteSlots[2]),     false, 0, {137.21698f, 119.748322f},  false, {},                         &V::ToolState,    42, 1, Hint::Glide, kTray3, {400, 815}, nullptr},
    {13, NODE(SpriteSlots[4]),     false, 0, {137.21698f, 119.748322f},  false, {},                         &V::ToolState,    45, 1, Hint::Glide, kTray2, {391, 432}, nullptr},
    {14, NODE(SpriteSlots[6]),     false, 0, {135.168991f, 91.34655f},   false, {},                         &V::ToolState,    48, 1, Hint::Glide, kTray3, {400, 815}, &V::ArriveGlue},
    {15, NODE(SpriteSlots[8]),     false, 0, {130.048996f, 148.917725f}, false, {},                         &V::ToolState,    51, 1, Hint::Glide, kTray3, {400, 815}, nullptr},
    {16, NODE(SpriteSlots[12]),    false, 0, {135.168991f, 125.121674f}, false, {},                         &V::ToolState,    54, 1, Hint::Glide, kTray3, {394, 723}, nullptr},
    {17, NODE(SpriteSlots[18]),    false, 0, {131.073013f, 91.34655f},   false, {},                         &V::ToolState,    57, 1, Hint::Glide, kTray3, {394, 723}, nullptr},
    {18, nullptr,                  false, 0, {},                         false, {},                         &V::ToolState,    60, 0, Hint::Arrow, {}, {474.112793f, 293.229523f}, nullptr},
    {19, NODE(SpriteSlots[6]),     true,  0, {135.168991f, 91.34655f},   false, {},                         &V::ToolState,    62, 1, Hint::Glide, kTray3, {453, 366}, nullptr},
    {20, NODE(SpriteSlots[21]),    false, 0, {116.737f, 201},            false, {},                         &V::ToolState,    65, 1, Hint::Glide, kTray3, {453, 366}, nullptr},
    {21, NODE(SpriteSlots[23]),    false, 0, {116.737f, 178},            false, {},                         &V::ToolState,    68, 1, Hint::Glide, kTray3, {408, 429}, nullptr},
    {22, NODE(SpriteSlots[26]),    false, 0, {130.048996f, 148.917725f}, false, {},                         &V::ToolState,    71, 1, Hint::Glide, kTray3, {400, 815}, nullptr},
    {23, NODE(SpriteSlots[28]),    false, 0, {139.265015f, 151.988159f}, false, {},                         &V::ToolState,    74, 1, Hint::Glide, kTray3, {408, 429}, nullptr},
    {24, nullptr,                  false, 0, {},                         false, {},                         &V::ToolState,   100, 0, Hint::Tap,   {}, {459, 402}, nullptr},
};
// clang-format on

}  // namespace

// Starts a step: extra work, panel and marker at once, then the ready code, the hint and the
// unlock, all three timed by the same delay. The search runs to the end, so of two rows with the
// same step the later would win.
void Boy_surgery_View::ToolCome(int step) {
    const ArrivalRow* row = nullptr;
    for (const auto& r : kArrivals)
        if (r.step == step) row = &r;
    // An unknown step does nothing at all; in particular TouchLock is not released.
    if (!row) return;

    if (row->extra) (this->*row->extra)();
    if (row->panel) {
        eng::Node* panel = row->panel(*this);
        if (row->showPanel) panel->setVisible(true);
        slideIn(panel, row->panelDelay, row->spot);
    }
    if (row->placeMarker) HitMarker->setPosition(designToScreen(row->marker));
    const V::StateOf state = row->state;
    const int ready = row->ready;
    // Until this fires the state keeps its former value, so touch rows for the new code cannot
    // match yet. `state` chooses the counter: step 7 sets ClothSubStep to 1 after 3 s and leaves
    // ToolState alone.
    after(row->delay, [this, state, ready] { this->*state = ready; });
    switch (row->hint) {
        case Hint::Glide: OneWayHandMove(row->from, row->to, 1, row->delay, 0.7f, -1); break;
        case Hint::Tap: HandTapEffect(row->to, row->delay, 1, -1, 0); break;
        case Hint::Arrow: ArrowIndication(row->to, row->delay, 1, -1, 1); break;
    }
    unlockAfter(row->delay);
}

// --- departure ------------------------------------------------------------------------------------

namespace {

// One departure as data, played by ToolOut. Together with `next`, these rows chain the steps: a
// departure schedules the arrival that follows it.
struct DepartureRow {
    // A numbering of its own, not the step number: the plier arrives at step 4 and leaves as type
    // 2.
    int type;
    bool announce;        // "general_tools_back_to_place.mp3" and ArrowHand 1 to 10 cleared first
    V::NodeOf tool;       // eases to ToolHome and hides, or null
    V::NodeOf leaving;    // the panel (or node) that leaves, or null
    // 0.5 where a tool flies home first, so that the panel reappears just as the tool hides; 0
    // where there is no such flight.
    float leadDelay;      // before the leaving node shows
    float toX;            // where it goes, its y unchanged
    // The order of play is set here and need not follow the numbers: type 4 goes on to step 24,
    // and type 20 to step 23. Types 7 and 11 have 0 because their extra routine arranges what
    // follows.
    int next;             // ToolCome(next) after nextDelay; 0 for none
    // Usually the moment the leaving node is gone: leadDelay + 0.5 s wait + 0.5 s move, so 1.5 s
    // or 1.0 s. Type 4 waits 3 s for the shirt halves.
    float nextDelay;
    void (V::*extra)();   // run after the rest is scheduled, or null
};

// clang-format off
const DepartureRow kDepartures[] = {
    { 1, true,  NODE(Hammer),         NODE(HammerPanel),        0.5f, -500,  3, 1.5f, nullptr},
    { 2, true,  NODE(Plier),          NODE(PlierPanel),         0.5f, -500,  5, 1.5f, nullptr},
    { 3, true,  NODE(Tweezer),        NODE(TweezerPanel),       0.5f, -500,  6, 1.5f, nullptr},
    { 4, true,  NODE(Scissor),        NODE(ScissorPanel),       0.5f, -500, 24, 3.0f, &V::ThrowShirtHalves},
    { 5, true,  NODE(Scissor),        NODE(ScissorPanel),       0.5f, -500,  8, 1.5f, nullptr},
    { 6, true,  NODE(SewingMachine),  NODE(MachinePanel),       0.5f, -500,  9, 1.5f, nullptr},
    { 7, false, nullptr,              NODE(ClothPiece1Sewn),    0.5f, -600,  0, 0,    &V::NextClothPiece},
    { 8, true,  nullptr,              nullptr,                  0,    0,     9, 2.0f, &V::LeaveCloseUp},
    { 9, true,  NODE(Screwdriver),    NODE(ScrewdriverPanel),   0.5f, -500, 10, 1.5f, nullptr},
    {10, true,  NODE(StomachCotton),  NODE(StomachCottonPanel), 0.5f, -500, 11, 1.5f, nullptr},
    {11, true,  NODE(SolderingIron),  NODE(SolderingPanel),     0.5f, -500,  0, 0,    &V::RearmLidBack},
    {12, true,  NODE(SpriteSlots[3]),  NODE(SpriteSlots[2]),    0.5f, -500, 13, 1.5f, nullptr},
    {13, true,  NODE(SpriteSlots[5]),  NODE(SpriteSlots[4]),    0.5f, -500, 14, 1.5f, nullptr},
    {14, true,  NODE(SpriteSlots[7]),  NODE(SpriteSlots[6]),    0.5f, -500, 15, 1.5f, nullptr},
    {15, true,  nullptr,              NODE(SpriteSlots[8]),     0,    -500, 16, 1.0f, nullptr},
    {16, true,  NODE(SpriteSlots[13]), NODE(SpriteSlots[12]),   0.5f, -500, 17, 1.5f, &V::magicTurn},
    {17, true,  NODE(SpriteSlots[19]), NODE(SpriteSlots[18]),   0.5f, -500, 18, 1.5f, nullptr},
    {18, false, nullptr,              NODE(RobotLeg),           0,    1000, 19, 1.0f, nullptr},
    {19, true,  NODE(SpriteSlots[7]),  NODE(SpriteSlots[6]),    0.5f, -500, 20, 1.5f, nullptr},
    {20, true,  nullptr,              NODE(SpriteSlots[26]),    0,    -500, 23, 1.0f, nullptr},
};
// clang-format on

}  // namespace

// Ends a step. It leaves TouchLock as it is; the unlock comes from the arrival that follows, or
// from RearmLidBack for type 11. ToolHome must still hold the leaving tool's place. An unknown
// type does nothing, so no next step would come.
void Boy_surgery_View::ToolOut(int type) {
    const DepartureRow* row = nullptr;
    for (const auto& r : kDepartures)
        if (r.type == type) row = &r;
    if (!row) return;

    if (row->announce) {
        playOnce("general_tools_back_to_place.mp3");
        HideAllArrow(10);
    }
    if (row->tool)
        row->tool(*this)->runAction(act::sequence({act::easeBackInOut(act::moveTo(0.5f, ToolHome)), act::hide()}));
    if (row->leaving) {
        eng::Node* n = row->leaving(*this);
        // Only x is converted from design coordinates; y is taken from the node itself, which
        // keeps the exit level.
        Vec2 to{designToScreen(Vec2{row->toX, 0}).x, n->position().y};
        // The show is needed because pickUp hid the panel. With a lead of 0.5 s it appears at 0.5
        // s, sets off at 1.0 s and is hidden at 1.5 s.
        n->runAction(act::sequence({act::delay(row->leadDelay), act::show(), act::delay(0.5f),
                                    act::spawn({act::moveTo(0.5f, to), act::call([this] { playOnce("tool_return.mp3"); })}),
                                    act::hide()}));
    }
    if (row->next) {
        const int next = row->next;
        after(row->nextDelay, [this, next] { ToolCome(next); });
    }
    if (row->extra) (this->*row->extra)();
}

// The halves rest for 2 s and are off by 3 s, which is when the departure row calls ToolCome(24).
// Change one time and the other has to follow.
void Boy_surgery_View::ThrowShirtHalves() {
    for (auto [half, x] : {std::pair{ShirtRightHalf, 1000.0f}, std::pair{ShirtLeftHalf, -1000.0f}}) {
        Vec2 to{designToScreen(Vec2{x, 0}).x, half->position().y};
        half->runAction(act::sequence({act::delay(2.0f),
                                       act::spawn({act::moveTo(1.0f, to), act::call([this] { playOnce("woosh.mp3"); })}),
                                       act::hide()}));
    }
}

// ClothStage decides whether there is another piece to make. Below 4 the scissor step runs again
// for the second piece; from 4 on the close-up is closed through ToolOut(8), 1.5 s later, when the
// sewn piece has moved off.
void Boy_surgery_View::NextClothPiece() {
    if (ClothStage < 4) {
        after(1.0f, [this] { ToolCome(7); });
        // The first piece is hidden at 1.5 s, so the second appears on a cleared table. The
        // scissor panel starts its slide at 3 s (1 s here plus 2 s in the step 7 row), when the
        // new piece is already there.
        after(2.0f, [this] {
            ClothPiece2->setVisible(true);
            ClothCutGuide2->setVisible(true);
            ClothPiece2Outline->setVisible(true);
        });
    } else {
        after(1.5f, [this] { ToolOut(8); });
    }
}

// The layer is hidden while the flash is rising, and the flash has cleared at 1.5 s, before
// ToolCome(9) runs at 2 s.
void Boy_surgery_View::LeaveCloseUp() {
    ClothCloseUpLayer->runAction(act::sequence({act::delay(0.4f), act::hide()}));
    whiteFlash();
}

// Does by hand what ToolCome does for a table row: ready code, hint and unlock on one shared
// delay. No panel slides in here, and by 2 s the soldering panel, hidden at 1.5 s, is out of the
// way.
void Boy_surgery_View::RearmLidBack() {
    after(2.0f, [this] { ToolState = 39; });
    OneWayHandMove({397, 573}, {392, 432}, 1, 2.0f, 0.7f, -1);
    unlockAfter(2.0f);
}

// The turning point of the level, run by departure 16. CuredFlag switches Appriciation_Sound from
// the horror lines to the praise lines.
void Boy_surgery_View::magicTurn() {
    CuredFlag = 1;
    // The level still goes on without its coin panel: only the music change needs the panel.
    if (Coin_Boy_surgery_View) Coin_Boy_surgery_View->Change_Sound();
    common16 = 1;
}

// --- the gate ---------------------------------------------------------------------------------------

void Boy_surgery_View::touch_manage(float) { TouchLock = 0; }

// --- burst and praise ----------------------------------------------------------------------------

void Boy_surgery_View::ToolCompleteParticle(Vec2 pos, float scale, float delay, const std::string& file) {
    StepBurst = eng::ParticleSystem::create(file);
    StepBurst->setScale(scale);
    StepBurst->setPosition(designToScreen(pos));
    // Kept still until the delayed resetSystem below, so that the particles start together with
    // their sound.
    StepBurst->stopSystem();
    addChild(StepBurst, 15);
    // Restarts whichever burst is the latest by then: two bursts close together show one.
    StepBurst->runAction(act::sequence({act::delay(delay), act::call([this] {
                                            StepBurst->resetSystem();
                                            playOnce("tool_complete.mp3");
                                            Appriciation_Sound();
                                        })}));
}

void Boy_surgery_View::randompart(Vec2 pos) {
    static const char* const kFiles[9] = {"p_done.plist", "addtime.plist", "activitySelection.plist",
                                          "bag_particles.plist", "bowl_particles.plist", "vurtaplosk.plist",
                                          "newParticles_1.plist", "newParticles_4.plist", "shoes_particle.plist"};
    // The draw of 1 to 9 less 1 gives index 0 to 8; a change in the number of files needs both the
    // array size and the upper bound changed.
    ToolCompleteParticle(pos, 1, 0, kFiles[eng::randomInt(1, 9) - 1]);
}

// Before the cure it plays one of five horror lines at random, with no check for a line still
// playing. After it the ten praise lines come in fixed order, at least 1.6 s apart.
void Boy_surgery_View::Appriciation_Sound() {
    static const char* const kLines[10] = {"amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3",
                                           "great.mp3", "welldone.mp3", "wonderful.mp3",
                                           "you_are_very_telented.mp3", "you_have_got_skills.mp3",
                                           "excellent.mp3"};
    if (CuredFlag == 0) {
        char file[64];
        std::snprintf(file, sizeof file, "horror_appreciation_%d.mp3", eng::randomInt(1, 5));
        playOnce(file);
        return;
    }
    // PraiseIndex counts lines played, 1 to 10. After the tenth it stands at 10, is set to 0 here,
    // and the increment below makes it 1, so kLines[0] plays again.
    if (PraiseIndex > 9) PraiseIndex = 0;
    // Background doubles as the timer, so any other action run on it would silence the praise too.
    // Returning before the increment means a suppressed line is not skipped but comes next time.
    if (Background->runningActionCount() != 0) return;   // a line is still within its 1.6 s
    ++PraiseIndex;
    Background->runAction(act::delay(1.6f));
    playOnce(kLines[PraiseIndex - 1]);
}

// --- the finale ------------------------------------------------------------------------------------

void Boy_surgery_View::Full_Screen_Particle(Vec2 pos, float, float delay, const std::string& file) {
    FinaleParticle = eng::ParticleSystem::create(file);
    FinaleParticle->setScale(1);
    FinaleParticle->setPosition(designToScreen(pos));
    FinaleParticle->stopSystem();
    // Layer order 20 puts it above the step bursts, which are added at 15.
    addChild(FinaleParticle, 20);
    runAction(act::sequence({act::delay(delay), act::call([this] {
                                 FinaleParticle->resetSystem();
                                 playOnce("KQ_Full_Screen.mp3");
                                 Appriciation_Sound();
                             }),
                             act::delay(1.0f), act::call([this] { playOnce("cheer.mp3"); })}));
    // A level whose coin panel could not be made ends without Next rather than crashing.
    after(delay, [] {
        // The global is read when the delay is over, not when the finale is requested, so the test
        // covers the panel as it is at that moment.
        if (Coin_Boy_surgery_View) Coin_Boy_surgery_View->Enter_Next_Btn();
    });
}

// --- progress panel: opacity 255 parked, 254 shown (a flag) -------------------------------------

void Boy_surgery_View::ProgressPanel_Come(float delay) {
    // The flag makes repeated calls harmless. The slide is relative, so a second one would push
    // the panel another 500 to the right; setting 254 before the delay also blocks calls made
    // while the first is still waiting.
    if (ProgressPanel->opacity() != 255) return;
    ProgressPanel->setOpacity(254);
    ProgressPanel->runAction(act::sequence({act::delay(delay), act::easeBackOut(act::moveBy(0.3f, {500, 0}))}));
}

void Boy_surgery_View::ProgressPanel_Go(float delay) {
    // Mirror of ProgressPanel_Come: it acts only on a shown panel, so each slide out undoes one
    // slide in and the panel returns to its parked place.
    if (ProgressPanel->opacity() != 254) return;
    ProgressPanel->setOpacity(255);
    // The bar is emptied only once the panel is away, so the player never sees it drop. From
    // rubDone that is 0.5 + 0.3 = 0.8 s later, and progress added in the meantime would be wiped
    // as well.
    ProgressPanel->runAction(act::sequence({act::delay(delay), act::easeBackOut(act::moveBy(0.3f, {-500, 0})),
                                            act::call([this] { RubProgress->setPercentage(0); })}));
}
