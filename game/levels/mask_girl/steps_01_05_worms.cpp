// Level 4 steps 1 to 5: the syringe calms the ghost and silences her voice, the saw cuts the
// mask off, the tissue rubs the dark patches, the spray treats three wounds out of which worms
// crawl, and the tweezers carry the ten worms to a plate.
#include <cstdio>

#include "app/design.h"
#include "app/globals.h"
#include "levels/common/level_setup.h"
#include "levels/mask_girl/MaskGirlGhost.h"

using eng::Vec2;
namespace act = eng::act;

namespace {
// The skeleton slot each tissue spot cleans.
const char* const kSpotSlot[5] = {nullptr, "Dark_Parts_1", "Dark_Parts_2", "Dark_Eye_1", "Dark_Eye_2"};

// Compares whole bounding boxes, so empty corners of a picture count as contact too.
bool touches(const eng::Node* a, const eng::Node* b) { return a->boundingBox().intersects(b->boundingBox()); }
}  // namespace

// --- step 1: the syringe (1, 2, 3) --------------------------------------------------------------

void MaskGirlGhost::InjectionCome(float delay) {
    PlayOnce("horror_sound_3.mp3");
    startGhostVoice(4, common4, "GhostGirlKelo.mp3");
    // TargetMarker1 is shared between the steps, so each one that uses it sets it anew before its
    // hint or contact test reads it.
    TargetMarker1->setPosition(designToScreen(Vec2{340, 230}));
    SlideIn(InjectionThumb, {}, delay, [this] {
        // Touches open only once the tool has arrived. The state then runs 1 for waiting, 2 for
        // dragging and 3 for the treatment; the next steps follow the same pattern with their own
        // numbers.
        TouchEnabled = 1;
        ToolState = 1;
        GlideTo(InjectionThumb, TargetMarker1, 0);
    });
}

// Swaps the thumb for the dragged tool at the same position, so the change is not noticed, and
// stores that position as the place to fly back to.
void MaskGirlGhost::InjectionPick() {
    if (!CommonPick(InjectionThumb, 2)) return;
    InjectionThumb->setVisible(false);
    InjectionTool->setPosition(InjectionThumb->position());
    InjectionTool->setVisible(true);
    ToolHome = InjectionThumb->position();
    ArrowIndication(TargetMarker1->position() + Vec2{55, 90}, 0, 1, -1, 1);
}

// Follows the finger, held 250 above it so the hand does not cover the syringe, until the first
// contact. From there the sequence moves the tool by itself, and the gate shut by the pick stays
// shut until the saw has arrived.
void MaskGirlGhost::Injection_Method() {
    InjectionTool->setPosition(TouchPoint + Vec2{0, 250});
    if (!touches(InjectionTool, TargetMarker1)) return;
    ToolState = 3;
    ParkArrow(1);
    Intersects_Sound();
    eng::audio().stop(GhostGirlSD);   // nothing happens when the voice never started
    common4 = 1;
    InjectionTool->runAction(act::sequence({
        act::jumpTo(0.5f, designToScreen(Vec2{185, 360}), 100, 1),
        act::rotateTo(0.5f, -50),
        act::call([this] { LoopSoundId = eng::audio().play("KZY_31719_V2injection.mp3", false, 1.0f); }),
        Frames("MGM_injection_%d.png", 1, 5, 0.3f),
        act::call([this] {
            // The sound does not loop, but it is cut here so that it cannot outlast the five
            // frames, which take 1.5 seconds.
            eng::audio().stop(LoopSoundId);
            ToolCompleteParticle(TargetMarker1->position(), 0.7f, 0, "All_tool_final_vq.plist");
            GhostSkeleton->setAnimation(0, "normal", true);
        }),
        act::rotateTo(0.5f, 0),
        FlyHomeAction(),
        act::hide(),
        act::call([this] {
            // The thumb takes the last frame of the injection, so the syringe that slides out
            // looks the same as the one just used.
            InjectionThumb->setTexture("MGM_injection_5.png");
            InjectionThumb->setVisible(true);
            ToolOut(1, 0.1f);
        }),
    }));
}

void MaskGirlGhost::InjectionRelease() {
    // EarlyRelease knows nothing of arrows, so the one put up by the pick is removed here.
    ParkArrow(1);
    EarlyRelease(1, InjectionTool, true, InjectionThumb, [this] { GlideTo(InjectionThumb, TargetMarker1, 0); });
}

// --- step 2: the saw (4, 5, 6) ----------------------------------------------------------------

void MaskGirlGhost::SawCome(float delay) {
    HitCount = 0;
    StrokeCount = 0;
    // Two markers one unit apart: the hint hand glides to the first, and the saw is tested against
    // the second.
    TargetMarker1->setPosition(designToScreen(Vec2{387, 518}));
    TargetMarker2->setPosition(designToScreen(Vec2{386, 518}));
    // The mask of the skeleton gives way to two separate sprites in one go, so that the halves can
    // fall later while the skeleton stays as it is.
    SetSlotAlpha(GhostSkeleton, "Mask", 0);
    MaskPiece1->setVisible(true);
    MaskPiece2->setVisible(true);
    SlideIn(SawThumb, {}, delay, [this] {
        TouchEnabled = 1;
        ToolState = 4;
        GlideTo(SawThumb, TargetMarker1, 0);
    });
}

void MaskGirlGhost::SawPick() {
    if (!CommonPick(SawThumb, 5)) return;
    SawThumb->setVisible(false);
    SawTool->setPosition(SawThumb->position());
    SawTool->setVisible(true);
    ToolHome = SawThumb->position();
}

// On contact the saw leaves the finger and follows kSawPath by itself: a jump to the first point,
// then twelve moves of 0.3 seconds, 3.6 seconds of sawing in all. Only then do the halves fall and
// the saw return.
void MaskGirlGhost::Saw_Method() {
    SawTool->setPosition(TouchPoint + Vec2{-150, -10});
    if (!touches(SawTool, TargetMarker2)) return;
    ToolState = 6;
    Intersects_Sound();
    std::vector<eng::Action*> seq = {
        act::jumpTo(0.5f, designToScreen(kSawPath[0]), 100, 1),
        act::call([this] {
            SawParticle->setVisible(true);
            LoopSoundId = eng::audio().play("hand-saw-2.mp3", true, 1.0f);
            // Lifts this piece above the saw so that the blade passes behind it during the cut;
            // the layers are swapped back when the cut is done.
            MaskPiece1->setLocalZ(SawTool->localZ() + 1);
        }),
    };
    for (int i = 1; i < 13; ++i) seq.push_back(act::moveTo(0.3f, designToScreen(kSawPath[i])));
    seq.push_back(act::call([this] {
        SawTool->setLocalZ(MaskPiece1->localZ() + 1);
        eng::audio().stop(LoopSoundId);
        SawParticle->setVisible(false);
        const Vec2 t = TargetMarker1->position();
        ToolCompleteParticle({t.x, t.y - 80}, 1, 0, "All_tool_final_vq.plist");
        // The halves fall on their own for 1.5 seconds while the saw flies home. The tissue starts
        // to arrive about 1.7 seconds after the cut, when they have finished falling.
        for (eng::Sprite* half : {MaskPiece1, MaskPiece2})
            half->runAction(act::sequence(
                {act::show(), act::spawn({act::moveBy(1.5f, {0, -1200}), act::rotateBy(1.5f, 360)})}));
    }));
    seq.push_back(FlyHomeAction());
    seq.push_back(act::hide());
    seq.push_back(act::call([this] {
        SawThumb->setVisible(true);
        ToolOut(2, 0.2f);
    }));
    SawTool->runAction(act::sequence(seq));
}

void MaskGirlGhost::SawRelease() {
    SawParticle->setVisible(false);
    StopRubSounds();
    EarlyRelease(4, SawTool, true, SawThumb, [this] { GlideTo(SawThumb, TargetMarker1, 0); });
}

// --- step 3: the tissue (7, 8, 9) ----------------------------------------------------------------

void MaskGirlGhost::TissueCome(float delay) {
    HitCount = 0;
    StrokeCount = 0;
    SlideIn(TissueThumb, {}, delay, [this] {
        TouchEnabled = 1;
        ToolState = 7;
        HandMethod(1);
    });
}

void MaskGirlGhost::TissuePick() {
    if (!CommonPick(TissueThumb, 8)) return;
    // The thumb stays: the tissue is pulled from its box.
    TissueTool->setPosition(TissueThumb->position());
    TissueTool->setVisible(true);
    ToolHome = TissueThumb->position();
    // Puts arrows only on spots not yet finished, so picking the tissue up again after a release
    // does not mark clean ones.
    HandMethod(2);
    ProgressPanel_Come(0);
}

// Each call counts as one rub for every unfinished spot under the tissue. A rub does three things
// in step: it fades the dark slot, raises the spot's opacity by 1 as a counter, and adds 0.1 to
// the bar. Two spots touched at once therefore fill the bar twice as fast.
void MaskGirlGhost::Tissue_Method() {
    TissueTool->setPosition(TouchPoint + Vec2{0, 100});
    for (int n = 1; n <= 4; ++n) {
        eng::Sprite* spot = TissueSpot[n];
        if (!touches(spot, TissueTool) || spot->opacity() > 249) continue;
        RubSound("Cotton_rub.mp3", 0.63f);
        // Starting from an alpha of 1, the slot gets down to about 0.008 after 248 rubs and is
        // then left alone.
        if (SlotAlpha(GhostSkeleton, kSpotSlot[n]) > 0.01f) AddSlotAlpha(GhostSkeleton, kSpotSlot[n], -0.004);
        spot->setOpacity(spot->opacity() + 1);
        AddRub(0.1);
        // A spot at 249 goes to 250 and is set straight to 255. That value marks it as finished,
        // both for the skip at the top of this loop and for hints 1 and 2.
        if (spot->opacity() > 249 && spot->opacity() != 255) {
            spot->setOpacity(255);
            ParkArrow(n);
        }
        if (TissueDirt->opacity() <= 250) TissueDirt->setOpacity(TissueDirt->opacity() + 1);
        // The dirt on the tissue darkens by one with each rub and jumps to full as soon as it
        // reaches 245.
        if (TissueDirt->opacity() > 244) TissueDirt->setOpacity(255);
    }
    // The bar passes 98 at the 981st rub, so the step may end before the last spot is clean.
    if (RubProgress->percentage() < 98) return;
    // Rounds the bar up to full for the eye; ProgressPanel_Go sets it back to zero once the panel
    // is out.
    RubProgress->setPercentage(100);
    ToolState = 9;
    HideArrows(1, 4);
    StopRubSounds();
    ProgressPanel_Go(0.5f);
    FlyHome(TissueTool, true, [this] { ToolOut(3, 0.2f); });
    ToolCompleteParticle({388, 503}, 1, 0, "All_tool_final_vq.plist");
}

void MaskGirlGhost::TissueRelease() {
    // The panel stays in; the bar and the spots keep their values.
    HideArrows(1, 4);
    StopRubSounds();
    EarlyRelease(7, TissueTool, true, nullptr, [this] { HandMethod(1); });
}

// --- step 4: the antiseptic spray (10, 11, 12) -----------------------------------------------------

void MaskGirlGhost::SprayCome(float delay) {
    HitCount = 0;
    SlideIn(SprayBottle, {}, delay, [this] {
        TouchEnabled = 1;
        ToolState = 10;
        HandMethod(3);
    });
}

void MaskGirlGhost::SprayPick() {
    if (!CommonPick(SprayBottle, 11)) return;
    // The bottle itself is dragged and leaves no thumb behind to mark its place, so its home is a
    // fixed design point.
    ToolHome = designToScreen(Vec2{665, 115});
    HandMethod(4);
}

// Treats one wound per pick: the first one with tag 100 that the bottle touches. The bottle then
// sprays for 1.5 seconds, flies home and either rearms the step or ends it.
void MaskGirlGhost::Spray_Method() {
    SprayBottle->setPosition(TouchPoint + Vec2{0, 100});
    int m = 0;
    for (int n = 1; n <= 3 && m == 0; ++n)
        if (WoundMarker[n]->tag() == 100 && touches(SprayBottle, WoundMarker[n])) m = n;
    if (m == 0) return;
    ToolState = 12;
    HideArrows(1, 3);
    // The tag changes at contact, not after the spraying, so the same wound cannot be chosen or
    // counted twice. The value -1 also turns the wound into a target for hints 6 and 7.
    WoundMarker[m]->setTag(-1);
    ++HitCount;
    Intersects_Sound();
    SprayIndex = m;
    // The worms appear one second after contact: half a second of jump and half a second of spray.
    // SprayIndex must not change until then, and it does not, as the bottle needs 2.5 seconds
    // before the next pick.
    scheduleOnce("InsectsShow", [this](float dt) { InsectsShow(dt); }, 1.0f);
    const Vec2 w = WoundMarker[m]->position();
    SprayBottle->runAction(act::sequence({
        act::jumpTo(0.5f, {w.x + 120, w.y - 70}, 100, 1),
        act::call([this] {
            SprayParticle->setVisible(true);
            LoopSoundId = eng::audio().play("spray_sd.mp3", true, 1.0f);
        }),
        act::delay(1.5f),
        act::call([this] {
            SprayParticle->setVisible(false);
            eng::audio().stop(LoopSoundId);
            if (SprayIndex >= 1 && SprayIndex <= 3)
                ToolCompleteParticle(WoundMarker[SprayIndex]->position(), 0.6f, 0, "All_tool_final_vq.plist");
        }),
        FlyHomeAction(),
        act::call([this] {
            // The third wound makes HitCount 3 and sends the bottle away; before that the step
            // goes back to state 10 with hint 3.
            if (HitCount > 2) {
                ToolOut(4, 0.1f);
                return;
            }
            Rearm(10, 3);
        }),
    }));
}

void MaskGirlGhost::InsectsShow(float) {
    // Indexed by wound number, with row 0 empty. Wounds 1 and 2 release three worms and wound 3
    // releases four, ten together; the unused places are null and are skipped.
    static const char* const kWormsOf[4][4] = {{},
                                               {"Worm_4", "Worm_3", "Worm_5"},
                                               {"Worm_6", "Worm_11", "Worm_9"},
                                               {"Worm_2", "Worm_1", "Worm_8", "Worm_10"}};
    if (SprayIndex < 1 || SprayIndex > 3) return;
    for (const char* slot : kWormsOf[SprayIndex])
        if (slot) SetSlotAlpha(GhostSkeleton, slot, 1);
}

void MaskGirlGhost::SprayRelease() {
    HideArrows(1, 3);
    // The bottle stays visible and has no thumb, so only its flight home, the gate and the hint
    // are needed.
    EarlyRelease(10, SprayBottle, false, nullptr, [this] { HandMethod(3); });
}

// --- step 5: the tweezers and the worms (13 to 17) --------------------------------------------------

void MaskGirlGhost::TweezerCome(float delay) {
    HitCount = 0;
    SlideIn(TweezerThumb, {}, delay, [this] {
        TouchEnabled = 1;
        ToolState = 13;
        HandMethod(5);
    });
}

void MaskGirlGhost::TweezerPick() {
    if (!CommonPick(TweezerThumb, 14)) return;
    TweezerThumb->setVisible(false);
    // The tweezers are two sprites, and whatever moves one must move the other in the same way.
    for (eng::Sprite* half : {TweezerWorm, TweezerTool}) {
        half->setPosition(TweezerThumb->position());
        half->setVisible(true);
    }
    ToolHome = TweezerThumb->position();
}

// Looks for a worm with tag -1 under the tip and takes the lowest number if several touch. The
// grip then plays by itself, and PlateAction reopens touches for the carrying.
void MaskGirlGhost::Plucker_Method() {
    TweezerWorm->setPosition(TouchPoint + Vec2{0, 130});
    TweezerTool->setPosition(TouchPoint + Vec2{0, 130});
    TargetMarker1->setPosition(TouchPoint + Vec2{0, 50});   // the tweezers' tip
    int k = 0;
    for (int n = 1; n <= 10 && k == 0; ++n)
        if (FaceWorm[n]->tag() == -1 && touches(FaceWorm[n], TargetMarker1)) k = n;
    if (k == 0) return;
    // Kept for the rest of the catch: InsectsHide_Method, Plucker_Method2 and its callbacks work
    // on this worm.
    SelectedIndex = k;
    ToolState = 15;
    Intersects_Sound();
    for (eng::Sprite* half : {TweezerWorm, TweezerTool})
        half->runAction(act::sequence({
            // Jump, shake and hop take 0.5, 0.8 and 0.5 seconds. The worm's own sequence has the
            // same lengths, so the two shake together, and touches reopen after 1.8 seconds when
            // both are at rest.
            act::jumpTo(0.5f, designToScreen(kWorms[k].grip), 100, 1),
            act::sequence({act::rotateTo(0.2f, 2), act::rotateTo(0.2f, 0), act::rotateTo(0.2f, -2), act::rotateTo(0.2f, 0)}),
            act::jumpBy(0.5f, {0, 0}, 20, 1),
        }));
    const float turn = kWorms[k].faceRotation;
    FaceWorm[k]->runAction(act::sequence({
        act::delay(0.5f),
        act::show(),
        act::call([this] { InsectsHide_Method(); }),
        act::sequence({act::rotateTo(0.2f, turn + 2), act::fadeTo(0.2f, 200), act::rotateTo(0.2f, turn - 2),
                       act::fadeIn(0.2f)}),
        act::jumpBy(0.5f, {0, 0}, 20, 1),
        act::call([this] { PlateAction(); }),
    }));
}

void MaskGirlGhost::InsectsHide_Method() {
    const int k = SelectedIndex;
    if (k < 1 || k > 10) return;
    char slot[16];
    // Sprites 1 to 6 match their slot numbers and 7 to 10 are shifted by one, so sprite 7 clears
    // Worm_8 and sprite 10 clears Worm_11.
    std::snprintf(slot, sizeof slot, "Worm_%d", k < 7 ? k : k + 1);   // there is no worm slot 7
    SetSlotAlpha(GhostSkeleton, slot, 0);
}

void MaskGirlGhost::PlateAction() {
    TouchEnabled = 1;
    // An x above 1000 means the plate is still off to the side. It is brought in for the first
    // worm and stays where it is for the others.
    if (WormPlate->position().x > 1000) WormPlate->setPosition(designToScreen(Vec2{150, 90}));
    ArrowIndication(WormPlate->position() + Vec2{55, 100}, 0, 1, -1, 1);
}

// Takes the tweezers up again with the worm in their grip. Either half may be touched, and a miss
// leaves the state at 15 so the player can try again.
void MaskGirlGhost::WormPick() {
    if (!TweezerWorm->boundingBox().contains(TouchPoint) && !TweezerTool->boundingBox().contains(TouchPoint)) return;
    TouchEnabled = 0;
    ToolState = 16;
}

void MaskGirlGhost::Plucker_Method2() {
    const int k = SelectedIndex;
    if (k < 1 || k > 10) return;
    TweezerTool->setPosition(TouchPoint + Vec2{0, 150});
    TweezerWorm->setPosition(TouchPoint + Vec2{0, 150});
    // The worm hangs 100 below the tweezers, and it is the worm, not the tool, that has to touch
    // the plate.
    FaceWorm[k]->setPosition(TouchPoint + Vec2{0, 50});
    if (!touches(FaceWorm[k], WormPlate)) return;
    ToolState = 17;
    ParkArrow(1);
    ++HitCount;
    // Takes the worm out of the search in Plucker_Method, which wants -1, and out of hint 5, which
    // passes over 100.
    FaceWorm[k]->setTag(100);
    Intersects_Sound();
    FlyHome(TweezerWorm, true, [this] {
        TweezerThumb->setVisible(true);
        // Touches open when the tweezers are home after 0.5 seconds, but state 13 returns only at
        // 0.8, when the worm's jump and pause are over.
        TouchEnabled = 1;
    });
    FlyHome(TweezerTool, true, nullptr);
    const Vec2 onPlate = PlateWorm[k]->position();
    FaceWorm[k]->runAction(act::sequence({
        act::jumpTo(0.3f, onPlate, 100, 1),
        act::hide(),
        act::call([this, k, onPlate] {
            // The plate has its own ten worm sprites: the carried one is hidden where it lands,
            // and its partner there is shown instead.
            PlateWorm[k]->setVisible(true);
            ToolCompleteParticle(onPlate, 1, 0, "okicon.plist");
        }),
        act::delay(0.5f),
        act::call([this] {
            // The tenth worm ends the step; until then it rearms with hint 5.
            if (HitCount > 9) {
                ToolOut(5, 0);
                return;
            }
            Rearm(13, 5);
        }),
    }));
}

void MaskGirlGhost::GripRelease() {
    HideArrows(1, 10);   // ten, though none shows while gripping
    // Only this half carries the callback, so the thumb, the gate and the hint are restored once;
    // the other half just flies home and hides.
    EarlyRelease(13, TweezerWorm, true, TweezerThumb, [this] { HandMethod(5); });
    FlyHome(TweezerTool, true, nullptr);
}

void MaskGirlGhost::CarryRelease() {
    // The tweezers and the worm stay where they were let go and can be taken up again.
    TouchEnabled = 1;
    ToolState = 15;
}

// The tweezers leave to the right and the plate to the left at the same time. Only the plate's
// slide has a callback, so arrival 6 starts once.
void MaskGirlGhost::PlateOut(float delay) {
    SlideOut(TweezerThumb, {}, 1000, delay, nullptr);
    // The end of the range is exclusive, so this takes plate worms 1 to 10, which must travel with
    // the plate.
    std::vector<eng::Node*> worms(PlateWorm + 1, PlateWorm + 11);
    SlideOut(WormPlate, worms, -1000, delay, [this] { ToolCome(6, 0); });
}
