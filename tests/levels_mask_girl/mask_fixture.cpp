/*
 * Drives the mask girl level through simulated touches and can write the same touches down as a
 * text script. Launch has to come first, since it finds the view that the other methods read
 * through v. PlayUpTo alternates between waiting for a step's ready code and PlayStep, which
 * breaks each step into presses, drags, taps and rubs. Frames that pass while waiting are added up
 * in pendingFrames and written as one wait line before the next input, so code that waits between
 * inputs has to go through Frames.
 */
#include "levels_mask_girl/mask_fixture.h"

#include <cmath>
#include <cstdio>

using eng::Vec2;

void MaskGirlTest::Launch(uint64_t seed, const char* bannerHeight) {
    zvtest::freshLaunch({768, 1024}, seed);
    // A null bannerHeight leaves the launch defaults alone. The answer and the screen height are
    // set before the scene is created, so that the scene can already see them.
    if (bannerHeight) {
        eng::jni::DesktopJava::instance().setStringAnswer("bannerHeight", bannerHeight);
        Device_Resosultion_Height = 1024;
    }
    LEVEL_NO = 4;
    scene = zvtest::show(MaskGirlGhost::createScene());
    // Cleared first, so that a failed search leaves null and not a pointer into the scene of an
    // earlier launch.
    v = nullptr;
    for (auto* c : scene->children())
        if (auto* m = dynamic_cast<MaskGirlGhost*>(c)) v = m;
    ASSERT_NE(v, nullptr);
    script.clear();
    pendingFrames = 0;
}

// Counts 60 frames to the second, so 10 seconds allow 600 frames. The condition is tested before
// each frame and once more after the last, so one that already holds costs no time.
bool MaskGirlTest::WaitFor(const std::function<bool()>& pred, double maxSeconds) {
    const int limit = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < limit; ++i) {
        if (pred()) return true;
        Frames(1);
    }
    return pred();
}

// Both conditions are needed: the step code can be reached while the touch gate is still closed,
// and a touch sent then would be lost on the step. On timeout the failure only returns from this
// function, which is why callers test HasFatalFailure before they go on.
void MaskGirlTest::WaitReady(int code, double maxSeconds) {
    if (WaitFor([&] { return v->ToolState == code && v->TouchEnabled == 1; }, maxSeconds)) {
        // A margin, so that a recorded script does not hang on the exact frame.
        if (recording) Frames(12);
        return;
    }
    FAIL() << "step code " << code << " not ready; state " << v->ToolState << " gate " << int(v->TouchEnabled);
}

void MaskGirlTest::Frames(int n) {
    zvtest::frames(n);
    pendingFrames += n;
}

// Turns the collected frames into seconds, so the 12 frames of margin become "wait 0.2". Each
// input method calls it first, to keep the pause ahead of the input in the script.
void MaskGirlTest::FlushWait() {
    if (!recording || pendingFrames == 0) return;
    char line[64];
    std::snprintf(line, sizeof line, "wait %.4g\n", pendingFrames / 60.0);
    script += line;
    pendingFrames = 0;
}

namespace {
std::string pointText(const char* op, Vec2 p) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %.3f %.3f\n", op, p.x, p.y);
    return line;
}
}  // namespace

void MaskGirlTest::Press(Vec2 p) {
    FlushWait();
    if (recording) script += pointText("down", p);
    zvtest::press(p);
}

void MaskGirlTest::Move(Vec2 p) {
    FlushWait();
    if (recording) script += pointText("move", p);
    zvtest::move(p);
}

void MaskGirlTest::Release(Vec2 p) {
    FlushWait();
    if (recording) script += pointText("up", p);
    zvtest::release(p);
}

// The finger jumps to the target in one move with no frame in between, so nothing along the way is
// touched.
void MaskGirlTest::DragTo(Vec2 from, Vec2 to) {
    Press(from);
    Move(to);
    Release(to);
}

void MaskGirlTest::Tap(Vec2 p) {
    FlushWait();
    if (recording) script += pointText("tap", p);
    zvtest::tap(p);
}

// Moves the held tool to and fro around p until the step code leaves held, more() turns false or
// the limit is reached. For p = {384, 236} the moves alternate between {386, 237} and {382, 235}.
// It returns the number of moves. An empty more leaves the decision to the step code. The press
// and the release are up to the caller.
int MaskGirlTest::RubWhile(Vec2 p, int held, const std::function<bool()>& more, int limit) {
    const Vec2 d{2, 1};
    FlushWait();
    int n = 0;
    while (n < limit && v->ToolState == held && (!more || more())) {
        // These frames bypass pendingFrames on purpose: the rub line stores the number of moves,
        // and counting the pauses again as a wait would make the script too long.
        if (n > 0) zvtest::frames(1);
        zvtest::move(n % 2 == 0 ? p + d : p - d);
        ++n;
    }
    if (recording && n > 0) {
        char line[96];
        std::snprintf(line, sizeof line, "rub %.3f %.3f %g %g %d\n", p.x, p.y, d.x, d.y, n);
        script += line;
    }
    return n;
}

// The table is indexed by step, with entry 0 unused; step 7, for example, is ready at code 23. A 0
// means there is no code to wait for, as with step 22 or a number out of range, and callers then
// skip the wait.
int MaskGirlTest::ReadyOf(int step) {
    static const int kReady[29] = {0,  1,  4,  7,  10, 13, 18, 23, 26, 29, 32, 35, 38, 40, 43,
                                   45, 47, 52, 55, 58, 61, 67, 0,  70, 73, 76, 83, 86, 89};
    return step >= 1 && step <= 28 ? kReady[step] : 0;
}

int MaskGirlTest::Plays(const std::string& file) const {
    int n = 0;
    for (const auto& p : eng::audio().history())
        if (p.file == file) ++n;
    return n;
}

// Expects the step to be ready already; only steps with several rounds wait again in between. The
// helper under() aims dy below a node, and the offset differs from tool to tool.
void MaskGirlTest::PlayStep(int step) {
    auto under = [](const eng::Node* n, float dy) { return n->position() - Vec2{0, dy}; };
    switch (step) {
        case 1:
            DragTo(Pos(v->InjectionThumb), {340, 60});
            break;
        case 2:
            DragTo(Pos(v->SawThumb), {536, 528});
            break;
        case 3:
            // One press covers all four spots. Each is rubbed until its opacity is 255, and the
            // loop ends early once the code leaves 8.
            Press(Pos(v->TissueThumb));
            for (int n = 1; n <= 4 && v->ToolState == 8; ++n)
                RubWhile(under(v->TissueSpot[n], 100), 8, [&] { return v->TissueSpot[n]->opacity() != 255; });
            Release({700, 300});
            break;
        case 4:
            for (int m = 1; m <= 3; ++m) {
                WaitReady(10);
                if (::testing::Test::HasFatalFailure()) return;
                DragTo(Pos(v->SprayBottle), under(v->WoundMarker[m], 100));
            }
            break;
        case 5:
            // Each worm takes two drags: code 13 waits for the tweezers to go to it, code 15 for
            // the caught worm to be carried to {150, 60}.
            for (int k = 1; k <= 10; ++k) {
                WaitReady(13);
                if (::testing::Test::HasFatalFailure()) return;
                DragTo(Pos(v->TweezerThumb), under(v->FaceWorm[k], 50));
                WaitReady(15);
                if (::testing::Test::HasFatalFailure()) return;
                DragTo(Pos(v->TweezerWorm), {150, 60});
            }
            break;
        case 6:
            Tap(Pos(v->ScissorTool));
            WaitReady(20);
            if (::testing::Test::HasFatalFailure()) return;
            // Here the marker's tag shows the progress: rubbing goes on while it is -1 and moves
            // to the next wound when it changes.
            Press(Pos(v->ScissorTool));
            for (int n = 1; n <= 3 && v->ToolState == 21; ++n)
                RubWhile(under(v->WoundMarker[n], 195), 21, [&] { return v->WoundMarker[n]->tag() == -1; });
            Release({700, 300});
            break;
        case 7:
            for (int w = 1; w <= 3; ++w) {
                WaitReady(23);
                if (::testing::Test::HasFatalFailure()) return;
                DragTo(Pos(v->CreamTubeThumb), under(v->WoundMarker[w], 165));
            }
            break;
        case 8:
            Press(Pos(v->CottonTool));
            for (int n = 1; n <= 4 && v->ToolState == 27; ++n)
                RubWhile(under(v->BloodMarker[n], 195), 27, [&] { return v->BloodMarker[n]->tag() == -1; });
            Release({700, 300});
            break;
        case 9:
            for (int l = 1; l <= 3; ++l) {
                WaitReady(29);
                if (::testing::Test::HasFatalFailure()) return;
                DragTo(Pos(v->BandageThumb), under(v->WoundMarker[l], 100));
            }
            break;
        case 10:
            for (int e = 1; e <= 2; ++e) {
                WaitReady(32);
                if (::testing::Test::HasFatalFailure()) return;
                DragTo(Pos(v->EyeDropper), under(v->EyeMarker[e], 100));
            }
            break;
        case 11:
            for (int i = 1; i <= 2; ++i) {
                WaitReady(35);
                if (::testing::Test::HasFatalFailure()) return;
                DragTo(Pos(v->BoxEyeball[i]), under(v->EyeMarker[i], 50));
            }
            break;
        case 12:
            for (int b = 1; b <= 3; ++b) {
                WaitReady(38);
                if (::testing::Test::HasFatalFailure()) return;
                Tap(Pos(v->WoundMarker[b]));
            }
            break;
        case 13:
            Press(Pos(v->LipGuardThumb));
            RubWhile({384, 236}, 41);
            Release({384, 236});
            break;
        case 14: Tap(Pos(v->GlucoseThumb)); break;
        case 15: Tap(Pos(v->DripTap)); break;
        case 16:
            DragTo(Pos(v->HairScissorThumb), {292, 243});
            WaitReady(49);
            if (::testing::Test::HasFatalFailure()) return;
            Tap(Pos(v->HairScissorTool));
            break;
        case 17:
            Press(Pos(v->RollerThumb));
            RubWhile({386, 357}, 53);
            Release({386, 357});
            break;
        case 18:
            DragTo(Pos(v->PowderBowl), {384, 190});
            break;
        case 19:
            DragTo(Pos(v->LiquidJar), {384, 190});
            break;
        case 20:
            DragTo(Pos(v->MixSpoon), {384, 90});
            WaitReady(64);
            if (::testing::Test::HasFatalFailure()) return;
            Press(Pos(v->MixSpoon));
            RubWhile({380, 370}, 65);
            Release({380, 370});
            break;
        case 21:
            Press(Pos(v->CreamHand));
            RubWhile({387, 400}, 68);
            Release({387, 400});
            break;
        case 22: break;   // two flashes; nothing to touch
        case 23:
            DragTo(Pos(v->FlourBag), {384, 190});
            break;
        case 24:
            DragTo(Pos(v->WaterJug), {384, 190});
            break;
        case 25:
            // This step has three parts, each with its own ready code: bring the spoon, stir from
            // 79 until the code leaves 80, then tap the box at 81.
            DragTo(Pos(v->MaskMixSpoon), {384, 90});
            WaitReady(79);
            if (::testing::Test::HasFatalFailure()) return;
            Press(Pos(v->MaskMixSpoon));
            RubWhile({380, 370}, 80);
            Release({380, 370});
            WaitReady(81);
            if (::testing::Test::HasFatalFailure()) return;
            Tap(Pos(v->MaskBoxThumb));
            break;
        case 26:
            DragTo(Pos(v->FilledBowl), {378, 522});
            break;
        case 27:
            DragTo(Pos(v->PaperThumb), {384, 645});
            for (int t = 0; t < 3; ++t) {
                WaitReady(88);
                if (::testing::Test::HasFatalFailure()) return;
                Tap(Pos(v->PaperTool));
            }
            break;
        case 28:
            Press(Pos(v->DrillTool));
            // Follows points 1 to 77 in order without a frame in between, holding the finger 245
            // below each one.
            for (int m = 1; m <= 77; ++m) Move(MaskGirlGhost::kDrillPoints[m] - Vec2{0, 245});
            Release(MaskGirlGhost::kDrillPoints[77] - Vec2{0, 245});
            break;
        default: FAIL() << "no step " << step;
    }
}

// Plays the steps before the given one and then waits until that one is ready, without playing it.
// With step 1 it only waits.
void MaskGirlTest::PlayUpTo(int step) {
    for (int s = 1; s < step; ++s) {
        if (ReadyOf(s)) WaitReady(ReadyOf(s));
        if (::testing::Test::HasFatalFailure()) return;
        PlayStep(s);
        if (::testing::Test::HasFatalFailure()) return;
    }
    if (ReadyOf(step)) WaitReady(ReadyOf(step));
}
