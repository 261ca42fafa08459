// Level 1 steps 17 to 22 in the oil close-up: coconut and gooseberry go into the mortar, the
// stone pounds them into oil, the mortar is poured into the bottle, and the close-up closes.
#include "app/design.h"
#include "levels/dog/Dog_View.h"

using eng::Vec2;
namespace act = eng::act;

// --- steps 17 and 18: coconut and gooseberry ---------------------------------------------------

void Dog_View::Coconut_Come() {
    HitCount = 0;
    // The pieces of the close-up pop up first. Slot 94 is the stone that Stone_Come later makes
    // ready, so step 19 has no slide-in of its own.
    for (int n : {92, 93, 95, 94}) slot(n)->runAction(PopScale(1));
    slot(91)->runAction(
        act::spawn({PopScale(1), act::call([] { eng::audio().play("open_the_popup.mp3", false, 1.0f); })}));
    // The coconut waits 0.8 s for the pop-up before it slides in. ToolState becomes 32 only when
    // the slide has ended, so the step is not ready while the fruit is still moving. Glide is
    // called from that same callback and so gets 0.1, where Gooseberry_Come calls it alongside the
    // slide and passes 1.1.
    slot(88)->runAction(act::sequence({act::delay(0.8f), act::spawn({SlideSound(), SlideBy(1000)}), act::call([this] {
                                           ToolState = 32;
                                           Glide(32, 0.1f);
                                       })}));
}

void Dog_View::Gooseberry_Come() {
    HitCount = 0;
    slot(89)->runAction(act::sequence({act::spawn({SlideSound(), SlideBy(1000)}), act::call([this] { ToolState = 34; })}));
    Glide(34, 1.1f);
}

// A fruit dropped on the mortar top falls in; the rim is drawn over it.
void Dog_View::IntoMortar(int fruit, int fruitZ, Vec2 jump, int topZ, int next) {
    // Runs for each move event of the drag until the fruit's box touches slot 92, then plays the
    // drop by itself. The caller picks the depths so that the fruit passes over the rim and ends
    // under it.
    auto* tool = slot(fruit);
    tool->setPosition(TouchPoint);
    auto* top = slot(92);
    if (!tool->boundingBox().intersects(top->boundingBox())) return;
    // Leaving the dragging state here keeps the next move event from starting the sequence again
    // or pulling the fruit out of its jump.
    ToolState = ToolDone;
    tool->setLocalZ(fruitZ);
    tool->runAction(act::sequence({
        act::jumpTo(0.4f, designToScreen(jump), 100, 1),
        act::spawn({act::moveTo(0.3f, designToScreen(376, 274)), act::call([top, topZ] {
                        // The rim is raised only as the fruit starts to sink. Raised earlier, it
                        // would cover the fruit while it is still jumping in.
                        top->setLocalZ(topZ);
                        top->setVisible(true);
                        eng::audio().play("BubblePop.mp3", false, 1.0f);
                    })}),
        act::delay(0.5f),
        act::call([this, top, next] {
            ToolCome(static_cast<float>(next));
            ToolEnd(top->position());
        }),
    }));
}

// The depths climb from one fruit to the next: the coconut sits at 2 under a rim at 3, then the
// gooseberry comes in at 4, over that rim, and the rim goes up to 5. Keep each rim value above its
// own fruit and below the next one.
void Dog_View::Coconut_Move() { IntoMortar(88, 2, {452, 286}, 3, 18); }

void Dog_View::Gooseberry_Move() { IntoMortar(89, 4, {320, 274}, 5, 19); }

// --- step 19: stone -------------------------------------------------------------------------------

void Dog_View::Stone_Come() {
    // Nothing slides in, because the stone has stood in the close-up since Coconut_Come, so the
    // step is ready at once.
    ToolState = 36;
    HitCount = 0;
    Glide(36, 1.1f);
}

// Turns the stone only if PickTool took it, so a touch beside it leaves it upright. Stone_Release,
// or the end of Pounding_Tap, turns it back to 0. PickTool also stores ToolHome, which both of
// them need to bring the stone back.
bool Dog_View::Stone_Pick(const DogStepRow& row) {
    if (!PickTool(row)) return false;
    slot(94)->setRotation(-90);
    return true;
}

void Dog_View::Stone_Move() {
    auto* stone = slot(94);
    stone->setPosition(TouchPoint);
    auto* top = slot(92);
    if (!stone->boundingBox().intersects(top->boundingBox())) return;
    ToolState = ToolDone;
    // The stone jumps at depth 5 and drops to 4 on landing, which puts it under the rim that
    // Gooseberry_Move left at 5.
    stone->setLocalZ(5);
    stone->runAction(act::sequence({
        act::spawn({act::jumpTo(0.4f, designToScreen(386, 416), 100, 1),
                    act::call([] { eng::audio().play("jumping.mp3", false, 1.0f); })}),
        act::call([stone] { stone->setLocalZ(4); }),
        act::delay(0.5f),
        act::call([this, top] {
            ToolCome(20);
            ToolEnd(top->position());
        }),
    }));
}

// Does the work of SendToolHome with a turn back to upright added. The step is ready again after
// 0.3 s of flight and 0.3 s of turning, 0.6 s in all; until then ToolState is ToolBlocked.
void Dog_View::Stone_Release(const DogStepRow& row) {
    ToolState = ToolBlocked;
    stopLoopSound();
    eng::audio().play("MacroTool_Come.mp3", false, 1.0f);
    slot(94)->runAction(act::sequence({act::moveTo(0.3f, ToolHome), act::rotateTo(0.3f, 0),
                                       act::call([this, ready = row.ready] { ToolState = ready; })}));
    OneWayMove(row.hintFrom, row.hintTo, 0, 0.4f, 1.0f, -1);
}

// --- step 20: pounding --------------------------------------------------------------------------------

void Dog_View::Pounding_Come() {
    ToolState = 39;
    HitCount = 0;
    TapEffect({445, 386}, 0.4f, 1.0f, -1, 0);
}

// One tap on the stone plays the whole pounding; a tap elsewhere returns false and leaves the
// state as it was, so the player can try again.
bool Dog_View::Pounding_Tap(const DogStepRow&) {
    auto* stone = slot(94);
    if (!stone->boundingBox().contains(TouchPoint)) return false;
    ToolState = ToolDone;
    eng::audio().play("touch_.mp3", false, 1.0f);
    StopHandEffect();
    // Six jumps of 0.5 s, then 0.3 s home and 0.3 s turning, put the last callback at 3.6 s. The
    // fades started below run beside this chain and have to be judged against that moment.
    stone->runAction(act::sequence({
        act::repeat(act::jumpBy(0.5f, {0, 0}, 50, 1), 6),
        act::call([stone] { stone->setLocalZ(7); }),
        act::moveTo(0.3f, ToolHome),   // its tray spot, kept since it was picked in step 19
        act::rotateTo(0.3f, 0),
        act::call([this] {
            // At 3.6 s the 4.5 s fades of the fruits are four fifths done and the 4 s fade of slot
            // 96 is nine tenths done. Hiding these slots and giving the mortar its liquid texture
            // in one callback swaps the separate layers for a single sprite, which can then be
            // dragged in step 21.
            ToolCome(21);
            for (int n : {89, 88, 92, 96}) slot(n)->setVisible(false);
            slot(93)->setTexture("mortar_Dog_Liq.png");
        }),
    }));
    slot(88)->runAction(act::fadeTo(4.5f, 0));
    slot(89)->runAction(act::fadeTo(4.5f, 0));
    slot(96)->runAction(act::fadeTo(4, 255));
    return true;
}

// --- step 21: the mortar is poured into the bottle ------------------------------------------------------

void Dog_View::Mortar_Come() {
    HitCount = 0;
    slot(97)->runAction(act::sequence({act::spawn({SlideSound(), SlideBy(1000)}), act::call([this] { ToolState = 42; })}));
    Glide(42, 1.1f);
}

// Slot 95 is hidden only while the mortar is away from its place. Mortar_Release shows it again;
// after a successful pour it stays hidden.
bool Dog_View::Mortar_Pick(const DogStepRow& row) {
    if (!PickTool(row)) return false;
    slot(95)->setVisible(false);
    return true;
}

void Dog_View::Mortar_Move() {
    auto* mortar = slot(93);
    mortar->setPosition(TouchPoint);
    auto* bottle = slot(97);
    if (!mortar->boundingBox().intersects(bottle->boundingBox())) return;
    ToolState = ToolDone;
    eng::audio().play("BubblePop.mp3", false, 1.0f);
    // The pour takes 3.8 s: 0.4 s to tilt over the bottle, 2 s of pouring with the bottle's
    // texture changed halfway, 0.4 s back to ToolHome, and 1 s for the burst before arrival 22.
    mortar->runAction(act::sequence({
        act::spawn({act::moveTo(0.4f, designToScreen(224, 464)), act::rotateTo(0.4f, -80)}),
        act::call([this] {
            // The sound is played once, not looped, but its id is kept in LoopSoundId so that
            // stopLoopSound can end it together with the particles.
            LoopSoundId = eng::audio().play("liquid_pour.mp3", false, 1.0f);
            pourParticle->setPosition(designToScreen(135, 338));
            pourParticle->setVisible(true);
        }),
        act::delay(1),
        act::call([bottle] { bottle->setTexture("oil_bottle_Dog.png"); }),
        act::delay(1),
        act::call([this] {
            stopLoopSound();
            pourParticle->setVisible(false);
        }),
        act::spawn({act::moveTo(0.4f, ToolHome), act::rotateTo(0.4f, 0)}),
        act::call([this, bottle] { ToolEnd(bottle->position()); }),
        act::delay(1),
        act::call([this] { ToolCome(22); }),
    }));
}

void Dog_View::Mortar_Release(const DogStepRow& row) {
    ToolState = ToolBlocked;
    stopLoopSound();
    eng::audio().play("MacroTool_Come.mp3", false, 1.0f);
    // Slot 95 reappears in the callback that makes the step ready, once the mortar is back in
    // place, so it does not show while the mortar is still flying.
    slot(93)->runAction(act::sequence({act::moveTo(0.3f, ToolHome), act::call([this, ready = row.ready] {
                                           slot(95)->setVisible(true);
                                           ToolState = ready;
                                       })}));
    // The hint uses its own two points here, not the row's hintFrom and hintTo as Stone_Release
    // does; changing the table does not move this hint.
    OneWayMove({424, 342}, {165, 266}, 0, 0.4f, 1.0f, -1);
}

// --- arrival 22: the oil close-up closes -------------------------------------------------------------------

void Dog_View::OilClose_Come() {
    // Shrinks what is left of the close-up. The fruits and slot 96 are not in the list because
    // Pounding_Tap has already hidden them.
    for (int n : {92, 93, 95, 94, 97}) slot(n)->runAction(PopScale(0));
    slot(91)->runAction(act::sequence({
        act::spawn({PopScale(0), act::call([] { eng::audio().play("close_popup.mp3", false, 1.0f); })}),
        act::delay(0.3f),
        act::call([this] { ToolCome(23); }),
    }));
}
