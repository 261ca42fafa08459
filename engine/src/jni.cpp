// Static Java calls: through real JNI when a Java VM is attached, else through the desktop
// Java side, which answers as the host tells it and records every call.
#include "eng/jni.h"

#include <algorithm>
#include <cstring>

#include "eng/log.h"

#ifdef ZV_HAVE_JNI
#include <jni.h>
#endif

namespace eng::jni {

namespace {

// Chooses the route at lookup time: while this is null, findStaticMethod fills its handle from
// DesktopJava; once attachJavaVm has set it, from JNI. A handle keeps the route it was found by.
void* gVm = nullptr;   // JavaVM*
// Only the address matters. It is not null, so usable() accepts a desktop handle, and realMethod()
// compares against it to keep such a handle away from JNI.
char gDesktopClass = 0;   // stands in for a class reference on the desktop

// Checks the shape only: an opening bracket, a closing one, and at least one character after it
// for the return type. "()V" passes; "()" fails because the terminator follows the bracket.
bool plausibleSignature(const char* sig) {
    if (!sig || sig[0] != '(') return false;
    const char* close = std::strchr(sig, ')');
    return close && close[1] != '\0';
}

// UTF-16 (as Java keeps strings) to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const uint16_t* s, size_t n) {
    std::string out;
    // Exact for ASCII text; other characters need more bytes and let the string grow.
    out.reserve(n);
    // The lead byte holds the length mark and the top bits, each later byte six more bits. U+20AC
    // takes the three-byte branch and gives E2 82 AC.
    auto put = [&out](uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = s[i];
        // A high surrogate counts only with a low one right behind it; the i + 1 < n test comes
        // first so that a high surrogate at the very end does not read past the text.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Each half carries ten bits. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            put(0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            // The low half is used up; without this step it would be read again as unpaired.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            put(0xFFFD);
        } else {
            put(c);
        }
    }
    return out;
}

#ifdef ZV_HAVE_JNI
// A JNIEnv belongs to one thread, so it is asked for at each lookup instead of being kept beside
// gVm.
JNIEnv* currentEnv() {
    if (!gVm) return nullptr;
    auto* vm = static_cast<JavaVM*>(gVm);
    JNIEnv* env = nullptr;
    const jint r = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (r == JNI_OK) return env;
    // A thread the VM does not know yet is attached first, so lookups also work from threads that
    // Java did not start.
    if (r == JNI_EDETACHED && vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) return env;
    return nullptr;
}

// Clears a pending Java exception; returns whether there was one.
bool clearException(JNIEnv* env, const StaticMethod& m) {
    // Most JNI functions must not be called while an exception is pending, so this has to run
    // straight after a Java call.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    log("jni", "%s.%s%s threw an exception", m.classPath.c_str(), m.name.c_str(), m.signature.c_str());
    return true;
}

bool realMethod(const StaticMethod& m) { return m.env && m.classRef && m.method && m.classRef != &gDesktopClass; }
#endif

void recordDesktop(const StaticMethod& m, std::vector<int> args) {
    DesktopJava::instance().record(Call{m.classPath, m.name, m.signature, std::move(args)});
}

// False for a handle whose lookup failed or that deleteClassRef has emptied; calls through it do
// nothing.
bool usable(const StaticMethod& m) { return m.classRef != nullptr && m.method != nullptr; }

}  // namespace

bool findStaticMethod(StaticMethod& out, const char* classPath, const char* name, const char* signature) {
    // Emptied first, so a failed lookup never leaves an older method callable. This drops an old
    // class reference without releasing it: call deleteClassRef before reusing a handle.
    out = StaticMethod{};
    if (!classPath || !*classPath || !name || !*name || !plausibleSignature(signature)) {
        log("jni", "lookup of a static method with an empty class, name or signature");
        return false;
    }
    // Copied before the search, because later calls need the names for the exception log and for
    // the desktop record.
    out.classPath = classPath;
    out.name = name;
    out.signature = signature;
#ifdef ZV_HAVE_JNI
    // With a VM attached the answer is final: a miss returns false and does not fall through to
    // the desktop side.
    if (gVm) {
        JNIEnv* env = currentEnv();
        if (!env) {
            log("jni", "no JNI environment for this thread");
            return false;
        }
        jclass cls = env->FindClass(classPath);
        if (!cls || env->ExceptionCheck()) {
            // A failed FindClass leaves its exception pending; it must be gone before further JNI
            // work.
            env->ExceptionClear();
            if (cls) env->DeleteLocalRef(cls);
            log("jni", "class %s not found", classPath);
            return false;
        }
        jmethodID mid = env->GetStaticMethodID(cls, name, signature);
        if (!mid || env->ExceptionCheck()) {
            env->ExceptionClear();
            env->DeleteLocalRef(cls);
            log("jni", "static method %s.%s%s not found", classPath, name, signature);
            return false;
        }
        out.env = env;
        // A local reference: it holds for this thread only, until deleteClassRef or the return to
        // Java. The handle must not be kept longer or passed to another thread.
        out.classRef = cls;
        out.method = reinterpret_cast<void*>(mid);
        return true;
    }
#endif
    // The desktop side goes by class and method name; the signature has passed only the shape
    // check.
    if (!DesktopJava::instance().knows(classPath, name)) {
        log("jni", "static method %s.%s%s not found", classPath, name, signature);
        return false;
    }
    out.classRef = &gDesktopClass;
    out.method = &gDesktopClass;
    return true;
}

void callVoid(const StaticMethod& m) { callVoid(m, {}); }

void callVoid(const StaticMethod& m, std::initializer_list<int> intArgs) {
    if (!usable(m)) return;
#ifdef ZV_HAVE_JNI
    if (realMethod(m)) {
        auto* env = static_cast<JNIEnv*>(m.env);
        // The "A" form of the call reads its arguments from an array of jvalue. Each one is stored
        // as a jint, so the signature may take only int parameters, as many as are passed.
        std::vector<jvalue> args(intArgs.size());
        size_t i = 0;
        for (int a : intArgs) args[i++].i = static_cast<jint>(a);
        env->CallStaticVoidMethodA(static_cast<jclass>(m.classRef), reinterpret_cast<jmethodID>(m.method),
                                   args.empty() ? nullptr : args.data());
        // A Java exception is logged and dropped; the caller gets no sign of it.
        clearException(env, m);
        return;
    }
#endif
    recordDesktop(m, std::vector<int>(intArgs));
}

std::string callString(const StaticMethod& m) {
    if (!usable(m)) return "";
#ifdef ZV_HAVE_JNI
    if (realMethod(m)) {
        auto* env = static_cast<JNIEnv*>(m.env);
        jobject r = env->CallStaticObjectMethod(static_cast<jclass>(m.classRef), reinterpret_cast<jmethodID>(m.method));
        // An exception and a null result both read as an empty string.
        if (clearException(env, m) || !r) {
            if (r) env->DeleteLocalRef(r);
            return "";
        }
        auto* str = static_cast<jstring>(r);
        // Counts UTF-16 units, not bytes or characters, which is what utf16ToUtf8 expects.
        const jsize n = env->GetStringLength(str);
        std::string text;
        // Null when the VM cannot provide the characters; the text then stays empty. The
        // characters must be released before the string's reference is deleted.
        if (const jchar* chars = env->GetStringChars(str, nullptr)) {
            text = utf16ToUtf8(reinterpret_cast<const uint16_t*>(chars), static_cast<size_t>(n));
            env->ReleaseStringChars(str, chars);
        }
        env->DeleteLocalRef(r);
        return text;
    }
#endif
    recordDesktop(m, {});
    // Answers are kept by method name alone, so methods of the same name in two classes share one.
    return DesktopJava::instance().answer(m.name);
}

void deleteClassRef(StaticMethod& m) {
#ifdef ZV_HAVE_JNI
    // Must come before the fields are cleared, since realMethod reads them. A second call finds
    // them null and releases nothing.
    if (realMethod(m)) static_cast<JNIEnv*>(m.env)->DeleteLocalRef(static_cast<jclass>(m.classRef));
#endif
    m.classRef = nullptr;
    m.method = nullptr;
    m.env = nullptr;
}

void attachJavaVm(void* javaVm) { gVm = javaVm; }
bool hasJavaVm() { return gVm != nullptr; }

// --- desktop Java side -------------------------------------------------------------
DesktopJava& DesktopJava::instance() {
    static DesktopJava j;
    return j;
}

void DesktopJava::setStringAnswer(const std::string& method, const std::string& text) { answers_[method] = text; }

void DesktopJava::removeMethod(const std::string& method) {
    // Listed once however often it is removed.
    if (std::find(removed_.begin(), removed_.end(), method) == removed_.end()) removed_.push_back(method);
}

void DesktopJava::restoreMethods() { removed_.clear(); }

std::string DesktopJava::answer(const std::string& method) const {
    auto it = answers_.find(method);
    return it == answers_.end() ? std::string() : it->second;
}

// The desktop side has every static method the game looks up, except those the host removed.
bool DesktopJava::knows(const std::string& classPath, const std::string& method) const {
    if (classPath.empty() || method.empty()) return false;
    return std::find(removed_.begin(), removed_.end(), method) == removed_.end();
}

void DesktopJava::keepCalls(size_t most) {
    // Lowering the limit drops the oldest calls at once.
    callsKept_ = most;
    while (calls_.size() > most) calls_.pop_front();
}

void DesktopJava::record(Call c) {
    // The observer hears each call, even when none are kept.
    if (observer_) observer_(c);
    // Without this test a limit of 0 would reach pop_front on an empty list, as 0 >= 0 holds.
    if (callsKept_ == 0) return;
    // Room is made first: with a limit of 2, a third call pushes out the first.
    if (calls_.size() >= callsKept_) calls_.pop_front();
    calls_.push_back(std::move(c));
}

// The observer is left in place; only calls, their limit, answers and removals go back to the
// start.
void DesktopJava::reset() {
    calls_.clear();
    callsKept_ = 0;
    answers_.clear();
    removed_.clear();
}

}  // namespace eng::jni
