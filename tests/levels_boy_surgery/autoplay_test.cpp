// The host's autoplay from launch through every level script up to this level's, which taps
// Next: it ends in level 7, with ten coins for each of the seven level panels built.
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/globals.h"
#include "eng/engine.h"
#include "host.h"

TEST(BoySurgeryAutoplay, RunsFromLaunchIntoTheVampireLevel) {
    zvhost::Options o;
    o.autoplay = true;
    o.until = "boy_surgery";
    o.quiet = true;
    o.maxSeconds = 7200;
    o.scriptDir = ZV_TEST_SCRIPTS;
    o.dataDir = (std::filesystem::temp_directory_path() / ("zv-boy-autoplay-" + std::to_string(getpid()))).string();
    const zvhost::RunResult r = zvhost::run(o, nullptr, stderr);
    EXPECT_EQ(r.exitStatus, 0) << r.message;
    ASSERT_FALSE(r.levelsPlayed.empty());
    EXPECT_EQ(r.levelsPlayed.back(), "Boy_surgery_View");
    EXPECT_EQ(r.lastScene, "Vampire_Ghost_View");
    EXPECT_EQ(LEVEL_NO, 7);
    EXPECT_EQ(Total_Coin, 170);
    eng::director().reset();
    std::filesystem::remove_all(o.dataDir);
}
