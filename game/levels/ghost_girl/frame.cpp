// Level 2 step frame: arrival and departure, the hint hand, the step burst with its praise,
// the progress panel, the white flash and the finale.
#include <cstdio>
#include <vector>

#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/ghost_girl/girlGhostView.h"

using eng::Vec2;
namespace act = eng::act;

// --- small pieces ---------------------------------------------------------------------

void girlGhostView::SlideSound() { eng::audio().play("MacroTool_Come.mp3", false, 1.0f); }

// Builds a slide of 1 s by dx design units; the caller has to run it. The optional sound is an
// instant action beside the move, so the length stays 1 s either way. The LayerDelay timer in
// toolGo relies on that length.
eng::Action* girlGhostView::slide(float dx, bool sound) {
    eng::Action* move = act::easeBackInOut(act::moveBy(1.0f, designToScreen(Vec2{dx, 0})));
    if (!sound) return move;
    return act::spawn({act::call([this] { SlideSound(); }), move});
}

// Six scalings of 0.1 s, 0.6 s in all. The last one returns to 1 by 1, so a node that normally
// stands at another scale would not get its own size back.
eng::Action* girlGhostView::jelly() {
    return act::sequence({act::scaleTo(0.1f, 0.8f, 1), act::scaleTo(0.1f, 1, 0.8f), act::scaleTo(0.1f, 1, 1),
                          act::scaleTo(0.1f, 1.1f, 0.9f), act::scaleTo(0.1f, 0.9f, 1), act::scaleTo(0.1f, 1, 1)});
}

// The timer runs on the view itself and not on a tool, so it does not depend on the actions of the
// node that is leaving. Calls do not replace each other; several timers can be pending at once.
void girlGhostView::afterDelay(float seconds, std::function<void()> fn) {
    runAction(act::sequence({act::delay(seconds), act::call(std::move(fn))}));
}

// The sum is made in double and stored back as float. From 0, 255 calls give 255 x 0.3921, just
// under 100.
void girlGhostView::addRubProgress() {
    RubProgress->setPercentage(static_cast<float>(static_cast<double>(RubProgress->percentage()) + 0.3921));
}

// The pattern must take exactly one int. The frames play in the order of the list, so numbers may
// repeat or run backwards. A name longer than 95 characters would be cut to fit the buffer.
eng::Action* girlGhostView::frames(const char* pattern, std::initializer_list<int> numbers, float perFrame) {
    std::vector<std::string> names;
    char buf[96];
    for (int n : numbers) {
        std::snprintf(buf, sizeof buf, pattern, n);
        names.emplace_back(buf);
    }
    return act::animate(names, perFrame);
}

// --- arrival ------------------------------------------------------------------------------

void girlGhostView::toolCome(float step) {
    // Written as a negated range so that a NaN is turned away as well. The test has to come before
    // the cast, because converting a float that does not fit an int is undefined.
    if (!(step >= 1 && step <= 30)) return;
    const int n = static_cast<int>(step);
    // Only whole steps pass: 2.5 becomes 2, which differs from 2.5, and nothing arrives.
    if (static_cast<float>(n) != step) return;
    switch (n) {
        case 1: bottleCome(); break;
        case 2: injectionFillCome(); break;
        case 3: injectionFaceCome(); break;
        case 4: jugPotCome(); break;
        case 5: leavesCome(); break;
        case 6: potCome(); break;
        case 7: cupCome(); break;
        case 8: sprayCome(); break;
        case 9: hammerCome(); break;
        case 10: tissueCome(); break;
        case 11: eyeBallCome(); break;
        case 12: mouthCome(); break;
        case 13: jugMixerCome(); break;
        case 14: stoneBowlCome(); break;
        case 15: mixerCome(); break;
        case 16: facePackCome(); break;
        case 17: colourBowlCome(1); break;
        case 18: colourBowlCome(2); break;
        case 19: lipColourCome(); break;
        case 20: noseColourCome(); break;
        case 21: makeupTissueCome(); break;
        case 22: eyeBrowCome(); break;
        case 23: shampooCome(); break;
        case 24: hairLocksCome(); break;
        case 25: hairTieCome(); break;
        case 26: scannerCome(); break;
        case 27: magicBottleCome(1); break;
        case 28: magicBottleCome(2); break;
        case 29: wingsCome(); break;
        case 30: dressCome(); break;
        default: break;
    }
}

// --- departure ----------------------------------------------------------------------------

namespace {

// Names the group of nodes that leaves. The nodes are members of the view and cannot stand in a
// constant table, so toolGo turns each value into a node list. A new value needs a case there;
// without one the list stays empty, nothing slides, and a LeadSlideEnd row would never call its
// arrival.
enum class Leaving {
    Bottle, Injection, Jug, Cup, Spray, Hammer, Tissue, EyeBox, StoneBowl, FacePack, ColourBowl,
    ColourBoard, MakeupTissue, EyeBrowMarker, Shampoo, Scanner, MagicBottle
};
// How the next arrival is started. LeadSlideEnd appends the call to the slide of the first node,
// LayerDelay uses a timer of 1 s on the view, and BoardBreak calls wingsBoardBreak at once and
// leaves the row's next unused in toolGo.
enum class Chain { LeadSlideEnd, LayerDelay, BoardBreak };

struct Departure {
    // The departure number passed to toolGo. It is not the step number: departure 4 takes the cup
    // away and leads to arrival 8.
    int k;
    Leaving nodes;
    float dx;          // +1000 right, -1000 left
    // Makes the nodes visible before they slide, for tools that may be hidden at that moment.
    bool showFirst;
    // Also shrinks the progress panel; set for departures 5, 7 and 11.
    bool progressGo;
    // Passed to the slide of every node in the group, so a group of four such as Cup starts the
    // sound four times together.
    bool sound;
    Chain chain;
    int next;          // the arrival called at the end
};

// Rows are found by k, not by position, and if two shared a k the later one would win, so k must
// stay unique. One node group may have several rows: Jug leaves as 3 towards arrival 5 and as 9
// towards arrival 14.
constexpr Departure kDepartures[] = {
    {1, Leaving::Bottle, +1000, false, false, true, Chain::LeadSlideEnd, 3},
    {2, Leaving::Injection, +1000, false, false, true, Chain::LeadSlideEnd, 4},
    {3, Leaving::Jug, +1000, true, false, true, Chain::LayerDelay, 5},
    {4, Leaving::Cup, -1000, true, false, true, Chain::LayerDelay, 8},
    {5, Leaving::Spray, -1000, true, true, true, Chain::LeadSlideEnd, 9},
    {6, Leaving::Hammer, -1000, true, false, true, Chain::LeadSlideEnd, 10},
    {7, Leaving::Tissue, -1000, true, true, true, Chain::LeadSlideEnd, 11},
    {8, Leaving::EyeBox, -1000, false, false, true, Chain::LeadSlideEnd, 12},
    {9, Leaving::Jug, +1000, true, false, true, Chain::LayerDelay, 14},
    {10, Leaving::StoneBowl, +1000, false, false, true, Chain::LayerDelay, 15},
    {11, Leaving::FacePack, -1000, false, true, true, Chain::LayerDelay, 17},
    {12, Leaving::ColourBowl, +1000, true, false, true, Chain::LayerDelay, 18},
    {13, Leaving::ColourBowl, +1000, true, false, true, Chain::LayerDelay, 19},
    {14, Leaving::ColourBoard, -1000, false, false, true, Chain::LayerDelay, 21},
    {15, Leaving::MakeupTissue, -1000, false, false, true, Chain::LeadSlideEnd, 22},
    {16, Leaving::EyeBrowMarker, -1000, false, false, true, Chain::LeadSlideEnd, 23},
    {17, Leaving::Shampoo, -1000, true, false, true, Chain::LayerDelay, 24},
    {18, Leaving::Scanner, -1000, false, false, true, Chain::LeadSlideEnd, 27},
    {19, Leaving::MagicBottle, -1000, false, false, false, Chain::LayerDelay, 28},
    {20, Leaving::MagicBottle, -1000, false, false, false, Chain::BoardBreak, 29},
};

}  // namespace

// Looks up the row for k, collects its nodes, slides them all out at once and arranges the next
// arrival as the row's chain says. A k without a row does nothing. For example, toolGo(4) shows
// the four cup nodes, slides them left for 1 s and calls toolCome(8) from the timer.
void girlGhostView::toolGo(float k) {
    const Departure* row = nullptr;
    for (const auto& d : kDepartures)
        if (static_cast<float>(d.k) == k) row = &d;
    if (!row) return;

    // Order matters for LeadSlideEnd, where the first node carries the call to the next arrival.
    std::vector<eng::Node*> nodes;
    switch (row->nodes) {
        case Leaving::Bottle: nodes = {bottleThumb}; break;
        case Leaving::Injection: nodes = {injectionTool}; break;
        case Leaving::Jug: nodes = {jugShadow, jugThumb}; break;
        case Leaving::Cup: nodes = {cupShadow, cupBack, cupLiquid, cupFront}; break;
        case Leaving::Spray: nodes = {sprayThumb}; break;
        case Leaving::Hammer: nodes = {hammerThumb}; break;
        case Leaving::Tissue: nodes = {tissueThumb}; break;
        case Leaving::EyeBox: nodes = {eyeBoxBack, eyeBoxFront}; break;
        case Leaving::StoneBowl: nodes = {stoneBowlShadow, stoneBowlStones, stoneBowlFront}; break;
        case Leaving::FacePack: nodes = {facePackBowlBack, facePackPaste, facePackBowlFront, facePackApplier}; break;
        case Leaving::ColourBowl: nodes = {colourBowls[0], colourBowls[1], colourBowls[2], colourBowls[3]}; break;
        case Leaving::ColourBoard: nodes = {noseBoard, lipLiquid, noseLiquid}; break;
        case Leaving::MakeupTissue: nodes = {makeupTissueThumb}; break;
        case Leaving::EyeBrowMarker: nodes = {eyeBrowMarkerThumb}; break;
        case Leaving::Shampoo: nodes = {shampooShadow, shampooBottle}; break;
        case Leaving::Scanner: nodes = {scannerThumb}; break;
        case Leaving::MagicBottle: nodes = {magicBottleShadow, magicBottle}; break;
    }

    if (row->progressGo) progressbar_go();
    const int next = row->next;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Each node gets a sequence built for it alone, since they all run at the same time on
        // different nodes.
        std::vector<eng::Action*> seq;
        if (row->showFirst) seq.push_back(act::show());
        seq.push_back(slide(row->dx, row->sound));
        // Only the first node makes the call, otherwise a group would start the arrival once per
        // node. In departure 8 eyeBoxBack slides and then calls toolCome(12), while eyeBoxFront
        // only slides.
        if (i == 0 && row->chain == Chain::LeadSlideEnd)
            seq.push_back(act::call([this, next] { toolCome(static_cast<float>(next)); }));
        nodes[i]->runAction(act::sequence(seq));
    }
    if (row->chain == Chain::LayerDelay) afterDelay(1.0f, [this, next] { toolCome(static_cast<float>(next)); });
    // This runs as the magic bottle starts to slide, not after it has gone.
    if (row->chain == Chain::BoardBreak) wingsBoardBreak();
}

// --- hints --------------------------------------------------------------------------------

void girlGhostView::OneWayMove(Vec2 from, Vec2 to, int rotation, float delay, float scale, int times) {
    // Running hints are not stopped here, so a second hint started over an unfinished one would
    // have both moving the hand. The opacity is not set either: during the delay the hand shows as
    // it was left, which is invisible after touchSoundGirl.
    HintHand->setPosition(from);
    HintHand->setRotation(static_cast<float>(rotation));
    HintHand->setScale(scale);
    // The count is taken unsigned: -1 glides until the hand's actions are stopped.
    auto* round = act::sequence({act::fadeTo(0, 255), act::moveTo(1.0f, to), act::fadeTo(0.5f, 0), act::moveTo(0, from)});
    // With a finite count the hand ends up invisible at ParkPosition.
    HintHand->runAction(act::sequence({act::delay(delay), act::repeat(round, static_cast<uint32_t>(times)),
                                       act::fadeTo(0, 0), act::moveTo(0, ParkPosition)}));
}

// Pulses the hand on one spot, hidden until the delay is over. With a scale of 1 it swings between
// 0.9 and 1, 0.6 s per round. Unlike OneWayMove it does not hide or park the hand after a finite
// count, so something like touchSoundGirl has to clear it.
void girlGhostView::TapEffect(Vec2 pos, float delay, float scale, int times, int rotation) {
    HintHand->setPosition(pos);
    HintHand->setOpacity(0);
    HintHand->setRotation(static_cast<float>(rotation));
    auto* round = act::sequence({act::scaleTo(0.3f, scale - 0.1f), act::scaleTo(0.3f, scale)});
    HintHand->runAction(act::sequence({act::delay(delay), act::fadeTo(0, 255), act::repeat(round, static_cast<uint32_t>(times))}));
}

void girlGhostView::touchSoundGirl() {
    // The actions must stop before the hand is hidden and parked; a hint still running would show
    // it or move it again.
    HintHand->stopAllActions();
    HintHand->setOpacity(0);
    HintHand->setPosition(ParkPosition);
    eng::audio().play("tools_picked.mp3", false, 1.0f);
}

// --- burst and praise ------------------------------------------------------------------

void girlGhostView::toolEndParticle(Vec2 pos) {
    // The three draws come in this order whatever is used of them.
    const int a = eng::randomInt(1, 11);
    const int b = eng::randomInt(1, 5);
    const int c = eng::randomInt(1, 10);
    char name[64];
    std::snprintf(name, sizeof name, "toolsParticle_%d.plist", b);
    // The member is overwritten by each burst, so it refers only to the latest one.
    burstParticle = eng::ParticleSystem::create(name);
    burstParticle->setPosition(pos);
    burstParticle->setScale(1);
    addChild(burstParticle, 10);
    burstParticle->setGlobalZ(20);
    // The horror voice shares b with the particle, so a draw of 3 gives toolsParticle_3 and
    // horror_appreciation_3. The normal voice has eleven variants and uses its own draw, a. The
    // magical sound plays on top in both cases.
    if (horrorSoundOn != 0)
        std::snprintf(name, sizeof name, "horror_appreciation_%d.mp3", b);
    else
        std::snprintf(name, sizeof name, "appreciation_sound_%d.mp3", a);
    eng::audio().play(name, false, 1.0f);
    std::snprintf(name, sizeof name, "magical_sound_%d.mp3", c);
    eng::audio().play(name, false, 1.0f);
}

// --- progress panel, flash, finale ------------------------------------------------------

void girlGhostView::progressbar_Come() {
    // progressbar_go leaves the panel at scale 0, so it must be brought back to 1 here as well as
    // emptied. Called within 0.2 s of progressbar_go, the shrinking would still be running and
    // would take the panel away again.
    ProgressPanel->setScale(1);
    RubProgress->setPercentage(0);
}

void girlGhostView::progressbar_go() { ProgressPanel->runAction(act::scaleTo(0.2f, 0)); }

void girlGhostView::whiteFlash() {
    // The flash lasts 0.9 s and is at full opacity from 0.3 to 0.6 s, which is the time for a
    // change beneath it to go unseen.
    WhiteFlash->runAction(act::sequence({act::fadeTo(0.3f, 255), act::delay(0.3f), act::fadeTo(0.3f, 0)}));
}

void girlGhostView::ViewEndParticle(float) {
    finaleParticle = eng::ParticleSystem::create("View_End.plist");
    finaleParticle->setPosition(designToScreen(Vec2{384, 512}));
    finaleParticle->setScale(1);
    // Added at depth 0, below the step bursts, which are added at 10.
    addChild(finaleParticle, 0);
    eng::audio().play("cheer.mp3", false, 1.0f);
    // The particles and the cheer play even when there is no coin panel; only the call to it
    // depends on the pointer.
    if (girlGhostViewCoin) girlGhostViewCoin->Enter_Next_Btn();
}
