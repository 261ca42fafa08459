// The whole level from tests/scripts/boy_surgery.script, played on the harness the way the host
// plays it (wait, down, move, up, tap, rub one move a frame, expect playing / not-playing). The
// host's own CTest lines play it too, by autoplay from launch through the levels before it.
#include <fstream>
#include <sstream>

#include "hud/coin_panal.h"
#include "levels_boy_surgery/boy_fixture.h"

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> std::ws && in.peek() != EOF) {
        if (in.peek() == '#') break;
        if (in.peek() == '"') {
            in.get();
            std::getline(in, w, '"');
        } else {
            in >> w;
        }
        out.push_back(w);
    }
    return out;
}

}  // namespace

TEST_F(BoyTest, WholeLevelScriptPlaysFromTheJarToNext) {
  // The script does not rely on the frame it starts in: also a little after the level opened.
  for (int late : {0, 13, 45}) {
    SCOPED_TRACE(late);
    Launch();
    zvtest::frames(late);
    std::ifstream file(std::string(ZV_TEST_SCRIPTS) + "/boy_surgery.script");
    ASSERT_TRUE(file.good());
    const float nextY = Coin_Boy_surgery_View->Next->position().y;
    std::string line;
    int lineNo = 0;
    bool sawNextTap = false;
    while (std::getline(file, line)) {
        ++lineNo;
        auto w = words(line);
        if (w.empty()) continue;
        SCOPED_TRACE("boy_surgery.script:" + std::to_string(lineNo) + ": " + line);
        auto pt = [&](size_t i) { return eng::Vec2{std::stof(w[i]), std::stof(w[i + 1])}; };
        if (w[0] == "wait") {
            zvtest::seconds(std::stod(w[1]));
        } else if (w[0] == "down") {
            zvtest::press(pt(1));
        } else if (w[0] == "move") {
            zvtest::move(pt(1));
        } else if (w[0] == "up") {
            zvtest::release(pt(1));
        } else if (w[0] == "tap") {
            if (pt(1) == eng::Vec2{253, 970}) {
                ASSERT_EQ(v->ToolState, 76);
                EXPECT_EQ(Coin_Boy_surgery_View->Next->position(), (eng::Vec2{253, 970}));
                EXPECT_NE(nextY, 970);
                sawNextTap = true;
            }
            zvtest::tap(pt(1));
        } else if (w[0] == "rub") {
            eng::Vec2 at = pt(1), d = pt(3);
            int count = std::stoi(w[5]);
            for (int i = 0; i < count; ++i) {
                if (i > 0) zvtest::frames(1);
                zvtest::move(i % 2 == 0 ? at + d : at - d);
            }
        } else if (w[0] == "expect" && w[1] == "playing") {
            EXPECT_TRUE(eng::audio().isFilePlaying(w[2])) << "state " << v->ToolState;
        } else if (w[0] == "expect" && w[1] == "not-playing") {
            EXPECT_FALSE(eng::audio().isFilePlaying(w[2]));
        } else {
            FAIL() << "unknown script line";
        }
        if (HasFatalFailure()) return;
    }
    // Next has opened the hand-off screen for level 7.
    EXPECT_TRUE(sawNextTap);
    EXPECT_NE(eng::director().runningScene(), scene);
    EXPECT_EQ(LEVEL_NO, 7);
    EXPECT_EQ(eng::assets().missingReported(), std::vector<std::string>{});
  }
}
