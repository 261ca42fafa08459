// Level 6, tools 14 to 19: the head and face. The fire tool burns the old hair, the tissue
// wipes the dirt, glue goes along the hairline and the new hair on it, the eye dropper renews
// both eyes, and a cotton wipes the marks the drops leave. The dropper's departure turns the
// level from horror to makeover.
#include "app/design.h"
#include "levels/boy_surgery/Boy_surgery_View.h"

using eng::Vec2;
using V = Boy_surgery_View;
namespace act = eng::act;

namespace {

// Start of the hand hint for the face tools. The release rows in touch.cpp hold an equal constant
// that must be kept in step.
constexpr Vec2 kTray3{133, 112};
constexpr Vec2 kFaceBurst{401, 828};

// Shared gate for the rub handlers here: a target below opacity 11 or a bar at 99 or more takes no
// further rubbing. The handlers finish above 96, inside this range.
bool rubbable(const eng::Node* target, const eng::ProgressBar* bar) {
    return target->opacity() >= 11 && bar->percentage() < 99;
}

// The fire tool and the tissue share one move counter: a move counts when it finds it odd.
bool countsThisMove(int& tick) {
    // The parity is read before the step. With tick at 4 the move does not count and leaves 5; the
    // next move counts and leaves 6. The caller's counter is changed through the reference, so the
    // parity carries over from one tool to the next.
    const bool counts = tick % 2 != 0;
    tick += 1;
    return counts;
}

}  // namespace

// --- fire tool on the old hair -------------------------------------------------------------------------

void Boy_surgery_View::FireToolPick() {
    beginPick(&V::ToolState);
    ProgressPanel_Come(0);
    pickUp(SpriteSlots[2], SpriteSlots[3]);
}

void Boy_surgery_View::Tool14_Action() {
    // Moves that miss the hair return here and do not touch RubTick, so just the hits are halved.
    if (!colliderHits(OldHair) || !rubbable(OldHair, RubProgress)) return;
    rubSound("water_on_fire.mp3", 0.84f);
    FireSprayParticle->setVisible(true);
    if (countsThisMove(RubTick)) {
        addRub(0.45);
        fadeBy(OldHair, -1);
        // The burnt hair gains what the old hair loses, one step each per counted move, so the
        // first seems to turn into the second.
        fadeBy(BurntHair, +1);
    }
    if (RubProgress->percentage() > 96 && ToolState == 43) {
        ToolState = 44;
        // The spray was switched on by the rubbing above and must be switched off on both ways
        // out: here on completion, and through the extra hide entry of the release row for code
        // 43.
        FireSprayParticle->setVisible(false);
        TouchLock = 2;
        ToolCompleteParticle(kFaceBurst, 1, 0, "activitySelection.plist");
        OldHair->setOpacity(0);
        BurntHair->setOpacity(0);
        rubDone();
        ToolOut(12);
    }
}

// --- tissue on the dirt ----------------------------------------------------------------------------------

void Boy_surgery_View::TissuePick() {
    beginPick(&V::ToolState);
    ProgressPanel_Come(0);
    // ToolHome is the panel's own position, so a tissue let go early flies back onto it.
    ToolHome = SpriteSlots[4]->position();   // the tray panel stays in view under the tissue
    SpriteSlots[5]->setPosition(ToolHome);
    SpriteSlots[5]->setVisible(true);
}

void Boy_surgery_View::Tool15_Action() {
    // The lid's dirt is tested by its box in the lid's own space, as the engine gives it.
    if (colliderHits(StomachDirt) && rubbable(StomachDirt, RubProgress)) fadeBy(StomachDirt, -1);
    if (!colliderHits(BodyDirt) || !rubbable(BodyDirt, RubProgress)) return;
    rubSound("JW_towel.mp3", 0.79f);
    if (countsThisMove(RubTick)) {
        addRub(0.45);
        fadeBy(BodyDirt, -1);
    }
    if (RubProgress->percentage() > 96 && ToolState == 46) {
        // The body picture is changed in the same step that clears both dirt layers, so the new
        // skin shows as the dirt disappears.
        OldBody->setTexture("BGS_char_cha-new.png");
        ToolState = 47;
        TouchLock = 2;
        ToolCompleteParticle(kFaceBurst, 1, 0, "activitySelection.plist");
        BodyDirt->setOpacity(0);
        StomachDirt->setOpacity(0);
        rubDone();
        ToolOut(13);
    }
}

// --- glue on the hairline and the new hair ------------------------------------------------------------------

void Boy_surgery_View::ArriveGlue() { SpriteSlots[10]->setVisible(true); }

void Boy_surgery_View::GluePick() {
    beginPick(&V::ToolState);
    pickUp(SpriteSlots[6], SpriteSlots[7]);
}

void Boy_surgery_View::Tool16_Action() {
    if (!colliderHits(SpriteSlots[10]) || ToolState != 49) return;
    TouchLock = 2;
    ToolState = 51;   // the new hair's ready code; the gate stays shut until its arrival
    // The glue takes 1 s to land and then three moves of 0.5 s along the hairline, 2.5 s in all.
    // The two fades below start at 1 s and last 1.5 s, so they end with the last move, when
    // ToolOut is called.
    SpriteSlots[7]->runAction(act::sequence({landing({348.160889f, 710.8125f}),
                                             act::moveTo(0.5f, designToScreen(Vec2{370.688843f, 790.644592f})),
                                             act::moveTo(0.5f, designToScreen(Vec2{481.280823f, 811.370178f})),
                                             act::moveTo(0.5f, designToScreen(Vec2{541.696716f, 734.608582f}))}));
    after(1.0f, [this] {
        playOnce("rubbing_cream.mp3");
        SpriteSlots[10]->runAction(act::fadeTo(1.5f, 0));
        SpriteSlots[11]->runAction(act::fadeTo(1.5f, 255));
    });
    after(2.5f, [this] { randompart(SpriteSlots[10]->position()); });
    after(2.5f, [this] { ToolOut(14); });
}

void Boy_surgery_View::HairPick() {
    beginPick(&V::ToolState);
    ToolHome = SpriteSlots[8]->position();
    // The panel remains on screen with a picture that has no hair. If the hair is let go early,
    // the release row for code 52 puts the earlier picture back.
    SpriteSlots[8]->setTexture("BGS_face.png");   // the hair has left the panel
    SpriteSlots[9]->setPosition(ToolHome);
    SpriteSlots[9]->setVisible(true);
}

void Boy_surgery_View::Tool17_Action() {
    if (!colliderHits(SpriteSlots[10]) || ToolState != 52) return;
    TouchLock = 2;
    ToolState = 53;
    SpriteSlots[9]->runAction(landing({395.264862f, 805.229248f}));
    // The glue picture is hidden at the moment the hair comes to rest over it, not earlier, or the
    // hairline would look bare during the landing.
    after(1.0f, [this] {
        SpriteSlots[11]->setVisible(false);
        randompart(SpriteSlots[10]->position());
    });
    after(1.0f, [this] { ToolOut(15); });
}

// --- eye dropper -----------------------------------------------------------------------------------------------

void Boy_surgery_View::DropperPick() {
    beginPick(&V::ToolState);
    HideAllArrow(10);
    HideAllRound1(10);
    pickUp(SpriteSlots[12], SpriteSlots[13]);
    // Treating an eye turns the dropper to 0 degrees and leaves the drop lower and at full size.
    // Angle, position and scale are therefore reset on each pick, or the second eye would start
    // from the end pose of the first.
    SpriteSlots[13]->setRotation(180);
    SpriteSlots[14]->setPosition(designToScreen(Vec2{27.64905f, 0.000264f}));
    SpriteSlots[14]->setScale(0);
    if (OldEyeLeft->tag() == -1) Round1Indi1(OldEyeLeft->position(), 0, 1, -1, 1, 0);
    if (OldEyeRight->tag() == -1) Round1Indi1(OldEyeRight->position(), 0, 1, -1, 2, 0);
}

void Boy_surgery_View::Tool18_Action() {
    // Ties together what one eye needs: the sprite to hit, the point where the dropper lands, the
    // mark the drop leaves and the new picture.
    struct Eye { eng::Sprite* eye; Vec2 drop; eng::Sprite* mark; const char* image; };
    const Eye eyes[2] = {{OldEyeLeft, {355.328888f, 806.806458f}, SpriteSlots[16], "BGS_char_eye new left.png"},
                         {OldEyeRight, {436.224854f, 802.200806f}, SpriteSlots[17], "BGS_char_eye new right.png"}};
    const Eye* e = nullptr;
    for (const Eye& c : eyes)
        if (!e && colliderHits(c.eye) && c.eye->tag() == -1) e = &c;
    if (!e) return;
    // The collider is moved far off the face so it no longer covers an eye; the next drag sets it
    // again.
    FingerCollider->setPosition(designToScreen(Vec2{2000, 2000}));
    TouchLock = 2;
    ToolState = 56;
    // The tag changes at the start of the treatment, not its end, because the test for both eyes
    // further down must already count this one.
    e->eye->setTag(10);
    HideAllRound1(10);
    eng::Sprite* dropper = SpriteSlots[13];
    dropper->runAction(act::sequence({act::spawn({landing(e->drop), act::rotateTo(1.0f, 0)}),
                                      act::scaleTo(0.1f, 0.8f, 1), act::scaleTo(0.1f, 1, 0.8f), act::scaleTo(0.1f, 1, 1),
                                      act::scaleTo(0.1f, 1.1f, 0.9f), act::scaleTo(0.1f, 0.9f, 1), act::scaleTo(0.1f, 1, 1)}));
    e->mark->runAction(act::sequence({act::delay(1.0f), act::fadeTo(1.0f, 255)}));
    SpriteSlots[14]->runAction(act::sequence({act::delay(1.0f), act::spawn({act::moveBy(1.0f, {0, -20}), act::scaleTo(1.0f, 1),
                                                                            act::call([this] { playOnce("KX_Drop.mp3"); })})}));
    // The eye pointer and the picture name are copied because e points into the local table, which
    // is gone when the timer fires at 2 s. The name itself is a string literal and lives on.
    eng::Sprite* eye = e->eye;
    const char* image = e->image;
    after(2.0f, [this, eye, image] {
        eye->setTexture(image);
        randompart(eye->position());
    });
    // With one eye done the other still has tag -1, so the dropper flies home at 3 s and code 54
    // allows a new pick at 4 s. With the second eye both tags are 10 and the tool leaves instead.
    if (OldEyeLeft->tag() == 10 && OldEyeRight->tag() == 10) {
        after(3.0f, [this] { ToolOut(16); });
        return;
    }
    after(3.0f, [this] { flyHome(SpriteSlots[13], SpriteSlots[12]); });
    after(4.0f, [this] { ToolState = 54; });
    OneWayHandMove(kTray3, {394, 723}, 1, 4.0f, 0.7f, -1);
    unlockAfter(4.0f);
}

// --- cotton on the eye marks ---------------------------------------------------------------------------------

void Boy_surgery_View::EyeCottonPick() {
    beginPick(&V::ToolState);
    HideAllArrow(10);
    HideAllRound1(10);
    pickUp(SpriteSlots[18], SpriteSlots[19]);
    SpriteSlots[19]->setRotation(180);
    ProgressPanel_Come(0);
    // Rings 1 and 2 belong to the left and right mark; Tool19_Action hides them by the same
    // numbers. A mark already wiped has tag 10 and gets no ring.
    if (SpriteSlots[16]->tag() == -1) Round1Indi1(SpriteSlots[16]->position(), 0, 1, -1, 1, 0);
    if (SpriteSlots[17]->tag() == -1) Round1Indi1(SpriteSlots[17]->position(), 0, 1, -1, 2, 0);
}

void Boy_surgery_View::Tool19_Action() {
    // Left then right on one move: a cotton over both marks rubs both.
    for (int m = 1; m <= 2; ++m) {
        // m runs over 1 and 2, giving slots 16 and 17, and also serves as the ring number.
        eng::Sprite* mark = SpriteSlots[15 + m];
        if (!colliderHits(mark) || !rubbable(mark, RubProgress)) continue;
        rubSound("cotton.mp3", 0.81f);
        // Half the 0.45 used by the other rubs, since two marks share one bar: a move over both
        // adds 0.225 twice, which is 0.45.
        addRub(0.225);
        fadeBy(mark, -1);
        if (RubProgress->percentage() > 50) SpriteSlots[19]->setTexture("BGS_blood cotton.png");
        // The exact comparison relies on fading in steps of 1; a larger step could jump over 11
        // and the mark would not be closed here. Setting the opacity to 0 then makes rubbable
        // refuse this mark.
        if (mark->opacity() == 11) {
            mark->setOpacity(0);
            HideRound1(m);
            mark->setTag(10);
            randompart(mark->position());
        }
        if (RubProgress->percentage() > 96 && ToolState == 58) {
            ToolState = 59;
            TouchLock = 2;
            HideRound1(1);
            HideRound1(2);
            ToolCompleteParticle({394, 682}, 1, 0, "activitySelection.plist");
            // Clearing both marks also protects the rest of the loop: if the left mark completes
            // the bar, the right one is at 0 and is skipped in the next pass.
            SpriteSlots[16]->setOpacity(0);
            SpriteSlots[17]->setOpacity(0);
            rubDone();
            ToolOut(17);
        }
    }
}
