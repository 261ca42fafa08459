// The host's figures: one frame of each screen and level scene, each scene's set-up, game
// seconds played per wall-clock second in autoplay, and the peak memory of an autoplay run.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "eng/engine.h"
#include "host.h"
#include "screens/MainScreen.h"
#include "screens/lodingscreen.h"
#if __has_include("screens/LevelScreen.h")
#include "screens/LevelScreen.h"
#define ZV_BENCH_LEVEL_SCREEN 1
#endif
#if __has_include("screens/LoadingScreen_Complete.h")
#include "screens/LoadingScreen_Complete.h"
#define ZV_BENCH_HAND_OFF 1
#endif
#if __has_include("levels/common/level_factory.h")
#include "levels/common/level_factory.h"
#define ZV_BENCH_LEVELS 1
#endif

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string benchDataDir() {
    fs::path p = fs::temp_directory_path() / ("zv-bench-" + std::to_string(getpid()));
    fs::create_directories(p);
    return p.string();
}

void freshEngine() {
    zvhost::Options o;
    o.dataDir = benchDataDir();
    zvhost::prepareEngine(o);
    eng::director().setDesignResolution({768, 1024});
    eng::director().setFrameInterval(1.0 / 60);
}

struct SceneEntry {
    const char* name;
    std::function<eng::Scene*()> make;
    int level;   // LEVEL_NO while it is built (the levels start their voice only for their own number)
};

std::vector<SceneEntry> scenes() {
    std::vector<SceneEntry> v = {
        {"lodingscreen", [] { return lodingscreen::createScene(); }, 0},
        {"MainScreen", [] { return MainScreen::createScene(); }, 0},
    };
#ifdef ZV_BENCH_LEVEL_SCREEN
    v.push_back({"LevelScreen", [] { return LevelScreen::createScene(); }, 0});
#endif
#ifdef ZV_BENCH_HAND_OFF
    // With LEVEL_NO 0 the hand-off screen never opens a level, so its frames stay its own.
    v.push_back({"LoadingScreen_Complete", [] { return LoadingScreen_Complete::createScene(); }, 0});
#endif
#ifdef ZV_BENCH_LEVELS
    const char* names[] = {"Dog_View", "girlGhostView", "Bridal_View", "MaskGirlGhost",
                           "School_Boy_View", "Boy_surgery_View", "Vampire_Ghost_View"};
    for (int k = 1; k <= 7; ++k) v.push_back({names[k - 1], [k] { return createLevelScene(k); }, k});
#endif
    return v;
}

void setLevel(int level) { LEVEL_NO = level; }

// Building a scene and dropping it again.
void BM_SceneSetUp(benchmark::State& state, SceneEntry e) {
    freshEngine();
    for (auto _ : state) {
        setLevel(e.level);
        eng::Scene* s = e.make();
        benchmark::DoNotOptimize(s);
        eng::drainAutoreleasePool();
    }
}

// One frame of a running scene in its first ten seconds (after that most scenes only wait for
// the player): the scene is built anew every 600 frames, outside the timing.
void BM_SceneFrame(benchmark::State& state, SceneEntry e) {
    constexpr int kFramesPerScene = 600;
    auto& d = eng::director();
    int frame = kFramesPerScene;
    for (auto _ : state) {
        if (frame == kFramesPerScene) {
            state.PauseTiming();
            freshEngine();
            setLevel(e.level);
            d.runWithScene(e.make());
            frame = 0;
            state.ResumeTiming();
        }
        d.step();
        ++frame;
    }
}

// The whole autoplay in this process: game seconds per wall-clock second.
void BM_Autoplay(benchmark::State& state) {
    zvhost::Options o;
    o.autoplay = true;
    o.quiet = true;
    o.dataDir = benchDataDir();
    double game = 0, wall = 0;
    int levels = 0;
    for (auto _ : state) {
        zvhost::RunResult r = zvhost::run(o, nullptr, nullptr);
        if (r.exitStatus != 0) state.SkipWithError(("autoplay failed: " + r.message).c_str());
        game += r.gameSeconds;
        wall += r.wallSeconds;
        levels = static_cast<int>(r.levelsPlayed.size());
    }
    state.counters["levels"] = levels;
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
}

// Peak resident memory of the program zelvarine running autoplay, in MiB.
void BM_AutoplayPeakMemory(benchmark::State& state) {
    std::string data = benchDataDir();
    double peakMiB = 0;
    for (auto _ : state) {
        std::vector<std::string> args = {ZV_PROGRAM, "--autoplay", "--quiet", "--data-dir", data};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, ZV_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start zelvarine");
            break;
        }
        int status = 0;
        struct rusage ru {};
        if (wait4(pid, &status, 0, &ru) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("zelvarine --autoplay failed");
            break;
        }
        peakMiB = ru.ru_maxrss / 1024.0;   // Linux reports kilobytes
    }
    state.counters["peak_MiB"] = peakMiB;
}

const bool registered = [] {
    for (const SceneEntry& e : scenes()) {
        benchmark::RegisterBenchmark((std::string("BM_SceneSetUp/") + e.name).c_str(), BM_SceneSetUp, e)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_SceneFrame/") + e.name).c_str(), BM_SceneFrame, e)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_Autoplay", BM_Autoplay)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_AutoplayPeakMemory", BM_AutoplayPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
    return true;
}();

}  // namespace
