// Level 4 set-up: the scene factory, the coin panel and every node in its starting state. The
// node lines follow the order in which the nodes are added, so among nodes of one z the later
// line is drawn on top.
#include "levels/mask_girl/MaskGirlGhost.h"

#include "app/design.h"
#include "app/globals.h"
#include "app/screen_factory.h"
#include "app/touches.h"
#include "hud/view_scale.h"
#include "levels/common/level_setup.h"

using eng::Vec2;

// --- point lists ------------------------------------------------------------------------------

const Vec2 MaskGirlGhost::kSawPath[13] = {
    {349, 642}, {394, 608}, {370, 579}, {417, 563}, {387, 540}, {457, 515}, {428, 493},
    {493, 464}, {449, 443}, {517, 412}, {476, 379}, {553, 353}, {474, 306},
};

// k: the plate worm's place and turn, the face worm's place and turn, where the tweezers grip it.
const MaskGirlGhost::WormRow MaskGirlGhost::kWorms[11] = {
    {},
    {{66, 106}, 20, {409, 643}, -30, {409, 733}},
    {{93, 67}, -20, {428, 614}, -70, {430, 707}},
    {{132, 64}, 25, {292, 397}, -120, {289, 488}},
    {{171, 81}, -25, {297, 362}, 120, {299, 455}},
    {{204, 99}, 30, {277, 420}, 150, {276, 511}},
    {{235, 112}, -30, {476, 483}, -75, {475, 575}},
    {{119, 99}, 30, {463, 621}, -35, {463, 712}},
    {{142, 132}, -35, {452, 445}, -70, {452, 535}},
    {{215, 62}, 35, {381, 622}, -85, {380, 714}},
    {{179, 136}, -40, {443, 469}, 25, {441, 558}},
};

// Entry 0 is a zero placeholder here and in kDropPoint, so a number counted from 1 can be used as
// the index without subtracting; the valid ranges are 1 to 3 and 1 to 2.
const Vec2 MaskGirlGhost::kCreamPoint[4] = {{}, {292, 317}, {473, 392}, {425, 546}};
const Vec2 MaskGirlGhost::kDropPoint[3] = {{}, {401, 658}, {539, 657}};

// Unlike the lists with an empty entry 0, this one uses row 0, as kSawPath does: 14 rows, indexes
// 0 to 13. A change in length must be carried into the declared size and into the starting
// HairPathLeft in init().
const MaskGirlGhost::HairRow MaskGirlGhost::kHairPath[14] = {
    {{343.555f, 319.625f}, -60}, {{301.988f, 330.402f}, -50}, {{267.349f, 369.659f}, -50},
    {{204.999f, 411.995f}, 0},   {{204.999f, 411.995f}, 0},   {{221.811f, 550.877f}, 0},
    {{221.811f, 637.13f}, 20},   {{270.172f, 759.551f}, 80},  {{413.785f, 814.408f}, 130},
    {{468.892f, 785.543f}, 145}, {{527.279f, 646.463f}, 160}, {{619.61f, 529.51f}, 210},
    {{595.335f, 445.218f}, 230}, {{535.32f, 408.286f}, 230},
};

// The outline and the holes of the mask, in marker order (entry 0 unused).
const Vec2 MaskGirlGhost::kDrillPoints[78] = {
    {},
    {312, 624}, {347, 631}, {382, 634}, {415, 631}, {446, 622}, {483, 611}, {507, 593}, {527, 567},
    {539, 538}, {548, 506}, {544, 475}, {521, 452}, {540, 445}, {494, 439}, {467, 433}, {440, 436},
    {406, 439}, {403, 415}, {433, 409}, {452, 383}, {486, 397}, {520, 422}, {461, 413}, {330, 597},
    {340, 568}, {360, 543}, {378, 516}, {379, 483}, {394, 459}, {407, 488}, {408, 518}, {442, 527},
    {479, 531}, {509, 532}, {363, 600}, {374, 568}, {395, 545}, {396, 603}, {431, 595}, {405, 573},
    {462, 587}, {489, 572}, {442, 563}, {421, 548}, {472, 556}, {506, 552}, {333, 327}, {361, 335},
    {392, 337}, {420, 338}, {448, 329}, {362, 307}, {399, 307}, {423, 309}, {230, 433}, {261, 416},
    {231, 399}, {273, 389}, {245, 373}, {271, 353}, {293, 328}, {292, 297}, {265, 322}, {233, 481},
    {262, 459}, {293, 447}, {325, 449}, {347, 475}, {332, 500}, {305, 519}, {274, 525}, {239, 528},
    {246, 558}, {256, 587}, {287, 573}, {278, 552}, {307, 554},
};

namespace {

// The 16 slots shown at set-up and the 29 hidden, each in its order.
const char* const kShownSlots[] = {"Back_Hair", "Body", "Face", "Dark_Eye_2", "Dark_Eye_1", "Lips",
                                   "Lip_Gourd_Lips", "Exra_Blood_2", "Exra_Blood_3", "Exra_Blood_4", "Big_Cut",
                                   "Dark_Parts_1", "Dark_Parts_2", "Exra_Blood_1", "Mask", "Top_Hair"};
// These strings go to SetSlotAlpha as slot names of the ghost skeleton, so their spelling has to
// agree with the skeleton data and not with ordinary English. No name stands in both lists, so the
// two loops in init() can't undo each other.
const char* const kHiddenSlots[] = {"Skin_Smoothing", "Cut_Mask_2", "Cut_Mask_1", "Face_Cream", "Worm_11",
                                    "Worm_10", "Worm_9", "Worm_8", "Worm_6", "Worm_5", "Worm_4", "Worm_3",
                                    "Worm_2", "Worm_1", "Skin_Ton_Face", "Skin_Ton_Body", "New_hair",
                                    "Lens_Left", "Lens_Right", "Liquid_1", "Liquid_2", "Liquid_3", "Bandage_3",
                                    "Bandage_2", "Bandage_1", "Cut_Cream_1", "Cut_Cream_2", "Cut_Cream_3", "drop"};

// Hidden clears the visible flag and nothing else: the node is still created, placed and added,
// and so keeps its place in the draw order for a later step to show.
enum Show { Shown, Hidden };

// Converts a design point to the screen, but then sets it as a position within the parent. That
// fits a parent with no offset of its own, such as the layer or MaskClip; a picture that belongs
// on a tool goes through inside() instead.
eng::Sprite* sprite(eng::Node* parent, const char* file, Vec2 at, Show show = Shown, int z = 0) {
    auto* s = eng::Sprite::create(file);
    s->setPosition(designToScreen(at));
    // A later setScale on the returned sprite replaces this factor and does not multiply it, which
    // is why callers that want another size pass it through designScale again, as in
    // designScale(0.7f).
    s->setScale(designScale(1));
    if (show == Hidden) s->setVisible(false);
    parent->addChild(s, z);
    return s;
}

// A child sprite at the centre of its parent.
eng::Sprite* inside(eng::Node* parent, const char* file, Show show = Shown, int z = 0) {
    auto* s = eng::Sprite::create(file);
    // The centre is read once from the parent's unscaled size: a 100 by 40 parent gives (50, 20).
    // No designScale is applied, since the child already takes on its parent's scale. A parent
    // later given a picture of another size would need its children centred again.
    const eng::Size c = parent->contentSize();
    s->setPosition({c.width / 2, c.height / 2});
    if (show == Hidden) s->setVisible(false);
    parent->addChild(s, z);
    return s;
}

// Creates an effect on the layer or on a tool. With designPoint false, `at` is used unconverted as
// a point in the parent's own space, so the effect travels and turns with the tool; with it true,
// the point is a design point on the layer.
eng::ParticleSystem* particle(eng::Node* parent, const char* file, Vec2 at, Show show, bool endlessGrouped,
                              bool designPoint = true) {
    auto* p = eng::ParticleSystem::create(file);
    p->setPosition(designPoint ? designToScreen(at) : at);
    p->setScale(designScale(1));
    if (endlessGrouped) {
        // A duration of -1 replaces the one from the plist and lets the emitter run without end,
        // so such an effect has to be hidden or stopped by the step that uses it. Grouped keeps
        // the particles already emitted moving with the emitter.
        p->setDuration(-1);
        p->setPositionType(eng::ParticlePositionType::Grouped);
    }
    // Only drawing is switched off here. The system is not stopped, unlike FinaleParticle in
    // init().
    if (show == Hidden) p->setVisible(false);
    parent->addChild(p, 0);
    return p;
}

// A bar that fills upwards: the change rate (0, 1) varies the height alone and the midpoint's y of
// 0 fixes the bottom edge, so 50 percent shows the lower half at full width. It starts empty, and
// the caller must still place it and add it to a parent.
eng::ProgressBar* bar(const char* file) {
    auto* b = eng::ProgressBar::create(eng::Sprite::create(file));
    b->setType(eng::ProgressType::Bar);
    b->setMidpoint({1, 0});
    b->setBarChangeRate({0, 1});
    b->setPercentage(0);
    return b;
}

}  // namespace

eng::Scene* MaskGirlGhost::createScene() { return createSceneWith<MaskGirlGhost>(); }

// The constructor is protected, with LayerAllocator as the friend that may call it, so other code
// gets its instances here or through createScene().
MaskGirlGhost* MaskGirlGhost::create() { return createLayer<MaskGirlGhost>(); }

// Builds the node tree once and fills the member pointers that the step methods work on. It
// returns false, with nothing built, if the base layer fails. The numbered arrays are filled from
// 1, so their entry 0 stays null, and StepBurstParticle is not assigned here. Since order of
// creation is draw order at equal z, moving a line changes what covers what.
bool MaskGirlGhost::init() {
    // 1, 2: the layer, and an empty texture cache on every visit
    if (!eng::Layer::init()) return false;
    // This has to come before the first sprite is created: run later, it would throw out of the
    // cache the textures this level had just loaded.
    eng::textureCache().removeAll();
    eng::textureCache().removeUnused();

    // 3, 4: the coin panel, the closed gate
    addCoinPanel(this, CoinPanal_MaskGirlGhost, 200);
    // The gate is shut while the level is put together; the handlers are attached further down.
    TouchEnabled = 0;
    ToolState = 100000;

    // 5: the shared nodes
    Background = sprite(this, "MGM_BG.png", {384, 512});
    // Waits beyond the left edge until the panel is called in. Its z of 100 keeps it above the
    // step nodes, which are at z 0, including the two full-size tables added later.
    ProgressPanel = sprite(this, "Progresbar_back.png", {-455, 512}, Shown, 100);
    ProgressPanel->setOpacity(255);
    RubProgress = bar("Progresbar_up.png");
    const eng::Size panel = ProgressPanel->contentSize();
    RubProgress->setPosition({panel.width / 2, panel.height / 2});
    // As a child of the panel the bar slides and scales with it, so its position is half the
    // panel's own size and not a design point.
    ProgressPanel->addChild(RubProgress);
    FinaleParticle = eng::ParticleSystem::create("View_End.plist");
    FinaleParticle->setPosition(designToScreen(Vec2{512, 384}));
    FinaleParticle->setScale(designScale(1));
    // Built ahead of time but kept from emitting, so the effect does not play at the start of the
    // level.
    FinaleParticle->stopSystem();
    addChild(FinaleParticle, 100);
    HintHand = sprite(this, "hand_pointer.png", ParkPosition, Shown, 100);
    // The hand is left visible but has scale 0 and opacity 0, so a hint must raise both before
    // anything is seen. The arrow hands below use the visible flag instead.
    HintHand->setScale(0);
    // The anchor puts the node's position, and the pivot of its turns, 90 percent of the way up
    // the picture, so hint points refer to that spot and not to the centre.
    HintHand->setAnchorPoint({0.5f, 0.9f});
    HintHand->setOpacity(0);
    for (int i = 1; i <= 15; ++i) {
        ArrowHand[i] = sprite(this, "hand_pointer.png", ParkPosition, Hidden, 100);
        ArrowHand[i]->setAnchorPoint({0.5f, 0});
        ArrowHand[i]->setRotation(-120);
    }
    WhiteFlash = sprite(this, "White_Screen_kelo_768.png", {384, 512}, Shown, 150);
    // Visible but fully transparent: a view change only has to animate the opacity. At z 150 it
    // covers the step nodes and also the hints and the progress panel at z 100.
    WhiteFlash->setOpacity(0);
    TargetMarker1 = sprite(this, "CloseSelected.png", ParkPosition, Hidden, 100);
    TargetMarker2 = sprite(this, "CloseSelected.png", ParkPosition, Hidden, 100);
    // Going by the declarations of WhileWhite and StopRubSounds, this sprite serves to carry timed
    // actions, not to be looked at. Stopping all its actions would also drop a view change still
    // waiting on it.
    SoundGateNode = sprite(this, "hand_pointer.png", ParkPosition, Shown, 100);
    SoundGateNode->setAnchorPoint({0.5f, 0.9f});

    // 6: the masked ghost girl
    GhostSkeleton = eng::SkeletonNode::create("Ghost.json", "Ghost.atlas", 1);
    // Plays at 0.3 of normal speed, so one second of animation lasts about 3.3 seconds.
    GhostSkeleton->setTimeScale(0.3f);
    GhostSkeleton->setAnimation(0, "zombie", true);
    GhostSkeleton->setPosition(designToScreen(Vec2{380, -25}));
    addChild(GhostSkeleton);
    // The alphas make the starting look: untreated parts at 1, later results such as creams,
    // bandages and lenses at 0. A slot in neither list keeps what the skeleton gives it.
    for (const char* slot : kShownSlots) SetSlotAlpha(GhostSkeleton, slot, 1);
    for (const char* slot : kHiddenSlots) SetSlotAlpha(GhostSkeleton, slot, 0);

    // 7: the step nodes, by step
    // step 1
    InjectionThumb = sprite(this, "MGM_injection_Thumb.png", {1695, 220});
    InjectionTool = sprite(this, "MGM_injection_1.png", ParkPosition);
    // step 2
    MaskPiece1 = sprite(this, "MGM_Mask_1.png", {354, 465}, Hidden);
    MaskPiece2 = sprite(this, "MGM_Mask_2.png", {406, 491}, Hidden);
    SawThumb = sprite(this, "MGM_Saw_Use.png", {1695, 120});
    SawTool = sprite(this, "MGM_Saw_Use.png", ParkPosition);
    SawTool->setRotation(-90);
    SawParticle = particle(SawTool, "MaskParticle.plist", {24.850525f, 151.6763f}, Hidden, false, false);
    // The effect is a child of the saw, so the turns add up: -90 and 70 leave it at -20 on the
    // screen.
    SawParticle->setRotation(70);
    // step 3
    const Vec2 spotAt[5] = {{}, {367, 341}, {323, 600}, {463, 476}, {306, 478}};
    for (int n = 1; n <= 4; ++n) {
        TissueSpot[n] = sprite(this, "CloseSelected.png", spotAt[n], Hidden);
        // The spots are both invisible and transparent, so setVisible(true) alone would show
        // nothing.
        TissueSpot[n]->setOpacity(0);
    }
    TissueThumb = sprite(this, "MGM_Tissue_thumb.png", {1670, 95});
    TissueTool = sprite(this, "MGM_Tissue_Use_1.png", ParkPosition);
    TissueDirt = inside(TissueTool, "MGM_Tissue_Use_2.png");
    // The dirt lies over the clean tissue as its child; raising its opacity soils the tissue
    // gradually without changing the tool's own picture.
    TissueDirt->setOpacity(0);
    // step 4
    const Vec2 woundAt[4] = {{}, {294, 405}, {468, 471}, {419, 634}};
    for (int n = 1; n <= 3; ++n) {
        WoundMarker[n] = sprite(this, "CloseSelected.png", woundAt[n], Hidden);
        WoundMarker[n]->setTag(100);
    }
    SprayBottle = sprite(this, "MGM_AntisepticSpray.png", {1665, 115});
    SprayParticle = particle(SprayBottle, "SprayParticleKelo.plist", {34, 149}, Hidden, false, false);
    // step 5
    WormPlate = sprite(this, "MGM_Cotton.png", {1150, 90});
    for (int k = 1; k <= 10; ++k) {
        // The plate worms are placed where the plate will rest, not where it starts: the plate
        // waits at x 1150 and rests at 150 after a slide of 1000, and the worms' x values run from
        // 66 to 235 around that.
        PlateWorm[k] = sprite(this, "MGM_Plate_Worms.png", kWorms[k].plate, Hidden);
        PlateWorm[k]->setScale(designScale(0.7f));
        PlateWorm[k]->setRotation(kWorms[k].plateRotation);
    }
    TweezerThumb = sprite(this, "MGM_Tweezer_Thumb.png", {1660, 110});
    TweezerTool = sprite(this, "MGM_Tweezer_1.png", ParkPosition);
    // A second loop, and not part of the one above, because the face worms must be added after the
    // tweezers to be drawn over them. They use the plate worm picture at a smaller size.
    for (int k = 1; k <= 10; ++k) {
        FaceWorm[k] = sprite(this, "MGM_Plate_Worms.png", kWorms[k].face, Hidden);
        FaceWorm[k]->setScale(designScale(0.5f));
        FaceWorm[k]->setRotation(kWorms[k].faceRotation);
    }
    TweezerWorm = sprite(this, "MGM_Tweezer_2.png", ParkPosition);
    // step 6
    SachetBack = sprite(this, "MGM_Liqwid_2.png", {1660, 145});
    SachetBack->setScale(designScale(1.5f));
    ScissorTool = sprite(this, "MGM_Scissor_1.png", {1660, 365});
    ScissorTool->setRotation(-180);
    ScissorOverlay = inside(ScissorTool, "MGM_Scissor_2.png", Hidden);
    SachetFront = sprite(this, "MGM_Liqwid_1.png", {1660, 145});
    SachetFront->setScale(designScale(1.5f));
    // step 7
    CreamTubeThumb = sprite(this, "MGM_Cream_Thumb.png", {1690, 110});
    CreamTubeTool = sprite(this, "MGM_Cream_Use_2.png", ParkPosition);
    // step 8
    const Vec2 bloodAt[5] = {{}, {396, 442}, {289, 412}, {465, 473}, {418, 643}};
    for (int n = 1; n <= 4; ++n) BloodMarker[n] = sprite(this, "MGM_Plate_Worms.png", bloodAt[n], Hidden);
    CottonTool = sprite(this, "MGM_Ex_Cotton_Use_1.png", {1680, 120});
    CottonBlood = inside(CottonTool, "MGM_Ex_Cotton_Use_3.png");
    CottonBlood->setOpacity(0);
    // step 9
    BandageThumb = sprite(this, "MGM_Bandage_Thumb.png", {1675, 60});
    BandageTool = sprite(this, "MGM_Bandage_Thumb.png", ParkPosition);
    EyeMarker[1] = sprite(this, "CloseSelected.png", {317, 515}, Hidden);
    EyeMarker[2] = sprite(this, "CloseSelected.png", {454, 513}, Hidden);
    // step 10
    EyeDropper = sprite(this, "MGM_eye_droper_1.png", {1675, 95});
    DropParticle = particle(EyeDropper, "BlueDropParticle_Kelo.plist", {31.508442f, 150.411255f}, Hidden, false, false);
    DropParticle->setRotation(90);
    // step 11
    EyeBoxBack = sprite(this, "MGM_Ballbox_1.png", {1660, 65});
    BoxEyeball[1] = sprite(this, "MGM_Eyeball.png", {1632, 58});
    BoxEyeball[2] = sprite(this, "MGM_Eyeball.png", {1689, 58});
    EyeBoxFront = sprite(this, "MGM_Ballbox_2.png", {1660, 65});
    HeldEyeball = sprite(this, "MGM_Eyeball.png", ParkPosition);
    // steps 13 to 17
    LipGuardThumb = sprite(this, "MGM_Lip_G_Thumb.png", {1670, 90});
    LipGuardTool = sprite(this, "MGM_Lip_G_Use.png", ParkPosition);
    GlucoseThumb = sprite(this, "MGM_Glocos_Thumb.png", {1665, 95});
    // The tap and the drip wait on the left, unlike the tools on the right. They share one point,
    // and the drip, added second, covers the tap where they overlap.
    DripTap = sprite(this, "MGM_Glucose_Use_6.png", {-835, 520});
    GlucoseDrip = sprite(this, "MGM_Glucose_Use_1.png", {-835, 520});
    HairGuideLine = sprite(this, "MGM_Line_4.png", {382, 561}, Hidden);
    HairScissorThumb = sprite(this, "MGM_scissor_Thumb.png", {1650, 105});
    HairScissorTool = sprite(this, "MGM_scissor_Use_2.png", ParkPosition);
    HairCutEffect = particle(HairScissorTool, "HairCutParticle.plist", {76, 147}, Hidden, true, false);
    HairPathIndex = 0;
    // Index 0 plus 13 left gives 13, the last row of kHairPath. The two have to be reset together,
    // or the count and the row would no longer agree.
    HairPathLeft = 13;
    RollerThumb = sprite(this, "MGM_Roller_Thumb.png", {1665, 120});
    RollerTool = sprite(this, "MGM_Roller_Use_1.png", ParkPosition);
    // the cream-making table
    CreamTable = sprite(this, "MGM_C_BG.png", {384, 512}, Hidden);
    MixingBowlBack = sprite(this, "MGM_Cream_Bowl_1.png", {384, 290}, Hidden);
    CreamMix = sprite(this, "MGM_Cream_Bowl_3.png", {384, 290}, Hidden);
    BowlPowder = sprite(this, "MGM_Cream_Bowl_4.png", {384, 275});
    // Not hidden but shrunk to nothing, because the pour grows it from 0 to full size. The bowl's
    // back and front are added around the contents, so they appear to lie inside it.
    BowlPowder->setScale(0);
    BowlLiquid = sprite(this, "MGM_Cream_Bowl_5.png", {384, 290});
    BowlLiquid->setScale(0);
    MixingBowlFront = sprite(this, "MGM_Cream_Bowl_2.png", {384, 290}, Hidden);
    LiquidJar = sprite(this, "MGM_Cream_Liqwid_Thumb.png", {655, 475}, Hidden);
    // Parented to the layer and not to the jar, so the stream stays at its point over the bowl
    // while the jar tilts.
    LiquidPourEffect = particle(this, "GreenLiquidParticle.plist", {438, 584}, Hidden, true);
    PowderBowl = sprite(this, "MGM_Cream_T_Bowl_2.png", {125, 460}, Hidden);
    PowderBowlFill = inside(PowderBowl, "MGM_Cream_T_Bowl_3.png");
    PowderBowlOverlay = inside(PowderBowl, "MGM_Cream_T_Bowl_4.png");
    // z -1 puts this child behind the bowl's own picture, though it is created last; the two
    // children above are drawn in front. All three show and hide with PowderBowl.
    PowderBowlBack = inside(PowderBowl, "MGM_Cream_T_Bowl.png", Shown, -1);
    MixSpoon = sprite(this, "MGM_Cream_Spoon_Thumb.png", {180, 110}, Hidden);
    PowderLump = sprite(this, "MGM_Cream_T_Bowl_3.png", {474, 529}, Hidden);
    PowderLump->setRotation(-60);
    CreamHand = sprite(this, "MGM_Cream_Hand.png", {670, 125}, Hidden);
    NormalGirlSkeleton = eng::SkeletonNode::create("Normal_Girl.json", "Normal_Girl.atlas", 1);
    NormalGirlSkeleton->setTimeScale(0.3f);
    NormalGirlSkeleton->setAnimation(0, "animation", true);
    // The same point as the ghost skeleton, so the figure doesn't jump when one replaces the other
    // during a view change.
    NormalGirlSkeleton->setPosition(designToScreen(Vec2{380, -25}));
    NormalGirlSkeleton->setVisible(false);
    addChild(NormalGirlSkeleton, 0);
    SetSlotAlpha(NormalGirlSkeleton, "Mask", 0);
    // the mask-making table
    MaskTable = sprite(this, "MGM_C_BG.png", {384, 512}, Hidden);
    MaskBoxThumb = sprite(this, "MGM_Mask_Mask_Box_Thumb.png", {80, 550}, Hidden);
    MaskBowlBack = sprite(this, "MGM_Cream_Bowl_1.png", {384, 290}, Hidden);
    MaskBowlFlour = sprite(this, "MGM_Mask_Flour_1.png", {384, 290});
    MaskBowlFlour->setScale(0);
    MaskBowlWater = sprite(this, "MGM_Mask_Water.png", {384, 275});
    MaskBowlWater->setScale(0);
    MaskBowlFront = sprite(this, "MGM_Cream_Bowl_2.png", {384, 290}, Hidden);
    WaterJug = sprite(this, "MGM_MaskWater_Jug_1.png", {650, 495}, Hidden);
    WaterPourEffect = particle(this, "WaterParticle_MGM.plist", {437, 530}, Hidden, true);
    FlourBag = sprite(this, "MGM_Mask_Flour_thumbr.png", {650, 165}, Hidden);
    FlourPourEffect = particle(this, "FlourParticle_MGM.plist", {415, 575}, Hidden, true);
    MaskMixSpoon = sprite(this, "MGM_Cream_Spoon_Thumb.png", {180, 110}, Hidden);
    MaskBox = sprite(this, "MGM_Mask_Mask_Box.png", {384, 455}, Hidden);
    // The fill needs no hiding, as at 0 percent it draws nothing. It is added between MaskBox and
    // MaskBoxRim, so the rim stays on top as the level rises.
    MaskBoxFill = bar("MGM_Mask_Flour_Mask.png");
    MaskBoxFill->setPosition(designToScreen(Vec2{384, 450}));
    addChild(MaskBoxFill, 0);
    MaskBoxRim = sprite(this, "MGM_Mask_Mask_Box_21.png", {384, 455}, Hidden);
    FilledBowl = sprite(this, "MGM_Mask_F_Bowl_1.png", {610, 160}, Hidden);
    FilledBowlContent = inside(FilledBowl, "MGM_Mask_F_Bowl_2.png");
    FilledBowlFront = inside(FilledBowl, "MGM_Mask_F_Bowl_3.png");
    BowlPourEffect = particle(this, "BowlFlourParticle_MGM.plist", {420, 759}, Hidden, true);
    // the paper and the drill
    PaperThumb = sprite(this, "MGM_Mask_Paper_Thumb.png", {1610, 70});
    PaperTool = sprite(this, "MGM_Mask_Paper_1.png", ParkPosition);
    // The stencil starts empty, and the clip shows its child only where the stencil has been
    // drawn. None of CarvedPaper is seen at first, and each shape added to the stencil uncovers
    // the paper at that place.
    DrillStencil = eng::DrawNode::create();
    DrillStencil->setSkipCovered(true);   // drilling the same places again keeps the stencil small
    MaskClip = eng::ClippingNode::create(DrillStencil);
    CarvedPaper = sprite(MaskClip, "MGM_Mask_Paper_5.png", {384, 455});
    // The clip's place in the draw order is set here, when it joins the layer, and not when
    // CarvedPaper is added to it.
    addChild(MaskClip, 0);
    for (int m = 1; m <= 77; ++m) DrillMarker[m] = sprite(this, "CloseSelected.png", ParkPosition, Hidden);
    // Marker m ends at kDrillPoints[m], marker 1 at design point (312, 624) for example. The loop
    // stops at 77, the last index of the 78 entries.
    for (int m = 1; m <= 77; ++m) DrillMarker[m]->setPosition(designToScreen(kDrillPoints[m]));
    DrillTool = sprite(this, "MGM_Mask_Drilling_1.png", {1690, 135});

    // 8: touches go to the handlers below; keys have no listener of their own here and do nothing
    forwardTouches(this, true);
    auto* keys = eng::KeyListener::create();
    keys->onReleased = [](eng::KeyCode) {};
    addKeyListener(keys);

    // 9, 10: the banner squeeze and the first tool
    viewScale(this);
    // Must stay after the node set-up, since starting step 1 works on nodes that have to exist by
    // then.
    ToolCome(1, 0);
    return true;
}
