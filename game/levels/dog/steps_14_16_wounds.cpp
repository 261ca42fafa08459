// Level 1 steps 14 to 16 on the same two spots of the body: the trimmer shaves them, the tweezer
// plucks a worm out of each, and the needle stitches each wound.
#include <string>

#include "app/design.h"
#include "levels/dog/Dog_View.h"

using eng::Vec2;
namespace act = eng::act;

// Target i (1, 2) is marker slot 32 + i and arrow slot i; the arrival has placed both.
void Dog_View::BodyTool_Come(int tool, int ready) {
    HitCount = 0;
    showArrowsLater(1, 2);
    ToolSlideIn(tool, ready);
    Glide(ready, 1.1f);
}

// --- step 14: trimmer ----------------------------------------------------------------------

void Dog_View::Trimmer_Come() { BodyTool_Come(82, 25); }

void Dog_View::Trimmer_Move() {
    auto* trimmer = slot(82);
    trimmer->setPosition(TouchPoint);
    FingerCollider->setPosition(TouchPoint + Vec2{-70, 100});
    for (int i = 1; i <= 2; ++i) {
        std::string hair = "remove_hair_" + std::to_string(i);
        if (!FingerCollider->boundingBox().intersects(slot(32 + i)->boundingBox()) || !(slotAlpha(hair) < 0.95))
            continue;
        SoundGate("Trimmer_saloon.mp3", 4.02f);
        hairParticle->setVisible(true);
        showArrow(i, false);
        addProgress(0.2);
        // 238 events per target: raised in double, stored as float, compared in double.
        double alpha = addSlotAlpha(hair, 0.004);
        eng::log("Dog_View", "remove_hair_[%d]--%.2f", i, alpha);
        if (alpha < 0.95) continue;
        setSlotAlpha(hair, 1);
        ++HitCount;
        ToolEnd(slotPos(32 + i));
        if (HitCount != 2) continue;
        ToolState = ToolDone;
        stopLoopSound();
        ToolEnd(designToScreen(266, 368));
        hairParticle->setVisible(false);
        RubProgress->setPercentage(100);
        ProgressPanel->runAction(act::sequence({act::delay(0.5f), act::hide()}));
        parkSlot(33);
        parkSlot(34);
        setSlotAlpha("remove_hair_1", 1);
        setSlotAlpha("remove_hair_2", 1);
        trimmer->runAction(act::sequence({act::moveTo(0.3f, ToolHome), SlideOut(), act::delay(0.5f),
                                          act::call([this] { ToolCome(15); })}));
    }
}

void Dog_View::Trimmer_Release(const DogStepRow& row) {
    ToolState = ToolBlocked;
    hairParticle->setVisible(false);
    stopLoopSound();
    eng::audio().play("MacroTool_Come.mp3", false, 1.0f);
    if (slotAlpha("remove_hair_1") <= 0.95) showArrow(1, true);
    if (slotAlpha("remove_hair_2") <= 0.95) showArrow(2, true);
    slot(82)->runAction(act::sequence({act::moveTo(0.3f, ToolHome), act::call([this, ready = row.ready] { ToolState = ready; })}));
}

// --- step 15: tweezer ----------------------------------------------------------------------------

namespace {
struct Pluck {
    Vec2 start;
    Vec2 end;
    const char* wormSlot;   // the skeleton's worm at this target
    int wormSprite;
    Vec2 wormPoint;
};
constexpr Pluck kPlucks[] = {
    {{428, 360}, {460, 381}, "worm_2", 86, {364, 292}},
    {{314, 471}, {338, 493}, "worm_1", 85, {256, 402}},
};
}  // namespace

void Dog_View::Tweezer_Come() { BodyTool_Come(83, 27); }

void Dog_View::Tweezer_Move() {
    auto* tweezer = slot(83);
    tweezer->setPosition(TouchPoint);
    FingerCollider->setPosition(TouchPoint + Vec2{-70, -70});
    // One target per move event: counting both would run the re-arm and the departure together.
    int i = 0;
    for (int t = 1; t <= 2 && i == 0; ++t)
        if (FingerCollider->boundingBox().intersects(slot(32 + t)->boundingBox())) i = t;
    if (i == 0) return;
    const Pluck& p = kPlucks[i - 1];
    ToolState = ToolDone;
    int hits = ++HitCount;
    eng::audio().play("BubblePop.mp3", false, 1.0f);
    parkSlot(32 + i);
    showArrow(i, false);
    auto* worm = slot(p.wormSprite);
    tweezer->runAction(act::sequence({
        act::place(designToScreen(p.start)),
        act::spawn({act::moveTo(0.3f, designToScreen(p.end)), act::call([this, tweezer, &p] {
                        eng::audio().play("Pluck.mp3", false, 1.0f);
                        tweezer->setTexture("tweezer_2_Dog.png");
                        setSlotAlpha(p.wormSlot, 0);
                    })}),
        act::delay(0.5f),
        act::call([tweezer, worm, &p] {
            tweezer->setTexture("tweezer_1_Dog.png");
            worm->runAction(act::sequence({act::place(designToScreen(p.wormPoint)), act::show(),
                                           act::moveBy(1.0f, {0, -1000}), act::hide()}));
        }),
        act::delay(0.3f),
        act::call([this, &p] { ToolEnd(designToScreen(p.start)); }),
        act::moveTo(0.3f, ToolHome),
    }));
    slot(21)->runAction(act::sequence({act::delay(1.5f), act::call([this, tweezer, hits] {
                                           if (hits < 2) {
                                               ToolState = 27;
                                           } else {
                                               tweezer->runAction(SlideOut());
                                               ToolCome(16);
                                           }
                                       })}));
}

void Dog_View::Tweezer_Release(const DogStepRow& row) {
    ToolState = ToolBlocked;
    stopLoopSound();
    eng::audio().play("MacroTool_Come.mp3", false, 1.0f);
    // Target 1 holds the skeleton's "worm_2", target 2 its "worm_1".
    if (slotAlpha("worm_2") > 0) showArrow(1, true);
    if (slotAlpha("worm_1") > 0) showArrow(2, true);
    slot(83)->runAction(act::sequence({act::moveTo(0.3f, ToolHome), act::call([this, ready = row.ready] { ToolState = ready; })}));
}

// --- step 16: needle -------------------------------------------------------------------------------

namespace {
constexpr int kWobbleTag = 16;
struct Stitch {
    Vec2 start;
    Vec2 end;
    const char* images[8];   // the slot each image shows; the last image also closes the wound
    const char* extra[2];    // further slots shown by the last image
    const char* wound[2];    // slots hidden by the last image
};
// Target 2's first image shows "needel_use", the one stitch slot no other image uses.
constexpr Stitch kStitches[] = {
    {{282, 338}, {297, 241},
     {"needel_use2", "needel_use3", "needel_use4", "needel_use10", "needel_use9", "needel_use8", "needel_use7", "needel_use6"},
     {"needel_use5", "needel_use_skin_1"}, {"red_skin_1", "hair_skin_1"}},
    {{168, 448}, {189, 391},
     {"needel_use", "needel_use11", "needel_use12", "needel_use13", "needel_use17", "needel_use16", "needel_use15", "needel_use14"},
     {"needel_use_skin_2", nullptr}, {"red_skin_2", "hair_skin_2"}},
};
}  // namespace

void Dog_View::Needle_Come() { BodyTool_Come(87, 29); }

void Dog_View::Needle_Move() {
    auto* needle = slot(87);
    needle->setPosition(TouchPoint);
    int i = 0;
    for (int t = 1; t <= 2 && i == 0; ++t)
        if (needle->boundingBox().intersects(slot(32 + t)->boundingBox())) i = t;
    if (i == 0) return;
    const Stitch& s = kStitches[i - 1];
    ToolState = ToolDone;
    int hits = ++HitCount;
    eng::audio().play("BubblePop.mp3", false, 1.0f);
    parkSlot(32 + i);
    showArrow(i, false);
    auto* wobble = act::repeatForever(act::sequence({act::rotateTo(0.2f, -10), act::rotateTo(0.2f, 10)}));
    wobble->setTag(kWobbleTag);
    needle->runAction(wobble);
    LoopSoundId = eng::audio().play("QJ_Stich_Sound.mp3", true, 1.0f);
    // The needle's own chain ends on the same frame as the background's departure below. It only
    // stops the wobble, so whichever of the two runs first, the slide-out is never cancelled.
    needle->runAction(act::sequence({
        act::place(designToScreen(s.start)),
        act::moveTo(2.5f, designToScreen(s.end)),
        act::delay(0.1f),
        act::moveTo(0.3f, ToolHome),
        act::call([needle] { needle->stopActionByTag(kWobbleTag); }),
    }));
    std::vector<eng::Action*> images{act::delay(0.2f)};
    for (int k = 0; k < 8; ++k) {
        if (k > 0) images.push_back(act::delay(0.3f));
        images.push_back(act::call([this, &s, k] {
            setSlotAlpha(s.images[k], 1);
            if (k < 7) return;
            for (const char* e : s.extra)
                if (e) setSlotAlpha(e, 1);
            for (const char* w : s.wound) setSlotAlpha(w, 0);
        }));
    }
    slot(21)->runAction(act::sequence(images));
    // The burst goes where arrow i stands when it plays: the arrow keeps bouncing while hidden.
    slot(21)->runAction(act::sequence({
        act::delay(2.5f),
        act::call([this, i] {
            stopLoopSound();
            ToolEnd(slotPos(i));
        }),
        act::delay(0.4f),
        act::call([this, needle, hits] {
            if (hits < 2) {
                ToolState = 29;
            } else {
                needle->runAction(act::sequence({SlideOut(), act::call([this] { ToolCome(17); })}));
            }
        }),
    }));
}

void Dog_View::Needle_Release(const DogStepRow& row) {
    ToolState = ToolBlocked;
    stopLoopSound();
    eng::audio().play("MacroTool_Come.mp3", false, 1.0f);
    if (slotAlpha("red_skin_1") > 0) showArrow(1, true);
    if (slotAlpha("red_skin_2") > 0) showArrow(2, true);
    slot(87)->runAction(act::sequence({act::moveTo(0.3f, ToolHome), act::call([this, ready = row.ready] { ToolState = ready; })}));
}
