// Level 1 step frame: the step table, the arrival, the hint routines, the step burst, the
// finale and the scheduled fades, with the small helpers the steps share.
#include <cstdio>

#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/dog/Dog_View.h"

using eng::Vec2;
namespace act = eng::act;

// The step codes, by arrival. Arrivals 6, 10, 22, 24 and 25 bring no tool and have no row.
const DogStepRow Dog_View::kSteps[] = {
    // arrival ready drag tool rub   glide hint from, to
    {1, 0, 1, 23, false, {709, 138}, {357, 512}, &Dog_View::PickTool, &Dog_View::Cross_Move, &Dog_View::ReleaseGlide},
    {2, 2, 3, 0, true, {709, 138}, {357, 512}, &Dog_View::Cotton_Pick, &Dog_View::Cotton_Move, &Dog_View::Cotton_Release},
    {3, 5, 6, 42, false, {709, 138}, {258, 737}, &Dog_View::PickTool, &Dog_View::Dropper_Move, &Dog_View::ReleaseNothing},
    {4, 7, 8, 47, true, {709, 138}, {258, 737}, &Dog_View::PickTool, &Dog_View::EyeStick_Move, &Dog_View::EyeStick_Release},
    {5, 9, 10, 48, true, {709, 138}, {238, 629}, &Dog_View::PickTool, &Dog_View::CreamStick_Move, &Dog_View::CreamStick_Release},
    {7, 11, 12, 50, false, {709, 138}, {328, 701}, &Dog_View::PickTool, &Dog_View::FaceScanner_Move, &Dog_View::ReleaseGlide},
    {8, 13, 14, 54, false, {709, 138}, {336, 771}, &Dog_View::PickTool, &Dog_View::FaceCream_Move, &Dog_View::ReleaseGlide},
    {9, 15, 16, 55, true, {718, 136}, {322, 712}, &Dog_View::PickTool, &Dog_View::Hand_Move, &Dog_View::ReleaseGlide},
    {11, 17, 18, 0, false, {694, 72}, {259, 733}, &Dog_View::EyeBall_Pick, &Dog_View::EyeBall_Move, &Dog_View::EyeBall_Release},
    {12, 20, 0, 63, false, {}, {}, &Dog_View::Hammer_Tap, nullptr, nullptr},
    {13, 21, 22, 0, false, {709, 138}, {432, 420}, &Dog_View::NewTeeth_Pick, &Dog_View::NewTeeth_Move, &Dog_View::NewTeeth_Release},
    {14, 25, 26, 82, true, {709, 138}, {394, 262}, &Dog_View::PickTool, &Dog_View::Trimmer_Move, &Dog_View::Trimmer_Release},
    {15, 27, 28, 83, false, {709, 138}, {394, 262}, &Dog_View::PickTool, &Dog_View::Tweezer_Move, &Dog_View::Tweezer_Release},
    {16, 29, 30, 87, false, {709, 138}, {394, 262}, &Dog_View::PickTool, &Dog_View::Needle_Move, &Dog_View::Needle_Release},
    {17, 32, 33, 88, false, {216, 121}, {418, 350}, &Dog_View::PickTool, &Dog_View::Coconut_Move, &Dog_View::ReleaseGlide},
    {18, 34, 35, 89, false, {216, 121}, {418, 350}, &Dog_View::PickTool, &Dog_View::Gooseberry_Move, &Dog_View::ReleaseGlide},
    {19, 36, 37, 94, false, {633, 76}, {422, 339}, &Dog_View::Stone_Pick, &Dog_View::Stone_Move, &Dog_View::Stone_Release},
    {20, 39, 0, 94, false, {}, {}, &Dog_View::Pounding_Tap, nullptr, nullptr},
    {21, 42, 43, 93, false, {423, 327}, {177, 267}, &Dog_View::Mortar_Pick, &Dog_View::Mortar_Move, &Dog_View::Mortar_Release},
    {23, 45, 46, 99, true, {709, 138}, {390, 260}, &Dog_View::PickTool, &Dog_View::OilStick_Move, &Dog_View::OilStick_Release},
    {26, 47, 48, 102, false, {690, 52}, {93, 82}, &Dog_View::BodyScanner_Pick, &Dog_View::BodyScanner_Move, nullptr},
    {26, 49, 0, 106, false, {}, {}, &Dog_View::XRay_Tap, nullptr, nullptr},
};

// What each arrival value brings. Any other value only empties the bar.
const DogArrivalRow Dog_View::kArrivals[] = {
    {1, &Dog_View::Cross_Come},        {2, &Dog_View::Cotton_Come},     {3, &Dog_View::Dropper_Come},
    {4, &Dog_View::EyeStick_Come},     {5, &Dog_View::CreamStick_Come}, {6, &Dog_View::CreamFade_Come},
    {7, &Dog_View::FaceScanner_Come},  {8, &Dog_View::FaceCream_Come},  {9, &Dog_View::Hand_Come},
    {10, &Dog_View::FaceCreamFade_Come}, {11, &Dog_View::EyeBall_Come}, {12, &Dog_View::Hammer_Come},
    {13, &Dog_View::NewTeeth_Come},    {24, &Dog_View::TeethClose_Come}, {14, &Dog_View::Trimmer_Come},
    {15, &Dog_View::Tweezer_Come},     {16, &Dog_View::Needle_Come},    {17, &Dog_View::Coconut_Come},
    {18, &Dog_View::Gooseberry_Come},  {19, &Dog_View::Stone_Come},     {20, &Dog_View::Pounding_Come},
    {21, &Dog_View::Mortar_Come},      {22, &Dog_View::OilClose_Come},  {23, &Dog_View::OilStick_Come},
    {25, &Dog_View::SkinFade_Come},    {26, &Dog_View::BodyScanner_Come},
};

// Finds the step that waits for a touch in state `ready`. Ready codes are unique in the table, so
// the first match is the only one; a dragging code such as 1, or ToolBlocked, gives null. The
// pointer leads into the static table and stays valid.
const DogStepRow* Dog_View::rowByReady(int ready) const {
    for (const auto& row : kSteps)
        if (row.ready == ready) return &row;
    return nullptr;
}

// Finds the step whose tool is being dragged. Tap steps carry 0 in this column, so without the
// test for 0 the cross's ready state would return the hammer's row, the first one with a 0 there.
const DogStepRow* Dog_View::rowByDragging(int dragging) const {
    if (dragging == 0) return nullptr;   // the cross's ready value, not a dragging one
    for (const auto& row : kSteps)
        if (row.dragging == dragging) return &row;
    return nullptr;
}

namespace {

// Where an arrival puts its markers (slots 33 to 40) and arrows (slots 1 to 10), in order.
struct TargetPlace {
    int arrival;
    int slot;
    Vec2 pos;
};
// Positions are in design units. A slot serves several steps: marker 33 stands at {193, 751} for
// arrivals 3 and 4 and moves to {408, 543} for 5. An arrival with no rows here leaves markers and
// arrows where they were, so a step that reuses a slot needs its own row.
constexpr TargetPlace kTargets[] = {
    {2, 34, {178, 655}}, {2, 35, {289, 586}}, {2, 36, {204, 511}}, {2, 37, {415, 531}},
    {2, 38, {220, 391}}, {2, 39, {336, 268}}, {2, 40, {238, 843}},
    {3, 33, {193, 751}}, {3, 34, {348, 773}}, {3, 1, {196, 822}}, {3, 2, {352, 822}},
    {4, 33, {193, 751}}, {4, 34, {348, 773}}, {4, 1, {196, 828}}, {4, 2, {352, 822}},
    {5, 33, {408, 543}}, {5, 1, {420, 606}}, {5, 34, {235, 859}}, {5, 2, {237, 920}},
    {5, 35, {180, 652}}, {5, 3, {181, 727}},
    {8, 33, {408, 543}}, {8, 1, {280, 856}}, {8, 34, {192, 699}}, {8, 2, {200, 761}},
    {8, 35, {348, 695}}, {8, 3, {361, 753}},
    {11, 33, {200, 755}}, {11, 34, {340, 761}}, {11, 1, {196, 822}}, {11, 2, {352, 822}},
    {14, 34, {216, 399}}, {14, 33, {331, 268}}, {14, 2, {212, 464}}, {14, 1, {332, 332}},
    {15, 34, {224, 382}}, {15, 33, {330, 266}}, {15, 2, {212, 464}}, {15, 1, {332, 332}},
    {16, 34, {224, 382}}, {16, 33, {330, 266}}, {16, 2, {212, 464}}, {16, 1, {332, 332}},
    {23, 34, {216, 399}}, {23, 33, {331, 268}}, {23, 2, {212, 464}}, {23, 1, {332, 332}},
};

// The interval of the fades: less than a frame, so once a frame.
constexpr float kEveryFrame = 0.000000001f;

}  // namespace

// --- helpers -------------------------------------------------------------------------

float Dog_View::slotAlpha(const std::string& name) { return dogSkeleton->findSlot(name)->color.a; }

// The name must exist in the skeleton, because the result of findSlot is used without a null test;
// the same holds for slotAlpha and addSlotAlpha.
void Dog_View::setSlotAlpha(const std::string& name, float a) { dogSkeleton->findSlot(name)->color.a = a; }

// Adds to the alpha and returns the stored result. Nothing is clamped to 0 to 1, so the caller has
// to check the value before it subtracts or adds.
float Dog_View::addSlotAlpha(const std::string& name, double delta) {
    auto& a = dogSkeleton->findSlot(name)->color.a;
    a = static_cast<float>(static_cast<double>(a) + delta);
    return a;
}

// Progress adds up within one step only, since ToolCome sets the bar back to 0 at each arrival.
void Dog_View::addProgress(double percent) {
    RubProgress->setPercentage(static_cast<float>(static_cast<double>(RubProgress->percentage()) + percent));
}

// Keeps a sound from restarting on each call of a drag. The background, slot 21, serves as the
// timer: while any action runs on it the call does nothing, so with a gate of 0.5 the sound starts
// at most once in 0.5 s. The delayed calls of showArrowsLater and of the fades run on the same
// node and close the gate too.
void Dog_View::SoundGate(const char* sound, float gate) {
    auto* gateNode = slot(21);
    if (gateNode->runningActionCount() != 0) return;
    LoopSoundId = eng::audio().play(sound, false, 1.0f);
    gateNode->runAction(act::delay(gate));
}

// LoopSoundId holds a single id, so a sound whose id has been overwritten is not reached. The
// gate's delay on slot 21 runs on after the stop.
void Dog_View::stopLoopSound() { eng::audio().stop(LoopSoundId); }

void Dog_View::parkSlot(int n) {
    if (auto* s = slot(n)) s->setPosition(ParkPosition);
}

void Dog_View::showArrow(int n, bool show) {
    if (auto* s = slot(n)) s->setVisible(show);
}

// An empty or out-of-range slot answers with the park, the same as a slot that has been parked, so
// callers need no null test.
Vec2 Dog_View::slotPos(int n) const {
    auto* s = slot(n);
    return s ? s->position() : ParkPosition;
}

eng::Action* Dog_View::SlideSound() {
    return act::call([] { eng::audio().play("MacroTool_Come.mp3", false, 1.0f); });
}

// The distance goes to moveBy as it is, without designScale. Being relative, the slide ends in the
// right place only if the node is not moved by something else meanwhile.
eng::Action* Dog_View::SlideBy(float dx) { return act::easeBackInOut(act::moveBy(1.0f, {dx, 0})); }

eng::Action* Dog_View::SlideOut() { return act::spawn({SlideSound(), SlideBy(1000)}); }

eng::Action* Dog_View::PopScale(float s) { return act::easeBackInOut(act::scaleTo(0.5f, s)); }

// ToolState takes the ready code only after the 1 s slide has ended, so the step's row cannot
// match a touch while the tool is still moving. The slot must be filled, as it is not tested for
// null.
void Dog_View::ToolSlideIn(int n, int ready) {
    slot(n)->runAction(act::sequence(
        {act::spawn({SlideSound(), SlideBy(-1000)}), act::call([this, ready] { ToolState = ready; })}));
}

// Starts the endless hint of the step's own row; a code that is no ready value starts nothing.
void Dog_View::Glide(int ready, float delay) {
    if (const auto* row = rowByReady(ready)) OneWayMove(row->hintFrom, row->hintTo, 0, delay, 1.0f, -1);
}

void Dog_View::placeTargets(int arrival) {
    for (const auto& t : kTargets)
        if (t.arrival == arrival) slot(t.slot)->setPosition(designToScreen(t.pos));
}

// The 1.1 s wait just outlasts the 1 s slide of SlideBy, so arrows requested together with a slide
// appear once the tool has stopped. Both ends count: (1, 2) shows arrows 1 and 2.
void Dog_View::showArrowsLater(int first, int last) {
    slot(21)->runAction(act::sequence({act::delay(1.1f), act::call([this, first, last] {
                                           for (int n = first; n <= last; ++n) showArrow(n, true);
                                       })}));
}

// --- arrival ---------------------------------------------------------------------------

void Dog_View::ToolCome(float step) {
    RubProgress->setPercentage(0);
    for (const auto& row : kArrivals) {
        // The codes are small whole numbers, which a float holds exactly, so a direct comparison
        // works: 7.0f finds row 7.
        if (step != static_cast<float>(row.value)) continue;
        // Targets are placed before the routine runs, so it finds its markers and arrows already
        // in position.
        placeTargets(row.value);
        (this->*row.come)();
        return;
    }
}

// --- hints -----------------------------------------------------------------------------

void Dog_View::OneWayMove(Vec2 from, Vec2 to, int rotation, float delay, float scale, int times) {
    // The hints take design positions and convert them here. The converted `from` is used again to
    // put the hand back at the start of each round. Earlier actions are not stopped, so a running
    // hint has to be ended with StopHandEffect first, or both would move the hand.
    from = designToScreen(from);
    to = designToScreen(to);
    HintHand->setPosition(from);
    HintHand->setRotation(static_cast<float>(rotation));
    HintHand->setScale(designScale(scale));
    // One round takes 1.5 s: a 1 s glide and a 0.5 s fade. The opacity is restored at the start of
    // each round, because the fade before it left the hand invisible.
    auto* round = act::sequence({act::call([this] { HintHand->setOpacity(255); }), act::moveTo(1.0f, to),
                                 act::fadeTo(0.5f, 0), act::place(from)});
    // A count of -1 becomes 4294967295 rounds, in effect endless, so the closing steps are reached
    // only with a finite count. show() is needed because StopHandEffect leaves the node invisible.
    HintHand->runAction(act::sequence({act::delay(delay), act::show(),
                                       act::repeat(round, static_cast<uint32_t>(times)),
                                       act::call([this] { HintHand->setOpacity(0); }), act::place(ParkPosition)}));
}

void Dog_View::TapEffect(Vec2 pos, float delay, float scale, int times, int rotation) {
    HintHand->setPosition(designToScreen(pos));
    // The hand is moved to its place before the delay, so it is kept transparent until the delay
    // has passed.
    HintHand->setOpacity(0);
    HintHand->setRotation(static_cast<float>(rotation));
    // For scale 1 the hand swings between 0.9 and 1.0 of the design scale, 0.6 s a round. Nothing
    // follows the last round, so the hand stays in view until StopHandEffect.
    auto* round = act::sequence({act::scaleTo(0.3f, designScale(scale - 0.1f)), act::scaleTo(0.3f, designScale(scale))});
    HintHand->runAction(act::sequence({act::delay(delay), act::show(),
                                       act::call([this] { HintHand->setOpacity(255); }),
                                       act::repeat(round, static_cast<uint32_t>(times))}));
}

// The actions are stopped first, as a running glide would otherwise move the hand out of the park
// again. Opacity and scale keep their last values.
void Dog_View::StopHandEffect() {
    HintHand->stopAllActions();
    HintHand->setVisible(false);
    HintHand->setPosition(ParkPosition);
}

// --- burst, praise and finale --------------------------------------------------------------

void Dog_View::ToolEnd(Vec2 pos) {
    // Both numbers are drawn before anything plays: the order of draws is the game's.
    int a = eng::randomInt(1, 10);
    int b = eng::randomInt(1, 5);
    burstParticle = eng::ParticleSystem::create("All_tool_final_vq.plist");
    // pos is used as it comes, so it must already be in the layer's coordinates, unlike the design
    // positions that the hints take.
    burstParticle->setPosition(pos);
    burstParticle->setScale(1);
    burstParticle->setDuration(0.5f);
    addChild(burstParticle, 10);
    // The longest name, horror_appreciation_5.mp3, needs 26 bytes with its terminator, well within
    // the buffer.
    char name[64];
    std::snprintf(name, sizeof name, "magical_sound_%d.mp3", a);
    eng::audio().play(name, false, 1.0f);
    std::snprintf(name, sizeof name, "horror_appreciation_%d.mp3", b);
    eng::audio().play(name, false, 1.0f);
}

void Dog_View::ViewCompleteParticle(float) {
    finaleParticle = eng::ParticleSystem::create("paperparticle.plist");
    finaleParticle->setPosition(designToScreen(472, 997));
    finaleParticle->setScale(1);
    finaleParticle->setDuration(2);
    addChild(finaleParticle, 10);
    eng::audio().play("Claping.mp3", false, 1.0f);
    eng::audio().play("cheer.mp3", false, 1.0f);
    // The global is null when the coin panel could not be made; the finale then plays without the
    // button.
    if (coin_Dog_View) coin_Dog_View->Enter_Next_Btn();
}

// --- fades -----------------------------------------------------------------------------------
// Each fade is called once by its arrival and then keeps itself scheduled once a frame until a
// slot has faded; the follow-up arrival is started in that same tick, once.

void Dog_View::ReduceCreamEffect(float) {
    // Each tick takes 0.004 off each cream that still has 0.01 or more. From alpha 1, 248 ticks
    // lead to about 0.008, and the next one ends the fade, roughly 4 s at 60 frames a second.
    for (int k = 1; k <= 3; ++k) {
        std::string cream = "cream_" + std::to_string(k);
        if (slotAlpha(cream) >= 0.01) {
            addSlotAlpha(cream, -0.004);
            if (!isScheduled("ReduceCreamEffect"))
                schedule("ReduceCreamEffect", [this](float dt) { ReduceCreamEffect(dt); }, kEveryFrame);
        } else {
            // The first cream to run out clears all three. That also keeps the later turns of this
            // loop out of the branch above, where they would schedule the fade again after it has
            // been unscheduled.
            for (const char* c : {"cream_1", "cream_2", "cream_3"}) setSlotAlpha(c, 0);
            unschedule("ReduceCreamEffect");
        }
    }
    // Comparing with exactly 0 works because only the clearing above writes 0: a value is lowered
    // only from 0.01 or more, so subtraction leaves about 0.006 at the least.
    if (slotAlpha("cream_3") == 0)
        slot(21)->runAction(act::sequence({act::delay(0.4f), act::call([this] { ToolCome(7); })}));
}

void Dog_View::ReduceFaceCreamEffect(float) {
    if (slotAlpha("cream_mask") >= 0.01) {
        addSlotAlpha("cream_mask", -0.004);
        if (!isScheduled("ReduceFaceCreamEffect"))
            schedule("ReduceFaceCreamEffect", [this](float dt) { ReduceFaceCreamEffect(dt); }, kEveryFrame);
    } else {
        setSlotAlpha("cream_mask", 0);
        // With a single slot to fade, this branch is itself the end of the fade, and unscheduling
        // below keeps it from starting arrival 11 twice.
        slot(21)->runAction(act::sequence({act::delay(0.4f), act::call([this] { ToolCome(11); })}));
        unschedule("ReduceFaceCreamEffect");
    }
}

void Dog_View::ReduceStichEffect(float) {
    // The oil alone decides when the fade ends; remove_hair_k just loses the same 0.004 a tick,
    // without a lower limit of its own, until the clearing sets all four slots to 0.
    for (int k = 1; k <= 2; ++k) {
        std::string oil = "skin_oil_" + std::to_string(k);
        if (slotAlpha(oil) >= 0.01) {
            addSlotAlpha("remove_hair_" + std::to_string(k), -0.004);
            addSlotAlpha(oil, -0.004);
            if (!isScheduled("ReduceStichEffect"))
                schedule("ReduceStichEffect", [this](float dt) { ReduceStichEffect(dt); }, kEveryFrame);
        } else {
            for (const char* s : {"remove_hair_1", "remove_hair_2", "skin_oil_1", "skin_oil_2"}) setSlotAlpha(s, 0);
            unschedule("ReduceStichEffect");
        }
    }
    // Both oils are cleared together, so testing one is enough to start arrival 26 after 0.4 s.
    if (slotAlpha("skin_oil_1") == 0)
        slot(21)->runAction(act::sequence({act::delay(0.4f), act::call([this] { ToolCome(26); })}));
}
