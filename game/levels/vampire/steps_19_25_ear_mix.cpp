// Level 7 stages 19 to 25: the two powders and the oil into the bowl, the spoon's stirring, the
// pour onto the board where the new ears form, the magic phase with the bottle and syringe, and
// the face injection that turns the vampire into a man. The level stays on that view.
#include "app/design.h"
#include "levels/vampire/Vampire_Ghost_View.h"

using eng::Vec2;
namespace act = eng::act;
using V = Vampire_Ghost_View;

namespace {

// The bowl's look by the stirring count after a move.
struct MixLook {
    // Both ends are included. Spoon_Move adds 2 per move, so a range five values wide cannot be
    // stepped over: from 0, the first one is met at 34, 36 and 38.
    int from, to;
    const char* image;
};
constexpr MixLook kMixLooks[] = {
    {34, 38, "Bowl_mix_2_dorvu.png"},
    {70, 74, "Bowl_mix_3_dorvu.png"},
    {84, 88, "Bowl_mix_4_dorvu.png"},
    {90, 94, "Bowl_mix_5_dorvu.png"},
};

// The stirring area the spoon is kept in: x 539 to 703, y 316 to 408.
float clampStir(float v, float low, float high) {
    // Values strictly between the bounds pass unchanged, while a value on or past a bound lands
    // one below that bound. With 540 and 704, 710 gives 703 and 500 gives 539.
    if (v >= high) return high - 1;
    if (v <= low) return low - 1;
    return v;
}

}  // namespace

// --- stages 19 to 21: powders and oil ----------------------------------------------------------

void V::ArriveEarMaking() {
    // TeethScreen is reused as the backdrop of the ear making under another texture. Bowl_Move
    // hides it again when the ears are done.
    TeethScreen->setVisible(true);
    TeethScreen->setTexture("Ear_making_BG_dorvu.png");
    for (eng::Sprite* s : {WoodenSheet, MixBowl, BowlRim, SpoonThumb}) s->setVisible(true);
}

namespace {

// Shared by both powder jars; `next` is the stage that follows. The jar reaches the bowl at 0.5 s
// and is tilted from 0.8 s to 2.0 s, while the powder grows in the bowl from 1.0 s to 2.0 s on its
// own sequence. The callbacks capture the view by reference, so they rely on it outliving the
// sequences.
void powderMove(V& v, eng::Sprite* jar, eng::Sprite* powder, int next) {
    jar->setPosition(v.TouchPoint);
    if (!v.hits(jar, v.MixBowl)) return;
    v.ToolState = 1000;
    v.after(0.8f, [&v] { v.LoopSoundId = eng::audio().play("add_powder.mp3", false, 1.0f); });
    jar->runAction(act::sequence({act::moveTo(0.5f, designToScreen(Vec2{430, 423})), act::rotateTo(0.3f, 45), act::delay(1.2f),
                                  act::rotateTo(0.5f, 0), v.slide(-1000)}));
    // The powder's sequence, not the jar's, decides when the stage ends: the sound stops at 2.0 s
    // and ToolCome runs at 2.6 s. `next` is captured by value because the parameter is gone by
    // then.
    powder->runAction(act::sequence({act::delay(1.0f), act::scaleTo(1.0f, 1), act::call([&v] {
                                         v.stopLoop();
                                         v.ToolEnd(designToScreen(Vec2{606, 364}));
                                     }),
                                     act::delay(0.6f), act::call([&v, next] {
                                         v.TouchLock = 1;
                                         v.ToolState = 1000;
                                         v.ToolCome(static_cast<float>(next));
                                     })}));
}

}  // namespace

void V::T_Powder_Move() { powderMove(*this, TPowderJar, BowlTPowder, 20); }

void V::V_Powder_Move() { powderMove(*this, VPowderJar, BowlVPowder, 21); }

void V::PickOil() {
    // The small picture in the tray gives way to the bottle that is dragged. An early release
    // reverses this through the kReleases row for code 37.
    OilThumb->setVisible(false);
    OilBottle->setVisible(true);
}

void V::Oil_Move() {
    OilBottle->setPosition(TouchPoint);
    if (!hits(OilBottle, MixBowl)) return;
    ToolState = 1000;
    after(0.8f, [this] { LoopSoundId = eng::audio().play("liquid_pour_Short.mp3", false, 1.0f); });
    // The bottle shows its pouring picture from 1.0 s to 2.2 s. BowlOil below grows from 1.2 s to
    // 2.2 s, so the oil appears just after the pouring starts and both stop together. Change the
    // delays of the two sequences as a pair.
    OilBottle->runAction(act::sequence({act::moveTo(0.5f, designToScreen(Vec2{460, 443})), act::rotateTo(0.3f, 25), act::delay(0.2f),
                                        act::call([this] { OilBottle->setTexture("Oil_use_2_dorvu.png"); }), act::delay(1.2f),
                                        act::call([this] { OilBottle->setTexture("Oil_use_1_dorvu.png"); }),
                                        act::rotateTo(0.5f, 0), slide(-1000)}));
    BowlOil->runAction(act::sequence({act::delay(1.2f), act::scaleTo(1.0f, 1), act::call([this] {
                                          stopLoop();
                                          ToolEnd(designToScreen(Vec2{606, 364}));
                                      }),
                                      act::delay(0.6f), act::call([this] {
                                          TouchLock = 1;
                                          ToolState = 1000;
                                          ToolCome(22);
                                      })}));
}

// --- stage 22: the spoon ----------------------------------------------------------------------

void V::PickSpoon() {
    SpoonThumb->setVisible(false);
    Spoon->setVisible(true);
    FingerCollider->setVisible(false);
    // The collider that served the camera stage now marks the place in the bowl where Spoon_Move
    // counts stirring.
    FingerCollider->setPosition(designToScreen(Vec2{591, 389}));
}

// The spoon is first put under the finger and tested there, and only then pulled into the stirring
// area, so a finger away from the bowl drags it freely. Each stirring move adds 2 to MixCount:
// from 0, the 48th move brings it to 96 and the 49th ends the stage.
void V::Spoon_Move() {
    Spoon->setPosition(TouchPoint);
    if (!hits(Spoon, FingerCollider)) return;
    const Vec2 at = Spoon->position();
    Spoon->setPosition(clampStir(at.x, 540, 704), clampStir(at.y, 317, 409));
    Spoon->setTexture("Spoon_2_dorvu.png");
    if (gateIdle()) {
        gateWait(0.73f);
        LoopSoundId = eng::audio().play("bowl_mix_new_copy.mp3", false, 1.0f);
    }
    const int c = MixCount;
    if (c <= 94) {
        MixCount = c + 2;
        // This test uses the count before the move, unlike the table below, which uses the count
        // after it. From 0, the fifth move (c = 8) replaces the three separate ingredients with
        // the first mixed picture.
        if (c >= 8 && c <= 12) {
            for (eng::Sprite* s : {BowlVPowder, BowlTPowder, BowlOil}) s->setVisible(false);
            BowlMix->setVisible(true);
            BowlMix->setTexture("Bowl_mix_1_dorvu.png");
        }
        for (const auto& look : kMixLooks)
            if (MixCount >= look.from && MixCount <= look.to) BowlMix->setTexture(look.image);
        return;
    }
    TouchLock = 1;
    ToolState = 1000;
    ToolEnd(designToScreen(Vec2{606, 364}));
    RoomBackground->stopAllActions();
    stopLoop();
    // The spoon is home and hidden at 1.0 s, exactly when SpoonThumb below appears in its place,
    // so the two delays belong together.
    Spoon->runAction(act::sequence({act::delay(0.5f), act::call([this] { Spoon->setTexture("Spoon_1_dorvu.png"); }),
                                    act::moveTo(0.5f, ToolHome), act::hide()}));
    SpoonThumb->runAction(act::sequence({act::delay(1.0f), act::show(), slide(+1000), act::delay(0.5f),
                                         act::call([this] { ToolCome(23); })}));
}

// Undoes the picture that Spoon_Move sets in the bowl. MixCount is left alone, so stirring goes on
// from where it stopped.
void V::CleanSpoon() { Spoon->setTexture("Spoon_1_dorvu.png"); }

// --- stage 23: the bowl onto the board ------------------------------------------------------------

void V::Bowl_Move() {
    // Two sprites play the one bowl. MixBowl tilts and hides at 1.0 s, PouringBowl shows at that
    // moment and moves along the board, and at 2.5 s they change back. The left ear starts to form
    // at 1.3 s and the right at 2.2 s.
    MixBowl->setPosition(TouchPoint);
    if (!hits(MixBowl, PouringBowl)) return;
    ToolState = 1000;
    MixBowl->runAction(act::sequence({act::moveTo(0.5f, designToScreen(Vec2{307, 373})), act::rotateTo(0.5f, -90), act::hide(),
                                      act::delay(1.5f), act::show(), act::rotateTo(0.3f, 0), slide(+1000)}));
    PouringBowl->runAction(act::sequence({act::delay(1.0f), act::show(), act::delay(0.5f),
                                          act::moveTo(0.5f, designToScreen(Vec2{416, 368})), act::delay(0.5f), act::hide()}));
    NewLeftEar->runAction(act::sequence({act::delay(1.3f), act::show(), frames(LeftEarAnim, "Left_ear_%d_dorvu.png", 1, 4, 0.2f),
                                         act::call([this] { ToolEnd(NewLeftEar->position()); })}));
    NewRightEar->runAction(act::sequence({act::delay(2.2f), act::show(), frames(RightEarAnim, "right_ear_%d_dorvu.png", 1, 4, 0.2f),
                                          act::call([this] { ToolEnd(NewRightEar->position()); }), act::delay(0.5f),
                                          act::call([this] { scheduleFlash(0.1f); })}));
    // This timer is not chained to the sequences above. If one of them is made longer, 3.6 s has
    // to grow with it, or the ears disappear while they are still forming.
    after(3.6f, [this] {
        for (eng::Sprite* s : {TeethScreen, WoodenSheet, NewRightEar, NewLeftEar}) s->setVisible(false);
        TouchLock = 1;
        ToolState = 1000;
        ToolCome(24);
    });
}

// --- stage 24: the syringe fills from the bottle -----------------------------------------------------

void V::ArriveNewEars() {
    // The skeleton was hidden at the end of the cotton stage. It returns with the c_ ear slots on,
    // while the V_ ear slots were switched off by the scalpel.
    VampireSkeleton->setVisible(true);
    setSlot("c_Left_ear", 1);
    setSlot("c_Right_ear", 1);
}

void V::PickEmptySyringe() { EmptySyringe->setRotation(-90); }

// Called on an early release before the flight home starts, so the syringe is already turned back
// when it travels to the tray.
void V::CleanEmptySyringe() { EmptySyringe->setRotation(0); }

void V::A_injection_Move() {
    EmptySyringe->setPosition(TouchPoint);
    if (!hits(EmptySyringe, BottleSyringe)) return;
    ToolState = 1000;
    // The dragged syringe is replaced by BottleSyringe, which plays the filling. That sprite stays
    // visible because it is also the one picked up in stage 25.
    EmptySyringe->setVisible(false);
    BottleSyringe->setVisible(true);
    playOnce("syringe_injects.mp3");
    BottleSyringe->runAction(act::sequence({frames(AInjection, "Bottle_injection_%d_dorvu.png", 1, 5, 0.2f),
                                            act::call([this] { ToolEnd(BottleSyringe->position()); }), act::delay(0.6f),
                                            act::call([this] {
                                                stopLoop();
                                                TouchLock = 1;
                                                ToolState = 1000;
                                                ToolCome(25);
                                            })}));
}

// --- stage 25: the face injection and the final view -------------------------------------------------

void V::ArriveFaceInjection() {
    // The indicator is more than a marker: Face_injection_Move tests the syringe against it, so
    // its position decides where the injection counts.
    InjectionIndicator->setVisible(true);
    InjectionIndicator->setPosition(designToScreen(Vec2{458, 525}));
}

void V::PickFaceSyringe() {
    BottleSyringe->setVisible(false);
    FaceSyringe->setVisible(true);
}

void V::Face_injection_Move() {
    FaceSyringe->setPosition(TouchPoint);
    if (!hits(FaceSyringe, InjectionIndicator)) return;
    // No ToolCome follows in this last stage. ToolState stays at 1000 and TouchLock at 1, so no
    // row of kPicks can match again and the final view stays.
    ToolState = 1000;
    playOnce("syringe_injects.mp3");
    FaceSyringe->setPosition(designToScreen(Vec2{559, 640}));
    FaceSyringe->runAction(act::sequence({frames(FaceInjection, "Face_injection_%d_dorvu.png", 1, 5, 0.3f), slide(+1000),
                                          act::delay(0.6f), act::call([this] {
                                              stopLoop();
                                              TouchLock = 1;
                                              ToolState = 1000;
                                              InjectionIndicator->setVisible(false);
                                              scheduleFlash(0.1f);
                                              // Both skeletons change over at the same 0.4 s, so
                                              // neither two figures nor an empty chair shows
                                              // between them. The swap is timed from the flash
                                              // call just above.
                                              VampireSkeleton->runAction(act::sequence({act::delay(0.4f), act::hide()}));
                                              ManSkeleton->runAction(act::sequence({act::delay(0.4f), act::show()}));
                                          })}));
    // The back and front sprites of the bottle leave on the same delay and distance. Give both the
    // same change, or they drift apart.
    BottleBack->runAction(act::sequence({act::delay(1.5f), slide(+1000)}));
    BottleFront->runAction(act::sequence({act::delay(1.5f), slide(+1000, false)}));
    after(1.8f, [this] { ViewCompleteParticle(0); });
}
