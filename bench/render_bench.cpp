// Renderer figures: one 768 x 1024 frame of each screen and level scene, a second into it,
// on one core; frames per second in the counter "fps". The game does not step between frames,
// so each figure is the drawing alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "eng/engine.h"
#include "eng/render.h"
#include "host.h"
#include "screens/MainScreen.h"
#include "screens/lodingscreen.h"
#if __has_include("screens/LevelScreen.h")
#include "screens/LevelScreen.h"
// Defined only when the header is found, so a build without that screen still compiles and just
// has one benchmark fewer.
#define ZV_RENDER_BENCH_LEVEL_SCREEN 1
#endif
#if __has_include("levels/common/level_factory.h")
#include "levels/common/level_factory.h"
#define ZV_RENDER_BENCH_LEVELS 1
#endif

namespace {

struct Shown {
    const char* name;
    std::function<eng::Scene*()> make;
    int level;
};

std::vector<Shown> shownScenes() {
    std::vector<Shown> v = {
        {"lodingscreen", [] { return lodingscreen::createScene(); }, 0},
        {"MainScreen", [] { return MainScreen::createScene(); }, 0},
    };
#ifdef ZV_RENDER_BENCH_LEVEL_SCREEN
    v.push_back({"LevelScreen", [] { return LevelScreen::createScene(); }, 0});
#endif
#ifdef ZV_RENDER_BENCH_LEVELS
    const char* names[] = {"Dog_View", "girlGhostView", "Bridal_View", "MaskGirlGhost",
                           "School_Boy_View", "Boy_surgery_View", "Vampire_Ghost_View"};
    // k is captured by value because the lambda runs long after the loop has ended. For k = 3 the
    // entry is "Bridal_View", createLevelScene(3) and level 3.
    for (int k = 1; k <= 7; ++k) v.push_back({names[k - 1], [k] { return createLevelScene(k); }, k});
#endif
    return v;
}

// Counts n itself plus its whole subtree by recursion, so a node without children gives 1. n must
// not be null.
int countNodes(const eng::Node* n) {
    int c = 1;
    for (const eng::Node* k : n->children()) c += countNodes(k);
    return c;
}

// The library may call this several times while it settles the iteration count, so the set-up must
// work from scratch each time.
void BM_RenderFrame(benchmark::State& state, Shown s) {
    zvhost::Options o;
    o.dataDir = (std::filesystem::temp_directory_path() / ("zv-render-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(o.dataDir);
    zvhost::prepareEngine(o);   // 768 x 1024 frame
    eng::director().setDesignResolution({768, 1024});
    // Must come before make() on the next line, since levels look at LEVEL_NO while they are
    // built.
    LEVEL_NO = s.level;
    eng::director().runWithScene(s.make());
    eng::director().stepFrames(60);
    eng::Frame frame;
    eng::renderRunningScene(frame);   // decodes the images once
    for (auto _ : state) {
        eng::renderRunningScene(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    // kIsRate divides the count by the measured time: 300 iterations in 2 s show as 150.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Read before the reset below, while the scene is still running.
    if (eng::Scene* scene = eng::director().runningScene()) state.counters["nodes"] = countNodes(scene);
    eng::director().reset();
}

// Initialising this constant registers the benchmarks before main starts. No scene is built here:
// each entry is copied into its benchmark, and make runs only there.
const bool registered = [] {
    for (const Shown& s : shownScenes())
        benchmark::RegisterBenchmark((std::string("BM_RenderFrame/") + s.name).c_str(), BM_RenderFrame, s)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
