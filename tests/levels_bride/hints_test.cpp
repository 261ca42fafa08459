// Level 3 hints: the hint table of 25 tools and the four single routines.
#include "levels_bride/bride_fixture.h"

using eng::Vec2;
using zvtest::frames;

namespace {

// The start is a member pointer and not a point, because the hand sets off from wherever the tool
// is when the hint is called.
struct HintCase { int tool; eng::Sprite* Bridal_View::*from; Vec2 to; };

}  // namespace

TEST_F(BrideTest, HintTableGlidesFromEachToolToItsTarget) {
    const Vec2 kOffset{50, -50};
    frames(61);   // past the arrival hint of tool 1
    // Tools 1 and 13 are left out: 1 starts from a fixed point and 13 shows an arrow, and both
    // have tests of their own below.
    const std::vector<HintCase> cases = {
        {2, &Bridal_View::ScissorsTool, {385.147f, 638.125f}},   {3, &Bridal_View::TweezerTool, {418.801f, 454.310f}},
        {4, &Bridal_View::NeedleTool, {418.801f, 454.310f}},     {5, &Bridal_View::NoseCreamTool, {418.801f, 454.310f}},
        {6, &Bridal_View::SprayTool, {302.628f, 402.757f}},      {7, &Bridal_View::CottonTool, {302.628f, 402.757f}},
        {8, &Bridal_View::PowderScoop, {399.464f, 196.946f}},    {9, &Bridal_View::CreamTube, {415.201f, 519.211f}},
        {10, &Bridal_View::WaterJug, {415.201f, 519.211f}},      {11, &Bridal_View::GlycerinTool, {415.201f, 519.211f}},
        {12, &Bridal_View::MixSpoon, {415.201f, 519.211f}},      {14, &Bridal_View::SharpenerTool, {384, 512}},
        {15, &Bridal_View::DrillTool, {384, 512}},               {16, &Bridal_View::BloodBottleTool, {137.481f, 726.937f}},
        {17, &Bridal_View::InjectionTool, {341.057f, 183.376f}}, {18, &Bridal_View::DressTool, {396.406f, 226.055f}},
        {19, &Bridal_View::HairTool, {406.19f, 722.591f}},       {20, &Bridal_View::LipstickTool, {402.018f, 435.653f}},
        {21, &Bridal_View::EarringTool, {406.805f, 479.404f}},   {22, &Bridal_View::BlushTool, {406.805f, 479.404f}},
        {23, &Bridal_View::NecklaceTool, {384.899f, 240.039f}},  {24, &Bridal_View::EyeLashTool, {319.731f, 596.57f}},
        {25, &Bridal_View::EyeShadowTool, {319.731f, 596.57f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        // Most of these tools have not arrived yet and still wait at their parking places. The
        // hint needs no arrival, since it reads the current position.
        Vec2 from = (v->*c.from)->position() + kOffset;
        v->OneWayHand(c.tool);
        EXPECT_AT(v->HintHand, from.x, from.y, 1e-3);
        EXPECT_EQ(v->HintHand->rotation(), 0.f);
        // One round lasts 90 frames: a glide of 60 and a fade of 30. The checks fall on frames 1,
        // 60, 89 and 90.
        frames(1);
        EXPECT_EQ(v->HintHand->opacity(), 255);
        frames(59);
        EXPECT_AT(v->HintHand, c.to.x, c.to.y, 1e-2);
        frames(29);
        EXPECT_LT(v->HintHand->opacity(), 20);
        frames(1);   // back to the start, the next round begins
        // The tolerance of 20 is there because the new round may already have moved the hand a
        // little.
        EXPECT_LT(v->HintHand->position().distance(from), 20.f);
    }
}

TEST_F(BrideTest, HintOfToolOneStartsAtAFixedPointWhereverTheSyringeIs) {
    frames(61);
    // If the hand followed the syringe as it follows the other tools, it would start at (650,
    // 550).
    v->VaccineSyringe->setPosition({600, 600});
    v->OneWayHand(1);
    EXPECT_AT(v->HintHand, 265.448, 21.772, 1e-3);
    frames(60);
    EXPECT_AT(v->HintHand, 584.624, 62.277, 1e-2);
}

TEST_F(BrideTest, HintExtrasOfSpotsSkinCreamAndInjection) {
    frames(61);
    // Spreading the markers over x 100 to 400 gives every ring a different expected place, so
    // swapped rings would show.
    for (int k = 0; k < 4; ++k) v->HitMarker[k]->setPosition({100.f + 100 * k, 400});
    v->OneWayHand(6);
    frames(1);
    // Rings are numbered one above their markers: ring 1 sits on marker 0 and ring 4 on marker 3.
    for (int k = 0; k < 4; ++k) EXPECT_AT(v->RoundIndicator[k + 1], 100.f + 100 * k, 400, 1e-3);
    frames(10);
    EXPECT_EQ(v->RoundIndicator[1]->opacity(), 255);

    v->OneWayHand(13);
    frames(2);
    EXPECT_TRUE(v->ArrowHand[1]->isVisible());
    EXPECT_AT(v->ArrowHand[1], 391.201, 921.239, 11);

    v->OneWayHand(17);
    // Ring 1 also serves as a spot ring for tool 6, so the injection hint has to change its
    // picture. It sits at the glide's target (341.057, 183.376) shifted by (-40, 40).
    EXPECT_EQ(v->RoundIndicator[1]->texture(), "injection_indicatorbgv.png");
    EXPECT_AT(v->RoundIndicator[1], 301.057, 223.376, 1e-3);
    // The table hides arrow 1 again.
    EXPECT_EQ(v->ArrowHand[1]->opacity(), 0);
    // (10000, 10000) is the parking place of hidden hint sprites, far outside the 768 by 1024
    // screen.
    EXPECT_AT(v->ArrowHand[1], 10000, 10000, 1e-3);
}

TEST_F(BrideTest, HintOutsideTheTableOnlyHidesTheHand) {
    frames(61);
    // A running hint comes first, so that the unknown number has a sequence to stop and a visible
    // hand to hide.
    v->OneWayHand(3);
    frames(10);
    v->OneWayHand(99);
    EXPECT_EQ(v->HintHand->runningActionCount(), 0);
    EXPECT_AT(v->HintHand, 10000, 10000, 1e-3);
    EXPECT_EQ(v->HintHand->opacity(), 0);
}

TEST_F(BrideTest, RepeatedHintsKeepOneSequencePerSprite) {
    // Each call of a single routine replaces its sprite's own hint instead of piling up endless
    // sequences (the cotton's early release calls the ring hints again every time).
    for (int i = 0; i < 200; ++i) {
        v->OneWayHand(7);
        v->ArrowIndication({100, 100}, 0, 1, -1, 2);
        // The tap hint and the glide of OneWayHand share HintHand, so each replaces the other and
        // one action remains. The repeat count -1 makes a sequence endless; stacked ones would
        // never drain.
        v->HandTapEffect({200, 200}, 0, 1, -1, 0);
        frames(1);
    }
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(v->RoundIndicator[r]->runningActionCount(), 1) << r;
    EXPECT_EQ(v->ArrowHand[2]->runningActionCount(), 1);
    EXPECT_EQ(v->HintHand->runningActionCount(), 1);
}

TEST_F(BrideTest, FiniteHintsParkThemselves) {
    // Here the repeat count is 2 and the sprite index is 5, so the sequence ends by itself and can
    // clean up.
    v->Round1Indi1({300, 300}, 0, 1, 2, 5, 0);
    v->ArrowIndication({300, 300}, 0, 1, 2, 3);
    // Two rounds of 48 frames, with 10 frames to spare for the clean-up.
    frames(2 * 48 + 10);
    EXPECT_AT(v->RoundIndicator[5], 10000, 10000, 1e-3);
    EXPECT_EQ(v->RoundIndicator[5]->opacity(), 0);
    EXPECT_AT(v->ArrowHand[3], 10000, 10000, 1e-3);
    EXPECT_FALSE(v->ArrowHand[3]->isVisible());
    // The tap hint stays where it is.
    v->HandTapEffect({250, 250}, 0, 1, 1, 0);
    frames(60);
    EXPECT_AT(v->HintHand, 250, 250, 1e-3);
    EXPECT_EQ(v->HintHand->opacity(), 255);
}
