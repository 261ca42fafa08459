// Level 3 step frame: the tool table, arrivals (with the make-up carousel), departures, the
// input gate, the step burst, the praise voice, the progress panel and the timed helpers.
#include <cstdio>
#include <string>
#include <vector>

#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/bride/Bridal_View.h"

using eng::Vec2;
namespace act = eng::act;

// The unary plus turns the captureless lambda into a plain function pointer, the type SpriteOf
// asks for. The static tables exist before any scene does, so they store a getter that reads the
// member when called, not a sprite pointer that would still be null.
#define BV_SPRITE(expr) +[](Bridal_View& v) -> eng::Sprite* { return v.expr; }

// Tool k: 10k + 1 ready, 10k + 2 held; the second phases of tools 1, 8, 12 and the tap of 16.
const Bridal_View::ToolRow Bridal_View::kToolTable[] = {
    {11, 12, BV_SPRITE(VaccineSyringe), "vaccine_bottel_injection_01bgv.png", false, 13},
    {13, 14, BV_SPRITE(VaccineSyringe), nullptr, false, 21},
    {21, 22, BV_SPRITE(ScissorsTool), "scissors_use_02bgv.png", false, 31},
    {31, 32, BV_SPRITE(TweezerTool), "tweezer_use_downbgv.png", false, 41},
    {41, 42, BV_SPRITE(NeedleTool), "needel_usebgv.png", false, 51},
    {51, 52, BV_SPRITE(NoseCreamTool), "nose_cream_usebgv.png", false, 61},
    {61, 62, BV_SPRITE(SprayTool), "spray_bottel_usebgv.png", false, 71},
    {71, 72, BV_SPRITE(CottonTool), nullptr, true, 81},
    {81, 82, BV_SPRITE(PowderScoop), nullptr, false, 83},
    {83, 84, BV_SPRITE(PowderScoop), nullptr, false, 91},
    {91, 92, BV_SPRITE(CreamTube), "making_cream_usebgv.png", false, 101},
    {101, 102, BV_SPRITE(WaterJug), "water_jug_use_01bgv.png", false, 111},
    {111, 112, BV_SPRITE(GlycerinTool), "glycerin_usebgv.png", false, 121},
    {121, 122, BV_SPRITE(MixSpoon), nullptr, false, 123},
    {123, 124, BV_SPRITE(MixSpoon), nullptr, true, 131},
    {131, 132, BV_SPRITE(CreamBowl[2]), nullptr, true, 141},
    {141, 142, BV_SPRITE(SharpenerTool), "sharpener_usebgv.png", true, 151},
    {151, 152, BV_SPRITE(DrillTool), "drilling_usebgv.png", true, 161},
    {161, 162, BV_SPRITE(BloodBottleTool), nullptr, false, 163},
    {163, 0, BV_SPRITE(BloodBottlePart[2]), nullptr, false, 171},
    {171, 172, BV_SPRITE(InjectionTool), "injection_use_01bgv.png", false, 181},
    {181, 182, BV_SPRITE(DressTool), nullptr, false, 191},
    {191, 192, BV_SPRITE(HairTool), nullptr, false, 201},
    {201, 202, BV_SPRITE(LipstickTool), nullptr, false, 211},
    {211, 212, BV_SPRITE(EarringTool), nullptr, false, 221},
    {221, 222, BV_SPRITE(BlushTool), "blush123bgv.png", false, 231},
    {231, 232, BV_SPRITE(NecklaceTool), nullptr, false, 241},
    {241, 242, BV_SPRITE(EyeLashTool), nullptr, false, 251},
    {251, 252, BV_SPRITE(EyeShadowTool), "EyeMakeup123bgv.png", false, 261},
};
// The header declares the array without a size, so the count can only be taken here, where the
// table is complete: 25 tools plus the extra phases 13, 83, 123 and 163 give 29 rows.
const int Bridal_View::kToolRows = sizeof(kToolTable) / sizeof(kToolTable[0]);

// Ready codes are unique, so the first match is the only one: 83 gives the filled scoop, held as
// 84 and followed by 91. Held codes such as 12, and the closing code 261, give null.
const Bridal_View::ToolRow* Bridal_View::rowByReady(int code) {
    for (const auto& r : kToolTable)
        if (r.ready == code) return &r;
    return nullptr;
}

const Bridal_View::ToolRow* Bridal_View::rowByHeld(int code) {
    // The tap row 163 stores 0 in its held field. Without this guard a lookup of code 0 would
    // return that row as if the blood bottle were being dragged.
    if (code == 0) return nullptr;
    for (const auto& r : kToolTable)
        if (r.held == code) return &r;
    return nullptr;
}

// Arrivals. Tools 1 to 19 slide by an offset in 1 s (back eased in and out); tools 20 to 25
// move the carousel row one slot left with plain 0.5 s moves to fixed points.
struct BridalViewTables {
    // One arrival, read by ToolCome. sprites and moves are paired by index, and the flag decides
    // whether a move is a raw offset or a design point still to be converted.
    struct ArrivalRow {
        int tool;
        bool carousel;                 // moveTo points in 0.5 s instead of offsets in 1 s
        // Entries left out of a row become null, and ToolCome stops at the first null, so a row
        // must not have a gap between its sprites.
        Bridal_View::SpriteOf sprites[4];
        Vec2 moves[4];                 // offsets, or carousel points
        void (Bridal_View::*extra)();  // the "also on arrival" column
    };
    static const ArrivalRow kArrivals[];
    static const ArrivalRow* arrival(int tool);
};
using ArrivalRow = BridalViewTables::ArrivalRow;

// The lipstick shows how offsets and points join up: row 19 slides it by -1000 to its place at x
// 384, row 20 moves it to 168.498 and row 21 to -131.502, past the left edge. From row 20 on the
// tool whose turn it is stands leftmost among those still on stage, and row 25 centres the last
// one at 384.
const ArrivalRow BridalViewTables::kArrivals[] = {
    {1, false, {BV_SPRITE(VaccineSyringe), BV_SPRITE(VaccineBottleBack), BV_SPRITE(VaccineBottleFront)},
     {{0, 1000}, {0, 1000}, {0, 1000}}, nullptr},
    {2, false, {BV_SPRITE(ScissorsTool)}, {{0, 1000}}, nullptr},
    {3, false, {BV_SPRITE(TweezerTool), BV_SPRITE(TweezerUpper)}, {{0, 1000}, {0, 1000}}, nullptr},
    {4, false, {BV_SPRITE(NeedleTool)}, {{0, 1000}}, nullptr},
    {5, false, {BV_SPRITE(NoseCreamTool)}, {{0, 1000}}, nullptr},
    {6, false, {BV_SPRITE(SprayTool)}, {{0, 1000}}, &Bridal_View::Arrive_Spray},
    {7, false, {BV_SPRITE(CottonTool)}, {{0, 1000}}, nullptr},
    {8, false, {BV_SPRITE(PowderBox), BV_SPRITE(PowderScoop)}, {{-1000, 0}, {-1000, 0}}, &Bridal_View::Arrive_Powder},
    {9, false, {BV_SPRITE(CreamTube)}, {{-1000, 0}}, nullptr},
    {10, false, {BV_SPRITE(WaterJug)}, {{-1000, 0}}, nullptr},
    {11, false, {BV_SPRITE(GlycerinTool)}, {{-1000, 0}}, nullptr},
    {12, false, {BV_SPRITE(MixSpoon)}, {{-1000, 0}}, nullptr},
    {13, false, {BV_SPRITE(CreamBowl[1]), BV_SPRITE(CreamBowl[2])}, {{0, 1000}, {0, 1000}}, &Bridal_View::Arrive_SkinCream},
    {14, false, {BV_SPRITE(SharpenerTool)}, {{0, 1000}}, &Bridal_View::Arrive_Sharpener},
    {15, false, {BV_SPRITE(DrillTool)}, {{0, 1000}}, &Bridal_View::Arrive_Drill},
    {16, false, {BV_SPRITE(BloodBottleTool)}, {{0, 1000}}, nullptr},
    {17, false, {BV_SPRITE(InjectionTool)}, {{0, 1000}}, nullptr},
    {18, false, {BV_SPRITE(DressTool)}, {{0, 1000}}, nullptr},
    {19, false, {BV_SPRITE(HairTool), BV_SPRITE(LipstickTool), BV_SPRITE(EarringTool)},
     {{-1000, 0}, {-1000, 0}, {-1000, 0}}, nullptr},
    {20, true, {BV_SPRITE(LipstickTool), BV_SPRITE(EarringTool), BV_SPRITE(BlushTool)},
     {{168.498f, 66.274f}, {384, 102.617f}, {619.296f, 88.009f}}, nullptr},
    {21, true, {BV_SPRITE(LipstickTool), BV_SPRITE(EarringTool), BV_SPRITE(BlushTool), BV_SPRITE(NecklaceTool)},
     {{-131.502f, 66.274f}, {182.667f, 102.617f}, {384, 88.009f}, {593.24f, 130.154f}}, nullptr},
    {22, true, {BV_SPRITE(BlushTool), BV_SPRITE(NecklaceTool), BV_SPRITE(EyeLashTool)},
     {{185.603f, 88.009f}, {384, 130.154f}, {562.717f, 99.23f}}, nullptr},
    {23, true, {BV_SPRITE(BlushTool), BV_SPRITE(NecklaceTool), BV_SPRITE(EyeLashTool), BV_SPRITE(EyeShadowTool)},
     {{-300, 88.009f}, {191.747f, 130.154f}, {384, 99.23f}, {593.825f, 87.599f}}, nullptr},
    {24, true, {BV_SPRITE(NecklaceTool), BV_SPRITE(EyeLashTool), BV_SPRITE(EyeShadowTool)},
     {{-300, 130.154f}, {254.402f, 99.23f}, {510.858f, 87.599f}}, nullptr},
    {25, true, {BV_SPRITE(EyeLashTool), BV_SPRITE(EyeShadowTool)}, {{-300, 99.23f}, {384, 87.599f}}, nullptr},
};

// Gives null for a number outside 1 to 25, which ToolCome treats as nothing to bring in.
const ArrivalRow* BridalViewTables::arrival(int tool) {
    for (const auto& r : kArrivals)
        if (r.tool == tool) return &r;
    return nullptr;
}

// --- small helpers ---------------------------------------------------------------------------

void Bridal_View::after(float seconds, std::function<void()> fn) {
    // The delay runs on the layer, not on a sprite, so stopping the actions of a tool or a hint
    // does not cancel the callback.
    runAction(act::sequence({act::delay(seconds), act::call(std::move(fn))}));
}

void Bridal_View::park(eng::Sprite* s) {
    if (!s) return;
    // Stopped first, because a move or fade still running would otherwise go on changing the
    // position and opacity set below. Scale and visibility are left as they are.
    s->stopAllActions();
    s->setOpacity(0);
    s->setPosition(ParkPosition);
}

void Bridal_View::requestUnlock(float seconds) {
    // All requests share one key, so the latest one decides when touch_manage sets TouchLock back
    // to 0, even if it asks for a shorter wait than the one before.
    scheduleOnce("touch_manage", [this](float dt) { touch_manage(dt); }, seconds);
}

void Bridal_View::addRub(double amount) {
    // The bar is a 32-bit float; the game adds in double and stores back, and the step
    // thresholds come from that rounding (the 221st rub gives 90.204).
    RubProgress->setPercentage(static_cast<float>(static_cast<double>(RubProgress->percentage()) + amount));
}

// Both ends are included: 90.204 counts as done, 95.5 does not. An increment above 5 could jump
// over the window, for example from 89 to 96, so rub amounts have to stay well below that.
bool Bridal_View::barInWindow() const {
    double p = RubProgress->percentage();
    return p >= 90 && p <= 95;
}

// Plain box against box, regardless of the drawn shape or of visibility, which is why hidden
// markers work as targets.
bool Bridal_View::colliderHits(eng::Node* target) const {
    return FingerCollider->boundingBox().intersects(target->boundingBox());
}

void Bridal_View::playOnce(const char* file) { eng::audio().play(file, false, 1.0f); }

void Bridal_View::rubSound(const char* file, float seconds) {
    // Drag handlers can call this on every move; the delay running on the gate node lets one sound
    // start per interval. With seconds at 1, sixty calls within that second still play the file
    // once.
    if (SoundGateNode->runningActionCount() != 0) return;
    // The id is kept so that stopLoopSound can cut the sound short. A later start overwrites it,
    // so only the latest sound can be stopped this way.
    LoopSoundId = eng::audio().play(file, false, 1.0f);
    SoundGateNode->runAction(act::delay(seconds));
}

// Ends the sound but leaves the gate's delay running, so rubbing again at once stays silent until
// that delay is over.
void Bridal_View::stopLoopSound() { eng::audio().stop(LoopSoundId); }

// Alpha runs from 0 to 1 here, unlike sprite opacity with its 0 to 255. The slot name must exist
// in the skeleton.
void Bridal_View::setSlotAlpha(const char* slot, float a) { BrideSkeleton->findSlot(slot)->color.a = a; }

// --- arrival and departure ---------------------------------------------------------------------

void Bridal_View::ToolCome(int tool) {
    // Clears the hand and the first arrow, so that a hint for the previous tool does not linger
    // while the next one slides in.
    park(HintHand);
    park(ArrowHand[1]);
    playOnce("MacroTool_Come.mp3");
    const ArrivalRow* row = BridalViewTables::arrival(tool);
    // For an unknown number the hints are parked and the sound has played, but no hint follows and
    // no unlock is requested.
    if (!row) return;
    // Runs before any slide starts, so counters and markers are reset by the time the tool can be
    // used.
    if (row->extra) (this->*row->extra)();
    for (int i = 0; i < 4 && row->sprites[i]; ++i) {
        eng::Sprite* s = row->sprites[i](*this);
        // Carousel points are absolute and converted, so repeating such a row does no harm to the
        // layout. The other rows add a raw offset to the current position, which must be the
        // waiting point from init; a second call would push the tool another 1000 too far.
        if (row->carousel)
            s->runAction(act::moveTo(0.5f, designToScreen(row->moves[i])));
        else
            s->runAction(act::easeBackInOut(act::moveBy(1.0f, row->moves[i])));
    }
    // The hint begins the moment the slide ends. tool is captured by value because the closure
    // outlives this call.
    after(row->carousel ? 0.5f : 1.0f, [this, tool] { OneWayHand(tool); });
    // Input opens a little after the arrival: 0.2 s later for the carousel (0.7 against 0.5) and
    // 0.3 s later for the others (1.3 against 1.0).
    requestUnlock(row->carousel ? 0.7f : 1.3f);
}

void Bridal_View::ToolOut(int tool) {
    playOnce("MacroTool_Come.mp3");
    std::vector<eng::Sprite*> sprites;
    // The default sends a tool back down the way it came, undoing its arrival offset of {0, 1000}.
    Vec2 by{0, -1000};
    switch (tool) {
        case 1: sprites = {VaccineSyringe, VaccineBottleBack, VaccineBottleFront}; break;
        case 2: sprites = {ScissorsTool}; break;
        case 3: sprites = {TweezerTool, TweezerUpper}; break;
        case 4: sprites = {NeedleTool}; break;
        case 5: sprites = {NoseCreamTool}; break;
        case 6: sprites = {SprayTool}; break;
        case 7: sprites = {CottonTool}; break;
        // Tools 8 to 12 came in from the right by -1000 and leave by another -1000, so they cross
        // the stage and end up off the left side.
        case 8: sprites = {PowderBox, PowderScoop}; by = {-1000, 0}; break;
        case 9: sprites = {CreamTube}; by = {-1000, 0}; break;
        case 10: sprites = {WaterJug}; by = {-1000, 0}; break;
        case 11: sprites = {GlycerinTool}; by = {-1000, 0}; break;
        case 12: sprites = {MixSpoon}; by = {-1000, 0}; break;
        case 13: sprites = {CreamBowl[1], CreamBowl[2]}; break;
        case 14: sprites = {SharpenerTool}; break;
        case 15: sprites = {DrillTool}; break;
        case 17: sprites = {InjectionTool}; break;
        // Tool 16 and those from 18 on have no case: the list stays empty and only the sound is
        // played.
        default: break;
    }
    for (auto* s : sprites) s->runAction(act::easeBackInOut(act::moveBy(1.0f, by)));
}

// HitCount is shared between steps, so the count has to start again here. The opacity is reset on
// every marker, but init made them invisible, so this does not bring them into view.
void Bridal_View::Arrive_Spray() {
    HitCount = 0;
    for (auto* m : HitMarker) m->setOpacity(255);
}

// Drops whatever the previous steps left in the shared counter before the scoop is used.
void Bridal_View::Arrive_Powder() { HitCount = 0; }

// --- the gate ----------------------------------------------------------------------------------

void Bridal_View::touch_manage(float) { TouchLock = 0; }

// --- burst and praise --------------------------------------------------------------------------

void Bridal_View::ToolCompleteParticle(Vec2 position, float scale, float delay, const std::string& file) {
    BurstParticle = eng::ParticleSystem::create(file);
    BurstParticle->setScale(scale);
    BurstParticle->setPosition(designToScreen(position));
    // Halted right after creation so that nothing is emitted during the delay; resetSystem in the
    // callback starts the burst.
    BurstParticle->stopSystem();
    // z 10 puts the burst above the overlays and bottle parts, which go up to 6, and below the
    // hints at 100.
    addChild(BurstParticle, 10);
    // The callback restarts whichever burst is the latest by then, as the game always did.
    BurstParticle->runAction(act::sequence({act::delay(delay), act::call([this] {
                                                if (BurstParticle) BurstParticle->resetSystem();
                                                playOnce("tool_complete.mp3");
                                                Appriciation_Sound();
                                            })}));
}

// Picks one of two voices by soundmanageRux: non-zero walks through the ten praise lines in order,
// zero plays a random horror line.
void Bridal_View::Appriciation_Sound() {
    static const char* const kLines[10] = {"amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3",
                                           "great.mp3", "welldone.mp3", "wonderful.mp3",
                                           "you_are_very_telented.mp3", "you_have_got_skills.mp3",
                                           "excellent.mp3"};
    if (soundmanageRux != 0) {
        // Wraps before the increment, so the count used below stays within 1 to 10. After
        // excellent.mp3 the count is 10, becomes 0 here and then 1, which plays kLines[0],
        // amazing.mp3, again.
        if (PraiseCount >= 10) PraiseCount = 0;
        // Background serves as the timer: while the 1.6 s delay below runs on it, further praise
        // is dropped and the count does not advance. Any other action run on Background would
        // silence the praise as well.
        if (Background->runningActionCount() != 0) return;   // the praise gate
        ++PraiseCount;
        Background->runAction(act::delay(1.6f));
        playOnce(kLines[PraiseCount - 1]);
    } else {
        // This branch has no gate and leaves PraiseCount alone, so horror lines can overlap when
        // bursts come close together.
        char file[64];
        std::snprintf(file, sizeof file, "horror_appreciation_%d.mp3", eng::randomInt(1, 5));
        playOnce(file);
    }
}

// --- progress panel: opacity 255 parked, 254 shown (a flag only) ----------------------------------

void Bridal_View::ProgressPanel_Come(float delay) {
    // The flag changes before the delayed slide begins, so a second call is refused even during
    // the delay. Without it the panel would move by -500 twice and leave its place.
    if (ProgressPanel->opacity() != 255) return;
    RubArea->setOpacity(255);
    ProgressPanel->setOpacity(254);
    ProgressPanel->runAction(act::sequence({act::delay(delay), act::easeBackOut(act::moveBy(0.3f, {-500, 0}))}));
}

void Bridal_View::ProgressPanel_Go(float delay) {
    // Mirror of the guard in ProgressPanel_Come: only a shown panel may leave, which keeps the
    // moves of -500 and +500 in pairs.
    if (ProgressPanel->opacity() != 254) return;
    ProgressPanel->setOpacity(255);
    // The bar is emptied after the slide, so the player does not see it drop. Until then, delay
    // plus 0.3 s, it keeps its old value and barInWindow can still be true.
    ProgressPanel->runAction(act::sequence({act::delay(delay), act::easeBackOut(act::moveBy(0.3f, {500, 0})),
                                            act::call([this] { RubProgress->setPercentage(0); })}));
}

// --- timed helpers -------------------------------------------------------------------------------

void Bridal_View::horrorSound(float) {
    // Called every 20 s by the timer set in init; the elapsed time passed in is not needed.
    char file[64];
    std::snprintf(file, sizeof file, "horror_sound_%d.mp3", eng::randomInt(1, 5));
    playOnce(file);
}

void Bridal_View::Hair_Opacity(float) {
    for (const char* slot : {"hair", "back_hair"}) {
        auto* s = BrideSkeleton->findSlot(slot);
        // Each call takes 0.01 off both hair slots, so about 100 calls lead from 1 to 0. There is
        // no lower limit here, so whoever schedules this has to stop it in time. The sum is made
        // in double and stored back as float, as in addRub.
        s->color.a = static_cast<float>(static_cast<double>(s->color.a) - 0.01);
    }
}

void Bridal_View::Touchwood_Sound(float) { playOnce("button_touch_Wood.mp3"); }

void Bridal_View::ScissorAnim_Method(float) {
    std::vector<std::string> frames;
    // Eight frames of 0.25 s make a cut of 2 s. Even frames use image 01 and odd ones 02, so the
    // run ends on the same texture that picking up the scissors sets.
    for (int i = 0; i < 8; ++i) frames.push_back(i % 2 == 0 ? "scissors_use_01bgv.png" : "scissors_use_02bgv.png");
    ScissorsTool->runAction(act::animate(frames, 0.25f));
}

// --- the level finale ------------------------------------------------------------------------------

void Bridal_View::ViewEndParticle(float) {
    FinaleParticle = eng::ParticleSystem::create("paperparticle2.plist");
    // Top centre of the design area, whose middle is (384, 512), so the paper pieces start at the
    // upper edge.
    FinaleParticle->setPosition(designToScreen(Vec2{384, 1024}));
    FinaleParticle->setScale(designScale(1));
    addChild(FinaleParticle, 100);
    playOnce("cheer.mp3");
    // Leads on from the level through the coin panel's next button; without a panel the particles
    // and the cheer still play.
    if (Coin_Bridal_View) Coin_Bridal_View->Enter_Next_Btn();
}
