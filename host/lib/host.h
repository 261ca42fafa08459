#pragma once
// The desktop host: what `zelvarine` does, as a library that the program, the tests and the
// benchmarks share.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zvhost {

struct Options {
    std::vector<std::string> scripts;     // --script FILE (several play one after the other)
    bool autoplay = false;                // --autoplay
    std::string scriptDir;                // --scripts DIR: where autoplay finds its scripts
    std::string until;                    // --until NAME: autoplay stops after NAME.script
    std::string tracePath;                // --trace FILE ("-": standard output)
    int frameWidth = 768, frameHeight = 1024;   // --frame WxH
    uint64_t seed = 1;                    // --seed N
    std::string assetDir;                 // --assets DIR
    std::string dataDir;                  // --data-dir DIR
    std::optional<std::string> iconAd;    // --icon-ad TEXT
    std::optional<std::string> bannerHeight;    // --banner-height TEXT
    std::optional<double> maxSeconds;     // --max-seconds S
    bool quiet = false;                   // --quiet: no scene lines, no summary
    bool help = false;                    // --help
    double snapshotEvery = 0;             // --snapshot-every SECONDS DIR
    std::string snapshotDir;
    bool window = false;                  // --window: play in a desktop window (SDL2 builds)
    // Not an option: called after every frame of run() (the benchmarks time frames with it).
    std::function<void()> afterFrame;
};

// Parses the command line (argv[0] excluded). False with why on bad usage.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& why);
std::string helpText();

// The bundled places, fixed when the program is built.
std::string defaultAssetDir();
std::string defaultScriptDir();
std::string defaultDataDir();           // $XDG_DATA_HOME/zelvarine, else ~/.local/share/zelvarine

// Default bound of game time: a plain run (no script) stops after this; a scripted one is
// cut off here.
constexpr double kPlainRunSeconds = 10;
constexpr double kScriptRunSeconds = 3600;

// The scripts autoplay chains, in order: shell.script, then one per level as far as they exist
// without a gap. Empty when shell.script is missing.
std::vector<std::string> autoplayScripts(const std::string& dir);

struct RunResult {
    int exitStatus = 0;                   // 0 as asked, 1 an expect failed (or the run was cut off), 2 bad script
    std::string endReason;                // as in the trace's end line
    std::string message;                  // the failure, "file:line: ..." where there is one
    std::vector<std::string> levelsPlayed;    // autoplay: the level scenes its level scripts played
    std::string lastScene;
    double gameSeconds = 0;
    uint64_t frames = 0;
    double wallSeconds = 0;
};

// Sets the engine back to a fresh process for a run: clock, scenes, sounds, the desktop Java
// side and its answers, the game's globals, the seed, the window view of the frame size, and
// last the asset and data folders; beforeFolders runs just before those are read, so that
// what they have to say (a corrupt settings file...) reaches the trace. run() calls it; the
// benchmarks too.
void prepareEngine(const Options& o, const std::function<void()>& beforeFolders = {});

// While it lives, the engine's notices (a corrupt or unwritable settings file, an unreadable
// asset folder or image) are printed on err, "zelvarine: " first, each distinct line once.
class NoticesToStandardError {
public:
    explicit NoticesToStandardError(FILE* err);
    ~NoticesToStandardError();
    NoticesToStandardError(const NoticesToStandardError&) = delete;
    NoticesToStandardError& operator=(const NoticesToStandardError&) = delete;
};

// Runs the game as the options say; writes scene lines and the summary to out (null: nowhere)
// and failures to err.
RunResult run(const Options& o, FILE* out, FILE* err);

// The desktop window's loop, where the program was built with SDL2 (host/window.cpp registers
// it); without one, --window is refused.
using WindowMain = int (*)(const Options& o);
void setWindowMain(WindowMain m);
bool hasWindow();

// The whole program: parse, run, exit status.
int main(int argc, char** argv);

}  // namespace zvhost
