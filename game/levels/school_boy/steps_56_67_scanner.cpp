// Level 5 codes 56 to 67: the baked paste spread as a face mask (the boy replaces the zombie
// under it), the cutter tracing it, the shaper wiping it and the magic music, the pen drawing
// the hairline, the hair spray, and the face scanner before the finale.
#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/school_boy/School_Boy_View.h"

using eng::Vec2;
namespace act = eng::act;
using V = School_Boy_View;

namespace {
bool boxesMeet(eng::Node* a, eng::Node* b) { return a->boundingBox().intersects(b->boundingBox()); }
// The three offsets lead from the touch to the part of the tool that works. The contact tests use
// that point, so the tool's handle on the face does not count.
constexpr Vec2 kSpoonTip{-80, -70};
constexpr Vec2 kShaperEdge{-69, 30};
constexpr Vec2 kNozzle{-11, 81};

// A tool walking its path by itself: the jump onto the start, the sound, the moves of 0.5 s,
// then the sound off (with `atEnd`) and the way home.
eng::Action* walkPath(V& v, Vec2 start, std::initializer_list<Vec2> points, const char* sound, std::function<void()> atEnd) {
    // The actions run after this function has returned, so the sound name must outlive it, as the
    // literals passed here do, and atEnd is captured as a copy.
    std::vector<eng::Action*> seq{V::jump(designToScreen(start), 25), act::delay(0.1f), act::call([&v, sound] { v.startLoop(sound); })};
    for (Vec2 p : points) seq.push_back(act::moveTo(0.5f, designToScreen(p)));
    // The end work is optional: PenMove passes nullptr, which makes an empty function that is
    // skipped.
    seq.push_back(act::call([&v, atEnd] {
        v.stopLoop();
        if (atEnd) atEnd();
    }));
    seq.push_back(act::delay(0.1f));
    seq.push_back(V::flyHome(v.ToolHome));
    seq.push_back(act::hide());
    return act::sequence(seq);
}
}  // namespace

// --- code 56 / 57: the paste mask ------------------------------------------------------------------

bool V::PastePick() {
    if (!PasteSpoonPanel->boundingBox().contains(TouchPoint)) return false;
    pickUp(57, PasteSpoonPanel);
    PasteSpoonPanel->setVisible(false);
    HeldPasteSpoon->setPosition(ToolHome);
    PasteSpoonTip->setPosition(ToolHome + kSpoonTip);
    HeldPasteSpoon->setVisible(true);
    PasteSpoonTip->setVisible(true);
    panelShown();
    return true;
}

// A move on the face adds 1 to the mask's opacity and 0.3921 to the bar. 255 moves would give
// 99.99, but the bar passes 99 at the 253rd, so the last two steps are filled in below.
void V::PasteMove() {
    HeldPasteSpoon->setPosition(TouchPoint);
    PasteSpoonTip->setPosition(TouchPoint + kSpoonTip);
    if (!boxesMeet(PasteSpoonTip, FaceHitArea)) return;
    gatedSound("butter_apply.mp3", 1.15f);
    // At 255 one more step would wrap the 8-bit value to 0 and the mask would vanish.
    if (FaceMask->opacity() < 255) FaceMask->setOpacity(static_cast<uint8_t>(FaceMask->opacity() + 1));
    addPercent(RubProgress, 0.3921);
    if (RubProgress->percentage() <= 99) return;
    ToolState = 58;
    stopGate();
    stopLoop();
    RubProgress->setPercentage(100);
    FaceMask->setOpacity(255);
    // The mask has just been made opaque, so the change from zombie to boy happens underneath it.
    ZombieSkeleton->setVisible(false);
    for (const char* slot : {"body", "eye_white_part", "eyeball", "face", "eyeblink", "blackface_before_scanner_machine"})
        setSlot(BoySkeleton, slot, 1);
    finishTool({{HeldPasteSpoon, {}}, {PasteSpoonTip, kSpoonTip}}, PasteSpoonPanel, FaceMask->position(), 14, 18);
}

// --- code 58 / 59: the cutter --------------------------------------------------------------------

bool V::CutterPick() {
    if (!CutterPanel->boundingBox().contains(TouchPoint)) return false;
    pickUp(59, CutterPanel);
    CutterPanel->setVisible(false);
    HeldCutter->setPosition(ToolHome);
    HeldCutter->setVisible(true);
    return true;
}

void V::CutterMove() {
    HeldCutter->setPosition(TouchPoint);
    if (!boxesMeet(HeldCutter, FaceHitArea)) return;
    ToolState = 60;
    Intersects_Sound();
    // Eight points at 0.5 s take 4 s; the jump, the pauses and the way home fill the rest up to
    // the 5.2 s below. Adding or removing a point means changing 5.2 and 5.3 as well. The mask
    // gets its cut picture when the walk ends.
    HeldCutter->runAction(walkPath(*this, {295, 529},
                                   {{354, 535}, {415, 523}, {510, 518}, {573, 533}, {638, 532}, {395, 357}, {473, 353}, {540, 364}},
                                   "marker.mp3", [this] { FaceMask->setTexture("cut_face_mask_fm_sb.png"); }));
    CutterPanel->runAction(showAfter(5.2f));
    layerChain({later(5.3f, [this] {
                    ToolEnd(FaceMask->position());
                    panelParked();
                    ToolOut(15);
                }),
                later(1.1f, [this] { ToolCome(19); })});
}

// --- code 60 / 61: the shaper and the magic turn -------------------------------------------------

bool V::ShaperPick() {
    if (!ShaperPanel->boundingBox().contains(TouchPoint)) return false;
    pickUp(61, ShaperPanel);
    ShaperPanel->setVisible(false);
    HeldShaper->setPosition(ToolHome);
    HeldShaper->setVisible(true);
    panelShown();
    return true;
}

// PasteMove in reverse: the opacity loses 1 a move, so 253 moves leave 2 of 255, and the last bit
// is cleared when the bar passes 99.
void V::ShaperMove() {
    HeldShaper->setPosition(TouchPoint);
    FingerCollider->setPosition(TouchPoint + kShaperEdge);
    if (!boxesMeet(FingerCollider, FaceHitArea)) return;
    gatedSound("butter_apply.mp3", 1.15f);
    // Stops at 0, since one step further would wrap round to 255 and bring the mask back.
    if (FaceMask->opacity() > 0) FaceMask->setOpacity(static_cast<uint8_t>(FaceMask->opacity() - 1));
    addPercent(RubProgress, 0.3921);
    if (RubProgress->percentage() <= 99) return;
    ToolState = 62;
    stopGate();
    stopLoop();
    RubProgress->setPercentage(100);
    FaceMask->setOpacity(0);
    HeldShaper->runAction(act::sequence({flyHome(ToolHome), act::hide()}));
    ShaperPanel->runAction(showAfter(0.5f));
    layerChain({later(0.6f, [this] {   // MagicSwitch
                    ToolEnd(FaceMask->position());
                    panelParked();
                    ToolOut(16);
                    // Without a coin panel (its set-up failed) the music stays; the flag is set anyway.
                    if (coin_panal_School_Boy_View) coin_panal_School_Boy_View->Change_Sound();
                    common15 = 1;
                }),
                later(1.1f, [this] {
                    ToolCome(20);
                    // Played once, not looped. The pen's path is made of fixed points that do not
                    // follow the skeleton, and PenMove turns the loop on after the pen is done.
                    BoySkeleton->setAnimation(0, "breathing_animation", false);
                })});
}

// --- code 62 / 63: the pen -----------------------------------------------------------------------

bool V::PenPick() {
    if (!PenPanel->boundingBox().contains(TouchPoint)) return false;
    pickUp(63, PenPanel);
    PenPanel->setVisible(false);
    HeldPen->setPosition(ToolHome);
    HeldPen->setVisible(true);
    // The line shows from the pick on. ReleasePen takes it away again, while after a finished
    // drawing it stays until SprayMove clears it.
    setSlot(BoySkeleton, "hair_marker_line", 1);
    return true;
}

// Contact with the marker starts the pen's own walk round the hairline, which ends at (220, 796),
// almost where it began.
void V::PenMove() {
    HeldPen->setPosition(TouchPoint);
    if (!boxesMeet(HeldPen, HairlineMarker)) return;
    ToolState = 64;
    Intersects_Sound();
    HeldPen->runAction(walkPath(*this, {220, 800},
                                {{238, 877}, {336, 963}, {455, 977}, {581, 902}, {613, 769}, {523, 810}, {386, 802}, {220, 796}},
                                "Pen.mp3", nullptr));
    PenPanel->runAction(showAfter(5.2f));
    layerChain({later(5.3f, [this] {
                    BoySkeleton->setAnimation(0, "breathing_animation", true);
                    ToolEnd(HairlineMarker->position());
                    panelParked();
                    ToolOut(17);
                }),
                later(1.1f, [this] { ToolCome(21); })});
}

void V::ReleasePen() { setSlot(BoySkeleton, "hair_marker_line", 0); }

// --- code 64 / 65: the hair spray ----------------------------------------------------------------

bool V::SprayPick() {
    if (!SprayPanel->boundingBox().contains(TouchPoint)) return false;
    pickUp(65, SprayPanel);
    SprayPanel->setVisible(false);
    HeldSpray->setPosition(ToolHome);
    HeldSpray->setVisible(true);
    panelShown();
    // As with the shower, the sound belongs to holding the can, so SprayMove starts none and only
    // stops it at the end.
    startLoop("FaceSpray.mp3");
    return true;
}

// At 0.3 a move the bar needs about 330 moves, in which the two hair slots gain about 0.99 before
// being set to 1.
void V::SprayMove() {
    HeldSpray->setPosition(TouchPoint);
    FingerCollider->setPosition(TouchPoint + kNozzle);
    if (!boxesMeet(FingerCollider, HairlineMarker)) return;
    addSlot(BoySkeleton, "hair", 0.003);
    // The dark copy of the hair grows with the real one, so that the scanner has something to fade
    // away in ScannerTap.
    addSlot(BoySkeleton, "black_hair_scanner_machine", 0.003);
    addPercent(RubProgress, 0.3);
    if (RubProgress->percentage() <= 99) return;
    ToolState = 66;
    stopLoop();
    setSlot(BoySkeleton, "hair_marker_line", 0);
    RubProgress->setPercentage(100);
    setSlot(BoySkeleton, "hair", 1);
    setSlot(BoySkeleton, "black_hair_scanner_machine", 1);
    finishTool({{HeldSpray, {}}}, SprayPanel, HairlineMarker->position(), 18, 22);
}

// --- code 66 / 67: the face scanner and the finale --------------------------------------------------

bool V::ScannerTap() {
    if (!ScannerPanel->boundingBox().contains(TouchPoint)) return false;
    Tap_Sound();
    ToolState = 67;
    TouchLock = 1;   // for good: the level takes no more touches of its own
    ScannerPanel->setVisible(false);
    // Scanner and light travel 950 one way and back in 2.5 s each, 5 s in all, which is the length
    // of the fade below.
    for (eng::Sprite* s : {Scanner, ScannerLight})
        s->runAction(act::sequence({act::moveBy(2.5f, designToScreen(Vec2{0, -950})), act::moveBy(2.5f, designToScreen(Vec2{0, 950}))}));
    // The lambda is copied into each timed step, because those steps run after this method has
    // returned.
    auto darkSlots = [this](float alpha) {
        for (const char* slot : {"black_hair_scanner_machine", "blackface_before_scanner_machine", "blackbody_before_scanner_machine"})
            setSlot(BoySkeleton, slot, alpha);
    };
    std::vector<eng::Action*> fade{act::call([this] { startLoop("beep.mp3"); })};
    // The dark slots drop to 0.8 at 1 s, to 0.2 at 4 s and to 0 at 5 s, uncovering the coloured
    // ones.
    for (float alpha : {0.8f, 0.6f, 0.4f, 0.2f}) fade.push_back(later(1, [darkSlots, alpha] { darkSlots(alpha); }));
    fade.push_back(later(1, [darkSlots] { darkSlots(0); }));
    fade.push_back(act::call([this] { stopLoop(); }));
    SoundGateNode->runAction(act::sequence(fade));
    // ToolEnd at 5.1 s comes just after the beep has stopped; the closing particles follow at 6.6
    // s.
    layerChain({later(5.1f, [this] { ToolEnd(designToScreen(384, 512)); }), later(1.5f, [this] { ViewCompleteParticle(); })});
    return true;
}
