// Level 3 tools 1 to 4: the vaccine (fill, then inject), the scissors, the tweezer and the needle.
#include <string>
#include <vector>

#include "app/design.h"
#include "app/globals.h"
#include "levels/bride/Bridal_View.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

// Builds the frame file names for act::animate with both ends included: 2 to 5 gives four names
// ending in 02, 03, 04 and 05. If last is below first the list is empty. A name of more than 95
// characters would be cut to fit the buffer.
std::vector<std::string> frameRun(const char* format, int first, int last) {
    std::vector<std::string> frames;
    char buf[96];
    for (int i = first; i <= last; ++i) {
        std::snprintf(buf, sizeof buf, format, i);
        frames.push_back(buf);
    }
    return frames;
}

// Takes design units for both position and size, so callers pass the raw layout numbers.
void placeMarker(eng::Sprite* m, Vec2 at, float scale) {
    m->setPosition(designToScreen(at));
    m->setScale(designScale(scale));
}

// Shared by Syringe_Fill and Syringe_ReleaseFilled, so letting go of the filled syringe brings
// back the same glide.
constexpr Vec2 kFilledGlideFrom{566.802f, 217.814f};
constexpr Vec2 kFilledGlideTo{322.154f, 183.79f};

}  // namespace

// --- tool 1, vaccine ---------------------------------------------------------------------------

void Bridal_View::Syringe_Fill() {
    // The first phase tests the syringe's own box against the bottle's front picture.
    if (!VaccineSyringe->boundingBox().intersects(VaccineBottleFront->boundingBox())) return;
    // Moves the finger probe far from the scene, so the marker tests miss until the probe is
    // placed again.
    FingerCollider->setPosition({2000, 2000});
    ToolState = 13;
    playOnce("open_the_popup.mp3");
    // The marker for the injection is placed as the last step, after the fill frames, so
    // Syringe_Inject gets its target when the syringe is full.
    VaccineSyringe->runAction(act::sequence({
        act::jumpTo(1.0f, designToScreen(Vec2{534.371f, 260.847f}), 120, 1),
        act::call([this] { playOnce("QJ_Injection.mp3"); }),
        act::animate(frameRun("vaccine_bottel_injection_%02dbgv.png", 2, 5), 0.25f),
        act::call([this] { placeMarker(HitMarker[0], {281.645f, 216.589f}, 2); }),
    }));
    ToolCompleteParticle({540.852f, 221.963f}, 0.5f, 2.0f, "Gen_Par.plist");
    // The hand and the ring wait 2 s, long enough for the 1 s jump and the start of the fill; the
    // unlock follows at 2.2 s, when the hint is already showing.
    OneWayHandMove(kFilledGlideFrom, kFilledGlideTo, 0, 2.0f, 1, -1);
    Round1Indi1({301.056885f, 223.376434f}, 2.0f, 1, -1, 1, 0);
    requestUnlock(2.2f);
}

// Second phase of tool 1. It tests the finger probe against the marker that Syringe_Fill placed,
// then plays the injection and hands over to the scissors.
void Bridal_View::Syringe_Inject() {
    if (!colliderHits(HitMarker[0])) return;
    ToolState = 21;
    park(RoundIndicator[1]);
    // With the marker gone, further drag events cannot start the injection twice.
    HitMarker[0]->setPosition({2000, 2000});
    playOnce("open_the_popup.mp3");
    ToolCompleteParticle({281.645f, 216.589f}, 0.25f, 2.0f, "Gen_Par.plist");
    VaccineSyringe->runAction(act::sequence({
        act::jumpTo(1.0f, designToScreen(Vec2{182.54f, 338.734f}), 120, 1),
        act::call([this] { playOnce("injection.mp3"); }),
        act::animate(frameRun("vaccine_injection_use_%02dbgv.png", 1, 5), 0.2f),
        act::call([this] {
            // The change in the bride comes after the last injection frame: the sound stops and
            // the skeleton loops "normal". The marker is then moved to the hair at scale 3, well
            // before the scissors arrive.
            eng::audio().stop(GhostGirlSD);
            common3 = 1;
            BrideSkeleton->setAnimation(0, "normal", true);
            placeMarker(HitMarker[0], {389.12085f, 713.115356f}, 3);
        }),
        act::moveTo(1.0f, designToScreen(Vec2{220.083f, 55.796f})),
        act::call([this] {
            // The tray picture is restored once the syringe is back down, then the tool leaves;
            // the next one comes 1 s later.
            VaccineSyringe->setTexture("vaccine_injection_thumbbgv.png");
            ToolOut(1);
        }),
        act::delay(1.0f),
        act::call([this] { ToolCome(2); }),
    }));
}

// The 0.5 s delay leaves a short pause between the release and the new glide.
void Bridal_View::Syringe_ReleaseFilled() { OneWayHandMove(kFilledGlideFrom, kFilledGlideTo, 0, 0.5f, 1, -1); }

// An unfilled syringe that returns to the tray gets its full hint again and its tray picture.
void Bridal_View::Syringe_Back() {
    OneWayHand(1);
    VaccineSyringe->setTexture("vaccine_injection_thumbbgv.png");
}

// Puts the syringe one level below the bottle's front picture, so that picture is drawn over it if
// the two share a parent.
void Bridal_View::SyringeFilled_Back() {
    VaccineSyringe->setLocalZ(1);
    VaccineBottleFront->setLocalZ(2);
}

// --- tool 2, scissors ----------------------------------------------------------------------------

void Bridal_View::Scissor_Cut() {
    if (!colliderHits(HitMarker[0])) return;
    ToolState = 31;
    park(RoundIndicator[1]);
    // Takes the target away at once, so the cut starts a single time.
    HitMarker[0]->setPosition({2000, 2000});
    playOnce("open_the_popup.mp3");
    ToolCompleteParticle({386.400879f, 654.422485f}, 0.5f, 3.0f, "Gen_Par.plist");
    ScissorsTool->runAction(act::sequence({
        act::spawn({act::rotateTo(1.0f, -30), act::jumpTo(1.0f, designToScreen(Vec2{558.911f, 694.405f}), 120, 1)}),
        act::call([this] {
            ScissorAnim_Method(0);
            // The 99 repeats at 0.028 s take about 2.8 s, so the hair goes on fading after the 2 s
            // cut and into the trip home.
            schedule("Hair_Opacity", [this](float dt) { Hair_Opacity(dt); }, 0.028f, 99, 0.01f);
            playOnce("Scissor.mp3");
            // The falling hair makes the same 2 s, 200 unit move as the scissors' own next step,
            // so the two stay together. Change both if one changes.
            HairDropParticle->runAction(act::sequence({act::show(), act::moveBy(2.0f, {-200, 0}), act::hide()}));
        }),
        act::moveBy(2.0f, {-200, 0}),
        act::moveTo(1.0f, ToolHome),
        act::call([this] {
            ScissorsTool->setTexture("scissors_thumbbgv.png");
            ToolOut(2);
        }),
        act::delay(1.0f),
        act::call([this] {
            // Marker 0 is reused by one tool after another; here it moves on to the tweezer's
            // target.
            ToolCome(3);
            placeMarker(HitMarker[0], {390.000854f, 475.042267f}, 3);
        }),
    }));
}

void Bridal_View::Scissor_Back() {
    OneWayHand(2);
    ScissorsTool->setTexture("scissors_thumbbgv.png");
}

// --- tool 3, tweezer -------------------------------------------------------------------------------

void Bridal_View::Tweezer_Pluck() {
    // Runs on every call, hit or not: the upper jaw is a separate sprite and has to follow the
    // finger, 10 units to the left.
    TweezerUpper->setPosition(TouchPoint + Vec2{-10, 0});
    if (!colliderHits(HitMarker[0])) return;
    FingerCollider->setPosition({2000, 2000});
    ToolState = 41;
    playOnce("open_the_popup.mp3");
    ToolCompleteParticle({388.800873f, 477.74646f}, 0.25f, 3.0f, "Gen_Par.plist");
    // Offsets of -10, +20, -20 and +10 add up to 0, so a shake of 1 s ends where it began. Each
    // call builds a new sequence; the tool, the upper jaw and the bone get one each and move in
    // step.
    auto shake = [] {
        return act::sequence({act::moveBy(0.25f, {-10, 0}), act::moveBy(0.25f, {20, 0}), act::moveBy(0.25f, {-20, 0}),
                              act::moveBy(0.25f, {10, 0})});
    };
    TweezerTool->runAction(act::sequence({
        act::jumpTo(1.0f, designToScreen(Vec2{358.425f, 571.876f}), 120, 1),
        act::call([this] {
            // The bone in the skeleton is hidden in the same step that shows the loose sprite, so
            // one replaces the other without a gap.
            setSlotAlpha("bone_crack", 0);
            BoneCrack->setVisible(true);
            playOnce("button_touch_Wood.mp3");
        }),
        shake(),
        act::call([this] { playOnce("put_on_tray_metal.mp3"); }),
        act::delay(1.0f),
        act::moveTo(1.0f, ToolHome),
        act::call([this] {
            TweezerTool->setTexture("tweezer_thumbbgv.png");
            ToolOut(3);
        }),
        act::delay(1.0f),
        act::call([this] {
            ToolCome(4);
            placeMarker(HitMarker[0], {391.200867f, 479.549347f}, 2);
        }),
    }));
    // Mirrors the timing of the tool's sequence: 1 s jump, 1 s shake, 1 s wait, 1 s home. A
    // changed duration in one has to be changed in the other or the jaws drift apart.
    TweezerUpper->runAction(act::sequence({
        act::jumpTo(1.0f, designToScreen(Vec2{348.425f, 571.876f}), 120, 1),
        act::call([this] { TweezerUpper->setLocalZ(3); }),
        shake(),
        act::delay(1.0f),
        act::moveTo(1.0f, ToolHome),
        act::hide(),
    }));
    // Waits out the 1 s jump, shakes with the jaws, then drops 1000 units and is hidden.
    BoneCrack->runAction(act::sequence({
        act::delay(1.0f),
        act::call([this] { BoneCrack->setLocalZ(2); }),
        shake(),
        act::scaleTo(0.01f, designScale(1.2f)),
        act::moveBy(1.0f, {0, -1000}),
        act::hide(),
    }));
}

// Sends the upper jaw home on its own when the finger lets go; the hide comes after the move so
// the return is seen.
void Bridal_View::Tweezer_Release() {
    TweezerUpper->runAction(act::sequence({act::easeBackInOut(act::moveTo(0.5f, ToolHome)), act::hide()}));
}

void Bridal_View::Tweezer_Back() {
    OneWayHand(3);
    TweezerTool->setTexture("tweezer_thumbbgv.png");
}

// --- tool 4, needle ----------------------------------------------------------------------------------

void Bridal_View::Needle_Sew() {
    if (!colliderHits(HitMarker[0])) return;
    FingerCollider->setPosition({2000, 2000});
    ToolState = 51;
    playOnce("open_the_popup.mp3");
    // The 0.75 s interval equals the length of one stitch, 0.5 s down and 0.25 s back.
    schedule("Touchwood_Sound", [this](float dt) { Touchwood_Sound(dt); }, 0.75f, 4, 1.0f);
    ToolCompleteParticle({388.800873f, 475.042267f}, 0.25f, 4.25f, "Gen_Par.plist");
    // The two turns of 25 and -25 degrees cancel out, so the needle keeps its angle, while each
    // stitch leaves it 10 units lower: 40 after the four.
    auto stitch = [] {
        return act::sequence({act::spawn({act::jumpBy(0.5f, {0, -10}, 50, 1), act::rotateBy(0.5f, 25)}),
                              act::rotateBy(0.25f, -25)});
    };
    auto slot = [this](std::vector<const char*> shown) {
        // The list is captured by value because the call runs long after slot has returned; the
        // names are string literals, so the pointers stay valid.
        return act::call([this, shown] {
            for (const char* s : shown) setSlotAlpha(s, 1);
        });
    };
    // The stitches appear at 1.25, 2.0, 2.75, 3.5 and 4.25 s, the last step showing two. The
    // injury is hidden after all six are visible.
    NeedleTool->runAction(act::sequence({
        act::spawn({act::jumpTo(1.0f, designToScreen(Vec2{355.802f, 524.969f}), 120, 1), act::rotateBy(1.0f, 25)}),
        act::rotateBy(0.25f, -25),
        slot({"stitching_01"}),
        stitch(),
        slot({"stitching_02"}),
        stitch(),
        slot({"stitching_03"}),
        stitch(),
        slot({"stitching_04"}),
        stitch(),
        slot({"stitching_05", "stitching_06"}),
        act::call([this] { setSlotAlpha("nose_injury", 0); }),
        act::moveTo(1.0f, ToolHome),
        act::call([this] {
            NeedleTool->setTexture("needel_thumbbgv.png");
            ToolOut(4);
        }),
        act::delay(1.0f),
        act::call([this] {
            ToolCome(5);
            placeMarker(HitMarker[0], {391.200867f, 479.549347f}, 2);
        }),
    }));
}

void Bridal_View::Needle_Back() {
    OneWayHand(4);
    NeedleTool->setTexture("needel_thumbbgv.png");
}
