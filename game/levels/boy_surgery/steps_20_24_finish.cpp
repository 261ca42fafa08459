// Level 6, tools 20 to 24 and the tap before them: the robot leg shaken off, glue for the new
// leg, the new leg, a cloth over the hand, the cap, and the finish pack that brings in the
// finished picture and the finale. After the pack nothing opens the gate again.
#include "app/design.h"
#include "levels/boy_surgery/Boy_surgery_View.h"

using eng::Vec2;
using V = Boy_surgery_View;
namespace act = eng::act;

// --- the robot leg ---------------------------------------------------------------------------------------

void Boy_surgery_View::RobotLegTap() {
    playOnce("button_touch.mp3");
    TouchLock = 1;
    ToolState = 61;
    HideAllArrow(10);
    BodyShadow->setVisible(false);
    LoopSoundId = eng::audio().play("BoneCrack.mp3", false, 1.0f);
    RobotLeg->runAction(act::sequence({act::rotateTo(0.5f, 10), act::rotateTo(0.5f, -10), act::rotateTo(0.5f, 10),
                                       act::rotateTo(0.5f, -10), act::rotateTo(0.5f, 0), act::rotateTo(0.5f, -10),
                                       act::rotateTo(0.5f, 0)}));
    // The leg leaves at 3 s, half a second before its shake ends.
    after(3.0f, [this] {
        eng::audio().stop(LoopSoundId);
        ToolOut(18);
    });
    after(3.0f, [this] { randompart({457.728851f, 364.617767f}); });
}

// --- glue and the new leg ----------------------------------------------------------------------------------

void Boy_surgery_View::LegGluePick() {
    beginPick(&V::ToolState);
    pickUp(SpriteSlots[6], SpriteSlots[7]);
}

void Boy_surgery_View::Tool20_Action() {
    if (!colliderHits(SpriteSlots[20]) || ToolState != 63) return;
    TouchLock = 2;
    ToolState = 64;
    SpriteSlots[7]->runAction(act::sequence({landing({472, 293}), act::moveTo(0.75f, designToScreen(Vec2{512, 316})),
                                             act::moveTo(0.75f, designToScreen(Vec2{539, 346}))}));
    after(1.0f, [this] {
        playOnce("rubbing_cream.mp3");
        SpriteSlots[20]->runAction(act::fadeTo(1.5f, 255));
    });
    after(2.5f, [this] { randompart(SpriteSlots[20]->position()); });
    after(2.5f, [this] { ToolOut(19); });
}

void Boy_surgery_View::NewLegPick() {
    beginPick(&V::ToolState);
    ToolHome = SpriteSlots[21]->position();
}

void Boy_surgery_View::Tool21_Action() {
    if (!colliderHits(SpriteSlots[20]) || ToolState != 66) return;
    TouchLock = 2;
    ToolState = 67;
    SpriteSlots[21]->runAction(act::sequence({landing(SpriteSlots[22]->position()), act::hide()}));
    after(1.0f, [this] {
        SpriteSlots[22]->setVisible(true);
        randompart(SpriteSlots[22]->position());
    });
    after(1.0f, [this] { ToolCome(21); });
}

// --- cloth on the hand and the cap ----------------------------------------------------------------------------

void Boy_surgery_View::ClothPick() {
    beginPick(&V::ToolState);
    ToolHome = SpriteSlots[23]->position();
    HitMarker->setPosition(designToScreen(Vec2{390.144867f, 449.82309f}));
}

void Boy_surgery_View::Tool22_Action() {
    if (!colliderHits(HitMarker) || ToolState != 69) return;
    SpriteSlots[25]->setVisible(true);
    TouchLock = 2;
    ToolState = 70;
    SpriteSlots[23]->runAction(act::sequence({landing(SpriteSlots[24]->position()), act::hide()}));
    SpriteSlots[25]->setTexture("BGS_char_hand-new.png");
    after(1.0f, [this] {
        SpriteSlots[24]->setVisible(true);
        SpriteSlots[25]->setVisible(true);
        randompart(SpriteSlots[24]->position());
    });
    after(1.0f, [this] { ToolCome(22); });
}

void Boy_surgery_View::CapPick() {
    beginPick(&V::ToolState);
    ToolHome = SpriteSlots[26]->position();
    SpriteSlots[26]->setTexture("BGS_face-hair.png");   // the cap has left the panel
    SpriteSlots[27]->setPosition(ToolHome);
    SpriteSlots[27]->setVisible(true);
}

void Boy_surgery_View::Tool23_Action() {
    // The hairline guide is the target though it has faded out: its box is still there.
    if (!colliderHits(SpriteSlots[10]) || ToolState != 72) return;
    TouchLock = 2;
    ToolState = 73;
    SpriteSlots[27]->runAction(landing({398.336853f, 858.962341f}));
    after(1.0f, [this] { randompart(SpriteSlots[27]->position()); });
    after(1.0f, [this] { ToolOut(20); });
}

// --- the finish pack -------------------------------------------------------------------------------------------

void Boy_surgery_View::PackPick() {
    beginPick(&V::ToolState);
    ToolHome = SpriteSlots[28]->position();
    HitMarker->setPosition(designToScreen(Vec2{390.144867f, 500}));
}

void Boy_surgery_View::Tool24_Action() {
    if (!SpriteSlots[28]->boundingBox().intersects(HitMarker->boundingBox()) || ToolState != 75) return;
    TouchLock = 2;
    ToolState = 76;
    FingerCollider->setPosition(ParkPosition);
    HitMarker->setPosition(ParkPosition);
    SpriteSlots[28]->runAction(act::sequence({landing(SpriteSlots[33]->position()), act::hide()}));
    Full_Screen_Particle({384, 1000}, 3, 3, "paperparticle.plist");
    after(1.0f, [this] {
        FinishLayer->runAction(act::sequence({act::delay(0.4f), act::show()}));
        playOnce("dresup_change.mp3");
        whiteFlash();
    });
}
