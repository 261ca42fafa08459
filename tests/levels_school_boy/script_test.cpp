// tests/scripts/school_boy.script, read with the host's parser and played on the harness with the
// host's timing (rubs one move a frame), from the scene's opening to Next and the hand-off screen.
// The host's own CTest lines play it too, by autoplay from launch through the levels before it.
#include "hud/coin_panal.h"
#include "levels_school_boy/school_boy_fixture.h"
#include "script.h"

namespace {

// Plays one script command; false when it is not one a level script uses.
bool play(const zvhost::Command& c) {
    using zvhost::Op;
    const eng::Vec2 at{c.x, c.y};
    switch (c.op) {
        case Op::Wait: zvtest::seconds(c.seconds); return true;
        case Op::Down: zvtest::press(at, c.finger); return true;
        case Op::Move: zvtest::move(at, c.finger); return true;
        case Op::Up: zvtest::release(at, c.finger); return true;
        case Op::Tap: zvtest::tap(at, c.finger); return true;
        case Op::Rub:
            for (int i = 0; i < c.count; ++i) {
                if (i > 0) zvtest::frames(1);
                const float sign = i % 2 == 0 ? 1.0f : -1.0f;
                zvtest::move({c.x + c.dx * sign, c.y + c.dy * sign}, c.finger);
            }
            return true;
        case Op::ExpectPlaying: EXPECT_TRUE(eng::audio().isFilePlaying(c.text)) << c.text; return true;
        case Op::ExpectNotPlaying: EXPECT_FALSE(eng::audio().isFilePlaying(c.text)) << c.text; return true;
        default: return false;
    }
}

zvhost::Script load() {
    zvhost::Script s;
    zvhost::ScriptError err;
    EXPECT_TRUE(zvhost::loadScript(std::string(ZV_TEST_SCRIPTS) + "/school_boy.script", s, err)) << err.str();
    return s;
}

}  // namespace

TEST_F(SchoolBoyTest, WholeLevelScriptPlaysFromTheFirstTrayToNext) {
    const zvhost::Script script = load();
    ASSERT_FALSE(script.commands.empty());
    ASSERT_NE(coin_panal_School_Boy_View, nullptr);
    const float nextY = coin_panal_School_Boy_View->Next->position().y;
    bool sawNextTap = false;
    for (const zvhost::Command& c : script.commands) {
        SCOPED_TRACE("school_boy.script:" + std::to_string(c.line) + ": " + c.source);
        // Every scripted point lies inside the canvas.
        EXPECT_TRUE(c.x >= 0 && c.x <= 768 && c.y >= 0 && c.y <= 1024);
        if (c.op == zvhost::Op::Tap && c.x == 253 && c.y == 970) {
            ASSERT_EQ(v->ToolState, 67);
            ASSERT_NE(v->FinaleParticle, nullptr);
            EXPECT_NE(coin_panal_School_Boy_View->Next->position().y, nextY) << "Next is in view";
            sawNextTap = true;
        }
        ASSERT_TRUE(play(c)) << "a command a level script does not use";
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(sawNextTap);
    EXPECT_EQ(LEVEL_NO, 6);
    EXPECT_NE(eng::director().runningScene(), scene);
    EXPECT_EQ(eng::assets().missingReported(), std::vector<std::string>{});
}

TEST_F(SchoolBoyTest, WholeLevelScriptDoesNotDependOnTheFrameItStartsIn) {
    // Autoplay starts it after the hand-off screen, the tests after level select: a few frames
    // more or less before its first line change nothing of its end.
    const zvhost::Script script = load();
    for (int late : {1, 7, 20}) {
        SCOPED_TRACE(late);
        Launch();
        zvtest::frames(late);
        for (const zvhost::Command& c : script.commands) {
            if (c.op == zvhost::Op::Tap && c.x == 253 && c.y == 970) break;
            ASSERT_TRUE(play(c));
        }
        EXPECT_EQ(v->ToolState, 67);
        EXPECT_NE(v->FinaleParticle, nullptr);
    }
}
