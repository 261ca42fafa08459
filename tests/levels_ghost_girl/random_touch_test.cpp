// Level 2 under many thousands of random taps, drags and multi-finger touches at any time, with
// the main path played in between so that every step, slide, burst and pop-up gets its share.
#include <gtest/gtest.h>

#include <vector>
#include <random>
#include <set>

#include "app/globals.h"
#include "levels_ghost_girl/player.h"

using eng::Vec2;
using G = girlGhostView;

namespace {

class RandomPlayer {
public:
    explicit RandomPlayer(uint32_t seed) : rng_(seed) {
        allowed_.resize(G::kStepRowCount);
        for (int i = 0; i < G::kStepRowCount; ++i)
            for (int j = 0; j < G::kStepRowCount; ++j)
                if (G::kStepRows[j].state == G::kStepRows[i].state)
                    allowed_[i].insert({0, 100, G::kStepRows[j].ready, G::kStepRows[j].dragging, G::kStepRows[j].done});
        reopen();
    }

    G* view() { return alive() ? g_ : nullptr; }

    // One random gesture: a tap, a drag, or two fingers at once, anywhere or on a tool.
    void gesture() {
        const int kind = pick(0, 9);
        if (kind < 4) {
            zvtest::tap(point(), pick(0, 2));
        } else if (kind < 8) {
            const int finger = pick(0, 2);
            zvtest::press(point(), finger);
            for (int i = pick(1, 15); i > 0; --i) {
                zvtest::move(point(), finger);
                if (pick(0, 5) == 0) frames(pick(1, 3));
            }
            zvtest::release(point(), finger);
        } else {
            zvtest::press(point(), 0);
            zvtest::press(point(), 1);
            for (int i = pick(1, 12); i > 0; --i) zvtest::move(point(), pick(0, 1));
            const bool firstUp = pick(0, 1) == 0;
            zvtest::release(point(), firstUp ? 0 : 1);
            if (pick(0, 1)) frames(1);
            zvtest::release(point(), firstUp ? 1 : 0);
        }
        ++gestures_;
        if (pick(0, 2) == 0) frames(pick(1, 20));
        checkCodes();
        // The pop-up stops the game; tap its No now and then so that the level goes on. The
        // pop-up is the shell's: should it stay up regardless, the game is resumed directly.
        pausedFor_ = eng::director().isPaused() ? pausedFor_ + 1 : 0;
        if (pausedFor_ > 0 && pick(0, 4) == 0) zvtest::tap({635, 100});
        if (pausedFor_ > 40) eng::director().resume();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            zvtest::frames(1);
            if (!alive()) reopen();
        }
    }

    // Every step code only ever holds a value of its own rows, 0 or 100.
    void checkCodes() {
        if (!alive() || !g_) return;
        for (int i = 0; i < G::kStepRowCount; ++i) {
            const auto& row = G::kStepRows[i];
            const int v = g_->*row.state;
            ASSERT_TRUE(allowed_[i].count(v)) << "step " << row.step << " code " << v;
        }
        ASSERT_LE(g_->HintHand->runningActionCount(), 2);
        ASSERT_LE(g_->runningActionCount(), 20);
        ASSERT_GE(g_->HitCount, 0);
        ASSERT_LE(g_->HitCount, 4);
    }

    int gestures() const { return gestures_; }
    void restart() { reopen(); }
    int reopened() const { return reopened_; }

private:
    bool alive() const { return eng::director().runningScene() == scene_; }
    void reopen() {
        if (scene_) ++reopened_;
        // A scene change the game itself asked for (Next, the pop-up's Yes) may land in the
        // same frame and win; then try again.
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (eng::director().isPaused()) eng::director().resume();
            open_check = 0;   // a pop-up left open goes with the scene it was opened over
            LEVEL_NO = 2;
            eng::Ref<eng::Scene> fresh(girlGhostView::createScene());
            zvtest::show(fresh.get());
            if (eng::director().runningScene() == fresh.get()) {
                scene_ = fresh.get();
                g_ = ggtest::viewOf(scene_);
                return;
            }
        }
        ADD_FAILURE() << "level 2 could not be opened again";
    }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    Vec2 point() {
        const auto& path = ggtest::mainPath();
        if (pick(0, 1) == 0) {
            const auto& r = path[static_cast<size_t>(pick(0, static_cast<int>(path.size()) - 1))];
            const Vec2 base = pick(0, 1) ? r.from : r.to;
            return base + Vec2{static_cast<float>(pick(-40, 40)), static_cast<float>(pick(-40, 40))};
        }
        if (pick(0, 200) == 0) return {53, 970};   // Home: the leave-level pop-up
        return {static_cast<float>(pick(-60, 830)), static_cast<float>(pick(-60, 1090))};
    }

    std::mt19937 rng_;
    eng::Scene* scene_ = nullptr;
    G* g_ = nullptr;
    int gestures_ = 0;
    int reopened_ = 0;
    int pausedFor_ = 0;
    std::vector<std::set<int>> allowed_;   // by row: the values its step code may hold
};

// The main-path row that can be played now, if any (rows of one member that are alike are told
// apart by what is left to place).
const ggtest::PlayRow* playableRow(G* g) {
    for (const auto& r : ggtest::mainPath()) {
        if (g->*r.state != r.ready) continue;
        if (r.step == 11 && !(r.from == Vec2{467, 107} ? g->eyeBalls[1] : g->eyeBalls[2])->isVisible()) continue;
        if (r.step == 22 && (r.to.x < 400 ? g->eyeBrowLeft : g->eyeBrowRight)->opacity() != 0) continue;
        if (r.step == 24) {
            bool placed = false;
            for (int c = 1; c <= 4; ++c)
                if (g->hairThumbs[c]->position() == r.from && g->hairLocks[c]->opacity() != 0) placed = true;
            if (placed || g->hairThumbs[1 + (&r - &ggtest::rowOf(24))]->position() != r.from) continue;
        }
        return &r;
    }
    return nullptr;
}

}  // namespace

TEST(GhostGirlRandomTouches, NothingBreaksUnderRandomTouchesAtAnyTime) {
    zvtest::freshLaunch({768, 1024}, 2024);
    RandomPlayer player(90210);
    int finales = 0, played = 0;
    // Between the moves of the main path come bursts of random gestures.
    for (int round = 0; round < 150 && (finales < 1 || player.gestures() < 4000); ++round) {
        for (int i = 0; i < 60; ++i) {
            player.gesture();
            if (HasFatalFailure()) return;
        }
        for (int wait = 0; wait < 600; ++wait) {
            G* g = player.view();
            if (!g) break;
            if (g->finaleParticle) {
                ++finales;
                player.restart();
                break;
            }
            if (const ggtest::PlayRow* row = eng::director().isPaused() ? nullptr : playableRow(g)) {
                ggtest::play(g, *row);
                ++played;
                break;
            }
            player.frames(1);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GE(player.gestures(), 4000);
    RecordProperty("gestures", player.gestures());
    RecordProperty("reopened", player.reopened());
    EXPECT_GE(finales, 1) << "the main path gets through to the finale despite the noise (" << played
                          << " moves, " << player.reopened() << " re-opened)";
}
