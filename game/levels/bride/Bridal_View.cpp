// Level 3 set-up: every node of the level is built here, hidden, transparent or waiting
// off-stage, so that the steps only move, show and retexture what already exists.
#include <cstdio>
#include <string>

#include "app/design.h"
#include "app/screen_factory.h"
#include "app/touches.h"
#include "app/globals.h"
#include "hud/coin_panal.h"
#include "hud/view_scale.h"
#include "levels/bride/Bridal_View.h"
#include "levels/common/level_setup.h"

using eng::Vec2;

namespace {

// Off-stage offsets of the waiting tools, added after the conversion of the point.
enum class Waits { Below, Right, Right300, InPlace };

// The offset is in screen units because ToolCome later slides the same sprites by raw offsets of
// the same size. ScissorsTool waits 1000 below the converted (384, 53.155) and the arrival row {0,
// 1000} brings it back exactly there, whatever designToScreen does to the point.
Vec2 waitingPoint(Vec2 point, Waits w) {
    Vec2 p = designToScreen(point);
    switch (w) {
        case Waits::Below: return p + Vec2{0, -1000};
        case Waits::Right: return p + Vec2{1000, 0};
        // The shorter offset needs no matching slide: tools waiting here are brought in by
        // carousel rows that move to fixed points.
        case Waits::Right300: return p + Vec2{300, 0};
        // InPlace ends here: the cream drop and the two pours wait at their final spot and are
        // kept out of sight by visibility instead.
        default: return p;
    }
}

// The format must hold exactly one integer conversion. snprintf cuts longer results at 127
// characters plus the terminator, and returning a std::string copies the text out before the local
// buffer goes away.
std::string numbered(const char* format, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// Design-space points, paired by index with PaintMarker, so both arrays and the loop in init have
// to keep the same length of 11. The first point is also the centre of the skin face sprites.
constexpr Vec2 kPaintMarkerPoints[11] = {
    {387.601f, 548.056f}, {328.801f, 709.408f}, {470.401f, 703.099f}, {279.601f, 583.211f},
    {518.401f, 563.380f}, {228.001f, 505.690f}, {549.601f, 502.986f}, {321.601f, 435.380f},
    {486.001f, 429.070f}, {387.601f, 397.521f}, {387.601f, 342.535f},
};

}  // namespace

eng::Scene* Bridal_View::createScene() { return createSceneWith<Bridal_View>(); }

Bridal_View* Bridal_View::create() { return createLayer<Bridal_View>(); }

Bridal_View::~Bridal_View() = default;

bool Bridal_View::init() {
    // Nothing has been built at this point, so a failed base init leaves no half-made level
    // behind.
    if (!eng::Layer::init()) return false;

    // Common path for nodes that hang directly on the layer: convert the design point, scale, add
    // at z, and return the sprite so that hidden, clear and tool can finish it. Nodes with another
    // parent are created by hand or by the making helper.
    auto sprite = [this](const std::string& image, Vec2 at, int z = 0) {
        auto* s = eng::Sprite::create(image);
        s->setPosition(designToScreen(at));
        s->setScale(designScale(1));
        addChild(s, z);
        return s;
    };
    // Sprites made from a numbered image are placed at (2000, 2000) first, then moved.
    auto numberedSprite = [&](const char* format, int n, Vec2 at, int z = 0) {
        auto* s = sprite(numbered(format, n), {2000, 2000}, z);
        s->setPosition(designToScreen(at));
        return s;
    };

    // 2, 3: the coin panel and the banner squeeze
    addCoinPanel(this, Coin_Bridal_View, 40);
    viewScale(this);

    // 4 to 6: background and the bride
    Background = sprite("Ghost_bgbgv.png", {384, 512});
    BrideSkeleton = eng::SkeletonNode::create("Ghost_girl_21.json", "Ghost_girl_21.atlas", 1);
    // At 0.3 the looped animation runs at 30% speed, so a 3 s loop would take 10 s.
    BrideSkeleton->setTimeScale(0.3f);
    BrideSkeleton->setAnimation(0, "horror2", true);
    BrideSkeleton->setPosition(designToScreen(Vec2{384, 0}));
    BrideSkeleton->setScale(designScale(1));
    addChild(BrideSkeleton);
    // These slots start fully transparent, and setSlotAlpha can raise them later. The result of
    // findSlot is used unchecked, so each name here must exist in the skeleton's json file.
    for (const char* slot : {"stitching_01", "stitching_02", "stitching_03", "stitching_04", "stitching_05",
                             "stitching_06", "skin_face", "sharpener_face"})
        BrideSkeleton->findSlot(slot)->color.a = 0;

    // 7: paint markers of the skin cream
    for (int k = 0; k < 11; ++k) {
        // The sprite is hidden in the same pass that moves it from ParkPosition to its point on
        // the face, so it can serve as a position to test against without being seen.
        PaintMarker[k] = sprite("CloseNormal.png", ParkPosition);
        PaintMarker[k]->setVisible(false);
        PaintMarker[k]->setPosition(designToScreen(kPaintMarkerPoints[k]));
    }

    // 8: the painted reveal of the new skin
    PaintStencil = eng::DrawNode::create();
    PaintStencil->setSkipCovered(true);   // rubbing the same places again keeps the stencil small
    // The clipping node shows its child only where the stencil has been drawn. The stencil starts
    // empty, so no part of the new skin is visible until strokes are added to it.
    PaintClip = eng::ClippingNode::create(PaintStencil);
    SkinFaceClipped = eng::Sprite::create("skin_facebgv.png");
    // Same image, point and scale as SkinFace below, so the full overlay can take over from the
    // painted copy without a visible jump.
    SkinFaceClipped->setPosition(designToScreen(Vec2{387.601f, 548.056f}));
    SkinFaceClipped->setScale(designScale(1));
    PaintClip->addChild(SkinFaceClipped);
    addChild(PaintClip);

    // 9: the overlays on the bride
    auto hidden = [](eng::Sprite* s) { s->setVisible(false); return s; };
    // Two ways to conceal an overlay, and they are undone differently. A clear sprite is still
    // visible but at opacity 0, so its opacity must be raised, which also allows a fade. A hidden
    // one keeps its opacity and needs setVisible(true).
    auto clear = [](eng::Sprite* s) { s->setOpacity(0); return s; };
    SkinFace = hidden(sprite("skin_facebgv.png", {387.601f, 548.056f}));
    BodyOverlay = hidden(sprite("bodybgv.png", {384, 512}));
    DressOverlay = hidden(sprite("dress_usebgv.png", {392.016f, 163.417f}));
    NecklaceOverlay = hidden(sprite("necklashbgv.png", {384.899f, 240.039f}));
    SharpenerFace = clear(sprite("sharpener_facebgv.png", {387.601f, 548.056f}));
    FaceOverlay = clear(sprite("facebgv.png", {384, 512}));
    BlushOverlay = clear(sprite("Blushbgv.png", {385.251f, 523.567f}));
    EyeShadowOverlay = clear(sprite("eye_shadowbgv.png", {385.05f, 606.637f}));
    EyeLashOverlay = clear(sprite("eye-lashbgv.png", {385.334f, 607.023f}));
    const Vec2 earrings[3] = {{236.657f, 508.334f}, {539.146f, 508.334f}, {467.597f, 549.732f}};
    // The overlay index starts at 1 to match the image numbers while the point table starts at 0:
    // i = 3 loads laft_earingbgv_3.png and places it at earrings[2], (467.597, 549.732). Slot 0 of
    // the member array stays null.
    for (int i = 1; i <= 3; ++i) EarringOverlay[i] = hidden(numberedSprite("laft_earingbgv_%d.png", i, earrings[i - 1]));
    for (int i = 1; i <= 2; ++i) HairShadow[i] = hidden(numberedSprite("hair_shadowbgv_%d.png", i, {389.087f, 656.318f}));
    LipOverlay = clear(sprite("lipbgv.png", {383.637f, 467.82f}));
    const Vec2 bottleParts[3] = {{105.876f, 777.505f}, {159.173f, 416.353f}, {105.876f, 777.505f}};
    // The z values leave a gap for BloodBottleBar, added at 4: part 1 lies behind the bar, parts 2
    // and 3 lie in front of it.
    const int bottleZ[3] = {0, 5, 6};
    for (int i = 1; i <= 3; ++i)
        BloodBottlePart[i] = hidden(numberedSprite("blood_bottle_use_backbgv_%d.png", i, bottleParts[i - 1], bottleZ[i - 1]));
    BloodBottleBar = eng::ProgressBar::create(eng::Sprite::create("blood_bottlebgv.png"));
    BloodBottleBar->setType(eng::ProgressType::Bar);
    BloodBottleBar->setMidpoint({1, 0});
    // Only the height follows the percentage, and the midpoint's y of 0 fixes the bottom edge. The
    // bar therefore starts full at 100 and sinks from the top as the value drops; 50 would show
    // the lower half.
    BloodBottleBar->setBarChangeRate({0, 1});
    BloodBottleBar->setPercentage(100);
    BloodBottleBar->setRotation(0);
    BloodBottleBar->setPosition(designToScreen(Vec2{105.876f, 777.505f}));
    BloodBottleBar->setVisible(false);
    addChild(BloodBottleBar, 4);
    BoneCrack = hidden(sprite("bone_crackbgv.png", {387.553f, 481.838f}));
    NoseCreamOverlay = clear(sprite("nose_creambgv.png", {387.553f, 481.838f}));

    // 10: the cream-making close-up, scaled to 0 until tool 7 opens it
    MakingLayer = eng::Layer::create();
    MakingLayer->setPosition({0, 0});
    MakingLayer->setScale(0);
    addChild(MakingLayer);
    // Children of MakingLayer take on its scale, so the single scale of 0 above conceals the whole
    // close-up and one change on the layer reveals it.
    auto making = [this](const std::string& image, Vec2 at) {
        auto* s = eng::Sprite::create(image);
        s->setPosition(designToScreen(at));
        s->setScale(designScale(1));
        MakingLayer->addChild(s);
        return s;
    };
    MakingBackground = making("making_bgbgv.png", {384, 512});
    const Vec2 bowls[4] = {{382.428f, 489.777f}, {375.719f, 486.422f}, {380.509f, 543.958f}, {382.428f, 489.777f}};
    for (int i = 1; i <= 4; ++i) {
        MakingBowl[i] = making(numbered("making_bowl_backbgv_%d.png", i), {2000, 2000});
        MakingBowl[i]->setPosition(designToScreen(bowls[i - 1]));
    }
    // Anchored at the middle of its bottom edge, bowl 2 grows upwards from its base when its scale
    // leaves 0. The anchor also makes its point in the table the position of the base, not of the
    // centre.
    MakingBowl[2]->setAnchorPoint({0.5f, 0});
    MakingBowl[2]->setScale(0);
    MakingBowl[3]->setOpacity(0);

    // 11 to 13: hint sprites
    for (int i = 1; i <= 20; ++i) {
        RoundIndicator[i] = sprite("tweezer_indicator_sb.png", ParkPosition);
        // Replaces the design scale set by the sprite helper. Scale and opacity are both 0, so a
        // hint has to raise both before a ring can be seen.
        RoundIndicator[i]->setScale(0);
        RoundIndicator[i]->setOpacity(0);
    }
    HintHand = sprite("hand_pointer.png", ParkPosition, 100);
    HintHand->setScale(0);
    // With this anchor a position given to the hand refers to a point 90% up the image, not to its
    // centre. Changing it would shift the places the hand points at.
    HintHand->setAnchorPoint({0.5f, 0.9f});
    HintHand->setOpacity(0);
    HintHand->setRotation(0);
    for (int i = 1; i <= 15; ++i) {
        ArrowHand[i] = sprite("hand_pointer.png", ParkPosition, 100);
        ArrowHand[i]->setAnchorPoint({0.5f, 0});
        ArrowHand[i]->setRotation(-135);
        // Arrows are concealed by visibility, while park clears only the opacity. A parked arrow
        // that was made visible therefore stays visible but transparent.
        ArrowHand[i]->setVisible(false);
    }

    // 14, 15: the tray and the tools
    ToolTray = sprite("panelbgv.png", {384, 46.057f});
    // The sprite is first created at {0, 0} and then repositioned, because the sprite helper
    // converts the point it is given and the waiting offset must be added after that conversion.
    auto tool = [&](const std::string& image, Vec2 point, Waits w) {
        auto* s = sprite(image, {0, 0});
        s->setPosition(waitingPoint(point, w));
        return s;
    };
    VaccineBottleBack = tool("vaccine_bottel_backbgv.png", {557.603f, 95.254f}, Waits::Below);
    VaccineSyringe = tool("vaccine_injection_thumbbgv.png", {220.083f, 55.796f}, Waits::Below);
    // Both bottle halves share one point and are added on either side of the syringe, which places
    // the syringe between them. All three slide in together in arrival row 1.
    VaccineBottleFront = tool("vaccine_bottel_upbgv.png", {557.603f, 95.254f}, Waits::Below);
    ScissorsTool = tool("scissors_thumbbgv.png", {384, 53.155f}, Waits::Below);
    HairDropParticle = eng::ParticleSystem::create("BlackHairDrop_Particle.plist");
    HairDropParticle->setPosition(designToScreen(Vec2{467.63f, 716.941f}));
    HairDropParticle->setVisible(false);
    addChild(HairDropParticle);
    TweezerTool = tool("tweezer_thumbbgv.png", {384, 53.155f}, Waits::Below);
    TweezerUpper = tool("tweezer_use_upbgv.png", {384, 53.155f}, Waits::Below);
    // The upper half travels with TweezerTool in row 3 although it is hidden, so it is already
    // aligned when it is needed.
    TweezerUpper->setVisible(false);
    NeedleTool = tool("needel_thumbbgv.png", {384, 53.155f}, Waits::Below);
    NoseCreamTool = tool("nose_cream_thumbbgv.png", {384, 53.155f}, Waits::Below);
    SprayTool = tool("spray_bottel_thumbbgv.png", {384, 83.155f}, Waits::Below);
    SprayParticle = eng::ParticleSystem::create("Car_Spray2.plist");
    SprayParticle->setPosition(designToScreen(Vec2{33.601f, 130.704f}));
    SprayParticle->setVisible(false);
    // As a child of the tool the spray follows every drag, and its position above is relative to
    // the bottle, not to the layer. ScoopPowder hangs on PowderScoop in the same way.
    SprayTool->addChild(SprayParticle);
    CottonTool = tool("Cotton_Scissor_thumbbgv.png", {384, 63.155f}, Waits::Below);
    PowderBox = tool("scalp_powderbgv.png", {375.611f, 194.561f}, Waits::Right);
    PowderScoop = tool("scalp_powder_scoop_usebgv.png", {335.077f, 118.768f}, Waits::Right);
    ScoopPowder = eng::Sprite::create("scalp_powder_usebgv.png");
    ScoopPowder->setPosition(designToScreen(Vec2{99.601f, 34.254f}));
    ScoopPowder->setScale(designScale(1));
    ScoopPowder->setVisible(false);
    PowderScoop->addChild(ScoopPowder);
    CreamTube = tool("making_cream_thumbbgv.png", {412.88f, 198.561f}, Waits::Right);
    CreamDrop = tool("making_cream_dropbgv.png", {413.202f, 810.807f}, Waits::InPlace);
    CreamDrop->setVisible(false);
    WaterJug = tool("water_jug_thumb_01bgv.png", {403.944f, 189.854f}, Waits::Right);
    WaterPour = tool("water_ani_01bgv.png", {418.162f, 688.598f}, Waits::InPlace);
    WaterPour->setVisible(false);
    GlycerinTool = tool("glycerin_thumbbgv.png", {408.19f, 187.674f}, Waits::Right);
    GlycerinPour = tool("glycerin_ani_1bgv.png", {417.574f, 628.707f}, Waits::InPlace);
    GlycerinPour->setVisible(false);
    MixSpoon = tool("spoon_01bgv.png", {372.591f, 216.472f}, Waits::Right);
    // For the two bowl pieces the drop below the stage is part of the design point itself, so it
    // goes through the conversion instead of being added afterwards.
    CreamBowl[1] = numberedSprite("skin_cream_bowlbgv_%d.png", 1, {384, -886.115f});
    CreamBowl[2] = numberedSprite("skin_cream_bowlbgv_%d.png", 2, {440.899f, -812.903f});
    SharpenerTool = tool("sharpener_thumbbgv.png", {384, 56.943f}, Waits::Below);
    DrillTool = tool("drilling_thumbbgv.png", {384, 56.943f}, Waits::Below);
    BloodBottleTool = tool("blood_thumbbgv.png", {384, 56.943f}, Waits::Below);
    InjectionTool = tool("injection_thumbbgv.png", {384, 56.943f}, Waits::Below);
    DressTool = tool("dress_thumbbgv.png", {384, 56.943f}, Waits::Below);
    // Hair, lipstick and earring arrive together in row 19 with offsets of -1000, hence the full
    // Right offset. The next four tools wait at 300 and enter through moveTo points.
    HairTool = tool("hair_thumbbgv.png", {168.89f, 102.617f}, Waits::Right);
    LipstickTool = tool("lipstick_thumbbgv.png", {384, 66.274f}, Waits::Right);
    EarringTool = tool("earing_thumbbgv.png", {609.285f, 102.617f}, Waits::Right);
    BlushTool = tool("Blush_thumbbgv.png", {619.296f, 88.009f}, Waits::Right300);
    NecklaceTool = tool("necklash_thumbbgv.png", {593.24f, 130.154f}, Waits::Right300);
    EyeLashTool = tool("eye-lash_thumbbgv.png", {562.717f, 99.23f}, Waits::Right300);
    EyeShadowTool = tool("eye_shadow_thumbbgv.png", {593.825f, 87.599f}, Waits::Right300);

    // 16: the progress panel, parked to the right
    ProgressPanel = sprite("Progresbar_back.png", {1223, 512});
    // The panel's opacity is left at 255, which ProgressPanel_Come reads as parked. Any other
    // starting value would make it refuse to slide in.
    ProgressPanel->setRotation(0);
    RubProgress = eng::ProgressBar::create(eng::Sprite::create("Progresbar_up.png"));
    RubProgress->setType(eng::ProgressType::Bar);
    RubProgress->setMidpoint({1, 0});
    RubProgress->setBarChangeRate({0, 1});
    // Fills upwards from the bottom, starting empty. As a child of the panel the bar slides in and
    // out with it.
    RubProgress->setPercentage(0);
    RubProgress->setRotation(0);
    RubProgress->setPosition(designToScreen(Vec2{25.201f, 180.282f}));
    ProgressPanel->addChild(RubProgress);

    // 17 to 21: flash, probes, markers and the sound gate
    WhiteFlash = sprite("bgFlashjq_Vuz.png", {384, 512}, 500);
    // At z 500 the flash covers every other node added here, the hints at 100 included.
    WhiteFlash->setScale(designScale(1), designScale(1));
    WhiteFlash->setOpacity(0);
    FingerCollider = sprite("CloseNormal.png", {516.873f, 96.000f}, 30);
    FingerCollider->setScale(3, 6);
    // Hidden, but its bounding box still counts: colliderHits compares this box with the target's.
    // The scale of 3 by 6 makes the probe twice as tall in proportion as the image.
    FingerCollider->setVisible(false);
    RubArea = sprite("CloseNormal.png", {383.951f, 550.846f}, 30);
    RubArea->setScale(designScale(4));
    RubArea->setVisible(false);
    // The loop variable is a reference to the pointer, otherwise the new sprites would not be
    // stored in the member array. Slot 0 is filled too, which Arrive_Spray relies on when it walks
    // all four.
    for (auto*& m : HitMarker) {
        m = sprite("CloseNormal.png", {1200, 2000});
        m->setVisible(false);
    }
    SoundGateNode = sprite("CloseNormal.png", ParkPosition, 100);
    // rubSound uses this node as a timer: while a delay action runs on it, no new rub sound
    // starts.
    SoundGateNode->setAnchorPoint({0.5f, 0.9f});

    // 22 to 27: the gate, the ghost voice, the horror sounds and tool 1
    TouchLock = 1000;
    startGhostVoice(3, common3, "Laughing Ghost_Chudail_Sound.mp3");
    schedule("horrorSound", [this](float dt) { horrorSound(dt); }, 20.0f);
    // Has to follow the building of the nodes, since the arrival runs actions on the vaccine
    // sprites straight away.
    ToolCome(1);
    // Ready code of tool 1, by the rule 10k + 1. rowByReady(11) leads to the syringe row, whose
    // success code is 13.
    ToolState = 11;
    // ToolCome(1) has just asked for the unlock after 1.3 s; this request re-arms that timer.
    requestUnlock(1.2f);

    // 28: the touch listener (not swallowing)
    forwardTouches(this, false);
    return true;
}
