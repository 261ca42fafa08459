/*
 * Drives the level from one table of gestures. play waits until a row's state member holds its
 * ready value and then sends the touches, while playUntil runs play over the rows in order and
 * stops in front of the requested step. The waiting is done by waitFor, which advances the engine
 * frame by frame, so a scene must already be running, as openLevel2 arranges.
 */
#include "levels_ghost_girl/player.h"

#include <gtest/gtest.h>

#include "app/globals.h"

namespace ggtest {

namespace {
// The scene of a test's last case goes with the director before the process ends, so the leak
// checker sees it freed.
struct DropTheLastScene : ::testing::Environment {
    void TearDown() override { eng::director().reset(); }
};
// The call runs during static initialisation, before the tests start, and the constant exists just
// to make it. The framework owns the object from then on.
const ::testing::Environment* const kDropTheLastScene = ::testing::AddGlobalTestEnvironment(new DropTheLastScene);
}  // namespace

using G = girlGhostView;
using eng::Vec2;

const std::vector<PlayRow>& mainPath() {
    // The rows live until the process ends, so rowOf can hand out references. Rows of one step
    // must stay adjacent: the random-touch test subtracts addresses to tell the four of step 24
    // apart.
    static const std::vector<PlayRow> rows = {
        {1, &G::injectionState, 1, Gesture::Drag, {611, 145}, {640, 375}},
        {2, &G::injectionState, 4, Gesture::Drag, {186, 120}, {640, 362}},
        {3, &G::injectionState, 7, Gesture::Drag, {512, 546}, {444, 320}},
        {4, &G::jugState, 1, Gesture::Drag, {663, 213}, {407, 638}},
        {5, &G::leavesState, 1, Gesture::Drag, {652, 164}, {372, 574}},
        {6, &G::cupState, 1, Gesture::Drag, {379, 527}, {636, 200}},
        {7, &G::cupState, 4, Gesture::Drag, {406, 164}, {463, 840}},
        {8, &G::sprayState, 1, Gesture::Rub, {400, 194}, {594, 611}},
        {9, &G::hammerState, 1, Gesture::Drag, {377, 154}, {385, 600}},
        {10, &G::tissueState, 1, Gesture::Rub, {377, 154}, {372, 633}},
        {11, &G::eyeBallState, 1, Gesture::Drag, {467, 107}, {299, 657}},
        {11, &G::eyeBallState, 1, Gesture::Drag, {410, 88}, {466, 652}},
        {12, &G::mouthState, 1, Gesture::Drag, {377, 154}, {384, 495}},
        {13, &G::jugState, 4, Gesture::Drag, {663, 213}, {407, 638}},
        {14, &G::stoneBowlState, 1, Gesture::Drag, {636, 164}, {305, 385}},
        {15, &G::mixerState, 1, Gesture::Tap, {488, 312}, {488, 312}},
        {16, &G::facePackState, 1, Gesture::Rub, {440, 170}, {380, 639}},
        {17, &G::colourBowlState, 1, Gesture::Drag, {659, 79}, {400, 150}},
        {18, &G::colourBowlState, 4, Gesture::Drag, {659, 79}, {400, 150}},
        {19, &G::lipColourState, 1, Gesture::Drag, {440, 181}, {386, 475}},
        {20, &G::noseColourState, 1, Gesture::Drag, {301, 195}, {386, 594}},
        {21, &G::makeupTissueState, 1, Gesture::Rub, {377, 154}, {380, 639}},
        {22, &G::eyeBrowState, 1, Gesture::Drag, {377, 154}, {297, 635}},
        {22, &G::eyeBrowState, 1, Gesture::Drag, {377, 154}, {468, 636}},
        {23, &G::shampooState, 1, Gesture::Drag, {377, 154}, {381, 758}},
        {24, &G::hairState, 1, Gesture::Drag, {106, 68}, {271, 345}},
        {24, &G::hairState, 1, Gesture::Drag, {288, 105}, {366, 305}},
        {24, &G::hairState, 1, Gesture::Drag, {507, 96}, {465, 312}},
        {24, &G::hairState, 1, Gesture::Drag, {671, 53}, {523, 384}},
        {25, &G::hairState, 4, Gesture::Tap, {380, 700}, {380, 700}},
        {25, &G::hairState, 6, Gesture::Tap, {382, 745}, {382, 745}},
        {26, &G::scannerState, 1, Gesture::Drag, {377, 154}, {386, 382}},
        {27, &G::magicBottleState, 1, Gesture::Drag, {223, 532}, {361, 274}},
        {28, &G::magicBottleState, 1, Gesture::Drag, {223, 532}, {361, 274}},
        {29, &G::wingsState, 1, Gesture::Drag, {377, 154}, {379, 451}},
        {30, &G::dressState, 1, Gesture::Drag, {377, 154}, {379, 451}},
    };
    return rows;
}

bool waitFor(const std::function<bool()>& pred, double maxSeconds) {
    // Counts at 60 frames a second, rounded down: 0.31 s gives 18, and the loop then runs at most
    // 19 frames. A condition that already holds costs no frame.
    const int limit = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i <= limit; ++i) {
        if (pred()) return true;
        zvtest::frames(1);
    }
    return pred();
}

girlGhostView* viewOf(eng::Scene* scene) {
    if (!scene) return nullptr;
    for (eng::Node* c : scene->children())
        if (auto* g = dynamic_cast<girlGhostView*>(c)) return g;
    return nullptr;
}

girlGhostView* openLevel2(uint64_t seed) {
    zvtest::freshLaunch({768, 1024}, seed);
    // Set before the scene is built, because what starts with it, such as the ghost voice, depends
    // on the level number.
    LEVEL_NO = 2;
    return viewOf(zvtest::show(girlGhostView::createScene()));
}

const PlayRow& rowOf(int step) {
    for (const auto& r : mainPath())
        if (r.step == step) return r;
    // An unknown step, such as 31, yields the row of step 1.
    return mainPath().front();
}

int rubUntilDone(girlGhostView* g, int girlGhostView::*state, int dragging, Vec2 p, int limit) {
    int sent = 0;
    while (g->*state == dragging && sent < limit) {
        const float dx = (sent % 2 == 0) ? 6.0f : -6.0f;
        zvtest::move(p + Vec2{dx, 0});
        ++sent;
        // Time advances once per four moves, so the default limit of 2000 events spans 500 frames.
        if (sent % 4 == 0) zvtest::frames(1);
    }
    return sent;
}

bool play(girlGhostView* g, const PlayRow& row) {
    if (!waitFor([&] { return g->*row.state == row.ready; })) return false;
    switch (row.gesture) {
        case Gesture::Tap:
            zvtest::tap(row.from);
            break;
        case Gesture::Drag:
            zvtest::drag(row.from, row.to, 20);
            break;
        case Gesture::Rub:
            zvtest::press(row.from);
            // The dragging value is ready + 1, so 2 for step 8. If the press missed the tool, the
            // loop sends nothing and play still returns true: its result covers readiness, not
            // success.
            rubUntilDone(g, row.state, row.ready + 1, row.to);
            zvtest::release(row.to);
            break;
    }
    return true;
}

bool playUntil(girlGhostView* g, int step, int from) {
    for (const auto& r : mainPath()) {
        if (r.step < from) continue;
        // For step 12 both rows of step 11 are played first, then this waits for mouthState to be
        // 1. A step past the last row never gets here.
        if (r.step >= step) return waitFor([&] { return g->*r.state == r.ready; });
        if (!play(g, r)) return false;
    }
    return true;
}

}  // namespace ggtest
