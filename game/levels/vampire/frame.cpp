// Level 7 frame: the arrival table and ToolCome, the step burst, the white flash, the finale,
// and the small timed pieces the stages share.
#include <cstdio>

#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/vampire/Vampire_Ghost_View.h"

using eng::Vec2;
namespace act = eng::act;
using V = Vampire_Ghost_View;

// clang-format off
const V::Arrival V::kArrivals[] = {
    // stage ready magic  hits   tool              dx     extra                   after  tap    hint from    to
    { 2,  1, false, false, &V::HammerThumb,    -1000, nullptr,                false, false, {622, 79},  {368, 340}},
    { 3,  3, false, false, nullptr,                0, nullptr,                false, true,  {429, 595}, {}},
    { 4,  4, false, false, &V::CrossThumb,     -1000, nullptr,                false, false, {622, 79},  {368, 340}},
    { 5,  6, false, false, &V::InjectionThumb, -1000, &V::ArriveVampire,      false, false, {579, 100}, {589, 507}},
    { 6,  8, false, false, &V::EyeDropper,     -1000, &V::ArriveEyes,         true,  false, {579, 100}, {468, 637}},
    { 7, 10, false, false, &V::HairGelThumb,   -1000, nullptr,                false, false, {579, 100}, {398, 771}},
    { 8, 12, false, false, &V::CombThumb,      -1000, nullptr,                false, false, {579, 100}, {398, 771}},
    { 9, 14, false, true,  &V::Handpiece,      -1000, &V::ArriveTeeth,        false, false, {681, 100}, {566, 565}},
    {10, 16, false, true,  &V::Toothbrush,     -1000, nullptr,                false, false, {681, 100}, {566, 565}},
    {11, 18, false, true,  &V::WaterSpray,     -1000, nullptr,                false, false, {681, 100}, {566, 565}},
    {12, 20, false, true,  &V::ToothCutter,    -1000, &V::ArriveFangArrows,   false, false, {681, 100}, {566, 565}},
    {13, 22, false, true,  &V::ToothShaper,    -1000, &V::ArriveFangArrows,   false, false, {681, 100}, {566, 565}},
    {14, 24, false, false, &V::CameraThumb,    -1000, &V::ArriveCamera,       false, false, {619, 89},  {373, 499}},
    {15, 26, false, false, nullptr,                0, nullptr,                false, true,  {407, 57},  {}},
    {16, 27, false, false, nullptr,                0, nullptr,                false, true,  {407, 57},  {}},
    {17, 28, false, true,  &V::Scalpel,        -1000, &V::ArriveScalpel,      false, false, {681, 100}, {502, 673}},
    {18, 30, false, true,  &V::Cotton,         -1000, nullptr,                false, false, {681, 100}, {502, 673}},
    {19, 32, false, false, &V::TPowderJar,     +1000, &V::ArriveEarMaking,    false, false, {219, 472}, {539, 372}},
    {20, 34, false, false, &V::VPowderJar,     +1000, nullptr,                false, false, {219, 472}, {539, 372}},
    {21, 36, false, false, &V::OilThumb,       +1000, nullptr,                false, false, {219, 472}, {539, 372}},
    {22, 38, false, false, nullptr,                0, nullptr,                false, false, {612, 129}, {605, 337}},
    {23, 40, false, false, nullptr,                0, nullptr,                false, false, {578, 323}, {195, 250}},
    {24, 42, true,  false, &V::BottleBack,     -1000, &V::ArriveNewEars,      false, false, {590, 70},  {636, 251}},
    {25, 44, false, false, nullptr,                0, &V::ArriveFaceInjection, false, false, {635, 287}, {458, 525}},
};
// clang-format on

namespace {

// Nodes that slide in with a stage's tool, the same 1 s move without a sound of their own.
struct SilentSlide {
    // ToolCome compares this with the arriving stage. Several rows may name the same stage,
    // because each row moves one node.
    int stage;
    V::NodeOf node;
};
// BottleBack comes in through the arrival table and brings the sound. These two start at the same
// moment with the same dx, so the three nodes keep their places relative to each other.
constexpr SilentSlide kSilentSlides[] = {{24, &V::BottleFront}, {24, &V::EmptySyringe}};

}  // namespace

// Gives a pointer into the static table, or null when the stage has no row. Stage 1 has none,
// because ToolCome handles the smoke before looking here. The rows cover 2 to 25 without a gap,
// which is what lets ToolCome dereference the result unchecked.
const V::Arrival* V::arrivalOf(int stage) {
    for (const auto& a : kArrivals)
        if (a.stage == stage) return &a;
    return nullptr;
}

// --- small pieces --------------------------------------------------------------------------

void V::SlideSound() { playOnce("MacroTool_Come.mp3"); }

// Only builds the action; the caller has to run it or put it in a sequence. The move is relative,
// so the end point depends on where the tool stands when the slide starts, and tools that must
// leave from ToolHome are moved there first. With sound on, the spawn still lasts the 1 s of the
// move.
eng::Action* V::slide(float dx, bool sound) {
    eng::Action* move = act::easeBackInOut(act::moveBy(1.0f, designToScreen(Vec2{dx, 0})));
    if (!sound) return move;
    return act::spawn({act::call([this] { SlideSound(); }), move});
}

// The carrier decides what can cancel the timer. Without one it runs on RoomBackground, where it
// makes gateIdle false while pending and is dropped by the stopAllActions in teethCleaned. Passing
// this as the carrier avoids both.
void V::after(float seconds, std::function<void()> fn, eng::Node* carrier) {
    (carrier ? carrier : RoomBackground)->runAction(act::sequence({act::delay(seconds), act::call(std::move(fn))}));
}

void V::scheduleFlash(float delay) {
    scheduleOnce("flashEffect", [this](float dt) { flashEffect(dt); }, delay);
}

void V::playOnce(const char* file) { eng::audio().play(file, false, 1.0f); }

// LoopSoundId holds the latest tool or stage sound, including ones played once, such as the drill.
// Starting another overwrites the id, so a real loop must be stopped first or it can no longer be
// reached from here.
void V::stopLoop() { eng::audio().stop(LoopSoundId); }

// Slot alpha runs from 0 to 1, unlike node opacity, which runs from 0 to 255. The slot is used
// unchecked, so the name must exist in the skeleton.
void V::setSlot(const char* slot, float alpha) { VampireSkeleton->findSlot(slot)->color.a = alpha; }

// The gate keeps a tool's sound from restarting on every move. It is open when RoomBackground runs
// no action, and a tool that starts a sound closes it with gateWait.
bool V::gateIdle() const { return RoomBackground->runningActionCount() == 0; }

// An empty delay serves as the busy mark: 2.04 s for the drill means that moves within that time
// find the gate closed and start no second sound.
void V::gateWait(float seconds) { RoomBackground->runAction(act::delay(seconds)); }

void V::addBar(double amount) {
    RubProgress->setPercentage(static_cast<float>(static_cast<double>(RubProgress->percentage()) + amount));
}

// Compares rectangles without looking at visibility, which is why hidden nodes such as
// FingerCollider can serve as targets.
bool V::hits(eng::Node* a, eng::Node* b) const { return a->boundingBox().intersects(b->boundingBox()); }

// Call this after the tool has been moved to the touch point, since the probe takes its place from
// the tool's current position. The offset is in design units.
void V::placeCollider(eng::Node* tool, float scale, Vec2 offset) {
    FingerCollider->setVisible(false);
    FingerCollider->setScale(scale);
    FingerCollider->setPosition(tool->position() + designToScreen(offset));
}

// Expands the pattern for first to last, both included, so the pattern needs exactly one integer
// field. It also gives the slot its tag, 7000 plus the slot number, which loopFrames uses to find
// a running copy.
eng::Action* V::frames(AnimSlot slot, const char* pattern, int first, int last, float perFrame) {
    std::vector<std::string> names;
    char buf[96];
    for (int n = first; n <= last; ++n) {
        std::snprintf(buf, sizeof buf, pattern, n);
        names.emplace_back(buf);
    }
    ToolAnimation[slot] = names;
    ToolAnimate[slot] = 7000 + slot;
    return act::animate(names, perFrame);
}

void V::loopFrames(eng::Sprite* tool, AnimSlot slot, const char* pattern, int count) {
    // One endless copy per tool: a new copy on every working move would pile up without end.
    if (ToolAnimate[slot] != 0 && tool->actionByTag(ToolAnimate[slot])) return;
    eng::Action* forever = act::repeatForever(frames(slot, pattern, 1, count, 0.2f));
    // The tag is read after frames has run, because that call sets it. On a tool's first use the
    // slot may still hold 0 before this point.
    forever->setTag(ToolAnimate[slot]);
    tool->runAction(forever);
}

// Gives the tool back to the player after a partial success. Running on this keeps the timer clear
// of the sound gate.
void V::rearm(float delay, int ready) {
    after(delay, [this, ready] {
        TouchLock = 0;
        ToolState = ready;
    }, this);
}

// --- arrival -------------------------------------------------------------------------------

void V::ToolCome(float stage) {
    int n = 0;
    // The stage comes as a float, so it is matched against whole numbers. Anything else, such as
    // 2.5 or 26, leaves n at 0 and nothing happens.
    for (int k = 1; k <= 25; ++k)
        if (stage == static_cast<float>(k)) n = k;
    if (n == 0) return;
    if (n == 1) {
        SmokeParticle->runAction(act::sequence({act::show(), act::delay(5.0f), act::hide(),
                                                act::call([this] { ToolCome(2); })}));
        return;
    }
    const Arrival& a = *arrivalOf(n);
    if (a.magicFirst) {
        // The panel may have failed to build; the arrival goes on without the music switch.
        if (coin_Vampire_Ghost_View) coin_Vampire_Ghost_View->Change_Sound();
        common17 = 1;
    }
    // Input opens at once, while the tool is still on its 1 s slide. The hint waits 1.1 s, so the
    // hand sets off after the tool has arrived.
    TouchLock = 0;
    ToolState = a.ready;
    // Earlier stages leave HitCount at 1000 when they finish, so stages that count targets have to
    // start again from 0.
    if (a.resetHits) HitCount = 0;
    if (a.extra && !a.extraAfterHint) (this->*a.extra)();
    if (a.tool) (this->*a.tool)->runAction(slide(a.dx));
    for (const auto& s : kSilentSlides)
        if (s.stage == n) (this->*s.node)->runAction(slide(a.dx, false));
    if (a.tap)
        TapEffect(a.from, 0.7f, 0.8f, -1, 0);
    else
        OneWayMove(a.from, a.to, 0, 1.1f, 0.8f, -1);
    if (a.extra && a.extraAfterHint) (this->*a.extra)();
}

void V::ToolOut(float) {}

void V::Tap_Sound() { playOnce("touch_.mp3"); }

// --- burst, flash, finale ---------------------------------------------------------------------

void V::ToolEnd(Vec2 point) {
    // Both draws come first, in this order.
    const int p = eng::randomInt(1, 5);
    const int m = eng::randomInt(1, 10);
    // The member is overwritten on each burst and refers to the newest one only. The point must
    // already be in screen coordinates.
    StepBurstParticle = eng::ParticleSystem::create("clean.plist");
    StepBurstParticle->setPosition(point);
    StepBurstParticle->setScale(1);
    addChild(StepBurstParticle, 10);
    char name[64];
    std::snprintf(name, sizeof name, "horror_appreciation_%d.mp3", p);
    playOnce(name);
    std::snprintf(name, sizeof name, "magical_sound_%d.mp3", m);
    playOnce(name);
}

// From the call, the screen starts to whiten at 0.2 s, is fully white from 0.7 to 1.0 s and is
// clear again at 1.5 s. Stage changes are timed against these numbers.
void V::flashEffect(float) {
    WhiteFlash->runAction(act::sequence({act::delay(0.2f), act::fadeTo(0.5f, 255), act::delay(0.3f), act::fadeTo(0.5f, 0)}));
}

void V::ViewCompleteParticle(float) {
    FinaleParticle = eng::ParticleSystem::create("View_End.plist");
    FinaleParticle->setPosition(designToScreen(Vec2{493, 320}));
    FinaleParticle->setScale(1, 1);
    FinaleParticle->setDuration(5);
    addChild(FinaleParticle, 10);
    playOnce("Claping.mp3");
    playOnce("cheer.mp3");
    // The last level shows no Next: the view stays until the player leaves with Home.
}
