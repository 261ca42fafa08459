// Level 6, tools 7 to 13: the stomach. Four screws out, the lid off, the old cassette into its
// tray, the blood wiped, the new cassette in, its contacts soldered, and the lid back on.
#include "app/design.h"
#include "levels/boy_surgery/Boy_surgery_View.h"

using eng::Vec2;
using V = Boy_surgery_View;
namespace act = eng::act;

namespace {

constexpr Vec2 kTray2{80, 121};
constexpr Vec2 kLidAside{402.432861f, 561.89502f};
constexpr Vec2 kLidHome{393.216888f, 441.379395f};
// Where the screws stand at set-up; the lid's return shows them there again.
constexpr Vec2 kScrewAt[5] = {{}, {347.136871f, 469.01355f}, {437.24881f, 469.01355f}, {437.24881f, 412.9776f},
                              {347.136871f, 412.209961f}};

}  // namespace

// --- screwdriver --------------------------------------------------------------------------------

void Boy_surgery_View::ScrewdriverPick() {
    // The pick is reached at code 21 and the drag row waits for 22, so the counter has to advance
    // here before a move can reach Tool7_Action.
    beginPick(&V::ToolState);
    HideAllArrow(10);
    HideAllRound1(10);
    pickUp(ScrewdriverPanel, Screwdriver);
    // A screw that is already out no longer has tag -1 and gets no ring, so picking the tool up
    // again after a release marks just the screws still to do.
    for (int k = 1; k <= 4; ++k)
        if (Screw[k]->tag() == -1) Round1Indi1(Screw[k]->position(), 0, 1, -1, k, 0);
}

void Boy_surgery_View::Tool7_Action() {
    // The screws are numbered from 1, which leaves 0 free to mean that no screw qualifies on this
    // move.
    const int k = FirstUntreated(Screw, 4);
    if (k == 0) return;
    PullOut({Screwdriver, ScrewdriverPanel, Screw, 4, ScrewPoints, "QY_Screw.mp3", "put_on_tray_metal.mp3", nullptr,
             nullptr, 21, 9, kTray2, {391, 432}},
            k);
}

// --- lid off and the old cassette ---------------------------------------------------------------------

void Boy_surgery_View::LidPick() {
    beginPick(&V::ToolState);
    // An early release flies the lid to ToolHome, so the spot must be saved before the first move
    // drags the lid away from it.
    ToolHome = StomachLid->position();
}

void Boy_surgery_View::Tool8_Action() {
    // This runs again on every finger move while the lid is held. The code test lets the landing
    // start once: the first hit turns 25 into 26, and lock 2 stops further moves from getting
    // here.
    if (!colliderHits(HitMarker) || ToolState != 25) return;
    TouchLock = 2;
    ToolState = 26;
    StomachLid->runAction(landing(kLidAside));
    after(1.0f, [this] { randompart(kLidAside); });
    // The tray is placed now although it is not shown until the cassette lands, because
    // Tool9_Action tests the cassette against the tray's box and reads its position as the landing
    // point.
    OldCassetteTray->setPosition(designToScreen(Vec2{137.21698f, 119.748322f}));
    OneWayHandMove({399, 438}, {94, 72}, 1, 1.0f, 0.7f, -1);
    unlockAfter(1.0f);
}

void Boy_surgery_View::OldCassettePick() {
    beginPick(&V::ToolState);
    ToolHome = OldCassette->position();
}

void Boy_surgery_View::Tool9_Action() {
    // The drag row for code 27 does not move the finger collider, so the hit is tested with the
    // cassette's own box.
    if (!OldCassette->boundingBox().intersects(OldCassetteTray->boundingBox()) || ToolState != 27) return;
    TouchLock = 2;
    ToolState = 28;
    StomachBlood->setVisible(true);
    const Vec2 tray = OldCassetteTray->position();
    // The dragged cassette hides as its landing ends, and at 1 s the tray picture appears in its
    // place, so the two look like one object.
    OldCassette->runAction(act::sequence({landing(tray), act::hide()}));
    after(1.0f, [this, tray] {
        OldCassetteTray->setVisible(true);
        randompart(tray);
    });
    // Only x is converted from design units. The y comes from a node position that is already in
    // screen space, so the tray leaves level.
    const Vec2 out{designToScreen(Vec2{-500, 0}).x, tray.y};
    OldCassetteTray->runAction(act::sequence({act::delay(1.0f), act::show(), act::delay(0.5f),
                                              act::spawn({act::moveTo(0.5f, out), act::call([this] { playOnce("tool_return.mp3"); })}),
                                              act::hide()}));
    after(2.0f, [this] { slideIn(StomachCottonPanel, 0, {97.281013f, 129.727325f}); });
    // Code 29 and the unlock both wait for 3 s: landing until 1 s, tray gone by 2 s (1.0 + 0.5 +
    // 0.5), then one second for the cotton panel that starts at 2 s.
    after(3.0f, [this] { ToolState = 29; });
    OneWayHandMove(kTray2, {391, 432}, 1, 3.0f, 0.7f, -1);
    unlockAfter(3.0f);
}

// --- cotton on the blood --------------------------------------------------------------------------------

void Boy_surgery_View::StomachCottonPick() {
    beginPick(&V::ToolState);
    ProgressPanel_Come(0);
    pickUp(StomachCottonPanel, StomachCotton);
}

void Boy_surgery_View::Tool10_Action() {
    if (!colliderHits(StomachBlood) || StomachBlood->opacity() < 11 || !(RubProgress->percentage() < 99)) return;
    rubSound("cotton.mp3", 0.81f);
    StomachCotton->setTexture("BGS_stom_use-1.png");
    addRub(0.45);
    fadeBy(StomachBlood, -1);
    // Completion comes above 96 while rubbing is accepted up to 99, so the end is reached before
    // the guard at the top can shut the handler out. The test for code 30 keeps this block from
    // running twice.
    if (RubProgress->percentage() > 96 && ToolState == 30) {
        ToolState = 31;
        TouchLock = 2;
        ToolCompleteParticle({419, 450}, 1, 0, "activitySelection.plist");
        // Progress, not opacity, decides the end, so whatever blood is still faintly visible is
        // cleared here.
        StomachBlood->setOpacity(0);
        rubDone();
        ToolOut(10);
    }
}

// --- the new cassette and the soldering ----------------------------------------------------------------

void Boy_surgery_View::NewCassettePick() {
    beginPick(&V::ToolState);
    ToolHome = NewCassette->position();
}

void Boy_surgery_View::Tool11_Action() {
    if (!NewCassette->boundingBox().intersects(NewCassetteFitted->boundingBox()) || ToolState != 34) return;
    TouchLock = 2;
    ToolState = 35;
    const Vec2 fitted = NewCassetteFitted->position();
    NewCassette->runAction(act::sequence({landing(fitted), act::hide()}));
    after(1.0f, [this, fitted] {
        NewCassetteFitted->setVisible(true);
        randompart(fitted);
    });
    slideIn(SolderingPanel, 1.0f, {106.497017f, 119.748322f});
    // Code 35 has no row in the touch tables; the soldering panel can be picked once 36 is set and
    // the lock opens, both at 2 s.
    after(2.0f, [this] { ToolState = 36; });
    OneWayHandMove(kTray2, {391, 432}, 1, 2.0f, 0.7f, -1);
    unlockAfter(2.0f);
}

void Boy_surgery_View::SolderingPick() {
    beginPick(&V::ToolState);
    pickUp(SolderingPanel, SolderingIron);
}

void Boy_surgery_View::Tool12_Action() {
    if (!colliderHits(SpriteSlots[0]) || ToolState != 37) return;
    TouchLock = 2;
    ToolState = 38;
    SolderingIron->runAction(act::sequence({landing({154.624985f, 482.063019f}), act::show()}));
    // The iron lands during the first second, then the sparks and both fades run for 3 s. That is
    // why the closing timers stand at 1 + 3 = 4 s; change the fade time and they must move with
    // it.
    after(1.0f, [this] {
        SparkParticle->setVisible(true);
        playOnce("electric.mp3");
        SpriteSlots[0]->runAction(act::fadeTo(3.0f, 255));
        SpriteSlots[1]->runAction(act::fadeTo(3.0f, 255));
    });
    after(4.0f, [this] {
        SparkParticle->setVisible(false);
        randompart(SpriteSlots[1]->position());
    });
    after(4.0f, [this] { ToolOut(11); });
}

// --- the lid back on ------------------------------------------------------------------------------------

void Boy_surgery_View::LidBackPick() {
    beginPick(&V::ToolState);
    ToolHome = StomachLid->position();
    // The marker goes close to kLidHome, so bringing the lid near its closed position counts as
    // the hit. ToolHome now holds the spot beside the body, where an early release returns the
    // lid.
    HitMarker->setPosition(designToScreen(Vec2{395.264862f, 440.611725f}));
}

void Boy_surgery_View::Tool13_Action() {
    if (!colliderHits(HitMarker) || ToolState != 40) return;
    TouchLock = 2;
    ToolState = 41;
    // Both boxes are parked once the hit is taken, so they no longer overlap each other or a later
    // target by accident.
    FingerCollider->setPosition(ParkPosition);
    HitMarker->setPosition(ParkPosition);
    StomachLid->runAction(landing(kLidHome));
    after(1.0f, [this] {
        for (int k = 1; k <= 4; ++k) {   // they keep tag 10
            // The array has an empty entry 0 so that k indexes the positions and the screws alike.
            // The screws reappear at 1 s, together with the end of the lid's landing.
            Screw[k]->setPosition(designToScreen(kScrewAt[k]));
            Screw[k]->setVisible(true);
        }
        randompart(kLidHome);
    });
    after(1.0f, [this] { ToolCome(12); });
}
