// Level 2 set-up: the scene factory, coin panel, preloads, ghost voice and every node in its
// starting state. The node lines below follow the order in which the nodes are added, so the
// draw order among siblings is the order of these lines.
#include "levels/ghost_girl/girlGhostView.h"

#include <cstdio>

#include "app/design.h"
#include "app/globals.h"
#include "app/screen_factory.h"
#include "app/touches.h"
#include "hud/view_scale.h"
#include "levels/common/level_setup.h"

using eng::Vec2;

namespace {

// Builds the whole scene in one pass: init preloads sounds, starts the voice, then creates node
// after node through small helpers that place each in design coordinates with a starting state.
// Thumbs and bowls for later steps are made here too and wait beyond the screen edge until a step
// moves them in; Waiting marks these, and addSprite treats it exactly like Shown. The three
// sub-layers start hidden with their children ready inside. Step 1 is launched and touches are
// connected after the nodes exist, because the step routines dereference the member pointers
// directly.
enum class Start { Shown, Hidden, Clear, Waiting };   // Clear: visible at opacity 0

// Places the sprite in the parent's own space and returns it so the caller can override anchor,
// scale or global Z. An override replaces what is set here: a later setScale(0) drops the design
// scale, so whatever reveals that sprite has to supply a full scale again.
eng::Sprite* addSprite(eng::Node* parent, const std::string& image, Vec2 pos, Start st) {
    auto* s = eng::Sprite::create(image);
    s->setPosition(designToScreen(pos));
    s->setScale(designScale(1.0f));
    if (st == Start::Hidden) s->setVisible(false);
    // A Clear node needs only a fade to appear, whereas a Hidden one must also be made visible.
    if (st == Start::Clear) s->setOpacity(0);
    parent->addChild(s, 0);
    return s;
}

// Same placement rules as addSprite, but visibility is the only starting choice, so an effect that
// must not be seen yet is either passed false or parked off screen.
eng::ParticleSystem* addParticle(eng::Node* parent, const std::string& file, Vec2 pos, bool shown) {
    auto* p = eng::ParticleSystem::create(file);
    p->setPosition(designToScreen(pos));
    p->setScale(designScale(1.0f));
    p->setVisible(shown);
    parent->addChild(p, 0);
    return p;
}

// Hiding the layer hides its whole subtree, so children can be added as Shown and come into view
// together when the layer does.
eng::Layer* addSubLayer(eng::Node* parent) {
    auto* l = eng::Layer::create();
    l->setScale(1);   // identity: boxes of its children are compared with the main layer's
    l->setVisible(false);
    parent->addChild(l, 0);
    return l;
}

// The 46 sounds the scene plays, preloaded in this order.
void preloadSounds() {
    // Large enough for the longest name built here, appreciation_sound_11.mp3, which is 25
    // characters plus the terminator.
    char name[64];
    for (int i = 1; i <= 11; ++i) {
        std::snprintf(name, sizeof name, "appreciation_sound_%d.mp3", i);
        eng::audio().preload(name);
    }
    for (const char* f : {"BB_Cream.mp3", "beeeep.mp3", "cheer.mp3", "cleaningSpray.mp3", "drop.mp3",
                          "QJ_cotton_rub.mp3", "frying_on_pan.mp3", "ghost_voice.mp3", "glass_break.mp3",
                          "hammer.mp3"})
        eng::audio().preload(f);
    // Upper bounds must match the numbered files: 11 + 10 + 5 + 2 + 10 + 8 over the six groups
    // gives the 46.
    for (int i = 1; i <= 5; ++i) {
        std::snprintf(name, sizeof name, "horror_appreciation_%d.mp3", i);
        eng::audio().preload(name);
    }
    eng::audio().preload("injection_levels.mp3");
    eng::audio().preload("MacroTool_Come.mp3");
    for (int i = 1; i <= 10; ++i) {
        std::snprintf(name, sizeof name, "magical_sound_%d.mp3", i);
        eng::audio().preload(name);
    }
    for (const char* f : {"marker.mp3", "mixer.mp3", "popup_close.mp3", "pour_seeds.mp3", "screm_horror.mp3",
                          "tools_picked.mp3", "towel.mp3", "water_pouring.mp3"})
        eng::audio().preload(f);
}

}  // namespace

eng::Scene* girlGhostView::createScene() { return createSceneWith<girlGhostView>(); }

// The constructor is protected, so code outside the class gets its instance here rather than with
// new.
girlGhostView* girlGhostView::create() { return createLayer<girlGhostView>(); }

// Returns false before anything is added if the base layer fails to initialise; past that point it
// runs straight through to true.
bool girlGhostView::init() {
    if (!eng::Layer::init()) return false;
    viewScale(this);

    addCoinPanel(this, girlGhostViewCoin, 10);

    // Comes before the voice is started because ghost_voice.mp3 is among the sounds preloaded.
    preloadSounds();
    // common2 is a global; injectionFaceDrag sets it to 1 in step 3, when it also stops the voice.
    startGhostVoice(2, common2, "ghost_voice.mp3");
    horrorSoundOn = 1;

    // --- main layer -------------------------------------------------------------------
    backgroundSprite = addSprite(this, "bg_treatment_girl_GGA.png", {384, 512}, Start::Shown);
    girlSkeleton = eng::SkeletonNode::create("Ghost_Girl.json", "Ghost_Girl.atlas", 1);
    girlSkeleton->setPosition(designToScreen(Vec2{372, 30}));
    girlSkeleton->setAnchorPoint({0.5f, 1});
    girlSkeleton->setScale(designScale(1.0f));
    girlSkeleton->setAnimation(0, "Ghost_MAD", true);
    // Plays the looping animation at 40 percent speed, so one second of it lasts 2.5 seconds on
    // screen.
    girlSkeleton->setTimeScale(0.4f);
    addChild(girlSkeleton, 0);
    bodySprite = addSprite(this, "Body_GGA.png", {385, 278}, Start::Hidden);
    hammerFace = addSprite(this, "Hammer_Ghost_GGA.png", {383, 649}, Start::Hidden);
    hammerHair = addSprite(this, "Hair_Hammer_GGA.png", {390, 555}, Start::Hidden);
    eyeBack = addSprite(this, "Eye_Back_GGA.png", {370, 639}, Start::Hidden);
    skullBack = addSprite(this, "Skull_Back_GGA.png", {379, 637}, Start::Hidden);
    skullFront = addSprite(this, "Skull_Up_GGA.png", {379, 637}, Start::Hidden);
    tissueDust = addSprite(this, "Tissue_Dust_GGA.png", {372, 633}, Start::Hidden);
    lightBody = addSprite(this, "light_body_GGA.png", {385, 448}, Start::Clear);
    lightFace = addSprite(this, "light_face_GGA.png", {386, 606}, Start::Clear);
    eyeBrowLeft = addSprite(this, "EyeBrow1_GGA.png", {297, 635}, Start::Clear);
    eyeBrowRight = addSprite(this, "EyeBrow2_GGA.png", {468, 636}, Start::Clear);
    eyeLashes = addSprite(this, "Eye_Lass_GGA.png", {383, 600}, Start::Clear);
    makeoverOverlay = addSprite(this, "makeover_GGA.png", {387, 515}, Start::Clear);
    shampooFoam = addSprite(this, "Foam_Shampoo_GGA.png", {381, 758}, Start::Clear);
    hairSprite = addSprite(this, "Hair_GGA.png", {380, 854}, Start::Shown);
    // With the anchor on the top edge, the y of 854 names the top of the hair instead of its
    // middle, which keeps that edge fixed while the height changes.
    hairSprite->setAnchorPoint({0.5f, 1});
    hairSprite->setScale(designScale(1.0f), 0);   // grows down from its top edge in step 24
    // Entry 0 is a filler so that the index matches hairLocks, whose entry 0 stays null; loops
    // over either must start at 1.
    const Vec2 lockAt[5] = {{}, {271, 345}, {366, 305}, {465, 312}, {523, 384}};
    for (int i = 1; i <= 4; ++i) hairLocks[i] = addSprite(this, "Setted_Hair_use_GGA.png", lockAt[i], Start::Clear);
    hairUp = addSprite(this, "Hair_Up_GGA.png", {382, 745}, Start::Hidden);
    hairHook = addSprite(this, "Hook_Hair_up_GGA.png", {382, 745}, Start::Hidden);
    meltingParticle = addParticle(this, "melting_particle.plist", {379, 686}, false);
    faceLiquid = addSprite(this, "liquid_On_Face_GGA.png", {385, 663}, Start::Clear);
    // Added ahead of the thumbs and tools, so they pass in front of the tray when they arrive.
    ToolTray = addSprite(this, "panel_GGA.png", {384, 122}, Start::Shown);
    // The waiting x is the resting x plus 1000. bottleCome slides by -1000, so 1611 becomes 611,
    // the x of kBottleHome; changing one of these means changing the others.
    bottleThumb = addSprite(this, "Bottle_Thumb_GGA.png", {1611, 145}, Start::Waiting);
    injectionThumb = addSprite(this, "1_INjection_Thumb_GGA.png", {1186, 120}, Start::Waiting);
    // The origin is only a placeholder for a hidden tool: injectionFillPick moves this one to the
    // finger before showing it.
    injectionTool = addSprite(this, "Injection_Use1_GGA.png", {0, 0}, Start::Hidden);
    sprayThumb = addSprite(this, "Water_Spray_GGA.png", {1400, 194}, Start::Waiting);
    // Visible from the start, unlike the melting effect, but parked at a negative x, so moving it
    // is enough to bring it into view.
    sprayParticle = addParticle(this, "clean_spray.plist", {-381, 569}, true);
    sprayTool = addSprite(this, "WaterBottle_use1_GGA.png", {0, 0}, Start::Hidden);
    // This waiting spot is shared with the tissue, mouth, eyebrow marker, shampoo, scanner, wings
    // and dress thumbs, among others. Two of them moved in by the same offset would cover each
    // other, so one has to leave before the next arrives.
    hammerThumb = addSprite(this, "Hammer_Thumb_GGA.png", {1377, 154}, Start::Waiting);
    hammerTool = addSprite(this, "Hammer_use_GGA.png", {0, 0}, Start::Hidden);
    stoneParticle = addParticle(this, "stone_particle.plist", {-381, 569}, true);
    tissueThumb = addSprite(this, "Thumb_Tissuue_GGA.png", {1377, 154}, Start::Waiting);
    tissueTool = addSprite(this, "Use_Tissuue_GGA.png", {0, 0}, Start::Hidden);
    // Written as offset plus resting x, here 1000 + 400. The balls are added between the back and
    // front of the box so that they appear to lie inside it.
    eyeBoxBack = addSprite(this, "Box_Back_GGA.png", {1000 + 400, 130}, Start::Waiting);
    eyeBalls[1] = addSprite(this, "Box_Ball1_GGA.png", {1467, 107}, Start::Waiting);
    eyeBalls[2] = addSprite(this, "Box_Ball2_GGA.png", {1410, 88}, Start::Waiting);
    eyeBoxFront = addSprite(this, "Box_Up_GGA.png", {1000 + 400, 30 + 100}, Start::Waiting);
    eyeSockets[1] = addSprite(this, "Eye_Use_GGA.png", {299, 657}, Start::Hidden);
    eyeSockets[2] = addSprite(this, "Eye_Use_GGA.png", {466, 652}, Start::Hidden);
    mouthThumb = addSprite(this, "mouth_Thumb_GGA.png", {1377, 154}, Start::Waiting);
    mouthTool = addSprite(this, "mouth_Fitted_GGA.png", {0, 0}, Start::Hidden);
    facePackMask = addSprite(this, "Mask1_GGA.png", {380, 639}, Start::Clear);
    // A global Z above the default lifts the mask out of sibling order, so it is drawn over nodes
    // added further down, the sub-layers included. The lip and nose colours and the dust get the
    // same value.
    facePackMask->setGlobalZ(1);
    lipColour = addSprite(this, "lip_Use_GGA.png", {386, 475}, Start::Hidden);
    lipColour->setGlobalZ(1);
    noseColour = addSprite(this, "Nose_Use_GGA.png", {386, 594}, Start::Hidden);
    noseColour->setGlobalZ(1);
    // Back, paste, front, then applier: the paste sits inside the bowl and the applier passes in
    // front of it.
    facePackBowlBack = addSprite(this, "facePack_Bowl_Back_GGA.png", {1393, 111}, Start::Waiting);
    facePackPaste = addSprite(this, "facePack_Bowl_paste_GGA.png", {1391, 136}, Start::Waiting);
    facePackBowlFront = addSprite(this, "facePack_Bowl_up_GGA.png", {1392, 111}, Start::Waiting);
    facePackApplier = addSprite(this, "facePack_Applier_GGA.png", {1440, 170}, Start::Waiting);
    noseBoard = addSprite(this, "Nose_Board_GGA.png", {1372, 145}, Start::Waiting);
    // Both liquids are placed relative to the nose board, this one 68 right and 36 up from its
    // centre, so they must travel by the same distance as the board to stay aligned.
    lipLiquid = addSprite(this, "liq_lip1_GGA.png", {1440, 181}, Start::Clear);
    noseLiquid = addSprite(this, "Liq_Nose1_GGA.png", {1301, 195}, Start::Clear);
    // Unlike the other node arrays this one is used from index 0. The index does not follow the
    // number in the file name: entry 2 is the lip bowl and entry 3 is liq_bowl_3. All four wait on
    // one spot.
    const char* bowlImage[4] = {"liq_bowl_1_GGA.png", "liq_bowl_2_GGA.png", "bowl_liq_lip_GGA.png", "liq_bowl_3_GGA.png"};
    for (int i = 0; i < 4; ++i) colourBowls[i] = addSprite(this, bowlImage[i], {1659, 79}, Start::Waiting);
    dustParticle = addParticle(this, "Dust_makeup.plist", {384, 512}, false);
    dustParticle->setGlobalZ(1);
    makeupTissueThumb = addSprite(this, "Tissue_Makeup1_GGA.png", {1377, 154}, Start::Waiting);
    makeupTissueTool = addSprite(this, "Tissue_Makeup1_GGA.png", {0, 0}, Start::Hidden);
    eyeBrowMarkerThumb = addSprite(this, "marker_Eye_Brow_Thumb_GGA.png", {1377, 154}, Start::Waiting);
    eyeBrowMarkerTool = addSprite(this, "marker_Eye_Brow_use_GGA.png", {0, 0}, Start::Hidden);
    shampooShadow = addSprite(this, "shadow_Shampoo_GGA.png", {1377, 154}, Start::Waiting);
    shampooBottle = addSprite(this, "Shampoo_ani1_GGA.png", {1377, 154}, Start::Waiting);
    const Vec2 hairThumbAt[5] = {{}, {1106, 68}, {1288, 105}, {1507, 96}, {1671, 53}};
    for (int i = 1; i <= 4; ++i) hairThumbs[i] = addSprite(this, "Hair_thumb_GGA.png", hairThumbAt[i], Start::Waiting);
    scannerThumb = addSprite(this, "Scanner_thumb_GGA.png", {1377, 154}, Start::Waiting);
    scannerLine = addSprite(this, "Scanner_line_GGA.png", {386, 382}, Start::Hidden);
    scannerLeft = addSprite(this, "Scanner_p1_GGA.png", {309, 382}, Start::Hidden);
    scannerRight = addSprite(this, "Scanner_p2_GGA.png", {457, 382}, Start::Hidden);
    wingsThumb = addSprite(this, "Wings_Normal_GGA.png", {1377, 154}, Start::Waiting);
    dressThumb = addSprite(this, "Dress_Thumb_GGA.png", {1377, 154}, Start::Waiting);
    // The sub-layers go in at this point so that their full backgrounds cover the nodes above,
    // while the jug, leaves, cup, stone bowl and magic bottle added below are drawn in front of
    // them. Moving these three lines changes which tools can be seen over an open sub-layer.
    potionLayer = addSubLayer(this);
    machineLayer = addSubLayer(this);
    wingLayer = addSubLayer(this);
    jugShadow = addSprite(this, "1_water_panel_mix_sb.png", {1663, 213}, Start::Waiting);
    jugThumb = addSprite(this, "2_water_panel_mix_sb.png", {1663, 213}, Start::Waiting);
    jugTool = addSprite(this, "2_water_panel_mix_sb.png", {0, 0}, Start::Hidden);
    waterStream = addSprite(this, "water_ani_1_mix_sb.png", {407, 638}, Start::Hidden);
    leavesShadow = addSprite(this, "leaves_Shadow_GGA.png", {1652, 164}, Start::Waiting);
    leavesPlate = addSprite(this, "panel_leaves_GGA.png", {1652, 164}, Start::Waiting);
    cupShadow = addSprite(this, "1_Cup_GGA.png", {1636, 164}, Start::Waiting);
    cupBack = addSprite(this, "2_Cup_GGA.png", {1636, 164}, Start::Waiting);
    // Transparent between the cup's back and front, so the cup starts out empty.
    cupLiquid = addSprite(this, "3_Cup_GGA.png", {1636, 164}, Start::Clear);
    cupFront = addSprite(this, "4_Cup_GGA.png", {1636, 164}, Start::Waiting);
    stoneBowlShadow = addSprite(this, "stone_Bowl_Shadow_GGA.png", {1636, 164}, Start::Waiting);
    stoneBowlStones = addSprite(this, "Bowl_stone_GGA.png", {1636, 164}, Start::Waiting);
    stoneBowlFront = addSprite(this, "stone_Bowl_up_GGA.png", {1636, 164}, Start::Waiting);
    // Waits on the left instead of the right: from 225 - 1000 = -775 it takes a move of +1000 to
    // reach 225. The bottle must move by the same amount to stay over its shadow.
    magicBottleShadow = addSprite(this, "magic_Shadow_bottle_GGA.png", {225 - 1000, 453}, Start::Waiting);
    magicBottle = addSprite(this, "magic_green_liq_bottle_GGA.png", {223 - 1000, 532}, Start::Waiting);
    magicLiquidParticle = addParticle(this, "magic_liquid.plist", {-381, 371}, false);

    ProgressPanel = addSprite(this, "Progresbar_back.png", {725, 612}, Start::Shown);
    // Visible but scaled to nothing. The bar is a child of the panel, so this one scale hides and
    // reveals both.
    ProgressPanel->setScale(0, 0);
    RubProgress = eng::ProgressBar::create(eng::Sprite::create("Progresbar_up.png"));
    RubProgress->setType(eng::ProgressType::Bar);
    // The content size ignores the node's scale, so the centre comes out right even though the
    // panel is at scale 0. A panel of 60 by 400 would put the bar at 30, 200.
    const eng::Size panel = ProgressPanel->contentSize();
    RubProgress->setPosition({panel.width / 2, panel.height / 2});
    RubProgress->setMidpoint({1, 0});
    // Only the height changes with the percentage, and the midpoint's y of 0 makes the bar fill
    // from the bottom up. Starting at 0 and adding 0.3921 a time, it takes 256 additions to pass
    // 100.
    RubProgress->setBarChangeRate({0, 1});
    RubProgress->setPercentage(0);
    ProgressPanel->addChild(RubProgress);

    HintHand = addSprite(this, "hand_pointer.png", ParkPosition, Start::Clear);
    // The position of the hand now means a point on its left edge, nine tenths of the way up,
    // rather than its centre.
    HintHand->setAnchorPoint({0, 0.9f});
    HintHand->setScale(0, 0);
    HintHand->setGlobalZ(20);
    WhiteFlash = addSprite(this, "white_flash_sb.png", {384, 512}, Start::Clear);
    // One above the hand's 20, so the flash covers the hint as well as everything at global Z 1.
    WhiteFlash->setGlobalZ(21);
    FingerCollider = addSprite(this, "CloseNormal.png", {0, 0}, Start::Hidden);

    // --- sub-layers -------------------------------------------------------------------
    potionBackground = addSprite(potionLayer, "prosses_Bg_Common_GGA.png", {384, 512}, Start::Shown);
    // The stove's back and front share one position, and the fire, pot and steam are added between
    // them; the front has to stay last in this layer.
    stoveBack = addSprite(potionLayer, "Candle_Stuve_Back_GGA.png", {393, 403}, Start::Shown);
    stoveFire = addParticle(potionLayer, "candle_stove fire.plist", {389, 429}, true);
    potBack = addSprite(potionLayer, "Bowl_Back_GGA.png", {379, 527}, Start::Shown);
    potWater = addSprite(potionLayer, "Water_GGA.png", {379, 527}, Start::Clear);
    potLeaves = addSprite(potionLayer, "leaves_GGA.png", {379, 527}, Start::Shown);
    // Hidden by scale rather than by flag, so scaling up is all it takes to make the leaves appear
    // in the pot.
    potLeaves->setScale(0);
    potFront = addSprite(potionLayer, "Bowl_up_GGA.png", {379, 527}, Start::Shown);
    steamParticle = addParticle(potionLayer, "steam_particle.plist", {381, 569}, false);
    stoveFront = addSprite(potionLayer, "Candle_Stuve_up_GGA.png", {393, 403}, Start::Shown);

    machineBackground = addSprite(machineLayer, "prosses_Bg_Common_GGA.png", {384, 512}, Start::Shown);
    machineBowlBack = addSprite(machineLayer, "machine_Bowl_Back_GGA.png", {301, 314}, Start::Shown);
    machineWater = addSprite(machineLayer, "machine_Water_in_GGA.png", {301, 371}, Start::Clear);
    machineStone = addSprite(machineLayer, "machine_Stone_in_in_GGA.png", {309, 372}, Start::Shown);
    machineStone->setScale(0);
    machineRing = addSprite(machineLayer, "machine_mixe_Ring_off_GGA.png", {305, 400 - 15}, Start::Shown);
    machineBody = addSprite(machineLayer, "machine_GGA.png", {364, 385}, Start::Shown);
    machineBowlFront = addSprite(machineLayer, "machine_Bowl_up_GGA.png", {301, 313}, Start::Shown);
    // Added last so that the button is drawn over the machine body.
    machineButton = addSprite(machineLayer, "machine_Button_GGA.png", {488, 312}, Start::Shown);

    wingBackground = addSprite(wingLayer, "prosses_Bg_Common_GGA.png", {384, 512}, Start::Shown);
    // The only child of this layer that waits off screen; the liquids and the board parts are
    // already placed around where it comes to rest.
    wingsBoard = addSprite(wingLayer, "Wings_Board_GGA.png", {1378, 256}, Start::Waiting);
    greenLiquid = addSprite(wingLayer, "magic_liquid_Green_GGA.png", {361, 274}, Start::Clear);
    redLiquid = addSprite(wingLayer, "magic_liquid_Red_GGA.png", {409, 266}, Start::Clear);
    const Vec2 partAt[4] = {{}, {122, 287}, {368, 174}, {630, 239}};
    char part[48];
    for (int i = 1; i <= 3; ++i) {
        std::snprintf(part, sizeof part, "Wings_Board_part_%d_GGA.png", i);
        // The pieces are drawn over the whole board but start at scale 0, so they stay unseen
        // until scaled up. Entry 0 of the array stays null.
        wingsBoardParts[i] = addSprite(wingLayer, part, partAt[i], Start::Shown);
        wingsBoardParts[i]->setScale(0);
    }
    wingsGlow = addSprite(wingLayer, "Wins_With_Glow_GGA.png", {365, 246}, Start::Shown);
    wingsGlow->setScale(0);
    magicWallParticle = addParticle(wingLayer, "magic_wall_particle.plist", {385, 248}, false);

    // Must follow the node lines: the first step's bottleCome runs actions on bottleThumb and
    // injectionThumb at once.
    toolCome(1);

    // Connected after the nodes because touch routines such as bottlePick read bounding boxes
    // straight from the members.
    forwardTouches(this, true);
    return true;
}
