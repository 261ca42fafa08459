#include "support/harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "app/globals.h"

namespace zvtest {

namespace {
// One folder per test process for the settings stores of its launches; removed when the process
// ends its tests, so runs leave nothing behind in the temporary folder.
std::filesystem::path& storeRoot() {
    static std::filesystem::path root;
    return root;
}

// Drops whatever the last test left running before the process ends, so that the leak checker
// reports only real leaks (the engine's registries are gone once static destructors have run).
class ReleaseAtExit : public ::testing::Environment {
public:
    void TearDown() override {
        eng::director().reset();
        eng::audio().reset();
        eng::drainAutoreleasePool();
        if (!storeRoot().empty()) {
            std::error_code ec;
            std::filesystem::remove_all(storeRoot(), ec);
        }
    }
};
[[maybe_unused]] ::testing::Environment* const kReleaseAtExit = ::testing::AddGlobalTestEnvironment(new ReleaseAtExit);
}  // namespace

void freshLaunch(eng::Size framePixels, uint64_t seed) {
    auto& d = eng::director();
    d.reset();
    eng::audio().reset();
    eng::audio().keepHistory();
    eng::jni::DesktopJava::instance().reset();
    eng::jni::DesktopJava::instance().keepCalls();
    eng::seedRandom(seed);
    static int n = 0;
    if (storeRoot().empty())
        storeRoot() = std::filesystem::temp_directory_path() / ("zv-test-" + std::to_string(getpid()));
    auto dir = storeRoot() / std::to_string(n++);
    std::filesystem::create_directories(dir);
    eng::store().setFolder(dir.string());
    eng::assets().setRoot(ZV_ASSET_DIR);
    if (!d.hasView()) d.createView("zelvarine-test", framePixels);
    d.setFrameSize(framePixels);
    d.setDesignResolution({768, 1024});
    d.setFrameInterval(1.0 / 60);
    resetGlobals();
}

eng::Scene* show(eng::Scene* scene) {
    auto& d = eng::director();
    if (!d.runningScene()) {
        d.runWithScene(scene);
    } else {
        d.replaceScene(scene);
        d.step();
    }
    return scene;
}

void frames(int n) { eng::director().stepFrames(n); }
void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60 - 1e-9))); }

void press(eng::Vec2 p, int finger) { eng::director().touchBeganAt(finger, p); }
void move(eng::Vec2 p, int finger) { eng::director().touchMovedAt(finger, p); }
void release(eng::Vec2 p, int finger) { eng::director().touchEndedAt(finger, p); }
void tap(eng::Vec2 p, int finger) { press(p, finger); release(p, finger); }

void drag(eng::Vec2 from, eng::Vec2 to, int steps, int finger, bool lift) {
    press(from, finger);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        move(from + (to - from) * t, finger);
    }
    if (lift) release(to, finger);
}

eng::Node* findByImage(eng::Node* root, const std::string& file) {
    if (!root) return nullptr;
    if (auto* s = dynamic_cast<eng::Sprite*>(root); s && s->texture() == file) return s;
    for (auto* c : root->children())
        if (auto* hit = findByImage(c, file)) return hit;
    return nullptr;
}

}  // namespace zvtest
