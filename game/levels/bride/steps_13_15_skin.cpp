// Level 3 tools 13 to 15: the skin cream painted through its stencil, the sharpener and the
// drill; the arrival of the drill is the level's makeover turn.
#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/bride/Bridal_View.h"
#include "levels/common/paint_stroke.h"

using eng::Vec2;
namespace act = eng::act;

namespace {
// A hundred divided by 245. The rub area starts at opacity 255 and loses 1 per rub while it is
// above 10, which allows 245 rubs, and 245 of these steps add up to 100.
constexpr double kRubStep = 0.408163265306122;
constexpr double kPaintStep = 9.09;              // 11 markers leave the bar at 99.99
// Must equal the collider offset of code 132 in the drag table, so that the dots are painted where
// the markers are tested.
constexpr Vec2 kStrokeOffset{-75, -40};
}  // namespace

// --- arrivals ------------------------------------------------------------------------------------

void Bridal_View::Arrive_SkinCream() {
    BrideSkeleton->setAnimation(0, "normal", false);
    HitCount = 0;
}

// Makes the rub area ready to be worn down again: its opacity is the countdown of Sharpener_Rub
// and has to start at 255.
void Bridal_View::Arrive_Sharpener() {
    RubArea->setOpacity(255);
    RubArea->setScale(designScale(4));
    RubArea->setPosition(designToScreen(Vec2{390.000854f, 515.605591f}));
}

void Bridal_View::MagicPhase() {
    soundmanageRux = 1;
    if (Coin_Bridal_View) Coin_Bridal_View->Change_Sound();
    common13 = 1;
}

// The rub area is shared with the sharpener, which left it far outside at opacity 11. Without the
// reset to 255 a single rub would bring it to the floor of 10 and the drill would stop working.
void Bridal_View::Arrive_Drill() {
    MagicPhase();
    RubArea->setOpacity(255);
    RubArea->setScale(designScale(4));
    RubArea->setPosition(designToScreen(Vec2{385.200897f, 569.690125f}));
}

// --- tool 13, skin cream ---------------------------------------------------------------------------

void Bridal_View::SkinCream_Paint() {
    if (!colliderHits(SkinFaceClipped)) return;
    rubSound("BB_Cream.mp3", 2.04f);

    // The stroke runs back from this touch location to the previous one, about one dot per unit.
    // The locations come in window coordinates; the stencil lies in the layer, which the banner
    // may squeeze, so they are taken into the layer's space first (else the revealed skin lands
    // away from the finger while the markers are tested in the layer's space).
    const Vec2 current = convertToNodeSpace(TouchWindow);
    const Vec2 previous = convertToNodeSpace(TouchWindowPrev);
    const double d = current.distance(previous);
    // A touch that has not moved paints nothing, and the division by d below never meets zero.
    if (d > 0) {
        PaintStencil->setScale(1);
        paintStroke(PaintClip, 15, {current + kStrokeOffset, previous + kStrokeOffset, d}, [&](double i) {
            // t runs from 0 at the current point to 1 at the previous one. With d = 10, i = 5
            // gives t = 0.5, the middle of the stroke.
            const double t = i / d;
            return Vec2{static_cast<float>(current.x + kStrokeOffset.x + t * (previous.x - current.x)),
                        static_cast<float>(current.y + kStrokeOffset.y + t * (previous.y - current.y))};
        });
    }

    for (int k = 0; k < 11; ++k) {
        // Opacity doubles as the flag for a marker: 255 means not reached yet, 254 means already
        // counted, so passing over it again adds nothing.
        if (!colliderHits(PaintMarker[k]) || PaintMarker[k]->opacity() != 255) continue;
        ++HitCount;
        PaintMarker[k]->setOpacity(254);
        addRub(kPaintStep);
        // Paint_Complete resets HitCount and moves ToolState on, so the loop is left at once.
        if (HitCount == 11 && ToolState == 132) {
            Paint_Complete();
            return;
        }
    }
}

// Ends the tool by swapping the partly revealed skin for the whole face. The bowl needs 1 s to fly
// home, ToolOut follows at that moment and the sharpener arrives one second later.
void Bridal_View::Paint_Complete() {
    ArrowHand[1]->stopAllActions();
    ArrowHand[1]->setVisible(false);
    ArrowHand[1]->setPosition(ParkPosition);
    // Rounds off the 99.99 that the eleven markers add up to.
    RubProgress->setPercentage(100);
    HitCount = 0;
    park(ArrowHand[1]);
    PaintStencil->clear();
    SkinFace->setVisible(true);
    ProgressPanel_Go(0.5f);
    stopLoopSound();
    CreamBowl[2]->runAction(act::easeBackInOut(act::moveTo(1.0f, ToolHome)));
    // With the ready code of tool 14 set, further moves and the end of this touch no longer find a
    // held tool.
    ToolState = 141;
    after(0.5f, [this] { ToolCompleteParticle({379.904877f, 353.871185f}, 1, 0.1f, "Gen_Par.plist"); });
    after(1.0f, [this] { ToolOut(13); });
    after(2.0f, [this] { ToolCome(14); });
}

// Release hook shared by tools 13, 14 and 15. It runs when the finger lifts, not after the
// fly-back.
void Bridal_View::StopLoop_Release() { stopLoopSound(); }

// --- tool 14, sharpener --------------------------------------------------------------------------

void Bridal_View::Sharpener_Rub() {
    if (colliderHits(RubArea) && RubArea->opacity() > 10) {
        rubSound("rubbing_cream.mp3", 3.24f);
        addRub(kRubStep);
        RubArea->setOpacity(RubArea->opacity() - 1);
        SharpenerFace->setOpacity(SharpenerFace->opacity() + 1);
    }
    // Tested on every move, hit or not. Sharpener_Complete sets 151, so the check for 142 lets it
    // run only once.
    if (barInWindow() && ToolState == 142) Sharpener_Complete();
}

void Bridal_View::Sharpener_Complete() {
    RubProgress->setPercentage(100);
    RubArea->setOpacity(11);
    // The area and the finger collider go to opposite far corners, so they cannot meet until the
    // next arrival and the next drag place them again.
    RubArea->setPosition({-2000, -2000});
    FingerCollider->setPosition({2000, 2000});
    // The rubs add at most 245 steps, so the end value is set outright before the skin face
    // beneath is hidden.
    SharpenerFace->setOpacity(255);
    SkinFace->setVisible(false);
    stopLoopSound();
    ProgressPanel_Go(0.5f);
    ToolState = 151;
    ToolCompleteParticle({383.951f, 550.846f}, 1, 0.1f, "ToolEndParticle_5.plist");
    // ToolHome is read when this delay fires, so it must still hold the sharpener's place; PickUp
    // overwrites it for the next tool.
    after(1.0f, [this] {
        SharpenerTool->runAction(act::sequence({act::moveTo(1.0f, ToolHome),
                                                act::call([this] { SharpenerTool->setTexture("sharpener_thumbbgv.png"); })}));
    });
    after(2.0f, [this] { ToolOut(14); });
    // Full opacity is reached at 3.5 s and the scene is changed at 3.8 s behind it. The fade-out
    // starts at 4.8 s, so the swap of skeleton and body and the jump of SharpenerFace stay
    // covered.
    WhiteFlash->runAction(act::sequence({
        act::delay(3.0f),
        act::fadeTo(0.5f, 255),
        act::delay(0.3f),
        act::call([this] {
            playOnce("dresup_change.mp3");
            BodyOverlay->setVisible(true);
            BrideSkeleton->setVisible(false);
            SharpenerFace->setPosition(designToScreen(Vec2{386.400879f, 622.873169f}));
            ToolCome(15);
        }),
        act::delay(1.0f),
        act::fadeTo(0.5f, 0),
    }));
}

// Called once the early-release flight has landed, so the tray picture returns only when the tool
// is back in its place.
void Bridal_View::Sharpener_Back() {
    OneWayHand(14);
    SharpenerTool->setTexture("sharpener_thumbbgv.png");
}

// --- tool 15, drill ----------------------------------------------------------------------------------

void Bridal_View::Drill_Rub() {
    if (colliderHits(RubArea) && RubArea->opacity() > 10) {
        rubSound("rubbing_cream.mp3", 3.24f);
        addRub(kRubStep);
        RubArea->setOpacity(RubArea->opacity() - 1);
        FaceOverlay->setOpacity(FaceOverlay->opacity() + 1);
        SharpenerFace->setOpacity(SharpenerFace->opacity() - 1);
    }
    if (barInWindow() && ToolState == 152) Drill_Complete();
}

void Bridal_View::Drill_Complete() {
    RubProgress->setPercentage(100);
    RubArea->setOpacity(11);
    RubArea->setPosition({-2000, -2000});
    FingerCollider->setPosition({2000, 2000});
    SharpenerFace->setOpacity(0);
    FaceOverlay->setOpacity(255);
    stopLoopSound();
    ProgressPanel_Go(0.5f);
    ToolState = 161;
    ToolCompleteParticle({383.951f, 550.846f}, 1, 0.1f, "ToolEndParticle_5.plist");
    after(1.0f, [this] {
        DrillTool->runAction(act::sequence({act::moveTo(1.0f, ToolHome),
                                            act::call([this] { DrillTool->setTexture("drilling_thumbbgv.png"); })}));
    });
    after(2.0f, [this] { ToolOut(15); });
    after(3.0f, [this] {
        ToolCome(16);
        // The marker goes to the point where BloodBottle_Drop lets the bottle land.
        HitMarker[0]->setPosition(designToScreen(Vec2{105.876f, 777.505f}));
        HitMarker[0]->setScale(designScale(2));
    });
}

void Bridal_View::Drill_Back() {
    OneWayHand(15);
    DrillTool->setTexture("drilling_thumbbgv.png");
}
