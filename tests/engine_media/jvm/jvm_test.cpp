// The real JNI back end, against a Java VM created in this process.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>

#include "eng/jni.h"
#include "eng/log.h"

namespace {

// Sends eng::jni lookups and calls through a real Java VM to a probe class and reads the results
// back as strings. The VM is started on first use and shared by the tests; SetUp attaches it and
// resets the desktop side, and TearDown detaches it. Calls with arguments are checked by asking
// the probe afterwards what it last received.
constexpr const char* kProbe = "zvtest/ZvJniProbe";

// The static's initialiser runs once, as JNI does not support a second VM in one process. A
// failure is kept as well: later calls return null and SetUp fails the test before its body runs.
JavaVM* vm() {
    static JavaVM* created = [] {
        // The first option points into this string's buffer, so it must live until
        // JNI_CreateJavaVM returns.
        std::string cp = std::string("-Djava.class.path=") + ZV_JNI_PROBE_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = const_cast<char*>(cp.c_str());
        options[1].optionString = const_cast<char*>("-Xrs");   // leave the process's signals alone
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* v = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&v, reinterpret_cast<void**>(&env), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
        return v;
    }();
    return created;
}

class RealJni : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(vm(), nullptr) << "no Java VM could be created";
        eng::jni::attachJavaVm(vm());
        eng::jni::DesktopJava::instance().reset();
    }
    void TearDown() override { eng::jni::attachJavaVm(nullptr); }

    // A failed lookup gives "<not found>", which keeps it apart from the "" that a null string or
    // a throwing method reads as.
    std::string callString(const char* name) {
        eng::jni::StaticMethod m;
        if (!eng::jni::findStaticMethod(m, kProbe, name, "()Ljava/lang/String;")) return "<not found>";
        std::string s = eng::jni::callString(m);
        eng::jni::deleteClassRef(m);
        return s;
    }
};

TEST_F(RealJni, StringsArriveAsUtf8AndANullStringReadsEmpty) {
    EXPECT_TRUE(eng::jni::hasJavaVm());
    // The last character is four bytes of standard UTF-8; JNI's own modified UTF-8 would spell it
    // as two surrogates in six bytes.
    EXPECT_EQ(callString("greeting"), "h\xc3\xa9llo \xf0\x9f\x91\xbb");
    // The explicit length keeps the zero byte; without it the expected string would end after "a".
    EXPECT_EQ(callString("withNul"), std::string("a\0b", 3));
    EXPECT_EQ(callString("nothing"), "");
    EXPECT_TRUE(eng::jni::DesktopJava::instance().calls().empty());   // nothing went to the desktop side
}

TEST_F(RealJni, VoidCallsPassTheirIntArguments) {
    eng::jni::StaticMethod m;
    ASSERT_TRUE(eng::jni::findStaticMethod(m, kProbe, "record", "(IIII)V"));
    eng::jni::callVoid(m, {42, 54, 140, -187});
    eng::jni::deleteClassRef(m);
    EXPECT_EQ(m.classRef, nullptr);
    EXPECT_EQ(callString("last"), "42,54,140,-187");
    ASSERT_TRUE(eng::jni::findStaticMethod(m, kProbe, "ping", "()V"));
    eng::jni::callVoid(m);
    eng::jni::deleteClassRef(m);
    EXPECT_EQ(callString("last"), "ping");
}

TEST_F(RealJni, MissingClassesAndMethodsAreReportedAndLeaveNoPendingException) {
    std::vector<std::string> logs;
    eng::setLogSink([&](const std::string&, const std::string& line) { logs.push_back(line); });
    const struct { const char* cls; const char* name; const char* sig; } cases[] = {
        {"zvtest/NoSuchClass", "ping", "()V"},
        {kProbe, "noSuchMethod", "()V"},
        {kProbe, "ping", "(I)V"},                        // the wrong signature
        {"com/sdk/morvane/MorvaneVantrel", "moreApps", "()V"},   // not on this class path
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::jni::StaticMethod m;
        EXPECT_FALSE(eng::jni::findStaticMethod(m, c.cls, c.name, c.sig));
        EXPECT_EQ(m.classRef, nullptr);
    }
    EXPECT_EQ(logs.size(), 4u);
    // A method that throws reads as "" and the VM stays usable.
    EXPECT_EQ(callString("broken"), "");
    EXPECT_EQ(callString("greeting"), "h\xc3\xa9llo \xf0\x9f\x91\xbb");
    // The sink refers to the local logs, so it must be dropped before the test returns.
    eng::setLogSink({});
}

}  // namespace
