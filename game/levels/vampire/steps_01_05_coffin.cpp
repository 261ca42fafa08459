// Level 7 stages 1 to 5: the smoke intro (in ToolCome), the hammer on the lock, the lid tap,
// the cross on the coffin and the calming injection.
#include "app/design.h"
#include "app/globals.h"
#include "levels/vampire/Vampire_Ghost_View.h"

using eng::Vec2;
namespace act = eng::act;
using V = Vampire_Ghost_View;

// --- stage 2: the hammer ---------------------------------------------------------------------

void V::PickHammer() {
    // The shared collider becomes the fixed target here, and the hammer itself is tested against
    // it. In the teeth stages the roles change and the collider follows the tool.
    FingerCollider->setVisible(false);
    FingerCollider->setPosition(designToScreen(Vec2{356, 347}));
}

void V::Hammer_Move() {
    HammerThumb->setPosition(TouchPoint);
    if (!hits(HammerThumb, FingerCollider)) return;
    // No arrival row uses 1000 as its ready code, so this marks the tool as busy until the next
    // ToolCome sets a real one.
    ToolState = 1000;
    HammerThumb->runAction(act::sequence({act::jumpTo(1.0f, designToScreen(Vec2{478, 455}), 100, 1), act::rotateTo(0.7f, 45),
                                          act::rotateTo(0.3f, 0), act::delay(0.5f), slide(+1000)}));
    // These timers follow the hammer's sequence: the jump takes 1.0 s and the swing 0.7 s, so the
    // sound comes at 1.7 s. The return swing ends at 2.0 s, when the lock breaks. Changing a
    // duration above means changing these too.
    after(1.7f, [this] { playOnce("hammer.mp3"); });
    after(2.0f, [this] {
        CoffinSkeleton->setAnimation(0, "broken_lock", true);
        ToolEnd(designToScreen(Vec2{384, 512}));
        // At 2.5 s the hammer starts to slide out, the chain and lock slots vanish and the lid
        // stage opens.
        after(0.5f, [this] {
            for (const char* slot : {"Chain_2", "Chain_1", "Lock_2", "Lock_1"}) CoffinSkeleton->findSlot(slot)->color.a = 0;
            ToolCome(3);
        }, this);
    });
}

// --- stage 3: the lid -------------------------------------------------------------------------

void V::TapLid() {
    eng::audio().stop(GhostGirlSD);
    common7 = 1;
    // This loop runs on into the cross stage, where Cross_Move ends it through stopLoop. Nothing
    // else may take over LoopSoundId in between.
    LoopSoundId = eng::audio().play("Vampire Angry.mp3", true, 1.0f);
    CoffinSkeleton->findSlot("Dhakkan")->color.a = 0;
    CoffinSkeleton->setAnimation(0, "ghost_anim", true);
    after(0.6f, [this] { ToolCome(4); }, this);
}

// --- stage 4: the cross -----------------------------------------------------------------------

void V::PickCross() {
    FingerCollider->setVisible(false);
    // The collider is shared between stages, so its size is set again for this target, here much
    // taller than wide.
    FingerCollider->setScale(4, 16);
    FingerCollider->setPosition(designToScreen(Vec2{371, 487}));
}

void V::Cross_Move() {
    CrossThumb->setPosition(TouchPoint);
    if (!hits(CrossThumb, FingerCollider)) return;
    ToolState = 1000;
    CrossThumb->setPosition(designToScreen(Vec2{371, 487}));
    // The cross holds for 4.0 s, returns home by 4.5 s, waits until 5.0 s and has slid out at 6.0
    // s, when stage 5 arrives.
    CrossThumb->runAction(act::sequence({act::delay(4.0f), act::call([this] {
                                             stopLoop();
                                             ToolEnd(designToScreen(Vec2{384, 512}));
                                             CoffinSkeleton->setAnimation(0, "normal_ghost", true);
                                         }),
                                         act::easeBackOut(act::moveTo(0.5f, ToolHome)), act::delay(0.5f), slide(+1000),
                                         act::call([this] {
                                             TouchLock = 1;
                                             ToolState = 1000;
                                             ToolCome(5);
                                         })}));
    // The flash starts at 5.0 s and is fully white from 5.7 to 6.0 s. ArriveVampire therefore
    // shows the new scene just as the white begins to fade.
    scheduleFlash(5.0f);
    after(5.0f, [this] {
        GraveyardBackground->setVisible(false);
        CoffinSkeleton->setVisible(false);
    });
}

// --- stage 5: the calming injection -----------------------------------------------------------

void V::ArriveVampire() {
    // Runs from the arrival table before the syringe slides in. The indicator stays visible until
    // the injection has finished.
    VampireSkeleton->setVisible(true);
    VampireSkeleton->setAnimation(0, "ghost2", true);
    InjectionIndicator->setVisible(true);
}

void V::PickInjection() {
    InjectionThumb->setVisible(false);
    InjectionSyringe->setVisible(true);
    // The box stays hidden and only its rectangle matters: it is the target Injection_Move tests
    // the syringe against.
    InjectionBox->setVisible(false);
    InjectionBox->setPosition(designToScreen(Vec2{589, 507}));
}

void V::Injection_Move() {
    InjectionSyringe->setPosition(TouchPoint);
    if (!hits(InjectionSyringe, InjectionBox)) return;
    ToolState = 1000;
    InjectionSyringe->setPosition(designToScreen(Vec2{593, 633}));
    playOnce("syringe_injects.mp3");
    eng::Action* inject = frames(VInjection, "V_injection_use_%d_dorvu.png", 1, 5, 0.3f);
    // Five frames of 0.3 s take 1.5 s, the slide ends at 2.5 s, and the calmed animation, the
    // burst and stage 6 follow at 3.0 s.
    InjectionSyringe->runAction(act::sequence({inject, slide(+1000), act::delay(0.5f), act::call([this] {
                                                   InjectionIndicator->setVisible(false);
                                                   VampireSkeleton->setAnimation(0, "normal", true);
                                                   ToolEnd(designToScreen(Vec2{593, 633}));
                                                   TouchLock = 1;
                                                   ToolState = 1000;
                                                   ToolCome(6);
                                               })}));
}
