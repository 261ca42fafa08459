// Level 4 step frame: arrivals and departures, the touch sound, the step burst with its praise,
// the progress panel, the finale, and the small timed pieces the steps share.
#include <cstdio>
#include <vector>

#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/mask_girl/MaskGirlGhost.h"

using eng::Vec2;
namespace act = eng::act;

// --- arrival ------------------------------------------------------------------------------------

void MaskGirlGhost::ToolCome(int step, float delay) {
    // The numbers here count arrivals and differ from the departure numbers that ToolOut takes.
    // Arrivals 12, 18 to 21 and 23 to 25 have no delay parameter, so a delay passed with them is
    // dropped. A number outside the list does nothing.
    switch (step) {
        case 1: InjectionCome(delay); break;
        case 2: SawCome(delay); break;
        case 3: TissueCome(delay); break;
        case 4: SprayCome(delay); break;
        case 5: TweezerCome(delay); break;
        case 6: SachetCome(delay); break;
        case 7: CreamTubeCome(delay); break;
        case 8: CottonCome(delay); break;
        case 9: BandageCome(delay); break;
        case 10: DropperCome(delay); break;
        case 11: EyeballCome(delay); break;
        case 12: BandagesOffCome(); break;
        case 13: LipGuardCome(delay); break;
        case 14: GlucoseCome(delay); break;
        case 15: DripCome(delay); break;
        case 16: HairScissorCome(delay); break;
        case 17: RollerCome(delay); break;
        case 18: PowderCome(); break;
        case 19: JarCome(); break;
        case 20: SpoonCome(); break;
        case 21: CreamHandCome(); break;
        case 22: MaskTableCome(delay); break;
        case 23: FlourCome(); break;
        case 24: WaterCome(); break;
        case 25: MaskSpoonCome(); break;
        case 26: FilledBowlCome(delay); break;
        case 27: PaperCome(delay); break;
        case 28: DrillCome(delay); break;
        default: break;
    }
}

// --- departure ----------------------------------------------------------------------------------

namespace {

// The plain departures: the lead leaves right with its companions, then the next arrival.
struct Departure {
    // The departure number given to ToolOut, not an arrival number. The two part ways after 8:
    // departure 9 is followed by arrival 11.
    int k;
    // A pointer to member, so the table can be a compile-time constant and still name sprites of
    // whichever scene runs ToolOut.
    eng::Sprite* MaskGirlGhost::*lead;
    // Up to two companions; entries left out are null and ToolOut skips them.
    eng::Sprite* MaskGirlGhost::*with[2];
    // The arrival number handed to ToolCome once the lead has left.
    int next;
};

// Departure 6, for example, slides the scissors out with both sachet parts and then calls
// ToolCome(7, 0). Departures 5 and 13 to 19 are not plain slides and are handled by the switch in
// ToolOut, so a number listed here would take precedence over a case there.
constexpr Departure kDepartures[] = {
    {1, &MaskGirlGhost::InjectionThumb, {}, 2},
    {2, &MaskGirlGhost::SawThumb, {}, 3},
    {3, &MaskGirlGhost::TissueThumb, {}, 4},
    {4, &MaskGirlGhost::SprayBottle, {}, 5},
    {6, &MaskGirlGhost::ScissorTool, {&MaskGirlGhost::SachetBack, &MaskGirlGhost::SachetFront}, 7},
    {7, &MaskGirlGhost::CreamTubeThumb, {}, 8},
    {8, &MaskGirlGhost::CottonTool, {}, 9},
    {9, &MaskGirlGhost::EyeDropper, {}, 11},
    {10, &MaskGirlGhost::EyeBoxBack, {&MaskGirlGhost::EyeBoxFront}, 12},
    {11, &MaskGirlGhost::LipGuardThumb, {}, 14},
    {12, &MaskGirlGhost::GlucoseThumb, {}, 15},
};

}  // namespace

// Looks the number up in the table first and falls through to the special cases only when no row
// matches. The delay postpones the departure itself; the arrival that follows a table row starts
// with no delay of its own.
void MaskGirlGhost::ToolOut(int k, float delay) {
    for (const Departure& d : kDepartures) {
        if (d.k != k) continue;
        std::vector<eng::Node*> with;
        for (auto m : d.with)
            if (m) with.push_back(this->*m);
        // Copied into a local because the closure runs long after this loop has ended and needs
        // only the number.
        const int next = d.next;
        SlideOut(this->*d.lead, with, 1000, delay, [this, next] { ToolCome(next, 0); });
        return;
    }
    switch (k) {
        case 5: PlateOut(delay); break;
        case 13: DripRun(); break;   // its delay is not used: nothing leaves
        case 14: HairFlash(delay); break;
        case 15: CreamTableFlash(delay); break;
        case 16: CreamTableOut(delay); break;
        case 17: NormalGirlFlash(delay); break;
        case 18: BoxFlash(delay); break;
        case 19: DrillOut(delay); break;
        default: break;
    }
}

// The move is relative: 1000 to the left of wherever the node stands. Nodes must therefore wait
// 1000 to the right of their place, and a second SlideIn without a SlideOut between would carry
// them too far. Only the lead plays the sound and runs the callback, so both happen once however
// many companions travel.
void MaskGirlGhost::SlideIn(eng::Node* lead, std::initializer_list<eng::Node*> with, float delay,
                            std::function<void()> arrived) {
    // Builds a new move at each call, so the lead and its companions do not share one action
    // object.
    auto move = [] { return act::easeBackOut(act::moveBy(1.0f, {-1000, 0})); };
    lead->runAction(act::sequence({act::delay(delay), act::spawn({move(), act::call([] { PlayOnce("ToolCome.mp3"); })}),
                                   act::call(std::move(arrived))}));
    for (eng::Node* n : with) n->runAction(act::sequence({act::delay(delay), move()}));
}

// The reverse of SlideIn, with a free distance: 1000 sends nodes out to the right and -1000 to the
// left. The callback belongs to the lead alone and runs after the one-second move.
void MaskGirlGhost::SlideOut(eng::Node* lead, const std::vector<eng::Node*>& with, float dx, float delay,
                             std::function<void()> gone) {
    auto move = [dx] { return act::easeBackIn(act::moveBy(1.0f, {dx, 0})); };
    std::vector<eng::Action*> seq = {act::delay(delay),
                                     act::spawn({move(), act::call([] { PlayOnce("ToolCome.mp3"); })})};
    // The callback may be empty, as when the tweezers leave beside the worm plate and the plate
    // alone starts the next step.
    if (gone) seq.push_back(act::call(std::move(gone)));
    lead->runAction(act::sequence(seq));
    for (eng::Node* n : with) n->runAction(act::sequence({act::delay(delay), move()}));
}

// --- shared pieces of the steps -----------------------------------------------------------------

eng::Action* MaskGirlGhost::FlyHomeAction() {
    // ToolHome is handed over as the action is built, so the pick must have stored the resting
    // place before a step or a release puts this into a sequence.
    return act::spawn({act::easeBackInOut(act::moveTo(0.5f, ToolHome)), act::call([] { PlayOnce("ToolsBack.mp3"); })});
}

// The order is flight, hide, callback. A callback that shows the thumb therefore runs when the
// dragged tool has already gone from the same spot, and the two are not seen together.
void MaskGirlGhost::FlyHome(eng::Node* tool, bool hideAfter, std::function<void()> then) {
    std::vector<eng::Action*> seq = {FlyHomeAction()};
    if (hideAfter) seq.push_back(act::hide());
    if (then) seq.push_back(act::call(std::move(then)));
    tool->runAction(act::sequence(seq));
}

// Puts a step back to waiting when the finger lifts before the target was reached. The state
// returns to ready at once, while touches open only after the half-second flight. Pass a null
// thumb when there is none to bring back, as for the tissue and the spray.
void MaskGirlGhost::EarlyRelease(int ready, eng::Node* tool, bool hideTool, eng::Node* thumb,
                                 std::function<void()> hint) {
    ToolState = ready;
    // The gate stays shut from the pick until the tool is home: no new pick during the flight.
    FlyHome(tool, hideTool, [this, thumb, hint = std::move(hint)] {
        if (thumb) thumb->setVisible(true);
        TouchEnabled = 1;
        if (hint) hint();
    });
}

// Reopens a step that still has targets left, after its tool is already home. The spray calls
// Rearm(10, 3) after the first and second wounds, which allows a new pick and shows hint 3.
void MaskGirlGhost::Rearm(int ready, int hintCase) {
    TouchEnabled = 1;
    ToolState = ready;
    HandMethod(hintCase);
}

// Runs one whole pour: jump over the bowl, tilt, pour for 1.5 seconds, burst, straighten, fly
// home, callback. The tool is not hidden at the end, so that is left to the callback.
void MaskGirlGhost::PourIntoBowl(eng::Sprite* tool, Vec2 over, float tilt, const char* sound,
                                 eng::ParticleSystem* stream, eng::Node* fills, std::function<void()> then) {
    tool->runAction(act::sequence({
        act::jumpTo(0.5f, designToScreen(over), 100, 1),
        act::rotateTo(0.5f, tilt),
        act::call([this, sound, stream, fills] {
            // The sound loops and has to be stopped through this id. LoopSoundId holds one sound,
            // so starting another one during the pour would lose the handle to this loop.
            LoopSoundId = eng::audio().play(sound, true, 1.0f);
            stream->setVisible(true);
            // The growth takes 1.5 seconds, the same as the delay that follows; change both
            // together or the stream will stop before or after the bowl is full.
            fills->runAction(act::scaleTo(1.5f, 1));
        }),
        act::delay(1.5f),
        act::call([this, stream] {
            eng::audio().stop(LoopSoundId);
            stream->setVisible(false);
            const Vec2 t = TargetMarker1->position();
            ToolCompleteParticle({t.x, t.y + 50}, 0.8f, 0, "All_tool_final_vq.plist");
        }),
        act::rotateTo(0.5f, 0),
        FlyHomeAction(),
        act::call(std::move(then)),
    }));
}

// A touch outside the box returns false with nothing changed, and the caller must then return too.
// A hit shuts the touch gate, enters the dragging state and removes the hint, so the caller has
// only to place its tool.
bool MaskGirlGhost::CommonPick(eng::Node* box, int dragging) {
    if (!box->boundingBox().contains(TouchPoint)) return false;
    TouchEnabled = 0;
    ToolState = dragging;
    PlayOnce("button_touch.mp3");
    HideHintHand();
    return true;
}

void MaskGirlGhost::HideHintHand() {
    // The actions go first: a glide still running would fade the hand in again at its next round.
    HintHand->stopAllActions();
    HintHand->setOpacity(0);
    HintHand->setPosition(ParkPosition);
}

// Takes away a single arrow through its opacity, while HideArrows uses visibility. ArrowIndication
// sets the opacity and also runs a show, so it can bring an arrow back after either. Numbers
// outside 1 to 15 are ignored.
void MaskGirlGhost::ParkArrow(int n) {
    if (n < 1 || n > 15) return;
    ArrowHand[n]->stopAllActions();
    ArrowHand[n]->setOpacity(0);
    ArrowHand[n]->setPosition(ParkPosition);
}

// The upper end is cut at 15 but the lower one is not checked, so callers start at 1.
void MaskGirlGhost::HideArrows(int first, int last) {
    for (int n = first; n <= last && n <= 15; ++n) {
        ArrowHand[n]->stopAllActions();
        ArrowHand[n]->setVisible(false);
        ArrowHand[n]->setPosition(ParkPosition);
    }
}

// Both ends are shifted 50 to the right, and yOffset moves only the far end. The count of -1 keeps
// the hand going until HideHintHand stops it.
void MaskGirlGhost::GlideTo(eng::Node* from, eng::Node* target, float yOffset, float delay) {
    const Vec2 a = from->position(), b = target->position();
    OneWayHandMove({a.x + 50, a.y}, {b.x + 50, b.y + yOffset}, 0, delay, 1, -1);
}

// White rises for 0.5 seconds, holds for 0.2 and fades for 0.5, so the callback comes 1.2 seconds
// after the delay. The screen is fully white only between 0.5 and 0.7 seconds, which is when
// things can be swapped unseen with WhileWhite.
void MaskGirlGhost::Flash(float delay, std::function<void()> then) {
    WhiteFlash->runAction(act::sequence({act::delay(delay), act::fadeTo(0.5f, 255), act::delay(0.2f),
                                         act::fadeTo(0.5f, 0), act::call(std::move(then))}));
}

// Borrows SoundGateNode as a timer. While the wait runs, RubSound stays silent, and a call to
// StopRubSounds cancels the wait together with its function.
void MaskGirlGhost::WhileWhite(float delay, std::function<void()> fn) {
    SoundGateNode->runAction(act::sequence({act::delay(delay), act::call(std::move(fn))}));
}

// Meant to be called on every rub: the running delay on SoundGateNode acts as a lock. With a gate
// of 0.63 the sound starts at most once in 0.63 seconds, however often the finger moves.
void MaskGirlGhost::RubSound(const char* file, float gate) {
    if (SoundGateNode->runningActionCount() != 0) return;
    LoopSoundId = eng::audio().play(file, false, 1.0f);
    SoundGateNode->runAction(act::delay(gate));
}

void MaskGirlGhost::StopRubSounds() {
    // Clearing the gate as well lets the next rub sound at once instead of waiting out the old
    // delay.
    SoundGateNode->stopAllActions();
    eng::audio().stop(LoopSoundId);
}

void MaskGirlGhost::AddRub(double percent) {
    // The bar is a 32-bit float: the sum is taken in double and stored back, and the steps'
    // thresholds come from that rounding.
    RubProgress->setPercentage(static_cast<float>(static_cast<double>(RubProgress->percentage()) + percent));
}

// Slot alpha runs from 0 to 1, unlike sprite opacity, which runs to 255. The slot is used without
// a check, so the name must exist in the skeleton; the same holds for the two setters below.
float MaskGirlGhost::SlotAlpha(eng::SkeletonNode* s, const char* slot) { return s->findSlot(slot)->color.a; }

void MaskGirlGhost::SetSlotAlpha(eng::SkeletonNode* s, const char* slot, float a) { s->findSlot(slot)->color.a = a; }

// Does not clamp the result, so the caller guards the range. The tissue subtracts 0.004 only while
// the alpha is above 0.01, which keeps it above zero.
void MaskGirlGhost::AddSlotAlpha(eng::SkeletonNode* s, const char* slot, double by) {
    float& a = s->findSlot(slot)->color.a;
    a = static_cast<float>(static_cast<double>(a) + by);
}

void MaskGirlGhost::PlayOnce(const char* file) { eng::audio().play(file, false, 1.0f); }

// Takes 0.6 seconds and ends at scale 1 in both directions, so a node that rests at another scale
// would be left at 1.
eng::Action* MaskGirlGhost::Squash() {
    return act::sequence({act::scaleTo(0.1f, 0.8f, 1), act::scaleTo(0.1f, 1, 0.8f), act::scaleTo(0.1f, 1, 1),
                          act::scaleTo(0.1f, 1.1f, 0.9f), act::scaleTo(0.1f, 0.9f, 1), act::scaleTo(0.1f, 1, 1)});
}

// The pattern must hold exactly one integer conversion, and last is included: 1 to 5 at 0.3 gives
// five names and 1.5 seconds. Names longer than 95 characters are cut by the buffer.
eng::Action* MaskGirlGhost::Frames(const char* pattern, int first, int last, float perFrame) {
    std::vector<std::string> names;
    char buf[96];
    for (int n = first; n <= last; ++n) {
        std::snprintf(buf, sizeof buf, pattern, n);
        names.emplace_back(buf);
    }
    return act::animate(names, perFrame);
}

// --- touch sound, burst and praise --------------------------------------------------------------

void MaskGirlGhost::Intersects_Sound() {
    PlayOnce("bubble_pop.mp3");
    PlayOnce("jumping.mp3");
}

void MaskGirlGhost::Appriciation_Sound() {
    char file[64];
    std::snprintf(file, sizeof file, "horror_appreciation_%d.mp3", eng::randomInt(1, 5));
    PlayOnce(file);
}

void MaskGirlGhost::ToolCompleteParticle(Vec2 position, float scale, float delay, const std::string& file) {
    StepBurstParticle = eng::ParticleSystem::create(file);
    StepBurstParticle->setScale(scale);
    StepBurstParticle->setPosition(designToScreen(position));
    // Stopped right after creation so that nothing shows during the delay; the reset in the
    // closure starts it.
    StepBurstParticle->stopSystem();
    addChild(StepBurstParticle, 100);
    // The closure restarts whichever burst is the latest when it runs, as the game always did.
    StepBurstParticle->runAction(act::sequence({act::delay(delay), act::call([this] {
                                                    StepBurstParticle->resetSystem();
                                                    PlayOnce("tool_complete.mp3");
                                                    Appriciation_Sound();
                                                })}));
}

// --- progress panel: opacity 255 parked, 254 shown (a flag only) -----------------------------------

void MaskGirlGhost::ProgressPanel_Come(float delay) {
    // The slide is relative, so a second call while the panel is shown would push it another 500
    // along. Changing the flag before the delay starts also turns away a repeat call during the
    // wait.
    if (ProgressPanel->opacity() != 255) return;
    ProgressPanel->setOpacity(254);
    ProgressPanel->runAction(act::sequence({act::delay(delay), act::easeBackOut(act::moveBy(0.3f, {500, 0}))}));
}

void MaskGirlGhost::ProgressPanel_Go(float delay) {
    // The bar is cleared only after the panel has slid out, so the player still sees it full.
    // After ProgressPanel_Go(0.5f) the reset comes about 0.8 seconds later, and progress added
    // before then is wiped.
    if (ProgressPanel->opacity() != 254) return;
    ProgressPanel->setOpacity(255);
    ProgressPanel->runAction(act::sequence({act::delay(delay), act::easeBackOut(act::moveBy(0.3f, {-500, 0})),
                                            act::call([this] { RubProgress->setPercentage(0); })}));
}

// --- the level finale -----------------------------------------------------------------------------

void MaskGirlGhost::ViewComplete(float) {
    FinaleParticle->resetSystem();
    PlayOnce("KQ_Full_Screen.mp3");
    PlayOnce("cheer.mp3");
    // The coin panel is a global that may be null; the finale then plays without bringing in the
    // next button.
    if (CoinPanal_MaskGirlGhost) CoinPanal_MaskGirlGhost->Enter_Next_Btn();
}
