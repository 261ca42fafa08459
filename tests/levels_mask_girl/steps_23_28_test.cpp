// Level 4 steps 23 to 28: the paste, the paper taps, the drill and its stencil, and the level
// end with its makeover music, also for a level that runs without its coin panel.
#include <algorithm>
#include <cmath>
#include <random>

#include "app/design.h"
#include "hud/coin_panal.h"
#include "dump.h"
#include "levels_mask_girl/mask_fixture.h"
#include "support/painted_stencil.h"

using eng::Vec2;

namespace {
constexpr float kTip = 245;   // the drill's tip above the finger

std::vector<std::string> loopsPlaying() {
    std::vector<std::string> out;
    for (const auto& s : eng::audio().active())
        if (s.loop && !s.paused) out.push_back(s.file);
    return out;
}
}  // namespace

TEST_F(MaskGirlTest, PasteKeepsItsFlourUntil190AndEndsAfter240Counts) {
    PlayUpTo(25);
    Press(Pos(v->MaskMixSpoon));
    Move({384, 90});
    WaitReady(79);
    Press(Pos(v->MaskMixSpoon));
    ASSERT_EQ(v->ToolState, 80);
    int counted = 0;
    auto countTo = [&](int opacity) {
        RubWhile({380, 370}, 80, [&] { return v->MaskBowlWater->opacity() > opacity; });
        counted = 255 - v->MaskBowlWater->opacity();
    };
    countTo(191);
    EXPECT_EQ(v->MaskBowlFlour->texture(), "MGM_Mask_Flour_1.png");
    EXPECT_TRUE(v->MaskBowlWater->isVisible());
    // Let go at 191: the spoon stays and the count is kept.
    const Vec2 spoon = v->MaskMixSpoon->position();
    const int strokes = v->StrokeCount;
    Release(spoon);
    EXPECT_EQ(v->ToolState, 79);
    Frames(40);
    EXPECT_EQ(v->MaskMixSpoon->position(), spoon);
    EXPECT_EQ(v->StrokeCount, strokes);
    Press(spoon);
    countTo(190);
    EXPECT_EQ(v->MaskBowlFlour->texture(), "MGM_Mask_Flour_2.png");
    EXPECT_FALSE(v->MaskBowlWater->isVisible());
    countTo(127);
    EXPECT_EQ(v->MaskBowlFlour->texture(), "MGM_Mask_Flour_2.png");
    countTo(126);
    EXPECT_EQ(v->MaskBowlFlour->texture(), "MGM_Mask_Flour_3.png");
    countTo(62);
    EXPECT_EQ(v->MaskBowlFlour->texture(), "MGM_Mask_Flour_4.png");
    countTo(16);
    EXPECT_EQ(v->ToolState, 80);
    EXPECT_NEAR(v->RubProgress->percentage(), 239 * 0.41, 0.02);
    RubWhile({380, 370}, 80);
    EXPECT_EQ(v->ToolState, 81);
    EXPECT_EQ(v->MaskBowlWater->opacity(), 0);
    EXPECT_EQ(counted + 1, 240);
    EXPECT_EQ(v->RubProgress->percentage(), 100);
    // The spoon flies home, then the arrow shows the box.
    WaitReady(81);
    Frames(1);
    EXPECT_TRUE(v->ArrowHand[1]->isVisible());
    EXPECT_EQ(v->MaskMixSpoon->texture(), "MGM_Cream_Spoon_Thumb.png");
}

TEST_F(MaskGirlTest, PaperTakesExactlyThreeTapsOneASecond) {
    PlayUpTo(27);
    Press(Pos(v->PaperThumb));
    Move({384, 645});
    ASSERT_EQ(v->ToolState, 88);
    WaitReady(88);
    EXPECT_EQ(v->PaperTool->position(), Vec2(384, 455));
    const char* textures[] = {"MGM_Mask_Paper_2.png", "MGM_Mask_Paper_3.png", "MGM_Mask_Paper_4.png"};
    const int tags[] = {2, 3, 4};
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        const int swipes = Plays("machine_swipe.mp3");
        Tap({384, 455});
        EXPECT_EQ(v->PaperTool->tag(), tags[t]);
        EXPECT_EQ(v->PaperTool->texture(), textures[t]);
        EXPECT_EQ(Plays("machine_swipe.mp3"), swipes + 1);
        // Within the 1 s gate a tap does nothing.
        Frames(30);
        Tap({384, 455});
        EXPECT_EQ(v->PaperTool->tag(), tags[t]);
        Frames(30);
        if (t < 2) {
            EXPECT_EQ(v->TouchEnabled, 1);
            EXPECT_NEAR(v->ArrowHand[1]->position().y, 455 + (t == 0 ? 170 : 40), 1e-3);
        }
    }
    EXPECT_EQ(v->ToolState, 88);
    // Tag 4: the drill comes, and a tap on the paper does nothing more.
    WaitReady(89);
    Tap({384, 455});
    EXPECT_EQ(v->PaperTool->tag(), 4);
    EXPECT_EQ(v->ToolState, 89);
}

TEST_F(MaskGirlTest, DrillCountsMarkersUnderItsTipInOrder) {
    struct Case {
        const char* what;
        int alreadyDone;       // markers 1 to this drilled beforehand (-1: all but marker 1, none counted)
        bool paperAway;        // the paper moved off, so that the tip is not over it
        Vec2 tip;
        int hitCount;          // after the event
        int state;
        bool dots;
    };
    const auto& P = MaskGirlGhost::kDrillPoints;
    const Case cases[] = {
        {"under the finger, not the tip", 0, false, P[1] + Vec2{0, kTip}, 0, 90, false},
        {"off the paper: counted, not drawn", -1, true, P[1], 1, 90, false},
        {"the 76th does not end the step", 75, false, {262, 552}, 76, 90, true},
        {"two in one event, the last among them", 75, false, {292.5f, 553}, 0, 91, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        PlayUpTo(28);
        if (HasFatalFailure()) return;
        for (int m = 1; m <= (c.alreadyDone < 0 ? 77 : c.alreadyDone); ++m) v->DrillMarker[m]->setTag(100);
        if (c.alreadyDone < 0) v->DrillMarker[1]->setTag(-1);
        const int counted = std::max(c.alreadyDone, 0);
        if (c.paperAway) v->CarvedPaper->setPosition({2000, 2000});
        Press(Pos(v->DrillTool));
        Move(c.tip - Vec2{0, kTip} + Vec2{0, -80});
        const size_t before = v->DrillStencil->dots().size();
        v->HitCount = counted;
        Move(c.tip - Vec2{0, kTip});
        EXPECT_EQ(v->HitCount, c.hitCount);
        EXPECT_EQ(v->ToolState, c.state);
        if (c.state == 91) {
            EXPECT_TRUE(v->DrillStencil->dots().empty()) << "the stencil is cleared";
            EXPECT_TRUE(v->MaskClip->isInverted());
            EXPECT_FALSE(v->PaperTool->isVisible());
            EXPECT_TRUE(v->MaskClip->showsThrough({384, 455}));
        } else {
            EXPECT_EQ(v->DrillStencil->dots().size() > before, c.dots);
        }
    }
}

TEST_F(MaskGirlTest, FastSwipeShowsThroughAlongItsWholeLine) {
    PlayUpTo(28);
    Press(Pos(v->DrillTool));
    const Vec2 a{230, 280}, b{540, 640};   // tips at a + 245 .. b + 245 would leave the paper: use the fingers
    const Vec2 from{240, 60}, to{530, 400};
    Move(from);
    Move(to);   // one event: the tip jumps from (240, 305) to (530, 645)
    (void)a;
    (void)b;
    const float L = std::hypot(to.x - from.x, to.y - from.y);
    EXPECT_GE(v->DrillStencil->dots().size(), static_cast<size_t>(std::floor(L)));
    for (float t = 0; t <= 1.0f; t += 0.02f) {
        const Vec2 p = from + (to - from) * t + Vec2{0, kTip};
        EXPECT_TRUE(v->MaskClip->showsThrough(p)) << p.x << ", " << p.y;
    }
    EXPECT_FALSE(v->MaskClip->showsThrough({560, 300}));
    // A move that does not move draws nothing.
    const size_t n = v->DrillStencil->dots().size();
    Move(to);
    EXPECT_EQ(v->DrillStencil->dots().size(), n);
}

TEST_F(MaskGirlTest, DrillingOneStretchAgainAndAgainKeepsTheStencilBounded) {
    PlayUpTo(28);
    Press(Pos(v->DrillTool));
    const Vec2 a{250, 120}, b{500, 160};   // tips at (250, 365) .. (500, 405), over the paper
    Move(a);
    Move(b);
    Move(a);
    const size_t once = v->DrillStencil->dots().size();
    EXPECT_GT(once, 200u);
    for (int i = 0; i < 4000; ++i) Move(i % 2 == 0 ? b + Vec2{0, (i % 7) * 0.25f} : a);
    EXPECT_LT(v->DrillStencil->dots().size(), once * 3) << "bounded by the area drilled";
    for (float t = 0; t <= 1.0f; t += 0.05f) {
        const Vec2 p = a + (b - a) * t + Vec2{0, kTip};
        EXPECT_TRUE(v->MaskClip->showsThrough(p)) << p.x << ", " << p.y;
    }
    EXPECT_EQ(v->ToolState, 90);
    // Released, the dots and the drilled markers stay.
    const int hits = v->HitCount;
    const size_t kept = v->DrillStencil->dots().size();
    Release(a);
    WaitReady(89);
    EXPECT_EQ(v->HitCount, hits);
    EXPECT_EQ(v->DrillStencil->dots().size(), kept);
    EXPECT_NEAR(v->DrillTool->position().x, 690, 1e-3);
}

TEST_F(MaskGirlTest, SceneDumpShowsTheClipAndItsStencil) {
    PlayUpTo(28);
    Press(Pos(v->DrillTool));
    Move({300, 100});
    Move({320, 100});
    zvhost::Json clip = zvhost::dumpNode(v->MaskClip);
    EXPECT_EQ(clip["inverted"], false);
    EXPECT_EQ(clip["stencil"]["kind"], "DrawNode");
    EXPECT_EQ(clip["stencil"]["dots"], static_cast<int>(v->DrillStencil->dots().size()));
    EXPECT_GT(v->DrillStencil->dots().size(), 0u);
}

TEST_F(MaskGirlTest, TheEndTurnsTheMusicPutsTheMaskOnAndShowsNext) {
    PlayUpTo(28);
    const int horror = eng::audio().play("Horror_Bg.mp3", true, 1.0f);   // as the shell left it
    soundbg = horror;
    Press(Pos(v->DrillTool));
    for (int m = 1; m <= 77 && v->ToolState == 90; ++m) Move(MaskGirlGhost::kDrillPoints[m] - Vec2{0, kTip});
    ASSERT_EQ(v->ToolState, 91);
    Frames(30);   // the drill flies home, then its departure
    const int comes = Plays("ToolCome.mp3");
    EXPECT_FALSE(eng::audio().isPlaying(horror)) << "every sound stopped";
    EXPECT_TRUE(eng::audio().isFilePlaying("magics_new_sweet.mp3"));
    EXPECT_TRUE(eng::audio().isFilePlaying("magical_bg_sound.mp3"));
    EXPECT_EQ(common14, 1);
    Frames(12);
    EXPECT_EQ(Plays("ToolCome.mp3"), comes + 1);
    Frames(95);
    EXPECT_EQ(v->NormalGirlSkeleton->findSlot("Mask")->color.a, 0);
    Frames(1);   // 1.8 s
    EXPECT_EQ(v->NormalGirlSkeleton->findSlot("Mask")->color.a, 1);
    EXPECT_FALSE(v->MaskTable->isVisible());
    EXPECT_FALSE(v->MaskBox->isVisible());
    EXPECT_FALSE(v->CarvedPaper->isVisible());
    EXPECT_EQ(v->WhiteFlash->opacity(), 255);
    Frames(35);
    EXPECT_EQ(Plays("cheer.mp3"), 0);
    Frames(1);   // 2.4 s
    EXPECT_EQ(Plays("KQ_Full_Screen.mp3"), 1);
    EXPECT_EQ(Plays("cheer.mp3"), 1);
    EXPECT_TRUE(v->FinaleParticle->isActive());
    EXPECT_EQ(CoinPanal_MaskGirlGhost->Next->position(), Vec2(253, 970));
    EXPECT_EQ(loopsPlaying(), std::vector<std::string>{"magical_bg_sound.mp3"});
    // Nothing can be picked any more.
    for (eng::Node* n : {static_cast<eng::Node*>(v->DrillTool), static_cast<eng::Node*>(v->PaperTool)}) {
        Tap(Pos(n));
        Press(Pos(n));
        Move(Pos(n) + Vec2{5, 5});
        Release(Pos(n));
    }
    EXPECT_EQ(v->ToolState, 91);
    EXPECT_EQ(v->TouchEnabled, 0);
    // Home, then No: only the makeover music comes back.
    Tap({53, 970});
    zvtest::seconds(0.6);
    ASSERT_EQ(open_check, 1);
    Tap({635, 100});
    zvtest::frames(2);
    EXPECT_EQ(open_check, 0);
    EXPECT_EQ(loopsPlaying(), std::vector<std::string>{"magical_bg_sound.mp3"});
    EXPECT_FALSE(eng::audio().isFilePlaying("GhostGirlKelo.mp3"));
    EXPECT_FALSE(eng::audio().isFilePlaying("Horror_Bg.mp3"));
}

TEST_F(MaskGirlTest, WithoutItsCoinPanelTheLevelStillPlaysToItsEnd) {
    coin_panal::failNextSetUps = 1;
    Launch();
    ASSERT_EQ(CoinPanal_MaskGirlGhost, nullptr);
    PlayUpTo(28);
    if (HasFatalFailure()) return;
    PlayStep(28);
    EXPECT_EQ(v->ToolState, 91);
    zvtest::seconds(3);
    EXPECT_EQ(common14, 1);
    EXPECT_EQ(v->NormalGirlSkeleton->findSlot("Mask")->color.a, 1);
    EXPECT_EQ(Plays("cheer.mp3"), 1);
    EXPECT_TRUE(v->FinaleParticle->isActive());
    EXPECT_FALSE(eng::audio().isFilePlaying("magical_bg_sound.mp3")) << "no panel, no music switch";
}

TEST_F(MaskGirlTest, ATouchFromFarOutsideTheWindowDrawsABoundedTrail) {
    // A malformed script may move the finger anywhere; the trail back to a point far outside
    // the window is drawn only where it can still reach the window, so the event ends.
    PlayUpTo(28);
    Press(Pos(v->DrillTool));
    for (Vec2 far : {Vec2{1e9f, 1e9f}, Vec2{-3e7f, 210}, Vec2{384, -5e8f}}) {
        SCOPED_TRACE(far.x);
        Move(far);
        Move({384, 210});   // the tip on the paper's centre
        EXPECT_EQ(v->ToolState, 90);
        EXPECT_TRUE(v->MaskClip->showsThrough({384, 455}));
        EXPECT_LT(v->DrillStencil->dots().size(), 20000u);
    }
    // Along the window the trail is whole: from (384, 210) toward a far point to the left.
    EXPECT_TRUE(v->MaskClip->showsThrough({230, 455}));
    EXPECT_TRUE(v->MaskClip->showsThrough({0, 455}));
}

namespace {

// The drill's trail of the last move as it was drawn before it was bounded: every dot, one a
// unit from the tip back toward where it was, wherever it lands.
void plainDrillTrail(zvtest::PlainDrawing& plain, const MaskGirlGhost& v) {
    if (!v.TargetMarker1->boundingBox().intersects(v.CarvedPaper->boundingBox())) return;
    const Vec2 T = v.StrokePoint, P = v.PrevTouchPoint;
    const float L = std::hypot(P.x - T.x, P.y - T.y);
    for (double u = 0; u < L; u += 1) plain.add(T + (P - T) * (static_cast<float>(u) / L) + Vec2{0, kTip});
}

}  // namespace

TEST_F(MaskGirlTest, TwentyThousandMovesBetweenFarPointsAndThePaperKeepTheStencilBounded) {
    PlayUpTo(28);
    for (int m = 1; m <= 77; ++m) v->DrillMarker[m]->setTag(100);   // drilled already: the step stays open
    Press(Pos(v->DrillTool));
    const Vec2 far[] = {{1e7f, 300},  {-1e7f, 300}, {384, 1e7f},   {384, -1e7f},
                        {1e7f, 1e7f}, {-1e7f, 1e7f}, {1e7f, -1e7f}, {-1e7f, -1e7f}};
    // Sixteen places on the paper, each drilled from every far point in turn: 128 trails.
    for (int n = 0; n < 20000; ++n) {
        const int k = n / 2;
        Move(n % 2 == 0 ? far[k % 8] : MaskGirlGhost::kDrillPoints[1 + (k / 8) % 16 * 4] - Vec2{0, kTip});
    }
    EXPECT_EQ(v->ToolState, 90);
    EXPECT_TRUE(zvtest::everyDotCanShow(v->DrillStencil)) << "nothing kept where it cannot show";
    EXPECT_LE(v->DrillStencil->dots().size(), 128 * zvtest::windowOfDots(30));
    EXPECT_TRUE(v->MaskClip->showsThrough({768, MaskGirlGhost::kDrillPoints[1].y}));
}

TEST_F(MaskGirlTest, AFarSlideOfTheDrillAddsAtMostAWindowOfDots) {
    PlayUpTo(28);
    // Drilled already, so that the step stays open: a touch at no number meets every box.
    for (int m = 1; m <= 77; ++m) v->DrillMarker[m]->setTag(100);
    Press(Pos(v->DrillTool));
    const Vec2 finger{384, 210}, tip = finger + Vec2{0, kTip};   // the tip on the paper's centre
    Move(finger + Vec2{-10, 0});
    Move(finger);
    zvtest::slideFarAndBack(v->MaskClip, 30, finger, tip, [this](Vec2 p) { Move(p); });
    EXPECT_EQ(v->ToolState, 90);
    EXPECT_TRUE(zvtest::everyDotCanShow(v->DrillStencil));
}

TEST_F(MaskGirlTest, TheDrillShowsWhereverItsPlainTrailWouldWithAndWithoutABanner) {
    struct Case { const char* what; const char* bannerHeight; };
    const Case cases[] = {{"no banner", nullptr}, {"squeezed under a banner", "100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        PlayUpTo(28);
        if (HasFatalFailure()) return;
        if (c.bannerHeight) {
            // The banner comes late: the layer is squeezed on the next of its checks, once a second.
            eng::jni::DesktopJava::instance().setStringAnswer("bannerHeight", c.bannerHeight);
            Device_Resosultion_Height = 1024;
            Frames(61);
            ASSERT_LT(v->scaleY(), 1.f);
        }
        for (int m = 1; m <= 77; ++m) v->DrillMarker[m]->setTag(100);
        auto window = [&](Vec2 layer) { return v->convertToWorldSpace(layer); };
        Press(window(Pos(v->DrillTool)));
        // From the paper to fingers whose tips are at the window's edges or past them (the top
        // one, under a squeeze, is above 1024 in the layer), to random places, and back.
        const Vec2 aways[] = {{384, 1020 - kTip}, {700, 1012 - kTip}, {90, 900}, {384, 1300}, {-250, 300}, {1050, 100}, {384, -500}};
        std::mt19937 rng(2803);
        std::uniform_real_distribution<float> x(-300, 1068), y(-600, 1100), jitter(-6, 6);
        zvtest::PlainDrawing plain(30);
        for (int n = 0; n < 14; ++n) {
            Move(n < 7 ? aways[n] : Vec2{x(rng), y(rng)});
            plainDrillTrail(plain, *v);
            Move(window(MaskGirlGhost::kDrillPoints[1 + n * 5] + Vec2{jitter(rng), jitter(rng) - kTip}));
            plainDrillTrail(plain, *v);
        }
        EXPECT_EQ(v->ToolState, 90);
        EXPECT_GT(plain.size(), 3000u);
        EXPECT_TRUE(zvtest::showsAsDrawn(v->MaskClip, plain, 4));
    }
}
