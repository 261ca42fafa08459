// Level 2 steps 13 to 16: the face pack is brewed in the mixer machine of machineLayer (water,
// stones, the button) and rubbed onto the face with the applier. The jug's pick-up and release
// are those of step 4.
#include "levels/ghost_girl/girlGhostView.h"

using eng::Vec2;
namespace act = eng::act;

namespace {
// Shared home of the three bowl sprites, used after a pour as well as after a missed carry.
constexpr Vec2 kStoneBowlHome{636, 164};
constexpr Vec2 kApplierHome{440, 170};
}  // namespace

// --- step 13: the water jug into the mixer ----------------------------------------------

void girlGhostView::jugMixerCome() {
    whiteFlash();
    // mouthDrag left skullFront at global Z 1, which would draw it over machineLayer. It is
    // lowered at 0.4 s, the moment at which the layer is shown; facePackCome reverses both.
    skullFront->runAction(act::sequence({act::delay(0.4f), act::call([this] { skullFront->setGlobalZ(0); })}));
    machineLayer->runAction(act::sequence({act::delay(0.4f), act::show()}));
    for (auto* n : {jugShadow, jugThumb}) n->runAction(act::sequence({act::delay(0.4f), slide(-1000)}));
    afterDelay(1.5f, [this] {
        OneWayMove(jugThumb->position(), machineStone->position(), 0, 0, 1.0f, -1);
        // Step 4 arms the same jugState with 1, so the mixer step uses 4 to keep its own row
        // apart.
        jugState = 4;
    });
}

// The mixer's counterpart of jugPotDrag. Both share the jug, the stream and the 2.0 s of pouring,
// so a change to those sprites affects both steps.
void girlGhostView::jugMixerDrag(const StepRow& row) {
    jugTool->setPosition(TouchPoint);
    // The hidden stream still stands where step 4 left it.
    if (!jugTool->boundingBox().intersects(waterStream->boundingBox())) return;
    jugState = row.done;
    waterStream->setVisible(true);
    // Moved only after the hit. Until then a missed carry can be repeated against the same target
    // area, and the stream is drawn at the mixer only once the water runs.
    waterStream->setPosition({327, 447});
    jugTool->setTexture("water_use_1_mix_sb.png");
    jugTool->setPosition({492, 561});
    eng::audio().play("water_pouring.mp3", false, 1.0f);
    machineWater->runAction(act::fadeTo(2.0f, 255));
    machineBowlFront->setGlobalZ(1);
    waterStream->runAction(act::repeat(frames("water_ani_%d_mix_sb.png", {1, 2}, 0.2f), 5));
    jugTool->runAction(frames("water_use_%d_mix_sb.png", {1, 2, 3, 4, 5}, 0.4f));
    // 2.0 s of pouring and 0.5 s for the way back put toolGo(9) at 2.5 s. The bowl front, raised
    // to cover the stream's lower layers, is back at 0 before the jug leaves.
    jugTool->runAction(act::sequence({act::delay(2.0f), act::call([this] {
                                          eng::audio().stopAll();
                                          waterStream->setVisible(false);
                                          toolEndParticle(machineStone->position());
                                          machineBowlFront->setGlobalZ(0);
                                      }),
                                      act::moveTo(0.5f, jugThumb->position()), act::hide(), act::call([this] {
                                          jugThumb->setTexture("3_water_panel_mix_sb.png");
                                          toolGo(9);
                                      })}));
}

// --- step 14: the stone bowl into the mixer ---------------------------------------------

void girlGhostView::stoneBowlCome() {
    for (auto* n : {stoneBowlShadow, stoneBowlStones, stoneBowlFront}) n->runAction(slide(-1000));
    afterDelay(1.0f, [this] {
        OneWayMove(stoneBowlStones->position(), machineStone->position(), 0, 0, 1.0f, -1);
        stoneBowlState = 1;
    });
}

// stoneBowlShadow plays two parts: it is the shadow while the bowl rests and the back of the bowl
// while it is carried. The texture is switched here and restored on the way home.
bool girlGhostView::stoneBowlPick(const StepRow& row) {
    if (!stoneBowlShadow->boundingBox().contains(TouchPoint)) return false;
    stoneBowlState = row.dragging;
    touchSoundGirl();
    stoneBowlShadow->setTexture("stone_Bowl_Back_GGA.png");
    return true;
}

void girlGhostView::stoneBowlDrag(const StepRow& row) {
    // Slot 0 is a filler, so that the loops can count the three parts from 1 to 3.
    eng::Sprite* const bowl[4] = {nullptr, stoneBowlShadow, stoneBowlStones, stoneBowlFront};
    for (int k = 1; k <= 3; ++k) bowl[k]->setPosition(TouchPoint);
    if (!stoneBowlShadow->boundingBox().intersects(machineRing->boundingBox())) return;
    stoneBowlState = row.done;
    for (int k = 1; k <= 3; ++k) {
        bowl[k]->setRotation(-40);
        bowl[k]->setPosition({455, 436});
    }
    // The stones jump into the ring and shrink to nothing in 0.5 s. The loop below also gives this
    // sprite a return move, but that starts at 1.0 s, so the two moves do not pull at it together.
    stoneBowlStones->runAction(act::sequence(
        {act::spawn({act::jumpTo(0.5f, machineRing->position(), 80, 1), act::scaleTo(0.5f, 0)}),
         act::call([this] { toolEndParticle(machineRing->position()); })}));
    for (int k = 1; k <= 3; ++k) {
        eng::Sprite* sprite = bowl[k];
        // Each part is home after 1.0 + 0.5 = 1.5 s, when toolGo(10) is due. The part is captured
        // by value, so each callback straightens its own sprite.
        sprite->runAction(act::sequence({act::delay(1.0f), act::moveTo(0.5f, kStoneBowlHome), act::call([this, sprite] {
            stoneBowlShadow->setTexture("stone_Bowl_Shadow_GGA.png");
            sprite->setRotation(0);
        })}));
    }
    // The delay matches the flight of the stones, so the mixer's content wobbles as they land.
    machineStone->runAction(act::sequence({act::delay(0.5f), jelly()}));
    afterDelay(1.5f, [this] { toolGo(10); });
}

void girlGhostView::stoneBowlRelease(const StepRow& row) {
    stoneBowlState = 100;
    const int ready = row.ready;
    for (auto* n : {stoneBowlShadow, stoneBowlStones, stoneBowlFront})
        n->runAction(act::sequence({act::moveTo(0.5f, kStoneBowlHome),
                                    act::call([this] { stoneBowlShadow->setTexture("stone_Bowl_Shadow_GGA.png"); })}));
    // Set apart from the three moves so that the hint and row.ready come once, after the bowl has
    // arrived.
    afterDelay(0.5f, [this, ready] {
        OneWayMove(stoneBowlShadow->position(), machineRing->position(), 0, 0, 1.0f, -1);
        stoneBowlState = ready;
    });
}

// --- step 15: the mixer button (a tap) --------------------------------------------------

void girlGhostView::mixerCome() {
    // Nothing slides in for this step; the machine is already there, and after 1.0 s only the tap
    // hint is added.
    afterDelay(1.0f, [this] {
        TapEffect(machineButton->position(), 0, 1.0f, -1, 0);
        mixerState = 1;
    });
}

// The tap does the whole step by itself. row.dragging merely takes mixerState out of its ready
// value; no drag or release follows, and the delayed call goes straight to step 16.
bool girlGhostView::mixerTap(const StepRow& row) {
    if (!machineButton->boundingBox().contains(TouchPoint)) return false;
    mixerState = row.dragging;
    touchSoundGirl();
    machineWater->setVisible(false);
    machineButton->runAction(act::sequence({act::rotateTo(0.2f, 20), jelly()}));
    eng::audio().play("mixer.mp3", true, 1.0f);
    // 2 frames of 0.2 s, 7 times over, take 2.8 s, just inside the 3.0 s after which the sound is
    // stopped and the next step comes.
    machineRing->runAction(act::repeat(frames("machine_mixe_Ring_on%d_GGA.png", {1, 2}, 0.2f), 7));
    machineStone->runAction(act::repeat(frames("machine_mix_Ani%d_GGA.png", {1, 2}, 0.2f), 7));
    afterDelay(3.0f, [this] {
        eng::audio().stopAll();   // ends the mixer loop
        toolCome(16);
    });
    return true;
}

// --- step 16: the face pack (rub) --------------------------------------------------------

void girlGhostView::facePackCome() {
    whiteFlash();
    // Raises skullFront again as machineLayer disappears, undoing what jugMixerCome did.
    skullFront->runAction(act::sequence({act::delay(0.4f), act::call([this] { skullFront->setGlobalZ(1); })}));
    machineLayer->runAction(act::sequence({act::delay(0.4f), act::hide()}));
    for (auto* n : {facePackBowlBack, facePackPaste, facePackBowlFront, facePackApplier}) n->runAction(slide(-1000));
    afterDelay(1.0f, [this] {
        progressbar_Come();
        OneWayMove(facePackApplier->position(), facePackMask->position(), 0, 0, 1.0f, -1);
        facePackState = 1;
    });
}

bool girlGhostView::facePackPick(const StepRow& row) {
    if (!facePackApplier->boundingBox().contains(TouchPoint)) return false;
    facePackState = row.dragging;
    touchSoundGirl();
    // One above skullFront's global Z of 1, so that the applier is drawn in front of the face.
    facePackApplier->setGlobalZ(2);
    return true;
}

// The reverse of the spray and tissue rubs: the mask starts out transparent and gains 1 per
// counted move. The test lets 249 through at most, so the sum never passes 250 and the byte cannot
// overflow.
void girlGhostView::facePackDrag(const StepRow& row) {
    facePackApplier->setPosition(TouchPoint);
    if (!facePackApplier->boundingBox().intersects(facePackMask->boundingBox()) || facePackMask->opacity() > 249) return;
    // One step per counted move event: 0 up to 250 takes 250 events.
    addRubProgress();
    facePackMask->setOpacity(static_cast<uint8_t>(facePackMask->opacity() + 1));
    // The empty delay is a timer: while it runs, the action count is not 0 and the sound is not
    // started again, so it plays at most once per 1.06 s of rubbing.
    if (facePackApplier->runningActionCount() == 0) {
        eng::audio().play("BB_Cream.mp3", false, 1.0f);
        facePackApplier->runAction(act::delay(1.06f));
    }
    if (facePackMask->opacity() < 250) return;
    facePackState = row.done;
    // The count ends at 250; the last 5 levels are added in one go to make the mask fully opaque.
    facePackMask->setOpacity(255);
    RubProgress->setPercentage(100);
    eng::audio().stopAll();
    toolEndParticle(facePackMask->position());
    facePackApplier->runAction(act::sequence({act::moveTo(0.5f, kApplierHome), act::call([this] { toolGo(11); })}));
}

// The mask keeps its opacity, so the next pick-up continues the count: let go at 100 and 150
// events remain. The applier is its own thumb, hence the fixed kApplierHome as its goal.
void girlGhostView::facePackRelease(const StepRow& row) {
    facePackState = 100;
    const int ready = row.ready;
    facePackApplier->runAction(act::sequence({act::moveTo(0.5f, kApplierHome), act::call([this, ready] {
        OneWayMove(facePackApplier->position(), facePackMask->position(), 0, 0, 1.0f, -1);
        facePackState = ready;
    })}));
}
