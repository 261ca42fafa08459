// Level 4 steps 6 to 11: the scissors cut a sachet of green liquid that is poured on the three
// sprayed wounds, a cream tube creams them, a cotton pad wipes four blood marks, bandages cover
// the wounds, an eye dropper drops into both eyes and two eyeballs are fitted.
#include <cstdio>

#include "app/design.h"
#include "levels/mask_girl/MaskGirlGhost.h"

using eng::Vec2;
namespace act = eng::act;

namespace {
// Compares bounding boxes, not drawn shapes, so a tool counts as touching a marker as soon as the
// rectangles overlap, empty corners included.
bool touches(const eng::Node* a, const eng::Node* b) { return a->boundingBox().intersects(b->boundingBox()); }

// The format must take exactly one int. snprintf cuts the result at 31 characters, and callers
// keep the returned string in a local so that its c_str() stays valid while they use it.
std::string numbered(const char* format, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}
}  // namespace

// --- step 6: the scissors and the green liquid (18 to 22) -------------------------------------------

void MaskGirlGhost::SachetCome(float delay) {
    // Both counters are reused by later steps. HitCount counts finished wounds, and StrokeCount
    // supplies the odd and even rhythm that halves the pouring speed.
    StrokeCount = 0;
    HitCount = 0;
    // Touch and state 18 are set in the callback rather than here, so the step opens for input
    // only once SlideIn reports back. The arrow also needs the scissors' position at that moment.
    SlideIn(SachetFront, {SachetBack, ScissorTool}, delay, [this] {
        TouchEnabled = 1;
        ToolState = 18;
        ArrowIndication(ScissorTool->position() + Vec2{55, 90}, 0, 1, -1, 1);
    });
}

// The tap only starts the cut. The scissors then run a 0.8 second sequence of four 0.2 second
// moves, and its last call opens state 20, in which they can be picked up for pouring. A tap
// outside their box changes nothing.
void MaskGirlGhost::SachetCut() {
    if (!ScissorTool->boundingBox().contains(TouchPoint)) return;
    TouchEnabled = 0;
    ToolState = 19;   // the scissors cut by themselves: no touch is handled meanwhile
    PlayOnce("button_touch.mp3");
    ParkArrow(1);
    ScissorTool->runAction(act::sequence({
        act::moveTo(0.2f, designToScreen(Vec2{660, 224})),
        act::rotateTo(0.2f, ScissorTool->rotation() - 5),
        act::rotateTo(0.2f, -180),
        act::call([this] { ScissorOverlay->setVisible(true); }),
        act::moveTo(0.2f, designToScreen(Vec2{660, 365})),
        act::call([this] {
            TouchEnabled = 1;
            ToolState = 20;
            ScissorTool->setLocalZ(2);
            HandMethod(6);
        }),
    }));
}

void MaskGirlGhost::SachetPick() {
    if (!CommonPick(ScissorTool, 21)) return;
    ScissorTool->setRotation(0);
    // Must match the point where SachetCut leaves the scissors. An early release and the final
    // flight should end there, not at the place where the tool first slid in.
    ToolHome = designToScreen(Vec2{660, 365});
    ProgressPanel_Come(0);
    HandMethod(7);
}

// Carries the tool above the finger and fills the liquid slot of the wound under the spout.
// Starting from 0, a slot needs 168 counted events of 0.0059 to pass 0.99 (168 * 0.0059 = 0.9912),
// about 336 touch events. Each wound hands 168 * 0.2 = 33.6 to AddRub, so three wounds add up to
// about 100.
void MaskGirlGhost::Scissor_Method() {
    ScissorTool->setPosition(TouchPoint + Vec2{0, 100});
    TargetMarker1->setPosition(TouchPoint + Vec2{0, 195});   // the sachet's spout
    for (int n = 1; n <= 3; ++n) {
        eng::Sprite* wound = WoundMarker[n];
        // The tag records how far a wound has got: -1 untreated, 150 liquid, 200 cream, 250
        // bandaged, 300 bandage removed. Each step accepts only the value left by the one before,
        // so a wound counts once per step and the steps can't be reordered without changing these
        // numbers.
        if (wound->tag() != -1 || !touches(wound, TargetMarker1)) continue;
        RubSound("Cotton_rub.mp3", 0.63f);
        const std::string slot = numbered("Liquid_%d", n);
        if (SlotAlpha(GhostSkeleton, slot.c_str()) < 0.99f) {
            // Only every second event over a wound counts.
            if (StrokeCount++ % 2 == 1) {
                AddSlotAlpha(GhostSkeleton, slot.c_str(), 0.0059);
                AddRub(0.2);
            }
        }
        const float a = SlotAlpha(GhostSkeleton, slot.c_str());
        if (a < 0.99f || a == 1.0f) continue;
        wound->setTag(150);
        ParkArrow(n);
        // Rounds the 0.99 reached by the small steps up to full, which also gives the three slots
        // the same starting value for the fade.
        SetSlotAlpha(GhostSkeleton, slot.c_str(), 1);
        ToolCompleteParticle(wound->position(), 0.6f, 0, "All_tool_final_vq.plist");
        // The first two wounds end here. The third closes the step; whatever the loop still visits
        // is skipped, because those tags are no longer -1.
        if (++HitCount != 3) continue;
        HitCount = 0;
        ToolState = 22;
        StopRubSounds();
        RubProgress->setPercentage(100);
        ProgressPanel_Go(0.5f);
        FlyHome(ScissorTool, false, [this] {
            ScissorTool->setRotation(-180);
            ToolOut(6, 0.2f);
        });
        // The liquid fades on its own timer while the scissors fly home, so the flight doesn't
        // wait for it. The key must stay the same as the one GreenLiquidHide unschedules.
        schedule("GreenLiquidHide", [this](float dt) { GreenLiquidHide(dt); }, 0.2f);
    }
}

// Lowers the three slots together by 0.1 every 0.2 seconds, so from 1 the fade lasts about two
// seconds. The elapsed time passed in is ignored; the speed depends on the interval given to
// schedule.
void MaskGirlGhost::GreenLiquidHide(float) {
    for (int n = 1; n <= 3; ++n) {
        const std::string slot = numbered("Liquid_%d", n);
        const float a = SlotAlpha(GhostSkeleton, slot.c_str());
        if (a <= 0.1f && a != 0) {
            // Unscheduling doesn't leave the loop. The other slots have come down in step with
            // this one, so they are set to 0 in the same call.
            unschedule("GreenLiquidHide");
            SetSlotAlpha(GhostSkeleton, slot.c_str(), 0);
        } else {
            AddSlotAlpha(GhostSkeleton, slot.c_str(), -0.1);
        }
    }
}

void MaskGirlGhost::PourRelease() {
    // The panel stays in.
    HideArrows(1, 3);
    StopRubSounds();
    // Goes back to state 20, not 18, because the sachet is already cut. The alphas are left alone,
    // so the next pick continues with the liquid poured so far. The scissors are turned again
    // because SachetPick set them upright.
    EarlyRelease(20, ScissorTool, false, nullptr, [this] {
        ScissorTool->setRotation(-180);
        HandMethod(6);
    });
}

// --- step 7: the cream tube (23, 24, 25) ------------------------------------------------------------

void MaskGirlGhost::CreamTubeCome(float delay) {
    HitCount = 0;
    SlideIn(CreamTubeThumb, {}, delay, [this] {
        TouchEnabled = 1;
        ToolState = 23;
        HandMethod(8);
    });
}

// The tray thumb and the tube in use are two sprites. They are swapped at the same position, and
// that position becomes home so that the swap back isn't visible as a jump.
void MaskGirlGhost::CreamTubePick() {
    if (!CommonPick(CreamTubeThumb, 24)) return;
    CreamTubeThumb->setVisible(false);
    CreamTubeTool->setPosition(CreamTubeThumb->position());
    CreamTubeTool->setVisible(true);
    ToolHome = CreamTubeThumb->position();
    HandMethod(9);
}

// Follows the finger until the nozzle meets a wound that has its liquid. From then on the tube
// acts by itself: state 25 ends the drag, and the sequence squeezes, flies home and either opens
// the next pick or ends the step.
void MaskGirlGhost::Tube_Method() {
    CreamTubeTool->setPosition(TouchPoint + Vec2{0, 100});
    TargetMarker1->setPosition(TouchPoint + Vec2{0, 165});   // the nozzle
    // The first match stops the search, so one drag treats one wound even if the nozzle overlaps
    // two.
    int w = 0;
    for (int n = 1; n <= 3 && w == 0; ++n)
        if (WoundMarker[n]->tag() == 150 && touches(WoundMarker[n], TargetMarker1)) w = n;
    if (w == 0) return;
    ToolState = 25;
    HideArrows(1, 3);
    WoundMarker[w]->setTag(200);
    // Kept in a member because TubeCreamShow reads it a second later, when the local index is
    // gone.
    CreamIndex = w;
    ++HitCount;
    Intersects_Sound();
    const Vec2 wound = WoundMarker[w]->position();
    CreamTubeTool->runAction(act::sequence({
        act::jumpTo(0.5f, designToScreen(kCreamPoint[w]), 100, 1),
        act::scaleTo(0.5f, 0.7f, 1),
        act::call([this, wound] {
            PlayOnce("cream_squeez.mp3");
            CreamTubeTool->setTexture("MGM_Cream_Use.png");
            TubeCreamShow();
            ToolCompleteParticle(wound, 0.6f, 0, "All_tool_final_vq.plist");
        }),
        act::scaleTo(0.5f, 1, 1),
        act::call([this] { CreamTubeTool->setTexture("MGM_Cream_Use_2.png"); }),
        FlyHomeAction(),
        act::hide(),
        act::call([this] {
            CreamTubeThumb->setVisible(true);
            if (HitCount > 2) {
                ToolOut(7, 0.2f);
                return;
            }
            // The same state and hint number that CreamTubeCome sets, so the next wound starts
            // like the first.
            Rearm(23, 8);
        }),
    }));
}

// The slots are not numbered like the wounds: wound 1 shows Cut_Cream_2 and wound 2 shows
// Cut_Cream_1. Entry 0 is null because wounds count from 1, and the range check keeps it from
// being used.
void MaskGirlGhost::TubeCreamShow() {
    static const char* const kSlot[4] = {nullptr, "Cut_Cream_2", "Cut_Cream_1", "Cut_Cream_3"};
    if (CreamIndex >= 1 && CreamIndex <= 3) SetSlotAlpha(GhostSkeleton, kSlot[CreamIndex], 1);
}

void MaskGirlGhost::CreamTubeRelease() {
    HideArrows(1, 3);
    // The flag is true for tools that stand in for a tray sprite, as here, and false for those
    // that are the tray sprite themselves, such as the cotton.
    EarlyRelease(23, CreamTubeTool, true, CreamTubeThumb, [this] { HandMethod(8); });
}

// --- step 8: the cotton (26, 27, 28) ------------------------------------------------------------------

void MaskGirlGhost::CottonCome(float delay) {
    StrokeCount = 0;
    HitCount = 0;
    SlideIn(CottonTool, {}, delay, [this] {
        TouchEnabled = 1;
        ToolState = 26;
        HandMethod(18);
    });
}

void MaskGirlGhost::CottonPick() {
    if (!CommonPick(CottonTool, 27)) return;
    ToolHome = designToScreen(Vec2{680, 120});
    ProgressPanel_Come(0);
    HandMethod(19);
}

// Works like the pouring, but lowers alpha. A mark starting at 1 takes 248 counted events of
// 0.004, and 248 * 0.1 = 24.8 goes to AddRub for each, so four marks give 99.2 before the bar is
// set to 100.
void MaskGirlGhost::ScissorBlood_Method() {
    CottonTool->setPosition(TouchPoint + Vec2{0, 100});
    TargetMarker1->setPosition(TouchPoint + Vec2{0, 195});
    for (int n = 1; n <= 4; ++n) {
        eng::Sprite* mark = BloodMarker[n];
        if (mark->tag() != -1 || !touches(mark, TargetMarker1)) continue;
        RubSound("Cotton_rub.mp3", 0.63f);
        const std::string slot = numbered("Exra_Blood_%d", n);
        // After 247 counts a mark stands at about 0.012 and still gets through. After the 248th it
        // is near 0.008 and would be turned away here, so the finishing test below has to succeed
        // on that very count. Check both limits when changing the step.
        if (SlotAlpha(GhostSkeleton, slot.c_str()) <= 0.01f) continue;
        if (StrokeCount++ % 2 != 1) continue;
        AddSlotAlpha(GhostSkeleton, slot.c_str(), -0.004);
        AddRub(0.1);
        // The pad reddens by 1 per counted event. When it reaches 245 the next line takes it
        // straight to 255, and from then on it stays there; from 0 that is 245 counts, just before
        // the first mark is finished.
        if (CottonBlood->opacity() <= 245) CottonBlood->setOpacity(CottonBlood->opacity() + 1);
        if (CottonBlood->opacity() > 244) CottonBlood->setOpacity(255);
        // 32-bit steps reach 0.0079987 at the 248th count; in double the mark would stop at 0.008.
        if (SlotAlpha(GhostSkeleton, slot.c_str()) > 0.007999f) continue;
        mark->setTag(100);
        ParkArrow(n);
        ++HitCount;
        SetSlotAlpha(GhostSkeleton, slot.c_str(), 0);
        ToolCompleteParticle(mark->position(), 0.8f, 0, "All_tool_final_vq.plist");
        if (HitCount <= 3) continue;
        HitCount = 0;
        ToolState = 28;
        StrokeCount = 0;
        StopRubSounds();
        RubProgress->setPercentage(100);
        ProgressPanel_Go(0.5f);
        FlyHome(CottonTool, false, [this] { ToolOut(8, 0.2f); });
    }
}

void MaskGirlGhost::CottonRelease() {
    // The panel stays in.
    HideArrows(1, 4);
    // Wiped alphas, the stroke count and the pad's colour are kept, so the next pick carries on
    // with the same marks.
    EarlyRelease(26, CottonTool, false, nullptr, [this] { HandMethod(18); });
}

// --- step 9: the bandages (29, 30, 31) ------------------------------------------------------------------

void MaskGirlGhost::BandageCome(float delay) {
    HitCount = 0;
    SlideIn(BandageThumb, {}, delay, [this] {
        TouchEnabled = 1;
        ToolState = 29;
        HandMethod(10);
    });
}

void MaskGirlGhost::BandagePick() {
    if (!CommonPick(BandageThumb, 30)) return;
    // The thumb stays in the tray.
    BandageTool->setPosition(BandageThumb->position());
    BandageTool->setVisible(true);
    ToolHome = BandageThumb->position();
    HandMethod(11);
}

// Needs tag 200, so only creamed wounds accept a bandage. Contact is tested with the whole
// bandage, not with a marker at its tip.
void MaskGirlGhost::Bandage_Method() {
    BandageTool->setPosition(TouchPoint + Vec2{0, 100});
    int l = 0;
    for (int n = 1; n <= 3 && l == 0; ++n)
        if (WoundMarker[n]->tag() == 200 && touches(WoundMarker[n], BandageTool)) l = n;
    if (l == 0) return;
    ToolState = 31;
    HideArrows(1, 3);
    WoundMarker[l]->setTag(250);
    BandageIndex = l;
    ++HitCount;
    Intersects_Sound();
    const Vec2 wound = WoundMarker[l]->position();
    // The sprite is hidden before the slot is shown, so the bandage on the skeleton takes over
    // from it. There is no flight home, because BandagePick places the sprite at the thumb again.
    BandageTool->runAction(act::sequence({
        act::jumpTo(0.5f, wound, 100, 1),
        Squash(),
        act::hide(),
        act::call([this, wound] {
            PlayOnce("band_aid.mp3");
            BandageShow();
            ToolCompleteParticle(wound, 0.6f, 0, "All_tool_final_vq.plist");
        }),
        act::delay(0.5f),
        act::call([this] {
            if (HitCount < 3) {
                Rearm(29, 10);
                return;
            }
            // Step 9 has no departure: its thumb stays and the dropper comes over it.
            ToolCome(10, 0.5f);
            // Cleared once all three bandages are on, so these slots are already at 0 when step 12
            // takes the bandages off.
            for (const char* slot : {"Cut_Cream_1", "Cut_Cream_2", "Cut_Cream_3", "Big_Cut"})
                SetSlotAlpha(GhostSkeleton, slot, 0);
        }),
    }));
}

// Wound n uses slot 4 - n, so wound 1 shows Bandage_3. BandageHide holds the same table, and the
// two must change together.
void MaskGirlGhost::BandageShow() {
    static const char* const kSlot[4] = {nullptr, "Bandage_3", "Bandage_2", "Bandage_1"};
    if (BandageIndex >= 1 && BandageIndex <= 3) SetSlotAlpha(GhostSkeleton, kSlot[BandageIndex], 1);
}

void MaskGirlGhost::BandageRelease() {
    HideArrows(1, 3);
    EarlyRelease(29, BandageTool, true, BandageThumb, [this] { HandMethod(10); });
}

// --- step 10: the eye dropper (32, 33, 34) ----------------------------------------------------------------

void MaskGirlGhost::DropperCome(float delay) {
    HitCount = 0;
    SlideIn(EyeDropper, {}, delay, [this] {
        TouchEnabled = 1;
        ToolState = 32;
        HandMethod(12);
    });
}

void MaskGirlGhost::DropperPick() {
    if (!CommonPick(EyeDropper, 33)) return;
    ToolHome = designToScreen(Vec2{675, 95});
    HandMethod(13);
}

// Treats one eye per drag and raises its tag from -1 to 250, the value EyeFix_method looks for
// later.
void MaskGirlGhost::EyeDroper_Method() {
    EyeDropper->setPosition(TouchPoint + Vec2{0, 100});
    int e = 0;
    for (int n = 1; n <= 2 && e == 0; ++n)
        if (EyeMarker[n]->tag() == -1 && touches(EyeDropper, EyeMarker[n])) e = n;
    if (e == 0) return;
    ToolState = 34;
    HideArrows(1, 2);
    EyeMarker[e]->setTag(250);
    ++HitCount;
    Intersects_Sound();
    auto drop = [] { return act::call([] { PlayOnce("drop_new.mp3"); }); };
    // The sounds run on another node, beside the dropper's own sequence. They fall at 1.0, 1.5 and
    // 2.0 seconds, while the drops are visible from 1.0 (0.5 jump plus 0.5 turn) to 2.5. Changing
    // a duration in one sequence means adjusting the other.
    SoundGateNode->runAction(
        act::sequence({act::delay(1), drop(), act::delay(0.5f), drop(), act::delay(0.5f), drop()}));
    const Vec2 eye = EyeMarker[e]->position();
    EyeDropper->runAction(act::sequence({
        act::jumpTo(0.5f, designToScreen(kDropPoint[e]), 100, 1),
        act::rotateTo(0.5f, -90),
        act::call([this] {
            EyeDropper->setTexture("MGM_eye_droper_2.png");
            DropParticle->setVisible(true);
        }),
        act::delay(1.5f),
        act::call([this, eye] {
            EyeDropper->setTexture("MGM_eye_droper_1.png");
            DropParticle->setVisible(false);
            ToolCompleteParticle(eye, 1, 0, "okicon.plist");
        }),
        act::rotateTo(0.5f, 0),
        FlyHomeAction(),
        act::call([this] {
            if (HitCount > 1) {
                ToolOut(9, 0.2f);
                return;
            }
            Rearm(32, 12);
        }),
    }));
}

void MaskGirlGhost::DropperRelease() {
    HideArrows(1, 2);
    EarlyRelease(32, EyeDropper, false, nullptr, [this] { HandMethod(12); });
}

// --- step 11: the eyeballs (35, 36, 37) -------------------------------------------------------------------

void MaskGirlGhost::EyeballCome(float delay) {
    HitCount = 0;
    SlideIn(EyeBoxBack, {EyeBoxFront, BoxEyeball[1], BoxEyeball[2]}, delay, [this] {
        TouchEnabled = 1;
        ToolState = 35;
        HandMethod(14);
    });
}

// Does its own hit test because either of two eyeballs may be taken. Tag -1 means still in the
// box; 100 marks it as taken, so the second pick can't find it again.
void MaskGirlGhost::EyeballPick() {
    int i = 0;
    for (int n = 1; n <= 2 && i == 0; ++n)
        if (BoxEyeball[n]->tag() == -1 && BoxEyeball[n]->boundingBox().contains(TouchPoint)) i = n;
    if (i == 0) return;
    TouchEnabled = 0;
    ToolState = 36;
    PlayOnce("button_touch.mp3");
    HideHintHand();
    EyeballIndex = i;
    BoxEyeball[i]->setTag(100);
    BoxEyeball[i]->setVisible(false);
    HeldEyeball->setPosition(BoxEyeball[i]->position());
    HeldEyeball->setVisible(true);
    ToolHome = BoxEyeball[i]->position();
    HandMethod(15);
}

// Any eyeball fits any eye. EyeballIndex remembers which one left the box and EyeIndex which eye
// received it, and only the second decides the lens that is shown.
void MaskGirlGhost::EyeFix_method() {
    HeldEyeball->setPosition(TouchPoint + Vec2{0, 50});
    int m = 0;
    for (int n = 1; n <= 2 && m == 0; ++n)
        if (EyeMarker[n]->tag() == 250 && touches(EyeMarker[n], HeldEyeball)) m = n;
    if (m == 0) return;
    EyeIndex = m;
    ToolState = 37;
    HideArrows(1, 2);
    EyeMarker[m]->setTag(300);
    ++HitCount;
    Intersects_Sound();
    const Vec2 eye = EyeMarker[m]->position();
    HeldEyeball->runAction(act::sequence({
        act::jumpTo(0.5f, eye, 100, 1),
        Squash(),
        act::hide(),
        act::call([this, eye] {
            EyeShow();
            ToolCompleteParticle(eye, 1, 0, "okicon.plist");
        }),
        act::delay(1),
        act::call([this] {
            if (HitCount > 1) {
                ToolOut(10, 0.2f);
                return;
            }
            Rearm(35, 14);
        }),
    }));
}

void MaskGirlGhost::EyeShow() {
    if (EyeIndex == 1) SetSlotAlpha(GhostSkeleton, "Lens_Left", 1);
    if (EyeIndex == 2) SetSlotAlpha(GhostSkeleton, "Lens_Right", 1);
}

void MaskGirlGhost::EyeballRelease() {
    // The eyeball goes back into the box.
    HideArrows(1, 2);
    // No tray sprite is passed, since which one must return depends on EyeballIndex. The callback
    // shows it and sets its tag back to -1; without that the eyeball could not be picked again.
    EarlyRelease(35, HeldEyeball, true, nullptr, [this] {
        if (EyeballIndex >= 1 && EyeballIndex <= 2) {
            BoxEyeball[EyeballIndex]->setVisible(true);
            BoxEyeball[EyeballIndex]->setTag(-1);
        }
        HandMethod(14);
    });
}
