/*
 * Drives level 3 through simulated touches and counted frames, so that a test can begin at
 * whichever tool it is about. Launch builds the scene and finds the view in it; everything else
 * works on that pointer. PlayUpTo plays the earlier tools in order, and between them WaitReady
 * steps frames until the next ready code is set, the touch lock is open and the tool is at rest.
 * Tool positions are layer points and touches are window points, so WindowOf converts between them
 * before a press or a move.
 */
#include "levels_bride/bride_fixture.h"

using eng::Vec2;

void BrideTest::Launch(eng::Size frame, const char* bannerHeight) {
    zvtest::freshLaunch(frame);
    if (bannerHeight) {
        eng::jni::DesktopJava::instance().setStringAnswer("bannerHeight", bannerHeight);
        Device_Resosultion_Height = frame.height;   // taken at launch, before the design resolution
    }
    LEVEL_NO = 3;
    scene = zvtest::show(Bridal_View::createScene());
    // Cleared first, so that a relaunch which finds no view fails the assertion below and does not
    // go on with the pointer to the previous scene's view.
    v = nullptr;
    for (auto* c : scene->children())
        if (auto* b = dynamic_cast<Bridal_View*>(c)) v = b;
    ASSERT_NE(v, nullptr);
}

// The state is tested before each frame is stepped, so a tool that is already ready costs no time.
// The default 12 s allows 720 frames. A code without a tool row has no sprite to check, and then
// only the state and the lock count.
void BrideTest::WaitReady(int code, double maxSeconds) {
    int limit = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < limit; ++i) {
        // Ready, the gate open, and the tool at rest on the stage (a finger cannot reach a tool
        // that still waits off-stage, nor one still sliding in or playing its script).
        eng::Sprite* tool = PickedSprite(*v, code);
        bool onStage = !tool || (tool->runningActionCount() == 0 && WindowOf(tool).x >= 0 && WindowOf(tool).x <= 768 &&
                                 WindowOf(tool).y >= 0 && WindowOf(tool).y <= 1024);
        if (v->ToolState == code && v->TouchLock == 0 && onStage) return;
        zvtest::frames(1);
    }
    FAIL() << "tool code " << code << " not ready; state " << v->ToolState << " lock " << v->TouchLock;
}

Vec2 BrideTest::WindowOf(eng::Node* n) const { return WindowOf(n->position()); }
Vec2 BrideTest::WindowOf(Vec2 layerPoint) const { return v->convertToWorldSpace(layerPoint); }

void BrideTest::DragTool(eng::Node* tool, Vec2 to, int steps, bool lift) {
    zvtest::drag(WindowOf(tool), to, steps, 0, lift);
}

int BrideTest::Rub(Vec2 around, int moves, int finger) {
    for (int i = 0; i < moves; ++i) zvtest::move(around + Vec2{(i % 2) ? 2.f : -2.f, (i % 3) - 1.f}, finger);
    return moves;
}

// Sends one move at a time and looks at the state after each, so no move follows the one that ends
// the step. A result equal to max can mean the step did not finish.
int BrideTest::RubUntilDone(Vec2 around, int held, int max) {
    int n = 0;
    while (v->ToolState == held && n < max) n += Rub(around, 1);
    return n;
}

int BrideTest::ReadyCode(int tool) { return tool * 10 + 1; }

eng::Sprite* BrideTest::PickedSprite(Bridal_View& view, int readyCode) {
    const auto* row = Bridal_View::rowByReady(readyCode);
    return row ? row->picked(view) : nullptr;
}

// A failed ASSERT leaves only this function, so callers have to check HasFatalFailure before they
// go on.
void BrideTest::PlayTool(int tool) {
    using zvtest::frames;
    using zvtest::move;
    using zvtest::press;
    using zvtest::release;
    auto markerWindow = [&](int k) { return WindowOf(v->HitMarker[k]); };
    switch (tool) {
        case 1:
            DragTool(v->VaccineSyringe, WindowOf(v->VaccineBottleFront));
            ASSERT_EQ(v->ToolState, 13);
            WaitReady(13);
            DragTool(v->VaccineSyringe, markerWindow(0));
            ASSERT_EQ(v->ToolState, 21);
            break;
        case 2: case 3: case 4: case 5: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25:
            DragTool(PickedSprite(*v, ReadyCode(tool)), markerWindow(0));
            break;
        case 6:
            // The spray returns to code 61 after each of the first three hits, so every marker
            // needs its own wait and its own drag.
            for (int k = 0; k < 4; ++k) {
                WaitReady(61);
                DragTool(v->SprayTool, markerWindow(k));
                ASSERT_EQ(v->HitCount, k + 1);
            }
            break;
        case 7: {
            press(WindowOf(v->CottonTool));
            // One press serves all four markers; the finger is lifted only after the loop, which
            // stops early once the state leaves 72.
            for (int k = 0; k < 4 && v->ToolState == 72; ++k)
                RubUntilDone(markerWindow(k) + Vec2{55, 0}, 72, 61);
            release({384, 300});
            break;
        }
        case 8:
            DragTool(v->PowderScoop, markerWindow(0));
            ASSERT_EQ(v->ToolState, 83);
            // The first drag only brings the scoop to code 83; the two pours that follow both
            // start from that code.
            for (int pour = 0; pour < 2; ++pour) {
                WaitReady(83);
                DragTool(v->PowderScoop, markerWindow(0));
            }
            break;
        case 9: case 10: case 11:
            DragTool(PickedSprite(*v, ReadyCode(tool)), markerWindow(0) + Vec2{55, 65});
            break;
        case 12:
            DragTool(v->MixSpoon, markerWindow(0));
            ASSERT_EQ(v->ToolState, 123);
            WaitReady(123);
            press(WindowOf(v->MixSpoon));
            RubUntilDone(WindowOf(v->MixSpoon), 124, 400);
            release(WindowOf(v->MixSpoon));
            break;
        case 13:
            press(WindowOf(v->CreamBowl[2]));
            // Two moves one point apart are sent at each of the 11 paint markers, with an offset
            // from the bowl to the point that paints.
            for (int k = 0; k < 11 && v->ToolState == 132; ++k) {
                move(WindowOf(v->PaintMarker[k]) + Vec2{75, 40});
                move(WindowOf(v->PaintMarker[k]) + Vec2{76, 41});
            }
            release({600, 800});
            break;
        case 14:
            press(WindowOf(v->SharpenerTool));
            RubUntilDone(WindowOf(v->RubArea), 142, 400);
            release({600, 800});
            break;
        case 15:
            press(WindowOf(v->DrillTool));
            RubUntilDone(WindowOf(v->RubArea) + Vec2{85, -35}, 152, 400);
            release({600, 800});
            break;
        case 16:
            DragTool(v->BloodBottleTool, markerWindow(0));
            ASSERT_EQ(v->ToolState, 163);
            WaitReady(163);
            zvtest::tap(WindowOf(v->BloodBottlePart[2]));
            break;
        default: FAIL() << "no tool " << tool;
    }
    frames(1);
}

void BrideTest::PlayUpTo(int tool) {
    // Indexed by the tool just played: entry 6 is 71, the ready code of tool 7. Entry 0 is unused,
    // and the table ends with tool 25, so PlayUpTo accepts at most 26.
    static const int kNextReady[26] = {0,   21,  31,  41,  51,  61,  71,  81,  91,  101, 111, 121, 131, 141,
                                       151, 161, 171, 181, 191, 201, 211, 221, 231, 241, 251, 261};
    WaitReady(11);
    for (int t = 1; t < tool; ++t) {
        PlayTool(t);
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_EQ(v->ToolState, kNextReady[t]) << "after tool " << t;
        WaitReady(kNextReady[t]);
        if (::testing::Test::HasFatalFailure()) return;
    }
}
