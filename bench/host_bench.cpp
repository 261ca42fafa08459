// The host's figures: one frame of each screen and level scene, each scene's set-up, one
// frame of each level's busiest second in autoplay, game seconds played per wall-clock second
// in autoplay, the program's start to its first frame, the peak memory of an autoplay run, and
// the heap of a level entered twenty times against twice.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/globals.h"
#include "eng/engine.h"
#include "host.h"
#include "names.h"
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

// A data folder in memory (tmpfs), where syncing a file costs next to nothing: set-up there
// against set-up on the disk shows what the store's sync costs.
std::string memoryDataDir() {
    fs::path p = fs::path("/dev/shm") / ("zv-bench-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) return benchDataDir();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code e;
            fs::remove_all(fs::path("/dev/shm") / ("zv-bench-" + std::to_string(getpid())), e);
        });
        return true;
    }();
    (void)removedAtExit;
    return p.string();
}

void freshEngine(const std::string& dataDir = benchDataDir()) {
    zvhost::Options o;
    o.dataDir = dataDir;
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

// CPU time of this thread, in seconds.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Building a scene and dropping it again (levels: their coin panel writes the store, synced).
void BM_SceneSetUp(benchmark::State& state, SceneEntry e) {
    freshEngine();
    for (auto _ : state) {
        setLevel(e.level);
        eng::Scene* s = e.make();
        benchmark::DoNotOptimize(s);
        eng::drainAutoreleasePool();
    }
}

// The same with the store's folder in memory.
void BM_SceneSetUpStoreInMemory(benchmark::State& state, SceneEntry e) {
    freshEngine(memoryDataDir());
    for (auto _ : state) {
        setLevel(e.level);
        eng::Scene* s = e.make();
        benchmark::DoNotOptimize(s);
        eng::drainAutoreleasePool();
    }
}

// The store's write alone: temporary file, sync, rename, folder sync; on the disk and in memory.
void BM_StoreFlush(benchmark::State& state, bool inMemory) {
    freshEngine(inMemory ? memoryDataDir() : benchDataDir());
    int n = 0;
    for (auto _ : state) {
        eng::store().setInt("TotalGameCoin", ++n);
        if (!eng::store().flush()) state.SkipWithError("the store could not be written");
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
    double game = 0, wall = 0, cpu = 0;
    int levels = 0;
    for (auto _ : state) {
        const double before = threadSeconds();
        zvhost::RunResult r = zvhost::run(o, nullptr, nullptr);
        cpu += threadSeconds() - before;
        if (r.exitStatus != 0) state.SkipWithError(("autoplay failed: " + r.message).c_str());
        game += r.gameSeconds;
        wall += r.wallSeconds;
        levels = static_cast<int>(r.levelsPlayed.size());
    }
    state.counters["levels"] = levels;
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
    // The same on the core's own time, which leaves out the machine's other work.
    state.counters["game_s_per_cpu_s"] = cpu > 0 ? game / cpu : 0;
}

// Peak resident memory (MiB) of the program zelvarine run with args; negative when it cannot be
// started or does not end with status 0.
double programPeakMiB(const std::vector<std::string>& programArgs) {
    std::vector<std::string> args = {ZV_PROGRAM};
    args.insert(args.end(), programArgs.begin(), programArgs.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, ZV_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    struct rusage ru {};
    if (wait4(pid, &status, 0, &ru) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return ru.ru_maxrss / 1024.0;   // Linux reports kilobytes
}

// Peak resident memory of the program zelvarine running autoplay, in MiB.
void BM_AutoplayPeakMemory(benchmark::State& state) {
    std::string data = benchDataDir();
    double peakMiB = 0;
    for (auto _ : state) {
        peakMiB = programPeakMiB({"--autoplay", "--quiet", "--data-dir", data});
        if (peakMiB < 0) {
            state.SkipWithError("zelvarine --autoplay failed");
            break;
        }
    }
    state.counters["peak_MiB"] = peakMiB;
}

// Peak resident memory of zelvarine playing a script of 1.5 million taps (about 17 MB), which
// it reads whole before the first one: in MiB, and in times the script's size.
void BM_ScriptPeakMemory(benchmark::State& state) {
    const std::string data = benchDataDir();
    const std::string script = (fs::path(data) / "taps.script").string();
    {
        std::ofstream out(script);
        uint32_t x = 1;
        for (int i = 0; i < 1500000; ++i) {
            x = x * 1664525u + 1013904223u;
            out << "tap " << (x >> 8) % 768 << ' ' << (x >> 20) % 1024 << '\n';
        }
    }
    const double scriptMiB = static_cast<double>(fs::file_size(script)) / (1024 * 1024);
    double peakMiB = 0;
    for (auto _ : state) {
        peakMiB = programPeakMiB({"--script", script, "--quiet", "--data-dir", data, "--max-seconds", "100000"});
        if (peakMiB < 0) {
            state.SkipWithError("zelvarine failed on the script of taps");
            break;
        }
    }
    state.counters["script_MiB"] = scriptMiB;
    state.counters["peak_MiB"] = peakMiB;
    state.counters["times_script"] = peakMiB / scriptMiB;
}

// --- the busiest second of each level ---------------------------------------------------

constexpr int kBusyWindow = 60;   // frames: one second of game time

struct FrameTimes {
    std::vector<double> seconds;     // wall time of each frame, with the input that came before it
    std::vector<std::string> scene;  // the running scene after it
};

// Autoplay up to and including the script until, timing every frame.
FrameTimes timedAutoplay(const std::string& until) {
    using Clock = std::chrono::steady_clock;
    FrameTimes ft;
    ft.seconds.reserve(200000);
    ft.scene.reserve(200000);
    zvhost::Options o;
    o.autoplay = true;
    o.quiet = true;
    o.until = until;
    o.dataDir = benchDataDir();
    const eng::Scene* lastScene = nullptr;
    std::string lastName;
    Clock::time_point last;
    bool started = false;
    o.afterFrame = [&] {
        const Clock::time_point now = Clock::now();
        if (started) ft.seconds.push_back(std::chrono::duration<double>(now - last).count());
        else ft.seconds.push_back(0);
        const eng::Scene* s = eng::director().runningScene();
        if (s != lastScene) {
            lastScene = s;
            lastName = zvhost::sceneName(s);
        }
        ft.scene.push_back(lastName);
        started = true;
        last = Clock::now();   // what this hook costs is left out
    };
    zvhost::run(o, nullptr, nullptr);
    return ft;
}

// One frame of the level's busiest second of autoplay: the run is timed frame by frame five
// times, and of the level's seconds the one with the most time (each frame at its quickest of
// the five, which leaves out the machine's other work) is the busiest; the figure is its mean
// frame. The level's first second is left out: its set-up is BM_SceneSetUp's.
void BM_BusiestFrame(benchmark::State& state, std::string script, std::string scene) {
    std::vector<double> best;
    size_t start = 0;
    for (auto _ : state) {
        FrameTimes ft = timedAutoplay(script);
        if (best.empty()) best.assign(ft.seconds.size(), std::numeric_limits<double>::infinity());
        const size_t n = std::min(best.size(), ft.seconds.size());
        for (size_t i = 0; i < n; ++i) best[i] = std::min(best[i], ft.seconds[i]);
        // in[i]: frame i is the level's, and so are the kBusyWindow frames before it.
        std::vector<int> run(n, 0);
        for (size_t i = 0; i < n; ++i) run[i] = ft.scene[i] == scene ? (i > 0 ? run[i - 1] : 0) + 1 : 0;
        double busiest = -1, sum = 0;
        for (size_t i = 0; i < n; ++i) {
            const bool in = run[i] > kBusyWindow;
            sum += in ? best[i] : 0;
            if (i >= kBusyWindow && run[i - kBusyWindow] > kBusyWindow) sum -= best[i - kBusyWindow];
            if (i + 1 >= kBusyWindow && in && run[i + 1 - kBusyWindow] > kBusyWindow && sum > busiest) {
                busiest = sum;
                start = i + 1 - kBusyWindow;
            }
        }
        if (busiest < 0) {
            state.SkipWithError(("autoplay never showed " + scene + " for a second").c_str());
            break;
        }
        state.SetIterationTime(busiest / kBusyWindow);
    }
    state.counters["frame"] = static_cast<double>(start + 1);   // the window's first frame number
    state.counters["game_s"] = static_cast<double>(start + 1) / 60.0;
}

// --- the program's start ---------------------------------------------------------------

// zelvarine started, the game launched, its first frame run, and the program gone again.
void BM_StartToFirstFrame(benchmark::State& state) {
    const std::string data = benchDataDir();
    const std::string script = (fs::path(data) / "one-frame.script").string();
    std::ofstream(script) << "wait 0.0166\n";
    std::vector<std::string> args = {ZV_PROGRAM, "--script", script, "--quiet", "--data-dir", data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, ZV_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start zelvarine");
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("zelvarine failed on a one-frame script");
            break;
        }
    }
}

// --- a level entered again and again ---------------------------------------------------

#ifdef ZV_BENCH_LEVELS
// Heap in use (bytes) once the autorelease pool is drained.
double heapInUse() {
    eng::drainAutoreleasePool();
    return static_cast<double>(mallinfo2().uordblks);
}

// The level from level select and back, with two seconds played in it; it is left as the
// leave-level pop-up's Yes leaves it, every sound stopped.
void enterLevel(int level) {
    auto& d = eng::director();
    setLevel(level);
    d.replaceScene(createLevelScene(level));
    for (int i = 0; i < 120; ++i) d.step();
    eng::audio().stopAll();
    setLevel(0);
    d.replaceScene(LevelScreen::createScene());
    for (int i = 0; i < 2; ++i) d.step();
}

// The heap after the level was entered twice, twenty and forty times: the differences are what
// entering it leaves behind.
void BM_LevelReentry(benchmark::State& state, int level) {
    double twice = 0, twenty = 0, forty = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshEngine();
        eng::director().runWithScene(LevelScreen::createScene());
        state.ResumeTiming();
        for (int i = 0; i < 2; ++i) enterLevel(level);
        twice = heapInUse();
        for (int i = 2; i < 20; ++i) enterLevel(level);
        twenty = heapInUse();
        for (int i = 20; i < 40; ++i) enterLevel(level);
        forty = heapInUse();
        state.PauseTiming();
        eng::director().reset();
        eng::drainAutoreleasePool();
        state.ResumeTiming();
    }
    state.counters["heap_KiB_after_2"] = twice / 1024;
    state.counters["heap_KiB_after_20"] = twenty / 1024;
    state.counters["growth_KiB"] = (twenty - twice) / 1024;
    state.counters["growth_20_to_40_KiB"] = (forty - twenty) / 1024;
}
#endif

const bool registered = [] {
    for (const SceneEntry& e : scenes()) {
        benchmark::RegisterBenchmark((std::string("BM_SceneSetUp/") + e.name).c_str(), BM_SceneSetUp, e)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_SceneFrame/") + e.name).c_str(), BM_SceneFrame, e)
            ->Unit(benchmark::kMicrosecond);
        if (e.level > 0)
            benchmark::RegisterBenchmark((std::string("BM_SceneSetUpStoreInMemory/") + e.name).c_str(),
                                         BM_SceneSetUpStoreInMemory, e)
                ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_StoreFlush/disk", BM_StoreFlush, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_StoreFlush/memory", BM_StoreFlush, true)->Unit(benchmark::kMicrosecond);
    // The level scripts autoplay chains (those that exist), with the scene each plays.
    const char* const chain[][2] = {{"dog", "Dog_View"}, {"ghost_girl", "girlGhostView"}, {"bride", "Bridal_View"},
                                    {"mask_girl", "MaskGirlGhost"}, {"school_boy", "School_Boy_View"},
                                    {"boy_surgery", "Boy_surgery_View"}, {"vampire", "Vampire_Ghost_View"}};
    const std::vector<std::string> played = zvhost::autoplayScripts(zvhost::defaultScriptDir());
    for (const auto& c : chain) {
        const bool inChain = std::any_of(played.begin(), played.end(), [&](const std::string& p) {
            return fs::path(p).stem() == c[0];
        });
        if (!inChain) continue;
        benchmark::RegisterBenchmark((std::string("BM_BusiestFrame/") + c[1]).c_str(), BM_BusiestFrame,
                                     std::string(c[0]), std::string(c[1]))
            ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
    }
#ifdef ZV_BENCH_LEVELS
    const char* names[] = {"Dog_View", "girlGhostView", "Bridal_View", "MaskGirlGhost",
                           "School_Boy_View", "Boy_surgery_View", "Vampire_Ghost_View"};
    for (int k = 1; k <= 7; ++k)
        benchmark::RegisterBenchmark((std::string("BM_LevelReentry/") + names[k - 1]).c_str(), BM_LevelReentry, k)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
#endif
    benchmark::RegisterBenchmark("BM_StartToFirstFrame", BM_StartToFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(40);
    benchmark::RegisterBenchmark("BM_Autoplay", BM_Autoplay)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_AutoplayPeakMemory", BM_AutoplayPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("BM_ScriptPeakMemory", BM_ScriptPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
    return true;
}();

}  // namespace
