/*
 * Turns parsed commands into harness touches, frames and checks on the running scene.
 * playLevelScript hands them in order to playCommand, where time passes only in waits, drags and
 * rubs, so other touches land in the current frame. A failed expectation is not fatal, so the
 * script plays on past it.
 */
#include "support/level_script.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "names.h"
#include "player.h"
#include "support/harness.h"

namespace zvtest {

zvhost::Script levelScript(const std::string& name) {
    zvhost::Script s;
    zvhost::ScriptError err;
    if (!zvhost::loadScript(std::string(ZV_TEST_SCRIPTS) + "/" + name + ".script", s, err)) {
        ADD_FAILURE() << err.str();
        // Drops whatever was read before the error, so that half a script is never played.
        s.commands.clear();
    }
    return s;
}

bool playCommand(const zvhost::Command& c) {
    using zvhost::Op;
    const eng::Vec2 at{c.x, c.y};
    switch (c.op) {
        case Op::Wait: seconds(c.seconds); return true;
        case Op::Down: press(at, c.finger); return true;
        case Op::Move: move(at, c.finger); return true;
        case Op::Up: release(at, c.finger); return true;
        case Op::Tap: tap(at, c.finger); return true;
        case Op::Drag: {
            // One move a frame along the line, as the host drags.
            const int n = std::max(1, zvhost::framesFor(c.seconds));
            press(at, c.finger);
            for (int i = 1; i <= n; ++i) {
                frames(1);
                // n is at least 1, so even the shortest drag ends with t = 1 on the end point;
                // with n = 4, t runs 0.25, 0.5, 0.75, 1.
                const float t = static_cast<float>(i) / static_cast<float>(n);
                move({c.x + (c.x2 - c.x) * t, c.y + (c.y2 - c.y) * t}, c.finger);
            }
            release({c.x2, c.y2}, c.finger);
            return true;
        }
        case Op::Rub:
            // Sends no press, so an earlier command must have put the finger down. Three moves
            // around x 100 with dx 5 go to 105, 95, 105 and take two frames.
            for (int i = 0; i < c.count; ++i) {
                if (i > 0) frames(1);
                const float sign = i % 2 == 0 ? 1.0f : -1.0f;
                move({c.x + c.dx * sign, c.y + c.dy * sign}, c.finger);
            }
            return true;
        case Op::ExpectScene: EXPECT_EQ(zvhost::sceneName(eng::director().runningScene()), c.text); return true;
        case Op::ExpectPlaying: EXPECT_TRUE(eng::audio().isFilePlaying(c.text)) << c.text; return true;
        case Op::ExpectNotPlaying: EXPECT_FALSE(eng::audio().isFilePlaying(c.text)) << c.text; return true;
        default: return false;
    }
}

void playLevelScript(const zvhost::Script& script, const std::function<void(const zvhost::Command&)>& before) {
    for (const zvhost::Command& c : script.commands) {
        SCOPED_TRACE(script.file + ":" + std::to_string(c.line) + ": " + c.source);
        if (before) before(c);
        // An ASSERT inside before leaves only that callback, so its failure has to be looup here
        // to end the script.
        if (testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(playCommand(c)) << "a command a level script does not use";
    }
}

}  // namespace zvtest
