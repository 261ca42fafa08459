// Level 5 codes 12 to 19, the first brew in the kitchen: water poured into the bowl, a scoop of
// powder, the spoon laid in and the stirring until the kitchen's bar is full. The water glass
// and the spoon serve the second brew too (codes 39 and 45), so their picks are shared.
#include "app/design.h"
#include "levels/school_boy/School_Boy_View.h"

using eng::Vec2;
namespace act = eng::act;
using V = School_Boy_View;

namespace {
bool boxesMeet(eng::Node* a, eng::Node* b) { return a->boundingBox().intersects(b->boundingBox()); }
}  // namespace

// --- the water glass (codes 12 / 13 and 39 / 40) ------------------------------------------------

bool V::WaterPick() {
    if (!WaterGlass->boundingBox().contains(TouchPoint)) return false;
    // The held code is derived from the waiting one, 12 to 13 or 39 to 40, which lets one method
    // serve both brews.
    pickUp(ToolState + 1, WaterGlass);
    WaterGlassFull->setVisible(false);
    return true;
}

void V::pourWater(eng::Sprite* into, Vec2 tilt, std::function<void()> filled, std::function<void()> done) {
    ++ToolState;   // the next waiting code
    Intersects_Sound();
    WaterGlass->runAction(act::sequence({jump(tilt, 25), act::delay(0.1f), frames("water_use_%d_mix_sb.png", 1, 5, 0.3f),
                                         act::delay(0.1f), act::call([this] { WaterGlass->setTexture("3_water_panel_mix_sb.png"); }),
                                         flyHome(ToolHome)}));
    // Equals the length of the glass's sequence, counting half a second each for jump and flight:
    // 0.5 + 0.1 + 5 * 0.3 + 0.1 + 0.5 = 2.7 s.
    WaterGlassFull->runAction(showAfter(2.7f));
    into->runAction(act::sequence({act::delay(0.6f), act::scaleTo(1.5f, 1), act::call(std::move(filled))}));
    // The stream and its looped sound last from 0.6 s to 2.1 s, the same span in which the liquid
    // grows, so these delays must change together.
    WaterPour->runAction(act::sequence({act::delay(0.6f), act::call([this] { startLoop("water_pouring.mp3"); }), act::show(),
                                        act::delay(1.5f), act::call([this] { stopLoop(); }), act::hide()}));
    layerChain({act::delay(2.8f), act::call(std::move(done))});
}

void V::WaterMove() {
    WaterGlass->setPosition(TouchPoint);
    if (!boxesMeet(WaterGlass, MixWater)) return;
    pourWater(MixWater, designToScreen(570, 693), [] {}, [this] {
        ToolEnd(MixWater->position());
        ToolOut(5);
        after(1.1f, [this] { ToolCome(6); });
    });
}

// --- code 14 / 15: the powder ---------------------------------------------------------------------

bool V::PowderPick() {
    if (!ScoopThumb->boundingBox().contains(TouchPoint)) return false;
    pickUp(15, ScoopThumb);
    ScoopThumb->setVisible(false);
    Scoop->setPosition(ToolHome);
    // The powder rides at (63, -60) from the scoop. The pouring points in PowderMove keep that
    // offset: (233, 560) for the scoop and (296, 500) for the powder.
    PowderPour->setPosition(ToolHome + Vec2{63, -60});
    Scoop->setVisible(true);
    PowderPour->setVisible(true);
    return true;
}

void V::PowderMove() {
    Scoop->setPosition(TouchPoint);
    PowderPour->setPosition(TouchPoint + Vec2{63, -60});
    if (!boxesMeet(Scoop, MixFlour)) return;
    ToolState = 16;
    Intersects_Sound();
    Scoop->runAction(act::sequence({jump(designToScreen(233, 560), 25), act::delay(0.7f), flyHome(ToolHome), act::hide()}));
    PowderPour->runAction(act::sequence(
        {jump(designToScreen(296, 500), 25), act::delay(0.1f),
         act::spawn({jump(MixFlour->position(), 25), act::call([] { eng::audio().play("pour_seeds.mp3", false, 1.0f); })}),
         act::delay(0.1f), act::hide()}));
    ScoopThumb->runAction(showAfter(1.7f));
    // The heap in the bowl pops up as the powder lands: 0.5 s to the tilt, 0.1 s of pause and 0.5
    // s of fall make 1.1 s.
    MixFlour->runAction(act::sequence({act::delay(1.1f), act::scaleTo(0.1f, 1)}));
    layerChain({later(1.8f, [this] {
                    ToolEnd(MixFlour->position());
                    ToolOut(6);
                }),
                later(1.1f, [this] { ToolCome(7); })});
}

// --- the spoon laid into the mix (codes 16 / 17 and 45 / 46) ---------------------------------------

bool V::SpoonPick() {
    if (!SpoonPanel->boundingBox().contains(TouchPoint)) return false;
    pickUp(ToolState + 1, SpoonPanel);
    SpoonPanel->setVisible(false);
    HeldSpoon->setPosition(ToolHome);
    HeldSpoon->setVisible(true);
    return true;
}

// Dropping the held spoon on the target swaps it for the one used to stir: the first jumps there
// and hides, the second appears after 0.5 s. Adding one to the code turns 17 into 18 or 46 into
// 47.
void V::layDownSpoon(eng::Node* target, eng::Sprite* stirSpoon) {
    HeldSpoon->setPosition(TouchPoint);
    if (!boxesMeet(HeldSpoon, target)) return;
    ++ToolState;   // the next waiting code
    Intersects_Sound();
    HeldSpoon->runAction(act::sequence({jump(stirSpoon->position(), 25), act::hide()}));
    stirSpoon->runAction(showAfter(0.5f));
    after(0.6f, [this] {
        // The same row number suits both brews, because OneWayHand changes its points from code 25
        // on.
        OneWayHand(8);
        TouchLock = 0;
    });
}

void V::SpoonMove() { layDownSpoon(MixFlour, StirSpoon); }

// --- code 18 / 19: stirring the bowl ------------------------------------------------------------

bool V::pickStirSpoon(eng::Sprite* spoon) {
    if (!spoon->boundingBox().contains(TouchPoint)) return false;
    pickUp(ToolState + 1, spoon);
    KitchenProgressPanel->setPosition(designToScreen(725, 612));
    return true;
}

// Moves the spoon within the bounds and tells the caller whether it touches the mix. With bounds
// ending at x = 533, a touch at 600 puts the spoon at 532, while one at exactly 533 is left alone.
bool V::stir(eng::Sprite* spoon, eng::Rect bounds, eng::Node* over) {
    // Kept inside the bounds; the clamped values lie one unit inside the tested ones.
    Vec2 p = TouchPoint;
    if (p.x > bounds.maxX()) p.x = bounds.maxX() - 1;
    if (p.x < bounds.minX()) p.x = bounds.minX() + 1;
    if (p.y > bounds.maxY()) p.y = bounds.maxY() - 1;
    if (p.y < bounds.minY()) p.y = bounds.minY() + 1;
    spoon->setPosition(p);
    if (!boxesMeet(spoon, over)) return false;
    gatedSound("bowl_mix_new.mp3", 0.73f);
    return true;
}

bool V::StirPick() { return pickStirSpoon(StirSpoon); }

void V::StirMove() {
    // The rectangle is given as origin and size, hence the subtractions: x runs from 350 to 533
    // and y from 475 to 525. Moves that miss the water add no progress.
    if (!stir(StirSpoon, {350, 475, 533 - 350, 525 - 475}, MixWater)) return;
    addPercent(KitchenRubProgress, 0.2);
    const float pct = KitchenRubProgress->percentage();
    // Up to 20 percent the bowl looks unchanged. This stage alone moves the water and hides the
    // flour; the later ones just swap the texture and rely on it having run, which steps of 0.2
    // ensure.
    if (pct > 20 && pct <= 50) {
        MixWater->setPosition(designToScreen(378, 433));
        MixWater->setTexture("liquide_1_mix_sb.png");
        MixFlour->setVisible(false);
    } else if (pct > 50 && pct <= 75) {
        MixWater->setTexture("liquide_2_mix_sb.png");
    } else if (pct > 75 && pct <= 99) {
        MixWater->setTexture("liquide_3_mix_sb.png");
    } else if (pct > 99) {
        ToolState = 20;
        // MixFlour has been invisible since the first stage, but its position still serves as the
        // point for the finish.
        finishStirring(StirSpoon, MixFlour->position(), 2, 8);
    }
}
