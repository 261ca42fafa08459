// Level 5 step frame: tray arrivals and departures, the pick and drop sounds, the step burst
// with its praise, the white flash with its view changes, the finale, and the small timed
// pieces the steps share.
#include <cstdio>
#include <vector>

#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/common/frame_animation.h"
#include "levels/school_boy/School_Boy_View.h"
#include "levels/school_boy/node_refs.h"

using eng::Vec2;
namespace act = eng::act;
using V = School_Boy_View;

// --- small pieces -------------------------------------------------------------------------

void V::after(float seconds, std::function<void()> fn) { runAction(act::sequence({act::delay(seconds), act::call(std::move(fn))})); }

// The steps share one sequence, so each delay counts from the end of the step before it, not from
// the call: later(0.6) followed by later(1.1) fires at 0.6 s and 1.7 s.
void V::layerChain(std::initializer_list<eng::Action*> steps) { runAction(act::sequence(steps)); }

// Only builds the action; nothing happens until the caller runs it or puts it into a sequence such
// as layerChain.
eng::Action* V::later(float seconds, std::function<void()> fn) {
    return act::sequence({act::delay(seconds), act::call(std::move(fn))});
}

eng::Action* V::flyHome(Vec2 to) { return act::easeBackInOut(act::moveTo(0.5f, to)); }

eng::Action* V::jump(Vec2 to, float height) { return act::jumpTo(0.5f, to, height, 1); }

eng::Action* V::showAfter(float seconds) { return act::sequence({act::delay(seconds), act::show()}); }

// LoopSoundId holds a single id, so a loop must be stopped before the next one starts, or stopLoop
// can no longer reach it.
void V::startLoop(const char* file) { LoopSoundId = eng::audio().play(file, true, 1.0f); }

// Also cuts off the last sound started by gatedSound, which shares LoopSoundId.
void V::stopLoop() { eng::audio().stop(LoopSoundId); }

// Can be called on every move of a drag: the delay running on SoundGateNode acts as the timer.
// With seconds = 0.5, calls within the next half second return without a sound.
void V::gatedSound(const char* file, float seconds) {
    if (SoundGateNode->runningActionCount() != 0) return;
    LoopSoundId = eng::audio().play(file, false, 1.0f);
    SoundGateNode->runAction(act::delay(seconds));
}

// Drops the pending delay so that the next gatedSound plays at once. The sound already playing is
// left alone; that is stopLoop's part.
void V::stopGate() { SoundGateNode->stopAllActions(); }

void V::panelShown() { ProgressPanel->setPosition(designToScreen(725, 612)); }

// Emptying the bar together with the parking lets the next rubbing step start from zero.
void V::panelParked() {
    ProgressPanel->setPosition(designToScreen(1225, 612));
    RubProgress->setPercentage(0);
}

// The result of findSlot is used unchecked, so the slot name must exist in that skeleton.
void V::setSlot(eng::SkeletonNode* skeleton, const char* slot, float alpha) { skeleton->findSlot(slot)->color.a = alpha; }

// The sum is not clamped here; callers that add on every move have to watch the limit themselves.
void V::addSlot(eng::SkeletonNode* skeleton, const char* slot, double amount) {
    float& a = skeleton->findSlot(slot)->color.a;
    a = static_cast<float>(static_cast<double>(a) + amount);
}

void V::addPercent(eng::ProgressBar* bar, double amount) {
    bar->setPercentage(static_cast<float>(static_cast<double>(bar->percentage()) + amount));
}

eng::Action* V::frames(const char* pattern, int first, int last, float perFrame) {
    return numberedFrames(pattern, first, last, perFrame);
}

// Counted from the call: tools home and hidden at 0.5 s, burst and departure at 0.6 s, ToolCome at
// 1.7 s, touch open again at 2.8 s when the arrival clears TouchLock. ToolHome is read at the
// call, so it must still hold the value of this step's pick. The offsets keep sprites that are
// dragged together at their distance from each other.
void V::finishTool(std::initializer_list<std::pair<eng::Sprite*, Vec2>> tools, eng::Sprite* tray, Vec2 burstAt, int out, int next) {
    for (auto [tool, offset] : tools) tool->runAction(act::sequence({flyHome(ToolHome + offset), act::hide()}));
    tray->runAction(showAfter(0.5f));
    layerChain({later(0.6f, [this, burstAt, out] {
                    // ToolEnd reads ToolState now, 0.6 s after the step ended, so the praise
                    // follows the code that is current at this moment.
                    ToolEnd(burstAt);
                    panelParked();
                    ToolOut(out);
                }),
                later(1.1f, [this, next] { ToolCome(next); })});
}

// Counted from the call: burst at 0.6 s, flash at 1.2 s, its view changes at 2.1 s, ToolCome at
// 2.7 s. The flash lasts 1.5 s, so the next tray starts to move just as the white is gone.
void V::finishStirring(eng::Sprite* spoon, Vec2 burstAt, int flash, int next) {
    stopGate();
    stopLoop();
    KitchenRubProgress->setPercentage(100);
    // The stirring spoons are hidden later, under the white, by rows 2 and 5 of kFlashRows.
    spoon->runAction(flyHome(ToolHome));   // it stays shown
    layerChain({later(0.6f, [this, burstAt] {
                    ToolEnd(burstAt);
                    KitchenProgressPanel->setPosition(designToScreen(1225, 612));
                    KitchenRubProgress->setPercentage(0);
                }),
                later(0.6f, [this, flash] { flash_effect_method(flash); }), later(1.5f, [this, next] { ToolCome(next); })});
}

// Call this before the tool is moved: the position read here becomes ToolHome, the place flyHome
// later returns the tool to.
void V::pickUp(int held, eng::Node* touched) {
    Tap_Sound();
    ToolState = held;
    TouchLock = 1;
    ToolHome = touched->position();
}

// --- arrivals -------------------------------------------------------------------------------

namespace {

using sbref::NodeOf;

// One row per ToolCome argument. Unused items have a null node and are skipped. Where placed is
// false, ToolCome does not use start and the node slides from wherever it stands.
struct Arrival {
    int k;
    struct Item { NodeOf node; Vec2 start; } items[4];
    bool placed;               // the nodes are set to their start before the slide
    NodeOf retextured;         // gets `texture` first, where given
    const char* texture;
    bool shown;                // made visible before the slide
    int hint;                  // OneWayHand row of the ArrivalHint
};

// clang-format off
constexpr Arrival kArrivals[] = {
    { 1, {{SB(SyringeThumb), {1200, 80}}, {SB(BottleBack), {1620, 98}}, {SB(BottleFront), {1620, 98}}}, false, nullptr, nullptr, false, 1},
    { 2, {{SB(XrayPanel), {1550, 75}}}, false, nullptr, nullptr, false, 4},
    { 3, {{SB(FirePanel), {1575, 112}}}, false, nullptr, nullptr, false, 5},
    { 4, {{SB(TweezerThumb), {1450, 80}}}, false, nullptr, nullptr, false, 6},
    { 5, {{SB(WaterGlassFull), {1657, 204}}, {SB(WaterGlass), {1657, 204}}}, true, SB(WaterGlass), "2_water_panel_mix_sb.png", false, 7},
    { 6, {{SB(PowderJar), {1611, 158}}, {SB(ScoopThumb), {1577, 255}}}, false, nullptr, nullptr, false, 7},
    { 7, {{SB(SpoonPanel), {1595, 105}}}, true, nullptr, nullptr, true, 7},
    { 8, {{SB(CreamBowlBack), {1475, 115}}, {SB(CreamBowlFront), {1475, 115}}, {SB(CreamBowlLiquid), {1475, 115}}, {SB(CreamSpoonThumb), {1535, 190}}}, false, nullptr, nullptr, false, 9},
    { 9, {{SB(MachinePanel), {1575, 75}}}, false, nullptr, nullptr, false, 20},
    {10, {{SB(SpongePanel), {1250, 75}}, {SB(SoapPanel), {1575, 100}}}, false, nullptr, nullptr, false, 12},
    {11, {{SB(ShowerPanel), {1450, 100}}}, true, nullptr, nullptr, false, 14},
    {12, {{SB(SpongePanel), {1450, 75}}}, true, nullptr, nullptr, false, 14},
    {13, {{SB(EyeBoxBack), {1400, 100}}, {SB(EyeBall[1]), {1390, 89}}, {SB(EyeBall[2]), {1436, 104}}, {SB(EyeBoxFront), {1400, 100}}}, false, nullptr, nullptr, false, 15},
    {14, {{SB(GlycerinPanel), {1657, 204}}}, false, nullptr, nullptr, false, 7},
    {15, {{SB(CreamPanel), {1657, 204}}}, false, nullptr, nullptr, false, 7},
    {16, {{SB(PlatePanel), {1384, 125}}, {SB(PlateLiquidPanel), {1384, 125}}}, false, nullptr, nullptr, false, 16},
    {17, {{SB(PastePlatePanel), {1450, 75}}, {SB(PasteOnPlate), {1450, 75}}, {SB(PasteSpoonPanel), {1505, 125}}}, false, nullptr, nullptr, false, 19},
    {18, {{SB(CutterPanel), {1450, 75}}}, false, nullptr, nullptr, false, 19},
    {19, {{SB(ShaperPanel), {1450, 75}}}, false, nullptr, nullptr, false, 19},
    {20, {{SB(PenPanel), {1450, 75}}}, false, nullptr, nullptr, false, 19},
    {21, {{SB(SprayPanel), {1450, 125}}}, false, nullptr, nullptr, false, 19},
    {22, {{SB(ScannerPanel), {1400, 75}}}, false, nullptr, nullptr, false, 21},
};

// These k values are ToolOut's own numbering and do not match the arrivals: the cream bowl arrives
// with 8 and leaves with 7. The sponge and the soap arrive together with 10 but leave separately
// with 9 and 8.
struct Departure {
    int k;
    NodeOf nodes[4];
    float dx;
};

// The soap alone goes back to the right. A tray that came to rest at x 450 ends at -550 on the
// usual way out to the left.
constexpr Departure kDepartures[] = {
    { 1, {SB(SyringeThumb), SB(BottleBack), SB(BottleFront)}, -1000},
    { 2, {SB(XrayPanel)}, -1000},
    { 3, {SB(FirePanel)}, -1000},
    { 4, {SB(TweezerThumb)}, -1000},
    { 5, {SB(WaterGlassFull), SB(WaterGlass)}, -1000},
    { 6, {SB(PowderJar), SB(ScoopThumb)}, -1000},
    { 7, {SB(CreamBowlBack), SB(CreamBowlFront), SB(CreamBowlLiquid), SB(CreamSpoonThumb)}, -1000},
    { 8, {SB(SoapPanel)}, +1000},
    { 9, {SB(SpongePanel)}, -1000},
    {10, {SB(ShowerPanel)}, -1000},
    {11, {SB(EyeBoxBack), SB(EyeBoxFront)}, -1000},
    {12, {SB(GlycerinPanel)}, -1000},
    {13, {SB(CreamPanel)}, -1000},
    {14, {SB(PastePlatePanel), SB(PasteOnPlate), SB(PasteSpoonPanel)}, -1000},
    {15, {SB(CutterPanel)}, -1000},
    {16, {SB(ShaperPanel)}, -1000},
    {17, {SB(PenPanel)}, -1000},
    {18, {SB(SprayPanel)}, -1000},
};
// clang-format on

eng::Action* slideBy(float dx) { return act::easeBackInOut(act::moveBy(1, designToScreen(Vec2{dx, 0}))); }

}  // namespace

// TouchLock is cleared only through a row found in kArrivals. With an unknown k the sound plays,
// but nothing slides, no hint comes and the lock stays as it was.
void V::ToolCome(int k) {
    eng::audio().play("tool_come.mp3", false, 1.0f);
    const Arrival* row = nullptr;
    for (const auto& a : kArrivals)
        if (a.k == k) row = &a;
    if (!row) return;
    // The cast relies on the table: a node named in retextured has to be a Sprite, and its row
    // must give a texture too.
    if (row->retextured) static_cast<eng::Sprite*>(row->retextured(*this))->setTexture(row->texture);
    for (const auto& item : row->items) {
        if (!item.node) continue;
        eng::Node* n = item.node(*this);
        // The slide is relative, so a tool that comes a second time must be set back first. The
        // sponge rests at x 250 after arrival 10 and goes to -750 with departure 9; arrival 12
        // puts it at 1450, and it stops at 450 instead of sliding further left.
        if (row->placed) n->setPosition(designToScreen(item.start));
        if (row->shown) n->setVisible(true);
        n->runAction(slideBy(-1000));
    }
    const int hint = row->hint;
    // The slide takes 1 s. Opening touch only after it matters because pickUp stores the tool's
    // position as its home, and a pick in mid-slide would store a point on the way.
    after(1.1f, [this, hint] {   // ArrivalHint
        OneWayHand(hint);
        TouchLock = 0;
    });
}

// Nodes are only moved away, not hidden, and neither ToolState nor TouchLock changes. An unknown k
// gives just the sound.
void V::ToolOut(int k) {
    eng::audio().play("tool_back.mp3", false, 1.0f);
    for (const auto& d : kDepartures) {
        if (d.k != k) continue;
        for (NodeOf node : d.nodes)
            if (node) node(*this)->runAction(slideBy(d.dx));
    }
}

// --- pick and drop sounds ------------------------------------------------------------------

void V::Tap_Sound() {
    HideOneWayHand();
    eng::audio().play("button_touch.mp3", false, 1.0f);
}

// Runs on each pick through Tap_Sound. The actions are stopped first, since a hint still running
// would go on changing the hand after it was made transparent and parked.
void V::HideOneWayHand() {
    HintHand->stopAllActions();
    HintHand->setOpacity(0);
    HintHand->setPosition(designToScreen(ParkPosition));
}

void V::Tool_Return_Sound() { eng::audio().play("ToolsBack.mp3", false, 1.0f); }

void V::Intersects_Sound() {
    eng::audio().play("bubble_pop.mp3", false, 1.0f);
    eng::audio().play("jumping.mp3", false, 1.0f);
}

// --- burst and praise --------------------------------------------------------------------------

void V::ToolEnd(Vec2 at) {
    // Both draws come first, in this order, whichever praise is played.
    const int a = eng::randomInt(1, 10);
    // Below state 62 the praise is taken by b, from 62 on by a; the magical sound goes by a in
    // both cases. With a = 7 and b = 3, state 61 plays horror_appreciation_3 and magical_sound_7,
    // state 62 plays appreciation_sound_7 and magical_sound_7.
    const int b = eng::randomInt(1, 5);
    BurstParticle = eng::ParticleSystem::create("All_tool_final_vq.plist");
    // Used as given, so the caller passes a point already converted by designToScreen.
    BurstParticle->setPosition(at);
    BurstParticle->setScale(designScale(1));
    BurstParticle->setDuration(0.5f);
    addChild(BurstParticle, 10);
    char name[64];
    if (ToolState < 62)
        std::snprintf(name, sizeof name, "horror_appreciation_%d.mp3", b);
    else
        std::snprintf(name, sizeof name, "appreciation_sound_%d.mp3", a);
    eng::audio().play(name, false, 1.0f);
    std::snprintf(name, sizeof name, "magical_sound_%d.mp3", a);
    eng::audio().play(name, false, 1.0f);
}

void V::ViewCompleteParticle() {
    FinaleParticle = eng::ParticleSystem::create("View_End.plist");
    FinaleParticle->setPosition(designToScreen(384, 512));
    FinaleParticle->setScale(designScale(1), designScale(1));
    FinaleParticle->setDuration(2);
    // Order 101 puts the finale above the step bursts, which are added at 10.
    addChild(FinaleParticle, 101);
    eng::audio().play("cheer.mp3", false, 1.0f);
    // Without a coin panel (its set-up failed) there is no Next to bring in.
    if (coin_panal_School_Boy_View) coin_panal_School_Boy_View->Enter_Next_Btn();
}

// --- white flash ---------------------------------------------------------------------------------

namespace {

struct FlashChange {
    NodeOf node;
    bool show;
};

// The list ends at the first null node or after ten entries; row 3 fills all ten. hookAt counts
// from 0, so the 1 in row 6 means the change that shows BoySkeleton.
struct FlashRow {
    int k;
    FlashChange changes[10];             // each 0.9 s into the flash
    int hookAt;                          // the change after which hook runs, -1 for none
    void (*hook)(V&);
};

// Hook of flash 3: the wounds and the paste vanish by alpha while the machine is hidden, and the
// after-machine cream appears in their place.
void curedLook(V& v) {
    for (const char* slot : {"red_line", "red_line2", "red_line3", "red_drop", "red_drop2", "red_drop3", "green_line",
                             "green_line2", "green_line3", "green_line4", "green_drop", "green_drop2", "green_drop3",
                             "green_drop4", "eye_liquide", "eye_drop", "10.cream_paste_2", "10.cream_paste_1", "mind"})
        v.setSlot(v.ZombieSkeleton, slot, 0);
    v.setSlot(v.ZombieSkeleton, "11.after_machine_cream", 1);
    v.ZombieSkeleton->setAnimation(0, "normal_animation", true);
}

// Only the slot "body" turns transparent; the zombie skeleton node itself stays visible.
void zombieBodyOff(V& v) { v.setSlot(v.ZombieSkeleton, "body", 0); }

// clang-format off
constexpr FlashRow kFlashRows[] = {
    {1, {{SB(KitchenLayer), true}}, -1, nullptr},
    {2, {{SB(KitchenLayer), false}, {SB(MixBowlBack), false}, {SB(MixBowlFront), false}, {SB(MixWater), false}, {SB(StirSpoon), false}}, -1, nullptr},
    {3, {{SB(MachineLight), false}, {SB(SmallReadoutLabel), false}, {SB(Wire[1]), false}, {SB(DegreeDotLabel), false}, {SB(Wire[2]), false},
         {SB(DegreeCLabel), false}, {SB(Wire[3]), false}, {SB(TemperatureLabel), false}, {SB(Machine), false}, {SB(MachineButton), false}}, 0, &curedLook},
    {4, {{SB(KitchenLayer), true}, {SB(MixPlate), true}, {SB(PlateFlour), true}}, -1, nullptr},
    {5, {{SB(KitchenLayer), true}, {SB(MixPlate), false}, {SB(PlateMixture), false}, {SB(PlateStirSpoon), false}, {SB(OvenBack), true}, {SB(OvenDoor), true}}, -1, nullptr},
    {6, {{SB(KitchenLayer), false}, {SB(BoySkeleton), true}}, 1, &zombieBodyOff},
};
// clang-format on

}  // namespace

// The white is full from 0.7 s to 1.0 s and gone at 1.5 s. The changes come at 0.9 s, inside that
// window, so the switch of view is not seen; altering one of these times means checking the
// others.
void V::flash_effect_method(int k) {
    WhiteFlash->runAction(act::sequence({act::delay(0.2f), act::fadeTo(0.5f, 255), act::delay(0.3f), act::fadeTo(0.5f, 0)}));
    // Starts at once, not with the swap at 0.9 s.
    if (k == 6) ZombieSkeleton->setAnimation(0, "normal_animation", true);
    for (const auto& row : kFlashRows) {
        if (row.k != k) continue;
        // The index test has to come first: row 3 has no null entry to stop at, and the loop would
        // read past the array.
        for (int i = 0; i < 10 && row.changes[i].node; ++i) {
            eng::Node* n = row.changes[i].node(*this);
            auto* change = row.changes[i].show ? act::show() : act::hide();
            if (i == row.hookAt) {
                auto* hook = row.hook;
                // Sharing the node's sequence makes the hook run right after this change. Changes
                // on the other nodes have sequences of their own, so a hook should not depend on
                // their order.
                n->runAction(act::sequence({act::delay(0.9f), change, act::call([this, hook] { hook(*this); })}));
            } else {
                n->runAction(act::sequence({act::delay(0.9f), change}));
            }
        }
    }
}

// --- the x-ray drawing, as the lens step does it on every move ------------------------------

void V::visit_xray() {
    // The picture must be visible while it is drawn into the canvas, and is hidden again
    // afterwards so that only the canvas copy shows.
    XrayPicture->setVisible(true);
    XrayCanvas->begin();
    XrayCanvas->draw(XrayPicture);
    XrayCanvas->end();
    XrayPicture->setVisible(false);
}
