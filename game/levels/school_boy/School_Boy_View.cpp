// Level 5 set-up: the scene factory and every node in its starting state. The node lines follow
// the order in which the nodes are added, so the draw order among siblings is the order of
// these lines.
#include "levels/school_boy/School_Boy_View.h"

#include <cstdio>

#include "app/design.h"
#include "app/globals.h"
#include "app/screen_factory.h"
#include "app/touches.h"
#include "hud/view_scale.h"
#include "levels/common/level_setup.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

// Builds the whole level in one pass, so that later steps need only move, show, fade or scale
// nodes that exist already. Small helpers create sprites, particles, labels and bars in a chosen
// starting state, and tables hold the places of numbered nodes. init adds the two characters
// first, then the tools of each step, then a hidden kitchen layer with its own tools, and last the
// white flash. Most nodes share z 0, so moving a line changes what covers what. Touch forwarding,
// the key listener and the delayed start of step 1 come after the nodes.
enum class Start { Shown, Hidden, Clear };   // Clear: visible at opacity 0

// Hidden switches the node off altogether, while Clear keeps it visible with opacity 0, so a fade
// alone brings it in. A caller must undo the same property that was used here: raising the opacity
// of a Hidden sprite shows nothing.
eng::Sprite* addSprite(eng::Node* parent, const char* image, Vec2 at, Start st = Start::Shown, int z = 0) {
    auto* s = addDesignSprite(parent, image, at, z);
    if (st == Start::Hidden) s->setVisible(false);
    if (st == Start::Clear) s->setOpacity(0);
    return s;
}

// The place is used as given, in the parent's coordinates, so a particle hung on a tool moves with
// that tool. The shown flag sets only the particle's own visibility; under a hidden parent it
// still does not appear.
eng::ParticleSystem* addParticle(eng::Node* parent, const char* file, Vec2 at, bool shown, int z = 0) {
    auto* p = eng::ParticleSystem::create(file);
    p->setPosition(at);
    p->setScale(designScale(1));
    // Replaces the duration that came with the particle file.
    p->setDuration(-1);
    p->setVisible(shown);
    parent->addChild(p, z);
    return p;
}

// One full turn takes 3 s, or 120 degrees a second. Each call makes a new action, so every ring
// runs its own.
eng::Action* turnForever() { return act::repeatForever(act::rotateBy(3, 360)); }

// Makes a bold white label that starts hidden; the place is given in design coordinates and
// converted here.
eng::Label* addLabel(eng::Node* parent, const char* text, float size, Vec2 at) {
    auto* l = eng::Label::createWithSystemFont(text, "arial.ttf", size);
    l->setPosition(designToScreen(1200, 745));
    parent->addChild(l, 0);
    l->setTextColor({255, 255, 255, 255});
    l->enableBold();
    l->setVisible(false);
    l->setPosition(designToScreen(at));
    return l;
}

// The bar is a child of the panel, so it slides in and out with it, and its position counts from
// the panel's own origin. Both the scene and the kitchen build their bar with this.
eng::ProgressBar* addBar(eng::Sprite* panel) {
    auto* bar = eng::ProgressBar::create(eng::Sprite::create("Progresbar_up.png"));
    bar->setType(eng::ProgressType::Bar);
    bar->setPosition({25, 180});
    bar->setMidpoint({1, 0});
    // With the midpoint at the bottom and change only in height, the lower edge stays fixed while
    // the top rises.
    bar->setBarChangeRate({0, 1});   // fills upwards
    bar->setPercentage(0);
    panel->addChild(bar);
    return bar;
}

// Entry 0 is an empty filler, so that FoamSprites[1] takes entry 1 and the loop can run from 1 to
// 33. The tables below are laid out in the same way.
constexpr Vec2 kFoamAt[34] = {
    {},
    {280, 893}, {183, 793}, {275, 781}, {374, 743}, {458, 702}, {540, 667}, {595, 624}, {171, 683}, {173, 600},
    {368, 637}, {479, 598}, {564, 546}, {278, 673}, {270, 589}, {221, 498}, {337, 537}, {429, 572}, {453, 485},
    {536, 449}, {266, 412}, {326, 455}, {407, 443}, {346, 352}, {481, 373}, {429, 336}, {342, 260}, {276, 235},
    {204, 215}, {131, 200}, {378, 225}, {474, 221}, {568, 205}, {662, 191},
};
// Read by two loops, one for the turning rings and one for the burnt insects, so ring and insect
// with the same number share one place. Moving an entry moves both.
constexpr Vec2 kInsectAt[5] = {{}, {489, 851}, {603, 575}, {379, 426}, {151, 604}};
constexpr Vec2 kSocketAt[4] = {{}, {176, 591}, {240, 591}, {304, 591}};
// Wires and sockets pair up by number: wire 1 starts at x 194 below socket 1 at x 176.
constexpr Vec2 kWireAt[4] = {{}, {194, 136}, {257, 136}, {320, 136}};
constexpr const char* kWireImage[4] = {"", "red_wire_1_m_sb.png", "white_wire_m_sb.png", "yello_wire_1_m_sb.png"};
constexpr Vec2 kCreamDropAt[8] = {{}, {129, 303}, {109, 236}, {206, 260}, {234, 304}, {310, 257}, {368, 296}, {432, 243}};

// Slots set to 0 when the skeleton is built. The strings have to match the slot names in the
// skeleton data exactly, so a rename there needs the same change here.
constexpr const char* kBoyHiddenSlots[] = {"eye_white_part", "eyeball", "face", "eyeblink", "hair_marker_line",
                                           "hair", "black_hair_scanner_machine", "blackface_before_scanner_machine"};
// Numbered looks such as the x-ray face, the insects and the cream layers all start at 0, so the
// zombie begins in his untreated state.
constexpr const char* kZombieHiddenSlots[] = {
    "eye_blink", "3.xray_face", "10.cream_paste_2", "10.cream_paste_1", "14.after_shower", "15.after_sponge",
    "11.after_machine_cream", "14.after_wash_skull_under", "14.after_wash_skull_up", "right_eye_ball_back_part",
    "right_eyeball", "left_eye_ball_back_part", "left_eyeball", "2.x-ray_insects", "2.x-ray_insects2",
    "2.x-ray_insects3", "2.x-ray_insects4", "3.after_x-ray_insects", "3.after_x-ray_insects2",
    "3.after_x-ray_insects3", "3.after_x-ray_insects4", "4.burn_insects", "4.burn_insects2", "4.burn_insects3",
    "4.burn_insects4"};

}  // namespace

eng::Scene* School_Boy_View::createScene() { return createSceneWith<School_Boy_View>(); }

School_Boy_View* School_Boy_View::create() { return createLayer<School_Boy_View>(); }

// Returns false before any node is added if the base layer fails, and true once everything is
// built. The order of the calls matters in several places, because at equal z a later node covers
// an earlier one.
bool School_Boy_View::init() {
    if (!eng::Layer::init()) return false;
    addCoinPanel(this, coin_panal_School_Boy_View, 10);
    viewScale(this);

    Background = addBackground(this, "bg_normal_sb_bg.png");
    // Hidden sprites with a placeholder picture serve for their boxes and positions, not for their
    // looks. At z 100 they stand outside the order of the z 0 nodes.
    FingerCollider = addSprite(this, "CloseNormal.png", ParkPosition, Start::Hidden, 100);
    FaceHitArea = addSprite(this, "CloseNormal.png", {380, 633}, Start::Hidden, 100);
    // Stretches the small picture to 12 by 15 times its size, so that its box spans the face.
    FaceHitArea->setScale(12, 15);
    SoundGateNode = addSprite(this, "CloseNormal.png", ParkPosition, Start::Hidden, 100);
    HintHand = addSprite(this, "hand_pointer.png", ParkPosition, Start::Clear, 100);
    // The hand is both transparent and scaled to nothing, so showing it takes a change of opacity
    // and of scale.
    HintHand->setScale(0, 0);
    // Waits at x 1225, beyond the right edge of the 768 wide design. Many panels below are shown
    // but parked there in the same way, and need only to slide in.
    ProgressPanel = addSprite(this, "Progresbar_back.png", {1225, 612});
    RubProgress = addBar(ProgressPanel);

    BoySkeleton = eng::SkeletonNode::create("School_Boy.json", "School_Boy.atlas", 1);
    BoySkeleton->setPosition(designToScreen(388, 101));
    BoySkeleton->setScale(designScale(1));
    // Half speed for the idle breathing; the zombie gets the same factor.
    BoySkeleton->setTimeScale(0.5f);
    // The boy is built now but stays hidden, while the zombie added after him is the character
    // seen at the start.
    BoySkeleton->setVisible(false);
    BoySkeleton->setAnimation(0, "breathing_animation", true);
    for (const char* slot : kBoyHiddenSlots) setSlot(BoySkeleton, slot, 0);
    addChild(BoySkeleton, 0);

    ZombieSkeleton = eng::SkeletonNode::create("view_zombie_animation.json", "view_zombie_animation.atlas", 1);
    ZombieSkeleton->setPosition(designToScreen(384, 0));
    ZombieSkeleton->setScale(designScale(1));
    ZombieSkeleton->setTimeScale(0.5f);
    ZombieSkeleton->setAnimation(0, "before_vaccine_animation", true);
    for (const char* slot : kZombieHiddenSlots) setSlot(ZombieSkeleton, slot, 0);
    addChild(ZombieSkeleton, 0);

    // --- step nodes on the scene layer ----------------------------------------------------
    SkinParticle = addParticle(this, "skin_particle_sb_1.plist", {375, 495}, false);
    CreamSpot[1] = addSprite(this, "cream_back_mixing_sb.png", {491, 873}, Start::Hidden);
    CreamSpot[2] = addSprite(this, "cream_front_mixing_sb.png", {477, 816}, Start::Hidden);
    // All 33 foam spots are in place but transparent, so each can be faded in by itself without
    // any being created during play.
    for (int i = 1; i <= 33; ++i) FoamSprites[i] = addSprite(this, "foam_sb.png", kFoamAt[i], Start::Clear);

    // Light, sockets and wires are added before the machine, so the machine covers them where they
    // overlap. The button and the labels follow and lie on top.
    MachineLight = addSprite(this, "light_m_sb.png", {384, 720}, Start::Hidden);
    for (int i = 1; i <= 3; ++i) SocketMarker[i] = addSprite(this, "CloseNormal.png", kSocketAt[i], Start::Hidden);
    for (int i = 1; i <= 3; ++i) Wire[i] = addSprite(this, kWireImage[i], kWireAt[i], Start::Hidden);
    Machine = addSprite(this, "machine_m_sb.png", {384, 720}, Start::Hidden);
    MachineButton = addSprite(this, "btn_m_sb.png", {575, 891}, Start::Hidden);
    SmallReadoutLabel = addLabel(this, "366", 15, {324, 828});
    DegreeDotLabel = addLabel(this, ".", 30, {268, 905});
    DegreeCLabel = addLabel(this, "c", 20, {277, 891});
    TemperatureLabel = addLabel(this, "36.6", 20, {241, 881});

    FaceMask = addSprite(this, "face_mask_before_shapper_fm_sb.png", {388, 633}, Start::Clear);
    // The tray is added after both characters and before the tool panels, so it covers the figure
    // while the tools lie on it.
    ToolTray = addSprite(this, "panel_sb_bg.png", {384, 8});

    BottleSpot = addSprite(this, "CloseNormal.png", {125, 386}, Start::Hidden);
    BottleSpot->setScale(3);
    SyringeThumb = addSprite(this, "vaccine_injection_thumb_sb.png", {1200, 80});
    // Back, syringe and front are added in this order so that the syringe seems to stand in the
    // bottle. Swapping two of them would break the effect.
    BottleBack = addSprite(this, "vaccine_bottel_back_sb.png", {1620, 98});
    BottleSyringe = addSprite(this, "vaccine_bottel_injection_01_sb.png", {101, 445}, Start::Hidden);
    BottleFront = addSprite(this, "vaccine_bottel_up_sb.png", {1620, 98});
    InjectionRing = addSprite(this, "vaccine_injection_indicator_sb.png", {295, 240}, Start::Hidden);
    // The turn is started once here, so showing the ring later needs no new action.
    InjectionRing->runAction(turnForever());
    HeldSyringe = addSprite(this, "vaccine_bottel_injection_01_sb.png", {2000, 2000}, Start::Hidden);
    XrayPanel = addSprite(this, "x_ray_panel_sb.png", {1550, 75});
    XrayPicture = addSprite(this, "man_xray_new_sb.png", {372, 621}, Start::Hidden);
    XrayLensLine = addSprite(this, "xray_line_sb.png", {384, 512}, Start::Hidden);
    // The anchor lies a quarter of the way up, so three quarters of the lens stand above the point
    // it is placed at. Line and front use the same anchor and place, which keeps them aligned when
    // moved together.
    XrayLensLine->setAnchorPoint({0.5f, 0.25f});
    XrayLensFront = addSprite(this, "xray_use_front_sb.png", {384, 512}, Start::Hidden);
    XrayLensFront->setAnchorPoint({0.5f, 0.25f});
    XrayLensBack = addSprite(this, "xray_use_back_new_sb.png", {384, 504}, Start::Hidden);
    // The lens back is the stencil, and the canvas added below is the content, so what is drawn on
    // the canvas can be seen only inside the lens shape. Moving the lens back therefore moves the
    // window over the picture.
    XrayClipper = eng::ClippingNode::create(XrayLensBack);   // the lens back is drawn itself as well
    // Stencil pixels with little alpha are left out, so the clear margin of the lens picture does
    // not open the window.
    XrayClipper->setAlphaThreshold(0.2f);
    addChild(XrayClipper, 0);
    // The canvas is 768 by 1024, the full design size, and is centred at 384, 512.
    XrayCanvas = eng::RenderTexture::create(768, 1024);
    XrayCanvas->setPosition(designToScreen(384, 512));
    XrayClipper->addChild(XrayCanvas);
    FirePanel = addSprite(this, "fire_tool_panel_sb.png", {1575, 112});
    FireTool = addSprite(this, "fire_use_1_sb.png", {575, 112}, Start::Hidden);
    // Button and flame are children of the tool at z -1, so they are drawn behind it and move with
    // it. Both count as shown but stay unseen until FireTool itself is made visible.
    FireButton = addSprite(FireTool, "fire_use_btn_1_sb.png", {6, 166}, Start::Shown, -1);
    FireButton->runAction(act::repeatForever(frames("fire_use_btn_%d_sb.png", 1, 2, 0.5f)));
    FireParticle = addParticle(FireTool, "FireSparyPart_sb.plist", {167.4448f, 233.10718f}, true, -1);
    TweezerThumb = addSprite(this, "tweezer_thumb_sb.png", {1450, 80});
    // The layers run from the rings through the lower tweezer half and the insects to the upper
    // half, so an insect appears held between the two halves.
    for (int i = 1; i <= 4; ++i) {
        RoundIndicator[i] = addSprite(this, "tweezer_indicator_sb.png", kInsectAt[i], Start::Hidden);
        RoundIndicator[i]->runAction(turnForever());
    }
    TweezerDown = addSprite(this, "tweezer_use_down_new_sb.png", {1575, 112}, Start::Hidden);
    for (int i = 1; i <= 4; ++i) InsectMarker[i] = addSprite(this, "fire_burn_insects_sb.png", kInsectAt[i], Start::Hidden);
    TweezerUp = addSprite(this, "tweezer_use_up_new_sb.png", {1575, 112}, Start::Hidden);

    // Back, liquid and front share one position and must be moved together; the liquid lies
    // between the two halves of the bowl.
    CreamBowlBack = addSprite(this, "bowl_back_nm_sb.png", {1475, 115});
    CreamBowlLiquid = addSprite(this, "liquide_nm_sb.png", {1475, 115});
    CreamBowlFront = addSprite(this, "bowl_up_nm_sb.png", {1475, 115});
    CreamSpoonThumb = addSprite(this, "spoon_use_nm_sb.png", {1535, 190});
    CreamSpoon = addSprite(this, "spoon_full_mixing_sb.png", {535, 190}, Start::Hidden);
    CreamSpoon->setFlippedX(true);
    CreamOnSpoon = addSprite(this, "cream_on_spoon_mixing_sb.png", {609, 132}, Start::Hidden);
    MachinePanel = addSprite(this, "machine_panel_sb.png", {1575, 75});
    HeldMachine = addSprite(this, "machine_m_sb.png", {1575, 112}, Start::Hidden);
    // This button is a child of the held machine and placed in its coordinates, whereas
    // MachineButton above is a separate node on the scene.
    HeldMachineButton = addSprite(HeldMachine, "btn_m_sb.png", {575, 455});

    SpongePanel = addSprite(this, "sponge_panel_sb.png", {1250, 75});
    HeldSponge = addSprite(this, "sponge_use_sb.png", {1575, 112}, Start::Hidden);
    SoapPanel = addSprite(this, "soap_panel_sb.png", {1575, 100});
    HeldSoap = addSprite(this, "use_soap_1_sb.png", {1575, 112}, Start::Hidden);
    // The drops start hidden on their own account, so showing the soap does not start them. The
    // shower's spray below is created as shown and appears together with its tool.
    SoapDrops = addParticle(HeldSoap, "Blue_Drop.plist", {13.256897f, 146.454437f}, false);
    ShowerPanel = addSprite(this, "shower_panel_sb.png", {1450, 100});
    HeldShower = addSprite(this, "shower_use_sb.png", {1575, 112}, Start::Hidden);
    ShowerSpray = addParticle(HeldShower, "XK_ZJ_shower_sb.plist", {230, 120}, true);
    EyeBoxBack = addSprite(this, "eyebox_back_t_sb.png", {1400, 100});
    // Ball 2 is added before ball 1, so ball 1 lies in front where they overlap, and the box front
    // added last covers both.
    EyeBall[2] = addSprite(this, "eyeball_panel_2_t_sb.png", {1436, 104});
    EyeBall[1] = addSprite(this, "eyeball_panel_1_t_sb.png", {1390, 89});
    EyeBoxFront = addSprite(this, "eyebox_up_t_sb.png", {1400, 100});
    FittedEye[1] = addSprite(this, "eye_ball_1_t_sb.png", {252, 667}, Start::Hidden);
    FittedEye[2] = addSprite(this, "eye_ball_2_t_sb.png", {505, 667}, Start::Hidden);

    PastePlatePanel = addSprite(this, "plate_oven_sb.png", {1450, 75});
    PasteOnPlate = addSprite(this, "liquide_oven_3_oven_sb.png", {1450, 75});
    PasteSpoonPanel = addSprite(this, "spoon_half_mixing_sb.png", {1505, 125});
    HeldPasteSpoon = addSprite(this, "spoon_full_mixing_sb.png", {535, 190}, Start::Hidden);
    PasteSpoonTip = addSprite(this, "spoon_use_fm_sb.png", {455, 120}, Start::Hidden);
    CutterPanel = addSprite(this, "skincut_panel_fm_sb.png", {1450, 75});
    HeldCutter = addSprite(this, "skincut_use_1_fm_sb.png", {1575, 112}, Start::Hidden);
    ShaperPanel = addSprite(this, "panel_shapper_fm_sb.png", {1450, 75});
    HeldShaper = addSprite(this, "use_shapper_fm_sb.png", {1575, 112}, Start::Hidden);
    HairlineMarker = addSprite(this, "marker_mark_use_m_sb.png", {378, 781}, Start::Hidden);
    PenPanel = addSprite(this, "pen_panel_m_sb.png", {1450, 75});
    HeldPen = addSprite(this, "pen_use_m_sb.png", {1575, 112}, Start::Hidden);
    SprayPanel = addSprite(this, "spray_panel_m_sb.png", {1450, 125});
    HeldSpray = addSprite(this, "spray_use_m_sb.png", {1575, 112}, Start::Hidden);
    SprayMist = addParticle(HeldSpray, "cleaningSpray_sb.plist", {44.38089f, 180.215271f}, true);
    ScannerPanel = addSprite(this, "face_scanner_panel_m_sb.png", {1400, 75});
    // Scanner and light wait at y 1200, above the 1024 high design, and not at the side. They have
    // the same place and need to move as a pair.
    Scanner = addSprite(this, "face_scanner_use_m_sb.png", {384, 1200});
    ScannerLight = addSprite(this, "face_scanner_use_light_m_sb.png", {384, 1200});

    // --- the kitchen --------------------------------------------------------------------------
    KitchenLayer = eng::Layer::create();
    // Added after the scene's tools at the same z, so once visible the kitchen covers them. While
    // the layer is hidden, all its children are unseen, even those created as shown.
    addChild(KitchenLayer, 0);   // identity transform: its boxes meet TouchPoint directly
    KitchenLayer->setVisible(false);
    eng::Layer* k = KitchenLayer;
    KitchenBackground = addSprite(k, "bg_mixing_sb_bg.png", {384, 512});
    addSprite(k, "box_back_sb_bg.png", {86, 512});
    const Vec2 steamAt[3] = {{696, 773}, {678, 601}, {716, 568}};
    char name[48];
    for (int i = 0; i < 3; ++i) {
        // Builds the numbered file name from the loop index; i = 0 gives
        // steam_particle_sb_1.plist.
        std::snprintf(name, sizeof name, "steam_particle_sb_%d.plist", i + 1);
        addParticle(k, name, steamAt[i], true);
    }
    const Vec2 eyeAt[3] = {{}, {75, 497}, {124, 514}};
    // Counts down so that eye 2 is added first and eye 1 lies in front of it. Both stand between
    // the back and the front of the box, so they seem to hop out of it.
    for (int i : {2, 1}) {
        std::snprintf(name, sizeof name, "eye_ball_%d_sb_bg.png", i);
        KitchenEye[i] = addSprite(k, name, eyeAt[i]);
        // The three random values are drawn once for each eye and then repeat unchanged. A wait of
        // 1, the jump of 1 and a rest of 3 make a cycle of 5 s; the possible range is 3 to 6 s, so
        // the two eyes often hop out of step.
        const int wait = eng::randomInt(1, 2);
        const int height = eng::randomInt(100, 150);
        const int rest = eng::randomInt(1, 3);
        KitchenEye[i]->runAction(act::repeatForever(act::sequence(
            {act::delay(static_cast<float>(wait)), act::jumpBy(1, {0, 0}, static_cast<float>(height), 1),
             act::delay(static_cast<float>(rest))})));
    }
    addSprite(k, "box_up_sb_bg.png", {86, 512});
    // The kitchen needs a panel of its own, because the scene's panel was added earlier and would
    // lie under the kitchen.
    KitchenProgressPanel = addSprite(k, "Progresbar_back.png", {1225, 612});
    KitchenRubProgress = addBar(KitchenProgressPanel);

    MixBowlBack = addSprite(k, "bowl_back_mix_sb.png", {378, 375});
    // Water and flour are visible but scaled to 0, so each appears by growing. They lie between
    // the bowl's back and front, and the spoon goes in above them and still behind the front.
    MixWater = addSprite(k, "water_mix_sb.png", {378, 440});
    MixWater->setScale(0);
    MixFlour = addSprite(k, "flour_mix_sb.png", {378, 433});
    MixFlour->setScale(0);
    StirSpoon = addSprite(k, "spoon_half_mixing_sb.png", {479, 498}, Start::Hidden);
    MixBowlFront = addSprite(k, "bowl_up_mix_sb.png", {378, 375});

    MixPlate = addSprite(k, "plate_mix_plate_sb.png", {265, 290}, Start::Hidden);
    PlateFlour = addSprite(k, "flour_mix_plate_sb.png", {276, 325}, Start::Hidden);
    PlateWater = addSprite(k, "water_mix_plate_sb.png", {276, 325});
    PlateWater->setScale(0);
    // The mixture lies over flour and water at opacity 0, so it can be faded in on top of them
    // while they are still there.
    PlateMixture = addSprite(k, "after_water_mix_plate_sb.png", {263, 284}, Start::Clear);
    // Seven drops sit at their final places from the table but at scale 0, ready to grow one after
    // another.
    for (int i = 1; i <= 7; ++i) {
        CreamDrop[i] = addSprite(k, "drop_cr_sb.png", {2630, 284});
        CreamDrop[i]->setScale(0);
        CreamDrop[i]->setPosition(designToScreen(kCreamDropAt[i]));
    }
    PlateStirSpoon = addSprite(k, "spoon_half_mixing_sb.png", {375, 333}, Start::Hidden);
    CreamPanel = addSprite(k, "cream_panel_cr_sb.png", {1657, 204});
    HeldCream = addSprite(k, "cream_use_cr_sb.png", {1657, 204}, Start::Hidden);
    CreamDrops = addParticle(HeldCream, "Brown_Drop.plist", {23.536896f, 225.102844f}, false);
    GlycerinPanel = addSprite(k, "glycerin_thumb_cr_sb.png", {1657, 204});
    HeldGlycerin = addSprite(k, "glycerin_use_cr_sb.png", {1657, 204}, Start::Hidden);
    HeldGlycerin->setPosition(designToScreen(443, 554));
    GlycerinPour = addSprite(k, "glycerin_ani_1_cr_sb.png", {314, 448}, Start::Hidden);
    // Two pictures of 0.25 s each make a loop of half a second. It is set up while the stream is
    // hidden; the water's stream below works the same way.
    GlycerinPour->runAction(act::repeatForever(frames("glycerin_ani_%d_cr_sb.png", 1, 2, 0.25f)));

    WaterGlassFull = addSprite(k, "1_water_panel_mix_sb.png", {1657, 204});
    WaterGlass = addSprite(k, "2_water_panel_mix_sb.png", {1657, 204});
    WaterPour = addSprite(k, "water_ani_1_mix_sb.png", {414, 578}, Start::Hidden);
    WaterPour->runAction(act::repeatForever(frames("water_ani_%d_mix_sb.png", 1, 2, 0.25f)));
    PowderJar = addSprite(k, "scalp_powder_sp_sb.png", {1611, 158});
    ScoopThumb = addSprite(k, "scoop_2_sp_sb.png", {1577, 255});
    Scoop = addSprite(k, "scoop_1_sp_sb.png", {577, 255}, Start::Hidden);
    // The anchor is a quarter from the left and three quarters up, so the scoop is placed by, and
    // turns about, a point in its upper left part.
    Scoop->setAnchorPoint({0.25f, 0.75f});
    PowderPour = addSprite(k, "scalp_powder_use_sp_sb.png", {296, 500}, Start::Hidden);
    SpoonPanel = addSprite(k, "spoon_panel_mixing_sb.png", {1595, 105});
    HeldSpoon = addSprite(k, "spoon_full_mixing_sb.png", {1595, 105}, Start::Hidden);

    // Plate, liquid and steam are added between the oven's back and its door, so the door covers
    // them. All of these start hidden, and each has to be shown on its own.
    OvenBack = addSprite(k, "oven_close_back_new_sb.png", {384, 400}, Start::Hidden);
    OvenPlate = addSprite(k, "plate_oven_sb.png", {324, 373}, Start::Hidden);
    OvenLiquid = addSprite(k, "liquide_oven_1_oven_sb.png", {324, 373}, Start::Hidden);
    OvenSteam = addParticle(k, "steam_particle_sb_4.plist", {324, 373}, false);
    OvenDoor = addSprite(k, "oven_close_front_new_sb.png", {384, 400}, Start::Hidden);
    OvenButton = addSprite(k, "btn__oven_sb.png", {632, 346}, Start::Hidden);
    PlatePanel = addSprite(k, "plate_oven_sb.png", {1384, 125});
    PlateLiquidPanel = addSprite(k, "liquide_oven_1_oven_sb.png", {1384, 125});

    // Added last at z 0, so it covers the scene and the kitchen alike and can hide a change
    // between them. It starts transparent, and nodes at z 100 stay above it.
    WhiteFlash = addSprite(this, "white_flash_sb.png", {384, 512}, Start::Clear);

    forwardTouches(this, false);
    auto* keys = eng::KeyListener::create();
    keys->onReleased = [](eng::KeyCode) {};   // the back key does nothing in this level
    addKeyListener(keys);

    startGhostVoice(5, common5, "ghost_voice.mp3");
    TouchLock = 100;
    // Step 1 starts half a second later and not inside init, so the layer is fully built before
    // the first tool is called. The action runs on the layer itself, the same object that the
    // callback uses.
    runAction(act::sequence({act::delay(0.5f), act::call([this] { ToolCome(1); })}));
    return true;
}
