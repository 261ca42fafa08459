// The desktop Java side: lookups, answers, recorded calls, removed methods.
#include "media_fixture.h"

using namespace eng;
using mediatest::MediaTest;

namespace {

// Looks up and calls static Java methods with no Java VM attached, and checks the outcome against
// the DesktopJava object behind java(). A test sets answers or removes methods there, clears the
// recorded calls, then looks a method up, calls it and gives its class reference back. Since
// java() hands out one shared instance, the calls are cleared before they are counted.
constexpr const char* kBridge = "com/sdk/morvane/MorvaneVantrel";

class DesktopJavaTest : public MediaTest {
protected:
    jni::DesktopJava& java() { return jni::DesktopJava::instance(); }
};

TEST_F(DesktopJavaTest, StringAnswersComeAsTheHostSetThemAndEveryCallIsRecorded) {
    java().setStringAnswer("isIconLoaded", "YES");
    java().clearCalls();
    jni::StaticMethod m;
    ASSERT_TRUE(jni::findStaticMethod(m, kBridge, "isIconLoaded", "()Ljava/lang/String;"));
    EXPECT_EQ(jni::callString(m), "YES");
    jni::deleteClassRef(m);
    EXPECT_EQ(m.classRef, nullptr);

    ASSERT_TRUE(jni::findStaticMethod(m, kBridge, "moreApps", "()V"));
    EXPECT_EQ(jni::callString(m), "");   // no answer set: a null string reads as ""
    jni::callVoid(m);
    jni::deleteClassRef(m);
    ASSERT_TRUE(jni::findStaticMethod(m, kBridge, "showIconAd", "(IIII)V"));
    jni::callVoid(m, {42, 54, 140, 187});
    jni::deleteClassRef(m);

    const auto& calls = java().calls();
    // Lookups are not recorded, only calls: isIconLoaded, moreApps read as a string, moreApps as
    // void, showIconAd. Index 2 is therefore the void call.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].name, "isIconLoaded");
    EXPECT_EQ(calls[0].classPath, kBridge);
    EXPECT_EQ(calls[2].signature, "()V");
    EXPECT_EQ(calls[3].args, (std::vector<int>{42, 54, 140, 187}));
}

TEST_F(DesktopJavaTest, MissingMethodsAndBadLookupsFailAndCallNothing) {
    java().removeMethod("bannerHeight");
    java().clearCalls();
    // Each row spoils one thing: a removed method, an empty or null class, a null name, a
    // signature without parentheses, a null signature.
    const struct { const char* cls; const char* name; const char* sig; } cases[] = {
        {kBridge, "bannerHeight", "()Ljava/lang/String;"},
        {"", "moreApps", "()V"},
        {nullptr, "moreApps", "()V"},
        {kBridge, nullptr, "()V"},
        {kBridge, "moreApps", "V"},
        {kBridge, "moreApps", nullptr},
    };
    for (const auto& c : cases) {
        jni::StaticMethod m;
        EXPECT_FALSE(jni::findStaticMethod(m, c.cls, c.name, c.sig));
        // A failed lookup leaves nothing to call: calls on it do nothing.
        jni::callVoid(m);
        EXPECT_EQ(jni::callString(m), "");
        jni::deleteClassRef(m);
    }
    EXPECT_TRUE(java().calls().empty());
    // A removed method stays away until this call; the lookup that failed in the first row must
    // then succeed.
    java().restoreMethods();
    jni::StaticMethod m;
    EXPECT_TRUE(jni::findStaticMethod(m, kBridge, "bannerHeight", "()Ljava/lang/String;"));
    EXPECT_FALSE(jni::hasJavaVm());
}

}  // namespace
