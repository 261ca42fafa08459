// Level 1 steps 17 to 26, the level end, the whole level as a script, and random touches.
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "app/design.h"
#include "app/globals.h"
#include "dog_fixture.h"
#include "hud/coin_panal.h"
#include "support/harness.h"

namespace dogtest {
namespace {

using eng::audio;

TEST_F(DogLevel, StepCodesAtArrivalDragAndSuccess) {
    // Each step: its ready code when the tool has arrived, its dragging code once picked (an
    // early release then sends it home), and 100 once the step is accepted.
    struct Codes { int arrival; int ready; int dragging; Vec2 grab; };
    const Codes codes[] = {
        {1, 0, 1, Spots::cross},          {2, 2, 3, Spots::cotton},        {3, 5, 6, Spots::dropper},
        {4, 7, 8, Spots::eyeStick},       {5, 9, 10, Spots::creamStick},   {7, 11, 12, Spots::faceScanner},
        {8, 13, 14, Spots::creamPot},     {9, 15, 16, Spots::hand},        {11, 17, 18, Spots::eyeBall1},
        {12, 20, 0, {}},                  {13, 21, 22, Spots::thumb1},     {14, 25, 26, Spots::trimmer},
        {15, 27, 28, Spots::tweezer},     {16, 29, 30, Spots::needle},     {17, 32, 33, Spots::coconut},
        {18, 34, 35, Spots::gooseberry},  {19, 36, 37, Spots::stone},      {20, 39, 0, {}},
        {21, 42, 43, Spots::mortar},      {23, 45, 46, Spots::oilStick},   {26, 47, 48, {}},
    };
    for (int arrival : kArrivalOrder) {
        SCOPED_TRACE("arrival " + std::to_string(arrival));
        const Codes* c = nullptr;
        for (const auto& row : codes)
            if (row.arrival == arrival) c = &row;
        if (!c) {
            EXPECT_EQ(state(), Dog_View::ToolDone);   // fades and close-ups keep 100
            playStep(arrival);
            continue;
        }
        EXPECT_EQ(readyOf(arrival), c->ready);
        waitState(c->ready);
        if (HasFatalFailure()) return;
        if (c->dragging && c->arrival != 26) {
            down(c->grab);
            EXPECT_EQ(state(), c->dragging);
            up({700, 950});
            EXPECT_EQ(state(), Dog_View::ToolBlocked);
        }
        playStep(arrival);
        if (HasFatalFailure()) return;
        EXPECT_EQ(state(), Dog_View::ToolDone);
    }
}

TEST_F(DogLevel, CoconutMissingTheMortarFliesHome) {
    playTo(17);
    down(Spots::coconut);
    move({600, 600});
    EXPECT_EQ(state(), 33);
    up({600, 600});
    wait(0.3);
    EXPECT_EQ(slot(88)->position(), Spots::coconut);
    EXPECT_EQ(state(), 32);
    playStep(17);
    EXPECT_EQ(slot(88)->localZ(), 2);
    waitState(34);
    EXPECT_EQ(slot(92)->localZ(), 3);
}

TEST_F(DogLevel, StoneKeepsItsTurnUntilItGoesHome) {
    playTo(19);
    down(Spots::stone);
    EXPECT_EQ(slot(94)->rotation(), -90);
    move({379, 283});
    up({379, 283});
    waitState(39);
    EXPECT_EQ(slot(94)->rotation(), -90);
    tap({386, 416});
    EXPECT_EQ(state(), Dog_View::ToolDone);
    tap({386, 416});   // during the pounding: nothing
    wait(3.3);
    EXPECT_EQ(slot(94)->localZ(), 7);
    waitState(42, 2);
    EXPECT_EQ(slot(94)->rotation(), 0);
    EXPECT_EQ(slot(94)->position(), Spots::stone);
    EXPECT_FALSE(slot(88)->isVisible());
    EXPECT_FALSE(slot(96)->isVisible());
    EXPECT_EQ(slot(93)->texture(), "mortar_Dog_Liq.png");
}

TEST_F(DogLevel, MortarPourFillsTheBottleAndClosesTheCloseUp) {
    playTo(21);
    down(Spots::mortar);
    EXPECT_FALSE(slot(95)->isVisible());
    move({109, 197});
    up({109, 197});
    wait(0.5);
    EXPECT_TRUE(dog->pourParticle->isVisible());
    wait(1.0);
    EXPECT_EQ(slot(97)->texture(), "oil_bottle_Dog.png");
    wait(1.0);
    EXPECT_FALSE(dog->pourParticle->isVisible());
    waitState(45, 5);
    EXPECT_FALSE(slot(95)->isVisible());   // the shadow stays hidden after a pour
    EXPECT_EQ(slot(91)->scale(), 0);
}

TEST_F(DogLevel, OilHidesTheStitchesAndTheSkinFadesBack) {
    playTo(23);
    playStep(23);
    EXPECT_EQ(alpha("skin_oil_1"), 1);
    EXPECT_EQ(alpha("needel_use6"), 0);
    EXPECT_EQ(alpha("needel_use_skin_2"), 0);
    EXPECT_FLOAT_EQ(bar(), 100);
    waitUntil([&] { return alpha("skin_oil_1") == 0; }, 8);
    EXPECT_EQ(alpha("remove_hair_1"), 0);
    EXPECT_EQ(alpha("skin_oil_2"), 0);
    EXPECT_EQ(state(), Dog_View::ToolDone);
    waitState(47, 3);
}

TEST_F(DogLevel, BodyScannerSlidesOnlyAlongTheBottom) {
    playTo(26);
    down(Spots::scannerHead);
    EXPECT_EQ(state(), 48);
    move({740, 400});
    EXPECT_EQ(slot(102)->position(), Vec2(663, 63));   // never right of 663
    EXPECT_TRUE(slot(100)->isVisible());
    move({300, 500});
    up({300, 500});
    EXPECT_EQ(state(), 48);   // a release leaves it where it is
    EXPECT_EQ(slot(102)->position(), Vec2(300, 63));
    down({600, 900});         // a new touch carries it on from wherever it lies
    move({500, 900});
    EXPECT_EQ(slot(102)->position(), Vec2(500, 63));
    move({55, 900});
    EXPECT_EQ(state(), Dog_View::ToolDone);
    EXPECT_EQ(slot(102)->position(), Vec2(50, 63));
    up({55, 900});
    tap({385, 20});   // the x-ray is not shown yet
    EXPECT_EQ(state(), Dog_View::ToolDone);
    waitState(49, 1);
    EXPECT_TRUE(slot(106)->isVisible());
    EXPECT_FALSE(slot(102)->isVisible());
}

TEST_F(DogLevel, LevelEndShowsNextAndTurnsToTheMakeoverMusic) {
    playTo(26);
    down(Spots::scannerHead);
    move({55, 63});
    up({55, 63});
    waitState(49);
    tap({385, 20});
    EXPECT_TRUE(audio().isFilePlaying("x_ray_scan.mp3"));
    wait(1.1);
    EXPECT_FLOAT_EQ(alpha("body_scanner_use"), 0.6f);
    wait(2.0);
    EXPECT_FALSE(audio().isFilePlaying("x_ray_scan.mp3"));   // 3 s after the tap
    EXPECT_EQ(common11, 0);
    ASSERT_NE(coin_Dog_View, nullptr);
    EXPECT_GT(coin_Dog_View->Next->position().y, 1024);
    wait(1.0);
    EXPECT_EQ(common11, 1);
    EXPECT_EQ(alpha("body_scanner_use"), 0);
    EXPECT_EQ(coin_Dog_View->Next->position(), Vec2(253, 970));
    ASSERT_NE(dog->finaleParticle, nullptr);
    EXPECT_EQ(dog->finaleParticle->file(), "paperparticle.plist");
    // Change_Sound silenced the cheering: the makeover music is the only loop.
    int loops = 0;
    for (const auto& s : audio().active()) loops += s.loop ? 1 : 0;
    EXPECT_EQ(loops, 1);
    EXPECT_TRUE(audio().isFilePlaying("magical_bg_sound.mp3"));
    EXPECT_FALSE(audio().isFilePlaying("cheer.mp3"));
    // Nothing in the scene reacts any more; Next leads on to level 2.
    tap({385, 400});
    EXPECT_EQ(state(), Dog_View::ToolDone);
    EXPECT_EQ(Total_Coin, 110);
    tap({253, 970});
    zvtest::seconds(14);
    EXPECT_EQ(LEVEL_NO, 2);
    EXPECT_EQ(Total_Coin, 120);
}

// --- the whole level as the host plays it ------------------------------------------------

// Replays the level's script the way the host does: design points, time in frames.
void replay(const std::string& path) {
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string cmd;
        if (!(words >> cmd) || cmd[0] == '#') continue;
        float x = 0, y = 0;
        if (cmd == "wait") {
            double s = 0;
            words >> s;
            zvtest::seconds(s);
        } else if (cmd == "tap" && words >> x >> y) {
            zvtest::tap({x, y});
        } else if ((cmd == "down" || cmd == "move" || cmd == "up") && words >> x >> y) {
            int finger = 0;
            words >> finger;
            if (cmd == "down") zvtest::press({x, y}, finger);
            else if (cmd == "move") zvtest::move({x, y}, finger);
            else zvtest::release({x, y}, finger);
        } else if (cmd == "rub") {
            float dx = 0, dy = 0;
            int count = 0;
            words >> x >> y >> dx >> dy >> count;
            for (int i = 0; i < count; ++i) {
                if (i > 0) zvtest::frames(1);   // the host rubs one move a frame
                float sign = i % 2 == 0 ? 1.f : -1.f;
                zvtest::move({x + sign * dx, y + sign * dy});
            }
        } else if (cmd == "expect") {
            std::string what, arg;
            words >> what >> arg;
            bool playing = audio().isFilePlaying(arg);
            if (what == "playing" || what == "not-playing") {
                EXPECT_EQ(playing, what == "playing") << path << ":" << lineNo << ": " << line;
            }
        } else {
            ADD_FAILURE() << path << ":" << lineNo << ": " << line;
        }
    }
}

TEST_F(DogLevel, ScriptPlaysTheWholeLevelToNext) {
    replay(std::string(ZV_TEST_SCRIPTS) + "/dog.script");
    EXPECT_EQ(common1, 1);
    EXPECT_EQ(common11, 1);
    EXPECT_EQ(LEVEL_NO, 2);   // Next was tapped, and the hand-off has opened level 2
    EXPECT_FALSE(inLevel());
    EXPECT_EQ(Total_Coin, 120);
}

// The fixture's main path, from the cross to level 2; with ZV_WRITE_DOG_SCRIPT=1 it writes what
// it played to tests/scripts/dog.script.
TEST_F(DogLevel, MainPathReachesTheLevelEnd) {
    script.push_back("# Level 1, the ghost dog: every step from the cross to the x-ray, then Next.");
    script.push_back("# Starts right after the level opened; written by test_levels_dog.");
    script.push_back("wait 1.5");
    zvtest::seconds(1.5);
    script.push_back("expect scene Dog_View");
    script.push_back("expect playing Dog_Horror.mp3");
    playAll();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(common11, 1);
    wait(0.5);
    script.push_back("expect playing magical_bg_sound.mp3");
    tap({253, 970});
    // The hand-off screen opens level 2 about 11.7 s after the tap (Next's bounce included).
    wait(12.5);
    EXPECT_EQ(LEVEL_NO, 2);
    EXPECT_FALSE(inLevel());
    script.push_back("expect scene girlGhostView");
    if (std::getenv("ZV_WRITE_DOG_SCRIPT")) {
        std::ofstream out(std::string(ZV_TEST_SCRIPTS) + "/dog.script");
        for (const auto& l : script) out << l << "\n";
    }
}

// --- random touches -----------------------------------------------------------------------

// Many random taps, drags and multi-finger touches at any moment of the level, the pop-up
// included: nothing crashes, and nothing piles up on the hint hand or the background.
TEST_F(DogLevel, RandomTouchesNeverBreakTheLevel) {
    std::mt19937 rng(20261227);
    auto coord = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int starts[] = {1, 2, 3, 5, 8, 9, 11, 12, 13, 14, 16, 17, 19, 20, 21, 23, 26};
    int gestures = 0;
    for (int start : starts) {
        SCOPED_TRACE("from arrival " + std::to_string(start));
        zvtest::freshLaunch(eng::Size{768, 1024}, static_cast<uint64_t>(start));
        LEVEL_NO = 1;
        open();
        if (start > 1) playTo(start);
        if (HasFatalFailure()) return;
        script.clear();
        for (int g = 0; g < 400 && inLevel(); ++g, ++gestures) {
            bool popUp = open_check == 1;
            Vec2 p{coord(0, 768), coord(0, 1024)};
            // While the pop-up is up, keep away from its Yes, which would leave the level.
            if (popUp && p.x < 300 && p.y < 250) p.x += 400;
            switch (pick(0, 9)) {
            case 0: case 1: zvtest::tap(p, pick(0, 2)); break;
            case 2: case 3: case 4: {
                Vec2 q{coord(0, 768), coord(0, 1024)};
                zvtest::drag(p, q, pick(1, 40), 0, pick(0, 3) != 0);
                break;
            }
            case 5: {   // two fingers at once, lifted in either order
                Vec2 q{coord(0, 768), coord(0, 1024)};
                zvtest::press(p, 0);
                zvtest::press(q, 1);
                for (int i = 0; i < pick(1, 20); ++i) {
                    zvtest::move({p.x + i, p.y}, 0);
                    zvtest::move({q.x, q.y - i}, 1);
                }
                if (pick(0, 1)) { zvtest::release(p, 0); zvtest::release(q, 1); }
                else { zvtest::release(q, 1); zvtest::release(p, 0); }
                break;
            }
            case 6:   // the way into the leave-level pop-up, and out again
                zvtest::tap(popUp ? Vec2{635, 100} : Vec2{53, 970});
                break;
            case 7: {   // a rub wherever the finger happens to be
                zvtest::press(p);
                for (int i = 0; i < pick(10, 300); ++i) zvtest::move({p.x + (i % 2 ? -1.f : 1.f), p.y});
                zvtest::release(p);
                break;
            }
            default: break;
            }
            zvtest::frames(pick(0, 30));
            if (!inLevel()) break;
            ASSERT_LE(dog->HintHand->runningActionCount(), 2);
            ASSERT_LE(dog->SpriteSlots[21]->runningActionCount(), 6);
            ASSERT_LE(static_cast<int>(dog->children().size()), 220);
        }
        if (open_check == 1 && inLevel()) zvtest::tap({635, 100});
        zvtest::seconds(5);
    }
    EXPECT_GT(gestures, 5000);
    std::printf("%d random gestures\n", gestures);
}

}  // namespace
}  // namespace dogtest

namespace dogtest {
namespace {

TEST_F(DogLevel, LevelPlaysThroughWithoutItsCoinPanel) {
    zvtest::freshLaunch();
    LEVEL_NO = 1;
    coin_panal::failNextSetUps = 1;
    open();
    ASSERT_EQ(coin_Dog_View, nullptr);
    playAll();   // the finale skips Next and the music switch, and the level still ends
    EXPECT_EQ(common11, 1);
    EXPECT_EQ(state(), Dog_View::ToolDone);
    ASSERT_NE(dog->finaleParticle, nullptr);
}

}  // namespace
}  // namespace dogtest
