// Level 5 codes 27 to 38: soap, foam, shower, the face sponge and shower, the new eyes.
#include "levels_school_boy/school_boy_fixture.h"

using eng::Vec2;
using zvtest::frames;

TEST_F(SchoolBoyTest, SoapRubsOntoTheSpongeAndTheSpongeWaitsForItsHint) {
    PlayUpTo(27);
    Drag(v->SoapPanel, v->SpongePanel->position());
    ASSERT_EQ(v->ToolState, 29);
    frames(37);
    EXPECT_TRUE(eng::audio().isFilePlaying("drop.mp3"));
    EXPECT_TRUE(v->SoapDrops->isVisible());
    // The sponge waits at code 29 but cannot be picked during the 4.2 s of the soap.
    zvtest::tap(v->SpongePanel->position());
    EXPECT_EQ(v->ToolState, 29);
    frames(186 - 37);   // 3.1 s: the soap tray leaves to the right
    EXPECT_FALSE(eng::audio().isFilePlaying("drop.mp3"));
    EXPECT_EQ(v->HeldSoap->texture(), "use_soap_1_sb.png");
    EXPECT_FALSE(v->HeldSoap->isVisible());
    frames(60);
    EXPECT_AT(v->SoapPanel, 1575, 100, 1e-3);
    frames(5);
    EXPECT_EQ(v->TouchLock, 1);
    frames(1);   // 4.2 s
    EXPECT_EQ(v->TouchLock, 0);
    EXPECT_AT(v->HintHand, 297, 65, 1e-3);
}

namespace {
// The bar after n hits of 0.0606, each added in double and kept as a float.
float barAfter(int n) {
    float p = 0;
    for (int i = 0; i < n; ++i) p = static_cast<float>(static_cast<double>(p) + 0.0606);
    return p;
}
int opacitySum(School_Boy_View& s, int last) {
    int sum = 0;
    for (int i = 1; i <= last; ++i) sum += s.FoamSprites[i]->opacity();
    return sum;
}
}  // namespace

TEST_F(SchoolBoyTest, FoamAndShowerEachEndAfter1634CountedHits) {
    EXPECT_LE(barAfter(1633), 99.f);
    EXPECT_GT(barAfter(1634), 99.f);
    PlayUpTo(29);
    zvtest::press(v->SpongePanel->position());
    EXPECT_AT(v->ProgressPanel, 725, 612, 0);
    // Patches 1 to 32 foamed full: 50 hits each (0 to 250), then they count no more.
    for (int round = 0; round < 60; ++round)
        for (int i = 1; i <= 32; ++i) zvtest::move(v->FoamSprites[i]->position());
    EXPECT_EQ(opacitySum(*v, 32), 32 * 250);
    EXPECT_EQ(v->RubProgress->percentage(), barAfter(1600));
    // Patch 33 stands alone at its right edge: one hit a move.
    const Vec2 alone{690, 191};
    for (int n = 0; n < 34; ++n) zvtest::move(alone);
    EXPECT_EQ(v->ToolState, 30);
    EXPECT_EQ(v->FoamSprites[33]->opacity(), 170);
    EXPECT_EQ(v->RubProgress->percentage(), barAfter(1634));
    zvtest::move(alone);   // the first test that does not count: the end, wherever the finger is
    EXPECT_EQ(v->ToolState, 31);
    EXPECT_EQ(v->RubProgress->percentage(), 100.f);
    for (int i = 1; i <= 33; ++i) EXPECT_EQ(v->FoamSprites[i]->opacity(), 255) << i;
    zvtest::release(alone);
    WaitReady(31);

    zvtest::press(v->ShowerPanel->position());
    EXPECT_TRUE(eng::audio().isFilePlaying("shower.mp3"));
    zvtest::move({10, 128});   // patch 29 from inside the canvas: the spray point is 139 right, 72 up
    EXPECT_AT(v->HeldShower, 85, 178, 0);
    EXPECT_AT(v->FingerCollider, 149, 200, 0);
    EXPECT_EQ(v->FoamSprites[29]->opacity(), 250);
    for (int round = 0; round < 60; ++round)
        for (int i = 1; i <= 32; ++i) {
            Vec2 at = v->FoamSprites[i]->position() - Vec2{139, 72};
            if (at.x < 10) at.x = 10;
            zvtest::move(at);
        }
    EXPECT_EQ(opacitySum(*v, 32), 32 * 5);   // 255 down to 5: 50 hits each
    EXPECT_EQ(v->RubProgress->percentage(), barAfter(1600));
    for (int n = 0; n < 34; ++n) zvtest::move(alone - Vec2{139, 72});
    EXPECT_EQ(v->ToolState, 32);
    EXPECT_EQ(v->FoamSprites[33]->opacity(), 85);
    zvtest::move(alone - Vec2{139, 72});
    EXPECT_EQ(v->ToolState, 33);
    for (int i = 1; i <= 33; ++i) EXPECT_EQ(v->FoamSprites[i]->opacity(), 0) << i;
    EXPECT_EQ(v->ZombieSkeleton->findSlot("14.after_shower")->color.a, 1.f);
    EXPECT_FALSE(eng::audio().isFilePlaying("shower.mp3"));
    zvtest::release({384, 300});
}

TEST_F(SchoolBoyTest, ShowerSlotGrowsBySmallStepsInDouble) {
    PlayUpTo(31);
    zvtest::press(v->ShowerPanel->position());
    for (int n = 0; n < 10; ++n) zvtest::move(v->FoamSprites[10]->position() - Vec2{139, 72});
    double slot = 0;
    for (int n = 0; n < 10; ++n) slot = static_cast<float>(slot + 0.000606);
    // Patch 10 overlaps its neighbours: every patch under the spray point counts once a move.
    EXPECT_GE(v->ZombieSkeleton->findSlot("14.after_shower")->color.a, static_cast<float>(slot));
    EXPECT_EQ(v->FoamSprites[10]->opacity(), 205);
}

TEST_F(SchoolBoyTest, FaceSpongeShowsTheSkinParticleOnlyOverTheFaceAndCounts496Moves) {
    PlayUpTo(33);
    zvtest::press(v->SpongePanel->position());
    zvtest::move(v->FaceHitArea->position());
    EXPECT_TRUE(v->SkinParticle->isVisible());
    zvtest::move({700, 100});
    EXPECT_FALSE(v->SkinParticle->isVisible());
    int n = 1;
    while (v->ToolState == 34 && n < 600) {
        zvtest::move(v->FaceHitArea->position() + Vec2{static_cast<float>(n % 2), 0});
        ++n;
    }
    EXPECT_EQ(n, 496);
    EXPECT_FALSE(v->SkinParticle->isVisible());
    EXPECT_EQ(v->ZombieSkeleton->findSlot("15.after_sponge")->color.a, 1.f);
    zvtest::release({384, 300});
    WaitReady(35);
    zvtest::press(v->ShowerPanel->position());
    n = 0;
    while (v->ToolState == 36 && n < 600) {
        zvtest::move(v->FaceHitArea->position() - Vec2{139, 72});
        ++n;
    }
    EXPECT_EQ(n, 496);
    EXPECT_EQ(v->ZombieSkeleton->findSlot("14.after_wash_skull_up")->color.a, 1.f);
    EXPECT_EQ(v->ZombieSkeleton->findSlot("14.after_wash_skull_under")->color.a, 1.f);
    EXPECT_EQ(v->ZombieSkeleton->findSlot("14.after_shower")->color.a, 0.f);
    EXPECT_EQ(v->ZombieSkeleton->findSlot("15.after_sponge")->color.a, 0.f);
    zvtest::release({384, 300});
}

TEST_F(SchoolBoyTest, EitherEyeballFitsEitherSocketAndTheSecondTurnsTheSkull) {
    PlayUpTo(37);
    // The second eyeball into the left socket first.
    zvtest::press(v->EyeBall[2]->position());
    EXPECT_EQ(v->SelectedIndex, 2);
    EXPECT_EQ(v->EyeBall[2]->texture(), "eye_ball_2_t_sb.png");
    EXPECT_EQ(v->EyeBall[2]->globalZ(), 1.f);
    zvtest::move(v->FittedEye[1]->position() - Vec2{0, 50});
    EXPECT_EQ(v->ToolState, 39);
    EXPECT_EQ(v->FittedEye[1]->opacity(), 254);
    EXPECT_EQ(v->EyeHitCount, 1);
    zvtest::release(v->FittedEye[1]->position());   // after the drop: nothing
    EXPECT_EQ(v->ToolState, 39);
    frames(30);
    EXPECT_TRUE(v->FittedEye[1]->isVisible());
    frames(6);
    EXPECT_EQ(v->ToolState, 37);
    EXPECT_AT(v->HintHand, 450, 60, 1e-3);
    // A released eyeball goes back to the box with its tray picture.
    zvtest::press(v->EyeBall[1]->position());
    zvtest::move({700, 900});
    zvtest::release({700, 900});
    frames(30);
    EXPECT_EQ(v->EyeBall[1]->texture(), "eyeball_panel_1_t_sb.png");
    EXPECT_EQ(v->EyeBall[1]->globalZ(), 0.f);
    // The filled socket takes no other eyeball.
    zvtest::press(v->EyeBall[1]->position());
    zvtest::move(v->FittedEye[1]->position() - Vec2{0, 50});
    EXPECT_EQ(v->ToolState, 38);
    zvtest::move(v->FittedEye[2]->position() - Vec2{0, 50});
    EXPECT_EQ(v->ToolState, 39);
    EXPECT_EQ(v->EyeHitCount, 3);
    zvtest::release(v->FittedEye[2]->position());
    const size_t mark = HistoryMark();
    frames(36);
    EXPECT_FALSE(v->FittedEye[1]->isVisible());
    EXPECT_EQ(v->ZombieSkeleton->findSlot("left_eyeball")->color.a, 1.f);
    EXPECT_EQ(v->ZombieSkeleton->animation(0), "skull_animation");
    EXPECT_TRUE(Played("tool_back.mp3", mark));
    frames(389 - 36);   // flash 4 at 5.6 s, the kitchen with the plate 0.9 s into it
    EXPECT_FALSE(v->MixPlate->isVisible());
    frames(1);
    EXPECT_TRUE(v->KitchenLayer->isVisible());
    EXPECT_TRUE(v->MixPlate->isVisible());
    EXPECT_TRUE(v->PlateFlour->isVisible());
    frames(36);   // 7.1 s
    EXPECT_TRUE(Played("tool_come.mp3", mark));
    EXPECT_EQ(v->ToolState, 39);
}
