// Level 7 stages 19 to 25: the powders and the oil, the spoon's stirring, the pour that forms
// the new ears, the syringe, the face injection and the final view that nothing changes.
#include <functional>

#include "hud/coin_panal.h"
#include "levels_vampire/vampire_fixture.h"

using eng::Vec2;
using V = Vampire_Ghost_View;

// Both powder jars follow the same timeline, so one test drives them. A move over the bowl starts
// it, and from then on the jar runs by itself whatever the finger does.
TEST_F(VampireTest, ThePowdersDropOnTheFirstMoveOverTheBowl) {
    struct Row {
        int stage, held, next;
        // Members are named by pointer because the rows exist before the view is launched. They
        // are turned into sprites only after Launch, for the view of that row.
        V::NodeOf jar, powder;
    };
    for (const Row& r : {Row{19, 33, 34, &V::TPowderJar, &V::BowlTPowder}, Row{20, 35, 36, &V::VPowderJar, &V::BowlVPowder}}) {
        SCOPED_TRACE("stage " + std::to_string(r.stage));
        Launch();
        PlayUpTo(r.stage);
        ASSERT_FALSE(HasFatalFailure());
        eng::Sprite* jar = v->*r.jar;
        eng::Sprite* powder = v->*r.powder;
        zvtest::press(jar->position());
        zvtest::move({250, 700});   // anywhere else it only follows the finger
        EXPECT_EQ(v->ToolState, r.held);
        zvtest::move({430, 400});
        EXPECT_EQ(v->ToolState, 1000);
        zvtest::release({430, 400});
        // Letting go during the pouring must not send the jar back to its place, which the return
        // sound would give away.
        EXPECT_EQ(CountPlayed("ToolsBack.mp3"), 0);
        // Keeps the id of the pouring sound from the check at 0.8 s, so that the one at 2.0 s can
        // ask whether that same sound has stopped.
        int powderSound = 0;
        PlayTimeline({
            {0.5, "over the bowl", [&](V&) { EXPECT_AT(jar, 430, 423); }},
            {0.79, "no sound yet", [](V&) { EXPECT_FALSE(eng::audio().isFilePlaying("add_powder.mp3")); }},
            {0.8, "tipped, pouring", [&](V& v) {
                 EXPECT_FLOAT_EQ(jar->rotation(), 45);
                 EXPECT_EQ(eng::audio().fileOf(v.LoopSoundId), "add_powder.mp3");
                 powderSound = v.LoopSoundId;
             }},
            {1.0, "the powder starts", [&](V&) { EXPECT_FLOAT_EQ(powder->scale(), 0); }},
            {1.5, "halfway", [&](V&) { EXPECT_NEAR(powder->scale(), 0.5f, 0.02f); }},
            {2.0, "in the bowl", [&](V& v) {
                 // The powder grows from 0 at 1.0 s to full size at 2.0 s and is near one half
                 // midway. The sound has to end with it.
                 EXPECT_FLOAT_EQ(powder->scale(), 1);
                 EXPECT_FALSE(eng::audio().isPlaying(powderSound));
                 EXPECT_AT(v.StepBurstParticle, 606, 364);
             }},
            {2.59, "not yet", [](V& v) { EXPECT_EQ(v.ToolState, 1000); }},
            {2.6, "next stage", [&](V& v) { EXPECT_EQ(v.ToolState, r.next); }},
            {3.5, "the jar has left", [&](V&) {
                 EXPECT_FLOAT_EQ(jar->rotation(), 0);
                 // The jar leaves to the left by 1000: 430 - 1000 = -570. This goes on after the
                 // next stage is ready at 2.6 s.
                 EXPECT_AT(jar, -570, 423);
             }},
        });
    }
}

// Pressing the thumb swaps it for a larger bottle sprite, which then pours with two pictures. The
// next stage comes at 2.8 s, 0.2 s later than after a powder.
TEST_F(VampireTest, TheOilPoursWithItsOwnPicture) {
    PlayUpTo(21);
    zvtest::press(v->OilThumb->position());
    EXPECT_FALSE(v->OilThumb->isVisible());
    EXPECT_TRUE(v->OilBottle->isVisible());
    zvtest::move({430, 400});
    EXPECT_EQ(v->ToolState, 1000);
    PlayTimeline({
        {0.8, "tipped", [](V& v) {
             EXPECT_AT(v.OilBottle, 460, 443);
             EXPECT_FLOAT_EQ(v.OilBottle->rotation(), 25);
             EXPECT_EQ(eng::audio().fileOf(v.LoopSoundId), "liquid_pour_Short.mp3");
         }},
        {1.0, "pouring", [](V& v) { EXPECT_EQ(v.OilBottle->texture(), "Oil_use_2_dorvu.png"); }},
        {2.2, "upright picture", [](V& v) {
             // The upright picture, the full oil in the bowl and the burst are due together at 2.2
             // s.
             EXPECT_EQ(v.OilBottle->texture(), "Oil_use_1_dorvu.png");
             EXPECT_FLOAT_EQ(v.BowlOil->scale(), 1);
             EXPECT_AT(v.StepBurstParticle, 606, 364);
         }},
        {2.79, "not yet", [](V& v) { EXPECT_EQ(v.ToolState, 1000); }},
        {2.8, "the spoon", [](V& v) { EXPECT_EQ(v.ToolState, 38); }},
    });
}

// Over the bowl the spoon follows the finger only within limits, and moves that are held back
// still stir. Beyond the probe's reach it follows freely and does not stir.
TEST_F(VampireTest, TheSpoonIsKeptInsideItsStirringArea) {
    PlayUpTo(22);
    zvtest::press(v->SpoonThumb->position());
    EXPECT_FALSE(v->SpoonThumb->isVisible());
    EXPECT_TRUE(v->Spoon->isVisible());
    EXPECT_AT(v->FingerCollider, 591, 389);
    EXPECT_FLOAT_EQ(v->FingerCollider->scale(), 1);
    struct Row {
        Vec2 finger, spoon;
    };
    // A finger on or past a limit puts the spoon one unit inside or outside it: x of 704 or more
    // gives 703 and 540 or less gives 539; y of 409 or more gives 408 and 317 or less gives 316.
    // The half values show that a finger just within the limits is left alone.
    const Row rows[] = {
        {{720, 389}, {703, 389}},     {{704, 389}, {703, 389}},     {{703.5f, 389}, {703.5f, 389}},
        {{540, 389}, {539, 389}},     {{520, 389}, {539, 389}},     {{540.5f, 389}, {540.5f, 389}},
        {{591, 409}, {591, 408}},     {{591, 460}, {591, 408}},     {{591, 408.5f}, {591, 408.5f}},
        {{591, 317}, {591, 316}},     {{591, 300}, {591, 316}},     {{591, 317.5f}, {591, 317.5f}},
        {{720, 300}, {703, 316}},
    };
    int count = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.finger.x) + ", " + std::to_string(r.finger.y));
        zvtest::move(r.finger);
        EXPECT_AT(v->Spoon, r.spoon.x, r.spoon.y);
        EXPECT_EQ(v->Spoon->texture(), "Spoon_2_dorvu.png");
        // Raises the expected count along with the check. The macro evaluates its arguments once,
        // so it grows by exactly 2 for each row.
        EXPECT_EQ(v->MixCount, count += 2);
    }
    // Off the probe the spoon follows the finger and the count stays.
    zvtest::move({300, 800});
    // Far outside the limits and yet not pulled back, so the limits apply only while the finger is
    // over the bowl. The count stays at 26, from 13 rows.
    EXPECT_AT(v->Spoon, 300, 800);
    EXPECT_EQ(v->MixCount, count);
}

// Walks through the counts on both sides of each change of picture, then makes the finishing move
// and follows the spoon back to its place.
TEST_F(VampireTest, TheMixChangesItsLookByTheCountAndIsDoneOnTheFortyNinthMove) {
    PlayUpTo(22);
    zvtest::press(v->SpoonThumb->position());
    struct Look {
        int count;            // MixCount after the move
        const char* image;    // BowlMix's picture then, or null while it is hidden
    };
    // Pairs such as 8 and 10 or 32 and 34 enclose a change, so a threshold that shifts by one move
    // fails the test.
    const Look looks[] = {
        {2, nullptr}, {8, nullptr}, {10, "Bowl_mix_1_dorvu.png"}, {14, "Bowl_mix_1_dorvu.png"}, {32, "Bowl_mix_1_dorvu.png"},
        {34, "Bowl_mix_2_dorvu.png"}, {68, "Bowl_mix_2_dorvu.png"}, {70, "Bowl_mix_3_dorvu.png"}, {82, "Bowl_mix_3_dorvu.png"},
        {84, "Bowl_mix_4_dorvu.png"}, {88, "Bowl_mix_4_dorvu.png"}, {90, "Bowl_mix_5_dorvu.png"}, {96, "Bowl_mix_5_dorvu.png"},
    };
    int moves = 0;
    for (const Look& l : looks) {
        // Stirs on from the previous row, with x switching between 591 and 592, until the wanted
        // count is reached.
        while (v->MixCount < l.count) {
            zvtest::move({591 + float(moves % 2), 389});
            ++moves;
        }
        SCOPED_TRACE(l.count);
        // A move adds 2, so the last row, 96, is reached with 48 moves.
        EXPECT_EQ(moves, l.count / 2);
        EXPECT_EQ(v->BowlMix->isVisible(), l.image != nullptr);
        if (l.image) {
            EXPECT_EQ(v->BowlMix->texture(), l.image);
            EXPECT_FALSE(v->BowlTPowder->isVisible());
            EXPECT_FALSE(v->BowlOil->isVisible());
        } else {
            // Until the first mixed picture appears at 10, the separate ingredients are still the
            // ones seen in the bowl.
            EXPECT_TRUE(v->BowlVPowder->isVisible());
        }
        EXPECT_EQ(v->ToolState, 39);
    }
    // A release halfway keeps the count and the look (tested before the last moves).
    zvtest::move({591, 389});
    ++moves;
    EXPECT_EQ(moves, 49);
    EXPECT_EQ(v->ToolState, 1000);
    // The 49th move ends the stirring without adding its 2, so the count stays at 96.
    EXPECT_EQ(v->MixCount, 96);
    EXPECT_AT(v->StepBurstParticle, 606, 364);
    zvtest::release({591, 389});
    zvtest::frames(30);
    EXPECT_EQ(v->Spoon->texture(), "Spoon_1_dorvu.png");
    zvtest::frames(30);
    EXPECT_FALSE(v->Spoon->isVisible());
    EXPECT_TRUE(v->SpoonThumb->isVisible());
    // 30 + 30 + 89 + 1 frames make the 150 of 2.5 s. The spoon is already back as a thumb after
    // 60.
    zvtest::frames(89);
    EXPECT_EQ(v->ToolState, 1000);
    zvtest::frames(1);   // 2.5 s
    EXPECT_EQ(v->ToolState, 40);
}

// Twenty moves give a count of 40, which lies between 34 and 70 and so shows the second picture.
// Both must survive the release.
TEST_F(VampireTest, ReleasingTheSpoonKeepsTheCountAndTheLook) {
    PlayUpTo(22);
    zvtest::press(v->SpoonThumb->position());
    for (int i = 0; i < 20; ++i) zvtest::move({591 + float(i % 2), 389});
    EXPECT_EQ(v->MixCount, 40);
    zvtest::release({591, 389});
    EXPECT_EQ(v->Spoon->texture(), "Spoon_1_dorvu.png");
    WaitReady(38);
    EXPECT_EQ(v->MixCount, 40);
    EXPECT_EQ(v->BowlMix->texture(), "Bowl_mix_2_dorvu.png");
    zvtest::press(v->SpoonThumb->position());
    // 49 moves in all less the 20 made before the release leave 29.
    EXPECT_EQ(RubUntil({591, 389}, 39, 100), 29);
}

// One move over the target starts a timeline that runs without the finger: the bowl pours, the
// left ear forms, then the right, and the close-up closes for the syringe.
TEST_F(VampireTest, TheBowlPoursAndTheNewEarsForm) {
    PlayUpTo(23);
    zvtest::press(v->MixBowl->position());
    zvtest::move({601, 600});
    EXPECT_EQ(v->ToolState, 41);
    zvtest::move({450, 373});
    EXPECT_EQ(v->ToolState, 1000);
    PlayTimeline({
        {0.5, "over the pouring bowl", [](V& v) { EXPECT_AT(v.MixBowl, 307, 373); }},
        {1.0, "poured out", [](V& v) {
             // The pouring is shown by a sprite of its own, which takes the place of the mixing
             // bowl at 1.0 s.
             EXPECT_FALSE(v.MixBowl->isVisible());
             EXPECT_TRUE(v.PouringBowl->isVisible());
         }},
        {1.3, "the left ear", [](V& v) {
             EXPECT_TRUE(v.NewLeftEar->isVisible());
             EXPECT_FALSE(v.NewRightEar->isVisible());
         }},
        {2.0, "spread", [](V& v) { EXPECT_AT(v.PouringBowl, 416, 368); }},
        {2.1, "left ear done", [](V& v) {
             EXPECT_EQ(v.NewLeftEar->texture(), "Left_ear_4_dorvu.png");
             // The one burst particle serves both ears: it is at x = 166 for the left one and
             // moves to 281 when the right one is done.
             EXPECT_AT(v.StepBurstParticle, 166, 250);
         }},
        {2.5, "pouring bowl gone", [](V& v) { EXPECT_FALSE(v.PouringBowl->isVisible()); }},
        {3.0, "right ear done", [](V& v) {
             EXPECT_EQ(v.NewRightEar->texture(), "right_ear_4_dorvu.png");
             EXPECT_AT(v.StepBurstParticle, 281, 250);
         }},
        {3.59, "close-up still there", [](V& v) { EXPECT_TRUE(v.TeethScreen->isVisible()); }},
        {3.6, "the magic phase", [](V& v) {
             for (eng::Sprite* s : {v.TeethScreen, v.WoodenSheet, v.NewLeftEar, v.NewRightEar}) EXPECT_FALSE(s->isVisible());
             EXPECT_EQ(v.ToolState, 42);
             EXPECT_EQ(common17, 1);
             // The next stage is set while the flash is still clear. It turns white only by 4.3 s,
             // so ToolState 42 does not mean that the screen is at rest.
             EXPECT_EQ(v.WhiteFlash->opacity(), 0);
         }},
        {4.3, "white", [](V& v) { EXPECT_EQ(v.WhiteFlash->opacity(), 255); }},
        {4.6, "bowl gone", [](V& v) { EXPECT_AT(v.MixBowl, 1307, 373); }},
    });
}

// Filling swaps the empty syringe for one on the bottle, which steps through its pictures up to
// the fifth and then becomes the tool of stage 25.
TEST_F(VampireTest, StageTwentyFourFillsTheSyringe) {
    PlayUpTo(24);
    zvtest::press(v->EmptySyringe->position());
    EXPECT_FLOAT_EQ(v->EmptySyringe->rotation(), -90);
    zvtest::release({300, 800});   // a release turns it to 0, not back to 90
    EXPECT_FLOAT_EQ(v->EmptySyringe->rotation(), 0);
    WaitReady(42);
    zvtest::press(v->EmptySyringe->position());
    // Cleared after the press, so the list must hold the injection sound alone.
    eng::audio().clearHistory();
    zvtest::move({636, 251});
    EXPECT_EQ(v->ToolState, 1000);
    EXPECT_FALSE(v->EmptySyringe->isVisible());
    EXPECT_TRUE(v->BottleSyringe->isVisible());
    EXPECT_EQ(PlayedFiles(), std::vector<std::string>{"syringe_injects.mp3"});
    PlayTimeline({
        {0.21, "filling", [](V& v) { EXPECT_EQ(v.BottleSyringe->texture(), "Bottle_injection_2_dorvu.png"); }},
        {1.0, "full", [](V& v) {
             EXPECT_EQ(v.BottleSyringe->texture(), "Bottle_injection_5_dorvu.png");
             EXPECT_AT(v.StepBurstParticle, 634, 368);
         }},
        {1.59, "not yet", [](V& v) { EXPECT_EQ(v.ToolState, 1000); }},
        {1.6, "the face injection", [](V& v) {
             EXPECT_EQ(v.ToolState, 44);
             EXPECT_TRUE(v.InjectionIndicator->isVisible());
             // The indicator marks the point where stage 25 expects the syringe; the next test
             // moves its finger there.
             EXPECT_AT(v.InjectionIndicator, 458, 525);
         }},
    });
}

// The injection starts the finale, the vampire is exchanged for the man, and touches stay locked
// from then on. The second half tries many touches to show that this view is the end.
TEST_F(VampireTest, TheFaceInjectionEndsTheGameOnItsFinalView) {
    PlayUpTo(25);
    zvtest::press(v->BottleSyringe->position());
    EXPECT_FALSE(v->BottleSyringe->isVisible());
    EXPECT_TRUE(v->FaceSyringe->isVisible());
    zvtest::move({458, 525});
    EXPECT_EQ(v->ToolState, 1000);
    EXPECT_AT(v->FaceSyringe, 559, 640);
    eng::audio().clearHistory();
    PlayTimeline({
        {0.31, "injecting", [](V& v) { EXPECT_EQ(v.FaceSyringe->texture(), "Face_injection_2_dorvu.png"); }},
        {1.5, "done, the tools leave", [](V& v) {
             EXPECT_EQ(v.FaceSyringe->texture(), "Face_injection_5_dorvu.png");
             EXPECT_AT(v.BottleBack, 636, 184);
         }},
        {1.79, "no finale yet", [](V&) { EXPECT_EQ(CountPlayed("cheer.mp3"), 0); }},
        {1.8, "the finale", [](V& v) {
             const auto played = PlayedFiles();
             // Guards the index below: size() is unsigned, so with fewer than two entries size() -
             // 2 would wrap round. The ASSERT leaves only this lambda.
             ASSERT_GE(played.size(), 2u);
             EXPECT_EQ(played[played.size() - 2], "Claping.mp3");
             EXPECT_EQ(played.back(), "cheer.mp3");
             ASSERT_NE(v.FinaleParticle, nullptr);
         }},
        {2.5, "tools gone", [](V& v) {
             // Both bottle parts have gone 1000 to the right, from 636 to 1636.
             EXPECT_AT(v.BottleBack, 1636, 184);
             EXPECT_AT(v.BottleFront, 1636, 184);
         }},
        {3.09, "still the vampire", [](V& v) { EXPECT_TRUE(v.InjectionIndicator->isVisible()); }},
        {3.1, "the closing closure", [](V& v) {
             EXPECT_FALSE(v.InjectionIndicator->isVisible());
             // The lock is set 0.4 s before the man appears, so no touch can get in during the
             // exchange.
             EXPECT_EQ(v.TouchLock, 1);
         }},
        {3.49, "not yet", [](V& v) { EXPECT_TRUE(v.VampireSkeleton->isVisible()); }},
        {3.5, "the man", [](V& v) {
             EXPECT_FALSE(v.VampireSkeleton->isVisible());
             EXPECT_TRUE(v.ManSkeleton->isVisible());
             EXPECT_EQ(v.ManSkeleton->animation(0), "normal");
         }},
        {3.9, "white", [](V& v) { EXPECT_EQ(v.WhiteFlash->opacity(), 255); }},
    });
    // From now on no touch changes anything, and Next never comes.
    zvtest::seconds(5);
    for (int i = 0; i < 200; ++i) {
        // The factors share no divisor with 768 and 1024, so the 200 starting points differ in
        // both x and y and spread over the screen.
        Vec2 p{float((i * 97) % 768), float((i * 131) % 1024)};
        if (p.y > 880 && p.x < 200) continue;   // not the coin panel's Home
        zvtest::drag(p, {p.y * 0.5f, p.x}, 3);
        zvtest::frames(3);
    }
    EXPECT_EQ(v->ToolState, 1000);
    EXPECT_EQ(v->TouchLock, 1);
    EXPECT_TRUE(v->ManSkeleton->isVisible());
    // The same scene must still be running, so none of the drags has led away from the level.
    EXPECT_EQ(eng::director().runningScene(), scene);
    ASSERT_NE(coin_Vampire_Ghost_View, nullptr);
    // Next is placed in the panel's own coordinates and has to be converted before it can be
    // compared with the screen. A y above 1024 lies beyond the top edge.
    const Vec2 next = coin_Vampire_Ghost_View->convertToWorldSpace(coin_Vampire_Ghost_View->Next->position());
    EXPECT_GT(next.y, 1024);
    std::vector<std::string> loops;
    // Only looping sounds are collected, so a loop that a tool left running would show up here
    // beside the background music.
    for (const auto& s : eng::audio().active())
        if (s.loop) loops.push_back(s.file);
    EXPECT_EQ(loops, std::vector<std::string>{"magical_bg_sound.mp3"});
}
