// Level 7 set-up: every node of the level is built here, in the order that fixes the draw
// order, hidden, transparent or waiting off-stage; the stages only move, show and retexture.
#include "levels/vampire/Vampire_Ghost_View.h"

#include <cstdio>

#include "app/design.h"
#include "app/globals.h"
#include "app/screen_factory.h"
#include "app/touches.h"
#include "hud/view_scale.h"
#include "levels/common/level_setup.h"

using eng::Vec2;

namespace {

constexpr const char* kPreloads[] = {
    "add_powder.mp3", "ZQ_cut.mp3", "QJ_cotton_rub.mp3", "brushing_teeth.mp3", "spray_sd.mp3", "scaler_Dentist.mp3",
    "dentistDrill1.mp3", "syringe_injects.mp3", "Vampire Angry.mp3", "horror_coffin.mp3", "hammer.mp3",
    "CameraShutter.mp3", "bowl_mix_new_copy.mp3", "comb.mp3", "drop.mp3", "squeeze_cream.mp3", "liquid_pour_Short.mp3",
};

// The slots the stages bring in one by one.
constexpr const char* kHiddenSlots[] = {"c_Eye_white", "c_left_Eyeball", "c_right_eyeball", "c_Left_ear", "c_Right_ear",
                                        "C_hair", "clean_Mouth", "Hair_gel_cream", "Blood_1", "Blood_2"};

// Entry k - 1 belongs to fang k, since the node arrays count from 1 and leave entry 0 null. The
// same points place the fangs and their arrows, so a change here moves both.
constexpr Vec2 kFangPoints[4] = {{635, 541}, {173, 547}, {557, 468}, {261, 471}};
constexpr Vec2 kCavityPoints[5] = {{566, 594}, {354, 581}, {194, 561}, {526, 451}, {321, 442}};
// The cut and shaped pictures have points of their own: fang 1 goes from y 541 to 561 once cut and
// to 566 once shaped, while fangs 3 and 4 share one point for both.
constexpr Vec2 kCutFangPoints[4] = {{635, 561}, {173, 562}, {557, 458}, {261, 461}};
constexpr Vec2 kShapedFangPoints[4] = {{635, 566}, {173, 567}, {557, 458}, {261, 461}};
// The foam bubbles over the teeth (nothing shows them).
constexpr Vec2 kBubblePoints[19] = {
    {200, 560}, {250, 590}, {300, 600}, {350, 610}, {400, 615}, {450, 610}, {500, 600}, {550, 590}, {600, 565}, {620, 520},
    {200, 470}, {250, 445}, {300, 435}, {350, 430}, {400, 428}, {450, 430}, {500, 435}, {550, 445}, {600, 470},
};

// The format must hold exactly one %d: Teeth_cut_%d_dorvu.png with 2 gives Teeth_cut_2_dorvu.png.
// A result longer than 95 characters is cut short by snprintf instead of overrunning the buffer.
std::string numbered(const char* format, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

}  // namespace

eng::Scene* Vampire_Ghost_View::createScene() { return createSceneWith<Vampire_Ghost_View>(); }

Vampire_Ghost_View* Vampire_Ghost_View::create() { return createLayer<Vampire_Ghost_View>(); }

// Returns false before building anything when the base layer fails. The nodes are all built before
// ToolCome starts the first stage, because the stages work through the pointers filled here.
bool Vampire_Ghost_View::init() {
    if (!eng::Layer::init()) return false;
    addCoinPanel(this, coin_Vampire_Ghost_View, 10);
    TouchLock = 1;
    viewScale(this);
    for (const char* sound : kPreloads) eng::audio().preload(sound);

    auto sprite = [this](const std::string& image, Vec2 at, int z = 0) { return addDesignSprite(this, image, at, z); };
    // There are two ways of being unseen, and a stage has to undo the matching one: a hidden node
    // needs setVisible(true), while a clear one is visible already and needs its opacity raised.
    auto hidden = [](eng::Sprite* s) { s->setVisible(false); return s; };
    auto clear = [](eng::Sprite* s) { s->setOpacity(0); return s; };
    auto skeleton = [this](const char* json, const char* atlas, Vec2 at, const char* animation) {
        auto* s = eng::SkeletonNode::create(json, atlas, 1);
        s->setPosition(designToScreen(at));
        s->setAnimation(0, animation, true);
        s->setTimeScale(0.8f);
        addChild(s);
        return s;
    };
    // The parent decides what the point means: a place on the layer, or an offset in a tool's own
    // space, which also goes through designToScreen. An effect added to a tool travels with it.
    auto particle = [](eng::Node* parent, const char* file, Vec2 at) {
        auto* p = eng::ParticleSystem::create(file);
        p->setPosition(designToScreen(at));
        parent->addChild(p);
        return p;
    };

    // 1 to 4: the room, the graveyard, the coffin and the smoke
    RoomBackground = sprite("Vampire_BG_dorvu.png", {384, 512});
    GraveyardBackground = sprite("Graveyard_BG_dorvu.png", {384, 512});
    CoffinSkeleton = skeleton("coffin_box.json", "coffin_box.atlas", {369, 98}, "coffin_vibret");
    SmokeParticle = particle(this, "Smoke_ghost 4.plist", {372, 859});
    SmokeParticle->setDuration(-1);

    // 5 to 10: the coffin's tools, the characters and the calming injection
    HammerThumb = sprite("Hammer_thumb_dorvu.png", {1579, 100});
    // A hidden sprite still has a position, size and scale, so it can mark out an area without
    // being drawn; scale 7 makes this one large.
    LidBox = hidden(sprite("CloseNormal.png", {384, 512}, 10));
    LidBox->setScale(7);
    CrossThumb = sprite("Cross_Thumb_dorvu.png", {1579, 85});
    // Both characters are added after the hammer and the cross and before the later tools, so at
    // equal z they cover the first two and are covered by the others.
    VampireSkeleton = skeleton("Vampire_surgery.json", "Vampire_surgery.atlas", {405, 0}, "ghost2");
    VampireSkeleton->setVisible(false);
    ManSkeleton = skeleton("man.json", "man.atlas", {390, 0}, "normal");
    ManSkeleton->setVisible(false);
    InjectionThumb = sprite("V_injection_thumb_dorvu.png", {1579, 85});
    InjectionSyringe = hidden(sprite("V_injection_use_1_dorvu.png", {579, 100}));

    // 11 to 14: eyes, hair gel and comb
    const Vec2 drops[2] = {{343, 699}, {441, 697}};
    for (int k = 1; k <= 2; ++k) {
        EyeDrop[k] = hidden(sprite("Eye_Drop.png", drops[k - 1]));
        EyeDrop[k]->setScale(0.7f);
    }
    const Vec2 eyes[2] = {{339, 674}, {439, 670}};
    for (int k = 1; k <= 2; ++k) EyeBox[k] = hidden(sprite("CloseNormal.png", eyes[k - 1]));
    EyeDropper = sprite("Eye_droper_1.png", {1579, 100});
    HairGelThumb = sprite("Hair_gel_thumb_dorvu.png", {1579, 85});
    HairGelTube = hidden(sprite("Hair_gel_1_dorvu.png", {579, 85}));
    CombThumb = sprite("Comb_thumb_dorvu.png", {1579, 85});
    CombTool = hidden(sprite("Comb_use_dorvu.png", {396, 822}));

    // 15: the teeth close-up
    TeethScreen = hidden(sprite("Teeth_Screen_BG_dorvu.png", {384, 512}));
    TeethRow = hidden(sprite("Yellow_teeth_dorvu.png", {410, 512}));
    for (int k = 1; k <= 4; ++k) FangSprites[k] = hidden(sprite(numbered("Yellow_teeth_use%d_dorvu.png", k), kFangPoints[k - 1]));
    for (int k = 1; k <= 5; ++k) CavitySprites[k] = clear(sprite(numbered("Cavity_%d_dorvu.png", k), kCavityPoints[k - 1]));
    UpperLip = hidden(sprite("Up_side_Lips_dorvu.png", {386, 506}));
    LowerLip = hidden(sprite("Down_side_Lips_dorvu.png", {386, 502}));
    Handpiece = sprite("Handpiece_use_1_dorvu.png", {1660, 242});
    DrillParticle = particle(Handpiece, "Drill_teeth_grey.plist", {4, 460});
    DrillParticle->stopSystem();
    // Counted from 0, unlike the fangs and cavities around it.
    for (int k = 0; k < 19; ++k) Bubbles[k] = clear(sprite("bubbles_QZ.png", kBubblePoints[k]));
    Toothbrush = sprite("Toothbrush_use_1_dorvu.png", {1660, 242});
    YellowSprayParticle = particle(Toothbrush, "kYellow_Spray.plist", {4, 460});
    YellowSprayParticle->stopSystem();
    WaterSpray = sprite("Water_spray_use_dorvu.png", {1660, 242});
    ShowerParticle = particle(WaterSpray, "Blue_Shower_QZ.plist", {4, 360});
    ShowerParticle->setScaleX(-1);
    // Hidden rather than stopped like the drill, brush and cutter effects, so it takes setVisible
    // to bring it out, not a restart.
    ShowerParticle->setVisible(false);
    for (int k = 1; k <= 4; ++k) CutFangSprites[k] = clear(sprite(numbered("Teeth_cut_%d_dorvu.png", k), kCutFangPoints[k - 1]));
    ToothCutter = sprite("Tooth_cutter_use_1_dorvu.png", {1660, 242});
    TeethBreakParticle = particle(ToothCutter, "Teeth_Break.plist", {32, 427});
    TeethBreakParticle->stopSystem();
    for (int k = 1; k <= 4; ++k)
        ShapedFangSprites[k] = clear(sprite(numbered("Teeth_shape_%d_dorvu.png", k), kShapedFangPoints[k - 1]));
    ToothShaper = sprite("Tooth_shaper_use_1_dorvu.png", {1660, 242});

    // 16: the ear tools
    RightEarBox = hidden(sprite("CloseNormal.png", {506, 690}));
    RightEarBox->setScale(1, 2.5f);
    LeftEarBox = hidden(sprite("CloseNormal.png", {272, 709}));
    LeftEarBox->setScale(1, 2.5f);
    Scalpel = sprite("Scalpel_use_dorvu.png", {1660, 262});
    Cotton = sprite("Cotton_1_dorvu.png", {1660, 150});

    // 17: the new-ear mix, the bottle and the syringes
    WoodenSheet = hidden(sprite("Wooden_sheet_dorvu.png", {226, 227}));
    NewLeftEar = hidden(sprite("Left_ear_1_dorvu.png", {166, 250}));
    NewRightEar = hidden(sprite("right_ear_1_dorvu.png", {281, 250}));
    MixBowl = hidden(sprite("Bowl_back_dorvu.png", {601, 317}));
    // The ingredients are children of MixBowl: their points are in the bowl's own space, and they
    // stay unseen while it is hidden. Powders and oil start at scale 0, so showing the bowl shows
    // it empty; BowlMix also has a visibility flag of its own.
    BowlTPowder = addDesignSprite(MixBowl, "Bowl_t_powder_dorvu.png", {134, 112});
    BowlTPowder->setScale(0);
    BowlVPowder = addDesignSprite(MixBowl, "Bowl_v_powder_dorvu.png", {154, 112});
    BowlVPowder->setScale(0);
    BowlOil = addDesignSprite(MixBowl, "Bowl_oil_dorvu.png", {134, 127});
    BowlOil->setScale(0);
    BowlMix = hidden(addDesignSprite(MixBowl, "Bowl_mix_1_dorvu.png", {138, 127}));
    Spoon = hidden(sprite("Spoon_1_dorvu.png", {603, 155}));
    Spoon->setScale(0.8f);
    // Created after Spoon but a child of the bowl, so it is ordered against the powders and the
    // mix there, not against the spoon, which belongs to the layer.
    BowlRim = hidden(addDesignSprite(MixBowl, "Bowl_up_dorvu.png", {145, 109}));
    SpoonThumb = hidden(sprite("Spoon_thumb_dorvu.png", {603, 155}));
    // Waits on the left, so it needs a dx of +1000: -826 becomes 174, the x at which OilBottle is
    // placed. The two child sprites have no member of their own and move with the jar.
    TPowderJar = sprite("T_powder_back_dorvu.png", {-826, 498});
    addDesignSprite(TPowderJar, "T_powder_dorvu.png", {95, 63});
    addDesignSprite(TPowderJar, "T_powder_up_dorvu.png", {95, 73});
    VPowderJar = sprite("V_powder_down_dorvu.png", {-826, 498});
    addDesignSprite(VPowderJar, "V_powder_dorvu.png", {95, 63});
    addDesignSprite(VPowderJar, "V_powder_up_dorvu.png", {95, 73});
    OilThumb = sprite("Oil_thumb_dorvu.png", {-826, 498});
    OilBottle = hidden(sprite("Oil_use_1_dorvu.png", {174, 498}));
    PouringBowl = hidden(sprite("Bowl_2_dorvu.png", {307, 373}));
    // The bottle is two layer sprites at one point with BottleSyringe created between them, so the
    // syringe draws over the back and under the front. Both halves have to move by the same amount
    // to stay one bottle.
    BottleBack = sprite("A_bottle_back_dorvu.png", {1636, 184});
    BottleSyringe = hidden(sprite("Bottle_injection_1_dorvu.png", {634, 368}));
    BottleFront = sprite("A_bottle_up_dorvu.png", {1636, 184});
    EmptySyringe = sprite("Bottle_injection_1_dorvu.png", {1578, 39});
    EmptySyringe->setRotation(90);
    FaceSyringe = hidden(sprite("Face_injection_1_dorvu.png", {634, 368}));
    FaceSyringe->setRotation(45);

    // 18, 19: the camera
    CameraThumb = sprite("Camera_thumb_dorvu.png", {1578, 100});
    FrontView = hidden(sprite("Vampire_front_view_blur_dorvu.png", {384, 512}));
    CameraFrame = hidden(sprite("Camera_Frame_dorvu.png", {384, 512}));
    FocusFrame = hidden(sprite("Camera_frame_focus_dorvu.png", {384, 512}));
    ShutterButton = hidden(sprite("Camera_click_button_dorvu.png", {373, 67}));
    CameraFlashParticle = particle(this, "flash.plist", {384, 512});
    CameraFlashParticle->stopSystem();

    // 20 to 22: the progress panel, the hint hand and the white flash
    ProgressPanel = hidden(sprite("Progresbar_back_dorvu.png", {36, 527}, 1));
    RubProgress = eng::ProgressBar::create(eng::Sprite::create("Progresbar_up_dorvu.png"));
    RubProgress->setType(eng::ProgressType::Bar);
    RubProgress->setPosition(designToScreen(Vec2{24, 180}));
    // With the midpoint at the bottom edge and change in y only, the bar fills upwards: at 40
    // percent the lowest 40 percent of the picture shows at full width.
    RubProgress->setMidpoint({0.5f, 0});
    RubProgress->setBarChangeRate({0, 1});
    RubProgress->setPercentage(0);
    ProgressPanel->addChild(RubProgress, 1);
    HintHand = hidden(sprite("hand_pointer.png", {265, 37}, 10));
    // Puts the hand's position near the top of the picture, with nine tenths of its height below
    // the point, so a hint meets its target with the upper part of the hand.
    HintHand->setAnchorPoint({0.5f, 0.9f});
    WhiteFlash = clear(sprite("QZ_White_Screen.png", {384, 512}, 100));
    // The global z ranks before the local one, so the flash covers nodes left at global 0, even
    // those inside other parents.
    WhiteFlash->setGlobalZ(3);

    // 23 to 26: arrows, the injection marker and the invisible probes
    for (int k = 1; k <= 4; ++k) FangArrows[k] = hidden(sprite("Round_Arrow_1_QZ.png", kFangPoints[k - 1], 10));
    for (int k = 1; k <= 5; ++k) CavityArrows[k] = hidden(sprite("Round_Arrow_1_QZ.png", kCavityPoints[k - 1], 10));
    InjectionIndicator = hidden(sprite("indicator.png", {589, 517}, 10));
    FingerCollider = hidden(sprite("CloseNormal.png", {523, 563}, 10));
    FingerCollider->setScale(2);
    InjectionBox = hidden(sprite("CloseNormal.png", {491, 510}, 10));
    InjectionBox->setScale(2, 2);

    ToolCome(1);
    startGhostVoice(7, common7, "horror_coffin.mp3");

    forwardTouches(this, false);
    auto* keys = eng::KeyListener::create();
    keys->onReleased = [](eng::KeyCode) {};   // keys do nothing in this level
    addKeyListener(keys);

    // Slots belong to a skeleton, so this has to come after the skeletons are built. Alpha 0
    // blanks just the named parts and leaves the rest of the figure as it is.
    for (const char* slot : kHiddenSlots) setSlot(slot, 0);
    return true;
}
