// The bridge with the machine's Java VM: the library's load entry, every bridge operation as
// the Java class receives it, the answers it gives, and the reward callbacks entered from Java.
#include <jni.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "ads/Morvane.h"
#include "app/AppInit.h"
#include "app/globals.h"
#include "eng/engine.h"
#include "screens/lodingscreen.h"

namespace {

// The VM and the environment of the thread that created it, shared by all the helpers here. A
// JNIEnv is valid only on its own thread, so the helpers must be called from the test thread.
JavaVM* gVm = nullptr;
JNIEnv* gEnv = nullptr;
// These start at the opposite of what the load test expects, so a set-up that stopped early cannot
// make that test pass.
bool gAppBeforeLoad = true;
bool gAppAfterLoad = false;
bool gVmAttachedAfterLoad = false;

constexpr const char* kBridge = "com/sdk/morvane/MorvaneVantrel";
constexpr const char* kRewarded = "com/sdk/morvane/MorvaneRewardedAdmob";

// A pending exception must be cleared before most other JNI calls are allowed, so this runs
// straight after each call into Java and turns the exception into a test failure.
void expectNoJavaException() {
    if (gEnv->ExceptionCheck()) {
        gEnv->ExceptionDescribe();
        gEnv->ExceptionClear();
        ADD_FAILURE() << "Java exception";
    }
}

// Calls a static Java method without arguments or result. The class reference is deleted by hand,
// here and in the other helpers, because the test thread never returns to Java, which is when
// local references would be freed. A failed assertion leaves only this function, not the test that
// called it.
void callStatic(const char* cls, const char* method) {
    jclass c = gEnv->FindClass(cls);
    ASSERT_NE(c, nullptr) << cls;
    jmethodID m = gEnv->GetStaticMethodID(c, method, "()V");
    ASSERT_NE(m, nullptr) << method;
    gEnv->CallStaticVoidMethod(c, m);
    expectNoJavaException();
    gEnv->DeleteLocalRef(c);
}

void setAnswer(const char* method, const char* text) {
    jclass c = gEnv->FindClass(kBridge);
    jmethodID m = gEnv->GetStaticMethodID(c, "setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V");
    jstring name = gEnv->NewStringUTF(method);
    // A null text is handed on as a Java null, which is how the tests make the Java side answer
    // null.
    jstring value = text ? gEnv->NewStringUTF(text) : nullptr;
    gEnv->CallStaticVoidMethod(c, m, name, value);
    expectNoJavaException();
    gEnv->DeleteLocalRef(name);
    if (value) gEnv->DeleteLocalRef(value);
    gEnv->DeleteLocalRef(c);
}

std::vector<std::string> javaCalls() {
    std::vector<std::string> out;
    jclass c = gEnv->FindClass(kBridge);
    jmethodID m = gEnv->GetStaticMethodID(c, "calls", "()[Ljava/lang/String;");
    auto arr = static_cast<jobjectArray>(gEnv->CallStaticObjectMethod(c, m));
    expectNoJavaException();
    for (jsize i = 0, n = gEnv->GetArrayLength(arr); i < n; ++i) {
        auto s = static_cast<jstring>(gEnv->GetObjectArrayElement(arr, i));
        const char* utf = gEnv->GetStringUTFChars(s, nullptr);
        out.emplace_back(utf);
        gEnv->ReleaseStringUTFChars(s, utf);
        // Freed inside the loop, so a long list of calls does not pile up local references.
        gEnv->DeleteLocalRef(s);
    }
    gEnv->DeleteLocalRef(arr);
    gEnv->DeleteLocalRef(c);
    return out;
}

class RealJava : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A process can create only one Java VM, so a repeated run of the suite keeps the first
        // one and the values recorded with it.
        if (gVm) return;
        // The option below points into this string, so it must live until the VM has been created.
        std::string classPath = std::string("-Djava.class.path=") + ZV_MORVANE_JAR;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xrs");   // leave the process's signals to us
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the VM does not know makes its creation fail instead of being passed over.
        args.ignoreUnrecognized = JNI_FALSE;
        ASSERT_EQ(JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&gEnv), &args), JNI_OK);

        // Read before and after the load, since only the difference shows that loading the library
        // made the application object.
        gAppBeforeLoad = gameApp() != nullptr;
        // Loaded by a Java class, as the app's activity does, so that the VM finds the natives there.
        jclass activity = gEnv->FindClass("com/zelvarine/DesktopActivity");
        ASSERT_NE(activity, nullptr);
        jmethodID load = gEnv->GetStaticMethodID(activity, "loadGameLibrary", "(Ljava/lang/String;)V");
        jstring path = gEnv->NewStringUTF(ZV_JNI_LIBRARY);
        gEnv->CallStaticVoidMethod(activity, load, path);
        expectNoJavaException();
        gEnv->DeleteLocalRef(path);
        gEnv->DeleteLocalRef(activity);
        gAppAfterLoad = gameApp() != nullptr;
        gVmAttachedAfterLoad = eng::jni::hasJavaVm();
    }

    // Stops the test when no VM was created. The view is made once per process, and its sizes are
    // set again for each test. The window height is set by hand because most of these tests never
    // launch the game.
    void SetUp() override {
        ASSERT_NE(gEnv, nullptr);
        callStatic(kBridge, "reset");
        auto& d = eng::director();
        if (!d.hasView()) d.createView("zelvarine-jvm-test", {1080, 1920});
        d.setFrameSize({1080, 1920});
        d.setDesignResolution({768, 1024});
        Device_Resosultion_Height = 1920;
    }
};

TEST_F(RealJava, LoadingTheLibraryRunsTheAppInitHook) {
    EXPECT_FALSE(gAppBeforeLoad);
    EXPECT_TRUE(gAppAfterLoad);
    EXPECT_TRUE(gVmAttachedAfterLoad);
    EXPECT_NE(eng::Application::instance(), nullptr);
}

TEST_F(RealJava, EveryBridgeOperationReachesTheJavaClass) {
    Morvane::isIconADLoaded();
    Morvane::getBannerHeight();
    Morvane::ShowOverlayAD();
    Morvane::showMoreApps();
    Morvane::showBannerAdsTop();
    Morvane::hideBannerAds();
    Morvane::showInterstitialAds();
    Morvane::showRectangleBanner(1);
    Morvane::hideRectangleBanner();
    Morvane::showIconAd(80, 945, 100, 100);
    Morvane::hideIconAd();
    // The Java class records each call as its method name followed by its arguments. The icon's
    // numbers are those of a 1080 by 1920 window: the box is scaled, measured from the top left
    // corner, and its fractions are cut off.
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{
                               "isIconLoaded", "bannerHeight", "ShowAlertAD", "moreApps", "bannerAdTop",
                               "hideBanner", "interstitialAd", "showRectangleBanner 1", "rectangleBannerHide",
                               "showIconAd 42 54 140 187", "showIconAd 0 1920 0 0"}));
}

// A Java null must read like an unusable text, as not ready or a height of 0, and must leave no
// exception pending.
TEST_F(RealJava, AnswersAreReadAsTheJavaSideGivesThem) {
    struct IconCase { const char* text; bool ready; };
    for (const IconCase& c : {IconCase{"YES", true}, IconCase{"yes", false}, IconCase{"YES ", false},
                              IconCase{"", false}, IconCase{nullptr, false}}) {
        setAnswer("isIconLoaded", c.text);
        EXPECT_EQ(Morvane::isIconADLoaded(), c.ready) << (c.text ? c.text : "(null)");
    }
    struct HeightCase { const char* text; int height; };
    for (const HeightCase& c : {HeightCase{"50", 50}, HeightCase{"abc", 0}, HeightCase{"  72abc", 72},
                                HeightCase{nullptr, 0}}) {
        setAnswer("bannerHeight", c.text);
        EXPECT_EQ(Morvane::getBannerHeight(), c.height) << (c.text ? c.text : "(null)");
    }
    expectNoJavaException();
}

// Notes for each callback what was heard and on which thread, at the same index in both vectors.
// There is no lock, so the vectors may be read only once the reporting thread has finished.
struct HeardListener : MorvaneRewardListener {
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
    void onRewardAdLoaded() override { hear("loaded"); }
    void onRewardAdFailedToLoad() override { hear("failed"); }
    void onUserEarnedReward() override { hear("earned"); }
    void hear(const char* what) {
        heard.push_back(what);
        threads.push_back(std::this_thread::get_id());
    }
};

void reportAllFromJava() {
    callStatic(kRewarded, "reportLoaded");
    callStatic(kRewarded, "reportFailedToLoad");
    callStatic(kRewarded, "reportEarnedReward");
}

TEST_F(RealJava, RewardCallbacksFromJavaReachOnlyARegisteredListener) {
    HeardListener listener;
    // Makes the start the same whatever listener an earlier test left registered.
    Morvane::removeMorvaneRewardListener();
    reportAllFromJava();
    EXPECT_TRUE(listener.heard.empty());

    Morvane::setMorvaneRewardListener(&listener);
    reportAllFromJava();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded", "failed", "earned"}));

    Morvane::removeMorvaneRewardListener();
    reportAllFromJava();
    EXPECT_EQ(listener.heard.size(), 3u);
}

// The callbacks arrive on the thread that Java reports from and are not passed on to the game's
// thread, so a listener has to cope with that.
TEST_F(RealJava, RewardCallbacksMayComeFromAJavaThreadOfTheirOwn) {
    HeardListener listener;
    Morvane::setMorvaneRewardListener(&listener);
    callStatic(kRewarded, "reportAllOnWorkerThread");   // joins the worker before it returns
    Morvane::removeMorvaneRewardListener();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded", "failed", "earned"}));
    // Checked first because the next line reads the first element.
    ASSERT_EQ(listener.threads.size(), 3u);
    EXPECT_NE(listener.threads[0], std::this_thread::get_id());
}

TEST_F(RealJava, LaunchAsksJavaForTheBannerAndRunsTheLoadingScreen) {
    eng::assets().setRoot(ZV_ASSET_DIR);
    setAnswer("bannerHeight", "96");
    ASSERT_TRUE(eng::Application::instance()->onLaunchFinished());
    eng::Scene* scene = eng::director().runningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->children().empty());
    auto* screen = dynamic_cast<lodingscreen*>(scene->children()[0]);
    ASSERT_NE(screen, nullptr);
    // No frame is stepped here, so the squeeze must have happened during the launch: 1 - 96 / 1920
    // = 0.95.
    EXPECT_FLOAT_EQ(screen->scaleY(), 0.95f);
    auto calls = javaCalls();
    // Searched for rather than compared with a full list, so other bridge calls made at launch do
    // not matter.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "bannerHeight"), calls.end());
}

}  // namespace
