// Level 6, tools 1 to 4: the lamp, the hammer on the jar, freeing the boy, the plier on the
// head wires, the tweezer on the glass shards, the scissor on the shirt and the tap on the body.
#include "app/design.h"
#include "app/globals.h"
#include "levels/boy_surgery/Boy_surgery_View.h"

using eng::Vec2;
using V = Boy_surgery_View;
namespace act = eng::act;

namespace {

// Start point of the gliding hand that PullOut shows between two targets, for the plier and the
// tweezer alike.
constexpr Vec2 kTray{146, 81};
constexpr Vec2 kAway{2000, 2000};

}  // namespace

// --- the lamp ---------------------------------------------------------------------------------

void Boy_surgery_View::LampTap() {
    playOnce("lamp.mp3");
    TouchLock = 1;
    ToolState = 2;
    HideOneWayHand();
    Lamp->setTexture("BGS_lamp-on.png");
    playOnce("dresup_change.mp3");
    // Both fades last one second, as long as the wait before ToolCome(2), so the next tool is
    // called when they are done.
    JarDarkness->runAction(act::fadeTo(1.0f, 0));
    JarRedEyes->runAction(act::fadeTo(1.0f, 0));
    after(1.0f, [this] { ToolCome(2); });
}

// --- the hammer ---------------------------------------------------------------------------------

void Boy_surgery_View::HammerPick() {
    beginPick(&V::ToolState);
    HideAllArrow(10);
    pickUp(HammerPanel, Hammer);
}

// The panel tag makes this a one-time step: the first hit changes it from -1 to 10, and a later
// call returns at the guard. ToolState is 5 while the hammer lands and becomes 6 a second later,
// at the same time as the tap hint starts and the touch is unlocked.
void Boy_surgery_View::Tool1_Action() {
    if (!colliderHits(HitMarker) || HammerPanel->tag() != -1) return;
    TouchLock = 2;
    ToolState = 5;
    HammerPanel->setTag(10);
    eng::audio().stop(GhostGirlSD);
    common6 = 1;
    Hammer->runAction(act::sequence({act::delay(0), landing({485.38f, 399.16f})}));
    const Vec2 glass = GlassBreak->position();
    after(1.0f, [this, glass] { randompart(glass); });
    after(1.0f, [this] { ToolState = 6; });
    HandTapEffect(glass, 1.0f, 1, -1, 0);
    unlockAfter(1.0f);
}

void Boy_surgery_View::HammerTap() {
    playOnce("button_touch.mp3");
    TouchLock = 1;
    ToolState = 7;
    HideOneWayHand();
    // One swing is half a second out to 90 degrees, with the sound at its start, and half a second
    // back. Three swings take 3 seconds, which is when the crack sounds and ToolOut(1) runs. The
    // fade of JarGlass, 2 seconds of delay plus 1 of fade, ends at that same moment.
    auto* swing = act::sequence({act::spawn({act::rotateTo(0.5f, 90), act::call([this] { playOnce("ice_ball_hammer.mp3"); })}),
                                 act::rotateTo(0.5f, 0)});
    Hammer->runAction(act::repeat(swing, 3));
    JarGlass->runAction(act::sequence({act::delay(2.0f), act::fadeTo(1.0f, 0)}));
    // Two actions run side by side on the one sprite: the opacity is full at 1.0 second, so the
    // crack can be seen before its frames start to change at 1.5.
    GlassBreak->runAction(act::sequence({act::delay(0.5f), act::fadeTo(0.5f, 255)}));
    GlassBreak->runAction(act::sequence(
        {act::delay(1.5f), act::animate({"BGS_glass_break_2.png", "BGS_glass_break_3.png", "BGS_glass_break_4.png"}, 0.5f)}));
    after(3.0f, [this] {
        playOnce("glass_crack.mp3");
        ToolOut(1);
    });
}

// --- freeing the boy ---------------------------------------------------------------------------

void Boy_surgery_View::JarBoyTap() {
    playOnce("button_touch.mp3");
    TouchLock = 1;
    ToolState = 9;
    HideOneWayHand();
    playOnce("dresup_change.mp3");
    // Both layers switch after the same 0.4 seconds, so one replaces the other. Change the two
    // delays together.
    JarLayer->runAction(act::sequence({act::delay(0.4f), act::hide()}));
    CharacterLayer->runAction(act::sequence({act::delay(0.4f), act::show()}));
    whiteFlash();
    // This slot stays on until Tool4_Action hides it, one second into the shirt cut.
    after(0.8f, [this] { SpriteSlots[25]->setVisible(true); });
    after(2.5f, [this] { ToolCome(4); });
}

// --- plier and tweezer (and the screwdriver of the stomach): one target per pick -----------------

int Boy_surgery_View::FirstUntreated(eng::Sprite* const* targets, int count) const {
    // Targets count from 1, which leaves 0 free to mean that nothing was hit. A tag of -1 marks an
    // untreated target. If the collider touches shards 1 and 2 and shard 1 already has tag 10, the
    // result is 2; with two untreated ones the lower number wins.
    for (int k = 1; k <= count; ++k)
        if (colliderHits(targets[k]) && targets[k]->tag() == -1) return k;
    return 0;
}

void Boy_surgery_View::PullOut(const PullStep& s, int k) {
    FingerCollider->setPosition(designToScreen(kAway));
    TouchLock = 2;
    ToolState += 1;
    eng::Sprite* target = s.targets[k];
    // Must come before the check for remaining targets below, which counts this one as done. It
    // also keeps FirstUntreated and the rings of the next pick off it.
    target->setTag(10);
    HideAllRound1(10);
    s.tool->runAction(act::sequence({landing(s.landAt[k]), wiggle(s.wiggleSound)}));
    if (s.closedImage) {
        // The callers pass a temporary PullStep that is gone when the timers fire, so the lambdas
        // capture copies of its fields. Capturing s by reference would leave them reading a dead
        // object.
        eng::Sprite* tool = s.tool;
        const char* image = s.closedImage;
        after(1.2f, [tool, image] { tool->setTexture(image); });
    }
    // The target's position is already in screen units, so the offset is added directly and not
    // sent through designToScreen.
    const Vec2 below = target->position() + Vec2{0, -1000};
    const char* drop = s.dropSound;
    target->runAction(act::sequence({act::delay(2.0f),
                                     act::spawn({act::jumpTo(1.0f, below, 80, 1), act::call([this, drop] { playOnce(drop); })}),
                                     act::hide()}));
    // The cuts are optional: the tweezer step passes ShardCut, numbered like the shards, and the
    // plier step passes null.
    eng::Sprite* cut = s.skinCuts ? s.skinCuts[k] : nullptr;
    const Vec2 at = s.landAt[k];
    after(3.0f, [this, cut, at] {
        if (cut) cut->setVisible(false);
        randompart(at);
    });
    bool all = true;
    for (int i = 1; i <= s.count; ++i) all = all && s.targets[i]->tag() == 10;
    if (all) {
        const int out = s.outType;
        after(3.0f, [this, out] { ToolOut(out); });
        return;
    }
    eng::Sprite* tool = s.tool;
    eng::Sprite* panel = s.panel;
    after(3.0f, [this, tool, panel] { flyHome(tool, panel); });
    const int ready = s.ready;
    after(4.0f, [this, ready] { ToolState = ready; });
    OneWayHandMove(s.hintFrom, s.hintTo, 1, 4.0f, 0.7f, -1);
    unlockAfter(4.0f);
}

void Boy_surgery_View::PlierPick() {
    beginPick(&V::ToolState);
    HideAllArrow(10);
    HideAllRound1(10);
    pickUp(PlierPanel, Plier);
    // Puts the open image back, since the previous pull left the tool with its closed one.
    Plier->setTexture("BGS_wire_usetool_1.png");
    // Ring k belongs to wire k. A wire already pulled has tag 10 and gets no ring on the second
    // pick.
    for (int k = 1; k <= 2; ++k)
        if (HeadWire[k]->tag() == -1) Round1Indi1(HeadWire[k]->position(), 0, 1, -1, k, 0);
}

void Boy_surgery_View::Tool2_Action() {
    const int k = FirstUntreated(HeadWire, 2);
    if (k == 0) return;
    PullOut({Plier, PlierPanel, HeadWire, 2, PlierTargets, "tweezers.mp3", "KX_Drop.mp3", "BGS_wire_usetool_2.png",
             nullptr, 12, 2, kTray, {397, 705}},
            k);
}

void Boy_surgery_View::TweezerPick() {
    beginPick(&V::ToolState);
    HideAllArrow(10);
    HideAllRound1(10);
    pickUp(TweezerPanel, Tweezer);
    Tweezer->setTexture("BGS_tweezer_use-1.png");
    for (int k = 1; k <= 3; ++k)
        if (GlassShard[k]->tag() == -1) Round1Indi1(GlassShard[k]->position(), 0, 1, -1, k, 0);
}

void Boy_surgery_View::Tool3_Action() {
    const int k = FirstUntreated(GlassShard, 3);
    if (k == 0) return;
    PullOut({Tweezer, TweezerPanel, GlassShard, 3, TweezerTargets, "tweezers.mp3", "KX_Drop.mp3", "BGS_tweezer_use-2.png",
             ShardCut, 15, 3, kTray, {397, 705}},
            k);
}

// --- the shirt scissor ---------------------------------------------------------------------------

void Boy_surgery_View::ArriveShirtScissor() { CutMark->setVisible(true); }

void Boy_surgery_View::ShirtScissorPick() {
    beginPick(&V::ToolState);
    HideAllArrow(10);
    pickUp(ScissorPanel, Scissor);
}

void Boy_surgery_View::Tool4_Action() {
    // The scissor's own box is tested against the marker here, not the collider. The panel tag
    // again lets the step run once.
    if (!Scissor->boundingBox().intersects(HitMarker->boundingBox()) || ScissorPanel->tag() != -1) return;
    Shirt->setVisible(false);
    ShirtRightHalf->setVisible(true);
    ShirtLeftHalf->setVisible(true);
    TouchLock = 2;
    ToolState = 20;
    ScissorPanel->setTag(10);
    Scissor->runAction(act::sequence(
        {act::delay(1.0f), act::repeat(act::animate({"BGS_Scissor_use_1.png", "BGS_Scissor_use_2.png"}, 0.5f), 2)}));
    // Runs beside the blade animation above, so the scissor keeps snapping while it travels down
    // the shirt.
    Scissor->runAction(act::sequence(
        {act::delay(0), landing({415, 644}), act::moveTo(2.0f, designToScreen(Vec2{394.24f, 407.60f}))}));
    ToolCompleteParticle(CutMark->position(), 1, 3.0f, "activitySelection.plist");
    after(1.0f, [this] {
        ShirtRightHalf->setVisible(true);
        ShirtLeftHalf->setVisible(true);
        Shirt->setVisible(false);
        SpriteSlots[25]->setVisible(false);
        // The handle is kept in the shared LoopSoundId because the loop plays until the 3 second
        // timer stops it. Starting another loop before that would overwrite the handle.
        LoopSoundId = eng::audio().play("Scissor.mp3", true, 1.0f);
    });
    after(3.0f, [this] {
        eng::audio().stop(LoopSoundId);
        CutMark->setVisible(false);
    });
    after(3.0f, [this] { ToolOut(4); });
}

// --- the tap on the body opens the cloth close-up ---------------------------------------------------

void Boy_surgery_View::BodyTap() {
    playOnce("button_touch.mp3");
    TouchLock = 1;
    // From here the close-up counts its own steps in ClothSubStep, which its picks hand to
    // beginPick in place of ToolState.
    ToolState = 101;
    HideOneWayHand();
    ToolCome(7);
}
