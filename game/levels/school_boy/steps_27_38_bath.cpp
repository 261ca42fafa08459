// Level 5 codes 27 to 38, the bath: soap rubbed onto the sponge, the sponge foams the body, the
// shower rinses the foam, sponge and shower once more on the face, then two new eyeballs.
#include <cstdio>

#include "app/design.h"
#include "levels/school_boy/School_Boy_View.h"

using eng::Vec2;
namespace act = eng::act;
using V = School_Boy_View;

namespace {
bool boxesMeet(eng::Node* a, eng::Node* b) { return a->boundingBox().intersects(b->boundingBox()); }
// Both offsets start from the touch. The spray point therefore lies (64, 22) from the shower
// sprite's position, and the two must be changed together if the picture changes.
constexpr Vec2 kShowerHead{75, 50};
constexpr Vec2 kSprayPoint{139, 72};
}  // namespace

// --- code 27 / 28: the soap --------------------------------------------------------------------

bool V::SoapPick() {
    if (!SoapPanel->boundingBox().contains(TouchPoint)) return false;
    pickUp(28, SoapPanel);
    SoapPanel->setVisible(false);
    HeldSoap->setPosition(ToolHome);
    HeldSoap->setVisible(true);
    return true;
}

// Touching the sponge with the soap starts the whole rubbing by itself; the player does not have
// to keep moving.
void V::SoapMove() {
    HeldSoap->setPosition(TouchPoint);
    if (!boxesMeet(HeldSoap, SpongePanel)) return;
    ToolState = 29;
    Intersects_Sound();
    // The loop sound starts before the frames and stops after them, so it lasts as long as they
    // do. The first picture is set again before the flight home, whichever frame was shown last.
    HeldSoap->runAction(act::sequence({jump(designToScreen(333, 86), 25), act::delay(0.1f), act::call([this] { startLoop("drop.mp3"); }),
                                       act::repeat(frames("use_soap_%d_sb.png", 1, 2, 0.3f), 3), act::call([this] { stopLoop(); }),
                                       act::delay(0.1f), act::call([this] { HeldSoap->setTexture("use_soap_1_sb.png"); }),
                                       flyHome(ToolHome), act::hide()}));
    // The drops run on their own sprite beside the soap's sequence, visible from 0.6 s to 2.1 s.
    SoapDrops->runAction(act::sequence({act::delay(0.6f), act::show(), act::delay(1.5f), act::hide()}));
    SoapPanel->runAction(showAfter(3));
    // The sponge waits at code 29 but cannot be picked before this hint frees the gate.
    layerChain({later(3.1f, [this] {
                    ToolEnd(SpongePanel->position());
                    ToolOut(8);
                }),
                later(1.1f, [this] {
                    OneWayHand(13);
                    TouchLock = 0;
                })});
}

// --- the sponge (codes 29 / 30 on the body, 33 / 34 on the face) --------------------------------

bool V::FoamPick() {
    if (!SpongePanel->boundingBox().contains(TouchPoint)) return false;
    // Adding 1 lets one pick serve both uses: 29 becomes 30 on the body, 33 becomes 34 on the
    // face. The two codes of a pair must stay next to each other.
    pickUp(ToolState + 1, SpongePanel);
    SpongePanel->setVisible(false);
    HeldSponge->setPosition(ToolHome);
    HeldSponge->setVisible(true);
    panelShown();
    return true;
}

bool V::FaceSpongePick() { return FoamPick(); }

// A hit adds 5 to a patch's opacity and 0.0606 to the bar. A patch takes 50 hits from 0 to 250,
// and 33 patches times 50 hits times 0.0606 gives 99.99, so the bar fills just as the foam does.
// One move can hit several patches.
void V::FoamMove() {
    HeldSponge->setPosition(TouchPoint);
    FingerCollider->setPosition(TouchPoint);
    for (int i = 1; i <= 33; ++i) {
        eng::Sprite* patch = FoamSprites[i];
        // The limit of 249 keeps the sum at 254 or less, so the 8-bit opacity cannot wrap round,
        // and a finished patch adds nothing more to the bar.
        if (boxesMeet(FingerCollider, patch) && patch->opacity() <= 249 && RubProgress->percentage() <= 99) {
            gatedSound("sponge_work.mp3", 1.8f);
            patch->setOpacity(static_cast<uint8_t>(patch->opacity() + 5));
            addPercent(RubProgress, 0.0606);
            continue;
        }
        // If patch 33 itself lifts the bar past 99, the loop runs out here and the next move ends
        // the step.
        if (RubProgress->percentage() <= 99) continue;
        // Once the bar is above 99 the first patch that does not count ends the step.
        ToolState = 31;
        stopGate();
        stopLoop();
        RubProgress->setPercentage(100);
        // Patches stop at 250, and a few may be short of that when the bar passes 99. RinseMove
        // counts on all of them starting from 255.
        for (int j = 1; j <= 33; ++j) FoamSprites[j]->setOpacity(255);
        finishTool({{HeldSponge, {}}}, SpongePanel, FaceHitArea->position(), 9, 11);
        return;
    }
}

// At 0.2 a move the bar needs about 495 moves on the face, by which time the slot has gained about
// 0.99. Both are then set to full.
void V::FaceSpongeMove() {
    HeldSponge->setPosition(TouchPoint);
    FingerCollider->setPosition(TouchPoint);
    if (!boxesMeet(FingerCollider, FaceHitArea)) {
        // The particles show only while the sponge is on the face, so leaving it has to hide them
        // before the early return.
        SkinParticle->setVisible(false);
        return;
    }
    SkinParticle->setVisible(true);
    gatedSound("sponge_work.mp3", 1.8f);
    addSlot(ZombieSkeleton, "15.after_sponge", 0.002);
    addPercent(RubProgress, 0.2);
    if (RubProgress->percentage() <= 99) return;
    ToolState = 35;
    SkinParticle->setVisible(false);
    stopGate();
    stopLoop();
    RubProgress->setPercentage(100);
    setSlot(ZombieSkeleton, "15.after_sponge", 1);
    finishTool({{HeldSponge, {}}}, SpongePanel, FaceHitArea->position(), 9, 11);
}

// A touch lifted while on the face brings no further move to hide the particles, so the release
// does it.
void V::ReleaseFaceSponge() { SkinParticle->setVisible(false); }

// --- the shower (codes 31 / 32 on the foam, 35 / 36 on the face) ---------------------------------

bool V::RinsePick() {
    if (!ShowerPanel->boundingBox().contains(TouchPoint)) return false;
    pickUp(ToolState + 1, ShowerPanel);
    ShowerPanel->setVisible(false);
    HeldShower->setPosition(ToolHome);
    HeldShower->setVisible(true);
    // The water sounds from the pick on, with or without contact. The moves therefore start no
    // sound, and they end with stopLoop alone, without stopGate.
    startLoop("shower.mp3");
    panelShown();
    return true;
}

bool V::FaceShowerPick() { return RinsePick(); }

void V::RinseMove() {
    HeldShower->setPosition(TouchPoint + kShowerHead);
    FingerCollider->setPosition(TouchPoint + kSprayPoint);
    for (int i = 1; i <= 33; ++i) {
        eng::Sprite* patch = FoamSprites[i];
        // With at least 6 left, taking 5 away cannot pass below 0 and wrap round.
        if (boxesMeet(FingerCollider, patch) && patch->opacity() >= 6 && RubProgress->percentage() <= 99) {
            patch->setOpacity(static_cast<uint8_t>(patch->opacity() - 5));
            addSlot(ZombieSkeleton, "14.after_shower", 0.000606);
            addPercent(RubProgress, 0.0606);
            continue;
        }
        if (RubProgress->percentage() <= 99) continue;
        ToolState = 33;
        stopLoop();
        RubProgress->setPercentage(100);
        setSlot(ZombieSkeleton, "14.after_shower", 1);
        // Clears the last 5 of opacity that the hits leave behind.
        for (int j = 1; j <= 33; ++j) FoamSprites[j]->setOpacity(0);
        finishTool({{HeldShower, {}}}, ShowerPanel, FaceHitArea->position(), 10, 12);
        return;
    }
}

void V::FaceShowerMove() {
    HeldShower->setPosition(TouchPoint + kShowerHead);
    FingerCollider->setPosition(TouchPoint + kSprayPoint);
    if (!boxesMeet(FingerCollider, FaceHitArea)) return;
    addSlot(ZombieSkeleton, "14.after_wash_skull_up", 0.002);
    addSlot(ZombieSkeleton, "14.after_wash_skull_under", 0.002);
    addPercent(RubProgress, 0.2);
    if (RubProgress->percentage() <= 99) return;
    ToolState = 37;
    stopLoop();
    RubProgress->setPercentage(100);
    setSlot(ZombieSkeleton, "14.after_wash_skull_up", 1);
    setSlot(ZombieSkeleton, "14.after_wash_skull_under", 1);
    // RinseMove and FaceSpongeMove left these two slots at 1. They are cleared now that the washed
    // skull is fully shown, so they do not stay over it.
    setSlot(ZombieSkeleton, "14.after_shower", 0);
    setSlot(ZombieSkeleton, "15.after_sponge", 0);
    finishTool({{HeldShower, {}}}, ShowerPanel, FaceHitArea->position(), 10, 13);
}

// --- code 37 / 38: the new eyeballs ------------------------------------------------------------

bool V::EyeBallPick() {
    // No opacity test is needed as with the wires: a fitted eyeball has been moved to the park
    // position, away from the tray.
    for (int i = 1; i <= 2; ++i) {
        if (!EyeBall[i]->boundingBox().contains(TouchPoint)) continue;
        pickUp(38, EyeBall[i]);
        EyeBall[i]->setGlobalZ(1.0f);
        SelectedIndex = i;
        char loose[32];
        std::snprintf(loose, sizeof loose, "eye_ball_%d_t_sb.png", i);
        // The eyeball wears its loose picture while carried; ReturnEyeBall puts the tray picture
        // and the Z back.
        EyeBall[i]->setTexture(loose);
        return true;
    }
    return false;
}

void V::EyeBallMove() {
    eng::Sprite* eye = EyeBall[SelectedIndex];
    eye->setPosition(TouchPoint + Vec2{0, 50});
    eng::Sprite* socket = nullptr;
    // A socket at 254 is already filled. With socket 1 taken, an eyeball that overlaps both goes
    // to socket 2.
    for (int s = 1; s <= 2 && !socket; ++s)   // either eyeball fits either socket, the left one first
        if (boxesMeet(eye, FittedEye[s]) && FittedEye[s]->opacity() == 255) socket = FittedEye[s];
    if (!socket) return;
    ToolState = 39;
    Intersects_Sound();
    socket->setOpacity(254);
    ++EyeHitCount;
    eng::audio().play("ZQ_Put_Sound.mp3", false, 1.0f);
    eye->runAction(act::sequence({jump(socket->position(), 25), act::hide(), act::moveTo(0.1f, designToScreen(ParkPosition))}));
    socket->runAction(showAfter(0.5f));
    if (EyeHitCount == 2) {
        // As with the wires, the count steps past its target so that this branch runs once.
        EyeHitCount = 3;
        layerChain({later(0.6f, [this] {
                        ToolEnd(FaceHitArea->position());
                        ToolOut(11);
                        // The fitted sprites give way to the skeleton's own eye slots in the same
                        // call, so there is no moment without eyes, and the eyes then belong to
                        // the skull that is animated below.
                        FittedEye[1]->setVisible(false);
                        FittedEye[2]->setVisible(false);
                        for (const char* slot : {"right_eye_ball_back_part", "right_eyeball", "left_eye_ball_back_part", "left_eyeball"})
                            setSlot(ZombieSkeleton, slot, 1);
                        ZombieSkeleton->setAnimation(0, "skull_animation", true);
                    }),
                    later(5, [this] { flash_effect_method(4); }), later(1.5f, [this] { ToolCome(5); })});
    } else {
        // Code 37 again, so that EyeBallPick can take the second eyeball; until then the code
        // stays at 39.
        after(0.6f, [this] {   // RearmStep
            OneWayHand(15);
            ToolState = 37;
            TouchLock = 0;
        });
    }
}

void V::ReturnEyeBall() {
    char tray[32];
    std::snprintf(tray, sizeof tray, "eyeball_panel_%d_t_sb.png", SelectedIndex);
    EyeBall[SelectedIndex]->setTexture(tray);
    EyeBall[SelectedIndex]->setGlobalZ(0);
}
