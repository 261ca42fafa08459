// Level 3 tools 5 to 8: the nose cream, the spray on four face spots, the cotton that rubs them
// clean (and opens the cream-making close-up), and the powder scoop with its two pours.
#include "app/design.h"
#include "levels/bride/Bridal_View.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

// The face spots of tools 6 and 7: HitMarker k, ring k + 1, injury slot k.
struct SpotRow { Vec2 point; const char* slot; };
constexpr SpotRow kSpots[4] = {
    {{285.600922f, 429.971863f}, "face_injury_01"},
    {{356.400848f, 617.464783f}, "face_injury_02"},
    {{476.400818f, 669.746399f}, "face_injury_03"},
    {{492.000793f, 431.774719f}, "face_injury_04"},
};

// Spot states, held in the marker's opacity.
constexpr int kSpotFresh = 255;
// Differs from 255, so Spray_Move skips the spot from then on, and is high enough for the cotton.
// The exact value matters: steps of 4 lead from 253 to 13 and then 9, inside the closing range of
// Cotton_Move, while 254 would end on 10 and miss it.
constexpr int kSpotSprayed = 253;
// Lowest opacity that can still be rubbed; a finished spot is set to 0 and falls below it.
constexpr int kSpotRubbable = 11;
constexpr int kSpotParked = 11;

// 245 rubs would fill the bar. Rubbing down all four spots takes 4 x 61 = 244 when they are rubbed
// one at a time, so the bar and the spots run nearly level.
constexpr double kRubStep = 0.408163265306122;   // 49 rubs make 20 %

// Used after the dip, after a pour and on release of the filled scoop, so all three show the same
// glide.
constexpr Vec2 kPourGlideFrom{409.200867f, 261.4086f};
constexpr Vec2 kPourGlideTo{412.800873f, 522.816895f};

}  // namespace

// --- tool 5, nose cream ------------------------------------------------------------------------

void Bridal_View::NoseCream_Hit() {
    // Covers the stitches with cream and removes them beneath it, then sets up the four spots for
    // the spray.
    if (!colliderHits(HitMarker[0])) return;
    FingerCollider->setPosition({2000, 2000});
    ToolState = 61;
    playOnce("open_the_popup.mp3");
    ToolCompleteParticle({388.800873f, 475.042267f}, 0.25f, 3.0f, "Gen_Par.plist");
    NoseCreamTool->runAction(act::sequence({
        act::jumpTo(1.0f, designToScreen(Vec2{453.883f, 458.897f}), 120, 1),
        act::call([this] {
            NoseCreamOverlay->runAction(act::fadeIn(1.0f));
            playOnce("QJ_Cream.mp3");
        }),
        act::moveBy(1.0f, {0, -50}),
        act::call([this] {
            // The overlay has had 1 s to fade in while the tool slid down, so the stitches vanish
            // behind it and the fade-out uncovers bare skin.
            NoseCreamOverlay->runAction(act::fadeOut(1.0f));
            for (const char* s : {"stitching_01", "stitching_02", "stitching_03", "stitching_04", "stitching_05",
                                  "stitching_06"})
                setSlotAlpha(s, 0);
        }),
        act::moveTo(1.0f, ToolHome),
        act::call([this] {
            NoseCreamTool->setTexture("nose_cream_thumbbgv.png");
            ToolOut(5);
        }),
        act::delay(1.0f),
        act::call([this] {
            // The markers are placed before ToolCome(6) because the rings of hint 6 are put at the
            // markers' positions.
            for (int k = 0; k < 4; ++k) {
                HitMarker[k]->setPosition(designToScreen(kSpots[k].point));
                HitMarker[k]->setScale(designScale(2));
            }
            ToolCome(6);
        }),
    }));
}

void Bridal_View::NoseCream_Back() {
    OneWayHand(5);
    NoseCreamTool->setTexture("nose_cream_thumbbgv.png");
}

// --- tool 6, spray -------------------------------------------------------------------------------

void Bridal_View::Spray_Move() {
    for (int k = 0; k < 4; ++k) {
        eng::Sprite* spot = HitMarker[k];
        // Only an untouched spot counts, so holding the spray over a finished one does nothing.
        if (!colliderHits(spot) || spot->opacity() != kSpotFresh) continue;
        // Locks the pad for the 3 s the spray needs: 1 s jump, 1 s mist, 1 s home. The unlock
        // requested below matches that sum.
        TouchLock = 2;
        ToolState = 61;
        // The count must start from 0 when the spray arrives, as the step ends on exactly 4.
        ++HitCount;
        park(RoundIndicator[k + 1]);
        spot->setOpacity(kSpotSprayed);
        playOnce("open_the_popup.mp3");
        Vec2 p = spot->position();
        SprayTool->runAction(act::sequence({
            act::jumpTo(1.0f, {p.x + 96.019f, p.y - 45}, 100, 1),
            act::call([this] {
                SprayParticle->setVisible(true);
                playOnce("Tarvo_spray.mp3");
            }),
            act::delay(1.0f),
            act::call([this] { SprayParticle->setVisible(false); }),
            act::moveTo(1.0f, ToolHome),
            act::call([this] { SprayTool->setTexture("spray_bottel_thumbbgv.png"); }),
        }));
        ToolCompleteParticle(p, 0.25f, 2.0f, "Gen_Par.plist");
        requestUnlock(3.0f);
        // The fourth spot ends the tool: the state moves on at once, the tool leaves after 3 s,
        // when it is home, and the cotton comes at 4 s.
        if (HitCount == 4) {
            ToolState = 71;
            for (int r = 1; r <= 4; ++r) park(RoundIndicator[r]);
            // Due in the same frame as the unlock above: actions run before timers, so the
            // unlock comes last and the pad can be picked while it slides in.
            after(3.0f, [this] {
                TouchLock = 1;
                ToolOut(6);
            });
            after(4.0f, [this] { ToolCome(7); });
        }
        return;   // one spot per drag
    }
}

// Restores the picture without calling OneWayHand(6), which would pulse all four rings again,
// those of sprayed spots included.
void Bridal_View::Spray_Back() { SprayTool->setTexture("spray_bottel_thumbbgv.png"); }

// --- tool 7, cotton --------------------------------------------------------------------------------

void Bridal_View::Cotton_Move() {
    // Unlike the spray, this does not stop at the first hit: a cotton lying over two spots rubs
    // both in one call and adds to the bar twice.
    for (int k = 0; k < 4; ++k) {
        eng::Sprite* spot = HitMarker[k];
        if (!colliderHits(spot) || spot->opacity() < kSpotRubbable) continue;
        rubSound("rubbing_cream.mp3", 0.73f);
        addRub(kRubStep);
        // The cast drops the fraction, so each rub takes off 4 and not 3.92: 253 becomes 249.08
        // and is stored as 249.
        spot->setOpacity(static_cast<uint8_t>(static_cast<int>(spot->opacity() - 3.92)));
        for (int j = 0; j < 4; ++j) {
            if (!colliderHits(HitMarker[j])) continue;
            auto* slot = BrideSkeleton->findSlot(kSpots[j].slot);
            // Over the 61 rubs of a single spot the injury loses about 0.73 of its alpha; the rest
            // goes in one step when the spot is finished.
            slot->color.a = static_cast<float>(static_cast<double>(slot->color.a) - 0.012);
        }
        // Reached from 13, which becomes 9. Opacity 0 then keeps the spot from being rubbed again,
        // and its ring is parked.
        if (spot->opacity() >= 6 && spot->opacity() <= 9) {
            park(RoundIndicator[k + 1]);
            spot->setOpacity(0);
            setSlotAlpha(kSpots[k].slot, 0);
            ToolCompleteParticle(spot->position(), 0.25f, 0.1f, "Gen_Par.plist");
        }
    }
    // The state test lets the step finish once, since Cotton_Complete moves it to 81.
    if (barInWindow() && ToolState == 72) Cotton_Complete();
}

// Forces every spot to its finished look, because the bar can reach its window before the last
// spot is rubbed down.
void Bridal_View::Cotton_Complete() {
    ToolState = 81;
    for (int r = 1; r <= 4; ++r) park(RoundIndicator[r]);
    RubProgress->setPercentage(100);
    for (int k = 0; k < 4; ++k) {
        HitMarker[k]->setOpacity(kSpotParked);
        HitMarker[k]->setPosition({-2000, -2000});
        setSlotAlpha(kSpots[k].slot, 0);
    }
    FingerCollider->setPosition({2000, 2000});
    stopLoopSound();
    ProgressPanel_Go(0.5f);
    CottonTool->runAction(act::moveTo(1.0f, ToolHome));
    after(1.0f, [this] {
        CottonTool->setTexture("Cotton_Scissor_thumbbgv.png");
        ToolOut(7);
    });
    // The flash is fully white 0.5 s in; the close-up is scaled up and the tray moved 1000 units
    // down at that moment, so the switch is not seen. Stir_Complete undoes both moves.
    after(2.0f, [this] {
        playOnce("dresup_change.mp3");
        WhiteFlash->runAction(act::sequence({
            act::fadeIn(0.5f),
            act::call([this] {
                MakingLayer->runAction(act::scaleTo(0.01f, 1));
                ToolTray->runAction(act::moveBy(0.01f, {0, -1000}));
            }),
            act::fadeOut(0.5f),
        }));
    });
    // At 3 s the flash has faded out; the scoop comes and marker 0 returns from its parked place
    // to the powder.
    after(3.0f, [this] {
        ToolCome(8);
        HitMarker[0]->setPosition(designToScreen(Vec2{364.477f, 292.724f}));
        HitMarker[0]->setScale(designScale(2));
    });
}

void Bridal_View::Cotton_Release() { stopLoopSound(); }

void Bridal_View::Cotton_Back() {
    OneWayHand(7);
    CottonTool->setTexture("Cotton_Scissor_thumbbgv.png");
}

// --- tool 8, powder scoop -----------------------------------------------------------------------------

void Bridal_View::Scoop_Dip() {
    // Fills the scoop: after the 1 s jump the powder is shown and marker 0 moves from the powder
    // to the bowl, where Scoop_Pour tests it.
    if (!colliderHits(HitMarker[0])) return;
    FingerCollider->setPosition({2000, 2000});
    ToolState = 83;
    playOnce("open_the_popup.mp3");
    PowderScoop->runAction(act::sequence({
        act::jumpTo(1.0f, designToScreen(Vec2{335.077f, 321.566f}), 120, 1),
        act::call([this] {
            ScoopPowder->setVisible(true);
            HitMarker[0]->setPosition(designToScreen(Vec2{386.400879f, 544.450745f}));
            HitMarker[0]->setScale(designScale(2));
        }),
    }));
    ToolCompleteParticle({372.000854f, 292.056458f}, 1, 1.0f, "ToolEndParticle_5.plist");
    OneWayHandMove(kPourGlideFrom, kPourGlideTo, 0, 1.1f, 1, -1);
    requestUnlock(1.2f);
}

void Bridal_View::Scoop_Pour() {
    if (!colliderHits(HitMarker[0])) return;
    FingerCollider->setPosition({2000, 2000});
    ToolState = 83;
    // Shares HitCount with Spray_Move, which leaves it at 4; the pours have to start from 0 for
    // the first to give the half heap.
    ++HitCount;
    playOnce("open_the_popup.mp3");
    PowderScoop->runAction(act::sequence({
        act::jumpTo(1.0f, designToScreen(Vec2{348.000885f, 658.028137f}), 120, 1),
        act::call([this] {
            playOnce("Powder_Short.mp3");
            ScoopPowder->runAction(act::sequence({act::moveBy(0.5f, {0, -50}), act::hide()}));
        }),
        act::delay(0.5f + 0.5f),
        act::moveTo(1.0f, ToolHome),
        act::call([this] {
            // Undoes the 50 unit fall and the hide, so the scoop is full again for the second pour
            // without another dip.
            ScoopPowder->setPosition(designToScreen(Vec2{99.601006f, 34.253811f}));
            ScoopPowder->setVisible(true);
            HitMarker[0]->setPosition(designToScreen(Vec2{386.400879f, 549.859192f}));
            HitMarker[0]->setScale(designScale(2));
        }),
    }));
    // The first pour grows the heap to half size, the second to full. It starts at 1.5 s: 1 s for
    // the jump and 0.5 s for the falling powder.
    float heap = HitCount == 1 ? 0.5f : 1.0f;
    MakingBowl[2]->runAction(act::sequence({act::delay(1.5f), act::easeBackOut(act::scaleTo(1.0f, heap, heap))}));
    ToolCompleteParticle({387.600861f, 556.169006f}, 1, 2.5f, "newParticles_4.plist");
    OneWayHandMove(kPourGlideFrom, kPourGlideTo, 0, 3.0f, 1, -1);
    requestUnlock(3.2f);
    // The second pour ends the tool. The hand glide started above has the same 3 s delay, so the
    // hand is parked here, before the scoop leaves.
    if (HitCount >= 2) {
        ToolState = 91;
        after(3.0f, [this] {
            park(HintHand);
            ToolOut(8);
        });
        after(4.0f, [this] {
            ToolCome(9);
            HitMarker[0]->setPosition(designToScreen(Vec2{386.400879f, 552.563354f}));
            HitMarker[0]->setScale(designScale(2));
        });
    }
}

void Bridal_View::Scoop_Back() { OneWayHand(8); }

// Repeats the pour glide instead of the tool's first hint, because the scoop is already filled.
void Bridal_View::ScoopFilled_Release() { OneWayHandMove(kPourGlideFrom, kPourGlideTo, 0, 0.5f, 1, -1); }
