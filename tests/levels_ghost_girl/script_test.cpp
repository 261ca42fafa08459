// tests/scripts/ghost_girl.script played on the headless engine with the host's timing (one
// move a frame for drags and rubs), from the scene's opening to Next and the hand-off screen.
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "levels_ghost_girl/player.h"

namespace {

std::string sceneName() {
    eng::Scene* s = eng::director().runningScene();
    if (!s || s->children().empty()) return "";
    const eng::Node* n = s->children().front();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(typeid(*n).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : "";
}

int framesFor(double s) { return s > 0 ? std::max(1, static_cast<int>(std::ceil(s * 60 - 1e-9))) : 0; }

}  // namespace

TEST(GhostGirlScript, PlaysTheLevelFromItsFirstStepToNext) {
    ggtest::openLevel2();
    std::ifstream in(std::string(ZV_TEST_SCRIPTS) + "/ghost_girl.script");
    ASSERT_TRUE(in.good());
    std::string line;
    int n = 0, expects = 0;
    while (std::getline(in, line)) {
        ++n;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string op;
        if (!(words >> op)) continue;
        float x = 0, y = 0, x2 = 0, y2 = 0;
        if (op == "wait") {
            double s = 0;
            words >> s;
            zvtest::frames(framesFor(s));
        } else if (op == "tap") {
            words >> x >> y;
            zvtest::tap({x, y});
        } else if (op == "down" || op == "move" || op == "up") {
            words >> x >> y;
            if (op == "down") zvtest::press({x, y});
            if (op == "move") zvtest::move({x, y});
            if (op == "up") zvtest::release({x, y});
        } else if (op == "drag") {
            double s = 0.5;
            words >> x >> y >> x2 >> y2;
            words >> s;
            const int frames = std::max(1, framesFor(s));
            zvtest::press({x, y});
            for (int i = 1; i <= frames; ++i) {
                zvtest::frames(1);
                const float t = static_cast<float>(i) / static_cast<float>(frames);
                zvtest::move({x + (x2 - x) * t, y + (y2 - y) * t});
            }
            zvtest::release({x2, y2});
        } else if (op == "rub") {
            float dx = 0, dy = 0;
            int count = 0;
            words >> x >> y >> dx >> dy >> count;
            for (int i = 0; i < count; ++i) {
                if (i > 0) zvtest::frames(1);
                const float sign = i % 2 == 0 ? 1.0f : -1.0f;
                zvtest::move({x + dx * sign, y + dy * sign});
            }
        } else if (op == "expect") {
            std::string what, name;
            words >> what >> name;
            ++expects;
            if (what == "scene") {
                EXPECT_EQ(sceneName(), name) << "line " << n;
            } else if (what == "playing") {
                EXPECT_TRUE(eng::audio().isFilePlaying(name)) << "line " << n << ": " << name;
            } else {
                EXPECT_FALSE(eng::audio().isFilePlaying(name)) << "line " << n << ": " << name;
            }
        } else {
            ADD_FAILURE() << "line " << n << ": unknown command " << op;
        }
    }
    EXPECT_GE(expects, 6);
}
