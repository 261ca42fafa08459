// Level 7 stages 9 to 18: the teeth close-up, the camera and the ears. Counters live in the
// targets' opacities and are checked as counts of move events.
#include <functional>

#include "levels_vampire/vampire_fixture.h"

using eng::Vec2;
using V = Vampire_Ghost_View;

namespace {

// The finger that puts a tool's probe on a point (the probe stands 210 above, 200 for the spray).
Vec2 fingerFor(Vec2 target, float up = 210) { return target + Vec2{20, -up}; }

// Reads a slot's alpha, which the tests use as shown (1) or hidden (0). The name must be one the
// skeleton has, because the result of findSlot is used directly.
float slot(eng::SkeletonNode* s, const char* name) { return s->findSlot(name)->color.a; }

// Where the finger works the first target of each rubbing stage.
Vec2 workingFinger(V& v, int stage) {
    // The sprite positions are read at the call, so ask again after the view has been relaunched.
    // Stage 18 takes the ear's box itself, with no probe offset, while stages 10 and 11 rub one
    // fixed point.
    switch (stage) {
        case 9: return fingerFor(v.CavitySprites[1]->position());
        // With the offset the finger goes to (430, 302): 410 + 20 and 512 - 210. The spray of
        // stage 11 stands lower, so there the finger is at (430, 312).
        case 10: return fingerFor({410, 512});
        case 11: return fingerFor({410, 512}, 200);
        case 12: return fingerFor(v.CutFangSprites[1]->position());
        case 13: return fingerFor(v.ShapedFangSprites[1]->position());
        case 18: return v.RightEarBox->position();
    }
    // ADD_FAILURE is used because the ASSERT macros cannot return from a function that has a
    // result. The caller therefore goes on with the origin, and the test is already marked as
    // failed.
    ADD_FAILURE() << "no rubbing stage " << stage;
    return {};
}

}  // namespace

// Stops one move short of the end, checks that the tool is still held and the bar is where it
// should be, then makes the single move that has to finish the target. That pins the count from
// both sides.
TEST_F(VampireTest, EachRubbingTargetTakesItsCountOfMoves) {
    struct Row {
        int stage;
        int held;
        int moves;                        // moves that finish the first target
        float barAfterOneLess;            // the bar one move before that
    };
    // The bar value is the step per move times the moves made so far. For stage 10 that is 243
    // moves of 0.39, which gives 94.77; for stage 18 it is 244 moves of 0.2024, which gives
    // 49.386.
    const Row rows[] = {
        {9, 15, 246, 19.996f}, {10, 17, 244, 94.77f}, {11, 19, 244, 94.77f},
        {12, 21, 246, 24.79f}, {13, 23, 246, 24.99f}, {18, 31, 245, 49.386f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("stage " + std::to_string(r.stage));
        Launch();
        PlayUpTo(r.stage);
        // A fatal failure inside a helper only returns from that helper, so the test has to look
        // for it here or it would go on in the wrong stage.
        ASSERT_FALSE(HasFatalFailure());
        zvtest::press(PickNode(r.stage)->position());
        ASSERT_EQ(v->ToolState, r.held);
        // The last argument caps the moves. Getting the full number back shows that the target did
        // not finish early.
        const int used = RubUntil(workingFinger(*v, r.stage), r.held, r.moves - 1);
        ASSERT_EQ(used, r.moves - 1);
        EXPECT_EQ(v->ToolState, r.held);
        EXPECT_NEAR(v->RubProgress->percentage(), r.barAfterOneLess, 0.01f);
        zvtest::move(workingFinger(*v, r.stage));
        EXPECT_EQ(v->ToolState, 1000) << "one more move finishes the target";
    }
}

// Rubs the targets of a stage one after another, with a new pick for each, and adds up the moves.
// The totals are the single counts multiplied: 5 cavities by 246 make 1230, 4 fangs by 246 make
// 984, and 2 ears by 245 make 490.
TEST_F(VampireTest, TheWholeStagesTakeTheirMovesAndEndWithAFullBar) {
    struct Row {
        int stage, held, moves;
    };
    for (const Row& r : {Row{9, 15, 1230}, Row{12, 21, 984}, Row{13, 23, 984}, Row{18, 31, 490}}) {
        SCOPED_TRACE("stage " + std::to_string(r.stage));
        Launch();
        PlayUpTo(r.stage);
        ASSERT_FALSE(HasFatalFailure());
        int total = 0;
        float lastBar = 0;
        // HitCount turns to 1000 when the last target of the stage is done. The bound of 6 lies
        // above the largest number of targets, the 5 cavities, and ends the loop if that value
        // never comes.
        for (int target = 0; v->HitCount != 1000 && target < 6; ++target) {
            // The ready code of a rubbing stage is one below its held code, for example 14 and 15
            // for stage 9. The tool can be pressed again only once it has returned to that code.
            WaitReady(r.held - 1);
            ASSERT_FALSE(HasFatalFailure());
            eng::Sprite* tool = PickNode(r.stage);
            zvtest::press(tool->position());
            Vec2 at;
            // The sprite arrays count from 1, so target 0 is index 1. The ears have no array: the
            // right one comes first, then the left.
            if (r.stage == 9) at = fingerFor(v->CavitySprites[target + 1]->position());
            else if (r.stage == 12) at = fingerFor(v->CutFangSprites[target + 1]->position());
            else if (r.stage == 13) at = fingerFor(v->ShapedFangSprites[target + 1]->position());
            else at = (target == 0 ? v->RightEarBox : v->LeftEarBox)->position();
            while (v->ToolState == r.held) {
                // Taken before the move, so after the loop it holds the bar as it stood just
                // before the finishing move, not the 100 that the finish sets.
                lastBar = v->RubProgress->percentage();
                // The finger swings one unit to either side, so successive moves differ in
                // position and yet stay on the target.
                zvtest::move(at + Vec2{total % 2 ? 1.f : -1.f, 0});
                ++total;
            }
            zvtest::release(at);
        }
        EXPECT_EQ(total, r.moves);
        EXPECT_FLOAT_EQ(v->RubProgress->percentage(), 100);
        if (r.stage == 18) {
            // After 489 steps of 0.2024 the bar is near 98.97, and the 490th would only bring it
            // to 99.18. The full bar checked above must therefore be set by the finish and not by
            // the steps.
            EXPECT_NEAR(lastBar + 0.2024f, 99.18f, 0.01f);
        }
        EXPECT_FALSE(v->ProgressPanel->isVisible());
    }
}

// Makes one move per frame and notes the frames in which a sound starts. The gaps between them are
// then compared with the interval at 60 frames a second.
TEST_F(VampireTest, AWorkingFingerStartsEachToolSoundAtMostOncePerInterval) {
    struct Row {
        int stage, held;
        const char* sound;
        double interval;
    };
    const Row rows[] = {
        {9, 15, "dentistDrill1.mp3", 2.04},
        {10, 17, "brushing_teeth.mp3", 3.11},
        {11, 19, "spray_sd.mp3", 0.36},
        {12, 21, "scaler_Dentist.mp3", 7.47},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.sound);
        Launch();
        PlayUpTo(r.stage);
        ASSERT_FALSE(HasFatalFailure());
        zvtest::press(PickNode(r.stage)->position());
        // Cleared after the press, so that only sounds started by the rubbing are counted.
        eng::audio().clearHistory();
        std::vector<int> starts;
        // The loop normally ends when the first target is finished and the tool leaves its held
        // code; 600 frames is only a limit.
        for (int f = 0; f < 600 && v->ToolState == r.held; ++f) {
            int before = CountPlayed(r.sound);
            zvtest::move(workingFinger(*v, r.stage) + Vec2{f % 2 ? 1.f : -1.f, 0});
            // Comparing the counts on both sides of the move ties a start to the move itself and
            // not to the frame that passes afterwards.
            if (CountPlayed(r.sound) > before) starts.push_back(f);
            zvtest::frames(1);
        }
        ASSERT_FALSE(starts.empty());
        EXPECT_EQ(starts.front(), 0);
        for (size_t i = 1; i < starts.size(); ++i) {
            // An interval is seldom a whole number of frames, so two gaps are accepted. The
            // spray's 0.36 s is 21.6 frames, which allows a gap of 21 or 22.
            EXPECT_GE(starts[i] - starts[i - 1], static_cast<int>(r.interval * 60)) << i;
            EXPECT_LE(starts[i] - starts[i - 1], static_cast<int>(r.interval * 60) + 1) << i;
        }
        const int span = 243;   // every row works at least this many frames
        // The first start comes at once and one more follows per full interval. In 243 frames the
        // spray needs at least 1 + 11 = 12 starts, while the scaler, with 448 frames between
        // starts, needs only the first.
        EXPECT_GE(static_cast<int>(starts.size()), 1 + static_cast<int>(span / (r.interval * 60)));
    }
}

// When the probe touches two targets, one move may count for just one of them. Otherwise a single
// rub would advance both, and the move totals of the stage would no longer hold.
TEST_F(VampireTest, AMoveOverTwoTargetsWorksOnlyTheLowerNumbered) {
    PlayUpTo(9);
    zvtest::press(v->Handpiece->position());
    zvtest::move({357, 303});   // the probe touches cavities 2 and 5
    EXPECT_EQ(v->CavitySprites[2]->opacity(), 254);
    EXPECT_EQ(v->CavitySprites[5]->opacity(), 255);
    zvtest::release({357, 303});
    // Stage 9 is played to its end from here, with cavity 2 already one move ahead, to reach the
    // cutter of stage 12.
    for (int s = 9; s <= 11; ++s) {
        WaitReady(ReadyCode(s));
        PlayStage(s);
    }
    WaitReady(20);
    zvtest::press(v->ToothCutter->position());
    zvtest::move({616, 299.5f});   // the probe touches cut fangs 1 and 3
    // A cutting move fades two sprites against each other: the cut fang gains one step of opacity
    // from 0 while the old fang loses one from 255.
    EXPECT_EQ(v->CutFangSprites[1]->opacity(), 1);
    EXPECT_EQ(v->CutFangSprites[3]->opacity(), 0);
    EXPECT_EQ(v->FangSprites[1]->opacity(), 254);
}

// Moves the held tool over an empty spot. The tool must follow, but no sound may start, the bar
// must stay at 0 and the tool must stay held.
TEST_F(VampireTest, AMoveOffEveryTargetOnlyMovesTheTool) {
    for (int stage : {9, 10, 11, 12, 13, 18}) {
        SCOPED_TRACE(stage);
        Launch();
        PlayUpTo(stage);
        ASSERT_FALSE(HasFatalFailure());
        zvtest::press(PickNode(stage)->position());
        eng::audio().clearHistory();
        for (int i = 0; i < 30; ++i) zvtest::move({700 + float(i % 3), 980});
        // The last of the 30 moves has i = 29, and 29 % 3 is 2, so the finger ends at x = 702.
        EXPECT_AT(PickNode(stage), 702, 980);
        EXPECT_TRUE(eng::audio().history().empty());
        EXPECT_FLOAT_EQ(v->RubProgress->percentage(), 0);
        EXPECT_EQ(v->ToolState, ReadyCode(stage) + 1);
    }
}

// Rubs 100 moves, lets go, waits for the tool to come back and rubs on. The second rub must need
// exactly the remaining moves, which shows that nothing was lost or added in between.
TEST_F(VampireTest, AReleaseHalfwayKeepsTheProgressForTheNextPick) {
    struct Row {
        int stage, held;
        // The progress lives in different places, so each row brings its own reader. Stages 10 and
        // 11 are read from the bar, scaled by 100 so that the cast to int keeps two decimals: 100
        // moves of 0.39 give about 3900.
        std::function<int(V&)> counter;
    };
    const Row rows[] = {
        {9, 15, [](V& v) { return int(v.CavitySprites[1]->opacity()); }},
        {10, 17, [](V& v) { return int(v.RubProgress->percentage() * 100); }},
        {11, 19, [](V& v) { return int(v.RubProgress->percentage() * 100); }},
        {12, 21, [](V& v) { return int(v.CutFangSprites[1]->opacity()); }},
        {13, 23, [](V& v) { return int(v.ShapedFangSprites[1]->opacity()); }},
        {18, 31, [](V& v) { return int(v.RightEarBox->opacity()); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("stage " + std::to_string(r.stage));
        Launch();
        PlayUpTo(r.stage);
        ASSERT_FALSE(HasFatalFailure());
        zvtest::press(PickNode(r.stage)->position());
        RubUntil(workingFinger(*v, r.stage), r.held, 100);
        const int counter = r.counter(*v);
        const float bar = v->RubProgress->percentage();
        // The id is kept before the release, so the check asks about the very sound that was
        // playing while the tool rubbed.
        const int loop = v->LoopSoundId;
        zvtest::release({700, 980});
        EXPECT_FALSE(eng::audio().isPlaying(loop)) << "the tool's sound stops";
        EXPECT_TRUE(v->ProgressPanel->isVisible());
        if (r.stage == 11) {
            EXPECT_FALSE(v->ShowerParticle->isVisible());
        }
        // The counter and the bar are read again only after the tool is back, so a reset on the
        // way home would show as well.
        WaitReady(r.held - 1);
        EXPECT_EQ(r.counter(*v), counter);
        EXPECT_FLOAT_EQ(v->RubProgress->percentage(), bar);
        zvtest::press(PickNode(r.stage)->position());
        const int more = RubUntil(workingFinger(*v, r.stage), r.held, 400);
        // What is left is the full count less the 100 moves already made: 144 for stages 10 and
        // 11, 145 for stage 18 and 146 for the others. The cap of 400 is well above that.
        EXPECT_EQ(more, (r.stage == 10 || r.stage == 11 ? 244 : r.stage == 18 ? 245 : 246) - 100);
    }
}

// Moves must not add another endless animation to the tool each time they work. The number of
// running actions is compared after 10 moves and again after 200 more.
TEST_F(VampireTest, TheToolsEndlessFramesDoNotPileUpWithTheMoves) {
    struct Row {
        int stage, held;
    };
    const Row rows[] = {
        {9, 15},
        {10, 17},
        {12, 21},
        {13, 23},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("stage " + std::to_string(r.stage));
        Launch();
        PlayUpTo(r.stage);
        ASSERT_FALSE(HasFatalFailure());
        eng::Sprite* tool = PickNode(r.stage);
        zvtest::press(tool->position());
        RubUntil(workingFinger(*v, r.stage), r.held, 10);
        zvtest::frames(1);
        const int early = tool->runningActionCount();
        EXPECT_EQ(early, 1);
        // In total 210 moves are made, fewer than the 244 or 246 that finish the first target, so
        // the tool is still held and working when the actions are counted again.
        RubUntil(workingFinger(*v, r.stage), r.held, 200);
        zvtest::frames(1);
        EXPECT_EQ(tool->runningActionCount(), early);
        // The frames still turn: the tool shows its second image some of the time.
        bool second = false;
        // Half a second is sampled frame by frame. The second image is known by the "_2_" in its
        // texture name, and one hit is enough because the flag is only ever or-ed.
        for (int f = 0; f < 30; ++f) {
            zvtest::frames(1);
            second |= tool->texture().find("_2_") != std::string::npos;
        }
        EXPECT_TRUE(second);
    }
}

// Follows the close-up from its opening in stage 9 to its closing after stage 13, checking what is
// visible and which pictures are shown at each change of stage.
TEST_F(VampireTest, StagesNineToThirteenOpenAndCloseTheMouth) {
    PlayUpTo(9);
    for (eng::Sprite* s : {v->TeethScreen, v->TeethRow, v->UpperLip, v->LowerLip}) EXPECT_TRUE(s->isVisible());
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(v->CavitySprites[k]->opacity(), 255);
        EXPECT_TRUE(v->CavityArrows[k]->isVisible());
    }
    zvtest::press(v->Handpiece->position());
    EXPECT_TRUE(v->ProgressPanel->isVisible());
    // 400 is only a cap: the cavity is finished after 246 moves, and the rubbing stops there.
    RubUntil(fingerFor(v->CavitySprites[1]->position()), 15, 400);
    EXPECT_EQ(v->CavitySprites[1]->opacity(), 0);
    EXPECT_FALSE(v->CavityArrows[1]->isVisible());
    EXPECT_EQ(v->HitCount, 1);
    // The tool is ready again after 36 frames, 0.6 s. Checking at 35 and at 36 pins the delay to
    // the frame.
    zvtest::frames(35);
    EXPECT_EQ(v->ToolState, 1000);
    zvtest::frames(1);
    EXPECT_EQ(v->ToolState, 14);
    EXPECT_FALSE(v->HintHand->isVisible());
    zvtest::release({0, 0});
    for (int s = 9; s <= 11; ++s) {
        if (s > 9) WaitReady(ReadyCode(s));
        PlayStage(s);
        if (s == 9) break;
    }
    WaitReady(16);
    // The fang arrows belong to the cutting of stage 12 and must stay hidden through the cleaning
    // before it.
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(v->FangArrows[k]->isVisible());
    PlayStage(10);
    WaitReady(18);
    PlayStage(11);
    EXPECT_EQ(v->TeethRow->texture(), "Clean_teeth_dorvu.png");
    EXPECT_EQ(v->FangSprites[3]->texture(), "Clean_teeth_3_dorvu.png");
    WaitReady(20);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(v->FangArrows[k]->isVisible());
    PlayStage(12);
    // When the cutting ends the fade is complete on all four fangs, although the rubbing takes
    // fewer than 255 moves; the finish has to set the end values.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(v->CutFangSprites[k]->opacity(), 255);
        EXPECT_EQ(v->FangSprites[k]->opacity(), 0);
    }
    WaitReady(22);
    PlayStage(13);
    EXPECT_EQ(v->HitCount, 1000);
    // The close-up closes exactly 60 frames, 1 s, after the last fang. The next stage is ready 30
    // frames later, at 1.5 s.
    zvtest::frames(59);
    EXPECT_TRUE(v->TeethScreen->isVisible());
    zvtest::frames(1);
    for (eng::Sprite* s : {v->TeethScreen, v->TeethRow, v->UpperLip, v->LowerLip, v->FangSprites[2], v->CutFangSprites[2],
                           v->ShapedFangSprites[2]})
        EXPECT_FALSE(s->isVisible());
    zvtest::frames(30);
    EXPECT_EQ(v->ToolState, 24);
    EXPECT_TRUE(v->VampireSkeleton->isVisible());
    EXPECT_FLOAT_EQ(slot(v->VampireSkeleton, "clean_Mouth"), 1);
    // The bar is shared by the rubbing stages, so it has to be back at 0 before the next one,
    // stage 18, uses it.
    EXPECT_FLOAT_EQ(v->RubProgress->percentage(), 0);
}

// Brings the camera to the face, then takes the front and the side photo. While ToolState is 1000
// a sequence is running and taps on the shutter must do nothing.
TEST_F(VampireTest, StagesFourteenToSixteenTakeTheTwoPhotos) {
    PlayUpTo(14);
    zvtest::press(v->CameraThumb->position());
    EXPECT_AT(v->FingerCollider, 377, 500);
    EXPECT_FLOAT_EQ(v->FingerCollider->scale(), 1);
    zvtest::move({600, 800});   // held away from the face it only moves
    EXPECT_EQ(v->ToolState, 25);
    EXPECT_AT(v->CameraThumb, 600, 800);
    // This is the point where the press placed the finger collider, so this move reaches the face
    // and starts the photo view.
    zvtest::move({377, 500});
    EXPECT_EQ(v->ToolState, 1000);
    zvtest::frames(1);
    EXPECT_FALSE(v->CameraThumb->isVisible());
    EXPECT_FALSE(v->VampireSkeleton->isVisible());
    EXPECT_TRUE(v->FrontView->isVisible());
    EXPECT_TRUE(v->ShutterButton->isVisible());
    zvtest::tap({373, 67});   // during the photo sequence: nothing
    EXPECT_EQ(v->ToolState, 1000);
    // With the frame above this makes 120 frames, 2 s, when the clean front picture and the focus
    // frame are there. The shutter works 36 frames later.
    zvtest::frames(119);
    EXPECT_EQ(v->FrontView->texture(), "Vampire_front_view_clean_dorvu.png");
    EXPECT_TRUE(v->FocusFrame->isVisible());
    zvtest::frames(36);
    EXPECT_EQ(v->ToolState, 26);
    eng::audio().clearHistory();
    zvtest::tap({373, 67});
    EXPECT_EQ(PlayedFiles(), (std::vector<std::string>{"touch_.mp3", "CameraShutter.mp3"}));
    EXPECT_TRUE(v->CameraFlashParticle->isActive());
    // A second tap right after the first must not take another photo, so the shutter sound is
    // still counted once.
    zvtest::tap({373, 67});
    EXPECT_EQ(CountPlayed("CameraShutter.mp3"), 1);
    // The side view comes up blurred 1 s after the photo, is clean 90 frames later and can be
    // taken after 36 more, which is 186 frames or 3.1 s in all.
    zvtest::frames(60);
    EXPECT_FALSE(v->FocusFrame->isVisible());
    EXPECT_EQ(v->FrontView->texture(), "Vampire_side_view_blur_dorvu.png");
    zvtest::frames(90);
    EXPECT_EQ(v->FrontView->texture(), "Vampire_side_view_clean_dorvu.png");
    zvtest::frames(35);
    EXPECT_EQ(v->ToolState, 1000);
    zvtest::frames(1);
    EXPECT_EQ(v->ToolState, 27);
    zvtest::tap({373, 67});
    EXPECT_EQ(v->ToolState, 1000);
    zvtest::frames(47);
    EXPECT_TRUE(v->FrontView->isVisible());
    EXPECT_EQ(v->WhiteFlash->opacity(), 0);
    zvtest::frames(1);   // 0.8 s: the photo view closes as the flash is due
    for (eng::Sprite* s : {v->ShutterButton, v->FrontView, v->CameraFrame, v->FocusFrame}) EXPECT_FALSE(s->isVisible());
    zvtest::frames(12 + 30);   // 1.5 s: white
    EXPECT_EQ(v->WhiteFlash->opacity(), 255);
    WaitReady(28);
    EXPECT_TRUE(v->VampireSkeleton->isVisible());
}

// Each ear can be cut once, in either case by a single move over its box. The right ear goes with
// the slot Blood_2 and the left with Blood_1.
TEST_F(VampireTest, StageSeventeenCutsEachEarOnce) {
    PlayUpTo(17);
    zvtest::press(v->Scalpel->position());
    EXPECT_FALSE(v->ProgressPanel->isVisible());
    eng::audio().clearHistory();
    zvtest::move({389, 700});   // over both ears' boxes only in x between them: nothing
    EXPECT_EQ(v->ToolState, 29);
    zvtest::move(v->RightEarBox->position());
    EXPECT_EQ(v->ToolState, 1000);
    // The cut takes one step off the opacity of the ear's box. Stage 18 later uses the same
    // opacity as its rubbing counter.
    EXPECT_EQ(v->RightEarBox->opacity(), 254);
    EXPECT_EQ(v->LeftEarBox->opacity(), 255);
    EXPECT_EQ(PlayedFiles(), std::vector<std::string>{"ZQ_cut.mp3"});
    zvtest::release({0, 0});
    zvtest::frames(30);
    EXPECT_AT(v->Scalpel, 473, 484);
    EXPECT_FLOAT_EQ(slot(v->VampireSkeleton, "V_Right_ear"), 0);
    EXPECT_FLOAT_EQ(slot(v->VampireSkeleton, "Blood_2"), 1);
    zvtest::frames(30);
    EXPECT_AT(v->Scalpel, 660, 262);
    // 30 + 30 + 11 + 1 frames make 72, the 1.2 s until the scalpel can be picked again.
    zvtest::frames(11);
    EXPECT_EQ(v->ToolState, 1000);
    zvtest::frames(1);   // 1.2 s
    EXPECT_EQ(v->ToolState, 28);
    zvtest::press(v->Scalpel->position());
    zvtest::move(v->RightEarBox->position());   // a cut ear: nothing
    EXPECT_EQ(v->ToolState, 29);
    EXPECT_EQ(v->HitCount, 1);
    zvtest::move(v->LeftEarBox->position());
    // The last cut turns HitCount from 1 straight to 1000, the mark of a finished stage, and not
    // to 2.
    EXPECT_EQ(v->HitCount, 1000);
    zvtest::frames(30);
    EXPECT_FLOAT_EQ(slot(v->VampireSkeleton, "V_Left_ear"), 0);
    EXPECT_FLOAT_EQ(slot(v->VampireSkeleton, "Blood_1"), 1);
    // After the second ear the next stage is ready at 60 frames, 1 s, sooner than the 72 frames
    // between the two cuts.
    zvtest::frames(29);
    EXPECT_EQ(v->ToolState, 1000);
    zvtest::frames(1);
    EXPECT_EQ(v->ToolState, 30);
}

TEST_F(VampireTest, StageEighteenWipesTheBloodAndEndsUnderAFlash) {
    PlayUpTo(18);
    zvtest::press(v->Cotton->position());
    EXPECT_TRUE(v->ProgressPanel->isVisible());
    RubUntil(v->RightEarBox->position(), 31, 400);
    EXPECT_EQ(v->RightEarBox->opacity(), 0);
    EXPECT_FLOAT_EQ(slot(v->VampireSkeleton, "Blood_2"), 0);
    EXPECT_FALSE(eng::audio().isFilePlaying("QJ_cotton_rub.mp3"));
    // The cotton shows its first picture again 30 frames after the ear is clean and is ready after
    // 36.
    zvtest::frames(30);
    EXPECT_EQ(v->Cotton->texture(), "Cotton_1_dorvu.png");
    zvtest::frames(6);
    EXPECT_EQ(v->ToolState, 30);
    zvtest::release({0, 0});
    zvtest::press(v->Cotton->position());
    RubUntil(v->LeftEarBox->position(), 31, 400);
    EXPECT_FLOAT_EQ(slot(v->VampireSkeleton, "Blood_1"), 0);
    EXPECT_FLOAT_EQ(v->RubProgress->percentage(), 100);
    EXPECT_FALSE(v->ProgressPanel->isVisible());
    zvtest::frames(54);   // 0.9 s: the flash fades in from 0.7 s after its start at 0.5 s
    EXPECT_GT(v->WhiteFlash->opacity(), 0);
    zvtest::frames(35);
    EXPECT_TRUE(v->VampireSkeleton->isVisible());
    zvtest::frames(1);   // 1.5 s
    EXPECT_FALSE(v->VampireSkeleton->isVisible());
    EXPECT_EQ(v->ToolState, 32);
    EXPECT_TRUE(v->TeethScreen->isVisible());
    // The node of the teeth close-up is used again as the background for making the ears, so only
    // its texture tells the two apart.
    EXPECT_EQ(v->TeethScreen->texture(), "Ear_making_BG_dorvu.png");
}

TEST_F(VampireTest, ACottonThatRestsThenWipesOnKeepsOneRubLoop) {
    PlayUpTo(18);
    zvtest::press(v->Cotton->position());
    const Vec2 ear = v->RightEarBox->position();
    for (int i = 0; i < 20; ++i) zvtest::move(ear + Vec2{i % 2 ? 1.f : -1.f, 0});
    EXPECT_EQ(eng::audio().playingCount("QJ_cotton_rub.mp3"), 1);
    zvtest::seconds(1.0);   // the cotton rests: the gate runs out
    EXPECT_EQ(v->Cotton->texture(), "Cotton_2_dorvu.png");
    for (int i = 0; i < 20; ++i) zvtest::move(ear + Vec2{i % 2 ? 1.f : -1.f, 0});
    // Two starts in the history but only one sound playing: the loop from before the rest must be
    // stopped when the new one starts, or the two would overlap.
    EXPECT_EQ(CountPlayed("QJ_cotton_rub.mp3"), 2);
    EXPECT_EQ(eng::audio().playingCount("QJ_cotton_rub.mp3"), 1);
    zvtest::seconds(1.0);
    for (int i = 0; i < 20; ++i) zvtest::move(ear + Vec2{i % 2 ? 1.f : -1.f, 0});
    EXPECT_EQ(eng::audio().playingCount("QJ_cotton_rub.mp3"), 1);
    zvtest::release({0, 0});   // a release stops it
    EXPECT_EQ(eng::audio().playingCount("QJ_cotton_rub.mp3"), 0);
    WaitReady(30);
    zvtest::press(v->Cotton->position());
    // The 60 moves made above still count, so the ear needs only 185 more of its 245.
    RubUntil(ear, 31, 400);   // and so does the clean ear
    EXPECT_EQ(eng::audio().playingCount("QJ_cotton_rub.mp3"), 0);
}

// The bar is widened to double, the step added, and the sum stored back in float: after every
// working move it holds exactly that value, not a float-only running sum.
TEST_F(VampireTest, TheBarAddsEachStepInDoubleAndStoresItInFloat) {
    struct Row {
        int stage, held;
        double step;
        int moves;   // working moves checked, all on the first target
    };
    const Row rows[] = {
        {9, 15, 0.08162, 245}, {10, 17, 0.39, 243},    {11, 19, 0.39, 243},
        {12, 21, 0.1012, 245}, {13, 23, 0.102025, 245}, {18, 31, 0.2024, 244},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("stage " + std::to_string(r.stage));
        Launch();
        PlayUpTo(r.stage);
        ASSERT_FALSE(HasFatalFailure());
        zvtest::press(PickNode(r.stage)->position());
        ASSERT_EQ(v->ToolState, r.held);
        float expected = v->RubProgress->percentage();
        for (int i = 0; i < r.moves; ++i) {
            zvtest::move(workingFinger(*v, r.stage) + Vec2{i % 2 ? 1.f : -1.f, 0});
            // Repeats the bar's own arithmetic, so the comparison can be exact with no tolerance.
            // Adding a float step instead could round differently, and the error would grow over
            // some 240 moves.
            expected = static_cast<float>(static_cast<double>(expected) + r.step);
            ASSERT_EQ(v->RubProgress->percentage(), expected) << "move " << i + 1;
        }
        EXPECT_EQ(v->ToolState, r.held);
        // These two stages end by the bar and not by a target's opacity: the cleaning is done once
        // the bar reaches 95. After 243 steps of 0.39 it stands at 94.77, just below.
        if (r.stage == 10 || r.stage == 11) {
            // The 244th move brings the bar to about 95.16, and so ends the cleaning.
            EXPECT_LT(expected, 95.0f);
            const float last = static_cast<float>(static_cast<double>(expected) + r.step);
            EXPECT_GE(last, 95.0f);
            EXPECT_NEAR(last, 95.16f, 0.005f);
            // The finishing move shows 100 and not the 95.16 worked out above, because the end of
            // the cleaning fills the bar.
            zvtest::move(workingFinger(*v, r.stage));
            EXPECT_EQ(v->ToolState, 1000);
            EXPECT_EQ(v->RubProgress->percentage(), 100.0f);
        }
    }
}
