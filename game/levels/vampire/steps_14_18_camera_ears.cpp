// Level 7 stages 14 to 18: the camera and its two shutter taps, the scalpel on the pointed ears
// and the cotton that wipes the blood off.
#include "app/design.h"
#include "levels/vampire/Vampire_Ghost_View.h"

using eng::Vec2;
namespace act = eng::act;
using V = Vampire_Ghost_View;

// --- stage 14: the camera ---------------------------------------------------------------------

void V::ArriveCamera() {
    VampireSkeleton->setVisible(true);
    setSlot("clean_Mouth", 1);
}

void V::PickCamera() {
    FingerCollider->setVisible(false);
    // FingerCollider is the target that Camera_Move tests the camera against, so it has to be in
    // place before the first drag event.
    FingerCollider->setPosition(designToScreen(Vec2{377, 500}));   // the scale stays as the shaper left it
}

// The camera follows the finger until it meets FingerCollider, and then two sequences run side by
// side. CameraThumb swaps the skeleton for the camera view, while FocusFrame waits 2.0 s, appears
// together with the clean picture and calls ToolCome(15) at 2.6 s.
void V::Camera_Move() {
    CameraThumb->setPosition(TouchPoint);
    if (!hits(CameraThumb, FingerCollider)) return;
    // 1000 matches no row of kPicks or kReleases, so further moves stop dragging the camera and
    // lifting the finger does not send it home in mid-animation.
    ToolState = 1000;
    CameraThumb->runAction(act::sequence({act::hide(), act::call([this] {
                                              VampireSkeleton->setVisible(false);
                                              for (eng::Sprite* s : {FrontView, CameraFrame, ShutterButton}) s->setVisible(true);
                                          })}));
    FocusFrame->runAction(act::sequence({act::delay(2.0f), act::show(),
                                         act::call([this] { FrontView->setTexture("Vampire_front_view_clean_dorvu.png"); }),
                                         act::delay(0.6f), act::call([this] {
                                             TouchLock = 1;
                                             ToolState = 1000;
                                             ToolCome(15);
                                         })}));
}

// --- stages 15 and 16: the shutter ------------------------------------------------------------

void V::TapShutterFirst() {
    CameraFlashParticle->resetSystem();
    LoopSoundId = eng::audio().play("CameraShutter.mp3", false, 1.0f);
    // This timer has to fire before the sequence below shows the frame again: blurred side view
    // without frame at 1.0 s, clean view with frame at 2.5 s, ToolCome(16) at 3.1 s.
    after(1.0f, [this] {
        FocusFrame->setVisible(false);
        FrontView->setTexture("Vampire_side_view_blur_dorvu.png");
    });
    FocusFrame->runAction(act::sequence({act::delay(2.5f), act::show(),
                                         act::call([this] { FrontView->setTexture("Vampire_side_view_clean_dorvu.png"); }),
                                         act::delay(0.6f), act::call([this] {
                                             TouchLock = 1;
                                             ToolState = 1000;
                                             ToolCome(16);
                                         })}));
}

// Closes the camera view: the flash is scheduled at 0.7 s, the four sprites go at 0.8 s and
// ToolCome(17) runs at 1.4 s. Camera_Move hid the skeleton, and it is ArriveScalpel that shows it
// again.
void V::TapShutterSecond() {
    CameraFlashParticle->resetSystem();
    LoopSoundId = eng::audio().play("CameraShutter.mp3", false, 1.0f);
    after(0.7f, [this] { scheduleFlash(0.1f); });
    FocusFrame->runAction(act::sequence({act::delay(0.8f), act::call([this] {
                                             for (eng::Sprite* s : {ShutterButton, FrontView, CameraFrame, FocusFrame})
                                                 s->setVisible(false);
                                         }),
                                         act::delay(0.6f), act::call([this] {
                                             TouchLock = 1;
                                             ToolState = 1000;
                                             ToolCome(17);
                                         })}));
}

// --- stage 17: the scalpel --------------------------------------------------------------------

void V::ArriveScalpel() { VampireSkeleton->setVisible(true); }

// The opacity of an ear box doubles as its state: 255 is still to be cut, 254 is cut. The step is
// too small to see but keeps an ear from being counted twice. Where the scalpel touches both uncut
// boxes, the right ear wins.
void V::Scalpel_Move() {
    Scalpel->setPosition(TouchPoint);
    const bool right = hits(Scalpel, RightEarBox) && RightEarBox->opacity() == 255;
    if (!right && !(hits(Scalpel, LeftEarBox) && LeftEarBox->opacity() == 255)) return;
    LoopSoundId = eng::audio().play("ZQ_cut.mp3", false, 1.0f);
    ToolState = 1000;
    HitCount += 1;
    (right ? RightEarBox : LeftEarBox)->setOpacity(254);
    if (right) {
        Scalpel->runAction(act::sequence({act::place(designToScreen(Vec2{474, 581})), act::moveTo(0.5f, designToScreen(Vec2{473, 484})),
                                          act::call([this] {
                                              setSlot("V_Right_ear", 0);
                                              setSlot("Blood_2", 1);
                                          })}));
    } else {
        Scalpel->runAction(act::sequence({act::place(designToScreen(Vec2{277, 593})), act::moveTo(0.5f, designToScreen(Vec2{278, 480})),
                                          act::call([this] {
                                              setSlot("Blood_1", 1);
                                              setSlot("V_Left_ear", 0);
                                          })}));
    }
    // Runs beside the cut above: its 0.5 s wait equals the length of the downward stroke, so the
    // flight home begins where the stroke ends.
    Scalpel->runAction(act::sequence({act::delay(0.5f), act::moveTo(0.5f, ToolHome)}));
    if (HitCount <= 1) {
        // 28 is the scalpel's ready code in kPicks, so the same tool serves the second ear. The
        // 1.2 s outlast 0.5 s of cutting and 0.5 s of flight. HitCount must be 0 when the stage
        // starts, or the first ear would already end it.
        rearm(1.2f, 28);
        return;
    }
    TouchLock = 1;
    HitCount = 1000;
    ToolState = 1000;
    stopLoop();
    Scalpel->runAction(act::sequence({act::delay(0.5f), act::moveTo(0.5f, ToolHome), slide(+1000)}));
    after(1.0f, [this] { ToolCome(18); }, this);
}

// Runs when the scalpel is let go early. A cut ear keeps its 254, and any other value goes back to
// the exact 255 that Scalpel_Move asks for.
void V::CleanEars() {
    for (eng::Sprite* box : {RightEarBox, LeftEarBox})
        if (box->opacity() != 254) box->setOpacity(255);
}

// --- stage 18: the cotton ---------------------------------------------------------------------

void V::PickCotton() { ProgressPanel->setVisible(true); }

// Each move event over a bloody ear takes 1 off its box's opacity, and the ear is done at 9. From
// the 254 that the scalpel leaves, that is 245 moves per ear.
void V::Cotton_Move() {
    Cotton->setPosition(TouchPoint);
    const bool right = hits(Cotton, RightEarBox) && RightEarBox->opacity() > 9;
    if (!right && !(hits(Cotton, LeftEarBox) && LeftEarBox->opacity() > 9)) return;
    eng::Sprite* box = right ? RightEarBox : LeftEarBox;
    if (gateIdle()) {
        // A loop still playing from before a rest would never be stopped again.
        stopLoop();
        LoopSoundId = eng::audio().play("QJ_cotton_rub.mp3", true, 1.0f);
        gateWait(0.63f);
    }
    box->setOpacity(static_cast<uint8_t>(box->opacity() - 1));
    // Two ears at 245 moves add 490 x 0.2024, about 99.2, so the end of the stage sets the bar to
    // a full 100 itself.
    addBar(0.2024);
    after(0.9f, [this] { Cotton->setTexture("Cotton_2_dorvu.png"); });
    if (box->opacity() > 9) return;
    ToolState = 1000;
    HitCount += 1;
    ToolEnd(box->position());
    setSlot(right ? "Blood_2" : "Blood_1", 0);
    box->setOpacity(0);
    stopLoop();
    Cotton->runAction(act::sequence({act::moveTo(0.5f, ToolHome), act::call([this] { Cotton->setTexture("Cotton_1_dorvu.png"); })}));
    if (HitCount <= 1) {
        // 30 is the cotton's ready code, and 0.6 s is just longer than the 0.5 s flight home, so
        // the cotton is back before it can be picked for the other ear.
        rearm(0.6f, 30);
        return;
    }
    TouchLock = 1;
    HitCount = 1000;
    ToolState = 1000;
    Cotton->runAction(act::sequence({act::delay(0.5f), slide(+1000)}));
    RubProgress->setPercentage(100);
    ProgressPanel->setVisible(false);
    scheduleFlash(0.5f);
    after(1.5f, [this] { VampireSkeleton->setVisible(false); });
    after(1.5f, [this] {
        // The bar is emptied only here, long after its panel was hidden, so the player never sees
        // it drop from 100 to 0.
        ToolCome(19);
        RubProgress->setPercentage(0);
    });
}

// The rubbing sound loops, so an early release has to stop it. The box opacities stay as they are,
// and the next pick goes on from the same point.
void V::CleanCotton() { stopLoop(); }
