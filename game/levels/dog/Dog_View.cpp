// Level 1 set-up: every node of the level is built here, parked off-stage or hidden until its
// step brings it in.
#include "levels/dog/Dog_View.h"

#include <tuple>

#include "app/design.h"
#include "app/globals.h"
#include "app/screen_factory.h"
#include "app/touches.h"
#include "hud/view_scale.h"
#include "levels/common/level_setup.h"

using eng::Vec2;

eng::Scene* Dog_View::createScene() { return createSceneWith<Dog_View>(); }

Dog_View* Dog_View::create() { return createLayer<Dog_View>(); }

// Makes a sprite at a design position and the design scale, hangs it on the layer at z (0 unless
// given) and records it under n, which is how slot(n) finds it later. The write is not
// range-checked, so n must stay within 1 to 128 for slot() to reach it. The sprite is returned so
// that callers can chain changes; a setScale there replaces the scale set here.
eng::Sprite* Dog_View::addSlot(int n, const char* image, Vec2 pos, int z) {
    auto* s = eng::Sprite::create(image);
    s->setPosition(designToScreen(pos));
    s->setScale(designScale(1));
    addChild(s, z);
    SpriteSlots[n] = s;
    return s;
}

namespace {

// Slots the level fades in over its steps: hidden until then.
const char* const kHiddenAtStart[] = {
    "left_eye_dust_1", "left_eye_dust_2", "right_eye_dust_1", "right_eye_dust_2",
    "cream_1", "cream_2", "cream_3", "cream_t_1", "cream_t_2", "cream_t_3", "cream_mask",
    "remove_hair_1", "remove_hair_2", "needel_use_skin_1", "needel_use_skin_2",
    "needel_use", "needel_use10", "needel_use11", "needel_use14", "needel_use16",
    "needel_use12", "needel_use17", "needel_use13", "needel_use15", "needel_use2",
    "needel_use9", "needel_use3", "needel_use8", "needel_use4", "needel_use7", "needel_use5",
    "needel_use6", "skin_oil_1", "skin_oil_2", "hair_1", "hair_2",
};

// A tool's tray spot; it waits 1000 units to the right (or left) of it until it arrives.
constexpr float kOffRight = 1000;
constexpr float kOffLeft = -1000;

}  // namespace

// Builds the stage first, then the progress bar, arrows and hint hand, and only then starts the
// first arrival, which relies on them. If the base layer fails, it returns false before anything
// is built.
bool Dog_View::init() {
    if (!eng::Layer::init()) return false;
    viewScale(this);

    addCoinPanel(this, coin_Dog_View, 10);

    // 1000 matches neither a ready nor a dragging value in the step table. Zero would not do as an
    // idle value, because 0 is the cross's ready code and would offer the cross before it has
    // arrived.
    ToolState = ToolBlocked;
    SelectedIndex = 0;

    addSlot(21, "dog_ghost_bg.png", {384, 512});
    addSlot(24, "ghost_dog_shadow.png", {390, 189});

    dogSkeleton = eng::SkeletonNode::create("ghost_dog.json", "ghost_dog.atlas", 1);
    dogSkeleton->setPosition(designToScreen(387, 99));
    dogSkeleton->setScale(designScale(1));
    dogSkeleton->setTimeScale(0.5f);
    dogSkeleton->setAnimation(0, "ghost_dog_anim", true);
    // This needs the skeleton made above, and each name must be one of its slots, because
    // setSlotAlpha uses the result of findSlot without testing it.
    for (const char* name : kHiddenAtStart) setSlotAlpha(name, 0);
    addChild(dogSkeleton, 0);
    startGhostVoice(1, common1, "Dog_Horror.mp3");

    // A tool's x is its tray spot plus the offset: the cross gets 662 + 1000 = 1662, to be brought
    // left by a slide when its step begins.
    addSlot(23, "cross_Dog.png", {662 + kOffRight, 146});
    for (int n = 26; n <= 29; ++n) addSlot(n, "cotton_Dog.png", {667 + kOffRight, 120});
    addSlot(42, "eye_droper_1_Dog.png", {662 + kOffRight, 146});
    addSlot(44, "drop_Dog.png", {201, 769})->setVisible(false);
    addSlot(45, "drop_Dog.png", {349, 786})->setVisible(false);
    const Vec2 markers[] = {ParkPosition, {178, 655}, {289, 586}, {204, 511}, {415, 531},
                            {220, 391},   {336, 268}, {238, 843}, ParkPosition};
    // markers[n - 33] gives slot 33 the first entry and slot 41 the last, both parked. Slots 34 to
    // 40 already stand where arrival 2 puts them; placeTargets moves some of them again for later
    // steps.
    for (int n = 33; n <= 41; ++n) addSlot(n, "CloseSelected.png", markers[n - 33])->setVisible(false);
    addSlot(47, "eye_stick_Dog.png", {662 + kOffRight, 146})->setAnchorPoint({0.8f, 0.4f});
    addSlot(49, "skin_cream_Dog.png", {686 + kOffRight, 104});
    addSlot(48, "skin_cream_stick_Dog.png", {636 + kOffRight, 102})->setAnchorPoint({0.5f, 0.4f});
    auto* overlay = addSlot(53, "face_scanner_Dog_2.png", {270, 685});
    overlay->setScale(designScale(1.1f));
    overlay->setVisible(false);
    addSlot(52, "virus_Dog.png", {272, 709})->setOpacity(0);
    addSlot(51, "scanner_line_Dog.png", {270, 630})->setVisible(false);
    addSlot(50, "face_scanner_Dog_.png", {579 + kOffRight, 175});
    addSlot(54, "cream_Dog.png", {675 + kOffRight, 91});
    addSlot(55, "hand_Dog.png", {657 + kOffRight, 156});
    addSlot(56, "eye_ball_bottle_1_Dog.png", {640 + kOffRight, 100});
    addSlot(59, "eye_ball_Dog.png", {609 + kOffRight, 95});
    addSlot(60, "eye_ball_Dog.png", {678 + kOffRight, 95});
    addSlot(57, "eye_ball_bottle_top_Dog.png", {640 + kOffRight, 100});
    // Scale 0 keeps the close-up out of sight while it already stands in place, so bringing it in
    // takes a change of scale, as PopScale makes, and not a slide.
    addSlot(62, "zoom_teath_bg_Dog.png", {384, 512})->setScale(0);
    addSlot(65, "durty_teath_1_Dog.png", {392, 379})->setScale(0);
    addSlot(66, "durty_teath_2_Dog.png", {392, 380})->setScale(0);
    addSlot(67, "durty_teath_3_Dog.png", {408, 384})->setScale(0);
    addSlot(71, "back_teath_thume_Dog.png", {636 + kOffRight, 59});
    addSlot(72, "top_teath_thume_Dog.png", {636 + kOffRight, 93});
    addSlot(77, "new_teath_back_Dog.png", {391 + kOffRight, 304})->setVisible(false);
    addSlot(78, "new_teath_top_Dog.png", {391 + kOffRight, 424})->setVisible(false);
    addSlot(63, "Hammer_Dog.png", {748 + kOffRight, 425})->setAnchorPoint({0.8f, 0.3f});
    auto* trimmer = addSlot(82, "trimmer_Dog.png", {711 + kOffRight, 96});
    trimmer->setAnchorPoint({0.8f, 0.3f});
    hairParticle = eng::ParticleSystem::create("eye_hair 2.plist");
    hairParticle->setPosition(designToScreen(23.000732f, 147.460571f));
    hairParticle->setScale(0.5f, 0.5f);
    hairParticle->setVisible(false);
    hairParticle->setStartColor(eng::toColor4F({250, 250, 250, 255}));
    hairParticle->setEndColor(eng::toColor4F({250, 250, 250, 255}));
    // As a child of the trimmer the particle travels with it, and its position counts from the
    // trimmer's origin, not the layer's.
    trimmer->addChild(hairParticle, -1);
    addSlot(83, "tweezer_1_Dog.png", {703 + kOffRight, 158})->setAnchorPoint({0.8f, 0.9f});
    addSlot(85, "worm_Dog.png", ParkPosition)->setVisible(false);
    addSlot(86, "worm_Dog.png", ParkPosition)->setVisible(false);
    addSlot(87, "needel_Dog.png", {672 + kOffRight, 105});
    addSlot(91, "zoom_oil_mack_bg_Dog.png", {384, 512})->setScale(0);
    // The bottle waits on the other side: 109 - 1000 = -891, so it needs a slide to the right to
    // come in.
    addSlot(97, "no_oil_bottle_Dog.png", {109 + kOffLeft, 197});
    addSlot(95, "mortar_shadow_Dog.png", {380, 164})->setScale(0);
    addSlot(93, "mortar_Dog.png", {379, 283})->setScale(0);
    addSlot(96, "oil_bowl_Dog.png", {381, 330})->setOpacity(0);
    addSlot(92, "mortar_top_Dog.png", {379, 283})->setScale(0);
    addSlot(94, "mortar_stone_Dog.png", {565, 100})->setScale(0);
    addSlot(88, "coconut_Dog.png", {111 + kOffLeft, 135});
    addSlot(89, "gooseberry_Dog.png", {111 + kOffLeft, 135});
    pourParticle = eng::ParticleSystem::create("ClrPour_2.plist");
    pourParticle->setPosition(designToScreen(135, 338));
    pourParticle->setScale(1.3f, 0.9f);
    pourParticle->setVisible(false);
    pourParticle->setRotation(20);
    addChild(pourParticle, 0);
    addSlot(98, "oil_bottle_u_Dog.png", {673 + kOffRight, 137});
    addSlot(99, "oil_stick_Dog.png", {628 + kOffRight, 121});
    auto* scannerHead = addSlot(102, "body_scanner_1_Dog.png", {639 + kOffRight, 63});
    addSlot(103, "body_scanner_2_Dog.png", {763 + kOffRight, 63});
    auto* beam = eng::Sprite::create("body_scanner_lesser_Dog.png");
    beam->setPosition(designToScreen(400, -13));
    beam->setAnchorPoint({0.5f, 0});
    beam->setVisible(false);
    // The beam hangs on the scanner head, so it moves with the head and takes over its scale.
    // addSlot would have made it a child of the layer, which is why slot 100 is filled by hand.
    scannerHead->addChild(beam, -1);
    SpriteSlots[100] = beam;
    auto* xray = addSlot(106, "body_scanner_lesser_Dog.png", {385, 0});
    xray->setAnchorPoint({0.5f, 0});
    xray->setVisible(false);
    for (auto [n, image, pos] : {std::tuple{105, "body_scanner_1_Dog.png", Vec2{3.601028f, 76.732422f}},
                                 std::tuple{107, "body_scanner_2_Dog.png", Vec2{686.400757f, 74.929504f}}}) {
        // Both ends are children of slot 106, so they are hidden and shown together with it; like
        // the beam, they are entered in SpriteSlots directly.
        auto* end = eng::Sprite::create(image);
        end->setPosition(designToScreen(pos));
        xray->addChild(end);
        SpriteSlots[n] = end;
    }
    addSlot(108, "body_scanner_use_Dog.png", {391, 480})->setVisible(false);

    ProgressPanel = eng::Sprite::create("Progresbar_back.png");
    ProgressPanel->setPosition(designToScreen(49, 396));
    ProgressPanel->setVisible(false);
    addChild(ProgressPanel, 100);
    RubProgress = eng::ProgressBar::create(eng::Sprite::create("Progresbar_up.png"));
    RubProgress->setType(eng::ProgressType::Bar);
    RubProgress->setPosition(designToScreen(24.701042f, 180.718414f));
    // With no change across, full change upward and the midpoint on the bottom edge, the bar fills
    // from the bottom to the top as its percentage grows.
    RubProgress->setBarChangeRate({0, 1});
    RubProgress->setMidpoint({0.5f, 0});
    RubProgress->setPercentage(0);
    ProgressPanel->addChild(RubProgress);

    // The arrows bounce for ever in place; the steps move them onto their targets.
    for (int n = 1; n <= 10; ++n) {
        auto* arrow = addSlot(n, "hand_pointer.png", ParkPosition);
        arrow->setScale(designScale(0.5f));
        arrow->setRotation(-120);
        // A jump by {0, 0} rises 30 and ends where it began, so repeating it every 0.4 s does not
        // make the arrow drift.
        arrow->runAction(eng::act::repeatForever(eng::act::jumpBy(0.4f, {0, 0}, 30, 1)));
    }

    HintHand = eng::Sprite::create("hand_pointer.png");
    HintHand->setPosition(ParkPosition);
    // The hand starts at scale 0; OneWayMove sets a scale outright, while TapEffect scales from
    // whatever the hand has at that moment.
    HintHand->setScale(0);
    HintHand->setAnchorPoint({0.5f, 0.9f});
    addChild(HintHand, 20);
    FingerCollider = eng::Sprite::create("CloseSelected.png");
    FingerCollider->setPosition(ParkPosition);
    FingerCollider->setVisible(false);
    addChild(FingerCollider, 20);
    faceRubMarker = eng::Sprite::create("CloseSelected.png");
    faceRubMarker->setPosition(designToScreen(476, 386));
    faceRubMarker->setVisible(false);
    addChild(faceRubMarker, 20);

    // This has to follow the building above: ToolCome empties RubProgress at once, without a null
    // test, and then runs the cross's arrival routine.
    ToolCome(1);

    forwardTouches(this, true);
    return true;
}
