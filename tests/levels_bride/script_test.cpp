// The whole level from tests/scripts/bride.script, played on the harness the way the host plays
// it (wait, down, move, up, tap, rub one move a frame, expect playing / not-playing). The host's
// own CTest lines play it too, by autoplay from launch through levels 1 and 2 into level 4.
#include <fstream>
#include <sstream>

#include "hud/coin_panal.h"
#include "levels_bride/bride_fixture.h"

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> std::ws && in.peek() != EOF) {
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

TEST_F(BrideTest, WholeLevelScriptPlaysFromTheFirstToolToNext) {
    std::ifstream file(std::string(ZV_TEST_SCRIPTS) + "/bride.script");
    ASSERT_TRUE(file.good());
    float nextY = Coin_Bridal_View->Next->position().y;
    std::string line;
    int lineNo = 0;
    bool sawNextTap = false;
    while (std::getline(file, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        auto w = words(line);
        SCOPED_TRACE("bride.script:" + std::to_string(lineNo) + ": " + line);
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
                ASSERT_EQ(v->ToolState, 261);
                EXPECT_LT(Coin_Bridal_View->Next->position().y, nextY) << "Next is in view";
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
    // Next has opened the hand-off screen for level 4 (the level's scene is gone).
    EXPECT_TRUE(sawNextTap);
    EXPECT_NE(eng::director().runningScene(), scene);
    EXPECT_EQ(LEVEL_NO, 4);
    // Every file the level names is in the asset pack.
    EXPECT_EQ(eng::assets().missingReported(), std::vector<std::string>{});
}
