// Level 2 steps 8 to 12: the potion on the face is sprayed away while it melts, the hammer
// breaks the old face, a tissue wipes the dust, two eye balls go into the sockets and a new
// mouth is fitted.
#include <cstdio>

#include "levels/ghost_girl/girlGhostView.h"

using eng::Vec2;
namespace act = eng::act;

namespace {
// Offsets from the finger: a touch at {500, 500} puts the collider that does the cleaning at {291,
// 552} and the visible jet at {421, 602}. The contact test therefore follows neither the finger
// nor the jet.
constexpr Vec2 kSprayColliderOffset{-209, 52};
constexpr Vec2 kSprayJetOffset{-79, 102};
// Spray and stone particles are parked at this point of negative x when they are done; their nodes
// are not hidden.
constexpr Vec2 kParticleAway{-200, 100};
// Centre of the drop area and end of the hint. The mouth itself comes to rest at kMouthFitted, 2
// and 6 units away.
constexpr Vec2 kMouthTarget{384, 494};
constexpr Vec2 kMouthFitted{382, 488};
}  // namespace

// --- step 8: the spray (rub) ---------------------------------------------------------------

void girlGhostView::sprayCome() {
    // Here the callback is chained to the slide, so the bar, the hint and state 1 wait for it
    // however long it lasts, and sprayThumb's position is already its resting place.
    sprayThumb->runAction(act::sequence({slide(-1000), act::call([this] {
        progressbar_Come();
        OneWayMove(sprayThumb->position(), faceLiquid->position(), 0, 0, 1.0f, -1);
        sprayState = 1;
    })}));
}

// Starts the looping spray sound, which runs until a stop-all: in sprayDrag when the face is
// clean, or in sprayRelease when the finger lifts.
bool girlGhostView::sprayPick(const StepRow& row) {
    if (!sprayThumb->boundingBox().contains(TouchPoint)) return false;
    sprayState = row.dragging;
    touchSoundGirl();
    sprayThumb->setVisible(false);
    sprayTool->setPosition(TouchPoint);
    sprayTool->setVisible(true);
    eng::audio().play("cleaningSpray.mp3", true, 1.0f);
    sprayParticle->setPosition(TouchPoint + kSprayJetOffset);
    return true;
}

// The collider has to be moved before the test, or the contact would be judged at the position of
// the previous event. Moves that miss the face hide the melting effect but keep the drag going.
void girlGhostView::sprayDrag(const StepRow& row) {
    sprayTool->setPosition(TouchPoint);
    FingerCollider->setPosition(TouchPoint + kSprayColliderOffset);
    sprayParticle->setPosition(TouchPoint + kSprayJetOffset);
    if (!FingerCollider->boundingBox().intersects(faceLiquid->boundingBox()) || faceLiquid->opacity() < 6) {
        meltingParticle->setVisible(false);
        return;
    }
    // One step per move event: 255 down to 5 takes 250 events.
    addRubProgress();
    // The test above lets only 6 and more through, so the result is 5 at the lowest and cannot
    // wrap around below 0. The subtraction is done in int, hence the cast.
    faceLiquid->setOpacity(static_cast<uint8_t>(faceLiquid->opacity() - 1));
    meltingParticle->setVisible(true);
    if (faceLiquid->opacity() > 5) return;
    sprayState = row.done;
    // Sets the bar to full at the end, whatever the single addRubProgress steps have added up to.
    RubProgress->setPercentage(100);
    eng::audio().stopAll();
    sprayParticle->setPosition(kParticleAway);
    meltingParticle->setVisible(false);
    toolEndParticle(faceLiquid->position());
    sprayTool->runAction(act::sequence(
        {act::moveTo(0.5f, sprayThumb->position()), act::hide(), act::call([this] { toolGo(5); })}));
}

// faceLiquid keeps the opacity reached so far, so the next pick-up carries on from there: let go
// at 140 and 135 counted events remain.
void girlGhostView::sprayRelease(const StepRow& row) {
    sprayState = 100;
    const int ready = row.ready;
    eng::audio().stopAll();
    sprayParticle->setPosition(kParticleAway);
    meltingParticle->setVisible(false);
    sprayTool->runAction(act::sequence({act::moveTo(0.5f, sprayThumb->position()), act::hide(), act::call([this, ready] {
        OneWayMove(sprayThumb->position(), faceLiquid->position(), 0, 0, 1.0f, -1);
        sprayState = ready;
    })}));
    sprayThumb->runAction(act::sequence({act::delay(0.5f), act::show()}));
}

// --- step 9: the hammer --------------------------------------------------------------------

void girlGhostView::hammerCome() {
    // faceLiquid stays useful as a landmark after step 8: it gives the hint its end point here and
    // hammerDrag its contact area.
    hammerThumb->runAction(act::sequence({slide(-1000), act::call([this] {
        OneWayMove(hammerThumb->position(), faceLiquid->position(), 0, 0, 1.0f, -1);
        hammerState = 1;
    })}));
}

bool girlGhostView::hammerPick(const StepRow& row) {
    if (!hammerThumb->boundingBox().contains(TouchPoint)) return false;
    hammerState = row.dragging;
    touchSoundGirl();
    hammerThumb->setVisible(false);
    hammerTool->setPosition(TouchPoint);
    hammerTool->setVisible(true);
    hammerTool->setRotation(0);
    return true;
}

// The first contact is enough; the blows that follow are played by timed actions and need no more
// moves from the player.
void girlGhostView::hammerDrag(const StepRow& row) {
    hammerTool->setPosition(TouchPoint);
    if (!hammerTool->boundingBox().intersects(faceLiquid->boundingBox())) return;
    hammerState = row.done;
    // The skull, the back of the eyes and the dust are switched on before the face breaks, with
    // hammerFace raised above them, so that they are already there when it is hidden 2.0 s later.
    for (auto* n : {eyeBack, skullBack, skullFront, tissueDust}) n->setVisible(true);
    hammerFace->setGlobalZ(1);
    hammerTool->setGlobalZ(1);
    stoneParticle->setGlobalZ(1);
    // 4 blows of 0.25 + 0.25 s last 2.0 s, like the 4 face frames of 0.5 s and the hammer's way
    // down. Rotation and movement run side by side on hammerTool because they change different
    // properties.
    hammerTool->runAction(act::repeat(act::sequence({act::rotateTo(0.25f, -40), act::rotateTo(0.25f, 0)}), 4));
    hammerTool->setPosition({288, 903});
    stoneParticle->setPosition({348, 873});
    eng::audio().play("hammer.mp3", true, 1.0f);
    hammerFace->runAction(frames("Hammer_Ghost%d_GGA.png", {1, 2, 3, 4}, 0.5f));
    hammerHair->setVisible(false);
    // Step 10 is called after 2.0 + 0.3 + 0.5 = 2.8 s. The stop-all at 2.0 s is what ends the
    // looping hammer sound.
    hammerTool->runAction(act::sequence({act::moveTo(2.0f, {303, 534}), act::call([this] {
                                             hammerFace->setVisible(false);
                                             hammerTool->setGlobalZ(0);
                                             hammerFace->setGlobalZ(0);
                                             toolEndParticle(faceLiquid->position());
                                             eng::audio().stopAll();
                                         }),
                                         act::delay(0.3f), act::moveTo(0.5f, hammerThumb->position()), act::hide(),
                                         act::call([this] { toolGo(6); })}));
    // The chips travel with the hammer: from {288, 903} to {303, 534} against {348, 873} to {363,
    // 504}, a constant offset of 60 and -30. Changing one path or duration means changing the
    // other.
    stoneParticle->runAction(act::sequence(
        {act::moveTo(2.0f, {363, 504}), act::call([this] { stoneParticle->setPosition(kParticleAway); })}));
}

// Nothing of the face has changed yet when this runs with the hammer not having touched it, so
// only the tool has to be taken back.
void girlGhostView::hammerRelease(const StepRow& row) {
    hammerState = 100;
    const int ready = row.ready;
    hammerTool->runAction(act::sequence({act::moveTo(0.5f, hammerThumb->position()), act::hide(), act::call([this, ready] {
        OneWayMove(hammerThumb->position(), faceLiquid->position(), 0, 0, 1.0f, -1);
        hammerState = ready;
    })}));
    hammerThumb->runAction(act::sequence({act::delay(0.5f), act::show()}));
}

// --- step 10: the tissue (rub) -------------------------------------------------------------

void girlGhostView::tissueCome() {
    // As a rub step this one brings in the progress bar before the hint; the hammer step, settled
    // by one contact, does without it.
    tissueThumb->runAction(act::sequence({slide(-1000), act::call([this] {
        progressbar_Come();
        OneWayMove(tissueThumb->position(), tissueDust->position(), 0, 0, 1.0f, -1);
        tissueState = 1;
    })}));
}

bool girlGhostView::tissuePick(const StepRow& row) {
    if (!tissueThumb->boundingBox().contains(TouchPoint)) return false;
    tissueState = row.dragging;
    touchSoundGirl();
    tissueThumb->setVisible(false);
    tissueTool->setPosition(TouchPoint);
    tissueTool->setVisible(true);
    return true;
}

// Each counted move takes 1 off the dust, so an opacity of n needs n - 5 events. Moves off the
// dust leave it and the bar as they are.
void girlGhostView::tissueDrag(const StepRow& row) {
    tissueTool->setPosition(TouchPoint);
    if (!tissueTool->boundingBox().intersects(tissueDust->boundingBox()) || tissueDust->opacity() <= 5) return;
    addRubProgress();
    tissueDust->setOpacity(static_cast<uint8_t>(tissueDust->opacity() - 1));
    // The tool itself gates the towel sound: once per 0.63 s however fast it is rubbed.
    if (tissueTool->runningActionCount() == 0) {
        eng::audio().play("towel.mp3", false, 1.0f);
        tissueTool->runAction(act::delay(0.63f));
    }
    if (tissueDust->opacity() > 5) return;
    tissueState = row.done;
    RubProgress->setPercentage(100);
    eng::audio().stopAll();
    toolEndParticle(tissueDust->position());
    // The return move starts as soon as the dust has reached 5; step 11 is called once the tool is
    // back and hidden.
    tissueTool->runAction(act::sequence(
        {act::moveTo(0.5f, tissueThumb->position()), act::hide(), act::call([this] { toolGo(7); })}));
}

// The dust is left at the opacity reached, so that a later pick-up continues the same rub.
void girlGhostView::tissueRelease(const StepRow& row) {
    tissueState = 100;
    const int ready = row.ready;
    tissueTool->runAction(act::sequence({act::moveTo(0.5f, tissueThumb->position()), act::hide(), act::call([this, ready] {
        OneWayMove(tissueThumb->position(), tissueDust->position(), 0, 0, 1.0f, -1);
        tissueState = ready;
    })}));
    tissueThumb->runAction(act::sequence({act::delay(0.5f), act::show()}));
}

// --- step 11: two eye balls ----------------------------------------------------------------

void girlGhostView::eyeBallCome() {
    // Balls and sockets are numbered from 1. The closing callback sits on the back of the box
    // alone, while the other parts make the same slide beside it.
    eyeBoxBack->runAction(act::sequence({slide(-1000), act::call([this] {
        OneWayMove(eyeBalls[1]->position(), eyeSockets[1]->position(), 0, 0, 1.0f, -1);
        eyeBallState = 1;
    })}));
    for (auto* n : {eyeBoxFront, eyeBalls[2], eyeBalls[1]}) n->runAction(slide(-1000));
}

// A ball that has been placed is hidden but still has its bounding box, so visibility is tested as
// well. If both balls lie under the finger, the first one wins.
bool girlGhostView::eyeBallPick(const StepRow& row) {
    int b = 0;
    if (eyeBalls[1]->boundingBox().contains(TouchPoint) && eyeBalls[1]->isVisible())
        b = 1;
    else if (eyeBalls[2]->boundingBox().contains(TouchPoint) && eyeBalls[2]->isVisible())
        b = 2;
    if (b == 0) return false;
    eyeBallState = row.dragging;
    touchSoundGirl();
    eyeBalls[b]->setTexture("Eye_Use_GGA.png");
    // The ball itself is dragged, so its resting place is saved before the first move;
    // eyeBallRelease sends it back there. SelectedIndex tells the drag and the release which ball
    // was taken.
    ToolHome[b] = eyeBalls[b]->position();
    SelectedIndex = b;
    eyeBalls[b]->setGlobalZ(1);
    return true;
}

void girlGhostView::eyeBallDrag(const StepRow& row) {
    if (SelectedIndex < 1 || SelectedIndex > 2) return;
    eng::Sprite* ball = eyeBalls[SelectedIndex];
    ball->setPosition(TouchPoint);
    eng::Sprite* socket = nullptr;
    // A visible socket counts as filled. Either ball fits either socket, and the lower free one
    // wins: with both touched and socket 1 filled, the ball goes into socket 2.
    for (int s = 1; s <= 2 && !socket; ++s)
        if (ball->boundingBox().intersects(eyeSockets[s]->boundingBox()) && !eyeSockets[s]->isVisible()) socket = eyeSockets[s];
    if (!socket) return;
    eyeBallState = row.done;
    HitCount += 1;
    ball->setVisible(false);
    socket->setVisible(true);
    toolEndParticle(socket->position());
    ball->setGlobalZ(0);
    // The first ball raises HitCount to 1 and the step is armed again after 0.5 s. The second
    // makes it 2, which clears the counter for another run and moves on to step 8 of toolGo.
    if (HitCount > 1) {
        HitCount = 0;
        afterDelay(0.5f, [this] { toolGo(8); });
    } else {
        const int ready = row.ready;   // no hint for the second ball
        afterDelay(0.5f, [this, ready] { eyeBallState = ready; });
    }
}

void girlGhostView::eyeBallRelease(const StepRow& row) {
    if (SelectedIndex < 1 || SelectedIndex > 2) return;
    eyeBallState = 100;
    const int ready = row.ready;
    // Copied because the callback runs 0.5 s later and must use the ball that was let go, whatever
    // SelectedIndex holds by then.
    const int b = SelectedIndex;
    eng::Sprite* ball = eyeBalls[b];
    ball->runAction(act::sequence({act::moveTo(0.5f, ToolHome[b]), act::call([this, ball, b, ready] {
        ball->setGlobalZ(0);
        char name[32];
        // Brings back the picture that belongs to this ball, which eyeBallPick had replaced. The
        // name has 17 characters, so it fits the 32 bytes with its terminator.
        std::snprintf(name, sizeof name, "Box_Ball%d_GGA.png", b);
        ball->setTexture(name);
        // The hint goes to the first socket still empty: socket 1, or socket 2 once the other has
        // been filled.
        eng::Sprite* socket = !eyeSockets[1]->isVisible() ? eyeSockets[1] : eyeSockets[2];
        OneWayMove(ball->position(), socket->position(), 0, 0, 1.0f, -1);
        eyeBallState = ready;
    })}));
}

// --- step 12: the mouth ---------------------------------------------------------------------

void girlGhostView::mouthCome() {
    mouthThumb->runAction(act::sequence({slide(-1000), act::call([this] {
        OneWayMove(mouthThumb->position(), kMouthTarget, 0, 0, 1.0f, -1);
        mouthState = 1;
    })}));
}

bool girlGhostView::mouthPick(const StepRow& row) {
    if (!mouthThumb->boundingBox().contains(TouchPoint)) return false;
    mouthState = row.dragging;
    touchSoundGirl();
    mouthThumb->setVisible(false);
    mouthTool->setPosition(TouchPoint);
    mouthTool->setVisible(true);
    return true;
}

// On a hit mouthTool is not sent back or hidden: it stays at kMouthFitted as the new mouth.
// skullFront is raised to 1 here, and jugMixerCome lowers it again.
void girlGhostView::mouthDrag(const StepRow& row) {
    mouthTool->setPosition(TouchPoint);
    if (!mouthTool->boundingBox().intersects(smallTarget(kMouthTarget))) return;
    mouthState = row.done;
    skullFront->setGlobalZ(1);
    mouthTool->setPosition(kMouthFitted);
    toolEndParticle(kMouthFitted);
    afterDelay(0.5f, [this] { toolCome(13); });
}

void girlGhostView::mouthRelease(const StepRow& row) {
    mouthState = 100;
    const int ready = row.ready;
    // The thumb has kept its place while hidden, so it serves both as the goal of the return and
    // as the start of the new hint.
    mouthTool->runAction(act::sequence({act::moveTo(0.5f, mouthThumb->position()), act::hide(), act::call([this, ready] {
        OneWayMove(mouthThumb->position(), kMouthTarget, 0, 0, 1.0f, -1);
        mouthState = ready;
    })}));
    mouthThumb->runAction(act::sequence({act::delay(0.5f), act::show()}));
}
