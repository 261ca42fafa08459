// Level 4 set-up and step frame: the nodes in their starting state and draw order, the gate of
// the first arrival, the progress panel, the hint table, the step burst and the finale.
#include <algorithm>
#include <cstdio>

#include "app/design.h"
#include "hud/coin_panal.h"
#include "levels_mask_girl/mask_fixture.h"

using eng::Vec2;

namespace {

// Gives a child's place in its parent's list, which the draw-order test compares. A node that is
// not in the list gets the child count, one past the last index.
int indexOf(const eng::Node* parent, const eng::Node* child) {
    const auto& c = parent->children();
    return static_cast<int>(std::find(c.begin(), c.end(), child) - c.begin());
}

}  // namespace

// Runs straight after SetUp with no further frames, so the values are those the set-up leaves,
// before any slide or hint has moved a node.
TEST_F(MaskGirlTest, SharedNodesStartAsTheTableSays) {
    struct Row {
        const char* what;
        eng::Node* node;
        const char* file;
        Vec2 at;
        int z;
        int opacity;
        bool visible;
    };
    // Two ways of hiding appear here: the hand and the flash are visible nodes with opacity 0,
    // while the target markers are opaque nodes that are not visible. Code that shows one of them
    // must change the right property.
    const Row rows[] = {
        {"Background", v->Background, "MGM_BG.png", {384, 512}, 0, 255, true},
        {"ProgressPanel", v->ProgressPanel, "Progresbar_back.png", {-455, 512}, 100, 255, true},
        {"HintHand", v->HintHand, "hand_pointer.png", ParkPosition, 100, 0, true},
        {"WhiteFlash", v->WhiteFlash, "White_Screen_kelo_768.png", {384, 512}, 150, 0, true},
        {"TargetMarker1", v->TargetMarker1, "CloseSelected.png", {340, 230}, 100, 255, false},
        {"TargetMarker2", v->TargetMarker2, "CloseSelected.png", ParkPosition, 100, 255, false},
        {"SoundGateNode", v->SoundGateNode, "hand_pointer.png", ParkPosition, 100, 255, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto* s = dynamic_cast<eng::Sprite*>(r.node);
        // A fatal check, because the lines below read through s; it ends the whole test at the
        // first row that is not a sprite, and the trace names that row.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->texture(), r.file);
        EXPECT_EQ(s->position(), r.at);
        EXPECT_EQ(s->localZ(), r.z);
        EXPECT_EQ(s->opacity(), r.opacity);
        EXPECT_EQ(s->isVisible(), r.visible);
        EXPECT_EQ(s->parent(), v);
    }
    // The hand is hidden twice over, by scale 0 as well as by opacity 0, so raising only one of
    // the two would not bring it into view.
    EXPECT_EQ(v->HintHand->scale(), 0);
    EXPECT_EQ(v->HintHand->anchorPoint(), Vec2(0.5f, 0.9f));
    EXPECT_EQ(v->SoundGateNode->anchorPoint(), Vec2(0.5f, 0.9f));
    // The arrows are numbered from 1, so the loop starts there and index 0 is left alone.
    for (int i = 1; i <= 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v->ArrowHand[i]->texture(), "hand_pointer.png");
        EXPECT_EQ(v->ArrowHand[i]->anchorPoint(), Vec2(0.5f, 0));
        EXPECT_EQ(v->ArrowHand[i]->rotation(), -120);
        EXPECT_FALSE(v->ArrowHand[i]->isVisible());
        EXPECT_EQ(v->ArrowHand[i]->position(), ParkPosition);
        EXPECT_EQ(v->ArrowHand[i]->localZ(), 100);
    }
    // The bar fills upwards from the bottom, from empty.
    EXPECT_EQ(v->RubProgress->parent(), v->ProgressPanel);
    // With midpoint y 0 the bottom edge stays fixed. The change rate (0, 1) keeps the full width
    // at every percentage and lets only the height grow, so at 30 percent the lowest 30 percent of
    // the bar shows.
    EXPECT_EQ(v->RubProgress->midpoint(), Vec2(1, 0));
    EXPECT_EQ(v->RubProgress->barChangeRate(), Vec2(0, 1));
    EXPECT_EQ(v->RubProgress->type(), eng::ProgressType::Bar);
    EXPECT_EQ(v->RubProgress->percentage(), 0);
    EXPECT_EQ(v->RubProgress->position(),
              Vec2(v->ProgressPanel->contentSize().width / 2, v->ProgressPanel->contentSize().height / 2));
    EXPECT_EQ(v->FinaleParticle->file(), "View_End.plist");
    EXPECT_EQ(v->FinaleParticle->position(), Vec2(512, 384));
    EXPECT_EQ(v->FinaleParticle->localZ(), 100);
    EXPECT_FALSE(v->FinaleParticle->isActive());
    EXPECT_EQ(CoinPanal_MaskGirlGhost->parent(), v);
    // Above the hint nodes at 100 and the white flash at 150, so neither can cover the coin panel.
    EXPECT_EQ(CoinPanal_MaskGirlGhost->localZ(), 200);
}

// All 45 slots exist in the skeleton from the start; shown and hidden differ only in the slot's
// alpha, 1 or 0. The worm names run from 1 to 11 without a 7, which makes ten worms.
TEST_F(MaskGirlTest, GhostShowsSixteenSlotsAndHidesTwentyNine) {
    const char* shown[] = {"Back_Hair", "Body", "Face", "Dark_Eye_2", "Dark_Eye_1", "Lips", "Lip_Gourd_Lips",
                           "Exra_Blood_2", "Exra_Blood_3", "Exra_Blood_4", "Big_Cut", "Dark_Parts_1",
                           "Dark_Parts_2", "Exra_Blood_1", "Mask", "Top_Hair"};
    const char* hidden[] = {"Skin_Smoothing", "Cut_Mask_2", "Cut_Mask_1", "Face_Cream", "Worm_11", "Worm_10",
                            "Worm_9", "Worm_8", "Worm_6", "Worm_5", "Worm_4", "Worm_3", "Worm_2", "Worm_1",
                            "Skin_Ton_Face", "Skin_Ton_Body", "New_hair", "Lens_Left", "Lens_Right", "Liquid_1",
                            "Liquid_2", "Liquid_3", "Bandage_3", "Bandage_2", "Bandage_1", "Cut_Cream_1",
                            "Cut_Cream_2", "Cut_Cream_3", "drop"};
    for (const char* s : shown) {
        EXPECT_TRUE(v->GhostSkeleton->hasSlot(s)) << s;
        EXPECT_EQ(Slot(s), 1) << s;
    }
    for (const char* s : hidden) {
        EXPECT_TRUE(v->GhostSkeleton->hasSlot(s)) << s;
        EXPECT_EQ(Slot(s), 0) << s;
    }
    EXPECT_EQ(v->GhostSkeleton->file(), "Ghost.json");
    EXPECT_EQ(v->GhostSkeleton->animation(), "zombie");
    EXPECT_TRUE(v->GhostSkeleton->isLooping());
    // Playback at 0.3 of the authored speed; the girl below has the same time scale and position,
    // so that she stands where the ghost stood.
    EXPECT_FLOAT_EQ(v->GhostSkeleton->timeScale(), 0.3f);
    EXPECT_EQ(v->GhostSkeleton->position(), Vec2(380, -25));
    // The made-over girl waits hidden, without her mask.
    auto* girl = v->NormalGirlSkeleton;
    EXPECT_EQ(girl->file(), "Normal_Girl.json");
    EXPECT_FALSE(girl->isVisible());
    EXPECT_EQ(girl->animation(), "animation");
    EXPECT_TRUE(girl->isLooping());
    EXPECT_FLOAT_EQ(girl->timeScale(), 0.3f);
    EXPECT_EQ(girl->position(), Vec2(380, -25));
    EXPECT_EQ(girl->findSlot("Mask")->color.a, 0);
    // The ghost only plays "zombie" at this point; "normal" is checked here as well, so that a
    // missing animation shows up at set-up and not in a later step.
    for (const char* anim : {"zombie", "normal"}) EXPECT_TRUE(v->GhostSkeleton->hasAnimation(anim)) << anim;
    EXPECT_EQ(eng::SkeletonNode::unknownNames(), std::vector<std::string>{});
}

// Markers and points share the numbers 1 to 77. Tag -1 is the starting value for each marker, and
// the marker stays invisible even though it is already in place.
TEST_F(MaskGirlTest, DrillMarkersWaitOnTheMaskOutline) {
    for (int m = 1; m <= 77; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(v->DrillMarker[m]->position(), MaskGirlGhost::kDrillPoints[m]);
        EXPECT_EQ(v->DrillMarker[m]->tag(), -1);
        EXPECT_FALSE(v->DrillMarker[m]->isVisible());
        EXPECT_EQ(v->DrillMarker[m]->texture(), "CloseSelected.png");
    }
    // The loop compares the markers with the same table they are checked against, so it would
    // still pass if the table itself shifted. The two end points written as numbers pin it down.
    EXPECT_EQ(MaskGirlGhost::kDrillPoints[1], Vec2(312, 624));
    EXPECT_EQ(MaskGirlGhost::kDrillPoints[77], Vec2(307, 554));
}

// A smaller index is drawn earlier among siblings of equal z, so each EXPECT_LT(a, b) reads as "a
// lies under b". Changing the order of the addChild calls in the set-up can break these layers
// without any other sign.
TEST_F(MaskGirlTest, DrawOrderFollowsTheSetUp) {
    // The carried worm lies between the two tweezer halves.
    EXPECT_LT(indexOf(v, v->TweezerTool), indexOf(v, v->FaceWorm[1]));
    // Only the first and the last worm are compared with the tweezer halves, which covers all ten
    // as long as they are added in number order.
    EXPECT_LT(indexOf(v, v->FaceWorm[10]), indexOf(v, v->TweezerWorm));
    // The box front over the box eyeballs, the drip over its tap.
    EXPECT_LT(indexOf(v, v->BoxEyeball[2]), indexOf(v, v->EyeBoxFront));
    EXPECT_LT(indexOf(v, v->DripTap), indexOf(v, v->GlucoseDrip));
    // The paper, its clip, the markers, the drill.
    EXPECT_LT(indexOf(v, v->PaperTool), indexOf(v, v->MaskClip));
    EXPECT_LT(indexOf(v, v->MaskClip), indexOf(v, v->DrillMarker[1]));
    // The last marker is compared with the drill and the first with the clip, so the whole run of
    // 77 is held between them.
    EXPECT_LT(indexOf(v, v->DrillMarker[77]), indexOf(v, v->DrillTool));
    EXPECT_LT(indexOf(v, v->CreamHand), indexOf(v, v->NormalGirlSkeleton));
    EXPECT_LT(indexOf(v, v->NormalGirlSkeleton), indexOf(v, v->MaskTable));
    // The stencil is the clip's and stays out of the layer; the carved paper is the clip's only child.
    EXPECT_EQ(v->MaskClip->stencil(), v->DrillStencil);
    EXPECT_EQ(v->DrillStencil->parent(), nullptr);
    // The stencil has no dots yet and the clip is not inverted, so nothing of the carved paper
    // shows, as the showsThrough check confirms at one point.
    EXPECT_TRUE(v->DrillStencil->dots().empty());
    ASSERT_EQ(v->MaskClip->children().size(), 1u);
    EXPECT_EQ(v->MaskClip->children()[0], v->CarvedPaper);
    EXPECT_FALSE(v->MaskClip->isInverted());
    EXPECT_FALSE(v->MaskClip->showsThrough({384, 455}));
    // A child with negative z is drawn before its parent, which puts the back of the bowl behind
    // the bowl while it still moves with it.
    EXPECT_EQ(v->PowderBowlBack->localZ(), -1);
    EXPECT_EQ(v->PowderBowlBack->parent(), v->PowderBowl);
}

// The gate has two parts, ToolState at 100000 and TouchEnabled at 0, and both must change when the
// syringe arrives. The frames add up to 30 + 29 with the gate closed, and the 60th opens it, one
// second after the set-up.
TEST_F(MaskGirlTest, GateStaysClosedUntilTheSyringeHasArrived) {
    EXPECT_EQ(v->ToolState, 100000);
    EXPECT_EQ(v->TouchEnabled, 0);
    // A touch during the slide is claimed and does nothing.
    eng::Touch t;
    // The touch is built by hand so that the return value of TouchBegan can be read. The last
    // point is the same place measured from the top of the 1024 high design: 1024 - 220 = 804.
    t.set(0, {695, 220}, {695, 220}, {695, 220}, {695, 804});
    EXPECT_TRUE(v->TouchBegan(&t));
    zvtest::tap(v->InjectionThumb->position());
    zvtest::frames(30);
    // The position is read again in mid-slide, so this tap lands on the thumb where it is now and
    // is ignored because of the gate, not because it missed.
    zvtest::tap(v->InjectionThumb->position());
    EXPECT_EQ(v->ToolState, 100000);
    EXPECT_TRUE(v->InjectionThumb->isVisible());
    zvtest::frames(29);
    EXPECT_EQ(v->ToolState, 100000);
    zvtest::frames(1);
    EXPECT_EQ(v->ToolState, 1);
    EXPECT_EQ(v->TouchEnabled, 1);
    EXPECT_EQ(v->InjectionThumb->position(), Vec2(695, 220));
    EXPECT_EQ(Plays("ToolCome.mp3"), 1);
    // Keys do nothing in the level.
    for (auto k : {eng::KeyCode::Back, eng::KeyCode::Escape, eng::KeyCode::Menu}) {
        eng::director().keyPressed(k);
        eng::director().keyReleased(k);
    }
    // Gives a scene change asked for by a key the time to happen before the running scene is
    // compared.
    zvtest::frames(2);
    EXPECT_EQ(eng::director().runningScene(), scene);
    EXPECT_EQ(v->ToolState, 1);
}

// The states are written straight into ToolState, so no step has to be played to reach them. A
// touch in one of them must neither change the state nor move a tool.
TEST_F(MaskGirlTest, MovesOutsideADraggingStateDoNothing) {
    struct Case { const char* what; int state; };
    WaitReady(1);
    // Read once before the loop, so that even a small shift in one case would still show in the
    // later ones.
    const Vec2 at = v->InjectionTool->position();
    for (Case c : {Case{"blocked", 100000}, Case{"ready", 1}, Case{"done", 3}, Case{"done of the saw", 6}}) {
        SCOPED_TRACE(c.what);
        v->ToolState = c.state;
        v->TouchEnabled = 0;
        zvtest::press({340, 60});
        zvtest::move({340, 60});
        zvtest::move({341, 61});
        zvtest::release({341, 61});
        EXPECT_EQ(v->ToolState, c.state);
        EXPECT_EQ(v->InjectionTool->position(), at);
        EXPECT_EQ(v->SawTool->position(), ParkPosition);
    }
}

// The panel travels 500 points, from x -455 to 45. Its opacity tells where it is: 255 when parked,
// 254 when in, a difference the player cannot see. Code that fades the panel would upset that
// mark.
TEST_F(MaskGirlTest, ProgressPanelComesOnceAndGoesOnlyWhenIn) {
    // A value other than 0 is needed to tell the two calls of ProgressPanel_Go apart: the ignored
    // one leaves 30, the real one at the end resets it to 0.
    v->RubProgress->setPercentage(30);
    v->ProgressPanel_Go(0);   // parked: nothing moves, the bar keeps its value
    zvtest::frames(30);
    EXPECT_EQ(v->ProgressPanel->position(), Vec2(-455, 512));
    EXPECT_EQ(v->ProgressPanel->opacity(), 255);
    EXPECT_EQ(v->RubProgress->percentage(), 30);
    v->ProgressPanel_Come(0);
    // A second call at once and a third after the arrival must both leave the panel at 45; another
    // 500 points would put it at 545.
    v->ProgressPanel_Come(0);
    zvtest::frames(30);
    EXPECT_NEAR(v->ProgressPanel->position().x, 45, 1e-3);
    EXPECT_EQ(v->ProgressPanel->opacity(), 254);
    v->ProgressPanel_Come(0);
    zvtest::frames(30);
    EXPECT_NEAR(v->ProgressPanel->position().x, 45, 1e-3);
    v->ProgressPanel_Go(0);
    zvtest::frames(30);
    EXPECT_NEAR(v->ProgressPanel->position().x, -455, 1e-3);
    EXPECT_EQ(v->ProgressPanel->opacity(), 255);
    EXPECT_EQ(v->RubProgress->percentage(), 0);
}

TEST_F(MaskGirlTest, HandMethodGlidesAndPointsByItsTable) {
    WaitReady(1);
    // Clears whatever hint the first step may have started, so that an action count of 0 below
    // speaks for the call under test alone.
    v->HintHand->stopAllActions();
    v->HintHand->setPosition(ParkPosition);
    // Cases out of the table do nothing.
    for (int c : {0, 20, -1, 100}) {
        // 0 and 20 lie just outside the two ends of the table, -1 and 100 well outside it.
        v->HandMethod(c);
        zvtest::frames(1);
        EXPECT_EQ(v->HintHand->runningActionCount(), 0) << c;
        for (int i = 1; i <= 15; ++i) EXPECT_EQ(v->ArrowHand[i]->runningActionCount(), 0) << c;
    }
    // A glide starts 50 right of the tool and ends 50 right of the first qualifying node.
    v->TissueSpot[1]->setOpacity(255);
    // Tissue spot 1 was set to opacity 255, which marks it as done, so the glide must skip it and
    // end at spot 2. The start position is set within the call, so it is checked before any frame
    // runs.
    v->HandMethod(1);
    EXPECT_EQ(v->HintHand->position(), v->TissueThumb->position() + Vec2(50, 0));
    zvtest::frames(60);
    EXPECT_NEAR(v->HintHand->position().x, v->TissueSpot[2]->position().x + 50, 1e-3);
    EXPECT_NEAR(v->HintHand->position().y, v->TissueSpot[2]->position().y, 1e-3);
    // Arrows sit 55 right and 90 above each qualifying node, under its number.
    v->HandMethod(2);
    // The exact height can only be compared here, since the bounce changes y from the first frame
    // on; the check after that frame compares x alone.
    for (int n = 2; n <= 4; ++n)   // before the first bounce
        EXPECT_EQ(v->ArrowHand[n]->position(), v->TissueSpot[n]->position() + Vec2(55, 90)) << n;
    zvtest::frames(1);
    EXPECT_EQ(v->ArrowHand[1]->runningActionCount(), 0);
    for (int n = 2; n <= 4; ++n) {
        EXPECT_TRUE(v->ArrowHand[n]->isVisible()) << n;
        EXPECT_EQ(v->ArrowHand[n]->opacity(), 255) << n;
        EXPECT_NEAR(v->ArrowHand[n]->position().x, v->TissueSpot[n]->position().x + 55, 1e-3) << n;
    }
    // A group all done shows nothing.
    v->HideHintHand();
    // The hints of the calls above are taken away first, or their arrows would still be visible in
    // the checks below.
    v->HideArrows(1, 15);
    for (int n = 1; n <= 4; ++n) v->TissueSpot[n]->setOpacity(255);
    // Worms are marked done by tag 100, tissue spots by opacity 255. Cases 1 and 2 look at the
    // spots and case 5 at the worms, so both groups have to be finished here.
    for (int k = 1; k <= 10; ++k) v->FaceWorm[k]->setTag(100);
    for (int c : {1, 2, 5}) {
        v->HandMethod(c);
        zvtest::frames(1);
        EXPECT_EQ(v->HintHand->runningActionCount(), 0) << c;
        for (int i = 1; i <= 15; ++i) EXPECT_FALSE(v->ArrowHand[i]->isVisible()) << c;
    }
    // The eyeball case glides from the box eyeball with the eye's number, even a taken one.
    v->EyeMarker[2]->setTag(250);
    v->BoxEyeball[2]->setTag(100);
    // Eye 2 has tag 250 and box eyeball 2 has tag 100. The hand still starts at box eyeball 2 plus
    // 50, so the choice follows the eye's number and not the box's tags.
    v->HandMethod(14);
    EXPECT_EQ(v->HintHand->position(), v->BoxEyeball[2]->position() + Vec2(50, 0));
}

TEST_F(MaskGirlTest, BurstStartsStoppedThenPlaysWithOnePraise) {
    zvtest::freshLaunch({768, 1024}, 7);
    LEVEL_NO = 4;
    scene = zvtest::show(MaskGirlGhost::createScene());
    v = dynamic_cast<MaskGirlGhost*>(scene->children()[0]);
    ASSERT_NE(v, nullptr);
    // The seed is set right before the call and again before the test's own draw, so both get the
    // same number from 1 to 5. This holds only while the praise is the first random draw after the
    // seed.
    eng::seedRandom(7);
    // Drops the plays of the set-up, so that the counts below belong to the burst.
    eng::audio().clearHistory();
    v->ToolCompleteParticle({200, 300}, 0.6f, 0.5f, "All_tool_final_vq.plist");
    eng::ParticleSystem* burst = v->StepBurstParticle;
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->parent(), v);
    EXPECT_EQ(burst->localZ(), 100);
    EXPECT_EQ(burst->position(), Vec2(200, 300));
    EXPECT_FLOAT_EQ(burst->scale(), 0.6f);
    EXPECT_FALSE(burst->isActive());
    // The burst and its sound wait together: after 29 frames it is still stopped and silent, and
    // the 30th starts both.
    zvtest::frames(29);
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(Plays("tool_complete.mp3"), 0);
    zvtest::frames(1);
    EXPECT_TRUE(burst->isActive());
    EXPECT_EQ(Plays("tool_complete.mp3"), 1);
    eng::seedRandom(7);
    char praise[64];
    std::snprintf(praise, sizeof praise, "horror_appreciation_%d.mp3", eng::randomInt(1, 5));
    EXPECT_EQ(Plays(praise), 1);
    int praises = 0;
    // The sum over all five files must be 1, which rules out a second praise beside the expected
    // one.
    for (int i = 1; i <= 5; ++i) praises += Plays("horror_appreciation_" + std::to_string(i) + ".mp3");
    EXPECT_EQ(praises, 1);
    EXPECT_EQ(Plays("bubble_pop.mp3"), 0);
    v->Intersects_Sound();
    EXPECT_EQ(Plays("bubble_pop.mp3"), 1);
    EXPECT_EQ(Plays("jumping.mp3"), 1);
}

TEST_F(MaskGirlTest, FinaleShowsNextOnlyWithAPanel) {
    v->ViewComplete(0);
    EXPECT_TRUE(v->FinaleParticle->isActive());
    EXPECT_TRUE(eng::audio().isFilePlaying("KQ_Full_Screen.mp3"));
    EXPECT_TRUE(eng::audio().isFilePlaying("cheer.mp3"));
    // No frame has run since ViewComplete, so Next is put in its place at once instead of sliding
    // in. The script taps it at this same point.
    EXPECT_EQ(CoinPanal_MaskGirlGhost->Next->position(), Vec2(253, 970));

    // Without a panel the finale still plays.
    zvtest::freshLaunch();
    LEVEL_NO = 4;
    // Must be set before createScene, because it makes the next panel set-up fail and so leaves
    // the global panel pointer null.
    coin_panal::failNextSetUps = 1;
    scene = zvtest::show(MaskGirlGhost::createScene());
    v = dynamic_cast<MaskGirlGhost*>(scene->children()[0]);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(CoinPanal_MaskGirlGhost, nullptr);
    // ViewComplete has to test the panel pointer before it reaches for Next, or this call would
    // crash.
    v->ViewComplete(0);
    EXPECT_TRUE(v->FinaleParticle->isActive());
    EXPECT_TRUE(eng::audio().isFilePlaying("cheer.mp3"));
}

// The first visit replaces the fixture's scene and the second the scene of the first, so the cache
// is checked on entry from a scene of the same level both times.
TEST_F(MaskGirlTest, EveryVisitStartsFromAnEmptyTextureCache) {
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        eng::textureCache().touch("left_over_from_before.png");
        // Makes sure the name really is in the cache, otherwise the check after the new scene
        // would pass without proving anything.
        ASSERT_TRUE(eng::textureCache().isCached("left_over_from_before.png"));
        scene = zvtest::show(MaskGirlGhost::createScene());
        // The two checks together fix the order: the cache is emptied first and the level's
        // textures are loaded afterwards. Emptied later, the cache would have lost the background
        // too.
        EXPECT_FALSE(eng::textureCache().isCached("left_over_from_before.png"));
        EXPECT_TRUE(eng::textureCache().isCached("MGM_BG.png"));
    }
}
