/*
 * Plays the level from the outside with presses, moves and releases, and follows its progress
 * through the view's state code and touch gate. Launch builds the scene and sets the view pointer
 * that the step methods read, so it has to come first. PlayUpTo then walks the chain of waiting
 * codes: PlayStep sends the touches for one code, NextWaiting names the code that must follow, and
 * WaitReady runs frames until that code accepts touches. Sounds are looked up in the audio history
 * from a remembered index.
 */
#include "levels_school_boy/school_boy_fixture.h"

#include "hud/coin_panal.h"

using eng::Vec2;
using zvtest::frames;

// The failure count is static and would carry over into the next test. The pool is drained after
// the director's reset, so that what the reset leaves there goes too.
void SchoolBoyTest::TearDown() {
    coin_panal::failNextSetUps = 0;
    eng::director().reset();
    eng::drainAutoreleasePool();
}

// LEVEL_NO is set before createScene because the set-up reads it, for example to decide on the
// ghost voice. v is cleared before the search, so a scene without the view fails here and leaves
// no pointer into the previous scene.
void SchoolBoyTest::Launch(int level, uint64_t seed) {
    zvtest::freshLaunch({768, 1024}, seed);
    LEVEL_NO = level;
    scene = zvtest::show(School_Boy_View::createScene());
    v = nullptr;
    for (auto* c : scene->children())
        if (auto* b = dynamic_cast<School_Boy_View*>(c)) v = b;
    ASSERT_NE(v, nullptr);
}

// Both conditions are needed, as the code can already have its new value while the gate is still
// closed. The check comes before each frame, so a level that is ready costs none; 15 s allow 900
// frames. FAIL returns from this function alone, so callers look at HasFatalFailure.
void SchoolBoyTest::WaitReady(int code, double maxSeconds) {
    const int limit = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < limit; ++i) {
        if (v->ToolState == code && v->TouchLock == 0) return;
        frames(1);
    }
    FAIL() << "code " << code << " not ready; state " << v->ToolState << " lock " << v->TouchLock;
}

void SchoolBoyTest::Drag(Vec2 from, Vec2 to, bool lift) {
    zvtest::press(from);
    zvtest::move(to);
    if (lift) zvtest::release(to);
}

// Stops when the code leaves held or after max moves, and callers check the code to tell which.
// With the default d the finger jumps between (+1, +1) and (-1, -1) around the point; 600 moves
// last 10 s.
int SchoolBoyTest::RubWhile(int held, Vec2 at, int max, Vec2 d) {
    int n = 0;
    while (v->ToolState == held && n < max) {
        zvtest::move(n % 2 == 0 ? at + d : at - d);
        ++n;
        frames(1);
    }
    return n;
}

bool SchoolBoyTest::Played(const std::string& file, size_t since) { return PlayCount(file, since) > 0; }

int SchoolBoyTest::PlayCount(const std::string& file, size_t since) {
    const auto& h = eng::audio().history();
    int n = 0;
    for (size_t i = since; i < h.size(); ++i) n += h[i].file == file;
    return n;
}

// A held step uses two codes, so the default adds 2: 2 waits, 3 holds, 4 waits next. A tap holds
// nothing and adds 1, as at 26, 49, 52, 53 and 66.
int SchoolBoyTest::NextWaiting(int waiting) {
    switch (waiting) {
        case 24: return 26;
        case 26: return 27;
        case 27: return 29;
        case 49: return 50;
        case 52: return 53;
        case 53: return 54;
        case 66: return 67;
        default: return waiting + 2;
    }
}

void SchoolBoyTest::PlayStep(int waiting) {
    using zvtest::move;
    using zvtest::press;
    using zvtest::release;
    using zvtest::tap;
    School_Boy_View& s = *v;
    switch (waiting) {
        case 0: Drag(s.BottleBack, s.BottleSpot->position()); break;
        case 2: Drag(s.SyringeThumb, s.BottleSpot->position()); break;
        case 4: Drag(s.BottleSyringe, s.InjectionRing->position()); break;
        case 6:
            press(s.XrayPanel->position());
            for (int i = 1; i <= 4 && s.ToolState == 7; ++i) move(s.InsectMarker[i]->position());
            release(s.InsectMarker[4]->position());
            break;
        case 8:
            press(s.FirePanel->position());
            // The finger stays 74 left of and 109 below the insect to bring the tool's working
            // point onto it. After 39 moves it goes on to the next; once the code leaves 9 the
            // remaining calls send nothing.
            for (int i = 1; i <= 4; ++i) RubWhile(9, s.InsectMarker[i]->position() - Vec2{74, 109}, 39);
            move({384, 300});
            release({384, 300});
            break;
        case 10:
            for (int i = 1; i <= 4; ++i) {
                // The code is 12 right after an insect is reached and returns to 10 while others
                // remain, so each pick waits for the gate again.
                WaitReady(10);
                if (::testing::Test::HasFatalFailure()) return;
                Drag(s.TweezerThumb, s.InsectMarker[i]->position());
                ASSERT_EQ(s.ToolState, 12);
            }
            break;
        case 12: Drag(s.WaterGlass, s.MixWater->position()); break;
        case 14: Drag(s.ScoopThumb, s.MixFlour->position()); break;
        case 16: Drag(s.SpoonPanel, s.MixFlour->position()); break;
        case 18:
            press(s.StirSpoon->position());
            RubWhile(19, {440, 500}, 600);
            release({440, 500});
            break;
        case 20:
            press(s.CreamSpoonThumb->position());
            RubWhile(21, {417, 931}, 1200);   // the cream on the spoon over the first spot
            release({417, 931});
            break;
        case 22: Drag(s.MachinePanel, s.Machine->position()); break;
        case 24:
            for (int i = 1; i <= 3; ++i) {
                // As with the tweezer: 26 right after a wire is dropped on its socket, then back
                // to 24 until the third is done.
                WaitReady(24);
                if (::testing::Test::HasFatalFailure()) return;
                Drag(s.Wire[i], s.SocketMarker[i]->position() + Vec2{20, -325});
                ASSERT_EQ(s.ToolState, 26);
            }
            break;
        case 26: tap(s.MachineButton->position()); break;
        case 27: Drag(s.SoapPanel, s.SpongePanel->position()); break;
        case 29:
            press(s.SpongePanel->position());
            // At most 60 sweeps over the 33 patches at one frame a patch, which is 1980 frames or
            // 33 s.
            for (int round = 0; round < 60 && s.ToolState == 30; ++round)
                for (int i = 1; i <= 33 && s.ToolState == 30; ++i) {
                    move(s.FoamSprites[i]->position());
                    frames(1);
                }
            release({384, 300});
            break;
        case 31:
            press(s.ShowerPanel->position());
            for (int round = 0; round < 60 && s.ToolState == 32; ++round)
                for (int i = 1; i <= 33 && s.ToolState == 32; ++i) {
                    // The shift makes up for the spray landing up and right of the finger; a patch
                    // at x 140 would give x 1, which the next line raises to 10.
                    Vec2 p = s.FoamSprites[i]->position() - Vec2{139, 72};
                    if (p.x < 10) p.x = 10;   // patch 29 is reached with the finger inside the canvas
                    move(p);
                    frames(1);
                }
            release({384, 300});
            break;
        case 33:
            press(s.SpongePanel->position());
            RubWhile(34, s.FaceHitArea->position(), 600);
            release({384, 300});
            break;
        case 35:
            press(s.ShowerPanel->position());
            RubWhile(36, s.FaceHitArea->position() - Vec2{139, 72}, 600);
            release({384, 300});
            break;
        case 37:
            for (int i = 1; i <= 2; ++i) {
                WaitReady(37);
                if (::testing::Test::HasFatalFailure()) return;
                Drag(s.EyeBall[i], s.FittedEye[i]->position() - Vec2{0, 50});
                ASSERT_EQ(s.ToolState, 39);
            }
            break;
        case 39: Drag(s.WaterGlass, s.PlateWater->position()); break;
        case 41: Drag(s.GlycerinPanel, s.PlateWater->position()); break;
        case 43: Drag(s.CreamPanel, s.PlateWater->position()); break;
        case 45: Drag(s.SpoonPanel, s.PlateWater->position()); break;
        case 47:
            press(s.PlateStirSpoon->position());
            RubWhile(48, {300, 330}, 600);
            release({300, 330});
            break;
        case 49: case 52: case 53: tap(s.OvenButton->position()); break;
        case 50: Drag(s.PlatePanel, s.OvenPlate->position()); break;
        case 54: Drag(s.OvenPlate, s.PlatePanel->position()); break;
        case 56:
            press(s.PasteSpoonPanel->position());
            RubWhile(57, s.FaceHitArea->position() + Vec2{80, 70}, 400);
            release({384, 300});
            break;
        case 58: Drag(s.CutterPanel, s.FaceHitArea->position()); break;
        case 60:
            press(s.ShaperPanel->position());
            RubWhile(61, s.FaceHitArea->position() + Vec2{69, -30}, 400);
            release({384, 300});
            break;
        case 62: Drag(s.PenPanel, s.HairlineMarker->position()); break;
        case 64:
            press(s.SprayPanel->position());
            RubWhile(65, s.HairlineMarker->position() + Vec2{11, -81}, 400);
            release({384, 300});
            break;
        case 66: tap(s.ScannerPanel->position()); break;
        default: FAIL() << "no step waits at " << waiting;
    }
}

// The target must be a code of the chain: 25 would play step 24 and end at 26.
void SchoolBoyTest::PlayUpTo(int waiting) {
    WaitReady(0);
    for (int code = 0; code < waiting; code = NextWaiting(code)) {
        if (::testing::Test::HasFatalFailure()) return;
        PlayStep(code);
        if (::testing::Test::HasFatalFailure()) return;
        // Checked before any waiting, so a step that ran into its move limit is reported here and
        // not as a time-out.
        ASSERT_EQ(v->ToolState, NextWaiting(code)) << "after the step waiting at " << code;
        WaitReady(NextWaiting(code));
    }
}
