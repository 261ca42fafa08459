// Level 5 codes 39 to 55, the second brew and the oven: water, glycerin and seven cream drops
// onto the plate, the spoon stirs until the kitchen's bar is full, then the oven is opened, the
// plate carried in, the oven closed to bake, stopped and opened, and the baked plate taken out.
#include "app/design.h"
#include "levels/school_boy/School_Boy_View.h"

using eng::Vec2;
namespace act = eng::act;
using V = School_Boy_View;

namespace {
bool boxesMeet(eng::Node* a, eng::Node* b) { return a->boundingBox().intersects(b->boundingBox()); }
}  // namespace

// --- code 39 / 40: water onto the plate -----------------------------------------------------------

bool V::PlateWaterPick() {
    if (!WaterPick()) return false;
    // The pick is shared, so the pouring sprite is pointed at the plate here, and only once the
    // glass has really been taken.
    WaterPour->setPosition(designToScreen(314, 478));
    return true;
}

void V::PlateWaterMove() {
    WaterGlass->setPosition(TouchPoint);
    if (!boxesMeet(WaterGlass, PlateWater)) return;   // a point while the water's scale is 0
    // The first callback changes the flour's picture, the second ends the step. The 1.1 s before
    // the next tool count from that second callback, not from the contact.
    pourWater(PlateWater, designToScreen(470, 593), [this] { PlateFlour->setTexture("flour_2_mix_plate_sb.png"); },
              [this] {
                  ToolEnd(PlateWater->position());
                  ToolOut(5);
                  after(1.1f, [this] { ToolCome(14); });
              });
}

// --- code 41 / 42: glycerin ------------------------------------------------------------------------

bool V::GlycerinPick() {
    if (!GlycerinPanel->boundingBox().contains(TouchPoint)) return false;
    pickUp(42, GlycerinPanel);
    GlycerinPanel->setVisible(false);
    HeldGlycerin->setPosition(ToolHome);
    HeldGlycerin->setVisible(true);
    return true;
}

// One contact starts four sequences side by side, on the bottle, the panel, the mixture and the
// pour. They are tied together by their delays alone, so a change to one time must be carried
// through the others.
void V::GlycerinMove() {
    HeldGlycerin->setPosition(TouchPoint);
    if (!boxesMeet(HeldGlycerin, PlateWater)) return;
    ToolState = 43;
    Intersects_Sound();
    HeldGlycerin->runAction(act::sequence({jump(designToScreen(443, 554), 25), act::delay(1.7f), flyHome(ToolHome), act::hide()}));
    GlycerinPanel->runAction(showAfter(2.7f));
    // The water keeps its box when hidden: it stays the target of the steps that follow.
    PlateMixture->runAction(act::sequence({act::delay(0.6f), act::fadeTo(1.5f, 255), act::call([this] {
                                               PlateFlour->setVisible(false);
                                               PlateWater->setVisible(false);
                                           })}));
    // The same window as the fade, 0.6 s to 2.1 s, with the sound switched at both ends.
    GlycerinPour->runAction(act::sequence({act::delay(0.6f), act::call([this] { startLoop("water_pouring.mp3"); }), act::show(),
                                           act::delay(1.5f), act::call([this] { stopLoop(); }), act::hide()}));
    layerChain({later(2.8f, [this] {
                    ToolEnd(PlateMixture->position());
                    ToolOut(12);
                }),
                later(1.1f, [this] { ToolCome(15); })});
}

// --- code 43 / 44: the cream drops ----------------------------------------------------------------

bool V::CreamTubePick() {
    if (!CreamPanel->boundingBox().contains(TouchPoint)) return false;
    pickUp(44, CreamPanel);
    CreamPanel->setVisible(false);
    HeldCream->setPosition(ToolHome);
    HeldCream->setVisible(true);
    return true;
}

// After the contact the tube travels on its own: over the drops from 7 down to 1, then home.
void V::CreamTubeMove() {
    HeldCream->setPosition(TouchPoint);
    if (!boxesMeet(HeldCream, PlateWater)) return;
    ToolState = 45;
    Intersects_Sound();
    std::vector<eng::Action*> path{jump(designToScreen(505, 291), 25), act::delay(0.1f)};
    // One drop takes 0.5 s of travel and 0.1 s of rest. Seven of them make 4.2 s, the time given
    // to the falling drops and to the sound below.
    for (int i = 7; i >= 1; --i) {
        path.push_back(act::moveTo(0.5f, CreamDrop[i]->position() + Vec2{91, -50}));
        path.push_back(act::delay(0.1f));
    }
    path.push_back(flyHome(ToolHome));
    path.push_back(act::hide());
    HeldCream->runAction(act::sequence(path));
    CreamDrops->runAction(act::sequence({act::delay(0.6f), act::show(), act::delay(4.2f), act::hide()}));
    CreamPanel->runAction(showAfter(5.3f));
    for (int i = 1; i <= 7; ++i) {
        // Drop 7 waits 1.1 s, drop 6 waits 1.7 s and drop 1 waits 4.7 s. The step of 0.6 must
        // equal one leg of the tube's path.
        const float wait = static_cast<float>(1.1 + (7 - i) * 0.6);   // each drop as the tube passes over it
        CreamDrop[i]->runAction(act::sequence({act::delay(wait), act::scaleTo(0.1f, 1)}));
    }
    // The gate node only carries the timing here: the sound runs from 0.6 s to 4.8 s, together
    // with the falling drops.
    SoundGateNode->runAction(act::sequence({act::delay(0.6f), act::call([this] { startLoop("drop.mp3"); }), act::delay(4.2f),
                                            act::call([this] { stopLoop(); })}));
    layerChain({later(5.4f, [this] {
                    ToolEnd(PlateMixture->position());
                    ToolOut(13);
                }),
                later(1.1f, [this] { ToolCome(7); })});
}

// --- code 45 / 46: the spoon onto the plate (its pick is the first brew's) ---------------------------

void V::PlateSpoonMove() { layDownSpoon(PlateWater, PlateStirSpoon); }

// --- code 47 / 48: stirring on the plate ----------------------------------------------------------

bool V::PlateStirPick() { return pickStirSpoon(PlateStirSpoon); }

void V::PlateStirMove() {
    // The area is given as x, y, width and height, written as right minus left and top minus
    // bottom: 284 wide and 55 high. Moves that stir does not accept change neither bar nor drops.
    if (!stir(PlateStirSpoon, {191, 305, 475 - 191, 360 - 305}, PlateWater)) return;
    // From an empty bar 396 counted moves give exactly 99, which is not yet enough; the 397th ends
    // the stirring.
    KitchenRubProgress->setPercentage(KitchenRubProgress->percentage() + 0.25f);
    for (int i = 1; i <= 7; ++i) {
        const uint8_t o = CreamDrop[i]->opacity();
        // A drop at 255 falls to 5 in 250 moves and the next one makes it 0, where it stays. The
        // drops are thus gone well before the bar is full.
        CreamDrop[i]->setOpacity(o < 6 ? 0 : static_cast<uint8_t>(o - 1));
    }
    if (KitchenRubProgress->percentage() <= 99) return;
    ToolState = 49;
    finishStirring(PlateStirSpoon, PlateWater->position(), 5, 16);
}

// --- the oven button (taps at 49, 52 and 53) -------------------------------------------------------

bool V::ovenButtonTapped(int next) {
    // The three taps share this part. It returns false without changing anything when the touch
    // misses, so the callers move the door only after a real tap.
    if (!OvenButton->boundingBox().contains(TouchPoint)) return false;
    // This has to look at the code before it is overwritten below; afterwards it would read 54 and
    // the steam and loop would go on.
    if (ToolState == 53) {   // the bake stops before the tap sound
        OvenSteam->setVisible(false);
        stopLoop();
    }
    Tap_Sound();
    ToolState = next;
    TouchLock = 1;
    eng::audio().play("ovenopen.mp3", false, 1.0f);
    return true;
}

bool V::OvenOpenTap() {
    if (!ovenButtonTapped(50)) return false;
    // The door moves by a relative distance: 450 one way here, back in OvenCloseTap, and out again
    // in OvenStopTap. It stays in line because each move has finished before the lock is freed.
    OvenDoor->runAction(act::moveBy(0.5f, designToScreen(Vec2{-450, 0})));
    after(0.6f, [this] {
        OneWayHand(17);
        TouchLock = 0;
    });
    return true;
}

bool V::OvenCloseTap() {
    if (!ovenButtonTapped(53)) return false;
    OvenDoor->runAction(act::moveBy(0.5f, designToScreen(Vec2{450, 0})));
    // The 0.6 s let the door close first. Sound and steam then start, and the liquid changes at
    // 1.5 s and 2.4 s.
    SoundGateNode->runAction(act::sequence({act::delay(0.6f), act::call([this] {
                                                startLoop("Oven_sound_sb.mp3");
                                                OvenSteam->setVisible(true);
                                            }),
                                            later(0.9f, [this] { OvenLiquid->setTexture("liquide_oven_2_oven_sb.png"); }),
                                            later(0.9f, [this] { OvenLiquid->setTexture("liquide_oven_3_oven_sb.png"); })}));
    // Touches return at 2.6 s, after the last change of the liquid, so the bake cannot be stopped
    // half way. Steam and sound continue until the next tap on the button.
    after(2.6f, [this] {
        OneWayHand(16);
        TouchLock = 0;
    });
    return true;
}

bool V::OvenStopTap() {
    if (!ovenButtonTapped(54)) return false;
    OvenDoor->runAction(act::moveBy(0.5f, designToScreen(Vec2{-450, 0})));
    after(0.6f, [this] {
        OneWayHand(18);
        TouchLock = 0;
    });
    return true;
}

// --- code 50 / 51: the plate into the oven ---------------------------------------------------------

bool V::PlateInPick() {
    if (!PlatePanel->boundingBox().contains(TouchPoint)) return false;
    pickUp(51, PlatePanel);   // the tray itself is carried
    return true;
}

// Plate and liquid are two sprites, so both follow the touch and both get their own jump into the
// oven.
void V::PlateInMove() {
    PlatePanel->setPosition(TouchPoint);
    PlateLiquidPanel->setPosition(TouchPoint);
    FingerCollider->setPosition(TouchPoint);
    if (!boxesMeet(FingerCollider, OvenPlate)) return;
    ToolState = 52;
    Intersects_Sound();
    // Once hidden, the tray goes to ToolHome, because PlateOutMove later uses its box as the
    // target and its position as the landing place.
    PlatePanel->runAction(act::sequence({jump(OvenPlate->position(), 25), act::hide(), act::moveTo(0.1f, ToolHome)}));
    PlateLiquidPanel->runAction(act::sequence({jump(OvenLiquid->position(), 25), act::hide(), act::moveTo(0.1f, ToolHome),
                                               act::call([this] { PlateLiquidPanel->setTexture("liquide_oven_3_oven_sb.png"); })}));
    OvenPlate->runAction(showAfter(0.5f));
    OvenLiquid->runAction(showAfter(0.5f));
    layerChain({later(0.6f, [this] { ToolEnd(OvenLiquid->position()); }), later(0.6f, [this] {
                    OneWayHand(16);
                    TouchLock = 0;
                })});
}

// --- code 54 / 55: the baked plate out -------------------------------------------------------------

bool V::PlateOutPick() {
    if (!OvenPlate->boundingBox().contains(TouchPoint)) return false;
    pickUp(55, OvenPlate);
    // Whichever way the carrying ends, this must be undone: PlateOutMove does it on contact,
    // ReturnOvenPlate otherwise.
    OvenPlate->setGlobalZ(1.0f);   // both draw over the oven front while carried
    OvenLiquid->setGlobalZ(1.0f);
    return true;
}

void V::PlateOutMove() {
    OvenPlate->setPosition(TouchPoint);
    OvenLiquid->setPosition(TouchPoint);
    FingerCollider->setPosition(TouchPoint);
    if (!boxesMeet(FingerCollider, PlatePanel)) return;
    ToolState = 56;
    Intersects_Sound();
    OvenPlate->setGlobalZ(0);
    OvenLiquid->setGlobalZ(0);
    OvenPlate->runAction(act::sequence({jump(PlatePanel->position(), 25), act::hide(), act::moveTo(0.1f, designToScreen(ParkPosition))}));
    OvenLiquid->runAction(
        act::sequence({jump(PlateLiquidPanel->position(), 25), act::hide(), act::moveTo(0.1f, designToScreen(ParkPosition))}));
    // The tray pair reappears at 0.5 s to take over from the carried pair, which hides after its
    // jump and is parked.
    PlatePanel->runAction(showAfter(0.5f));
    PlateLiquidPanel->runAction(showAfter(0.5f));
    layerChain({later(0.6f, [this] { ToolEnd(PlateLiquidPanel->position()); }), later(0.6f, [this] { flash_effect_method(6); }),
                later(1.5f, [this] { ToolCome(17); })});
}

void V::ReturnOvenPlate() {
    OvenPlate->setGlobalZ(0);
    OvenLiquid->setGlobalZ(0);
}
