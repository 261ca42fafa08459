// Level 5 codes 0 to 11: the vaccine bottle and syringe (which silence the ghost voice), the
// x-ray lens that finds the four insects, the fire that burns them and the tweezers that pluck
// them one by one.
#include <cstdio>
#include <string>

#include "app/design.h"
#include "app/globals.h"
#include "levels/school_boy/School_Boy_View.h"

using eng::Vec2;
namespace act = eng::act;
using V = School_Boy_View;

namespace {

// The zombie's slot of insect i: the base name for the first, the base name and i after it.
std::string insectSlot(const char* base, int i) {
    // With base "4.burn_insects", insect 3 gives "4.burn_insects3", while insect 1 gives the bare
    // name with no digit.
    if (i == 1) return base;
    return std::string(base) + std::to_string(i);
}

bool boxesMeet(eng::Node* a, eng::Node* b) { return a->boundingBox().intersects(b->boundingBox()); }

}  // namespace

// --- code 0 / 1: the bottle ----------------------------------------------------------------

bool V::BottlePick() {
    // A touch outside the box returns false with nothing changed. A hit hands pickUp the odd code
    // for "held", one above the even code that waits for this tool; the move method then sets the
    // next even code on contact.
    if (!BottleBack->boundingBox().contains(TouchPoint)) return false;
    pickUp(1, BottleBack);
    return true;
}

void V::BottleMove() {
    BottleBack->setPosition(TouchPoint);
    BottleFront->setPosition(TouchPoint);
    if (!boxesMeet(BottleBack, BottleSpot)) return;
    ToolState = 2;
    Intersects_Sound();
    BottleBack->runAction(jump(designToScreen(125, 300), 25));
    BottleFront->runAction(jump(designToScreen(125, 300), 25));
    layerChain({act::delay(0.6f), act::call([] {}), later(0.6f, [this] {
                    OneWayHand(2);
                    TouchLock = 0;
                })});
}

// --- code 2 / 3: filling the syringe -----------------------------------------------------------

bool V::SyringeFillPick() {
    if (!SyringeThumb->boundingBox().contains(TouchPoint)) return false;
    pickUp(3, SyringeThumb);
    SyringeThumb->setVisible(false);
    // The drag copy starts at ToolHome, where the thumb was taken from view, and jumps to the
    // finger with the first move.
    HeldSyringe->setPosition(ToolHome);
    HeldSyringe->setVisible(true);
    return true;
}

// On contact the dragged syringe jumps to the place of BottleSyringe and hides, and BottleSyringe
// appears there after 0.5 s to play the filling frames. From then on BottleSyringe is the one to
// be picked up for the injection.
void V::SyringeFillMove() {
    HeldSyringe->setPosition(TouchPoint);
    if (!boxesMeet(HeldSyringe, BottleSpot)) return;
    ToolState = 4;
    Intersects_Sound();
    HeldSyringe->runAction(act::sequence({jump(BottleSyringe->position(), 100), act::hide()}));
    BottleSyringe->runAction(act::sequence(
        {act::delay(0.5f), act::show(), frames("vaccine_bottel_injection_%02d_sb.png", 1, 5, 0.25f)}));
    // The delays of the chain add up: the sound comes at 0.7 s, ToolEnd at 1.6 s, and the hint
    // with the unlocking at 2.2 s.
    layerChain({later(0.7f, [] { eng::audio().play("injection.mp3", false, 1.0f); }),
                later(0.9f, [this] { ToolEnd(BottleSyringe->position()); }), later(0.6f, [this] {
                    OneWayHand(3);
                    TouchLock = 0;
                })});
}

// --- code 4 / 5: the injection ------------------------------------------------------------------

bool V::InjectionPick() {
    if (!BottleSyringe->boundingBox().contains(TouchPoint)) return false;
    pickUp(5, BottleSyringe);
    BottleSyringe->setVisible(false);
    HeldSyringe->setPosition(ToolHome);
    HeldSyringe->setVisible(true);
    HeldSyringe->setTexture("vaccine_injection_use_01_sb.png");
    InjectionRing->setVisible(true);
    return true;
}

// Touching the ring ends the drag: the ring is hidden, the syringe plays its five frames on the
// patient, the voice stops, and the syringe flies back to the place of its thumb.
void V::InjectionMove() {
    HeldSyringe->setPosition(TouchPoint);
    if (!boxesMeet(HeldSyringe, InjectionRing)) return;
    ToolState = 6;
    InjectionRing->setVisible(false);
    Intersects_Sound();
    HeldSyringe->runAction(act::sequence({jump(designToScreen(197, 356), 25), frames("vaccine_injection_use_%02d_sb.png", 1, 5, 0.25f),
                                          act::delay(0.1f), act::call([this] {
                                              // The ghost voice falls silent for good.
                                              ZombieSkeleton->setAnimation(0, "normal_animation", true);
                                              eng::audio().stop(GhostGirlSD);
                                              common5 = 1;
                                          }),
                                          flyHome(SyringeThumb->position()), act::hide()}));
    // The wait matches the syringe's own sequence. Counting half a second each for the jump and
    // the flight home, 0.5 + 5 * 0.25 + 0.1 + 0.5 = 2.35 s, so the thumb returns as the dragged
    // copy hides. Change one and the other must follow.
    SyringeThumb->runAction(showAfter(2.35f));
    layerChain({later(0.7f, [] { eng::audio().play("injection.mp3", false, 1.0f); }), later(1.75f, [this] {
                    ToolEnd(InjectionRing->position());
                    ToolOut(1);
                }),
                later(1.1f, [this] { ToolCome(2); })});
}

// Takes back the ring that InjectionPick showed. After a hit InjectionMove has hidden it already,
// and hiding it again changes nothing.
void V::ReleaseInjection() { InjectionRing->setVisible(false); }

// --- code 6 / 7: the x-ray lens -----------------------------------------------------------------

bool V::XrayPick() {
    if (!XrayPanel->boundingBox().contains(TouchPoint)) return false;
    pickUp(7, XrayPanel);
    XrayPanel->setVisible(false);
    XrayLensFront->setPosition(ToolHome);
    XrayLensLine->setPosition(ToolHome);
    // The back part of the lens sits 8 units off the other two. XrayMove and the flight home use
    // the same offset, so the three parts stay aligned.
    XrayLensBack->setPosition(ToolHome + Vec2{0, -8});
    XrayLensFront->setVisible(true);
    XrayLensLine->setVisible(true);
    XrayLensBack->setVisible(true);
    startLoop("x_ray_scan.mp3");
    return true;
}

// Each move carries the lens and a collider enlarged to scale 3, which makes the insects easier to
// hit. While the collider is off the picture the method returns early: the canvas is not redrawn
// and no marker is tested.
void V::XrayMove() {
    XrayLensLine->setPosition(TouchPoint);
    XrayLensFront->setPosition(TouchPoint);
    XrayLensBack->setPosition(TouchPoint + Vec2{0, -8});
    FingerCollider->setPosition(TouchPoint);
    FingerCollider->setScale(3);
    if (!boxesMeet(FingerCollider, XrayPicture)) return;
    // The picture is drawn into the canvas, seen only through the lens.
    XrayPicture->setVisible(true);
    XrayCanvas->begin();
    XrayCanvas->draw(XrayPicture);
    XrayCanvas->end();
    XrayPicture->setVisible(false);
    for (int i = 1; i <= 4; ++i) {
        // A marker's opacity doubles as its state. 255 means not yet found, and 254 means found,
        // so an insect is counted once however often the lens passes over it. Hint 4 looks for the
        // same 255.
        if (!boxesMeet(FingerCollider, InsectMarker[i]) || InsectMarker[i]->opacity() != 255) continue;
        InsectMarker[i]->setOpacity(254);
        ++XrayHitCount;
        setSlot(ZombieSkeleton, insectSlot("1.normal_insects", i).c_str(), 0);
        setSlot(ZombieSkeleton, insectSlot("3.after_x-ray_insects", i).c_str(), 1);
        ToolEnd(InsectMarker[i]->position());
        // One move may find several insects, so the loop goes on until the fourth. Setting the
        // count to 5 afterwards keeps this test from matching again.
        if (XrayHitCount != 4) continue;
        ToolState = 8;
        XrayHitCount = 5;
        FingerCollider->setScale(0);   // from here on its box is its point
        stopLoop();
        XrayLensFront->runAction(act::sequence({flyHome(ToolHome), act::hide()}));
        XrayLensLine->runAction(act::sequence({flyHome(ToolHome), act::hide()}));
        XrayLensBack->runAction(act::sequence({flyHome(ToolHome + Vec2{0, -8}), act::hide()}));
        XrayPanel->runAction(showAfter(0.5f));
        layerChain({later(0.6f, [this] { ToolOut(2); }), later(1.1f, [this] { ToolCome(3); })});
        return;   // the markers left are not tested in this move
    }
}

// --- code 8 / 9: the fire ---------------------------------------------------------------------

bool V::FirePick() {
    if (!FirePanel->boundingBox().contains(TouchPoint)) return false;
    pickUp(9, FirePanel);
    FirePanel->setVisible(false);
    FireTool->setPosition(ToolHome);
    FireTool->setVisible(true);
    startLoop("water_on_fire.mp3");
    panelShown();
    return true;
}

// The collider, shrunk to a point when the x-ray step ended, is held at (74, 109) from the touch,
// so that point, not the tool's whole box, does the burning.
void V::FireMove() {
    FireTool->setPosition(TouchPoint);
    FingerCollider->setPosition(TouchPoint + Vec2{74, 109});
    for (int i = 1; i <= 4; ++i) {
        eng::Sprite* marker = InsectMarker[i];
        // Here the opacity is what is left to burn. It starts at 254 and loses 6 per move: after
        // 38 moves it is 26, the 39th gives 20, and anything at or below 20 is set to 0, which
        // marks the insect as burned.
        if (boxesMeet(FingerCollider, marker) && marker->opacity() >= 21) {
            marker->setOpacity(static_cast<uint8_t>(marker->opacity() - 6));
            addSlot(ZombieSkeleton, insectSlot("3.after_x-ray_insects", i).c_str(), -0.025);
            addSlot(ZombieSkeleton, insectSlot("4.burn_insects", i).c_str(), 0.025);
            if (marker->opacity() <= 20 && marker->opacity() != 0) marker->setOpacity(0);
            // 39 moves of 0.64 make 24.96 per insect, or 99.84 for all four, so the bar nearly
            // fills by itself and is set to exactly 100 at the end.
            RubProgress->setPercentage(RubProgress->percentage() + 0.64f);
            continue;
        }
        // This is reached for a marker that is not burning in this move. If insect 4 is the last
        // to reach 0, the loop ends first and the step finishes on the next move; after insect 1,
        // 2 or 3 it finishes in the same move.
        bool allBurned = true;
        for (int j = 1; j <= 4; ++j) allBurned = allBurned && InsectMarker[j]->opacity() == 0;
        if (!allBurned) continue;
        ToolState = 10;
        stopLoop();
        RubProgress->setPercentage(100);
        for (int j = 1; j <= 4; ++j) {
            InsectMarker[j]->setOpacity(0);
            // The small steps leave the slots short of their ends, 39 * 0.025 = 0.975, so both are
            // set to their exact final values here.
            setSlot(ZombieSkeleton, insectSlot("3.after_x-ray_insects", j).c_str(), 0);
            setSlot(ZombieSkeleton, insectSlot("4.burn_insects", j).c_str(), 1);
        }
        FireTool->runAction(act::sequence({flyHome(ToolHome), act::hide()}));
        FirePanel->runAction(showAfter(0.5f));
        layerChain({later(0.6f, [this] {
                        panelParked();
                        ToolOut(3);
                    }),
                    later(1.1f, [this] { ToolCome(4); })});
        // Leaving the loop matters: the markers after this one would pass the same test and start
        // the closing chain again.
        return;
    }
}

// --- code 10 / 11: the tweezers -----------------------------------------------------------------

bool V::TweezerPick() {
    if (!TweezerThumb->boundingBox().contains(TouchPoint)) return false;
    pickUp(11, TweezerThumb);
    TweezerThumb->setVisible(false);
    TweezerDown->setPosition(ToolHome);
    TweezerUp->setPosition(ToolHome);
    TweezerDown->setVisible(true);
    TweezerUp->setVisible(true);
    for (int i = 1; i <= 4; ++i) RoundIndicator[i]->setVisible(true);   // a plucked one keeps scale 0
    ZombieSkeleton->setAnimation(0, "vibration_animation", true);
    return true;
}

// The opacity now reads the other way round: 0 is a burned insect still in place, 255 a plucked
// one. The first such marker under the tweezers is taken, one per grip, and with none there the
// method returns after moving the jaws.
void V::TweezerMove() {
    TweezerDown->setPosition(TouchPoint);
    TweezerUp->setPosition(TouchPoint);
    int i = 1;
    while (i <= 4 && !(boxesMeet(InsectMarker[i], TweezerDown) && InsectMarker[i]->opacity() == 0)) ++i;
    if (i > 4) return;
    eng::Sprite* marker = InsectMarker[i];
    // Code 12 holds while the pluck plays. If insects remain, the chain puts the code back to 10
    // so the tweezers can be picked up again; after the last one it stays 12, the code that waits
    // for the water glass.
    ToolState = 12;
    Intersects_Sound();
    marker->setOpacity(255);
    // Scale 0 marks this ring as done for good: hint 6 skips it when it looks for the next insect.
    RoundIndicator[i]->setScale(0);
    for (int j = 1; j <= 4; ++j) RoundIndicator[j]->setVisible(false);
    const Vec2 above = marker->position() + Vec2{-23, 92};
    for (eng::Sprite* jaw : {TweezerDown, TweezerUp})
        jaw->runAction(act::sequence({jump(above, 25), act::moveBy(0.5f, {0, 50}), act::moveBy(0.5f, {25, -100}),
                                      act::delay(0.3f), flyHome(ToolHome), act::hide()}));
    const std::string burnSlot = insectSlot("4.burn_insects", i);
    // The marker waits out the jaws' half-second jump and then makes the same two moves, so the
    // insect seems held. After that it drops 1000 units while the jaws fly home. The slot name is
    // captured by value because the call runs after this method has returned.
    marker->runAction(act::sequence({act::delay(0.5f), act::show(), act::call([this, burnSlot] {
                                         eng::audio().play("Pluck.mp3", false, 1.0f);
                                         setSlot(ZombieSkeleton, burnSlot.c_str(), 0);
                                     }),
                                     act::moveBy(0.5f, {0, 50}), act::moveBy(0.5f, {25, -100}),
                                     act::spawn({act::moveBy(0.5f, {0, -1000}),
                                                 act::call([] { eng::audio().play("Geams_Kill.mp3", false, 1.0f); })})}));
    TweezerThumb->runAction(showAfter(2.3f));
    // The ring's position is kept for ToolEnd, since the marker itself will have fallen away by
    // the time the chain runs.
    const Vec2 ring = RoundIndicator[i]->position();
    bool allPlucked = true;
    // The insect just gripped was set to 255 above, so it counts as plucked here although its
    // animation has barely begun.
    for (int j = 1; j <= 4; ++j) allPlucked = allPlucked && InsectMarker[j]->opacity() == 255;
    if (allPlucked) {
        stopLoop();
        layerChain({later(2.4f, [this, ring] {
                        ToolEnd(ring);
                        ToolOut(4);
                        ZombieSkeleton->setAnimation(0, "normal_animation", true);
                    }),
                    later(1.1f, [this] { flash_effect_method(1); }), later(1.5f, [this] { ToolCome(5); })});
    } else {
        layerChain({later(2.4f, [this, ring] { ToolEnd(ring); }), later(0.6f, [this] {   // RearmStep
                        OneWayHand(6);
                        ToolState = 10;
                        TouchLock = 0;
                    })});
    }
}

void V::ReleaseTweezers() {
    // The rings are hidden but keep their scales, so the next pick shows the ones still to be
    // plucked.
    for (int i = 1; i <= 4; ++i) RoundIndicator[i]->setVisible(false);
}
