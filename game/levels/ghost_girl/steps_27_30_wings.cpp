// Level 2 steps 27 to 30 and the level end: two magic liquids on the wings board of wingLayer,
// the board breaking into glowing wings, then the made-over girl (the skeleton again) gets her
// wings and her dress, and the finale plays.
#include "levels/ghost_girl/girlGhostView.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

struct MagicPour {
    // The particles start white and change to this colour over their life.
    eng::Color4F endColour;
    bool red;          // which liquid fades in
    int departure;
};
// Indexed by the number of landings, so the green entry has to stay first.
constexpr MagicPour kMagicPours[] = {
    {eng::Color4F::green(), false, 19},   // green (step 27)
    {eng::Color4F::red(), true, 20},      // red (step 28)
};

constexpr Vec2 kBottleHome{223, 532};
constexpr Vec2 kBottlePouring{328, 414};
constexpr Vec2 kPourParticleAt{381, 371};
// Return point shared by the wings and the dress.
constexpr Vec2 kThumbHome{377, 154};
// Used for the hint and for the hit test of both the wings and the dress, so moving it changes all
// four.
constexpr Vec2 kBodyTarget{379, 451};
constexpr Vec2 kBurstOnGirl{385, 512};

}  // namespace

// --- steps 27 and 28: the magic liquids ------------------------------------------------------

void girlGhostView::magicBottleCome(int pour) {
    // The first arrival begins with the flash, so everything that slides in waits 0.4 s for it.
    // The second has no flash and no wait.
    const float lead = pour == 1 ? 0.4f : 0.0f;
    if (pour == 1) {
        whiteFlash();
        wingLayer->runAction(act::sequence({act::delay(0.4f), act::show()}));
        wingsBoard->runAction(act::sequence({act::delay(0.4f), slide(-1000)}));
    } else {
        magicBottle->setTexture("magic_red_liq_bottle_GGA.png");
    }
    for (auto* n : {magicBottleShadow, magicBottle}) n->runAction(act::sequence({act::delay(lead), slide(+1000, false)}));
    // The first bottle sets off 0.4 s later, so its hint and ready state come 0.5 s later than
    // those of the second.
    afterDelay(pour == 1 ? 1.5f : 1.0f, [this] {
        OneWayMove(magicBottle->position(), greenLiquid->position(), 0, 0, 1.0f, -1);
        // Both pours use the same ready value, because a single table row serves steps 27 and 28.
        magicBottleState = 1;
    });
}

bool girlGhostView::magicBottlePick(const StepRow& row) {
    if (!magicBottle->boundingBox().contains(TouchPoint)) return false;
    magicBottleState = row.dragging;
    touchSoundGirl();
    magicBottleShadow->setVisible(false);   // shown again only by an early release
    return true;
}

void girlGhostView::magicBottleDrag(const StepRow& row) {
    magicBottle->setPosition(TouchPoint);
    if (!magicBottle->boundingBox().intersects(greenLiquid->boundingBox())) return;   // both pours land here
    // Done is set before anything else, so a further touch move cannot add to HitCount or restart
    // the pour.
    magicBottleState = row.done;
    HitCount += 1;
    magicBottle->setRotation(120);
    magicBottle->setPosition(kBottlePouring);
    eng::audio().play("water_pouring.mp3", false, 1.0f);
    magicLiquidParticle->setAngle(277.23f);
    magicLiquidParticle->setPosition(kPourParticleAt);
    magicLiquidParticle->setVisible(true);
    // HitCount is 1 at the first landing and gives green; at the second it is 2, gives red and is
    // set back to 0. It must be 0 when step 27 starts.
    const MagicPour& pour = kMagicPours[HitCount > 1 ? 1 : 0];
    if (HitCount > 1) HitCount = 0;
    magicLiquidParticle->setStartColor(eng::Color4F::white());
    magicLiquidParticle->setEndColor(pour.endColour);
    (pour.red ? redLiquid : greenLiquid)->runAction(act::fadeTo(2.0f, 255));
    const int departure = pour.departure;
    // 2.0 s of pouring, an instant turn upright and 0.5 s of flight: toolGo runs at 2.5 s with 19
    // or 20.
    magicBottle->runAction(act::sequence({act::delay(2.0f), act::rotateTo(0, 0), act::moveTo(0.5f, kBottleHome),
                                          act::call([this, departure] { toolGo(static_cast<float>(departure)); })}));
    // Sound and stream end at 2.0 s, when the liquid has fully faded in and the bottle turns
    // upright.
    afterDelay(2.0f, [this] {
        eng::audio().stopAll();
        magicLiquidParticle->setVisible(false);
        toolEndParticle(greenLiquid->position());
    });
}

void girlGhostView::magicBottleRelease(const StepRow& row) {
    magicBottleState = 100;
    const int ready = row.ready;
    // HitCount is untouched by an early release, so the next landing still pours the right colour.
    magicBottle->runAction(act::sequence({act::moveTo(0.5f, kBottleHome), act::call([this, ready] {
        OneWayMove(magicBottle->position(), greenLiquid->position(), 0, 0, 1.0f, -1);
        magicBottleState = ready;
    })}));
    magicBottleShadow->runAction(act::sequence({act::delay(0.5f), act::show()}));
}

// The rest of departure 20: the board breaks apart and leaves the glowing wings (4.4 s).
void girlGhostView::wingsBoardBreak() {
    // jelly() lasts 0.6 s, as the 4.4 s total shows: 1.8 + 0.6 + 1.0 + 1.0. The liquids therefore
    // vanish at 1.4 s, before the board goes at 1.8 s.
    for (auto* n : {greenLiquid, redLiquid}) n->runAction(act::sequence({jelly(), act::delay(0.8f), act::hide()}));
    magicWallParticle->runAction(act::sequence({act::delay(1.0f), act::show(), act::delay(1.0f), act::hide()}));
    wingsBoard->runAction(act::sequence({act::delay(1.8f), act::hide()}));
    for (int i = 1; i <= 3; ++i) {
        // The x is read now and kept as the target, so each part drops straight down, from 3.2 s
        // to 3.7 s.
        const float x = wingsBoardParts[i]->position().x;
        wingsBoardParts[i]->runAction(
            act::sequence({act::delay(1.8f), jelly(), act::delay(0.8f), act::moveTo(0.5f, {x, -500})}));
    }
    // This sequence sets the pace: the glass sound at 1.8 s as the whole board is hidden, the new
    // texture at 3.4 s and step 29 at 4.4 s.
    wingsGlow->runAction(act::sequence(
        {act::delay(1.8f), act::call([] { eng::audio().play("glass_break.mp3", false, 1.0f); }), jelly(),
         act::delay(1.0f), act::call([this] { wingsGlow->setTexture("Wings_Normal_GGA.png"); }), act::delay(1.0f),
         act::call([this] { toolCome(29); })}));
}

// --- step 29: the wings ----------------------------------------------------------------------

void girlGhostView::wingsCome() {
    whiteFlash();
    // Naming eng::Node* lets pointers to different node classes share one list. The nodes are
    // hidden 0.4 s after the flash starts.
    for (eng::Node* n : std::initializer_list<eng::Node*>{bodySprite, wingLayer, lightBody, lightFace, eyeBrowLeft,
                                                          eyeBrowRight, hairSprite, eyeLashes, makeoverOverlay})
        n->runAction(act::sequence({act::delay(0.4f), act::hide()}));
    // The made-over girl shows at once, still frozen (time scale 0 since step 4).
    girlSkeleton->setVisible(true);
    girlSkeleton->setAnimation(0, "Normal_Girl_Ready", true);
    // Alpha 0 hides the wings and the dress until wingsDrag and dressDrag set them to 1. The slot
    // is used directly, so these names must exist in the skeleton.
    for (const char* slot : {"2_Wing", "1_Wing", "dress"}) girlSkeleton->findSlot(slot)->color.a = 0;
    wingsThumb->runAction(act::sequence({slide(-1000), act::call([this] {
        OneWayMove(wingsThumb->position(), kBodyTarget, 0, 0, 1.0f, -1);
        wingsState = 1;
    })}));
}

bool girlGhostView::wingsPick(const StepRow& row) {
    if (!wingsThumb->boundingBox().contains(TouchPoint)) return false;
    wingsState = row.dragging;
    touchSoundGirl();
    return true;
}

void girlGhostView::wingsDrag(const StepRow& row) {
    wingsThumb->setPosition(TouchPoint);
    // There is no sprite to hit at this spot, so the target box is made from the point.
    if (!wingsThumb->boundingBox().intersects(smallTarget(kBodyTarget))) return;
    wingsState = row.done;
    wingsThumb->setVisible(false);
    toolEndParticle(kBurstOnGirl);
    for (const char* slot : {"2_Wing", "1_Wing"}) girlSkeleton->findSlot(slot)->color.a = 1;
    // This ends the freeze: the animation chosen in wingsCome now runs at 0.3 of its normal speed.
    girlSkeleton->setTimeScale(0.3f);
    afterDelay(0.5f, [this] { toolCome(30); });
}

void girlGhostView::wingsRelease(const StepRow& row) {
    wingsState = 100;
    const int ready = row.ready;
    // The wings thumb is itself the dragged sprite, so it returns to a fixed point and not to a
    // sprite left behind.
    wingsThumb->runAction(act::sequence({act::moveTo(0.5f, kThumbHome), act::call([this, ready] {
        OneWayMove(wingsThumb->position(), kBodyTarget, 0, 0, 1.0f, -1);
        wingsState = ready;
    })}));
}

// --- step 30: the dress, then the finale ------------------------------------------------------

void girlGhostView::dressCome() {
    // The dress is armed when its slide ends; the girl is already moving by then.
    dressThumb->runAction(act::sequence({slide(-1000), act::call([this] {
        OneWayMove(dressThumb->position(), kBodyTarget, 0, 0, 1.0f, -1);
        dressState = 1;
    })}));
}

bool girlGhostView::dressPick(const StepRow& row) {
    if (!dressThumb->boundingBox().contains(TouchPoint)) return false;
    dressState = row.dragging;
    touchSoundGirl();
    return true;
}

void girlGhostView::dressDrag(const StepRow& row) {
    dressThumb->setPosition(TouchPoint);
    if (!dressThumb->boundingBox().intersects(smallTarget(kBodyTarget))) return;
    // Leaving the dragging value first keeps a further touch move from starting the finale twice.
    dressState = row.done;
    dressThumb->setVisible(false);
    toolEndParticle(kBurstOnGirl);
    girlSkeleton->findSlot("dress")->color.a = 1;
    // The last step calls ViewEndParticle in place of toolCome or toolGo, 0.5 s after the dress
    // appears.
    afterDelay(0.5f, [this] { ViewEndParticle(0); });
}

void girlGhostView::dressRelease(const StepRow& row) {
    dressState = 100;
    const int ready = row.ready;
    // An early release changes nothing on the girl; the dress slot stays at alpha 0 until a drop
    // hits.
    dressThumb->runAction(act::sequence({act::moveTo(0.5f, kThumbHome), act::call([this, ready] {
        OneWayMove(dressThumb->position(), kBodyTarget, 0, 0, 1.0f, -1);
        dressState = ready;
    })}));
}
