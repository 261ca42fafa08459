// Level 5 set-up: members, skeletons, draw order, labels, the kitchen's jumping eyes, the ghost
// voice, the gate before the first tray, the back key and a scene without its coin panel.
#include <algorithm>

#include "hud/coin_panal.h"
#include "levels_school_boy/school_boy_fixture.h"

using eng::Vec2;
using zvtest::frames;

// Checked right after the launch, before a frame has run. TouchLock is 100 until the first tray
// has arrived, 0 when touches are taken and 1 while a tool is held or a step plays out.
TEST_F(SchoolBoyTest, SetUpLeavesTheSharedMembersInTheirFirstState) {
    EXPECT_EQ(v->ToolState, 0);
    EXPECT_EQ(v->TouchLock, 100);
    // The hand is out of sight in three ways: scale 0, opacity 0 and a place far outside the 768 x
    // 1024 canvas. A pick parks it there again.
    EXPECT_EQ(v->HintHand->scaleX(), 0.f);
    EXPECT_EQ(v->HintHand->scaleY(), 0.f);
    EXPECT_EQ(v->HintHand->opacity(), 0);
    EXPECT_AT(v->HintHand, 10000, 10000, 0);
    EXPECT_AT(v->FingerCollider, 10000, 10000, 0);
    EXPECT_AT(v->FaceHitArea, 380, 633, 0);
    EXPECT_EQ(v->FaceHitArea->scaleX(), 12.f);
    EXPECT_EQ(v->FaceHitArea->scaleY(), 15.f);
    for (eng::Node* n : {(eng::Node*)v->FingerCollider, (eng::Node*)v->FaceHitArea, (eng::Node*)v->SoundGateNode, (eng::Node*)v->HintHand})
        EXPECT_EQ(n->localZ(), 100);
    // x 1225 lies to the right of the 768 wide canvas, so both panels start out of view. Midpoint
    // (1, 0) with change rate (0, 1) makes the bar fill from the bottom up at full width: 50
    // percent shows the lower half.
    for (auto [panel, bar] : {std::pair{v->ProgressPanel, v->RubProgress}, std::pair{v->KitchenProgressPanel, v->KitchenRubProgress}}) {
        EXPECT_AT(panel, 1225, 612, 0);
        EXPECT_AT(bar, 25, 180, 0);
        EXPECT_EQ(bar->parent(), panel);
        EXPECT_EQ(bar->type(), eng::ProgressType::Bar);
        EXPECT_EQ(bar->midpoint(), (Vec2{1, 0}));
        EXPECT_EQ(bar->barChangeRate(), (Vec2{0, 1}));
        EXPECT_EQ(bar->percentage(), 0.f);
    }
    ASSERT_NE(coin_panal_School_Boy_View, nullptr);
    EXPECT_EQ(coin_panal_School_Boy_View->parent(), v);
    EXPECT_EQ(coin_panal_School_Boy_View->localZ(), 10);
    EXPECT_FALSE(v->KitchenLayer->isVisible());
    EXPECT_EQ(v->KitchenLayer->scale(), 1.f);
    EXPECT_AT(v->KitchenLayer, 0, 0, 0);
    EXPECT_EQ(v->WhiteFlash->opacity(), 0);
}

// A slot is hidden by an alpha of 0 in its colour, so the parts for later steps are in the
// skeleton from the start. Time scale 0.5 plays the animations at half speed.
TEST_F(SchoolBoyTest, SkeletonsStartWithTheirAnimationsAndHiddenSlots) {
    eng::SkeletonNode* z = v->ZombieSkeleton;
    EXPECT_AT(z, 384, 0, 0);
    EXPECT_EQ(z->timeScale(), 0.5f);
    EXPECT_TRUE(z->isVisible());
    EXPECT_EQ(z->animation(0), "before_vaccine_animation");
    EXPECT_TRUE(z->isLooping(0));
    for (const char* a : {"before_vaccine_animation", "normal_animation", "vibration_animation", "sock_animation", "skull_animation"})
        EXPECT_TRUE(z->hasAnimation(a)) << a;
    const char* hidden[] = {"eye_blink", "3.xray_face", "10.cream_paste_2", "10.cream_paste_1", "14.after_shower",
                            "15.after_sponge", "11.after_machine_cream", "14.after_wash_skull_under", "14.after_wash_skull_up",
                            "right_eye_ball_back_part", "right_eyeball", "left_eye_ball_back_part", "left_eyeball",
                            "2.x-ray_insects", "2.x-ray_insects2", "2.x-ray_insects3", "2.x-ray_insects4",
                            "3.after_x-ray_insects", "3.after_x-ray_insects2", "3.after_x-ray_insects3",
                            "3.after_x-ray_insects4", "4.burn_insects", "4.burn_insects2", "4.burn_insects3", "4.burn_insects4"};
    for (const char* s : hidden) {
        ASSERT_TRUE(z->hasSlot(s)) << s;
        EXPECT_EQ(z->findSlot(s)->color.a, 0.f) << s;
    }
    for (const char* s : {"1.normal_insects", "1.normal_insects2", "1.normal_insects3", "1.normal_insects4", "body"})
        EXPECT_EQ(z->findSlot(s)->color.a, 1.f) << s;
    // The names above cover 30 of the 47 slots; the count also catches a slot added to or lost
    // from the rest of the skeleton data.
    EXPECT_EQ(z->slotNames().size(), 47u);

    eng::SkeletonNode* b = v->BoySkeleton;
    EXPECT_AT(b, 388, 101, 0);
    EXPECT_EQ(b->timeScale(), 0.5f);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->animation(0), "breathing_animation");
    EXPECT_TRUE(b->isLooping(0));
    // These eight and the two visible ones below make up all ten slots of the boy.
    for (const char* s : {"eye_white_part", "eyeball", "face", "eyeblink", "hair_marker_line", "hair",
                          "black_hair_scanner_machine", "blackface_before_scanner_machine"})
        EXPECT_EQ(b->findSlot(s)->color.a, 0.f) << s;
    for (const char* s : {"body", "blackbody_before_scanner_machine"}) EXPECT_EQ(b->findSlot(s)->color.a, 1.f) << s;
    EXPECT_EQ(b->slotNames().size(), 10u);
    EXPECT_EQ(eng::SkeletonNode::unknownNames(), std::vector<std::string>{});
}

// Children with the same localZ are drawn in the order they were added, so a later place in the
// list means nearer to the front. The order vector is a sample of that list, from back to front.
TEST_F(SchoolBoyTest, ZeroLevelNodesDrawInTheSetUpOrderWithTheFlashLast) {
    std::vector<eng::Node*> zero;
    for (eng::Node* c : v->children())
        if (c->localZ() == 0) zero.push_back(c);
    auto at = [&](eng::Node* n) { return std::find(zero.begin(), zero.end(), n) - zero.begin(); };
    std::vector<eng::Node*> order{v->Background, v->ProgressPanel, v->BoySkeleton, v->ZombieSkeleton, v->SkinParticle,
                                  v->CreamSpot[1], v->CreamSpot[2]};
    for (int i = 1; i <= 33; ++i) order.push_back(v->FoamSprites[i]);
    for (eng::Node* n : {(eng::Node*)v->MachineLight, (eng::Node*)v->SocketMarker[1], (eng::Node*)v->Wire[3], (eng::Node*)v->Machine,
                         (eng::Node*)v->MachineButton, (eng::Node*)v->SmallReadoutLabel, (eng::Node*)v->TemperatureLabel,
                         (eng::Node*)v->FaceMask, (eng::Node*)v->ToolTray, (eng::Node*)v->BottleSpot, (eng::Node*)v->XrayLensBack,
                         (eng::Node*)v->XrayClipper, (eng::Node*)v->TweezerUp, (eng::Node*)v->HeldMachine,
                         (eng::Node*)v->SpongePanel, (eng::Node*)v->FittedEye[2], (eng::Node*)v->PastePlatePanel,
                         (eng::Node*)v->ScannerLight, (eng::Node*)v->KitchenLayer, (eng::Node*)v->WhiteFlash})
        order.push_back(n);
    // A node missing from the list gets the index zero.size(), which could pass as drawn last in
    // the comparison below, so this is ruled out first.
    for (size_t i = 0; i < order.size(); ++i) ASSERT_LT(at(order[i]), static_cast<long>(zero.size())) << i;
    for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(at(order[i - 1]), at(order[i])) << "entry " << i;
    EXPECT_EQ(zero.back(), v->WhiteFlash);
    EXPECT_EQ(zero.size(), 120u);   // every step node of the scene layer, the kitchen counted as one
    // The kitchen keeps its own order: bowl back, water, flour, spoon, bowl front, ..., the oven trays.
    const auto& k = v->KitchenLayer->children();
    EXPECT_EQ(k.front(), v->KitchenBackground);
    EXPECT_EQ(k.back(), v->PlateLiquidPanel);
    auto kAt = [&](eng::Node* n) { return std::find(k.begin(), k.end(), n) - k.begin(); };
    // Bowl back, contents, bowl front: this order makes the water, flour and spoon look as if they
    // were inside the bowl.
    std::vector<eng::Node*> kitchen{v->KitchenEye[2], v->KitchenEye[1], v->KitchenProgressPanel, v->MixBowlBack, v->MixWater,
                                    v->MixFlour, v->StirSpoon, v->MixBowlFront, v->MixPlate, v->PlateWater, v->CreamDrop[7],
                                    v->PlateStirSpoon, v->GlycerinPour, v->WaterGlassFull, v->WaterGlass, v->HeldSpoon,
                                    v->OvenBack, v->OvenPlate, v->OvenLiquid, v->OvenSteam, v->OvenDoor, v->OvenButton};
    for (size_t i = 1; i < kitchen.size(); ++i) EXPECT_LT(kAt(kitchen[i - 1]), kAt(kitchen[i])) << "kitchen entry " << i;
    // The x-ray's lens back is the clipper's stencil and is drawn itself as well.
    EXPECT_EQ(v->XrayClipper->stencil(), v->XrayLensBack);
    EXPECT_EQ(v->XrayLensBack->parent(), v);
    // Stencil pixels with an alpha above 0.2 let the canvas through, so its marks show within the
    // lens alone.
    EXPECT_FLOAT_EQ(v->XrayClipper->alphaThreshold(), 0.2f);
    EXPECT_EQ(v->XrayCanvas->parent(), v->XrayClipper);
    EXPECT_EQ(v->XrayCanvas->contentSize(), (eng::Size{768, 1024}));
    EXPECT_TRUE(v->XrayCanvas->marks().empty());
}

TEST_F(SchoolBoyTest, MachineLabelsAreWhiteBoldHiddenSystemFontLabels) {
    // The dot of size 30 sits 14 points above and 9 left of the c, so that the two read as a
    // degree sign.
    struct Row { eng::Label* label; const char* text; float size; Vec2 at; };
    for (Row r : {Row{v->SmallReadoutLabel, "366", 15, {324, 828}}, Row{v->DegreeDotLabel, ".", 30, {268, 905}},
                  Row{v->DegreeCLabel, "c", 20, {277, 891}}, Row{v->TemperatureLabel, "36.6", 20, {241, 881}}}) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(r.label->string(), r.text);
        EXPECT_EQ(r.label->fontFile(), "arial.ttf");
        EXPECT_EQ(r.label->fontSize(), r.size);
        EXPECT_EQ(r.label->textColor(), (eng::Color4B{255, 255, 255, 255}));
        EXPECT_TRUE(r.label->bold());
        EXPECT_FALSE(r.label->isVisible());
        EXPECT_AT(r.label, r.at.x, r.at.y, 0);
    }
}

TEST_F(SchoolBoyTest, RingsTurnEndlessAnimationsRunAndTheKitchenEyesJumpWithTheirOwnDraws) {
    // Six draws at set-up, eye 2 first: wait 1..2 s, height 100..150, rest 1..3 s.
    EXPECT_EQ(eng::randomDraws(), 6u);
    // Seed 1 is what Launch uses by default, so these calls repeat the draws the scene made, in
    // the same order and ranges. A draw added to the set-up before them would shift them all.
    eng::seedRandom(1);
    int draws[3][3];
    for (int eye : {2, 1}) {
        draws[eye][0] = eng::randomInt(1, 2);
        draws[eye][1] = eng::randomInt(100, 150);
        draws[eye][2] = eng::randomInt(1, 3);
    }
    const Vec2 eyeAt[3] = {{}, {75, 497}, {124, 514}};
    for (int eye : {1, 2}) {
        SCOPED_TRACE(eye);
        Launch();
        // The jump lasts 1 s and peaks halfway: a wait of 1 s gives 60 + 30 = 90 frames, and a
        // height of 120 lifts eye 1 from 497 to 617.
        frames(draws[eye][0] * 60 + 30);   // the top of the first jump
        EXPECT_NEAR(v->KitchenEye[eye]->position().y, eyeAt[eye].y + draws[eye][1], 1.0);
        frames(30);
        EXPECT_AT(v->KitchenEye[eye], eyeAt[eye].x, eyeAt[eye].y, 1e-3);
    }
    frames(45);   // 0.75 s of 3 s: a quarter turn, also for the insects' rings
    // The frames since the last launch count as well, and fmod drops the whole turns. With a wait
    // of 2 s for eye 2 they are 120 + 30 + 30 + 45 = 225, or 3.75 s: one turn and a quarter. A
    // seed that draws another wait changes this angle.
    EXPECT_NEAR(std::fmod(v->InjectionRing->rotation(), 360.f), 90.f, 0.5f);
    EXPECT_NEAR(std::fmod(v->RoundIndicator[3]->rotation(), 360.f), 90.f, 0.5f);
    EXPECT_EQ(v->FireButton->runningActionCount(), 1);
    EXPECT_EQ(v->WaterPour->runningActionCount(), 1);
    EXPECT_EQ(v->GlycerinPour->runningActionCount(), 1);
    // A duration of -1 means that the emitter does not stop by itself.
    for (eng::ParticleSystem* p : {v->FireParticle, v->SkinParticle, v->SoapDrops, v->ShowerSpray, v->CreamDrops, v->OvenSteam, v->SprayMist})
        EXPECT_EQ(p->duration(), -1.f) << p->file();
}

// Launch is not used in the loop because common5 has to be set between the fresh launch and
// createScene. It also means v still holds the view from SetUp, so the checks keep to globals and
// the audio.
TEST_F(SchoolBoyTest, GhostVoiceOnlyForLevelFiveWhileNotSilenced) {
    struct Case { int level; int flag; bool plays; };
    for (Case c : {Case{5, 0, true}, Case{5, 1, false}, Case{4, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "LEVEL_NO " << c.level << " common5 " << c.flag);
        zvtest::freshLaunch();
        LEVEL_NO = c.level;
        common5 = c.flag;
        scene = zvtest::show(School_Boy_View::createScene());
        EXPECT_EQ(eng::audio().isFilePlaying("ghost_voice.mp3"), c.plays);
        if (c.plays) {
            EXPECT_EQ(eng::audio().fileOf(GhostGirlSD), "ghost_voice.mp3");
            EXPECT_TRUE(eng::audio().isLooping(GhostGirlSD));
        } else {
            EXPECT_EQ(GhostGirlSD, 0);
        }
    }
}

TEST_F(SchoolBoyTest, NothingIsPickedBeforeTheFirstTrayHasArrived) {
    // 0.5 s delay, 1 s slide, 0.1 s more: the bottle, the first thing picked, waits at (620, 98).
    frames(90);
    // The 90 frames cover the 0.5 s delay and the 1 s slide, so the bottle is already under the
    // finger and it is the closed gate that makes the press fail.
    zvtest::press({620, 98});
    EXPECT_EQ(v->ToolState, 0);
    EXPECT_EQ(v->TouchLock, 100);
    zvtest::release({620, 98});
    // 96 frames or 1.6 s in all: the gate opens 0.1 s after the tray has stopped.
    frames(6);
    EXPECT_EQ(v->TouchLock, 0);
    EXPECT_AT(v->BottleBack, 620, 98, 1e-3);
    EXPECT_AT(v->SyringeThumb, 200, 80, 1e-3);
    const size_t mark = HistoryMark();
    zvtest::press({620, 98});
    EXPECT_EQ(v->ToolState, 1);
    EXPECT_EQ(v->TouchLock, 1);
    EXPECT_TRUE(Played("button_touch.mp3", mark));
    EXPECT_AT(v->HintHand, 10000, 10000, 0);
}

TEST_F(SchoolBoyTest, BackKeyDoesNothing) {
    WaitReady(0);
    eng::director().keyPressed(eng::KeyCode::Back);
    eng::director().keyReleased(eng::KeyCode::Back);
    // Gives a scene change time to show itself, had the key started one.
    frames(10);
    EXPECT_EQ(eng::director().runningScene(), scene);
    EXPECT_EQ(v->ToolState, 0);
    EXPECT_EQ(v->TouchLock, 0);
}

TEST_F(SchoolBoyTest, WithoutItsCoinPanelTheLevelAddsNoneAndItsFinaleStillPlays) {
    // SetUp has already launched a level with the count at 0, so this applies to the second
    // launch; TearDown clears it again.
    coin_panal::failNextSetUps = 1;
    Launch();
    EXPECT_EQ(coin_panal_School_Boy_View, nullptr);
    for (eng::Node* c : v->children()) EXPECT_EQ(dynamic_cast<coin_panal*>(c), nullptr);
    const size_t mark = HistoryMark();
    // Called directly, so that the finale is reached without playing the steps.
    v->ViewCompleteParticle();
    ASSERT_NE(v->FinaleParticle, nullptr);
    EXPECT_EQ(v->FinaleParticle->file(), "View_End.plist");
    // 101 draws it over the hint hand and the other nodes at 100.
    EXPECT_EQ(v->FinaleParticle->localZ(), 101);
    // Unlike the endless emitters this one stops after 2 s; its place (384, 512) is the centre of
    // the canvas.
    EXPECT_EQ(v->FinaleParticle->duration(), 2.f);
    EXPECT_AT(v->FinaleParticle, 384, 512, 0);
    EXPECT_TRUE(Played("cheer.mp3", mark));
}
