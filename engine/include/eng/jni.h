#pragma once
// Calls into the Java side through static methods.
//
// Two back ends: real JNI when a Java VM is attached (attachJavaVm), and otherwise a desktop
// Java side in C++ that answers as the host tells it and records the latest calls.
//
//   eng::jni::StaticMethod m;
//   if (eng::jni::findStaticMethod(m, "com/sdk/morvane/MorvaneVantrel", "isIconLoaded", "()Ljava/lang/String;")) {
//       std::string text = eng::jni::callString(m);
//       eng::jni::deleteClassRef(m);
//   }
#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace eng {

// Opaque JNI environment pointer (JNIEnv* under real JNI).
using JniEnv = void;

namespace jni {

struct StaticMethod {
    void* env = nullptr;       // JNIEnv*
    void* classRef = nullptr;  // jclass (local reference)
    void* method = nullptr;    // jmethodID
    std::string classPath, name, signature;
};

// False (and nothing to delete) when the class or method cannot be found; the caller decides its fallback.
bool findStaticMethod(StaticMethod& out, const char* classPath, const char* name, const char* signature);
void callVoid(const StaticMethod& m);
void callVoid(const StaticMethod& m, std::initializer_list<int> intArgs);   // "(I)V", "(IIII)V"...
std::string callString(const StaticMethod& m);    // UTF-8; a null string reads as ""
void deleteClassRef(StaticMethod& m);

// Real JNI back end: the VM the library was loaded into (JNI_OnLoad), or one the host created.
void attachJavaVm(void* javaVm);
bool hasJavaVm();

// Desktop back end, used when no VM is attached.
struct Call { std::string classPath, name, signature; std::vector<int> args; };
class DesktopJava {
public:
    static DesktopJava& instance();
    void setStringAnswer(const std::string& method, const std::string& text);  // e.g. "bannerHeight" -> "0"
    void removeMethod(const std::string& method);      // lookups of it fail from now on
    void restoreMethods();
    // The latest calls, oldest first: none until keepCalls asks for them (the tests do; the
    // program never reads them back), then at most that many, the oldest dropping first. The
    // observer hears every call either way.
    static constexpr size_t kDefaultCallsKept = 10000;
    const std::deque<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    void keepCalls(size_t most = kDefaultCallsKept);
    void record(Call c);
    // Hook for the host's trace: told every call as it is recorded.
    void setObserver(std::function<void(const Call&)> o) { observer_ = std::move(o); }
    std::string answer(const std::string& method) const;
    bool knows(const std::string& classPath, const std::string& method) const;
    void reset();                                      // also keeps no calls again
private:
    DesktopJava() = default;
    std::deque<Call> calls_;
    size_t callsKept_ = 0;
    std::map<std::string, std::string> answers_;
    std::vector<std::string> removed_;
    std::function<void(const Call&)> observer_;
};

}  // namespace jni

// The app-init hook is the game's own (game/app): the library's JNI_OnLoad attaches the VM
// and calls it with the JNI environment; the desktop host calls it with null.

}  // namespace eng
