// Level 7 stages 2 to 8: the coffin, the calming injection, the eyes, the hair gel and the comb.
// Times count from the move event that hits the target.
#include <functional>

#include "levels_vampire/vampire_fixture.h"

using eng::Vec2;
using V = Vampire_Ghost_View;

namespace {

// Reads the alpha of a slot's colour, where 0 is hidden and 1 is shown. The name must exist in the
// skeleton, because the result of the lookup is used directly.
float slot(eng::SkeletonNode* s, const char* name) { return s->findSlot(name)->color.a; }

}  // namespace

// The pattern of the tool stages: pressing the tool puts a collider on its target, the move that
// reaches the collider sets ToolState to 1000, and a timed sequence then runs by itself until it
// opens the next stage.
TEST_F(VampireTest, StageTwoTheHammerBreaksTheLockAndTheChains) {
    PlayUpTo(2);
    zvtest::press(v->HammerThumb->position());
    // The press itself moves the collider here from its set-up place at (523, 563). Until the tool
    // is taken up, the target is not in position.
    EXPECT_AT(v->FingerCollider, 356, 347);
    EXPECT_FLOAT_EQ(v->FingerCollider->scale(), 2);
    zvtest::move({356, 347});
    EXPECT_EQ(v->ToolState, 1000);
    zvtest::release({356, 347});
    // Letting go after a hit must not count as a missed drop, which would send the hammer home in
    // the middle of its own sequence.
    EXPECT_EQ(CountPlayed("ToolsBack.mp3"), 0);
    // Paired times pin an event down: no blow has sounded at 1.69 s and one has at 1.7 s, so a
    // shift of a few frames either way fails.
    PlayTimeline({
        {1.0, "the jump lands", [](V& v) { EXPECT_AT(v.HammerThumb, 478, 455); }},
        {1.69, "before the blow", [](V&) { EXPECT_EQ(CountPlayed("hammer.mp3"), 0); }},
        {1.7, "the blow", [](V&) { EXPECT_EQ(CountPlayed("hammer.mp3"), 1); }},
        {2.0, "the lock breaks", [](V& v) {
             // The breaking animation starts while the lock slots are still opaque. They are
             // cleared half a second later; clearing them here would leave nothing to see
             // breaking.
             EXPECT_EQ(v.CoffinSkeleton->animation(0), "broken_lock");
             ASSERT_NE(v.StepBurstParticle, nullptr);
             EXPECT_AT(v.StepBurstParticle, 384, 512);
             EXPECT_FLOAT_EQ(slot(v.CoffinSkeleton, "Lock_1"), 1);
         }},
        {2.5, "chains off, stage 3", [](V& v) {
             for (const char* s : {"Chain_1", "Chain_2", "Lock_1", "Lock_2"}) EXPECT_FLOAT_EQ(slot(v.CoffinSkeleton, s), 0) << s;
             EXPECT_FLOAT_EQ(slot(v.CoffinSkeleton, "Dhakkan"), 1);
             // Stage three opens while the hammer is still on its way out. It reaches x 1478,
             // which is 478 plus 1000, a full second later, so the player does not wait for it.
             EXPECT_EQ(v.ToolState, 3);
             EXPECT_EQ(v.TouchLock, 0);
         }},
        {3.5, "the hammer has left", [](V& v) { EXPECT_AT(v.HammerThumb, 1478, 455); }},
    });
}

TEST_F(VampireTest, StageThreeTheLidTapSilencesTheVoiceAndAngersTheVampire) {
    const int voice = GhostGirlSD;
    // Taps on the lid before its stage change nothing.
    for (double t : {1.0, 5.5}) {
        // The times are absolute, so the time already passed is taken off first. The second wait
        // therefore ends at 5.5 s however long the first tap took.
        zvtest::seconds(t - eng::director().seconds());
        zvtest::tap({384, 512});
        EXPECT_EQ(common7, 0);
        EXPECT_TRUE(eng::audio().isPlaying(voice));
    }
    PlayUpTo(3);
    EXPECT_EQ(v->ToolState, 3);
    // Clearing the history after the lead-in makes the list below hold just the sounds of this
    // tap, in order.
    eng::audio().clearHistory();
    // The point is well off the lid box's centre at (384, 512). It still hits, since the box is
    // scaled by 7; the next test taps the centre.
    zvtest::tap({429, 595});
    EXPECT_EQ(v->ToolState, 1000);
    EXPECT_EQ(v->TouchLock, 1);
    EXPECT_FALSE(v->HintHand->isVisible());
    EXPECT_FALSE(eng::audio().isPlaying(voice));
    EXPECT_EQ(common7, 1);
    EXPECT_EQ(eng::audio().fileOf(v->LoopSoundId), "Vampire Angry.mp3");
    EXPECT_TRUE(eng::audio().isLooping(v->LoopSoundId));
    EXPECT_EQ(PlayedFiles(), (std::vector<std::string>{"touch_.mp3", "Vampire Angry.mp3"}));
    EXPECT_FLOAT_EQ(slot(v->CoffinSkeleton, "Dhakkan"), 0);
    EXPECT_EQ(v->CoffinSkeleton->animation(0), "ghost_anim");
    // A second tap does nothing.
    zvtest::tap({429, 595});
    EXPECT_EQ(CountPlayed("Vampire Angry.mp3"), 1);
    // Counted from the end of the second tap: 35 frames still show 1000 and the next one shows 4.
    // The ignored tap must not restart or shorten the wait.
    zvtest::frames(35);
    EXPECT_EQ(v->ToolState, 1000);
    zvtest::frames(1);
    EXPECT_EQ(v->ToolState, 4);
}

// With common7 already 1 the level starts no voice of its own, but GhostGirlSD can still hold a
// sound from before. The lid must stop whatever that id names, not only a voice this scene
// started.
TEST_F(VampireTest, StageThreeWithTheVoiceAlreadySilencedStillStopsItsIdAndLoops) {
    zvtest::freshLaunch();
    LEVEL_NO = 7;
    common7 = 1;
    GhostGirlSD = eng::audio().play("horror_coffin.mp3", true, 1.0f);   // left over from an earlier visit
    const int leftover = GhostGirlSD;
    scene = zvtest::show(V::createScene());
    // The fixture's scene and v still refer to the level from before the new launch. Both are
    // replaced, because PlayUpTo is given only a stage number and works on the fixture's level.
    v = dynamic_cast<V*>(scene->children().front());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(eng::audio().playingCount("horror_coffin.mp3"), 1);   // no new voice
    PlayUpTo(3);
    zvtest::tap({384, 512});
    EXPECT_FALSE(eng::audio().isPlaying(leftover));
    EXPECT_TRUE(eng::audio().isFilePlaying("Vampire Angry.mp3"));
}

TEST_F(VampireTest, StageFourTheCrossCalmsTheCoffinUnderAWhiteFlash) {
    PlayUpTo(4);
    // The id is copied now because LoopSoundId is shared by the looping sounds of several stages;
    // the comb uses it later. The lambdas capture this copy and so keep asking about the same
    // sound.
    const int angry = v->LoopSoundId;
    zvtest::press(v->CrossThumb->position());
    EXPECT_FLOAT_EQ(v->FingerCollider->scaleX(), 4);
    EXPECT_FLOAT_EQ(v->FingerCollider->scaleY(), 16);
    EXPECT_AT(v->FingerCollider, 371, 487);
    // The touch is 187 below the collider's centre and still hits, thanks to the vertical scale of
    // 16. The cross then snaps to (371, 487) instead of staying under the finger.
    zvtest::move({371, 300});
    EXPECT_EQ(v->ToolState, 1000);
    EXPECT_AT(v->CrossThumb, 371, 487);
    PlayTimeline({
        {3.99, "still angry", [=](V& v) {
             EXPECT_TRUE(eng::audio().isPlaying(angry));
             EXPECT_EQ(v.CoffinSkeleton->animation(0), "ghost_anim");
         }},
        {4.0, "calm", [=](V& v) {
             EXPECT_FALSE(eng::audio().isPlaying(angry));
             EXPECT_EQ(v.CoffinSkeleton->animation(0), "normal_ghost");
             EXPECT_AT(v.StepBurstParticle, 384, 512);
         }},
        {4.99, "graveyard", [](V& v) { EXPECT_TRUE(v.GraveyardBackground->isVisible()); }},
        {5.0, "the room", [](V& v) {
             // The coffin scene goes first, with the flash still clear, so the empty room shows
             // for a moment. Only then does the screen turn white, fully so by 5.7 s, and the
             // vampire appears under it at 6.0 s.
             EXPECT_FALSE(v.GraveyardBackground->isVisible());
             EXPECT_FALSE(v.CoffinSkeleton->isVisible());
             EXPECT_EQ(v.WhiteFlash->opacity(), 0);
         }},
        {5.7, "white", [](V& v) { EXPECT_EQ(v.WhiteFlash->opacity(), 255); }},
        {5.99, "stage 5 not yet", [](V& v) {
             EXPECT_EQ(v.WhiteFlash->opacity(), 255);
             EXPECT_EQ(v.ToolState, 1000);
         }},
        {6.0, "stage 5", [](V& v) {
             // From stage five on, the ready state is twice the stage number less 4: 6 here, then
             // 8, 10, 12 and 14. The odd value after it means the tool is in the hand, as with 9
             // for the dropper.
             EXPECT_EQ(v.ToolState, 6);
             EXPECT_TRUE(v.VampireSkeleton->isVisible());
             EXPECT_EQ(v.VampireSkeleton->animation(0), "ghost2");
             EXPECT_TRUE(v.InjectionIndicator->isVisible());
             EXPECT_AT(v.CrossThumb, 1579, 85);
         }},
        {6.5, "flash gone", [](V& v) { EXPECT_EQ(v.WhiteFlash->opacity(), 0); }},
    });
}

TEST_F(VampireTest, StageFiveTheSyringeCalmsTheVampire) {
    PlayUpTo(5);
    zvtest::press(v->InjectionThumb->position());
    EXPECT_FALSE(v->InjectionThumb->isVisible());
    EXPECT_TRUE(v->InjectionSyringe->isVisible());
    // This stage aims at InjectionBox and not at the finger collider. The press moves the box here
    // from (491, 510).
    EXPECT_AT(v->InjectionBox, 589, 507);
    eng::audio().clearHistory();
    zvtest::move({589, 507});
    EXPECT_EQ(v->ToolState, 1000);
    EXPECT_AT(v->InjectionSyringe, 593, 633);
    EXPECT_EQ(PlayedFiles(), std::vector<std::string>{"syringe_injects.mp3"});
    // The five pictures change every 0.3 s, and each check comes 0.01 s after a change: picture 2
    // at 0.31 and picture 5 at 1.21, as 4 times 0.3 is 1.2.
    PlayTimeline({
        {0.01, "frame 1", [](V& v) { EXPECT_EQ(v.InjectionSyringe->texture(), "V_injection_use_1_dorvu.png"); }},
        {0.31, "frame 2", [](V& v) { EXPECT_EQ(v.InjectionSyringe->texture(), "V_injection_use_2_dorvu.png"); }},
        {1.21, "frame 5", [](V& v) { EXPECT_EQ(v.InjectionSyringe->texture(), "V_injection_use_5_dorvu.png"); }},
        {2.99, "not yet", [](V& v) { EXPECT_TRUE(v.InjectionIndicator->isVisible()); }},
        {3.0, "calm vampire, stage 6", [](V& v) {
             EXPECT_FALSE(v.InjectionIndicator->isVisible());
             EXPECT_EQ(v.VampireSkeleton->animation(0), "normal");
             EXPECT_AT(v.StepBurstParticle, 593, 633);
             EXPECT_EQ(v.ToolState, 8);
             EXPECT_AT(v.InjectionSyringe, 1593, 633);
         }},
    });
    EXPECT_EQ(v->ToolAnimation[V::VInjection].size(), 5u);
}

// HitCount counts the treated eyes, and a box's opacity remembers which they are: 255 is
// untreated, 254 treated. The boxes are invisible, so this mark never shows on screen.
TEST_F(VampireTest, StageSixTreatsEachEyeOnceAndLeavesOnlyAfterBoth) {
    enum class Play { TwoMoves, OneMove, DropOnTreatedEye, ReleaseBetween };
    for (Play play : {Play::TwoMoves, Play::OneMove, Play::DropOnTreatedEye, Play::ReleaseBetween}) {
        SCOPED_TRACE(static_cast<int>(play));
        Launch();
        PlayUpTo(6);
        // A failed ASSERT inside a helper only leaves that helper. Without this line the test
        // would go on from a stage that was never reached.
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(v->EyeBox[1]->opacity(), 255);
        EXPECT_EQ(v->EyeBox[2]->opacity(), 255);
        eng::audio().clearHistory();
        // The point (389, 672) is exactly midway between the boxes at (339, 674) and (439, 670),
        // so the dropper touches both at once.
        if (play == Play::OneMove) {
            // One move over both boxes treats both, eye 1 first.
            DragTo(v->EyeDropper, {389, 672});
            EXPECT_EQ(v->HitCount, 2);
            EXPECT_EQ(v->EyeBox[1]->opacity(), 254);
            EXPECT_EQ(v->EyeBox[2]->opacity(), 254);
            bool eight = false;
            // The loop steps one frame at a time so that even a single frame in state 8 is caught.
            // The first eye would rearm the dropper at 2.5 s, frame 150, which must not happen
            // once both eyes are done; state 10 comes at frame 240.
            for (int f = 1; f <= 300; ++f) {
                zvtest::frames(1);
                eight |= v->ToolState == 8;
                if (f == 60) {
                    EXPECT_EQ(CountPlayed("drop.mp3"), 2);
                }
                if (f == 90) {
                    // The landing sound may be any of ten files, so the counts are added up: two
                    // drops must give two sounds, whichever they are.
                    EXPECT_EQ(CountPlayed("magical_sound_1.mp3") + CountPlayed("magical_sound_2.mp3") +
                                  CountPlayed("magical_sound_3.mp3") + CountPlayed("magical_sound_4.mp3") +
                                  CountPlayed("magical_sound_5.mp3") + CountPlayed("magical_sound_6.mp3") +
                                  CountPlayed("magical_sound_7.mp3") + CountPlayed("magical_sound_8.mp3") +
                                  CountPlayed("magical_sound_9.mp3") + CountPlayed("magical_sound_10.mp3"),
                              2);
                    EXPECT_FLOAT_EQ(slot(v->VampireSkeleton, "c_left_Eyeball"), 1);
                    EXPECT_FLOAT_EQ(slot(v->VampireSkeleton, "c_right_eyeball"), 1);
                }
                if (f == 156) zvtest::tap(v->EyeDropper->position());   // the dropper on its way out
                if (f == 239) {
                    EXPECT_EQ(v->ToolState, 1000);
                }
                if (f == 240) {
                    EXPECT_EQ(v->ToolState, 10);
                }
            }
            EXPECT_FALSE(eight) << "the first eye's rearm came back after both eyes";
            EXPECT_EQ(v->ToolState, 10);
            EXPECT_EQ(v->HitCount, 1000);
            continue;
        }
        DragTo(v->EyeDropper, v->EyeBox[1]->position());
        EXPECT_EQ(v->HitCount, 1);
        EXPECT_EQ(v->ToolState, 1000);
        EXPECT_EQ(v->EyeBox[1]->opacity(), 254);
        // The steps of one eye add up to 150 frames: the drop sounds at 60, lands at 90, the
        // dropper is home at 132 and armed again at 150, with 60 frames to the second.
        zvtest::frames(59);
        EXPECT_EQ(CountPlayed("drop.mp3"), 0);
        zvtest::frames(1);
        EXPECT_EQ(CountPlayed("drop.mp3"), 1);
        zvtest::frames(30);   // 1.5 s: the drop lands
        EXPECT_AT(v->StepBurstParticle, 339, 674);
        EXPECT_FLOAT_EQ(slot(v->VampireSkeleton, "c_left_Eyeball"), 1);
        EXPECT_FLOAT_EQ(slot(v->VampireSkeleton, "red_Left_eyeball"), 0);
        EXPECT_FLOAT_EQ(slot(v->VampireSkeleton, "red_Right_eyeball"), 1);
        zvtest::frames(42);   // 2.2 s: the dropper is home
        EXPECT_AT(v->EyeDropper, 579, 100);
        zvtest::frames(18);   // 2.5 s: rearmed, with no hint
        EXPECT_EQ(v->ToolState, 8);
        EXPECT_EQ(v->TouchLock, 0);
        EXPECT_FALSE(v->HintHand->isVisible());
        if (play == Play::DropOnTreatedEye) {
            zvtest::press(v->EyeDropper->position());
            zvtest::move(v->EyeBox[1]->position());
            // A treated eye does not end the drag. The state stays 9 and the dropper keeps
            // following the finger, so the same touch can go on to the other eye.
            EXPECT_EQ(v->ToolState, 9);
            EXPECT_EQ(v->HitCount, 1);
            EXPECT_AT(v->EyeDropper, 339, 674);
            zvtest::move(v->EyeBox[2]->position());
            EXPECT_EQ(v->HitCount, 2);
        } else if (play == Play::ReleaseBetween) {
            zvtest::press(v->EyeDropper->position());
            v->EyeBox[2]->setOpacity(100);   // any other opacity goes back to untreated
            // This point is away from both eyes, so the release is a miss. It resets the boxes but
            // must spare the 254 mark, or a treated eye could be counted again.
            zvtest::release({700, 900});
            EXPECT_EQ(v->EyeBox[1]->opacity(), 254);
            EXPECT_EQ(v->EyeBox[2]->opacity(), 255);
            WaitReady(8);
            DragTo(v->EyeDropper, v->EyeBox[1]->position(), false);
            EXPECT_EQ(v->ToolState, 9) << "a treated eye cannot be treated twice";
            zvtest::move(v->EyeBox[2]->position());
            EXPECT_EQ(v->HitCount, 2);
        } else {
            DragTo(v->EyeDropper, v->EyeBox[2]->position());
            EXPECT_EQ(v->HitCount, 2);
        }
        // Stage seven opens 240 frames, or 4 s, after the second eye is hit. That holds for each
        // way of getting there, including the single move above.
        zvtest::frames(239);
        EXPECT_EQ(v->ToolState, 1000);
        zvtest::frames(1);
        EXPECT_EQ(v->ToolState, 10);
        EXPECT_FLOAT_EQ(slot(v->VampireSkeleton, "c_right_eyeball"), 1);
        EXPECT_FLOAT_EQ(slot(v->VampireSkeleton, "red_Right_eyeball"), 0);
    }
}

TEST_F(VampireTest, StageSevenOnlyTheTubeCanGelTheHair) {
    PlayUpTo(7);
    // Saved before the press, as the thumb and the tube are separate nodes: the press swaps them,
    // and the drag must then move the tube alone.
    const Vec2 thumbAt = v->HairGelThumb->position();
    zvtest::press(thumbAt);
    EXPECT_FALSE(v->HairGelThumb->isVisible());
    EXPECT_TRUE(v->HairGelTube->isVisible());
    EXPECT_FLOAT_EQ(v->FingerCollider->scale(), 3);
    EXPECT_AT(v->FingerCollider, 389, 837);
    zvtest::move({389, 837});
    EXPECT_EQ(v->ToolState, 1000);
    EXPECT_AT(v->HairGelTube, 541, 836);
    EXPECT_AT(v->HairGelThumb, thumbAt.x, thumbAt.y);   // the hidden thumb did not move
    // The gel appears at 1.1 s together with its sound and the tube's second picture, and stage
    // eight opens exactly 2 s after that.
    PlayTimeline({
        {1.09, "squeezing", [](V& v) { EXPECT_FLOAT_EQ(slot(v.VampireSkeleton, "Hair_gel_cream"), 0); }},
        {1.1, "the gel", [](V& v) {
             EXPECT_EQ(CountPlayed("squeeze_cream.mp3"), 1);
             EXPECT_FLOAT_EQ(slot(v.VampireSkeleton, "Hair_gel_cream"), 1);
             EXPECT_AT(v.StepBurstParticle, 541, 836);
             EXPECT_EQ(v.HairGelTube->texture(), "Hair_gel_2_dorvu.png");
         }},
        {3.09, "not yet", [](V& v) { EXPECT_EQ(v.ToolState, 1000); }},
        {3.1, "stage 8", [](V& v) { EXPECT_EQ(v.ToolState, 12); }},
    });
}

TEST_F(VampireTest, StageEightTheCombRunsThroughTheHair) {
    PlayUpTo(8);
    zvtest::press(v->CombThumb->position());
    EXPECT_FLOAT_EQ(v->FingerCollider->scale(), 3);
    zvtest::move({389, 837});
    EXPECT_EQ(v->ToolState, 1000);
    EXPECT_FALSE(v->CombThumb->isVisible());
    EXPECT_TRUE(v->CombTool->isVisible());
    const int comb = v->LoopSoundId;
    EXPECT_EQ(eng::audio().fileOf(comb), "comb.mp3");
    EXPECT_TRUE(eng::audio().isLooping(comb));
    // The comb makes three legs of one second each, from (396, 822) through (435, 875) and (466,
    // 859) to (508, 848). The gel goes after the second leg, and the hair slots swap only after
    // the third.
    PlayTimeline({
        {1.0, "second leg", [](V& v) { EXPECT_AT(v.CombTool, 435, 875); }},
        {2.0, "gel combed in", [](V& v) {
             EXPECT_AT(v.CombTool, 466, 859);
             EXPECT_FLOAT_EQ(slot(v.VampireSkeleton, "Hair_gel_cream"), 0);
         }},
        {2.99, "still combing", [=](V& v) {
             EXPECT_TRUE(eng::audio().isPlaying(comb));
             EXPECT_FLOAT_EQ(slot(v.VampireSkeleton, "C_hair"), 0);
         }},
        {3.0, "clean hair", [=](V& v) {
             EXPECT_AT(v.CombTool, 508, 848);
             EXPECT_FALSE(eng::audio().isPlaying(comb));
             EXPECT_FLOAT_EQ(slot(v.VampireSkeleton, "C_hair"), 1);
             EXPECT_FLOAT_EQ(slot(v.VampireSkeleton, "dirty_hair"), 0);
             // The burst appears where the comb began its run, not at (508, 848) where it ends.
             EXPECT_AT(v.StepBurstParticle, 396, 822);
         }},
        {4.0, "the vampire gives way", [](V& v) { EXPECT_FALSE(v.VampireSkeleton->isVisible()); }},
        {4.7, "white", [](V& v) { EXPECT_EQ(v.WhiteFlash->opacity(), 255); }},
        {4.99, "not yet", [](V& v) { EXPECT_EQ(v.ToolState, 1000); }},
        {5.0, "stage 9", [](V& v) {
             // The teeth screen is in place at 5.0 s, after the flash has reached full white at
             // 4.7 s, so the change of scene happens out of sight.
             EXPECT_EQ(v.ToolState, 14);
             EXPECT_TRUE(v.TeethScreen->isVisible());
         }},
    });
}
