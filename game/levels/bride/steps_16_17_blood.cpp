// Level 3 tools 16 and 17: the blood bottle (dropped, then tapped to drain) and the injection.
#include "app/design.h"
#include "levels/bride/Bridal_View.h"

using eng::Vec2;
namespace act = eng::act;

// --- tool 16, blood bottle -------------------------------------------------------------------------

void Bridal_View::BloodBottle_Drop() {
    if (!colliderHits(HitMarker[0])) return;
    // Moved away at once so that the same drag cannot hit the marker a second time.
    HitMarker[0]->setPosition({2000, 2000});
    playOnce("open_the_popup.mp3");
    BloodBottleTool->runAction(act::sequence({
        act::jumpTo(1.0f, designToScreen(Vec2{105.876f, 777.505f}), 100, 1),
        act::hide(),
        act::call([this] {
            for (int i = 1; i <= 3; ++i) BloodBottlePart[i]->setVisible(true);
            BloodBottleBar->setVisible(true);
        }),
    }));
    // Runs on the scene beside the bottle's own sequence; the burst comes after 1 s, just as the
    // jump lands and the bottle is hidden.
    runAction(act::sequence({
        act::delay(1.0f),
        act::call([this] { ToolCompleteParticle({105.876f, 777.505f}, 1, 0.1f, "ToolEndParticle_5.plist"); }),
        act::delay(1.0f),
    }));
    // Code 163 has no row in the drag or release tables, so lifting the finger does not send the
    // bottle home in the middle of its jump.
    ToolState = 163;
    HandTapEffect({196.800949f, 171.267761f}, 1.0f, 1, -1, 0);
    Round1Indi1({213.694f, 188.796f}, 1.0f, 1, -1, 1, 0);
    // Longer than the 1 s jump, after which the parts to be tapped are shown.
    requestUnlock(1.3f);
}

// Reached straight from TouchBegan, without PickUp, so it has to set TouchLock itself.
void Bridal_View::BloodBottle_Tap() {
    park(HintHand);
    park(RoundIndicator[1]);
    TouchLock = 1;
    playOnce("button_touch.mp3");
    playOnce("injection.mp3");
    BloodBottlePart[2]->setTexture("blood_bottle_needle_02bgv.png");
    BloodBottleBar->runAction(eng::act::progressTo(2.0f, 0));
    ToolState = 171;
    // The parts and the bar leave when the 2 s drain is over. Their slide takes 1 s, which is why
    // the injection comes at 3 s.
    after(2.0f, [this] {
        for (int i = 1; i <= 3; ++i) {
            BloodBottlePart[i]->runAction(act::easeBackInOut(act::moveBy(1.0f, {-1000, 0})));
            playOnce("MacroTool_Come.mp3");
        }
        BloodBottleBar->runAction(act::easeBackInOut(act::moveBy(1.0f, {-1000, 0})));
    });
    after(3.0f, [this] {
        ToolCome(17);
        HitMarker[0]->setPosition(designToScreen(Vec2{281.645f, 216.589f}));
        HitMarker[0]->setScale(designScale(2));
    });
}

void Bridal_View::BloodBottle_Back() { OneWayHand(16); }

// --- tool 17, injection ------------------------------------------------------------------------------

void Bridal_View::Injection_Hit() {
    if (!colliderHits(HitMarker[0])) return;
    // Leaving the held code first means that lifting the finger starts no fly-back against the
    // sequence below.
    ToolState = 181;
    park(RoundIndicator[1]);
    HitMarker[0]->setPosition({2000, 2000});
    playOnce("open_the_popup.mp3");
    // The jump takes 1 s, the five pictures at 0.2 s another 1 s and the way out 1 s more. ToolOut
    // therefore comes at 3 s and the dress at 4 s.
    InjectionTool->runAction(act::sequence({
        act::jumpTo(1.0f, designToScreen(Vec2{182.54f, 338.734f}), 120, 1),
        act::call([this] { playOnce("injection.mp3"); }),
        act::animate({"vaccine_injection_use_01bgv.png", "vaccine_injection_use_02bgv.png", "vaccine_injection_use_03bgv.png",
                      "vaccine_injection_use_04bgv.png", "vaccine_injection_use_05bgv.png"},
                     0.2f),
        act::call([this] {
            // Already the dress's target. It can lie there early because the drop test runs only
            // while a tool is held.
            HitMarker[0]->setPosition(designToScreen(Vec2{396.406f, 226.055f}));
            HitMarker[0]->setScale(designScale(3));
        }),
        act::moveTo(1.0f, designToScreen(Vec2{220.083f, 55.796f})),
        act::call([this] {
            InjectionTool->setTexture("vaccine_injection_thumbbgv.png");
            ToolOut(17);
        }),
        act::delay(1.0f),
        act::call([this] { ToolCome(18); }),
    }));
    ToolCompleteParticle({281.645f, 216.589f}, 0.25f, 2.0f, "Gen_Par.plist");
}

// Restores the tray picture after the flight home, as a pick-up may have changed it.
void Bridal_View::Injection_Back() {
    OneWayHand(17);
    InjectionTool->setTexture("injection_thumbbgv.png");
}
