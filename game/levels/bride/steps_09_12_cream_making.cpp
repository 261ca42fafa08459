// Level 3 tools 9 to 12, the cream-making close-up: cream drops, water, glycerin, and the spoon
// that is dipped and then stirs inside a clamped box until the bar reaches 90 to 95 %.
#include "app/design.h"
#include "levels/bride/Bridal_View.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

// The bar's gain per stir: 49 stirs make 20 %, so 221 are needed to pass 90 %.
constexpr double kRubStep = 0.408163265306122;
constexpr Vec2 kBowlBurst{380.509f, 540.292f};
// Target of the water, the glycerin and the spoon; the step before each of them sets marker 0
// here.
constexpr Vec2 kBowlMarker{386.400879f, 549.859192f};
constexpr Vec2 kStirGlideFrom{309.636f, 506.397f};
constexpr Vec2 kStirGlideTo{459.636f, 506.397f};

// Position and size are both given in design units. The unnamed namespace keeps this copy apart
// from the same-named helper of the wound steps.
void placeMarker(eng::Sprite* m, Vec2 at, float scale) {
    m->setPosition(designToScreen(at));
    m->setScale(designScale(scale));
}

// The stirring clamp: each test reads the spoon's current position; the thresholds and the
// values set differ on purpose, and the probe jumps to its own values.
struct ClampRow { bool onY; bool atMost; double bound; float spoonTo; float colliderTo; };
// The values are compared with raw sprite positions, without designToScreen. Each spoonTo lies
// just inside its bound, so a clamped spoon does not trip the same row again: y 630 becomes 635,
// above 634.205, and x 510 becomes 500, below 500.989.
constexpr ClampRow kStirClamp[] = {
    {true, true, 634.205, 635, 535},
    {true, false, 673.959, 673, 573},
    {false, true, 324.303, 325, 419},
    {false, false, 500.989, 500, 549},
};

}  // namespace

// --- tool 9, cream tube --------------------------------------------------------------------------

void Bridal_View::CreamTube_Hit() {
    // Two drops fall at 1 s and 2 s, the tube goes home at 3 s, leaves at 5 s, and the water jug
    // follows at 6 s.
    if (!colliderHits(HitMarker[0])) return;
    FingerCollider->setPosition({2000, 2000});
    ToolState = 101;
    playOnce("open_the_popup.mp3");
    ToolCompleteParticle(kBowlBurst, 1, 3.0f, "newParticles_4.plist");
    // Each call makes a separate action. A drop takes 0.91 s, including the hidden return to the
    // top, so it is ready before the next one starts 1 s later.
    auto drop = [this] {
        return act::call([this] {
            playOnce("cooking drop.mp3");
            CreamDrop->runAction(act::sequence({act::show(), act::moveTo(0.9f, designToScreen(Vec2{413.202f, 546.041f})),
                                                act::hide(), act::moveTo(0.01f, designToScreen(Vec2{413.202f, 810.807f}))}));
        });
    };
    CreamTube->runAction(act::sequence({
        act::jumpTo(1.0f, designToScreen(Vec2{472.763f, 724.904f}), 120, 1),
        drop(),
        act::delay(1.0f),
        drop(),
        act::delay(1.0f),
        act::moveTo(1.0f, ToolHome),
        act::call([this] { CreamTube->setTexture("making_cream_thumbbgv.png"); }),
        act::delay(1.0f),
        act::call([this] { ToolOut(9); }),
        act::delay(1.0f),
        act::call([this] {
            ToolCome(10);
            placeMarker(HitMarker[0], kBowlMarker, 2);
        }),
    }));
}

void Bridal_View::CreamTube_Back() {
    OneWayHand(9);
    CreamTube->setTexture("making_cream_thumbbgv.png");
}

// --- tool 10, water jug ----------------------------------------------------------------------------

void Bridal_View::WaterJug_Hit() {
    if (!colliderHits(HitMarker[0])) return;
    FingerCollider->setPosition({2000, 2000});
    ToolState = 111;
    playOnce("open_the_popup.mp3");
    ToolCompleteParticle(kBowlBurst, 1, 3.0f, "newParticles_4.plist");
    // The jug, the stream and the bowl run as three separate timelines, tied together by the 1 s
    // the jump takes. A new jump time has to be carried over to the other two.
    WaterJug->runAction(act::sequence({
        act::jumpTo(1.0f, designToScreen(Vec2{573.754f, 799.112f}), 120, 1),
        act::animate({"water_jug_use_02bgv.png", "water_jug_use_03bgv.png", "water_jug_use_04bgv.png",
                      "water_jug_use_05bgv.png"},
                     0.25f),
        act::rotateTo(0.01f, 35),
        act::moveTo(1.0f, ToolHome),
        act::call([this] {
            // The tilt of 35 degrees outlasts the action, so it is reset by hand when the tray
            // picture comes back.
            WaterJug->setTexture("water_jug_thumb_02bgv.png");
            WaterJug->setRotation(0);
        }),
        act::delay(1.0f),
        act::call([this] { ToolOut(10); }),
        act::delay(1.0f),
        act::call([this] {
            ToolCome(11);
            placeMarker(HitMarker[0], kBowlMarker, 2);
        }),
    }));
    WaterPour->runAction(act::sequence({
        act::delay(1.0f),
        act::show(),
        act::animate({"water_ani_01bgv.png", "water_ani_02bgv.png", "water_ani_01bgv.png", "water_ani_02bgv.png"}, 0.25f),
        act::hide(),
    }));
    // The water in the bowl fades in from the moment the stream appears.
    after(1.0f, [this] {
        playOnce("WaterSoundShort.mp3");
        MakingBowl[3]->runAction(act::fadeIn(1.0f));
    });
}

// A jug returned without pouring gets picture 01; the one that has poured gets 02.
void Bridal_View::WaterJug_Back() {
    OneWayHand(10);
    WaterJug->setTexture("water_jug_thumb_01bgv.png");
}

// --- tool 11, glycerin ------------------------------------------------------------------------------

void Bridal_View::Glycerin_Hit() {
    if (!colliderHits(HitMarker[0])) return;
    FingerCollider->setPosition({2000, 2000});
    ToolState = 121;
    playOnce("open_the_popup.mp3");
    ToolCompleteParticle(kBowlBurst, 1, 3.0f, "newParticles_4.plist");
    // Starts after the same 1 s that the bottle needs for its jump, so the stream appears when the
    // bottle is in place.
    GlycerinPour->runAction(act::sequence({
        act::delay(1.0f),
        act::show(),
        act::animate({"glycerin_ani_1bgv.png", "glycerin_ani_2bgv.png", "glycerin_ani_1bgv.png", "glycerin_ani_2bgv.png"},
                     0.25f),
        act::hide(),
    }));
    GlycerinTool->runAction(act::sequence({
        act::jumpTo(1.0f, designToScreen(Vec2{539.508f, 728.613f}), 120, 1),
        act::call([this] { playOnce("WaterSoundShort.mp3"); }),
        act::delay(1.0f),
        act::moveTo(1.0f, ToolHome),
        act::call([this] {
            GlycerinTool->setTexture("glycerin_thumbbgv.png");
            ToolOut(11);
        }),
        act::delay(1.0f),
        act::call([this] {
            // The spoon's target is the same bowl marker that this tool has just used.
            ToolCome(12);
            placeMarker(HitMarker[0], kBowlMarker, 2);
        }),
    }));
}

void Bridal_View::Glycerin_Back() {
    OneWayHand(11);
    GlycerinTool->setTexture("glycerin_thumbbgv.png");
}

// --- tool 12, spoon --------------------------------------------------------------------------------

void Bridal_View::Spoon_Dip() {
    if (!colliderHits(HitMarker[0])) return;
    // The marker is moved away here, not the finger probe, so the dip cannot repeat while the drag
    // goes on.
    HitMarker[0]->setPosition({2000, 2000});
    ToolState = 123;
    playOnce("open_the_popup.mp3");
    MixSpoon->runAction(act::jumpTo(1.0f, designToScreen(Vec2{414.119f, 653.346f}), 100, 1));
    // The spoon changes its picture at the end of the 1 s jump, when it reaches the bowl; the
    // stirring hint follows at 1.3 s and the unlock at 1.5 s.
    after(1.0f, [this] {
        MixSpoon->setTexture("spoon_02bgv.png");
        ToolCompleteParticle(kBowlBurst, 1, 0.1f, "ToolEndParticle_5.plist");
    });
    OneWayHandMove(kStirGlideFrom, kStirGlideTo, 0, 1.3f, 1, -1);
    requestUnlock(1.5f);
}

// Keeps the spoon and the probe inside the bowl first, then tests the probe, so the hit test sees
// the clamped position. One call adds at most one stir.
void Bridal_View::Spoon_Stir() {
    for (const auto& c : kStirClamp) {
        Vec2 spoon = MixSpoon->position();
        double v = c.onY ? spoon.y : spoon.x;
        // Skips the rows whose bound has not been reached; a value equal to the bound is clamped.
        // In a corner one y row and one x row both apply.
        if (c.atMost ? !(v <= c.bound) : !(v >= c.bound)) continue;
        if (c.onY) {
            MixSpoon->setPositionY(c.spoonTo);
            FingerCollider->setPositionY(c.colliderTo);
        } else {
            MixSpoon->setPositionX(c.spoonTo);
            FingerCollider->setPositionX(c.colliderTo);
        }
    }
    // The opacity of RubArea serves as a stir counter that drops by 1 per stir. From 255 it allows
    // 245 stirs, which is exactly 100 % of the bar.
    if (colliderHits(RubArea) && RubArea->opacity() >= 11) {
        rubSound("Tarvo_mix.mp3", 0.73f);
        addRub(kRubStep);
        RubArea->setOpacity(RubArea->opacity() - 1);
        // From 255 this range is reached at the 20th stir, about 8 % of the bar. It holds for six
        // stirs in a row; the repeats set the same values and change nothing.
        if (RubArea->opacity() >= 230 && RubArea->opacity() <= 235) {
            MakingBowl[2]->setVisible(false);
            MakingBowl[3]->setPosition(designToScreen(Vec2{383.951f, 550.846f}));
            MakingBowl[3]->setTexture("skin_powderbgv.png");
        }
    }
    // State 124 is required, so the bar cannot end the step twice: Stir_Complete sets 131.
    if (barInWindow() && ToolState == 124) Stir_Complete();
}

// Clears the rub target, the probe and the loop sound at once, then lets timers take the spoon
// away and the flash close the close-up.
void Bridal_View::Stir_Complete() {
    RubProgress->setPercentage(100);
    RubArea->setOpacity(11);
    RubArea->setPosition({-2000, -2000});
    FingerCollider->setPosition({2000, 2000});
    stopLoopSound();
    ProgressPanel_Go(0.5f);
    ToolState = 131;
    ToolCompleteParticle({383.951f, 550.846f}, 1, 0.1f, "ToolEndParticle_5.plist");
    // The spoon rests 1 s, then needs 1 s to get home, which is when the tool leaves at 2 s.
    after(1.0f, [this] {
        MixSpoon->setTexture("spoon_01bgv.png");
        MixSpoon->runAction(act::moveTo(1.0f, ToolHome));
    });
    after(2.0f, [this] { ToolOut(12); });
    // The switch happens at 3.8 s, after 0.3 s of full white: the close-up shrinks to 0 and the
    // tray rises by the 1000 units Cotton_Complete took away. The white holds for another 1 s
    // while tool 13 comes in.
    WhiteFlash->runAction(act::sequence({
        act::delay(3.0f),
        act::fadeIn(0.5f),
        act::delay(0.3f),
        act::call([this] {
            playOnce("dresup_change.mp3");
            MakingLayer->runAction(act::scaleTo(0.01f, 0));
            ToolTray->runAction(act::moveBy(0.01f, {0, 1000}));
            ToolCome(13);
        }),
        act::delay(1.0f),
        act::fadeOut(0.5f),
    }));
}

void Bridal_View::Spoon_Back() { OneWayHand(12); }

// Stops the stirring loop with the finger and shows the side-to-side glide again, since the spoon
// is already dipped.
void Bridal_View::SpoonStir_Release() {
    stopLoopSound();
    OneWayHandMove(kStirGlideFrom, kStirGlideTo, 0, 0.5f, 1, -1);
}
