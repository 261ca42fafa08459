// Level 2 steps 4 to 7: the potion is brewed on the candle stove of potionLayer (water, leaves,
// pot into the cup) and then poured over the girl's face. The jug's pick-up and release serve
// step 13 as well.
#include "levels/ghost_girl/girlGhostView.h"

using eng::Vec2;
namespace act = eng::act;

namespace {
// End point of the hint in steps 4 and 5, passed to OneWayMove alone. The hits are tested
// elsewhere: the jug against waterStream, the leaves against kLeavesTarget, so moving this point
// changes what the player is shown and not what counts as a hit.
constexpr Vec2 kPotHint{377, 556};
constexpr Vec2 kJugPouring{571, 754};
constexpr Vec2 kLeavesTarget{371, 572};
// Where the four pot sprites return after a pour and after a missed carry. They share one
// position, so a single point serves them all.
constexpr Vec2 kPotHome{379, 527};
constexpr Vec2 kPotPouring{483, 404};
constexpr Vec2 kCupHint{447, 854};
constexpr Vec2 kCupTarget{463, 839};
constexpr Vec2 kCupPouring{574, 907};
}  // namespace

// --- step 4: water into the pot (the jug) --------------------------------------------------

void girlGhostView::jugPotCome() {
    // Time scale 0 freezes the skeleton's animation, but the node stays visible until potCome
    // swaps it for sprites.
    girlSkeleton->setTimeScale(0);
    whiteFlash();
    potionLayer->runAction(act::sequence({act::delay(0.4f), act::show()}));
    for (auto* n : {jugShadow, jugThumb}) n->runAction(act::sequence({act::delay(0.4f), slide(-1000)}));
    // The jug starts to slide after 0.4 s, which leaves 1.1 s for the slide before this callback
    // reads jugThumb's position as the start of the hint. State 1 is set here too, so a shorter
    // delay would arm the step while the jug is still moving.
    afterDelay(1.5f, [this] {
        OneWayMove(jugThumb->position(), kPotHint, 0, 0, 1.0f, -1);
        jugState = 1;
    });
}

// A miss returns false and leaves jugState untouched. On a hit jugTool takes over under the
// finger, while the hidden jugThumb stays put and remembers the place to return to.
bool girlGhostView::jugPick(const StepRow& row) {
    if (!jugThumb->boundingBox().contains(TouchPoint)) return false;
    jugState = row.dragging;
    // The pour leaves one of its own frames on jugTool, so the carrying picture must be set again
    // at each pick-up. Step 13 depends on this after step 4 has poured.
    jugTool->setTexture("2_water_panel_mix_sb.png");
    touchSoundGirl();
    jugShadow->setVisible(false);
    jugThumb->setVisible(false);
    jugTool->setPosition(TouchPoint);
    jugTool->setVisible(true);
    return true;
}

// Runs for a drag position; the first overlap with waterStream ends the drag. That sprite doubles
// as the drop target before it is shown as the stream. From there on timed actions do the work:
// 2.0 s of pouring, 0.5 s back to the thumb, then toolGo(3).
void girlGhostView::jugPotDrag(const StepRow& row) {
    jugTool->setPosition(TouchPoint);
    if (!jugTool->boundingBox().intersects(waterStream->boundingBox())) return;
    jugState = row.done;
    jugTool->setTexture("water_use_1_mix_sb.png");
    jugTool->setPosition(kJugPouring);
    eng::audio().play("water_pouring.mp3", false, 1.0f);
    potWater->runAction(act::fadeTo(2.0f, 255));
    // Raised for the pour so that both are drawn over nodes left at 0, the stove (2) in front of
    // the pot (1). The callback after 2.0 s puts both back to 0.
    potFront->setGlobalZ(1);
    stoveFront->setGlobalZ(2);
    waterStream->setVisible(true);
    // The lengths have to agree: 2 frames of 0.2 s, 5 times over, make 2.0 s, as do the jug's 5
    // frames of 0.4 s, the fade of potWater and the delay before the stream is hidden.
    waterStream->runAction(act::repeat(frames("water_ani_%d_mix_sb.png", {1, 2}, 0.2f), 5));
    jugTool->runAction(frames("water_use_%d_mix_sb.png", {1, 2, 3, 4, 5}, 0.4f));
    jugTool->runAction(act::sequence({act::delay(2.0f), act::call([this] {
                                          eng::audio().stopAll();
                                          waterStream->setVisible(false);
                                          toolEndParticle(potWater->position());
                                          potFront->setGlobalZ(0);
                                          stoveFront->setGlobalZ(0);
                                      }),
                                      act::moveTo(0.5f, jugThumb->position()), act::hide(), act::call([this] {
                                          jugThumb->setTexture("3_water_panel_mix_sb.png");
                                          toolGo(3);
                                      })}));
}

// State 100 holds while the jug travels home; row.ready is restored in the last callback, together
// with a new hint. Both values taken from row are copied first, because the callback runs after
// this method has returned.
void girlGhostView::jugRelease(const StepRow& row) {
    jugState = 100;
    const int ready = row.ready;
    const bool mixer = row.step == 13;
    jugTool->runAction(act::sequence({act::moveTo(0.5f, jugThumb->position()), act::hide(), act::call([this, ready, mixer] {
        // Step 13 sends the hint to the mixer's stone, step 4 to the pot. The start is jugThumb,
        // which has not moved during the drag.
        OneWayMove(jugThumb->position(), mixer ? machineStone->position() : kPotHint, 0, 0, 1.0f, -1);
        jugState = ready;
    })}));
    // The 0.5 s equals the travel time of jugTool, so the resting jug appears as the carried one
    // is hidden.
    for (auto* n : {jugShadow, jugThumb}) n->runAction(act::sequence({act::delay(0.5f), act::show()}));
}

// --- step 5: leaves into the pot -------------------------------------------------------------

void girlGhostView::leavesCome() {
    for (auto* n : {leavesShadow, leavesPlate}) n->runAction(slide(-1000));
    // No flash delay precedes this slide, hence 1.0 s here against 1.5 s in jugPotCome.
    afterDelay(1.0f, [this] {
        OneWayMove(leavesPlate->position(), kPotHint, 0, 0, 1.0f, -1);
        leavesState = 1;
    });
}

// The plate itself is dragged, without a separate tool sprite. The hidden leavesShadow stays in
// place and gives leavesRelease the position to go back to.
bool girlGhostView::leavesPick(const StepRow& row) {
    if (!leavesPlate->boundingBox().contains(TouchPoint)) return false;
    leavesState = row.dragging;
    touchSoundGirl();
    leavesShadow->setVisible(false);
    return true;
}

void girlGhostView::leavesDrag(const StepRow& row) {
    leavesPlate->setPosition(TouchPoint);
    if (!leavesPlate->boundingBox().intersects(smallTarget(kLeavesTarget))) return;
    leavesState = row.done;
    eng::audio().play("frying_on_pan.mp3", true, 1.0f);
    leavesPlate->runAction(act::sequence({act::jumpTo(0.5f, potLeaves->position(), 80, 1), act::hide(),
                                          act::call([this] { toolEndParticle(potLeaves->position()); })}));
    // The fixed delays add up to 0.5 + 1.0 + 1.0 = 2.5 s. With step 6 due at 4.0 s, jelly() may
    // last up to 1.5 s; if it is made longer, the stop-all and toolCome(6) come before the water
    // has changed its picture.
    potLeaves->runAction(act::sequence({act::delay(0.5f), jelly(), act::delay(1.0f),
                                        act::call([this] { steamParticle->setVisible(true); }), act::delay(1.0f),
                                        act::call([this] {
                                            toolEndParticle(potLeaves->position());
                                            potLeaves->setVisible(false);
                                            potWater->setTexture("liq_Ready_GGA.png");
                                        })}));
    // The stop-all ends the frying loop (and whatever else plays then).
    afterDelay(4.0f, [this] {
        eng::audio().stopAll();
        toolCome(6);
    });
}

void girlGhostView::leavesRelease(const StepRow& row) {
    leavesState = 100;
    const int ready = row.ready;
    leavesPlate->runAction(act::sequence({act::moveTo(0.5f, leavesShadow->position()), act::call([this, ready] {
        OneWayMove(leavesPlate->position(), kPotHint, 0, 0, 1.0f, -1);
        leavesState = ready;
    })}));
    leavesShadow->runAction(act::sequence({act::delay(0.5f), act::show()}));
}

// --- step 6: the brew into the cup (the pot is carried) ------------------------------------

void girlGhostView::potCome() {
    // The skeleton gives way to separate sprites so that step 9 can break hammerFace and hide
    // hammerHair. The swap is made while potionLayer is still up; cupCome hides that layer later.
    girlSkeleton->setVisible(false);
    for (auto* n : {bodySprite, hammerFace, hammerHair}) n->setVisible(true);
    for (auto* n : {cupShadow, cupBack, cupLiquid, cupFront}) n->runAction(slide(-1000));
    afterDelay(1.0f, [this] {
        OneWayMove(potBack->position(), cupShadow->position(), 0, 0, 1.0f, -1);
        cupState = 1;
    });
}

// potBack alone is tested, but all four parts are raised to global Z 1 so that the pot is drawn as
// one piece over nodes at 0. potLeaves is included although step 5 has hidden it.
bool girlGhostView::potPick(const StepRow& row) {
    if (!potBack->boundingBox().contains(TouchPoint)) return false;
    cupState = row.dragging;
    touchSoundGirl();
    steamParticle->setVisible(false);
    for (auto* n : {potBack, potWater, potLeaves, potFront}) n->setGlobalZ(1);
    return true;
}

// All parts get the same point, which keeps the pot together. The first overlap of potBack with
// cupBack fixes the pouring pose.
void girlGhostView::potDrag(const StepRow& row) {
    for (auto* n : {potBack, potWater, potLeaves, potFront}) n->setPosition(TouchPoint);
    if (!potBack->boundingBox().intersects(cupBack->boundingBox())) return;
    cupState = row.done;
    eng::audio().play("pour_seeds.mp3", false, 1.0f);
    magicLiquidParticle->setPosition({588, 332});
    magicLiquidParticle->setStartColor(eng::Color4F::white());
    magicLiquidParticle->setEndColor(eng::Color4F::green());
    magicLiquidParticle->setGlobalZ(1);
    magicLiquidParticle->setVisible(true);
    for (auto* n : {potBack, potWater, potLeaves, potFront}) {
        n->setRotation(50);
        n->setPosition(kPotPouring);
    }
    // The pot empties and the cup fills over the same 1.5 s, so the liquid seems to pass from one
    // to the other. Change both fades together.
    potWater->runAction(act::sequence({act::fadeTo(1.5f, 0), act::call([this] {
        toolEndParticle(cupLiquid->position());
        magicLiquidParticle->setVisible(false);
        magicLiquidParticle->setGlobalZ(0);
    })}));
    cupLiquid->runAction(act::fadeTo(1.5f, 255));
    // The pot stays tilted for 2.0 s, 0.5 s longer than the fades, and needs 0.5 s to get home:
    // 2.5 s in all, the moment at which toolCome(7) is due. Its Z and rotation are reset only
    // after the move.
    for (auto* n : {potBack, potWater, potLeaves, potFront})
        n->runAction(act::sequence({act::delay(2.0f), act::moveTo(0.5f, kPotHome), act::call([n] {
            n->setGlobalZ(0);
            n->setRotation(0);
        })}));
    afterDelay(2.5f, [this] { toolCome(7); });
}

void girlGhostView::potRelease(const StepRow& row) {
    cupState = 100;
    const int ready = row.ready;
    for (auto* n : {potBack, potWater, potLeaves, potFront})
        n->runAction(act::sequence({act::moveTo(0.5f, kPotHome), act::call([n] { n->setGlobalZ(0); })}));
    // Waits out the 0.5 s move, since the hint starts from potBack's position. A single delayed
    // call also keeps the hint and the state change from running once for each pot part.
    afterDelay(0.5f, [this, ready] {
        OneWayMove(potBack->position(), cupShadow->position(), 0, 0, 1.0f, -1);
        cupState = ready;
    });
}

// --- step 7: the cup over the face ---------------------------------------------------------

void girlGhostView::cupCome() {
    whiteFlash();
    potionLayer->runAction(act::sequence({act::delay(0.4f), act::hide()}));
    for (auto* n : {cupShadow, cupBack, cupLiquid, cupFront}) {
        // The parts are lined up at one point off to the side before the slide, so that the same
        // slide(-1000) brings them in as one cup.
        n->setPosition({1406, 164});
        n->runAction(act::sequence({act::delay(0.4f), slide(-1000)}));
    }
    afterDelay(1.5f, [this] {
        OneWayMove(cupBack->position(), kCupHint, 0, 0, 1.0f, -1);
        // cupState is shared with step 6, which potCome arms with 1; step 7 uses 4 to tell the two
        // apart.
        cupState = 4;
    });
}

bool girlGhostView::cupPick(const StepRow& row) {
    if (!cupBack->boundingBox().contains(TouchPoint)) return false;
    cupState = row.dragging;
    touchSoundGirl();
    cupShadow->setVisible(false);
    return true;
}

void girlGhostView::cupDrag(const StepRow& row) {
    for (auto* n : {cupBack, cupLiquid, cupFront}) n->setPosition(TouchPoint);
    if (!cupBack->boundingBox().intersects(smallTarget(kCupTarget))) return;
    cupState = row.done;
    eng::audio().play("pour_seeds.mp3", false, 1.0f);
    magicLiquidParticle->setStartColor(eng::Color4F::white());
    magicLiquidParticle->setEndColor(eng::Color4F::green());
    magicLiquidParticle->setPosition({447, 875});
    magicLiquidParticle->setAngle(250);
    magicLiquidParticle->setVisible(true);
    for (auto* n : {cupBack, cupLiquid, cupFront}) {
        n->setRotation(-40);
        n->setPosition(kCupPouring);
    }
    cupLiquid->runAction(act::sequence({act::fadeTo(1.5f, 0), act::call([this] {
        toolEndParticle(cupLiquid->position());
        magicLiquidParticle->setVisible(false);
    })}));
    // Full opacity is also the starting value of step 8: sprayDrag counts faceLiquid down from
    // this 255.
    faceLiquid->runAction(act::sequence(
        {act::fadeTo(1.5f, 255), act::call([] { eng::audio().play("screm_horror.mp3", false, 1.0f); })}));
    // The cup is straightened at 1.5 s, when the pour ends, and is home at 2.0 s, 0.5 s ahead of
    // toolGo(4). Each of the three sprites shows the shadow on arrival; repeating that changes
    // nothing.
    for (auto* n : {cupBack, cupLiquid, cupFront})
        n->runAction(act::sequence({act::delay(1.5f), act::call([n] { n->setRotation(0); }),
                                    act::moveTo(0.5f, cupShadow->position()),
                                    act::call([this] { cupShadow->setVisible(true); })}));
    afterDelay(2.5f, [this] { toolGo(4); });
}

void girlGhostView::cupRelease(const StepRow& row) {
    cupState = 100;
    const int ready = row.ready;
    for (auto* n : {cupBack, cupLiquid, cupFront}) n->runAction(act::moveTo(0.5f, cupShadow->position()));
    cupShadow->runAction(act::sequence({act::delay(0.5f), act::show(), act::call([this, ready] {
        OneWayMove(cupBack->position(), kCupHint, 0, 0, 1.0f, -1);
        cupState = ready;
    })}));
}
