// Level 1 steps 12 and 13 in the mouth close-up: three hammer taps knock the dirty teeth out, two
// new tooth pieces are dragged into place, and the close-up closes (arrival 24).
#include "app/design.h"
#include "levels/dog/Dog_View.h"

using eng::Vec2;
namespace act = eng::act;

// --- step 12: hammer ----------------------------------------------------------------------

void Dog_View::Hammer_Come() {
    // Hammer_Tap picks its animation by this count, so a value left from an earlier step would
    // skip the first teeth.
    HitCount = 0;
    for (int n : {65, 66, 67}) slot(n)->runAction(PopScale(1));
    slot(62)->runAction(act::sequence({
        act::spawn({PopScale(1), act::call([] { eng::audio().play("open_the_popup.mp3", false, 1.0f); })}),
        act::call([this] { setSlotAlpha("bg_teath", 0); }),
    }));
    // ToolState becomes 20 only after the hammer has slid in, and the tap hint appears at the same
    // moment.
    slot(63)->runAction(act::sequence({act::delay(0.8f), act::spawn({SlideSound(), SlideBy(-1000)}), act::call([this] {
                                           ToolState = 20;
                                           TapEffect({741, 434}, 0, 1.0f, -1, 0);
                                       })}));
}

// Each tap locks the step, plays the animation for its number and, for the first two, ends with a
// re-arm. A touch outside the hammer returns false and changes nothing.
bool Dog_View::Hammer_Tap(const DogStepRow&) {
    auto* hammer = slot(63);
    if (!hammer->boundingBox().contains(TouchPoint)) return false;
    ToolState = ToolDone;
    ++HitCount;
    eng::audio().play("touch_.mp3", false, 1.0f);
    StopHandEffect();
    // The hammer sound runs from 0.2 to 1.0 seconds on slot 21, apart from the hammer's own
    // sequence, whose first knock takes 2 x 0.4 = 0.8 seconds.
    slot(21)->runAction(act::sequence({
        act::delay(0.2f),
        act::call([this] { LoopSoundId = eng::audio().play("ZQ_Hammer.mp3", true, 1.0f); }),
        act::delay(0.8f),
        act::call([this] { stopLoopSound(); }),
    }));
    // Returns a new action on each call, since the second tap needs two separate knocks in one
    // sequence.
    auto knock = [] {
        return act::repeat(act::sequence({act::rotateTo(0.2f, 20), act::rotateTo(0.2f, 0)}), 2);
    };
    // The tooth falls on its own slot, so the hammer moves on without waiting for the one second
    // drop.
    auto fall = [this](int tooth) {
        return act::call([this, tooth] {
            slot(tooth)->runAction(act::spawn({act::moveBy(1.0f, {0, -900}),
                                               act::call([] { eng::audio().play("tool_come.mp3", false, 1.0f); })}));
        });
    };
    // Placed last in a sequence, so taps count again only when the hammer has reached its next
    // position. The hint is copied because the call runs later.
    auto rearm = [this](Vec2 hint) {
        return act::call([this, hint] {
            ToolState = 20;
            TapEffect(hint, 0, 1.0f, -1, 0);
        });
    };
    switch (HitCount) {
    case 1:
        // The place action puts the hammer at a fixed start, and the jump ends at 585, 436,
        // exactly where the second tap's sequence begins.
        hammer->runAction(act::sequence({act::place(designToScreen(748, 425)), knock(), fall(65),
                                         act::jumpTo(0.4f, designToScreen(585, 436), 100, 1), rearm({627, 420})}));
        break;
    case 2:
        // This tap knocks at two spots before tooth 66 falls, so the re-arm comes after 0.8 + 0.4
        // + 0.8 + 0.4 = 2.4 seconds, against 1.2 for the first tap.
        hammer->runAction(act::sequence({act::place(designToScreen(585, 436)), knock(),
                                         act::jumpTo(0.4f, designToScreen(566, 358), 40, 1), knock(), fall(66),
                                         act::jumpTo(0.4f, designToScreen(427, 388), 100, 1), rearm({481, 367})}));
        break;
    default:
        // The third tap has no re-arm: ToolState stays at ToolDone until ToolCome(13) starts the
        // next step.
        hammer->runAction(act::sequence({act::place(designToScreen(427, 388)), knock(), fall(67),
                                         act::moveTo(0.4f, designToScreen(688, 80)), SlideOut(),
                                         act::call([this] { ToolCome(13); })}));
        break;
    }
    return true;
}

// --- step 13: new teeth ----------------------------------------------------------------------
// Piece k is thumb slot 70 + k in the tray and slot 76 + k when dragged and placed.

namespace {
// Design coordinates, indexed by SelectedIndex - 1. NewTeeth_Move uses them both for the hit test
// and as the landing point.
constexpr Vec2 kPiecePlace[] = {{391, 304}, {391, 424}};
}  // namespace

void Dog_View::NewTeeth_Come() {
    HitCount = 0;
    slot(71)->runAction(SlideBy(-1000));
    slot(72)->runAction(SlideBy(-1000));
    slot(21)->runAction(act::sequence({act::delay(1.1f), act::call([this] { ToolState = 21; })}));
    Glide(21, 1.1f);
}

// Swaps the tray thumb for the larger-numbered piece slot under the finger. The thumb's position
// is saved in ToolHome before it is hidden, because NewTeeth_Release sends the piece back there.
// Hidden thumbs are skipped, so a placed piece cannot be picked again.
bool Dog_View::NewTeeth_Pick(const DogStepRow& row) {
    for (int k = 1; k <= 2; ++k) {
        auto* thumb = slot(70 + k);
        if (!thumb->isVisible() || !thumb->boundingBox().contains(TouchPoint)) continue;
        SelectedIndex = k;
        ToolState = row.dragging;
        eng::audio().play("touch_.mp3", false, 1.0f);
        StopHandEffect();
        ToolHome = thumb->position();
        thumb->setVisible(false);
        auto* piece = slot(76 + k);
        piece->setVisible(true);
        piece->setPosition(TouchPoint);
        return true;
    }
    return false;
}

void Dog_View::NewTeeth_Move() {
    auto* piece = slot(76 + SelectedIndex);
    // SelectedIndex is shared with other steps, and Cotton_Pick can set it as high as 4; the range
    // check keeps the kPiecePlace lookup inside its two entries.
    if (!piece || SelectedIndex < 1 || SelectedIndex > 2) return;
    piece->setPosition(TouchPoint);
    Vec2 place = kPiecePlace[SelectedIndex - 1];
    if (!piece->boundingBox().intersects(eng::Rect(place.x, place.y, 10, 10))) return;
    ToolState = ToolDone;
    ++HitCount;
    eng::audio().play("BubblePop.mp3", false, 1.0f);
    piece->runAction(act::sequence({
        act::jumpTo(0.4f, designToScreen(place), 60, 1),
        act::delay(0.5f),
        act::call([this, piece] {
            // The count is read after the landing and passed on by value. The first piece gives 1
            // and re-arms state 21 after another half second; the second gives 2 and closes the
            // close-up through arrival 24.
            int placed = HitCount;
            slot(21)->runAction(act::sequence({act::delay(0.5f), act::call([this, piece, placed] {
                                                   if (placed <= 1) {
                                                       ToolState = 21;
                                                       ToolEnd(piece->position());
                                                   } else {
                                                       ToolCome(24);
                                                   }
                                               })}));
        }),
    }));
}

void Dog_View::NewTeeth_Release(const DogStepRow& row) {
    // Blocks input while the piece travels back, until the thumb's sequence restores the ready
    // state.
    ToolState = ToolBlocked;
    stopLoopSound();
    eng::audio().play("MacroTool_Come.mp3", false, 1.0f);
    int k = SelectedIndex;
    if (auto* piece = slot(76 + k)) piece->runAction(act::sequence({act::moveTo(0.3f, ToolHome), act::hide()}));
    // The thumb waits 0.3 seconds, the piece's travel time, so it appears just as the piece is
    // hidden. The ready value is copied out of row because the call runs after this method has
    // returned.
    if (auto* thumb = slot(70 + k))
        thumb->runAction(act::sequence({act::delay(0.3f), act::show(), act::call([this, ready = row.ready] { ToolState = ready; })}));
    OneWayMove(row.hintFrom, row.hintTo, 0, 0.4f, 1.0f, -1);
}

// --- arrival 24: the teeth close-up closes ---------------------------------------------------------

void Dog_View::TeethClose_Come() {
    // Covers slots 71, 77, 72 and 78, so thumbs and placed pieces shrink along with the close-up
    // and are parked only once they are gone from view.
    for (int k = 1; k <= 2; ++k)
        for (int n : {70 + k, 76 + k}) slot(n)->runAction(act::sequence({PopScale(0), act::place(ParkPosition)}));
    // ToolCome(14) is last in this sequence, so the next step starts only when the close-up has
    // shrunk and been parked.
    slot(62)->runAction(act::sequence({
        act::spawn({PopScale(0), act::call([] { eng::audio().play("close_popup.mp3", false, 1.0f); })}),
        act::place(ParkPosition),
        act::call([this] { ToolCome(14); }),
    }));
}
