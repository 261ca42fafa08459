// The advertising bridge against the desktop Java side: names, signatures, arguments, answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/Morvane.h"
#include "app/globals.h"
#include "support/harness.h"

namespace {

constexpr const char* kBridge = "com/sdk/morvane/MorvaneVantrel";

eng::jni::DesktopJava& java() { return eng::jni::DesktopJava::instance(); }

// One row of the table: operation only labels a failure, run makes the call, and the rest is what
// the Java side must have recorded. The lambda lets operations with different parameters share one
// loop.
struct BridgeCall {
    const char* operation;
    std::function<void()> run;
    const char* method;
    const char* signature;
    std::vector<int> args;
};

class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::freshLaunch({768, 1024});
        // Drops whatever calls the launch itself made, so that each test counts only its own.
        java().clearCalls();
    }
};

// The window has the size of the design canvas here, so nothing is scaled. The icon's box is given
// by its centre with y upwards and reaches Java by its top left corner with y downwards: 80 - 50 =
// 30 and 1024 - 945 - 50 = 29. Hiding sends an empty box at the bottom edge.
TEST_F(Bridge, EveryOperationCallsItsJavaMethodOnce) {
    const std::vector<BridgeCall> table = {
        {"isIconADLoaded", [] { Morvane::isIconADLoaded(); }, "isIconLoaded", "()Ljava/lang/String;", {}},
        {"getBannerHeight", [] { Morvane::getBannerHeight(); }, "bannerHeight", "()Ljava/lang/String;", {}},
        {"ShowOverlayAD", [] { Morvane::ShowOverlayAD(); }, "ShowAlertAD", "()V", {}},
        {"showMoreApps", [] { Morvane::showMoreApps(); }, "moreApps", "()V", {}},
        {"showBannerAdsTop", [] { Morvane::showBannerAdsTop(); }, "bannerAdTop", "()V", {}},
        {"hideBannerAds", [] { Morvane::hideBannerAds(); }, "hideBanner", "()V", {}},
        {"showInterstitialAds", [] { Morvane::showInterstitialAds(); }, "interstitialAd", "()V", {}},
        {"showRectangleBanner", [] { Morvane::showRectangleBanner(1); }, "showRectangleBanner", "(I)V", {1}},
        {"hideRectangleBanner", [] { Morvane::hideRectangleBanner(); }, "rectangleBannerHide", "()V", {}},
        {"showIconAd", [] { Morvane::showIconAd(80, 945, 100, 100); }, "showIconAd", "(IIII)V", {30, 29, 100, 100}},
        {"hideIconAd", [] { Morvane::hideIconAd(); }, "showIconAd", "(IIII)V", {0, 1024, 0, 0}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.operation);
        java().clearCalls();
        row.run();
        // An assertion rather than an expectation, because the next line reads the first call and
        // must not run on an empty list.
        ASSERT_EQ(java().calls().size(), 1u);
        const auto& c = java().calls()[0];
        EXPECT_EQ(c.classPath, kBridge);
        EXPECT_EQ(c.name, row.method);
        EXPECT_EQ(c.signature, row.signature);
        EXPECT_EQ(c.args, row.args);
    }
}

TEST_F(Bridge, IconAdIsReadyOnlyOnExactlyYes) {
    const std::vector<std::pair<std::string, bool>> table = {
        {"YES", true}, {"yes", false}, {"Yes", false}, {"YES ", false}, {" YES", false}, {"", false}, {"NO", false},
    };
    for (const auto& [text, ready] : table) {
        java().setStringAnswer("isIconLoaded", text);
        EXPECT_EQ(Morvane::isIconADLoaded(), ready) << '"' << text << '"';
    }
}

// Leading white space is skipped and reading stops at the first character that is not a digit, so
// 12.5 gives 12. Text without a number and a number too large for an int both give 0. A negative
// height passes through here; usableBannerHeight() is what turns it into 0.
TEST_F(Bridge, BannerHeightIsTheLeadingDecimalNumber) {
    const std::vector<std::pair<std::string, int>> table = {
        {"50", 50}, {"abc", 0}, {"  72abc", 72}, {"", 0}, {"0", 0}, {"\t96\n", 96},
        {"-40", -40}, {"12.5", 12}, {"99999999999", 0},
    };
    for (const auto& [text, height] : table) {
        java().setStringAnswer("bannerHeight", text);
        EXPECT_EQ(Morvane::getBannerHeight(), height) << '"' << text << '"';
    }
}

// The answers are set to YES and 50 first, so the false and 0 below can only come from the missing
// methods and not from empty answers.
TEST_F(Bridge, MissingJavaMethodsAreSkipped) {
    java().setStringAnswer("isIconLoaded", "YES");
    java().setStringAnswer("bannerHeight", "50");
    for (const char* m : {"isIconLoaded", "bannerHeight", "moreApps", "showIconAd", "showRectangleBanner"})
        java().removeMethod(m);
    java().clearCalls();
    EXPECT_FALSE(Morvane::isIconADLoaded());
    EXPECT_EQ(Morvane::getBannerHeight(), 0);
    Morvane::showMoreApps();
    Morvane::showIconAd(80, 945, 100, 100);
    Morvane::showRectangleBanner(Morvane::RECTANGLE_BANNER_CENTER);
    EXPECT_TRUE(java().calls().empty());

    Morvane::showInterstitialAds();   // the others still work
    ASSERT_EQ(java().calls().size(), 1u);
    EXPECT_EQ(java().calls()[0].name, "interstitialAd");
}

TEST_F(Bridge, IconAdBoxGoesToJavaInScreenPixels) {
    zvtest::freshLaunch({1080, 1920});
    java().clearCalls();
    Morvane::showIconAd(80, 945, 100, 100);
    Morvane::hideIconAd();
    ASSERT_EQ(java().calls().size(), 2u);
    // The scales are 1080 / 768 = 1.40625 across and 1920 / 1024 = 1.875 down, so the box is 140.6
    // by 187.5 pixels. Its left edge is 112.5 - 70.3 = 42.2 and its top 1920 - 1771.9 - 93.75 =
    // 54.4; fractions are cut off.
    EXPECT_EQ(java().calls()[0].args, (std::vector<int>{42, 54, 140, 187}));
    EXPECT_EQ(java().calls()[1].args, (std::vector<int>{0, 1920, 0, 0}));
}

struct CountingListener : MorvaneRewardListener {
    std::vector<std::string> heard;
    void onRewardAdLoaded() override { heard.push_back("loaded"); }
    void onRewardAdFailedToLoad() override { heard.push_back("failed"); }
    void onUserEarnedReward() override { heard.push_back("earned"); }
};

// Calls the native entries as plain functions, without a Java VM. They get a null environment and
// class, so this works only while they use neither.
void fireAllCallbacks() {
    Java_com_sdk_morvane_MorvaneRewardedAdmob_MorvaneOnRewardADLoaded(nullptr, nullptr);
    Java_com_sdk_morvane_MorvaneRewardedAdmob_MorvaneOnRewardAdFailedToLoad(nullptr, nullptr);
    Java_com_sdk_morvane_MorvaneRewardedAdmob_MorvaneOnUserEarnedReward(nullptr, nullptr);
}

TEST_F(Bridge, RewardCallbacksReachOnlyARegisteredListener) {
    CountingListener listener;
    fireAllCallbacks();   // nobody registered: nothing happens
    EXPECT_TRUE(listener.heard.empty());

    Morvane::setMorvaneRewardListener(&listener);
    EXPECT_EQ(morvaneRewardListener, &listener);
    fireAllCallbacks();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded", "failed", "earned"}));

    // The bridge keeps a bare pointer to a listener on this test's stack, so it has to be removed
    // before the test returns.
    Morvane::removeMorvaneRewardListener();
    EXPECT_EQ(morvaneRewardListener, nullptr);
    fireAllCallbacks();
    EXPECT_EQ(listener.heard.size(), 3u);
}

}  // namespace
