// Level 6: the set-up, the gate, the touch-began table and the frame routines (praise, progress
// panel, finale, departures).
#include <cmath>

#include "app/design.h"
#include "hud/coin_panal.h"
#include "levels_boy_surgery/boy_fixture.h"

using eng::Vec2;
using V = Boy_surgery_View;

// The plus sign makes the lambda a function pointer that fits V::NodeOf, and the node is fetched
// only when the table row is used.
#define NODE(expr) +[](V& v) -> eng::Node* { return v.expr; }

namespace {

// Records every preload with the coin count of that moment.
struct PreloadSink : eng::Audio::Sink {
    // Total_Coin is stored with each name because the coin panel raises it from 100 to 110; the
    // number tells whether a preload came before or after the panel.
    std::vector<std::pair<std::string, int>> preloads;
    void started(int, const std::string&, bool, float) override {}
    void stopped(int) override {}
    void paused(int) override {}
    void resumed(int) override {}
    void preloaded(const std::string& file) override { preloads.emplace_back(file, Total_Coin); }
};

// The node needs a parent, and two results can be compared only if both nodes share it. The lower
// index is the one drawn first when their z is equal.
int indexAmongSiblings(const eng::Node* n) {
    const auto& c = n->parent()->children();
    return static_cast<int>(std::find(c.begin(), c.end(), n) - c.begin());
}

}  // namespace

TEST_F(BoyTest, PreloadsItsSoundsInOrderBeforeTheCoinPanel) {
    zvtest::freshLaunch();
    PreloadSink sink;
    // The sink has to be in place before createScene, since the preloads happen while the scene is
    // being built and shown.
    eng::audio().setSink(&sink);
    LEVEL_NO = 6;
    scene = zvtest::show(Boy_surgery_View::createScene());
    // The sink is a local object and the engine holds a plain pointer to it, so it is taken out
    // before the test can return.
    eng::audio().setSink(nullptr);
    // Fatal on purpose: the lines below index up to 35, which would run past the end of a shorter
    // list.
    ASSERT_EQ(sink.preloads.size(), 36u);
    EXPECT_EQ(sink.preloads[0].first, "BoneCrack.mp3");
    EXPECT_EQ(sink.preloads[10].first, "cheer.mp3");
    EXPECT_EQ(sink.preloads[15].first, "horror_sound_1.mp3");
    EXPECT_EQ(sink.preloads[23].first, "KQ_Full_Screen.mp3");
    EXPECT_EQ(sink.preloads[30].first, "tweezers.mp3");
    EXPECT_EQ(sink.preloads[35].first, "horror_appreciation_5.mp3");
    for (const auto& [file, coins] : sink.preloads) EXPECT_EQ(coins, 100) << file << " came after the coin panel";
    // The ten added coins must be both in memory and in the store.
    EXPECT_EQ(Total_Coin, 110);
    EXPECT_EQ(eng::store().getInt("TotalGameCoin"), 110);
}

TEST_F(BoyTest, BuildsTheRowsTheStepsRelyOn) {
    ASSERT_NE(Coin_Boy_surgery_View, nullptr);
    EXPECT_EQ(Coin_Boy_surgery_View->parent(), v);
    // The steps reach the coin panel through its global pointer, so the test checks that it hangs
    // under this view as well as that it exists.
    EXPECT_EQ(Coin_Boy_surgery_View->localZ(), 40);
    // The four layers at the identity, only the jar shown.
    for (eng::Layer* l : {v->JarLayer, v->CharacterLayer, v->ClothCloseUpLayer, v->FinishLayer}) {
        EXPECT_EQ(l->position(), (Vec2{0, 0}));
        EXPECT_EQ(l->scaleX(), 1);
        EXPECT_EQ(l->scaleY(), 1);
        EXPECT_EQ(l->rotation(), 0);
        EXPECT_EQ(l->isVisible(), l == v->JarLayer);
    }
    // Sprite slots under their numbers; 15 stays empty.
    EXPECT_EQ(v->SpriteSlots[15], nullptr);
    EXPECT_EQ(v->SpriteSlots[25]->texture(), "BGS_char_hand-with-dirt.png");
    EXPECT_EQ(v->SpriteSlots[14]->parent(), v->SpriteSlots[13]);
    EXPECT_EQ(v->SpriteSlots[33]->parent(), v->FinishLayer);
    EXPECT_EQ(v->SpriteSlots[22]->anchorPoint(), (Vec2{0.55f, 1}));
    EXPECT_EQ(v->StomachDirt->parent(), v->StomachLid);
    // Probe and target.
    EXPECT_EQ(v->FingerCollider->position(), (Vec2{523, 563}));
    EXPECT_FLOAT_EQ(v->FingerCollider->scale(), 1.5f);
    EXPECT_EQ(v->FingerCollider->localZ(), 1000);
    EXPECT_FALSE(v->FingerCollider->isVisible());
    // The marker starts far outside the 768 x 1024 canvas, so no tool can reach it until a step
    // places it.
    EXPECT_EQ(v->HitMarker->position(), (Vec2{2000, 2000}));
    // Over everything at z 100.
    for (eng::Node* n : {(eng::Node*)v->WhiteFlash, (eng::Node*)v->SoundGateNode, (eng::Node*)v->HintHand})
        EXPECT_EQ(n->localZ(), 100);
    EXPECT_EQ(v->WhiteFlash->opacity(), 0);
    EXPECT_EQ(v->HintHand->scaleX(), 0);
    EXPECT_EQ(v->HintHand->scaleY(), 0);
    EXPECT_FLOAT_EQ(v->HintHand->rotation(), 0);   // made at -45, turned upright by the lamp's tap hint
    EXPECT_EQ(v->HintHand->position(), (Vec2{407.55f, 989.46f}));
    // The arrows are counted from 1, as are the round indicators below; index 0 is left out of
    // both checks.
    for (int k = 1; k <= 15; ++k) {
        EXPECT_EQ(v->ArrowHand[k]->localZ(), 100) << k;
        EXPECT_FALSE(v->ArrowHand[k]->isVisible()) << k;
    }
    for (int k = 1; k <= 20; ++k) {
        EXPECT_EQ(v->RoundIndicator[k]->position(), ParkPosition) << k;
        EXPECT_EQ(v->RoundIndicator[k]->opacity(), 0) << k;
    }
    // The particles hidden under their tools, the flame grouped with its tool.
    EXPECT_EQ(v->FireSprayParticle->parent(), v->SpriteSlots[3]);
    // With the grouped type, particles already emitted move along with the tool instead of staying
    // behind on the canvas.
    EXPECT_EQ(v->FireSprayParticle->positionType(), eng::ParticlePositionType::Grouped);
    EXPECT_FALSE(v->FireSprayParticle->isVisible());
    EXPECT_EQ(v->SparkParticle->parent(), v->SolderingIron);
    EXPECT_FALSE(v->SparkParticle->isVisible());
    // The progress panel parked left of the canvas, its bar filling from the right edge upwards.
    EXPECT_EQ(v->ProgressPanel->position(), (Vec2{-455, 512}));
    EXPECT_EQ(v->ProgressPanel->localZ(), 4);
    // 255 also marks the panel as being out. ProgressPanel_Come changes it to 254 and
    // ProgressPanel_Go back to 255, so another starting value would upset the slides.
    EXPECT_EQ(v->ProgressPanel->opacity(), 255);
    EXPECT_EQ(v->RubProgress->parent(), v->ProgressPanel);
    EXPECT_EQ(v->RubProgress->midpoint(), (Vec2{1, 0}));
    EXPECT_EQ(v->RubProgress->barChangeRate(), (Vec2{0, 1}));
    EXPECT_EQ(v->RubProgress->percentage(), 0);
    // The scissor is drawn under the close-up layer until the close-up raises it.
    EXPECT_LT(indexAmongSiblings(v->Scissor), indexAmongSiblings(v->ClothCloseUpLayer));
    // The paths.
    EXPECT_EQ(v->CutPathPoint[1], (Vec2{266.789f, 188.757f}));
    // The cutting path turns between these two points: the angle goes from 90 straight to 0. An
    // index shifted by one in the table would show here.
    EXPECT_EQ(v->CutPathAngle[37], 90);
    EXPECT_EQ(v->CutPathAngle[38], 0);
    EXPECT_EQ(v->SewPathPoint[40], (Vec2{372.688f, 470.548f}));
    EXPECT_EQ(v->SewPathAngle[23], 0);
}

// The first three checks use the level the fixture has already opened, which counts as the first
// visit.
TEST_F(BoyTest, GhostVoiceOnlyOnAFirstVisitOfLevelSix) {
    EXPECT_EQ(timesPlayed("Horror_Male_Vessik2.mp3"), 1);
    EXPECT_TRUE(eng::audio().isLooping(GhostGirlSD));
    EXPECT_EQ(eng::audio().fileOf(GhostGirlSD), "Horror_Male_Vessik2.mp3");
    struct Case { int level; int flag; };
    // Each row breaks at least one condition: level 6 with the flag already set, then two other
    // levels with the flag clear.
    for (Case c : {Case{6, 1}, Case{5, 0}, Case{0, 0}}) {
        Launch(c.level);
        // The flag is set after the launch, then the old scene is dropped and the history cleared,
        // so what is counted comes from the second scene alone, built under this flag.
        common6 = c.flag;
        eng::director().reset();
        eng::audio().clearHistory();
        scene = zvtest::show(Boy_surgery_View::createScene());
        EXPECT_EQ(timesPlayed("Horror_Male_Vessik2.mp3"), 0) << c.level << " " << c.flag;
    }
}

TEST_F(BoyTest, TouchesBeforeTheGateOpensDoNothingButAreClaimed) {
    eng::Touch t;
    t.set(0, v->Lamp->position(), v->Lamp->position(), v->Lamp->position(), {393, 250});
    // The gate opens on frame 60, one second in. At 59 the lock is still 1, and the single frame
    // further down moves the code from 0 to 1 and frees the lock.
    zvtest::frames(59);
    EXPECT_EQ(v->TouchLock, 1);
    // True claims the touch even though it is ignored, here while the gate is shut and below for a
    // point that hits nothing.
    EXPECT_TRUE(v->TouchBegan(&t));
    zvtest::tap(v->Lamp->position());
    EXPECT_EQ(v->Lamp->texture(), "BGS_lamp-off.png");
    EXPECT_EQ(v->ToolState, 0);
    zvtest::frames(1);
    EXPECT_EQ(v->ToolState, 1);
    EXPECT_EQ(v->TouchLock, 0);
    // A touch beside the lamp is claimed too and changes nothing.
    t.set(0, {700, 100}, {700, 100}, {700, 100}, {700, 924});
    EXPECT_TRUE(v->TouchBegan(&t));
    EXPECT_EQ(v->ToolState, 1);
}

TEST_F(BoyTest, TouchBeganTakesTheFirstRowThatApplies) {
    // (ToolState, ClothSubStep, where) -> the codes after the touch. Parked tools are brought
    // to (384, 512) first so that the touch lies on the canvas.
    struct Case {
        int tool, cloth;
        V::NodeOf target;        // its box centre is touched, or null for `at`
        Vec2 at;
        int toolAfter, clothAfter, lockAfter;
    };
    // Rows come in contrasting pairs. With ToolState 101 and ClothSubStep 1 the scissor panel
    // moves the cloth code to 2; with 18 and 1 the same panel gives 19 and leaves the cloth code
    // alone. The hidden boy answers at x 459 but not at 384 + 211 = 595.
    const Case cases[] = {
        {1, 0, NODE(Lamp), {}, 2, 0, 1},
        {1, 0, NODE(HammerPanel), {}, 1, 0, 0},        // a waiting panel is no target yet
        {3, 0, NODE(HammerPanel), {}, 4, 0, 1},
        {6, 0, NODE(Hammer), {}, 7, 0, 1},
        {8, 0, NODE(JarBoy), {}, 9, 0, 1},
        {12, 0, NODE(PlierPanel), {}, 13, 0, 1},
        {18, 0, NODE(ScissorPanel), {}, 19, 0, 1},
        {101, 1, NODE(ScissorPanel), {}, 101, 2, 1},
        {101, 3, NODE(Scissor), {}, 101, 4, 0},        // the cut tap leaves the gate open
        {101, 5, NODE(MachinePanel), {}, 101, 6, 1},
        {101, 7, NODE(SewingMachine), {}, 101, 8, 0},
        {101, 0, NODE(ScissorPanel), {}, 101, 0, 0},   // the close-up answers only its own codes
        {18, 1, NODE(ScissorPanel), {}, 19, 1, 1},     // the shirt scissor's row comes first
        {21, 0, NODE(ScrewdriverPanel), {}, 22, 0, 1},
        {24, 0, NODE(StomachLid), {}, 25, 0, 1},
        {39, 0, NODE(StomachLid), {}, 40, 0, 1},
        {60, 0, nullptr, {465.92f, 300}, 61, 0, 1},
        {60, 0, nullptr, {300, 300}, 60, 0, 0},                // beside the leg
        {100, 0, nullptr, {459, 402}, 101, 0, 1},              // the hidden boy's box
        {100, 0, nullptr, {384 + 211, 512}, 100, 0, 0},        // just outside it
        {0, 0, nullptr, {384, 512}, 0, 0, 0},
        {2, 0, NODE(Lamp), {}, 2, 0, 0},               // the lit lamp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ToolState " << c.tool << " ClothSubStep " << c.cloth);
        Launch();
        // The gate sets its own code on frame 60. Running past it first keeps it from overwriting
        // the codes forced below.
        zvtest::frames(61);
        v->ToolState = c.tool;
        v->ClothSubStep = c.cloth;
        v->TouchLock = 0;
        Vec2 at = c.at;
        if (c.target) {
            eng::Node* n = c.target(*v);
            // A node parked beside the canvas is brought to its middle, as a touch out there could
            // not be delivered as a normal one.
            if (n->position().x > 768 || n->position().x < 0) n->setPosition({384, 512});
            // The centre comes from the box and not from the position, because an anchor need not
            // lie in the middle of its sprite.
            const eng::Rect box = n->boundingBox();
            at = {(box.minX() + box.maxX()) / 2, (box.minY() + box.maxY()) / 2};
        }
        zvtest::press(at);
        EXPECT_EQ(v->ToolState, c.tool == 0 ? 0 : c.toolAfter);
        EXPECT_EQ(v->ClothSubStep, c.clothAfter);
        // An accepted touch usually closes the gate until the next arrival or pick-up is over. The
        // cut and sew taps, 4 and 8, leave it at 0.
        EXPECT_EQ(v->TouchLock, c.lockAfter);
        zvtest::release(at);
    }
}

TEST_F(BoyTest, ArgumentsOutsideTheTablesDoNothing) {
    zvtest::frames(61);
    for (int bad : {0, 25, -1, 100}) {
        const int before = v->runningActionCount();
        // The number of actions on the view is the measure: a call that queued an arrival or a
        // departure there would raise it.
        v->ToolCome(bad);
        if (bad != 25) v->ToolOut(bad);
        // 21 is the first number past the departures, which run from 1 to 20.
        v->ToolOut(21);
        EXPECT_EQ(v->runningActionCount(), before) << bad;
        EXPECT_FALSE(v->isScheduled("touch_manage")) << bad;
    }
}

TEST_F(BoyTest, NormalPraiseRunsThroughItsTenLinesGatedOnTheBackground) {
    zvtest::frames(61);
    // This flag selects the normal lines; while it is 0 the same call plays a horror line, as the
    // next test shows.
    v->CuredFlag = 1;
    // Eleven entries for ten lines: the repeated first one proves that the index wraps round after
    // excellent.mp3.
    const char* lines[] = {"amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3", "great.mp3", "welldone.mp3",
                           "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3", "excellent.mp3",
                           "amazing.mp3"};
    for (const char* line : lines) {
        eng::audio().clearHistory();
        v->Appriciation_Sound();
        EXPECT_EQ(playedSince(0), std::vector<std::string>{line});
        // Praise is held back for a while after each line, so without this wait the next call
        // would be silent and the sequence would stall.
        zvtest::seconds(1.6);
    }
    // Two calls within 1.6 s: one line, and the index waits.
    eng::audio().clearHistory();
    const int index = v->PraiseIndex;
    v->Appriciation_Sound();
    // 1.5 s is still inside the pause, so the second call must neither play nor advance the index.
    // The line due is the second of the ten, far from the wrap, which is why index + 1 holds.
    zvtest::seconds(1.5);
    v->Appriciation_Sound();
    EXPECT_EQ(playedSince(0), std::vector<std::string>{"awesome.mp3"});
    EXPECT_EQ(v->PraiseIndex, index + 1);
}

TEST_F(BoyTest, HorrorPraiseBeforeTheMagicTurn) {
    eng::audio().clearHistory();
    v->Appriciation_Sound();
    auto played = playedSince(0);
    ASSERT_EQ(played.size(), 1u);
    // rfind with start 0 can match only at the beginning, so this tests the prefix and accepts
    // whichever horror line was chosen. The index of the normal lines must not move.
    EXPECT_EQ(played[0].rfind("horror_appreciation_", 0), 0u) << played[0];
    EXPECT_EQ(v->PraiseIndex, 0);
}

TEST_F(BoyTest, ProgressPanelSlidesOnceEachWay) {
    zvtest::frames(61);
    v->ProgressPanel_Come(0);
    // The second call must do nothing: the opacity of 254, which the eye cannot tell from 255,
    // records that the panel is already in.
    v->ProgressPanel_Come(0);
    EXPECT_EQ(v->ProgressPanel->opacity(), 254);
    zvtest::seconds(0.5);
    EXPECT_NEAR(v->ProgressPanel->position().x, 45, 1e-3);
    v->RubProgress->setPercentage(60);
    v->ProgressPanel_Go(0.5f);
    v->ProgressPanel_Go(0.5f);
    EXPECT_EQ(v->ProgressPanel->opacity(), 255);
    zvtest::seconds(0.7);
    // The bar keeps its 60 percent at 0.7 s and is empty by 0.9 s, when the panel is parked again.
    // Emptying it early would show the player a bar dropping to zero.
    EXPECT_EQ(v->RubProgress->percentage(), 60);
    zvtest::seconds(0.2);
    EXPECT_NEAR(v->ProgressPanel->position().x, -455, 1e-3);
    EXPECT_EQ(v->RubProgress->percentage(), 0);
}

TEST_F(BoyTest, FinaleShowsItsParticleAtScaleOneAndBringsNext) {
    zvtest::frames(61);
    const Vec2 nextBefore = Coin_Boy_surgery_View->Next->position();
    v->CuredFlag = 1;
    // Although 3 is passed twice, the particle keeps scale 1. It is created at once but stays
    // inactive until the delay has run out.
    v->Full_Screen_Particle({384, 1000}, 3, 3, "paperparticle.plist");
    eng::ParticleSystem* p = v->FinaleParticle;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->position(), (Vec2{384, 1000}));
    EXPECT_EQ(p->scale(), 1);
    EXPECT_EQ(p->localZ(), 20);
    EXPECT_FALSE(p->isActive());
    // 179 frames are one short of 3 s. The next frame starts the particle, plays both sounds in
    // this order and moves Next into place, all together.
    zvtest::frames(179);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(Coin_Boy_surgery_View->Next->position(), nextBefore);
    eng::audio().clearHistory();
    zvtest::frames(1);
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(playedSince(0), (std::vector<std::string>{"KQ_Full_Screen.mp3", "amazing.mp3"}));
    EXPECT_EQ(Coin_Boy_surgery_View->Next->position(), (Vec2{253, 970}));
    // The cheer follows 60 frames after the particle, so it comes 4 s after the call.
    zvtest::frames(59);
    EXPECT_FALSE(contains(playedSince(0), "cheer.mp3"));
    zvtest::frames(1);
    EXPECT_TRUE(contains(playedSince(0), "cheer.mp3"));
}

TEST_F(BoyTest, FinaleWithoutACoinPanelEndsWithoutNext) {
    // Makes the next coin panel fail to set up, which leaves the global pointer null; it is put
    // back to 0 so that later launches get their panel.
    coin_panal::failNextSetUps = 1;
    Launch();
    coin_panal::failNextSetUps = 0;
    ASSERT_EQ(Coin_Boy_surgery_View, nullptr);
    zvtest::frames(61);
    v->Full_Screen_Particle({384, 1000}, 3, 3, "paperparticle.plist");
    // 4.5 s covers the start at 3 s and the cheer at 4 s. The emitter may have run out by then, so
    // elapsed time counts as proof that it started.
    zvtest::seconds(4.5);
    EXPECT_TRUE(v->FinaleParticle->isActive() || v->FinaleParticle->elapsed() > 0);
    EXPECT_EQ(timesPlayed("cheer.mp3"), 1);
}

TEST_F(BoyTest, DeparturesSendToolsHomeAndPanelsOutThenCallTheNextArrival) {
    // `readyAt` is counted in seconds from the ToolOut call: 0.5 s for the tool to fly home, 1 s
    // for the panel to slide out, and in the rows with 2.5 another second until the next tool is
    // ready.
    struct Case { int type; eng::Sprite* V::*tool; eng::Sprite* V::*panel; int nextReady; double readyAt; };
    const Case cases[] = {
        {1, &V::Hammer, &V::HammerPanel, 8, 1.5},
        {2, &V::Plier, &V::PlierPanel, 15, 2.5},
        {3, &V::Tweezer, &V::TweezerPanel, 18, 2.5},
        {9, &V::Screwdriver, &V::ScrewdriverPanel, 24, 1.5},
        {10, &V::StomachCotton, &V::StomachCottonPanel, 33, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Launch();
        zvtest::frames(61);
        // Cleared so that the next ready code can only have been set by the chain that ToolOut
        // starts.
        v->ToolState = 0;
        eng::Sprite* tool = v->*c.tool;
        eng::Sprite* panel = v->*c.panel;
        // Stands in for a pick-up: the home is where the panel was, the panel is hidden and the
        // tool is out on the canvas. The tool must fly to ToolHome and change places with its
        // panel there.
        v->ToolHome = {140, 130};
        panel->setPosition(v->ToolHome);
        panel->setVisible(false);
        tool->setPosition({400, 500});
        tool->setVisible(true);
        eng::audio().clearHistory();
        v->ToolOut(c.type);
        EXPECT_TRUE(contains(playedSince(0), "general_tools_back_to_place.mp3"));
        zvtest::seconds(0.5);
        EXPECT_NEAR(tool->position().x, 140, 1e-3);
        EXPECT_NEAR(tool->position().y, 130, 1e-3);
        EXPECT_FALSE(tool->isVisible());
        EXPECT_TRUE(panel->isVisible());
        zvtest::seconds(1.0);
        EXPECT_NEAR(panel->position().x, -500, 1e-3);
        EXPECT_NEAR(panel->position().y, 130, 1e-3);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(contains(playedSince(0), "tool_return.mp3"));
        // For a `readyAt` of 2.5 this waits 2.5 - 1.5 - 1/60 s, one frame short, so the code must
        // not be there yet. The two frames that follow leave one for rounding.
        zvtest::seconds(c.readyAt - 1.5 - 1.0 / 60);
        EXPECT_NE(v->ToolState, c.nextReady);
        zvtest::frames(2);
        EXPECT_EQ(v->ToolState, c.nextReady);
    }
}

// Every departure row: whether it announces itself (the return sound and the arrows cleared),
// where the leaving node ends up, and that types outside 1 to 20 do nothing at all.
TEST_F(BoyTest, EachDepartureRowAnnouncesAndSendsItsNodeOut) {
    // `lead` is the time before the node starts to leave, 0.5 s where a tool flies home first.
    // `toX` is the end of the slide: left of the canvas for most, right of it for the robot leg at
    // 1000.
    struct Case { int type; bool announce; eng::Sprite* V::*leaving; float lead; float toX; };
    const Case cases[] = {
        {1, true, &V::HammerPanel, 0.5f, -500},       {2, true, &V::PlierPanel, 0.5f, -500},
        {3, true, &V::TweezerPanel, 0.5f, -500},      {4, true, &V::ScissorPanel, 0.5f, -500},
        {5, true, &V::ScissorPanel, 0.5f, -500},      {6, true, &V::MachinePanel, 0.5f, -500},
        {7, false, &V::ClothPiece1Sewn, 0.5f, -600},  {8, true, nullptr, 0, 0},
        {9, true, &V::ScrewdriverPanel, 0.5f, -500},  {10, true, &V::StomachCottonPanel, 0.5f, -500},
        {11, true, &V::SolderingPanel, 0.5f, -500},   {12, true, nullptr, 0.5f, -500},
        {13, true, nullptr, 0.5f, -500},              {14, true, nullptr, 0.5f, -500},
        {15, true, nullptr, 0, -500},                 {16, true, nullptr, 0.5f, -500},
        {17, true, nullptr, 0.5f, -500},              {18, false, &V::RobotLeg, 0, 1000},
        {19, true, nullptr, 0.5f, -500},              {20, true, nullptr, 0, -500},
    };
    // The tray panels of the later steps live in SpriteSlots.
    const std::pair<int, int> slotOf[] = {{12, 2}, {13, 4}, {14, 6}, {15, 8}, {16, 12}, {17, 18}, {19, 6}, {20, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Launch();
        zvtest::frames(61);
        v->ArrowIndication({300, 300}, 0, 1, -1, 1);
        zvtest::frames(1);
        // The arrow has to be showing first, or the check that a departure clears it would pass
        // without proving anything.
        ASSERT_TRUE(v->ArrowHand[1]->isVisible());
        eng::Node* leaving = c.leaving ? static_cast<eng::Node*>(v->*c.leaving) : nullptr;
        // For the later steps the table holds null and the panel comes from its slot number, so
        // type 12 takes SpriteSlots[2]. Type 8 is in neither place and stays null.
        for (auto [type, slot] : slotOf)
            if (type == c.type) leaving = v->SpriteSlots[slot];
        if (leaving) leaving->setPosition({150, 140});
        const size_t from = eng::audio().history().size();
        v->ToolOut(c.type);
        EXPECT_EQ(contains(playedSince(from), "general_tools_back_to_place.mp3"), c.announce);
        if (c.announce) {
            EXPECT_FALSE(v->ArrowHand[1]->isVisible());
            EXPECT_EQ(v->ArrowHand[1]->runningActionCount(), 0);
            EXPECT_EQ(v->ArrowHand[1]->position(), (Vec2{10000, 10000}));
        } else {
            // Types 7 and 18 make no return sound and must leave a running arrow alone, both its
            // visibility and its actions.
            EXPECT_TRUE(v->ArrowHand[1]->isVisible());
            EXPECT_GT(v->ArrowHand[1]->runningActionCount(), 0);
        }
        // Type 8 sends nothing out, so its case ends with the sound and the arrows.
        if (!leaving) continue;
        zvtest::seconds(c.lead + 1.0);
        zvtest::frames(1);
        EXPECT_NEAR(leaving->position().x, c.toX, 1e-3);
        // The y of 140 set above has to survive, since nodes leave sideways only.
        EXPECT_NEAR(leaving->position().y, 140, 1e-3);
        EXPECT_FALSE(leaving->isVisible());
        EXPECT_TRUE(contains(playedSince(from), "tool_return.mp3"));
    }
    for (int type : {0, 21, -1}) {
        SCOPED_TRACE(type);
        Launch();
        zvtest::frames(61);
        const size_t from = eng::audio().history().size();
        const int state = v->ToolState;
        v->ToolOut(type);
        // Three seconds is longer than the slowest chain timed in the previous test, 2.5 s, so a
        // late sound or code would be caught too.
        zvtest::seconds(3);
        EXPECT_TRUE(playedSince(from).empty());
        EXPECT_EQ(v->ToolState, state);
    }
}
