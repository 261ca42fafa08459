// Level 7 set-up: the preloads, every node where the stages expect it, the draw order, the
// characters, and the listeners that must do nothing.
#include <cmath>

#include "app/design.h"
#include "hud/coin_panal.h"
#include "levels_vampire/vampire_fixture.h"

using eng::Vec2;
using V = Vampire_Ghost_View;

// Order and count are checked apart. The list holds 17 names and the call counter must also read
// 17, so an extra preload call fails here even if the list of names still matches.
TEST_F(VampireTest, SetUpPreloadsTheLevelsSoundsInOrder) {
    const std::vector<std::string> want = {
        "add_powder.mp3", "ZQ_cut.mp3", "QJ_cotton_rub.mp3", "brushing_teeth.mp3", "spray_sd.mp3", "scaler_Dentist.mp3",
        "dentistDrill1.mp3", "syringe_injects.mp3", "Vampire Angry.mp3", "horror_coffin.mp3", "hammer.mp3",
        "CameraShutter.mp3", "bowl_mix_new_copy.mp3", "comb.mp3", "drop.mp3", "squeeze_cream.mp3", "liquid_pour_Short.mp3"};
    EXPECT_EQ(eng::audio().preloaded(), want);
    EXPECT_EQ(eng::audio().preloadCalls(), 17);
}

// One table drives the whole check, so a new node needs only a new row. Waiting tools stand a
// screen or more to the side and stay visible: the dropper starts at x 1579 and works from 579,
// and the oil thumb waits at -826 while the hidden oil bottle sits at 174. With a design width of
// 768, both waiting places are out of view.
TEST_F(VampireTest, EveryNodeStartsWhereTheStagesExpectIt) {
    // A row holds the full expected state of one node. The bubble row passes the node's own
    // position as the expected one, so it checks image, parent, order and opacity but pins no
    // place.
    struct Row {
        const char* what;
        eng::Node* node;
        const char* image;
        eng::Node* parent;
        Vec2 at;
        int z;
        bool visible;
        // Nodes start unseen in two ways that the stages undo differently. Hidden ones have
        // visible false and opacity 255, so showing them is enough; the cavities, cut fangs,
        // bubbles and the white flash have visible true and opacity 0, so they have to be faded
        // in.
        int opacity;
    };
    // The level view is held as a plain node, so one column can name either the level or the
    // mixing bowl as parent. Rows under the bowl give positions in the bowl's own space, which is
    // why their numbers are small.
    eng::Node* const L = v;
    const Row rows[] = {
        {"room", v->RoomBackground, "Vampire_BG_dorvu.png", L, {384, 512}, 0, true, 255},
        {"graveyard", v->GraveyardBackground, "Graveyard_BG_dorvu.png", L, {384, 512}, 0, true, 255},
        {"hammer", v->HammerThumb, "Hammer_thumb_dorvu.png", L, {1579, 100}, 0, true, 255},
        {"lid box", v->LidBox, "CloseNormal.png", L, {384, 512}, 10, false, 255},
        {"cross", v->CrossThumb, "Cross_Thumb_dorvu.png", L, {1579, 85}, 0, true, 255},
        {"injection thumb", v->InjectionThumb, "V_injection_thumb_dorvu.png", L, {1579, 85}, 0, true, 255},
        {"injection syringe", v->InjectionSyringe, "V_injection_use_1_dorvu.png", L, {579, 100}, 0, false, 255},
        {"eye drop 1", v->EyeDrop[1], "Eye_Drop.png", L, {343, 699}, 0, false, 255},
        {"eye drop 2", v->EyeDrop[2], "Eye_Drop.png", L, {441, 697}, 0, false, 255},
        {"eye box 1", v->EyeBox[1], "CloseNormal.png", L, {339, 674}, 0, false, 255},
        {"eye box 2", v->EyeBox[2], "CloseNormal.png", L, {439, 670}, 0, false, 255},
        {"dropper", v->EyeDropper, "Eye_droper_1.png", L, {1579, 100}, 0, true, 255},
        {"hair gel thumb", v->HairGelThumb, "Hair_gel_thumb_dorvu.png", L, {1579, 85}, 0, true, 255},
        {"hair gel tube", v->HairGelTube, "Hair_gel_1_dorvu.png", L, {579, 85}, 0, false, 255},
        {"comb thumb", v->CombThumb, "Comb_thumb_dorvu.png", L, {1579, 85}, 0, true, 255},
        {"comb", v->CombTool, "Comb_use_dorvu.png", L, {396, 822}, 0, false, 255},
        {"teeth screen", v->TeethScreen, "Teeth_Screen_BG_dorvu.png", L, {384, 512}, 0, false, 255},
        {"teeth", v->TeethRow, "Yellow_teeth_dorvu.png", L, {410, 512}, 0, false, 255},
        {"fang 1", v->FangSprites[1], "Yellow_teeth_use1_dorvu.png", L, {635, 541}, 0, false, 255},
        {"fang 4", v->FangSprites[4], "Yellow_teeth_use4_dorvu.png", L, {261, 471}, 0, false, 255},
        {"cavity 1", v->CavitySprites[1], "Cavity_1_dorvu.png", L, {566, 594}, 0, true, 0},
        {"cavity 5", v->CavitySprites[5], "Cavity_5_dorvu.png", L, {321, 442}, 0, true, 0},
        {"upper lip", v->UpperLip, "Up_side_Lips_dorvu.png", L, {386, 506}, 0, false, 255},
        {"lower lip", v->LowerLip, "Down_side_Lips_dorvu.png", L, {386, 502}, 0, false, 255},
        {"handpiece", v->Handpiece, "Handpiece_use_1_dorvu.png", L, {1660, 242}, 0, true, 255},
        {"bubble", v->Bubbles[0], "bubbles_QZ.png", L, v->Bubbles[0]->position(), 0, true, 0},
        {"toothbrush", v->Toothbrush, "Toothbrush_use_1_dorvu.png", L, {1660, 242}, 0, true, 255},
        {"water spray", v->WaterSpray, "Water_spray_use_dorvu.png", L, {1660, 242}, 0, true, 255},
        {"cut fang 3", v->CutFangSprites[3], "Teeth_cut_3_dorvu.png", L, {557, 458}, 0, true, 0},
        {"cutter", v->ToothCutter, "Tooth_cutter_use_1_dorvu.png", L, {1660, 242}, 0, true, 255},
        {"shaped fang 2", v->ShapedFangSprites[2], "Teeth_shape_2_dorvu.png", L, {173, 567}, 0, true, 0},
        {"shaper", v->ToothShaper, "Tooth_shaper_use_1_dorvu.png", L, {1660, 242}, 0, true, 255},
        {"right ear box", v->RightEarBox, "CloseNormal.png", L, {506, 690}, 0, false, 255},
        {"left ear box", v->LeftEarBox, "CloseNormal.png", L, {272, 709}, 0, false, 255},
        {"scalpel", v->Scalpel, "Scalpel_use_dorvu.png", L, {1660, 262}, 0, true, 255},
        {"cotton", v->Cotton, "Cotton_1_dorvu.png", L, {1660, 150}, 0, true, 255},
        {"wooden sheet", v->WoodenSheet, "Wooden_sheet_dorvu.png", L, {226, 227}, 0, false, 255},
        {"new left ear", v->NewLeftEar, "Left_ear_1_dorvu.png", L, {166, 250}, 0, false, 255},
        {"new right ear", v->NewRightEar, "right_ear_1_dorvu.png", L, {281, 250}, 0, false, 255},
        {"bowl", v->MixBowl, "Bowl_back_dorvu.png", L, {601, 317}, 0, false, 255},
        {"bowl t powder", v->BowlTPowder, "Bowl_t_powder_dorvu.png", v->MixBowl, {134, 112}, 0, true, 255},
        {"bowl v powder", v->BowlVPowder, "Bowl_v_powder_dorvu.png", v->MixBowl, {154, 112}, 0, true, 255},
        {"bowl oil", v->BowlOil, "Bowl_oil_dorvu.png", v->MixBowl, {134, 127}, 0, true, 255},
        {"bowl mix", v->BowlMix, "Bowl_mix_1_dorvu.png", v->MixBowl, {138, 127}, 0, false, 255},
        {"spoon", v->Spoon, "Spoon_1_dorvu.png", L, {603, 155}, 0, false, 255},
        {"bowl rim", v->BowlRim, "Bowl_up_dorvu.png", v->MixBowl, {145, 109}, 0, false, 255},
        {"spoon thumb", v->SpoonThumb, "Spoon_thumb_dorvu.png", L, {603, 155}, 0, false, 255},
        {"t powder jar", v->TPowderJar, "T_powder_back_dorvu.png", L, {-826, 498}, 0, true, 255},
        {"v powder jar", v->VPowderJar, "V_powder_down_dorvu.png", L, {-826, 498}, 0, true, 255},
        {"oil thumb", v->OilThumb, "Oil_thumb_dorvu.png", L, {-826, 498}, 0, true, 255},
        {"oil bottle", v->OilBottle, "Oil_use_1_dorvu.png", L, {174, 498}, 0, false, 255},
        {"pouring bowl", v->PouringBowl, "Bowl_2_dorvu.png", L, {307, 373}, 0, false, 255},
        {"bottle back", v->BottleBack, "A_bottle_back_dorvu.png", L, {1636, 184}, 0, true, 255},
        {"bottle syringe", v->BottleSyringe, "Bottle_injection_1_dorvu.png", L, {634, 368}, 0, false, 255},
        {"bottle front", v->BottleFront, "A_bottle_up_dorvu.png", L, {1636, 184}, 0, true, 255},
        {"empty syringe", v->EmptySyringe, "Bottle_injection_1_dorvu.png", L, {1578, 39}, 0, true, 255},
        {"face syringe", v->FaceSyringe, "Face_injection_1_dorvu.png", L, {634, 368}, 0, false, 255},
        {"camera", v->CameraThumb, "Camera_thumb_dorvu.png", L, {1578, 100}, 0, true, 255},
        {"front view", v->FrontView, "Vampire_front_view_blur_dorvu.png", L, {384, 512}, 0, false, 255},
        {"camera frame", v->CameraFrame, "Camera_Frame_dorvu.png", L, {384, 512}, 0, false, 255},
        {"focus frame", v->FocusFrame, "Camera_frame_focus_dorvu.png", L, {384, 512}, 0, false, 255},
        {"shutter", v->ShutterButton, "Camera_click_button_dorvu.png", L, {373, 67}, 0, false, 255},
        {"progress panel", v->ProgressPanel, "Progresbar_back_dorvu.png", L, {36, 527}, 1, false, 255},
        {"hint hand", v->HintHand, "hand_pointer.png", L, {265, 37}, 10, false, 255},
        {"white flash", v->WhiteFlash, "QZ_White_Screen.png", L, {384, 512}, 100, true, 0},
        {"fang arrow 2", v->FangArrows[2], "Round_Arrow_1_QZ.png", L, {173, 547}, 10, false, 255},
        {"cavity arrow 4", v->CavityArrows[4], "Round_Arrow_1_QZ.png", L, {526, 451}, 10, false, 255},
        {"injection indicator", v->InjectionIndicator, "indicator.png", L, {589, 517}, 10, false, 255},
        {"finger collider", v->FingerCollider, "CloseNormal.png", L, {523, 563}, 10, false, 255},
        {"injection box", v->InjectionBox, "CloseNormal.png", L, {491, 510}, 10, false, 255},
    };
    // A failed EXPECT lets the loop go on, so one run reports the differences of many rows. The
    // trace puts the row's name in each message, since the line number would be the same for all
    // of them.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto* s = dynamic_cast<eng::Sprite*>(r.node);
        // The lines below dereference the cast, so a node that is null or not a sprite ends the
        // test here, and the rows after it are not checked.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->texture(), r.image);
        EXPECT_EQ(s->parent(), r.parent);
        EXPECT_AT(s, r.at.x, r.at.y);
        EXPECT_EQ(s->localZ(), r.z);
        EXPECT_EQ(s->isVisible(), r.visible);
        EXPECT_EQ(s->opacity(), r.opacity);
    }
    // Scales and turns that the stages rely on.
    EXPECT_FLOAT_EQ(v->LidBox->scale(), 7);
    // This is only the starting size. The stages resize the collider when a tool is picked up: 4
    // by 16 for the cross, 3 for the hair gel and the comb, and 2 again for the hammer.
    EXPECT_FLOAT_EQ(v->FingerCollider->scale(), 2);
    EXPECT_FLOAT_EQ(v->InjectionBox->scaleX(), 2);
    EXPECT_FLOAT_EQ(v->InjectionBox->scaleY(), 2);
    EXPECT_FLOAT_EQ(v->EyeDrop[1]->scale(), 0.7f);
    EXPECT_FLOAT_EQ(v->RightEarBox->scaleY(), 2.5f);
    EXPECT_FLOAT_EQ(v->Spoon->scale(), 0.8f);
    // The table has this powder visible at full opacity; the zero scale is what keeps the bowl
    // looking empty until the powder is added.
    EXPECT_FLOAT_EQ(v->BowlTPowder->scale(), 0);
    EXPECT_FLOAT_EQ(v->EmptySyringe->rotation(), 90);
    EXPECT_FLOAT_EQ(v->FaceSyringe->rotation(), 45);
    // This is set besides the local z of 100 in the table, and both values have to hold.
    EXPECT_FLOAT_EQ(v->WhiteFlash->globalZ(), 3);
    // The anchor is centred and near the top of the picture, so the hand's position names a point
    // close to its upper edge and the rest of the image hangs below the spot it shows.
    EXPECT_EQ(v->HintHand->anchorPoint(), (Vec2{0.5f, 0.9f}));
    EXPECT_EQ(v->RubProgress->parent(), v->ProgressPanel);
    // A midpoint on the bottom edge together with a change rate in y only makes the bar grow
    // upward from the bottom at full width. Changing one of the two without the other gives a
    // different fill.
    EXPECT_EQ(v->RubProgress->midpoint(), (Vec2{0.5f, 0}));
    EXPECT_EQ(v->RubProgress->barChangeRate(), (Vec2{0, 1}));
    EXPECT_FLOAT_EQ(v->RubProgress->percentage(), 0);
    // The particles: the smoke emits without end, the shower is mirrored and hidden, the rest wait.
    EXPECT_TRUE(v->SmokeParticle->isActive());
    EXPECT_FLOAT_EQ(v->SmokeParticle->duration(), -1);
    EXPECT_EQ(v->DrillParticle->parent(), v->Handpiece);
    EXPECT_EQ(v->ShowerParticle->parent(), v->WaterSpray);
    EXPECT_FLOAT_EQ(v->ShowerParticle->scaleX(), -1);
    EXPECT_FALSE(v->ShowerParticle->isVisible());
    // These four are effects for single moments, so they must exist after set-up but not be
    // emitting. The message prints the particle's file, as the loop has no trace of its own.
    for (eng::ParticleSystem* p : {v->DrillParticle, v->YellowSprayParticle, v->TeethBreakParticle, v->CameraFlashParticle})
        EXPECT_FALSE(p->isActive()) << p->file();
    EXPECT_EQ(v->TPowderJar->children().size(), 2u);
    EXPECT_EQ(v->VPowderJar->children().size(), 2u);
    // Members the stages count on.
    EXPECT_EQ(v->TouchLock, 1);
    // Set-up ends locked and in state 0. The first playable state comes with time, not with a
    // touch: six seconds into the level the last test of this file finds state 1 and the lock at
    // 0.
    EXPECT_EQ(v->ToolState, 0);
}

// Nodes of equal z draw in the order they were added, so the order of creation is part of the
// picture. Room and graveyard are both visible at (384, 512), and the graveyard hides the room
// only because it comes later; stage four reveals the room by hiding the graveyard.
TEST_F(VampireTest, TheFirstNodesOfTheSceneDrawInSetUpOrder) {
    std::vector<eng::Node*> zeroes;
    // Nodes with another z, such as the lid box at 10, are skipped, because their place among the
    // children has no bearing on the order within z 0.
    for (eng::Node* c : v->children())
        if (c->localZ() == 0) zeroes.push_back(c);
    const std::vector<eng::Node*> want = {v->RoomBackground, v->GraveyardBackground, v->CoffinSkeleton, v->SmokeParticle,
                                          v->HammerThumb,    v->CrossThumb,          v->VampireSkeleton, v->ManSkeleton,
                                          v->InjectionThumb, v->InjectionSyringe,    v->EyeDrop[1],      v->EyeDrop[2],
                                          v->EyeBox[1],      v->EyeBox[2],           v->EyeDropper};
    // The list names only the first 15 nodes, and more may follow them. The size is asserted first
    // because the loop indexes by the expected list and would otherwise run past a shorter one.
    ASSERT_GE(zeroes.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(zeroes[i], want[i]) << i;
    // The coin panel sits at z 10 in its global.
    ASSERT_NE(coin_Vampire_Ghost_View, nullptr);
    EXPECT_EQ(coin_Vampire_Ghost_View->parent(), v);
    EXPECT_EQ(coin_Vampire_Ghost_View->localZ(), 10);
}

// The vampire and the man are loaded, looping and slowed to 0.8 from the start, though hidden.
// Stage four relies on this: it shows the vampire and finds it already on "ghost2".
TEST_F(VampireTest, TheCharactersStartOnTheirAnimationsAndSlots) {
    struct Skel {
        eng::SkeletonNode* node;
        const char* file;
        Vec2 at;
        const char* animation;
        bool visible;
    };
    for (const Skel& s : {Skel{v->CoffinSkeleton, "coffin_box.json", {369, 98}, "coffin_vibret", true},
                          Skel{v->VampireSkeleton, "Vampire_surgery.json", {405, 0}, "ghost2", false},
                          Skel{v->ManSkeleton, "man.json", {390, 0}, "normal", false}}) {
        SCOPED_TRACE(s.file);
        EXPECT_EQ(s.node->file(), s.file);
        EXPECT_AT(s.node, s.at.x, s.at.y);
        EXPECT_EQ(s.node->animation(0), s.animation);
        EXPECT_TRUE(s.node->isLooping(0));
        EXPECT_FLOAT_EQ(s.node->timeScale(), 0.8f);
        EXPECT_EQ(s.node->isVisible(), s.visible);
    }
    // One skeleton carries both looks, and a stage changes the look by swapping slot alphas. This
    // list is the treated look plus passing effects, all transparent at first; the next list is
    // the untreated look, all opaque. Treating the left eye, for instance, takes c_left_Eyeball
    // from 0 to 1 and red_Left_eyeball from 1 to 0.
    for (const char* slot : {"c_Eye_white", "c_left_Eyeball", "c_right_eyeball", "c_Left_ear", "c_Right_ear", "C_hair",
                             "clean_Mouth", "Hair_gel_cream", "Blood_1", "Blood_2"})
        EXPECT_FLOAT_EQ(v->VampireSkeleton->findSlot(slot)->color.a, 0) << slot;
    for (const char* slot : {"red_Left_eyeball", "red_Right_eyeball", "dirty_hair", "V_Left_ear", "V_Right_ear"})
        EXPECT_FLOAT_EQ(v->VampireSkeleton->findSlot(slot)->color.a, 1) << slot;
    // The closed coffin is built from slots too. Stage two clears the chains and locks, and stage
    // three clears "Dhakkan", so all five must begin opaque.
    for (const char* slot : {"Dhakkan", "Chain_1", "Chain_2", "Lock_1", "Lock_2"})
        EXPECT_FLOAT_EQ(v->CoffinSkeleton->findSlot(slot)->color.a, 1) << slot;
    EXPECT_EQ(eng::SkeletonNode::unknownNames(), std::vector<std::string>{});
}

// The voice needs both conditions: level number 7 and common7 still 0. The two runs break one
// condition each, so neither can cover for the other.
TEST_F(VampireTest, TheIntroVoiceLoopsOnlyWhileItHasNotBeenSilenced) {
    EXPECT_EQ(eng::audio().fileOf(GhostGirlSD), "horror_coffin.mp3");
    EXPECT_TRUE(eng::audio().isLooping(GhostGirlSD));
    // Opened with another level number, or after the lid was tapped once, it stays silent.
    for (int run = 0; run < 2; ++run) {
        zvtest::freshLaunch();
        // The globals have to be set after the fresh launch and before the scene is made, since
        // the voice is decided as the level opens. The comma keeps both assignments inside the
        // else; as two statements without braces, common7 would become 1 in the first run as well.
        if (run == 0) LEVEL_NO = 6;
        else LEVEL_NO = 7, common7 = 1;
        zvtest::show(V::createScene());
        // The check goes by file name and not by GhostGirlSD, because no voice is started here and
        // the id would say nothing about a new one.
        EXPECT_FALSE(eng::audio().isFilePlaying("horror_coffin.mp3")) << run;
    }
}

TEST_F(VampireTest, KeysAndRewardCallbacksChangeNothing) {
    // Six seconds bring the level to its first playable state with touches unlocked. Earlier, the
    // lock alone could hide a key or callback that does have an effect.
    zvtest::seconds(6);
    ASSERT_EQ(v->ToolState, 1);
    for (eng::KeyCode k : {eng::KeyCode::Back, eng::KeyCode::Menu, eng::KeyCode::Escape, eng::KeyCode::Other}) {
        eng::director().keyPressed(k);
        eng::director().keyReleased(k);
    }
    // The callbacks are called through the listener interface, the way a sender that knows nothing
    // of the level would reach them.
    MorvaneRewardListener& listener = *v;
    listener.onRewardAdLoaded();
    listener.onRewardAdFailedToLoad();
    listener.onUserEarnedReward();
    // Two frames give a scene change or action queued by a key or callback the chance to run
    // before the state is compared.
    zvtest::frames(2);
    EXPECT_EQ(eng::director().runningScene(), scene);
    EXPECT_EQ(v->ToolState, 1);
    EXPECT_EQ(v->TouchLock, 0);
}
