// Level 2 steps 17 to 30 and the level end: early releases and main paths, the pour colours,
// the hair locks, the makeover music and the finale.
#include <gtest/gtest.h>

#include <functional>

#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels_ghost_girl/early_release.h"

using eng::Vec2;
using ggtest::EarlyRelease;
using ggtest::waitFor;
using G = girlGhostView;

namespace {

// The rows have the same layout as for the first sixteen steps. Step 25 has none, since it is
// played by taps. Some checks depend on progress made earlier: step 28 expects HitCount 1 because
// the first magic pour has already counted, and an early release must not change that.
const std::vector<EarlyRelease>& earlyReleases() {
    static const std::vector<EarlyRelease> rows = {
        {17, {650, 400}, [](G* g) { return g->colourBowls[1]; }, {659, 79}, [](G* g) {
             EXPECT_TRUE(g->colourBowls[0]->isVisible());
             // Bowl 3 has to come back together with bowl 1, which is the node this row follows.
             EXPECT_EQ(g->colourBowls[3]->position(), (Vec2{659, 79}));
             EXPECT_EQ(g->HitCount, 0);
         }},
        {18, {650, 400}, [](G* g) { return g->colourBowls[2]; }, {659, 79},
         [](G* g) { EXPECT_EQ(g->colourBowls[2]->texture(), "bowl_liq_nose_GGA.png"); }},
        {19, {600, 400}, [](G* g) { return g->lipLiquid; }, {440, 181}, [](G* g) { EXPECT_FALSE(g->lipColour->isVisible()); }},
        {20, {600, 400}, [](G* g) { return g->noseLiquid; }, {301, 195}, [](G* g) { EXPECT_FALSE(g->noseColour->isVisible()); }},
        {21, {650, 300}, [](G* g) { return g->makeupTissueTool; }, {377, 154}, [](G* g) {
             EXPECT_FALSE(g->makeupTissueTool->isVisible());
             EXPECT_TRUE(g->makeupTissueThumb->isVisible());
         }},
        {22, {600, 300}, [](G* g) { return g->eyeBrowMarkerTool; }, {377, 154}, [](G* g) {
             // The marker is not hidden: it stays over the thumb that reappears.
             EXPECT_TRUE(g->eyeBrowMarkerTool->isVisible());
             EXPECT_TRUE(g->eyeBrowMarkerThumb->isVisible());
         }},
        {23, {600, 400}, [](G* g) { return g->shampooBottle; }, {377, 154}, [](G* g) { EXPECT_TRUE(g->shampooShadow->isVisible()); }},
        {24, {700, 200}, [](G* g) { return g->hairThumbs[1]; }, {106, 68}, [](G* g) {
             // A lock picked up from the tray changes its texture, its draw order and the opacity
             // of its guide. An early release has to undo all three.
             EXPECT_EQ(g->hairThumbs[1]->texture(), "Hair_thumb_GGA.png");
             EXPECT_EQ(g->hairLocks[1]->opacity(), 0);
             EXPECT_EQ(g->hairThumbs[1]->globalZ(), 0);
         }},
        {26, {600, 250}, [](G* g) { return g->scannerThumb; }, {377, 154}, [](G* g) { EXPECT_TRUE(g->scannerThumb->isVisible()); }},
        {27, {200, 800}, [](G* g) { return g->magicBottle; }, {223, 532}, [](G* g) { EXPECT_TRUE(g->magicBottleShadow->isVisible()); }},
        {28, {200, 800}, [](G* g) { return g->magicBottle; }, {223, 532}, [](G* g) { EXPECT_EQ(g->HitCount, 1); }},
        {29, {379, 250}, [](G* g) { return g->wingsThumb; }, {377, 154}, [](G* g) { EXPECT_EQ(g->girlSkeleton->timeScale(), 0); }},
        {30, {379, 250}, [](G* g) { return g->dressThumb; }, {377, 154},
         [](G* g) { EXPECT_EQ(g->girlSkeleton->findSlot("dress")->color.a, 0); }},
    };
    return rows;
}

// Counts the sounds in the history whose file name starts with the prefix. Comparing rfind(prefix,
// 0) with 0 tests only the start of the name, so numbered variants are counted together, while
// "appreciation_sound_" is not found inside some longer name.
int plays(const std::string& prefix) {
    int n = 0;
    for (const auto& p : eng::audio().history()) n += p.file.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace

TEST(GhostGirlSteps17To30, EachStepReleasedEarlyThenPlayedToTheFinale) {
    G* g = ggtest::openLevel2();
    ASSERT_TRUE(ggtest::playUntil(g, 17));
    // Remembers the steps already tried. Both eyebrow drags of step 22 start at {377, 154}, so the
    // starting point alone would let the early release run a second time, when one eyebrow is
    // already drawn.
    std::vector<int> released;
    for (const auto& row : ggtest::mainPath()) {
        if (row.step < 17) continue;
        ASSERT_TRUE(waitFor([&] { return g->*row.state == row.ready; })) << "step " << row.step;
        zvtest::frames(2);
        for (const auto& er : earlyReleases()) {
            if (er.step != row.step || row.from != ggtest::rowOf(row.step).from) continue;
            if (std::find(released.begin(), released.end(), row.step) != released.end()) continue;
            released.push_back(row.step);
            // A fatal failure inside the helper only returns from the helper. This wrapper also
            // ends the test, so the main path isn't played from a broken state.
            ASSERT_NO_FATAL_FAILURE(ggtest::expectEarlyRelease(g, row, er, false));
        }
        ASSERT_TRUE(ggtest::play(g, row)) << "step " << row.step;
    }
    // The level end, half a second after the dress.
    zvtest::seconds(0.45);
    // Together with the check after the next 0.1 seconds, this brackets the finale: nothing at
    // 0.45 seconds, present by 0.55.
    EXPECT_EQ(g->finaleParticle, nullptr);
    zvtest::seconds(0.1);
    ASSERT_NE(g->finaleParticle, nullptr);
    EXPECT_EQ(g->finaleParticle->file(), "View_End.plist");
    EXPECT_EQ(g->finaleParticle->position(), (Vec2{384, 512}));
    EXPECT_TRUE(eng::audio().isFilePlaying("cheer.mp3"));
    ASSERT_NE(girlGhostViewCoin, nullptr);
    EXPECT_EQ(girlGhostViewCoin->Next->position(), (Vec2{253, 970}));
    // The made-over girl: the skeleton with wings and dress, moving.
    EXPECT_TRUE(g->girlSkeleton->isVisible());
    EXPECT_EQ(g->girlSkeleton->animation(0), "Normal_Girl_Ready");
    EXPECT_FLOAT_EQ(g->girlSkeleton->timeScale(), 0.3f);
    // Wings and dress are slots of the skeleton that are shown through their alpha. The dress slot
    // was 0 before step 30, so 1 proves that the drag switched it on.
    for (const char* s : {"1_Wing", "2_Wing", "dress"}) EXPECT_EQ(g->girlSkeleton->findSlot(s)->color.a, 1) << s;
    // The casts give the list one element type, because the nodes are of different classes.
    for (eng::Node* n : {(eng::Node*)g->bodySprite, (eng::Node*)g->wingLayer, (eng::Node*)g->hairSprite,
                         (eng::Node*)g->makeoverOverlay})
        EXPECT_FALSE(n->isVisible());
    // Touches after the finale change no step code.
    std::vector<int> codes;
    // Takes a snapshot of the code of each step row. The whole main path is then dragged again,
    // followed by two seconds for delayed actions, and not one code may have moved.
    for (int i = 0; i < G::kStepRowCount; ++i) codes.push_back(g->*G::kStepRows[i].state);
    for (const auto& row : ggtest::mainPath()) zvtest::drag(row.from, row.to, 5);
    zvtest::seconds(2);
    for (int i = 0; i < G::kStepRowCount; ++i) EXPECT_EQ(g->*G::kStepRows[i].state, codes[i]);
}

TEST(GhostGirlSteps17To30, ColourPoursUseTheColoursMeant) {
    // The board colours are 0-255 values; the particle takes 0-1 components.
    G* g = ggtest::openLevel2();
    ASSERT_TRUE(ggtest::playUntil(g, 17));
    struct Pour { int step; eng::Color4F colour; Vec2 particle; };
    // The expected colours are divided by 255 here, so 164 becomes about 0.643. Both pours reuse
    // the particle of the earlier steps, and the position tells which target the liquid falls on.
    for (const Pour p : {Pour{17, {164 / 255.f, 46 / 255.f, 66 / 255.f, 1}, {500, 273}},
                         Pour{18, {224 / 255.f, 195 / 255.f, 190 / 255.f, 1}, {326, 266}}}) {
        ASSERT_TRUE(ggtest::play(g, ggtest::rowOf(p.step)));
        EXPECT_EQ(g->magicLiquidParticle->startColor(), p.colour) << "step " << p.step;
        EXPECT_EQ(g->magicLiquidParticle->endColor(), p.colour) << "step " << p.step;
        // Step 6 left this particle's start colour white, so a pour that forgot to set its own
        // colour would show up here.
        EXPECT_NE(g->magicLiquidParticle->startColor(), eng::Color4F::white());
        EXPECT_EQ(g->magicLiquidParticle->position(), p.particle);
        EXPECT_EQ(g->magicLiquidParticle->angle(), 250);
    }
    // Two bowls make up one count: the first pour raises it and the second brings it back to 0 for
    // the steps that follow.
    EXPECT_EQ(g->HitCount, 0);
    ASSERT_TRUE(waitFor([&] { return g->lipColourState == 1; }));
    EXPECT_EQ(g->lipLiquid->opacity(), 255);
    EXPECT_EQ(g->noseLiquid->opacity(), 255);
    EXPECT_EQ(g->lipLiquid->texture(), "liq_lip2_GGA.png");
}

TEST(GhostGirlSteps17To30, EyebrowsInEitherOrderAndNeverTwice) {
    G* g = ggtest::openLevel2();
    ASSERT_TRUE(ggtest::playUntil(g, 22));
    zvtest::drag({377, 154}, {468, 636}, 10);   // the right one first
    EXPECT_EQ(g->eyeBrowState, 3);
    // Code 3 means that an eyebrow was counted. The step returns to 1 for the other one, and a
    // drag before that would not be a fair test.
    ASSERT_TRUE(waitFor([&] { return g->eyeBrowState == 1; }, 1.1));
    zvtest::frames(2);
    // The distance check leaves room for a hand that is already moving away from its starting
    // point.
    EXPECT_LT(g->HintHand->position().distance(g->eyeBrowMarkerThumb->position()), 30) << "hint to the left eyebrow";
    zvtest::seconds(0.2);
    // The finger stays down after this drag. Code 2 and the unchanged count show that the drawn
    // eyebrow is ignored, and the same hold then slides on to the left one and counts there.
    zvtest::drag({377, 154}, {468, 636}, 10, 0, false);   // a drawn eyebrow counts nothing
    EXPECT_EQ(g->eyeBrowState, 2);
    EXPECT_EQ(g->HitCount, 1);
    zvtest::move({297, 635});
    EXPECT_EQ(g->eyeBrowState, 3);
    zvtest::release({297, 635});
    EXPECT_TRUE(waitFor([&] { return g->shampooState == 1; }, 4));
    EXPECT_EQ(g->eyeBrowLeft->opacity(), 255);
    EXPECT_EQ(g->eyeBrowRight->opacity(), 255);
}

TEST(GhostGirlMakeover, MusicAndPraiseTurnAtStep23) {
    G* g = ggtest::openLevel2();
    // The test starts the horror track itself and stores its handle in soundbg, so that the later
    // check that it has stopped means something.
    soundbg = eng::audio().play("Horror_Bg.mp3", true);
    ASSERT_TRUE(ggtest::playUntil(g, 22));
    eng::audio().clearHistory();
    ASSERT_TRUE(ggtest::play(g, ggtest::rowOf(22)));
    // The index counts rows, not steps, and starts at 0. A row added to the main path before this
    // one would shift it to another drag.
    ASSERT_TRUE(ggtest::play(g, ggtest::mainPath()[23]));   // the second eyebrow
    zvtest::seconds(0.7);
    EXPECT_EQ(plays("horror_appreciation_"), 2) << "the bursts of step 22 are horror praises";
    EXPECT_EQ(plays("appreciation_sound_"), 0);
    // The change of music belongs to the arrival of step 23, so the checks below must wait for its
    // ready code and not for the end of the second eyebrow.
    ASSERT_TRUE(waitFor([&] { return g->shampooState == 1; }));
    EXPECT_EQ(g->horrorSoundOn, 0);
    EXPECT_EQ(common12, 1);
    EXPECT_FALSE(eng::audio().isFilePlaying("Horror_Bg.mp3"));
    EXPECT_TRUE(eng::audio().isPlaying(MakeUpSound));
    EXPECT_EQ(eng::audio().fileOf(MakeUpSound), "magical_bg_sound.mp3");
    EXPECT_TRUE(eng::audio().isLooping(MakeUpSound));
    // Exactly one copy may play. A second start would leave a looping track whose handle is lost.
    EXPECT_EQ(eng::audio().playingCount("magical_bg_sound.mp3"), 1);
    EXPECT_EQ(plays("magics_new_sweet.mp3"), 1);
    // Clearing the history here lets the next counts cover step 23 alone, without the horror
    // praises of step 22.
    eng::audio().clearHistory();
    ASSERT_TRUE(ggtest::play(g, ggtest::rowOf(23)));
    zvtest::seconds(2.1);
    EXPECT_EQ(plays("appreciation_sound_"), 1) << "normal praise from step 23 on";
    EXPECT_EQ(plays("horror_appreciation_"), 0);
}

TEST(GhostGirlHairLocks, EachLockIsPlacedOnceInAnyOrder) {
    G* g = ggtest::openLevel2();
    ASSERT_TRUE(ggtest::playUntil(g, 24));
    // Entry 0 is a dummy, so that the indexes match hairThumbs and hairLocks, which are used from
    // 1 to 4.
    const Vec2 tray[5] = {{}, {106, 68}, {288, 105}, {507, 96}, {671, 53}};
    const Vec2 guide[5] = {{}, {271, 345}, {366, 305}, {465, 312}, {523, 384}};

    // A held lock shows its guide faintly; dropped on another guide it counts nothing.
    zvtest::press(tray[1]);
    EXPECT_EQ(g->hairState, 2);
    EXPECT_EQ(g->SelectedIndex, 1);
    // 125 is the faint guide, 255 a placed lock and 0 an empty place. The rest of the test tells
    // the three states apart by these values.
    EXPECT_EQ(g->hairLocks[1]->opacity(), 125);
    EXPECT_EQ(g->hairThumbs[1]->texture(), "Hair_use_GGA.png");
    EXPECT_EQ(g->hairThumbs[1]->globalZ(), 1);
    // Along the tray, then up onto guide 4, never over guide 1.
    for (int i = 1; i <= 10; ++i) zvtest::move(tray[1] + (Vec2{700, 200} - tray[1]) * (i / 10.0f));
    for (int i = 1; i <= 10; ++i) zvtest::move(Vec2{700, 200} + (guide[4] - Vec2{700, 200}) * (i / 10.0f));
    // The lock is now over guide 4 but still only held: lock 1 fits guide 1 alone, so neither the
    // code nor the count moves.
    EXPECT_EQ(g->hairState, 2);
    EXPECT_EQ(g->HitCount, 0);
    zvtest::release(guide[4]);
    ASSERT_TRUE(waitFor([&] { return g->hairState == 1; }, 1));
    EXPECT_EQ(g->hairThumbs[1]->position(), tray[1]);

    // Lock 2 first; the hint then points from lock 1 to guide 1.
    zvtest::drag(tray[2], guide[2], 10);
    EXPECT_EQ(g->hairLocks[2]->opacity(), 255);
    EXPECT_FALSE(g->hairThumbs[2]->isVisible());
    ASSERT_TRUE(waitFor([&] { return g->hairState == 1; }, 1.1));
    zvtest::frames(2);
    EXPECT_LT(g->HintHand->position().distance(tray[1]), 30);

    // The placed lock lies hidden where it was dropped, over its guide: touching it takes nothing.
    const Vec2 placed = g->hairThumbs[2]->position();
    EXPECT_TRUE(g->hairThumbs[2]->boundingBox().intersects(g->hairLocks[2]->boundingBox()));
    zvtest::press(placed);
    // The code stays at 1, so the press did not pick up the hidden lock, even though its box
    // overlaps the guide.
    EXPECT_EQ(g->hairState, 1);
    zvtest::move(placed + Vec2{1, 1});
    zvtest::release(placed);
    EXPECT_EQ(g->HitCount, 1);

    // Locks 4 and 1 out of order, after lock 2, bring the count to 3 and leave guide 3 as the only
    // empty one.
    for (int c : {4, 1}) {
        zvtest::drag(tray[c], guide[c], 10);
        ASSERT_TRUE(waitFor([&] { return g->hairState == 1; }, 1.1)) << "lock " << c;
    }
    EXPECT_EQ(g->HitCount, 3);
    // The step cannot end with a guide left empty: touching placed locks again counts nothing.
    for (int c : {1, 2, 4}) {
        const Vec2 at = g->hairThumbs[c]->position();
        zvtest::drag(at, at + Vec2{2, 2}, 3);
    }
    EXPECT_EQ(g->HitCount, 3);
    EXPECT_EQ(g->hairLocks[3]->opacity(), 0);
    zvtest::drag(tray[3], guide[3], 10);
    // The fourth hit completes the set and resets the count. Code 4, awaited below, is the ready
    // code for the taps of step 25.
    EXPECT_EQ(g->HitCount, 0);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(g->hairLocks[c]->opacity(), 255) << "guide " << c;
    EXPECT_TRUE(waitFor([&] { return g->hairState == 4; }, 2));
}

// The hair codes go on from the locks: 4 waits for the first tap, 5 follows it, 6 waits for the
// second tap, and 7 leads to the scanner step. The second tap has to wait for 6.
TEST(GhostGirlHairLocks, TapsTieTheHairThenSetIt) {
    G* g = ggtest::openLevel2();
    ASSERT_TRUE(ggtest::playUntil(g, 25));
    zvtest::tap({700, 950});
    zvtest::tap({382, 300});
    EXPECT_EQ(g->hairState, 4) << "taps beside the hair do nothing";
    zvtest::tap({380, 700});
    EXPECT_EQ(g->hairState, 5);
    EXPECT_TRUE(g->hairUp->isVisible());
    EXPECT_FALSE(g->hairSprite->isVisible());
    for (int c = 1; c <= 4; ++c) EXPECT_FALSE(g->hairLocks[c]->isVisible());
    ASSERT_TRUE(waitFor([&] { return g->hairState == 6; }, 0.6));
    zvtest::tap({382, 745});
    EXPECT_EQ(g->hairState, 7);
    EXPECT_EQ(g->hairSprite->texture(), "Hair_Ready_GGA.png");
    EXPECT_EQ(g->hairSprite->position(), (Vec2{387, 427}));
    EXPECT_TRUE(waitFor([&] { return g->scannerState == 1; }, 2));
}

TEST(GhostGirlSteps17To30, ScannerRevealsTheFinishedFace) {
    G* g = ggtest::openLevel2();
    ASSERT_TRUE(ggtest::playUntil(g, 26));
    ASSERT_TRUE(ggtest::play(g, ggtest::rowOf(26)));
    EXPECT_TRUE(eng::audio().isFilePlaying("popup_close.mp3"));
    // The scan is bracketed too: the overlay is still invisible after 6.9 seconds and fully shown
    // by 7.1, when the sound has stopped as well.
    zvtest::seconds(6.9);
    EXPECT_EQ(g->makeoverOverlay->opacity(), 0);
    zvtest::seconds(0.2);
    EXPECT_EQ(g->makeoverOverlay->opacity(), 255);
    EXPECT_EQ(g->eyeLashes->opacity(), 255);
    EXPECT_FALSE(eng::audio().isFilePlaying("popup_close.mp3"));
    EXPECT_EQ(g->scannerLine->position(), (Vec2{384, 382}));
    EXPECT_TRUE(waitFor([&] { return g->magicBottleState == 1; }, 4));
}

TEST(GhostGirlSteps17To30, MagicPoursGreenThenRedThenTheBoardBreaks) {
    G* g = ggtest::openLevel2();
    ASSERT_TRUE(ggtest::playUntil(g, 27));
    EXPECT_TRUE(g->wingLayer->isVisible());
    ASSERT_TRUE(ggtest::play(g, ggtest::rowOf(27)));
    EXPECT_EQ(g->magicLiquidParticle->endColor(), eng::Color4F::green());
    EXPECT_FLOAT_EQ(g->magicLiquidParticle->angle(), 277.23f);
    // Steps 27 and 28 share magicBottleState. Its return to 1 with the red texture is what
    // separates the second pour from the first.
    ASSERT_TRUE(waitFor([&] { return g->magicBottleState == 1; }));
    EXPECT_FALSE(g->magicBottleShadow->isVisible()) << "the shadow stays hidden after a pour";
    EXPECT_EQ(g->magicBottle->texture(), "magic_red_liq_bottle_GGA.png");
    ASSERT_TRUE(ggtest::play(g, ggtest::rowOf(28)));
    EXPECT_EQ(g->magicLiquidParticle->endColor(), eng::Color4F::red());
    // The count was 1 between the two pours, and the second pour takes it back to 0.
    EXPECT_EQ(g->HitCount, 0);
    EXPECT_TRUE(waitFor([&] { return g->wingsState == 1; }, 10));
    EXPECT_TRUE(g->girlSkeleton->isVisible());
    // A negative y of this size puts the broken board part well outside the screen.
    EXPECT_EQ(g->wingsBoardParts[2]->position().y, -500);
    EXPECT_EQ(g->wingsGlow->texture(), "Wings_Normal_GGA.png");
}
