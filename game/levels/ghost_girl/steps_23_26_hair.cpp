// Level 2 steps 23 to 26: the makeover turn, the shampoo, the new hair with its four locks and
// two taps, and the scanner that reveals the finished face.
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/ghost_girl/girlGhostView.h"

using eng::Vec2;
namespace act = eng::act;

namespace {
// Return point of the scanner, needed because the thumb itself is dragged away from it.
constexpr Vec2 kScannerHome{377, 154};
// End point of the hint alone; the hit test uses the box of scannerLine.
constexpr Vec2 kScannerHint{384, 368};
}  // namespace

// --- step 23: the makeover turn and the shampoo ------------------------------------------

void girlGhostView::shampooCome() {
    // MagicPhase: normal praise from here on, and the makeover music.
    horrorSoundOn = 0;
    // The coin panel pointer may be null, and the sound change is then skipped.
    if (girlGhostViewCoin) girlGhostViewCoin->Change_Sound();
    common12 = 1;
    for (auto* n : {shampooShadow, shampooBottle}) n->runAction(slide(-1000));
    // The hint and the ready state wait until the shadow and the bottle have slid in.
    afterDelay(1.0f, [this] {
        OneWayMove(shampooShadow->position(), shampooFoam->position(), 0, 0, 1.0f, -1);
        shampooState = 1;
    });
}

bool girlGhostView::shampooPick(const StepRow& row) {
    // The shadow takes the touch and is then hidden, but it keeps its place as the bottle's return
    // point.
    if (!shampooShadow->boundingBox().contains(TouchPoint)) return false;
    shampooState = row.dragging;
    touchSoundGirl();
    shampooShadow->setVisible(false);
    return true;
}

void girlGhostView::shampooDrag(const StepRow& row) {
    shampooBottle->setPosition(TouchPoint);
    if (!shampooBottle->boundingBox().intersects(shampooFoam->boundingBox())) return;
    shampooState = row.done;
    // The foam takes 2 s to appear; the stopAll at its end also cuts the drop sound started below.
    shampooFoam->runAction(act::sequence({act::fadeTo(2.0f, 255), act::call([this] {
        eng::audio().stopAll();
        toolEndParticle(shampooFoam->position());
    })}));
    eng::audio().play("drop.mp3", true, 1.0f);
    shampooBottle->setPosition(shampooFoam->position() + Vec2{70, 0});
    // Two frames of 0.2 s played five times make 2 s, the length of the foam's fade.
    shampooBottle->runAction(act::repeat(frames("Shampoo_ani%d_GGA.png", {1, 2}, 0.2f), 5));
    // This runs beside the frame animation: after its 2 s the bottle flies home in 0.5 s, so
    // toolGo comes at 2.5 s.
    shampooBottle->runAction(act::sequence(
        {act::delay(2.0f), act::moveTo(0.5f, shampooShadow->position()), act::call([this] { toolGo(17); })}));
}

void girlGhostView::shampooRelease(const StepRow& row) {
    shampooState = 100;
    const int ready = row.ready;
    shampooBottle->runAction(act::sequence({act::moveTo(0.5f, shampooShadow->position()), act::call([this, ready] {
        OneWayMove(shampooShadow->position(), shampooFoam->position(), 0, 0, 1.0f, -1);
        shampooState = ready;
    })}));
    // The shadow returns at 0.5 s, when the bottle has landed on it.
    shampooShadow->runAction(act::sequence({act::delay(0.5f), act::show()}));
}

// --- step 24: the four hair locks -----------------------------------------------------------
// A guide's opacity is its lock's state: 0 not placed, 125 while held, 255 placed.

void girlGhostView::hairLocksCome() {
    // Timeline of the arrival: from 1 s to 2 s the foam fades while the hair grows to full scale,
    // at 2 s the thumbs slide in, and at 3 s the step is armed.
    shampooFoam->runAction(act::sequence({act::delay(1.0f), act::fadeTo(1.0f, 0)}));
    hairSprite->runAction(act::sequence({act::delay(1.0f), act::scaleTo(1.0f, 1)}));
    for (int i = 1; i <= 4; ++i) hairThumbs[i]->runAction(act::sequence({act::delay(2.0f), slide(-1000, false)}));
    afterDelay(3.0f, [this] {
        OneWayMove(hairThumbs[1]->position(), hairLocks[1]->position(), 0, 0, 1.0f, -1);
        hairState = 1;
    });
}

bool girlGhostView::hairLockPick(const StepRow& row) {
    // The lowest index wins where thumbs overlap. Index 0 is not used in this step.
    for (int c = 1; c <= 4; ++c) {
        // A placed lock stays hidden over its guide; it cannot be taken (and counted) again.
        if (!hairThumbs[c]->isVisible() || hairLocks[c]->opacity() == 255) continue;
        if (!hairThumbs[c]->boundingBox().contains(TouchPoint)) continue;
        hairState = row.dragging;
        touchSoundGirl();
        SelectedIndex = c;
        // The thumb is about to follow the finger, so its place is stored for hairLockRelease.
        // State 100 blocks picks during the flight home, so a point halfway is never stored.
        ToolHome[c] = hairThumbs[c]->position();
        hairThumbs[c]->setTexture("Hair_use_GGA.png");
        hairLocks[c]->setOpacity(125);
        hairThumbs[c]->setGlobalZ(1);
        return true;
    }
    return false;
}

void girlGhostView::hairLockDrag(const StepRow& row) {
    // SelectedIndex is used as an array index below, so anything outside 1 to 4 is turned away
    // first.
    if (SelectedIndex < 1 || SelectedIndex > 4) return;
    eng::Sprite* lock = hairThumbs[SelectedIndex];
    eng::Sprite* guide = hairLocks[SelectedIndex];
    lock->setPosition(TouchPoint);
    if (!lock->boundingBox().intersects(guide->boundingBox())) return;   // only its own guide counts
    hairState = row.done;
    HitCount += 1;
    lock->setGlobalZ(0);
    lock->setVisible(false);
    // The guide at full opacity becomes the placed lock, and the dragged thumb stays hidden from
    // here on.
    guide->setOpacity(255);
    toolEndParticle(guide->position());
    // The fourth lock makes HitCount 4. It goes back to 0 for the next step that counts with it.
    if (HitCount > 3) {
        HitCount = 0;
        afterDelay(1.0f, [this] { toolCome(25); });
    } else {
        afterDelay(1.0f, [this] { hairLockRearm(); });
    }
}

void girlGhostView::hairLockRearm() {
    for (int k = 1; k <= 4; ++k) {
        // The hint goes to the first free guide: with locks 1 and 3 placed, it shows lock 2.
        if (hairLocks[k]->opacity() != 0) continue;
        OneWayMove(hairThumbs[k]->position(), hairLocks[k]->position(), 0, 0, 1.0f, -1);
        break;
    }
    hairState = 1;
}

void girlGhostView::hairLockRelease(const StepRow&) {
    if (SelectedIndex < 1 || SelectedIndex > 4) return;
    hairState = 100;
    // The index is copied, so the callback still acts on this lock if SelectedIndex changes.
    const int c = SelectedIndex;
    hairThumbs[c]->setGlobalZ(0);
    // Back to 0 before hairLockRearm runs, or the guide would still read 125 and the hint would
    // pass over this lock.
    hairLocks[c]->setOpacity(0);
    hairThumbs[c]->runAction(act::sequence({act::moveTo(0.5f, ToolHome[c]), act::call([this, c] {
        hairThumbs[c]->setTexture("Hair_thumb_GGA.png");
        hairLockRearm();
    })}));
}

// --- step 25: tying the hair (two taps) --------------------------------------------------

void girlGhostView::hairTieCome() {
    afterDelay(0.5f, [this] {
        TapEffect(hairSprite->position(), 0, 1.0f, -1, 0);
        // 4 is the ready value of the first tap row; the locks used 1 to 3 of the same member.
        hairState = 4;
    });
}

bool girlGhostView::hairTieTap(const StepRow& row) {
    if (!hairSprite->boundingBox().contains(TouchPoint)) return false;
    // No drag or release handler belongs to this row, so 5 simply blocks touches until the timer
    // below sets 6. One tap therefore cannot trigger both stages.
    hairState = row.dragging;
    touchSoundGirl();
    hairSprite->setVisible(false);
    for (int i = 1; i <= 4; ++i) hairLocks[i]->setVisible(false);
    hairUp->setVisible(true);
    hairHook->setVisible(true);
    toolEndParticle(hairUp->position());
    afterDelay(0.5f, [this] {
        TapEffect(hairUp->position(), 0, 1.0f, -1, 0);
        hairState = 6;
    });
    return true;
}

bool girlGhostView::hairSetTap(const StepRow& row) {
    if (!hairUp->boundingBox().contains(TouchPoint)) return false;
    hairState = row.dragging;
    touchSoundGirl();
    hairUp->setVisible(false);
    hairHook->setVisible(false);
    // With the anchor in the middle, the position below gives the centre of the new picture.
    hairSprite->setAnchorPoint({0.5f, 0.5f});
    hairSprite->setTexture("Hair_Ready_GGA.png");
    hairSprite->setPosition({387, 427});
    hairSprite->setVisible(true);
    toolEndParticle(hairSprite->position());
    // The state stays at 7, which no row has as its ready value, so further taps on the hair do
    // nothing.
    afterDelay(0.5f, [this] { toolCome(26); });
    return true;
}

// --- step 26: the scanner -------------------------------------------------------------------

void girlGhostView::scannerCome() {
    scannerThumb->runAction(slide(-1000));
    afterDelay(1.0f, [this] {
        OneWayMove(scannerThumb->position(), kScannerHint, 0, 0, 1.0f, -1);
        scannerState = 1;
    });
}

bool girlGhostView::scannerPick(const StepRow& row) {
    if (!scannerThumb->boundingBox().contains(TouchPoint)) return false;
    scannerState = row.dragging;
    touchSoundGirl();
    return true;
}

void girlGhostView::scannerDrag(const StepRow& row) {
    scannerThumb->setPosition(TouchPoint);
    // The line is the target by its box before it is shown.
    if (!scannerThumb->boundingBox().intersects(scannerLine->boundingBox())) return;
    scannerState = row.done;
    scannerThumb->setVisible(false);
    // The line starts at a fifth of its width and is stretched to full scale in the first second.
    scannerLine->setScaleX(0.2f);
    scannerLine->setVisible(true);
    scannerLeft->setVisible(true);
    scannerRight->setVisible(true);
    eng::audio().play("popup_close.mp3", true, 1.0f);
    // The frame opens in 1 s, sweeps 200 up and back in 6 s; at 7 s the finished face shows.
    scannerLine->runAction(act::sequence(
        {act::scaleTo(1.0f, 1), act::call([] { eng::audio().play("beeeep.mp3", false, 1.0f); }),
         act::moveTo(3.0f, {384, 582}), act::moveTo(3.0f, {384, 382}), act::call([this] {
             // Reached at 1 + 3 + 3 = 7 s. The lashes and the overlay appear at once, without a
             // fade.
             eng::audio().stopAll();
             eyeLashes->setOpacity(255);
             makeoverOverlay->setOpacity(255);
             toolEndParticle(makeoverOverlay->position());
         }),
         act::hide()}));
    // The two sides use the same 1, 3 and 3 s as the line and the same heights, 382 and 582.
    // Changing one of the three sequences alone would pull the frame apart.
    scannerLeft->runAction(act::sequence(
        {act::moveTo(1.0f, {56, 382}), act::moveTo(3.0f, {56, 582}), act::moveTo(3.0f, {56, 382}), act::hide()}));
    scannerRight->runAction(act::sequence(
        {act::moveTo(1.0f, {700, 382}), act::moveTo(3.0f, {700, 582}), act::moveTo(3.0f, {700, 382}), act::hide()}));
    // The thumb waits out the 7 s of the scan, then needs 0.5 s to get home, so toolGo comes at
    // 7.5 s.
    scannerThumb->runAction(act::sequence({act::delay(7.0f), act::show(), act::moveTo(0.5f, kScannerHome),
                                           act::call([this] { toolGo(18); })}));
}

void girlGhostView::scannerRelease(const StepRow& row) {
    scannerState = 100;
    const int ready = row.ready;
    // The scanner goes back to the fixed home point, and the hint and the ready state return when
    // it lands.
    scannerThumb->runAction(act::sequence({act::moveTo(0.5f, kScannerHome), act::call([this, ready] {
        OneWayMove(scannerThumb->position(), kScannerHint, 0, 0, 1.0f, -1);
        scannerState = ready;
    })}));
}
