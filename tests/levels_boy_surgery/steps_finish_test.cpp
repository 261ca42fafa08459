// Level 6, the robot leg and the finish: the tap, glue, new leg, cloth, cap and pack, and the
// level's end.
#include "app/design.h"
#include "hud/coin_panal.h"
#include "levels_boy_surgery/boy_fixture.h"

using eng::Vec2;
using V = Boy_surgery_View;

#define NODE(expr) +[](V& b) -> eng::Node* { return b.expr; }

TEST_F(BoyTest, RobotLegShakesOffOnATapInsideItsBox) {
    PlayUpTo(18);
    ASSERT_FALSE(HasFatalFailure());
    // The y is checked against the middle of the bounce: 298.23 with a tolerance of 5.01 accepts
    // 293.22 to 303.24.
    EXPECT_FLOAT_EQ(At(v->ArrowHand[1]).x, 474.112793f);
    EXPECT_NEAR(At(v->ArrowHand[1]).y, 293.229523f + 5, 5.01);   // bouncing up to 10 above its place
    EXPECT_TRUE(v->ArrowHand[1]->isVisible());
    // Beside the leg nothing happens.
    zvtest::tap({300, 300});
    EXPECT_EQ(v->ToolState, 60);
    zvtest::tap({465.92f, 300});
    EXPECT_EQ(v->ToolState, 61);
    EXPECT_FALSE(v->BodyShadow->isVisible());
    EXPECT_FALSE(v->ArrowHand[1]->isVisible());
    EXPECT_EQ(eng::audio().fileOf(v->LoopSoundId), "BoneCrack.mp3");
    // Touches, moves and releases during the shake change nothing.
    zvtest::press({465.92f, 300});
    zvtest::move({100, 100});
    zvtest::release({100, 100});
    EXPECT_EQ(v->ToolState, 61);
    // The shake turns the leg without shifting it, so its position must still be exact here.
    EXPECT_EQ(At(v->RobotLeg), (Vec2{465.920807f, 404.533813f}));
    // The sound loops until the shake has run 3 s: still playing one frame before, stopped on the
    // frame itself.
    zvtest::seconds(3 - 1.0 / 60);
    EXPECT_TRUE(eng::audio().isPlaying(v->LoopSoundId));
    zvtest::frames(1);
    EXPECT_FALSE(eng::audio().isPlaying(v->LoopSoundId));
    EXPECT_NE(v->RobotLeg->rotation(), 0);   // ToolOut(18) comes before the shake is over
    // Departure 18 has no lead, so the leg is off to the right one second after the sound stops.
    zvtest::seconds(1);
    EXPECT_NEAR(At(v->RobotLeg).x, 1000, 1e-3);
    EXPECT_FALSE(v->RobotLeg->isVisible());
    WaitReady(62);
    EXPECT_TRUE(v->SpriteSlots[6]->isVisible());
    EXPECT_EQ(At(v->SpriteSlots[6]), (Vec2{135.168991f, 91.34655f}));
}

TEST_F(BoyTest, LegGlueNewLegAndClothLandWhereTheyBelong) {
    PlayUpTo(19);
    // Aims 50 below the slot's centre, which shows that the hit does not need an exact landing.
    // The code goes from 62 through 63 while held to 64 on the hit.
    Drag(At(v->SpriteSlots[6]), At(v->SpriteSlots[20]) - Vec2{0, 50});
    EXPECT_EQ(v->ToolState, 64);
    // The glue is at x 472 after one second and at 539 after 2.5 s, a run of 67 to the right. By
    // then slot 20 has become fully opaque.
    zvtest::seconds(1);
    EXPECT_NEAR(At(v->SpriteSlots[7]).x, 472, 1e-3);
    zvtest::seconds(1.5);
    EXPECT_NEAR(At(v->SpriteSlots[7]).x, 539, 1e-3);
    EXPECT_EQ(v->SpriteSlots[20]->opacity(), 255);
    WaitReady(65);
    Drag(At(v->SpriteSlots[21]), At(v->SpriteSlots[20]) - Vec2{0, 100});
    EXPECT_EQ(v->ToolState, 67);
    zvtest::seconds(1);
    // The leg that was dragged, slot 21, is replaced by the fitted one in slot 22; both showing at
    // once would draw two legs.
    EXPECT_TRUE(v->SpriteSlots[22]->isVisible());
    EXPECT_FALSE(v->SpriteSlots[21]->isVisible());
    WaitReady(68);
    // Press and move are separate here because the press is what puts the marker in place; its
    // position can be used as a target only afterwards.
    zvtest::press(At(v->SpriteSlots[23]));
    EXPECT_EQ(At(v->HitMarker), (Vec2{390.144867f, 449.82309f}));
    zvtest::move(At(v->HitMarker) - Vec2{0, 50});
    EXPECT_EQ(v->ToolState, 70);
    EXPECT_EQ(v->SpriteSlots[25]->texture(), "BGS_char_hand-new.png");
    // The hit has already happened during the move, so letting go far away must not send the cloth
    // home.
    zvtest::release({600, 900});
    zvtest::seconds(1);
    EXPECT_TRUE(v->SpriteSlots[24]->isVisible());
    EXPECT_TRUE(v->SpriteSlots[25]->isVisible());
    EXPECT_EQ(At(v->HitMarker), (Vec2{390.144867f, 449.82309f}));   // left there
}

TEST_F(BoyTest, CapLandsOnTheFadedHairlineGuide) {
    PlayUpTo(22);
    // The guide is fully transparent by now but its position still serves as the cap's target, so
    // it has to stay in place although nobody sees it.
    ASSERT_EQ(v->SpriteSlots[10]->opacity(), 0);
    zvtest::press(At(v->SpriteSlots[26]));
    EXPECT_EQ(v->SpriteSlots[26]->texture(), "BGS_face-hair.png");
    zvtest::move(At(v->SpriteSlots[10]) - Vec2{0, 50});
    EXPECT_EQ(v->ToolState, 73);
    zvtest::release({600, 900});
    zvtest::seconds(1);
    EXPECT_NEAR(At(v->SpriteSlots[27]).x, 398.336853f, 1e-3);
    EXPECT_NEAR(At(v->SpriteSlots[27]).y, 858.962341f, 1e-3);
    WaitReady(74);
}

TEST_F(BoyTest, FinishPackEndsTheLevel) {
    PlayUpTo(23);
    zvtest::press(At(v->SpriteSlots[28]));
    // The press sets the marker at y 500, not at the 449.82 used for the cloth, and the move below
    // goes exactly there.
    EXPECT_EQ(At(v->HitMarker), (Vec2{390.144867f, 500}));
    zvtest::move({390.144867f, 500});
    EXPECT_EQ(v->ToolState, 76);
    // A lock of 2 rather than the usual 1 is still there after the touches further down, so the
    // level takes no more input. The marker is parked as well, leaving nothing to hit.
    EXPECT_EQ(v->TouchLock, 2);
    EXPECT_EQ(v->HitMarker->position(), ParkPosition);
    ASSERT_NE(v->FinaleParticle, nullptr);
    EXPECT_FALSE(v->FinaleParticle->isActive());
    zvtest::release({600, 900});
    const size_t mark = eng::audio().history().size();
    // The frames add up from the hit: 81, 84, 102 and 150, then 29 and 1 make 180, or 3 s. The
    // taps in between must not advance the clock, or the later checks would be late.
    zvtest::frames(81);   // 1.35 s
    EXPECT_FALSE(v->FinishLayer->isVisible());
    EXPECT_TRUE(contains(playedSince(mark), "dresup_change.mp3"));
    zvtest::frames(3);    // 1.4 s
    EXPECT_TRUE(v->FinishLayer->isVisible());
    zvtest::frames(18);   // 1.7 s: full white
    EXPECT_EQ(v->WhiteFlash->opacity(), 255);
    zvtest::frames(48);   // 2.5 s: clear
    EXPECT_EQ(v->WhiteFlash->opacity(), 0);
    EXPECT_FALSE(v->SpriteSlots[28]->isVisible());
    // Touches after the hit change nothing.
    for (Vec2 p : {Vec2{384, 512}, Vec2{139.265f, 151.988f}, Vec2{465, 300}}) zvtest::tap(p);
    zvtest::drag({384, 512}, {100, 100}, 5);
    EXPECT_EQ(v->ToolState, 76);
    EXPECT_EQ(v->TouchLock, 2);
    // Marked just before the finale so that the first sound after it can be checked by position.
    const size_t atThree = eng::audio().history().size();
    zvtest::frames(29);
    EXPECT_FALSE(v->FinaleParticle->isActive());
    zvtest::frames(1);    // 3 s
    EXPECT_TRUE(v->FinaleParticle->isActive());
    EXPECT_EQ(v->FinaleParticle->position(), (Vec2{384, 1000}));
    EXPECT_EQ(v->FinaleParticle->scale(), 1);
    EXPECT_EQ(v->FinaleParticle->localZ(), 20);
    auto now = playedSince(atThree);
    // Fatal if fewer than two sounds came, as both are indexed next. The second may be any of the
    // ten praise lines, because the index depends on how much praise the earlier steps gave.
    ASSERT_GE(now.size(), 2u);
    EXPECT_EQ(now[0], "KQ_Full_Screen.mp3");
    EXPECT_TRUE(contains({"amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3", "great.mp3", "welldone.mp3",
                          "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3", "excellent.mp3"},
                         now[1]))
        << now[1];
    EXPECT_EQ(Coin_Boy_surgery_View->Next->position(), (Vec2{253, 970}));
    zvtest::frames(59);
    EXPECT_FALSE(contains(playedSince(atThree), "cheer.mp3"));
    zvtest::frames(1);
    EXPECT_TRUE(contains(playedSince(atThree), "cheer.mp3"));
}
