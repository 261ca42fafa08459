#pragma once
// Small helpers shared by the shell's tests: the running screen by type, the bridge's record,
// the looping sounds, and where a node is on the canvas.
#include <algorithm>
#include <string>
#include <vector>

#include "eng/engine.h"
#include "support/harness.h"

namespace shelltest {

// The running scene's layer if it is a T, else null.
template <class T>
T* running() {
    eng::Scene* s = eng::director().runningScene();
    if (!s) return nullptr;
    for (eng::Node* c : s->children())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

inline std::vector<eng::jni::Call> bridgeCalls(const std::string& method) {
    std::vector<eng::jni::Call> out;
    for (const auto& c : eng::jni::DesktopJava::instance().calls())
        if (c.name == method) out.push_back(c);
    return out;
}

inline int bridgeCount(const std::string& method) { return static_cast<int>(bridgeCalls(method).size()); }

// Names of the bridge methods called so far, in order.
inline std::vector<std::string> bridgeNames() {
    std::vector<std::string> out;
    for (const auto& c : eng::jni::DesktopJava::instance().calls()) out.push_back(c.name);
    return out;
}

inline void clearBridge() { eng::jni::DesktopJava::instance().clearCalls(); }

inline void answerBridge(const std::string& iconLoaded, const std::string& bannerHeight) {
    eng::jni::DesktopJava::instance().setStringAnswer("isIconLoaded", iconLoaded);
    eng::jni::DesktopJava::instance().setStringAnswer("bannerHeight", bannerHeight);
}

// Files of the looping sounds that play now (paused ones too), sorted.
inline std::vector<std::string> loops() {
    std::vector<std::string> out;
    for (const auto& s : eng::audio().active())
        if (s.loop) out.push_back(s.file);
    std::sort(out.begin(), out.end());
    return out;
}

inline int timesPlayed(const std::string& file) {
    int n = 0;
    for (const auto& p : eng::audio().history())
        if (p.file == file) ++n;
    return n;
}

// A node's position on the design canvas, through every squeeze of its parents.
inline eng::Vec2 canvasPoint(const eng::Node* n) {
    return n->parent() ? n->parent()->convertToWorldSpace(n->position()) : n->position();
}

inline void tapNode(const eng::Node* n) { zvtest::tap(canvasPoint(n)); }

}  // namespace shelltest
