// Level 7 stages 6 to 8: the eye drops, the hair gel and the comb.
#include "app/design.h"
#include "levels/vampire/Vampire_Ghost_View.h"

using eng::Vec2;
namespace act = eng::act;
using V = Vampire_Ghost_View;

namespace {

// What differs between the two eyes, in design units and skeleton slot names, so that treatEye can
// serve both.
struct Eye {
    Vec2 above;          // where the dropper stands over the eye
    Vec2 dropTo;         // where the drop falls to
    const char* clean;   // the slot shown
    const char* red;     // the slot hidden
};
// Entry 0 is empty so that the index equals the eye number 1 or 2, as in EyeBox and EyeDrop.
constexpr Eye kEyes[3] = {
    {},
    {{346, 781}, {343, 679}, "c_left_Eyeball", "red_Left_eyeball"},
    {{441, 781}, {441, 677}, "c_right_eyeball", "red_Right_eyeball"},
};

}  // namespace

// --- stage 6: the eye drops -------------------------------------------------------------------

void V::ArriveEyes() {
    // HitCount counts treated eyes. The box opacity is the state of each eye: 255 means it still
    // waits for a drop, 254 that it has been treated.
    HitCount = 0;
    for (int k = 1; k <= 2; ++k) EyeBox[k]->setOpacity(255);
}

void V::Eye_Drop_Move() {
    EyeDropper->setPosition(TouchPoint);
    // Both eyes may be treated in one move, eye 1 first.
    for (int k = 1; k <= 2; ++k)
        if (hits(EyeDropper, EyeBox[k]) && EyeBox[k]->opacity() == 255) treatEye(k);
}

// Starts the dropper, the falling drop and the follow-up as parallel timelines. The caller must
// have checked that the eye is untreated, since each call adds to HitCount.
void V::treatEye(int k) {
    const Eye& eye = kEyes[k];
    HitCount += 1;
    ToolState = 1000;
    // Marked before any animation starts, so a later move cannot treat the same eye twice.
    EyeBox[k]->setOpacity(254);
    after(1.0f, [this] { playOnce("drop.mp3"); });
    // The dropper reaches the eye at 0.5 s, is turned over at 1.0 s, and is upright and home again
    // at 2.2 s.
    EyeDropper->runAction(act::sequence({act::moveTo(0.5f, designToScreen(eye.above)), act::rotateTo(0.5f, 180),
                                         act::delay(0.5f), act::rotateTo(0.2f, 0), act::moveTo(0.5f, ToolHome)}));
    // The drop appears at 1.0 s, when the dropper has turned and the sound plays, and lands at 1.5
    // s. Only then do the red and clean slots change places.
    EyeDrop[k]->runAction(act::sequence({act::delay(1.0f), act::show(), act::moveTo(0.5f, designToScreen(eye.dropTo)),
                                         act::hide(), act::call([this, k] {
                                             ToolEnd(EyeBox[k]->position());
                                             setSlot(kEyes[k].clean, 1);
                                             setSlot(kEyes[k].red, 0);
                                         })}));
    // After the second eye the tool waits until 2.5 s, past its return home at 2.2 s, so the slide
    // starts from ToolHome. It is gone at 3.5 s and stage 7 arrives at 4.0 s.
    if (HitCount > 1) {
        EyeDropper->runAction(act::sequence({act::delay(2.5f), slide(+1000), act::delay(0.5f), act::call([this] {
                                                 TouchLock = 1;
                                                 HitCount = 1000;
                                                 ToolState = 1000;
                                                 ToolCome(7);
                                             })}));
    } else {
        after(2.5f, [this] {
            // When the same move treated the second eye too, the stage is already leaving:
            // ready code 8 now could outlive the next arrival and lock the level.
            if (HitCount > 1) return;
            TouchLock = 0;
            // This is the ready code of stage 6 in the arrival table and has to match it, or the
            // dropper could not be picked up for the other eye.
            ToolState = 8;
        });
    }
}

// Resets only eyes that are not marked 254, so a treated eye keeps its mark and is not offered
// again.
void V::CleanEyes() {
    for (int k = 1; k <= 2; ++k)
        if (EyeBox[k]->opacity() != 254) EyeBox[k]->setOpacity(255);
}

// --- stage 7: the hair gel --------------------------------------------------------------------

void V::PickHairGel() {
    // The thumb and the tube are separate nodes: the thumb slides in with the arrival, and from
    // the pick on the tube follows the finger.
    HairGelThumb->setVisible(false);
    HairGelTube->setVisible(true);
    FingerCollider->setVisible(false);
    FingerCollider->setScale(3);
    FingerCollider->setPosition(designToScreen(Vec2{389, 837}));
}

void V::Hair_Gel_Move() {
    HairGelTube->setPosition(TouchPoint);
    if (!hits(HairGelTube, FingerCollider)) return;
    ToolState = 1000;
    // The tube snaps to a fixed place beside the hair, so the squeeze looks the same wherever the
    // finger touched the target.
    HairGelTube->setPosition(designToScreen(Vec2{541, 836}));
    eng::Action* squeeze = frames(HairGel, "Hair_gel_%d_dorvu.png", 1, 2, 0.3f);
    // After 0.5 s the two frames take 0.6 s, so cream, sound and burst come at 1.1 s. The tube
    // slides from 1.6 to 2.6 s and the comb stage arrives at 3.1 s.
    HairGelTube->runAction(act::sequence({act::delay(0.5f), squeeze, act::call([this] {
                                              playOnce("squeeze_cream.mp3");
                                              setSlot("Hair_gel_cream", 1);
                                              ToolEnd(designToScreen(Vec2{541, 836}));
                                          }),
                                          act::delay(0.5f), slide(+1000), act::delay(0.5f), act::call([this] {
                                              TouchLock = 1;
                                              ToolState = 1000;
                                              ToolCome(8);
                                          })}));
}

// --- stage 8: the comb ------------------------------------------------------------------------

void V::PickComb() {
    FingerCollider->setVisible(false);
    FingerCollider->setScale(3);
    FingerCollider->setPosition(designToScreen(Vec2{389, 837}));
}

void V::Comb_Move() {
    CombThumb->setPosition(TouchPoint);
    if (!hits(CombThumb, FingerCollider)) return;
    ToolState = 1000;
    // A true loop, so its id must stay in LoopSoundId until the sequence below stops it at 3.0 s.
    LoopSoundId = eng::audio().play("comb.mp3", true, 1.0f);
    CombThumb->setVisible(false);
    CombTool->setVisible(true);
    CombTool->setPosition(designToScreen(Vec2{396, 822}));
    // Each leg takes 0.5 s. The first one ends where the comb already stands, so the comb rests
    // for half a second before it moves.
    auto leg = [](float x, float y) { return act::moveTo(0.5f, designToScreen(Vec2{x, y})); };
    // The cream disappears after four legs, at 2.0 s, and the clean hair replaces the dirty after
    // six, at 3.0 s. The slide ends at 4.0 s and stage 9 arrives at 5.0 s.
    CombTool->runAction(act::sequence({leg(396, 822), leg(435, 875), leg(481, 800), leg(466, 859),
                                       act::call([this] { setSlot("Hair_gel_cream", 0); }), leg(498, 789), leg(508, 848),
                                       act::call([this] {
                                           setSlot("C_hair", 1);
                                           setSlot("dirty_hair", 0);
                                           ToolEnd(designToScreen(Vec2{396, 822}));
                                           stopLoop();
                                       }),
                                       slide(+1000), act::call([] {}), act::delay(1.0f), act::call([this] {
                                           TouchLock = 1;
                                           ToolState = 1000;
                                           ToolCome(9);
                                       })}));
    // With the flash started at 4.0 s the screen is fully white from 4.7 to 5.0 s, so the close-up
    // of the teeth appears under the white.
    scheduleFlash(4.0f);
    after(4.0f, [this] { VampireSkeleton->setVisible(false); });
}
