// Level 2 steps 17 to 22: the colour bowl pours the lip and the nose colour onto the board, the
// colours are carried onto lips and nose, the make-up tissue wipes the face pack away and the
// marker draws the two eyebrows.
#include "levels/ghost_girl/girlGhostView.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

// The colour bowl's two pours. The colours are the 0-255 values of the artwork; the particle
// takes 0-1 components, so they are converted (written raw, both would come out white).
struct ColourPour {
    // Rotation given to bowl parts 1 to 3 while they pour; their return sequence turns them back
    // to 0.
    float tilt;
    // Parts 1 to 3 snap here when the bowl lands, wherever the finger met the board.
    Vec2 bowlAt;
    Vec2 particleAt;
    eng::Color4B colour;
    bool nose;        // which colour fades in on the board
    // Number handed to toolGo 2.2 s after the bowl lands.
    int departure;
};
// The order matters: colourBowlDrag takes entry 0 on the first landing and entry 1 on the second,
// going by HitCount and not by the step number.
constexpr ColourPour kColourPours[] = {
    {-40, {591, 299}, {500, 273}, {164, 46, 66, 255}, false, 12},    // lip (step 17)
    {-40, {409, 299}, {326, 266}, {224, 195, 190, 255}, true, 13},   // nose (step 18)
};

// Part 2 is put here before the second slide in, so this is a starting point and not its resting
// place.
constexpr Vec2 kBowlHome{1659, 79};
// Return points for an early release. The liquids themselves are dragged, so by then their own
// positions no longer tell where they came from.
constexpr Vec2 kLipLiquidHome{440, 181};
constexpr Vec2 kNoseLiquidHome{301, 195};

}  // namespace

// --- steps 17 and 18: the colour bowl ----------------------------------------------------

void girlGhostView::colourBowlCome(int pour) {
    // The board and both liquids slide in with the first pour. The second pour brings just the
    // bowl, with part 2 made ready again.
    if (pour == 1) {
        for (auto* n : {noseBoard, lipLiquid, noseLiquid}) n->runAction(slide(-1000));
    } else {
        // The first pour faded part 2 to 0, so without this it would come back invisible.
        colourBowls[2]->setOpacity(255);
        colourBowls[2]->setScale(1);
        colourBowls[2]->setTexture("bowl_liq_nose_GGA.png");
        colourBowls[2]->setPosition(kBowlHome);
    }
    for (auto* n : colourBowls) n->runAction(slide(-1000));
    // The positions are read when the delay ends, after the slide has moved the bowl. The state is
    // armed at the same moment, so a touch cannot take the bowl on its way in.
    afterDelay(1.0f, [this, pour] {
        OneWayMove(colourBowls[0]->position(), (pour == 1 ? lipLiquid : noseLiquid)->position(), 0, 0, 1.0f, -1);
        // 1 and 4 are the ready values of the rows for steps 17 and 18, which share the same three
        // handlers.
        colourBowlState = pour == 1 ? 1 : 4;
    });
}

bool girlGhostView::colourBowlPick(const StepRow& row) {
    // Part 0 is the bowl at rest and takes the touch; parts 1 to 3 follow the finger. Hiding part
    // 0 keeps its position, which the flights home aim at.
    if (!colourBowls[0]->boundingBox().contains(TouchPoint)) return false;
    colourBowlState = row.dragging;
    touchSoundGirl();
    colourBowls[0]->setVisible(false);
    return true;
}

void girlGhostView::colourBowlDrag(const StepRow& row) {
    for (int i = 1; i <= 3; ++i) colourBowls[i]->setPosition(TouchPoint);
    // Part 1 stands for the whole bowl in the hit test. Until it meets the board, a move changes
    // nothing but the positions.
    if (!colourBowls[1]->boundingBox().intersects(noseBoard->boundingBox())) return;
    // The state must leave its dragging value here, or the next touch move would count a second
    // hit and start another pour.
    colourBowlState = row.done;
    // HitCount is shared with the eyebrows, the hair locks and the magic bottle. It has to be 0
    // when step 17 starts, or the wrong entry of kColourPours is taken.
    HitCount += 1;
    eng::audio().play("pour_seeds.mp3", false, 1.0f);
    // The trip home: 1.5 s of pouring and 0.5 s of flight bring the parts back at 2.0 s, then the
    // tilt is undone and part 0 shows again.
    for (int i = 1; i <= 3; ++i)
        colourBowls[i]->runAction(act::sequence({act::delay(1.5f), act::moveTo(0.5f, colourBowls[0]->position()),
                                                 act::rotateTo(0, 0),
                                                 act::call([this] { colourBowls[0]->setVisible(true); })}));
    // The first pour that lands is always the lip colour, the second the nose colour.
    const ColourPour& pour = kColourPours[HitCount >= 2 ? 1 : 0];
    if (HitCount >= 2) HitCount = 0;
    magicLiquidParticle->setAngle(250);
    magicLiquidParticle->setVisible(true);
    magicLiquidParticle->setPosition(pour.particleAt);
    magicLiquidParticle->setStartColor(eng::toColor4F(pour.colour));
    magicLiquidParticle->setEndColor(eng::toColor4F(pour.colour));
    // The return actions are already running, but they wait 1.5 s before moving, so the pose set
    // here holds for the pour and the flight starts from bowlAt.
    for (int i = 1; i <= 3; ++i) {
        colourBowls[i]->setRotation(pour.tilt);
        colourBowls[i]->setPosition(pour.bowlAt);
    }
    // Part 2 empties in the same 1.5 s in which the liquid on the board fades in.
    colourBowls[2]->runAction(act::fadeTo(1.5f, 0));
    eng::Sprite* liquid = pour.nose ? noseLiquid : lipLiquid;
    liquid->runAction(act::sequence({act::fadeTo(1.5f, 255), act::call([this, liquid] {
        magicLiquidParticle->setVisible(false);
        toolEndParticle(liquid->position());
    })}));
    const int departure = pour.departure;
    // The parts are home at 2.0 s, so toolGo starts 0.2 s after that.
    afterDelay(2.2f, [this, departure] { toolGo(static_cast<float>(departure)); });
}

void girlGhostView::colourBowlRelease(const StepRow& row) {
    colourBowlState = 100;
    // The ready value is 1 or 4, so this one handler re-arms whichever of the two steps is
    // running.
    const int ready = row.ready;
    const bool nose = row.step == 18;
    // Part 0 reappears at 0.5 s, just as the flight of parts 1 to 3 started below ends on it.
    colourBowls[0]->runAction(act::sequence({act::delay(0.5f), act::show(), act::call([this, ready, nose] {
        OneWayMove(colourBowls[1]->position(), (nose ? noseLiquid : lipLiquid)->position(), 0, 0, 1.0f, -1);
        colourBowlState = ready;
    })}));
    for (int i = 1; i <= 3; ++i) colourBowls[i]->runAction(act::moveTo(0.5f, colourBowls[0]->position()));
}

// --- step 19: lip colour onto the lips ----------------------------------------------------

void girlGhostView::lipColourCome() {
    toolEndParticle({365, 187});
    // Both liquids change their texture here, so step 20 has none left to set.
    lipLiquid->setTexture("liq_lip2_GGA.png");
    noseLiquid->setTexture("Liq_Nose2_GGA.png");
    afterDelay(1.0f, [this] {
        OneWayMove(lipLiquid->position(), lipColour->position(), 0, 0, 1.0f, -1);
        lipColourState = 1;
    });
}

bool girlGhostView::lipColourPick(const StepRow& row) {
    if (!lipLiquid->boundingBox().contains(TouchPoint)) return false;
    lipColourState = row.dragging;
    touchSoundGirl();
    lipLiquid->setGlobalZ(1);
    return true;
}

void girlGhostView::lipColourDrag(const StepRow& row) {
    lipLiquid->setPosition(TouchPoint);
    // lipColour marks the target by its box before the hit makes it visible.
    if (!lipLiquid->boundingBox().intersects(lipColour->boundingBox())) return;
    lipColourState = row.done;
    lipLiquid->setVisible(false);
    lipColour->setVisible(true);
    toolEndParticle(lipColour->position());
    // Step 20 starts directly through toolCome; the nose colour ends with a toolGo departure
    // instead.
    afterDelay(0.5f, [this] { toolCome(20); });
}

void girlGhostView::lipColourRelease(const StepRow& row) {
    lipColourState = 100;
    const int ready = row.ready;
    // The state stays at 100 for the 0.5 s flight, so the liquid cannot be taken again before it
    // is home.
    lipLiquid->runAction(act::sequence({act::moveTo(0.5f, kLipLiquidHome), act::call([this, ready] {
        OneWayMove(lipLiquid->position(), lipColour->position(), 0, 0, 1.0f, -1);
        lipColourState = ready;
    })}));
}

// --- step 20: nose colour onto the nose ---------------------------------------------------

void girlGhostView::noseColourCome() {
    afterDelay(1.0f, [this] {
        OneWayMove(noseLiquid->position(), noseColour->position(), 0, 0, 1.0f, -1);
        noseColourState = 1;
    });
}

bool girlGhostView::noseColourPick(const StepRow& row) {
    if (!noseLiquid->boundingBox().contains(TouchPoint)) return false;
    noseColourState = row.dragging;
    touchSoundGirl();
    noseLiquid->setGlobalZ(1);
    return true;
}

void girlGhostView::noseColourDrag(const StepRow& row) {
    noseLiquid->setPosition(TouchPoint);
    // As with the lips, the finished colour sprite is the target, and the dragged liquid is hidden
    // in exchange for it.
    if (!noseLiquid->boundingBox().intersects(noseColour->boundingBox())) return;
    noseColourState = row.done;
    noseLiquid->setVisible(false);
    noseColour->setVisible(true);
    toolEndParticle(noseColour->position());
    afterDelay(0.5f, [this] { toolGo(14); });
}

void girlGhostView::noseColourRelease(const StepRow& row) {
    noseColourState = 100;
    const int ready = row.ready;
    noseLiquid->runAction(act::sequence({act::moveTo(0.5f, kNoseLiquidHome), act::call([this, ready] {
        OneWayMove(noseLiquid->position(), noseColour->position(), 0, 0, 1.0f, -1);
        noseColourState = ready;
    })}));
}

// --- step 21: the make-up tissue (rub) ----------------------------------------------------

void girlGhostView::makeupTissueCome() {
    // The slide's own sequence arms the state, so no separate delay has to match the length of the
    // slide.
    makeupTissueThumb->runAction(act::sequence({slide(-1000), act::call([this] {
        OneWayMove(makeupTissueThumb->position(), noseColour->position(), 0, 0, 1.0f, -1);
        makeupTissueState = 1;
    })}));
}

bool girlGhostView::makeupTissuePick(const StepRow& row) {
    if (!makeupTissueThumb->boundingBox().contains(TouchPoint)) return false;
    makeupTissueState = row.dragging;
    touchSoundGirl();
    // Thumb and tool are two sprites: the thumb keeps its place as the return point while the tool
    // follows the finger. The tool is moved before it is shown, so it does not appear at its old
    // place.
    makeupTissueThumb->setVisible(false);
    makeupTissueTool->setPosition(TouchPoint);
    makeupTissueTool->setVisible(true);
    makeupTissueTool->setGlobalZ(1);
    return true;
}

void girlGhostView::makeupTissueDrag(const StepRow& row) {
    makeupTissueTool->setPosition(TouchPoint);
    // The face pack (255 since step 16) is the rub counter: 250 counted events down to 5.
    if (!makeupTissueTool->boundingBox().intersects(facePackMask->boundingBox()) || facePackMask->opacity() < 6) {
        // Off the mask the rub just pauses: the dust hides, but the state stays at dragging and
        // the opacities keep the count.
        dustParticle->setVisible(false);
        return;
    }
    // The casts wrap at the ends of the byte. Over 250 events the two lights must start at 5 or
    // less and the two colours at 250 or more, or they would jump between 0 and 255.
    for (auto* n : {lightBody, lightFace}) n->setOpacity(static_cast<uint8_t>(n->opacity() + 1));
    for (auto* n : {lipColour, noseColour, facePackMask}) n->setOpacity(static_cast<uint8_t>(n->opacity() - 1));
    dustParticle->setVisible(true);
    // The 0.63 s delay action serves as a timer: while it runs the tool is busy, so the sound is
    // not started again on every move event.
    if (makeupTissueTool->runningActionCount() == 0) {
        eng::audio().play("QJ_cotton_rub.mp3", false, 1.0f);
        makeupTissueTool->runAction(act::delay(0.63f));
    }
    // 255 less 106 is 149, so this begins at the 106th counted event. Later events repeat it with
    // the same values.
    if (facePackMask->opacity() <= 149) {
        for (auto* n : {eyeSockets[1], eyeSockets[2], eyeBack, skullBack, skullFront, mouthTool}) n->setVisible(false);
        makeupTissueTool->setTexture("Tissue_Makeup2_GGA.png");
        // The thumb changes too, so an early release shows the used tissue.
        makeupTissueThumb->setTexture("Tissue_Makeup2_GGA.png");
    }
    if (facePackMask->opacity() > 5) return;
    makeupTissueState = row.done;
    eng::audio().stopAll();
    dustParticle->setVisible(false);
    toolEndParticle(facePackMask->position());
    makeupTissueTool->runAction(act::sequence(
        {act::moveTo(0.5f, makeupTissueThumb->position()), act::hide(), act::call([this] { toolGo(15); })}));
}

void girlGhostView::makeupTissueRelease(const StepRow& row) {
    // The opacities are left alone, so the next pick goes on with the count: after 100 events the
    // mask stands at 155 and 150 events remain.
    makeupTissueState = 100;
    const int ready = row.ready;
    makeupTissueTool->runAction(act::sequence({act::moveTo(0.5f, makeupTissueThumb->position()), act::hide(),
                                               act::call([this, ready] {
                                                   OneWayMove(makeupTissueThumb->position(), noseColour->position(), 0,
                                                              0, 1.0f, -1);
                                                   makeupTissueState = ready;
                                               })}));
    makeupTissueThumb->runAction(act::sequence({act::delay(0.5f), act::show()}));
}

// --- step 22: the eyebrows ----------------------------------------------------------------

void girlGhostView::eyeBrowCome() {
    eyeBrowMarkerThumb->runAction(act::sequence({slide(-1000), act::call([this] {
        OneWayMove(eyeBrowMarkerThumb->position(), eyeBrowLeft->position(), 0, 0, 1.0f, -1);
        eyeBrowState = 1;
    })}));
}

bool girlGhostView::eyeBrowPick(const StepRow& row) {
    if (!eyeBrowMarkerThumb->boundingBox().contains(TouchPoint)) return false;
    eyeBrowState = row.dragging;
    touchSoundGirl();
    eyeBrowMarkerThumb->setVisible(false);
    eyeBrowMarkerTool->setPosition(TouchPoint);
    eyeBrowMarkerTool->setVisible(true);
    return true;
}

void girlGhostView::eyeBrowDrag(const StepRow& row) {
    eyeBrowMarkerTool->setPosition(TouchPoint);
    const eng::Rect tool = eyeBrowMarkerTool->boundingBox();
    // 0 is no hit, 1 the left brow, 2 the right. Opacity 0 means not drawn yet, so a finished brow
    // cannot count twice; the left one wins if both are touched.
    int j = 0;
    if (tool.intersects(eyeBrowLeft->boundingBox()) && eyeBrowLeft->opacity() == 0)
        j = 1;
    else if (tool.intersects(eyeBrowRight->boundingBox()) && eyeBrowRight->opacity() == 0)
        j = 2;
    if (j == 0) return;
    eyeBrowState = row.done;
    HitCount += 1;
    eng::audio().play("marker.mp3", false, 1.0f);
    eyeBrowMarkerTool->runAction(act::sequence({act::delay(0.6f), act::moveTo(0.5f, eyeBrowMarkerThumb->position()),
                                                act::hide(),
                                                act::call([this] { eyeBrowMarkerThumb->setVisible(true); })}));
    eng::Sprite* brow = j == 1 ? eyeBrowLeft : eyeBrowRight;
    brow->runAction(act::sequence({act::fadeTo(0.6f, 255), act::call([this, brow] {
        eng::audio().stopAll();
        toolEndParticle(brow->position());
    })}));
    // The marker snaps to the start of the stroke, then draws for the same 0.6 s in which the brow
    // fades in. The return sequence above waits those 0.6 s, so the two moves follow each other.
    eyeBrowMarkerTool->setPosition(j == 1 ? Vec2{374, 626} : Vec2{525, 610});
    eyeBrowMarkerTool->runAction(act::spawn({act::moveTo(0.6f, j == 1 ? Vec2{462, 612} : Vec2{620, 625}), jelly()}));
    if (HitCount > 1) {
        HitCount = 0;
        afterDelay(1.0f, [this] { toolGo(16); });
    } else {
        // By 1.0 s the 0.6 s fade is over and the drawn brow reads 255, so eyeBrowRearm finds the
        // other one.
        afterDelay(1.0f, [this] { eyeBrowRearm(); });
    }
}

void girlGhostView::eyeBrowRearm() {
    // The left brow is preferred; with both drawn the target is null and no hint is given.
    eng::Sprite* target = eyeBrowLeft->opacity() == 0 ? eyeBrowLeft : eyeBrowRight->opacity() == 0 ? eyeBrowRight : nullptr;
    if (target) OneWayMove(eyeBrowMarkerThumb->position(), target->position(), 0, 0, 1.0f, -1);
    eyeBrowState = 1;
}

void girlGhostView::eyeBrowRelease(const StepRow&) {
    // The row is not needed here, because eyeBrowRearm itself sets 1, the ready value of step 22.
    eyeBrowState = 100;
    // The marker is not hidden: it stays over the thumb that reappears under it.
    eyeBrowMarkerTool->runAction(
        act::sequence({act::moveTo(0.5f, eyeBrowMarkerThumb->position()), act::call([this] { eyeBrowRearm(); })}));
    eyeBrowMarkerThumb->runAction(act::sequence({act::delay(0.5f), act::show()}));
}
