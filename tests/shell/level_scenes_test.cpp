// What the shell relies on from every level scene: its coin panel in its global at its z, the
// banner squeeze, and the ghost voice only for its own level while the voice is not silenced.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "hud/coin_panal.h"
#include "levels/common/level_factory.h"
#include "levels/vampire/Vampire_Ghost_View.h"
#include "shell_util.h"

using namespace shelltest;

namespace {

// Builds every level through createLevelScene and checks the globals that the rest of the shell
// reads afterwards: the panel pointer, the coin total and the id of the ghost voice. One table row
// per level holds the expected values, and each row starts from a fresh launch so that nothing
// carries over. LEVEL_NO has to be set before the scene is built, because the voice depends on it.
struct SceneCase {
    int level;
    coin_panal** panel;
    int z;
    int* introFlag;
    const char* voice;
};

// Panels and flags are held by address, since the launch and the scene change them after this
// table is made. Levels 2 and 5 share a voice file.
const SceneCase kScenes[] = {
    {1, &coin_Dog_View, 10, &common1, "Dog_Horror.mp3"},
    {2, &girlGhostViewCoin, 10, &common2, "ghost_voice.mp3"},
    {3, &Coin_Bridal_View, 40, &common3, "Laughing Ghost_Chudail_Sound.mp3"},
    {4, &CoinPanal_MaskGirlGhost, 200, &common4, "GhostGirlKelo.mp3"},
    {5, &coin_panal_School_Boy_View, 10, &common5, "ghost_voice.mp3"},
    {6, &Coin_Boy_surgery_View, 40, &common6, "Horror_Male_Vessik2.mp3"},
    {7, &coin_Vampire_Ghost_View, 10, &common7, "horror_coffin.mp3"},
};

// Null for a missing scene and for one without exactly one child, so the caller's assert catches
// both.
eng::Node* levelLayer(eng::Scene* scene) {
    return scene && scene->children().size() == 1 ? scene->children()[0] : nullptr;
}

TEST(LevelScenes, PanelInItsGlobalAtItsZAndTheLayerSqueezed) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.level);
        zvtest::freshLaunch({1080, 1920});
        Device_Resosultion_Height = 1920;
        // No icon ad is ready, yet the banner height alone still squeezes the layer.
        answerBridge("NO", "96");
        LEVEL_NO = c.level;
        eng::Node* layer = levelLayer(zvtest::show(createLevelScene(c.level)));
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(*c.panel, nullptr);
        EXPECT_EQ((*c.panel)->parent(), layer);
        EXPECT_EQ((*c.panel)->localZ(), c.z);
        // 1 - 96 / 1920 = 0.95. The anchor at the bottom centre keeps the lower edge in place, so
        // the freed strip is at the top.
        EXPECT_FLOAT_EQ(layer->scaleY(), 0.95f);
        EXPECT_EQ(layer->anchorPoint(), eng::Vec2(0.5f, 0));
        // 110 for every level, as each launch starts the count anew and each scene adds its 10
        // once.
        EXPECT_EQ(Total_Coin, 110);
    }
    EXPECT_EQ(createLevelScene(0), nullptr);
    EXPECT_EQ(createLevelScene(8), nullptr);
}

TEST(LevelScenes, GhostVoiceOnlyForItsOwnLevelUntilSilenced) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.level);
        zvtest::freshLaunch();
        LEVEL_NO = c.level;
        zvtest::show(createLevelScene(c.level));
        EXPECT_EQ(eng::audio().fileOf(GhostGirlSD), c.voice);
        EXPECT_TRUE(eng::audio().isLooping(GhostGirlSD));
        EXPECT_EQ(eng::audio().playingCount(c.voice), 1);

        zvtest::freshLaunch();
        *c.introFlag = 1;   // silenced on an earlier visit
        // An arbitrary id: finding it unchanged shows that a silenced level does not touch
        // GhostGirlSD at all.
        GhostGirlSD = 77;
        LEVEL_NO = c.level;
        zvtest::show(createLevelScene(c.level));
        EXPECT_EQ(GhostGirlSD, 77);
        EXPECT_FALSE(eng::audio().isFilePlaying(c.voice));

        zvtest::freshLaunch();
        // Gives a different valid level each time: 1 becomes 2, and 7 wraps round to 1.
        LEVEL_NO = c.level % 7 + 1;   // opened for another level number
        zvtest::show(createLevelScene(c.level));
        EXPECT_EQ(GhostGirlSD, 0);
    }
}

TEST(LevelScenes, VampireIsAlsoARewardListener) {
    zvtest::freshLaunch();
    LEVEL_NO = 7;
    zvtest::show(createLevelScene(7));
    auto* vampire = running<Vampire_Ghost_View>();
    ASSERT_NE(vampire, nullptr);
    // The plain assignment compiles only while the view derives from the listener.
    MorvaneRewardListener* listener = vampire;
    listener->onUserEarnedReward();   // the empty default: nothing happens
    // Showing the scene does not register it as the global listener.
    EXPECT_EQ(morvaneRewardListener, nullptr);
}

}  // namespace
