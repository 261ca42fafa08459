// Level 2 steps 1 to 3: the medicine bottle is put down, the injection is filled from it and
// given into the face, which silences the ghost voice for good.
#include "app/globals.h"
#include "levels/ghost_girl/girlGhostView.h"

using eng::Vec2;
namespace act = eng::act;

namespace {
// The three steps share injectionState and run the same cycle. A come routine sets the ready value
// (1, 4 or 7) once the tool can be used, pick accepts a touch on the tool, and drag follows the
// finger until two boxes meet, then marks the step done and starts its result. Letting go early
// sends the tool back and arms the same step again. Step 1 leaves the bottle standing where step 2
// needs it, and step 2 leaves the filled injection at the spot where step 3 begins.
constexpr Vec2 kBottleHome{611, 145};
constexpr Vec2 kBottleHint{657, 370};
// Lower-left corner of the 5 x 5 target, so the bottle's box has to touch x 638 to 643 and y 373
// to 378.
constexpr Vec2 kBottleTarget{638, 373};
constexpr Vec2 kBottleDown{640, 362};
constexpr Vec2 kInjectionFilled{512, 546};
constexpr Vec2 kFaceTarget{444, 319};
constexpr Vec2 kInjectionInFace{540, 428};
}  // namespace

// --- step 1: the bottle ----------------------------------------------------------------

void girlGhostView::bottleCome() {
    // The ready value is set in the callback after the slide, so the bottle cannot be picked up
    // while it is still moving in.
    bottleThumb->runAction(act::sequence({slide(-1000), act::call([this] {
        OneWayMove(bottleThumb->position(), kBottleHint, 0, 0, 1.0f, -1);
        injectionState = 1;
    })}));
    // The injection arrives together with the bottle, although it is first used in step 2; that is
    // why injectionFillCome has no slide.
    injectionThumb->runAction(slide(-1000));
}

bool girlGhostView::bottlePick(const StepRow& row) {
    if (!bottleThumb->boundingBox().contains(TouchPoint)) return false;
    injectionState = row.dragging;
    touchSoundGirl();
    bottleThumb->setTexture("Botle_Use1_GGA.png");
    return true;
}

void girlGhostView::bottleDrag(const StepRow& row) {
    bottleThumb->setPosition(TouchPoint);
    if (!bottleThumb->boundingBox().intersects(smallTarget(kBottleTarget))) return;
    // Leaving the dragging value comes first, then the bottle snaps to its standing place whatever
    // the finger's exact position.
    injectionState = row.done;
    bottleThumb->setPosition(kBottleDown);
    toolEndParticle(kBottleDown);
    afterDelay(0.5f, [this] { toolCome(2); });
}

void girlGhostView::bottleRelease(const StepRow& row) {
    // Parks the state on a value that is none of the ready values while the bottle travels;
    // row.ready returns only when the 0.5 s move has ended.
    injectionState = 100;
    // Copied out because the callback runs after this call has returned.
    const int ready = row.ready;
    bottleThumb->runAction(act::sequence({act::moveTo(0.5f, kBottleHome), act::call([this, ready] {
        bottleThumb->setTexture("Bottle_Thumb_GGA.png");
        OneWayMove(bottleThumb->position(), kBottleHint, 0, 0, 1.0f, -1);
        injectionState = ready;
    })}));
}

// --- step 2: filling the injection ---------------------------------------------------------

void girlGhostView::injectionFillCome() {
    afterDelay(0.5f, [this] {
        OneWayMove(injectionThumb->position(), kBottleHint, 0, 0, 1.0f, -1);
        injectionState = 4;
    });
}

bool girlGhostView::injectionFillPick(const StepRow& row) {
    if (!injectionThumb->boundingBox().contains(TouchPoint)) return false;
    injectionState = row.dragging;
    touchSoundGirl();
    // Thumb and tool are two sprites: the thumb disappears from the tray while the tool takes its
    // place under the finger.
    injectionThumb->setVisible(false);
    injectionTool->setPosition(TouchPoint);
    injectionTool->setVisible(true);
    return true;
}

void girlGhostView::injectionFillDrag(const StepRow& row) {
    injectionTool->setPosition(TouchPoint);
    // Any contact with the whole bottle counts here, not just a small target as in the other two
    // steps.
    if (!injectionTool->boundingBox().intersects(bottleThumb->boundingBox())) return;
    injectionState = row.done;
    bottleThumb->setTexture("Botle_Use2_GGA.png");
    injectionTool->setPosition(kInjectionFilled);
    toolEndParticle(kBottleDown);
    // Five frames of 0.4 s make 2 s, the same as the bottle's delay below, so toolGo runs as the
    // filling ends.
    injectionTool->runAction(frames("Injection_Use%d_GGA.png", {1, 2, 3, 4, 5}, 0.4f));
    eng::audio().play("injection_levels.mp3", false, 1.0f);
    bottleThumb->runAction(act::sequence({act::delay(2.0f), act::call([this] {
        bottleThumb->setTexture("Bottle_Thumb_GGA.png");
        toolGo(1);
    })}));
}

void girlGhostView::injectionFillRelease(const StepRow& row) {
    injectionState = 100;
    const int ready = row.ready;
    injectionTool->runAction(act::sequence({act::moveTo(0.5f, injectionThumb->position()), act::hide(), act::call([this, ready] {
        bottleThumb->setTexture("Botle_Use1_GGA.png");
        OneWayMove(injectionThumb->position(), kBottleHint, 0, 0, 1.0f, -1);
        injectionState = ready;
    })}));
    // Runs beside the tool's own sequence: the thumb reappears after the same 0.5 s in which the
    // tool flies back and hides.
    injectionThumb->runAction(act::sequence({act::delay(0.5f), act::show()}));
}

// --- step 3: the injection into the face -------------------------------------------------

void girlGhostView::injectionFaceCome() {
    afterDelay(0.5f, [this] {
        OneWayMove(injectionTool->position(), kFaceTarget, 0, 0, 1.0f, -1);
        injectionState = 7;
    });
}

bool girlGhostView::injectionFacePick(const StepRow& row) {
    if (!injectionTool->boundingBox().contains(TouchPoint)) return false;
    injectionState = row.dragging;
    touchSoundGirl();
    injectionTool->setFlippedX(true);
    return true;
}

void girlGhostView::injectionFaceDrag(const StepRow& row) {
    injectionTool->setPosition(TouchPoint);
    if (!injectionTool->boundingBox().intersects(smallTarget(kFaceTarget))) return;
    injectionState = row.done;
    eng::audio().stop(GhostGirlSD);   // nothing happens when the voice never started
    // The flag is global, so it outlives this layer.
    common2 = 1;
    injectionTool->setPosition(kInjectionInFace);
    toolEndParticle(kInjectionInFace);
    // The filling frames in reverse, which empties the injection over the same 2 s.
    injectionTool->runAction(frames("Injection_Use%d_GGA.png", {5, 4, 3, 2, 1}, 0.4f));
    eng::audio().play("injection_levels.mp3", false, 1.0f);
    // A second action on the same sprite, running alongside the frames; its delay must change with
    // the frame time.
    injectionTool->runAction(act::sequence({act::delay(2.0f), act::call([this] { toolGo(2); })}));
}

void girlGhostView::injectionFaceRelease(const StepRow& row) {
    injectionState = 100;
    const int ready = row.ready;
    // Goes back to where step 2 left it, not to the tray, since the tool itself is now what gets
    // picked up.
    injectionTool->runAction(act::sequence({act::moveTo(0.5f, kInjectionFilled), act::call([this, ready] {
        OneWayMove(injectionTool->position(), kFaceTarget, 0, 0, 1.0f, -1);
        injectionState = ready;
    })}));
}
