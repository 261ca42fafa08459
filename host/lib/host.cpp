/*
 * Takes the program from its command line to an exit status. main() has parseOptions() fill an
 * Options, then hands it to the registered window loop or to run(). run() loads every script,
 * opens the trace, puts the engine's global objects into a fresh state with prepareEngine(),
 * launches the game and lets one Player advance the frames; the Player's outcome becomes the
 * RunResult. Autoplay adds the steps between level scripts. The director, audio, store and Java
 * answers are shared by the whole process, so they are reset for each run, and runs must follow
 * one another rather than overlap.
 */
#include "host.h"

#include <dirent.h>
#include <dlfcn.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include "app/globals.h"
#include "eng/engine.h"
#include "launch.h"
#include "names.h"
#include "player.h"
#include "recorder.h"
#include "script.h"
#include "snapshots.h"
#include "trace.h"

#ifndef ZV_ASSET_DIR
// A build can define this and the script folder itself; these relative paths apply otherwise and
// depend on the working directory.
#define ZV_ASSET_DIR "assets"
#endif
#ifndef ZV_SCRIPT_DIR
#define ZV_SCRIPT_DIR "tests/scripts"
#endif

namespace zvhost {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Command line

std::string defaultAssetDir() { return ZV_ASSET_DIR; }
std::string defaultScriptDir() { return ZV_SCRIPT_DIR; }

// Takes the first of XDG_DATA_HOME and HOME that is set and not empty; with neither, a folder in
// the working directory. With HOME as /home/u the result is /home/u/.local/share/zelvarine.
std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return (fs::path(xdg) / "zelvarine").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "zelvarine").string();
    return "zelvarine-data";
}

// The two time bounds are built in from the constants that run() uses, so the text follows when
// they change. The other defaults are plain words and have to be kept in step by hand.
std::string helpText() {
    return
        "usage: zelvarine [options]\n"
        "\n"
        "Plays the game headless. Without a script it plays from launch for " + std::to_string(int(kPlainRunSeconds)) +
        " s of game time\n"
        "and prints the scenes it enters.\n"
        "\n"
        "  --script FILE        replay an input script ('-': standard input); give it again to chain scripts\n"
        "  --autoplay           replay the bundled scripts: the shell's way into level 1, then every\n"
        "                       level script there is, and stop on the last one's final view\n"
        "  --until NAME         with --autoplay: stop after NAME.script (shell, dog, ghost_girl, ...)\n"
        "  --scripts DIR        where --autoplay finds its scripts (default: the bundled folder)\n"
        "  --trace FILE         write a JSON-lines trace ('-': standard output)\n"
        "  --frame WxH          the window's frame size in pixels (default 768x1024)\n"
        "  --seed N             seed of the game's random generator (default 1)\n"
        "  --assets DIR         the asset folder (default: the bundled placeholder pack)\n"
        "  --data-dir DIR       the settings store's folder (default: $XDG_DATA_HOME/zelvarine\n"
        "                       or ~/.local/share/zelvarine)\n"
        "  --icon-ad TEXT       what the Java side answers to isIconLoaded (\"YES\": an icon ad is ready)\n"
        "  --banner-height TEXT what the Java side answers to bannerHeight (default \"0\")\n"
        "  --max-seconds S      bound of game time (default " + std::to_string(int(kPlainRunSeconds)) + " without a script, " +
        std::to_string(int(kScriptRunSeconds)) + " with one)\n"
        "  --quiet              print nothing but failures\n"
        "  --snapshot-every S DIR  write the frame as DIR/frame-NNNNNN.png every S seconds of game time\n"
        "  --window             play in a desktop window (the mouse is the finger, Escape the back key)\n"
        "  --help               this text\n"
        "\n"
        "Script commands, one a line ('#' starts a comment; points are design points, x right, y up):\n"
        "  wait SECONDS                      tap X Y [FINGER]\n"
        "  down X Y [FINGER]                 move X Y [FINGER]             up X Y [FINGER]\n"
        "  drag X1 Y1 X2 Y2 [SECONDS]        press, one move a frame along the line (default 0.5 s), release\n"
        "  rub X Y DX DY COUNT [FINGER]      COUNT moves, one a frame, to (X+DX, Y+DY) and (X-DX, Y-DY) in turn\n"
        "  key NAME                          a key press and release: back, menu, escape, enter, space, other\n"
        "  background                        foreground\n"
        "  bridge icon-ad TEXT               bridge banner-height TEXT\n"
        "  expect scene NAME                 expect playing FILE           expect not-playing FILE\n"
        "  dump FILE                         the running scene graph as JSON\n"
        "  snapshot FILE.png                 the frame as the window shows it, as a PNG file\n"
        "\n"
        "Exit status: 0 the run ended as asked (also when the game quit); 1 an expect failed, the\n"
        "game-time bound cut a script short, autoplay could not go on to the next level or the trace\n"
        "could not be written; 2 bad usage, a bad script line (named file:line), a dump file that\n"
        "cannot be written, or --window where no display can be opened.\n"
        "Problems the game meets on the way (an asset folder, settings file or image it cannot\n"
        "read or write) are said once each on standard error, and the game plays on.\n"
        "The trace and scene dump formats are described in the README.\n";
}

namespace {

bool parseUint(const std::string& s, uint64_t& v) {
    // strtoull takes a leading sign and wraps a negative number round to a huge one, so a sign is
    // refused before the call.
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    // strtoull reports overflow through errno alone and leaves it untouched on success, so an old
    // error has to be cleared first.
    errno = 0;
    char* end = nullptr;
    unsigned long long u = std::strtoull(s.c_str(), &end, 10);
    // end must have reached the terminator: 12 passes, 12px stops at the p and fails. The caller's
    // value is written only after this test.
    if (errno != 0 || !end || *end != '\0') return false;
    v = u;
    return true;
}

bool parseFrame(const std::string& s, int& w, int& h) {
    // Splits at the first x: 768x1024 gives 768 and 1024. 768x fails on its empty second half, and
    // 1x2x3 fails because 2x3 is not a number.
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    uint64_t a = 0, b = 0;
    if (!parseUint(s.substr(0, x), a) || !parseUint(s.substr(x + 1), b)) return false;
    // Checked while still 64 bits wide, so the casts below cannot cut a large number down to one
    // that looks valid.
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

// Goes through the arguments once, then checks the options against each other. On failure why
// holds the message and o may be partly filled, so the caller must not use it.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& why) {
    // Starts from the defaults, so nothing is carried over from an earlier use of the same object.
    o = Options{};
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i], value;
        bool inlineValue = false;
        if (a.rfind("--", 0) == 0) {
            // Only the first equals sign splits: --trace=a=b gives the option --trace and the
            // value a=b. The short -h never gets here.
            size_t eq = a.find('=');
            if (eq != std::string::npos) {
                value = a.substr(eq + 1);
                a = a.substr(0, eq);
                inlineValue = true;
            }
        }
        // Fetches the option's value from behind the equals sign or from the next argument, which
        // it uses up by moving i. The next argument is taken whatever it looks like, so --trace
        // --quiet writes to a file named --quiet.
        auto take = [&](std::string& v) {
            if (inlineValue) { v = value; return true; }
            if (i + 1 >= args.size()) { why = a + " needs a value"; return false; }
            v = args[++i];
            return true;
        };
        // For options without a value: --quiet=1 is an error instead of being read as --quiet.
        auto flag = [&]() {
            if (inlineValue) { why = a + " takes no value"; return false; }
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            if (!flag()) return false;
            o.help = true;
        } else if (a == "--autoplay") {
            if (!flag()) return false;
            o.autoplay = true;
        } else if (a == "--window") {
            if (!flag()) return false;
            o.window = true;
        } else if (a == "--snapshot-every") {
            // Two values follow, so the form with an equals sign is refused and both indexes i + 1
            // and i + 2 must exist. With three arguments and the option first, i + 2 is 2, the
            // last valid index.
            if (inlineValue || i + 2 >= args.size()) { why = "--snapshot-every needs SECONDS and a folder"; return false; }
            double s = 0;
            // The lower limit is the length of one frame at 60 a second; a shorter interval would
            // ask for more than one picture a frame.
            if (!parseNumber(args[i + 1], s) || s < 1.0 / 60 || s > 1e6) {
                why = "--snapshot-every wants seconds from 1/60 (up to 1000000), not '" + args[i + 1] + "'";
                return false;
            }
            if (args[i + 2].empty()) { why = "--snapshot-every needs a folder"; return false; }
            o.snapshotEvery = s;
            o.snapshotDir = args[i + 2];
            // Skips both values; the loop's own step then moves on to the next option.
            i += 2;
        } else if (a == "--quiet") {
            if (!flag()) return false;
            o.quiet = true;
        } else if (a == "--script") {
            if (!take(v)) return false;
            // An empty name is refused here, since it could otherwise come in through --script=
            // with nothing behind it.
            if (v.empty()) { why = "--script needs a file name"; return false; }
            o.scripts.push_back(v);
        } else if (a == "--until") {
            if (!take(o.until)) return false;
        } else if (a == "--scripts") {
            if (!take(o.scriptDir)) return false;
        } else if (a == "--trace") {
            if (!take(o.tracePath)) return false;
            if (o.tracePath.empty()) { why = "--trace needs a file name"; return false; }
        } else if (a == "--frame") {
            if (!take(v)) return false;
            if (!parseFrame(v, o.frameWidth, o.frameHeight)) { why = "--frame wants WxH in pixels, 1 to 16384 each, not '" + v + "'"; return false; }
        } else if (a == "--seed") {
            if (!take(v)) return false;
            if (!parseUint(v, o.seed)) { why = "--seed wants a whole number from 0, not '" + v + "'"; return false; }
        } else if (a == "--assets") {
            if (!take(o.assetDir)) return false;
        } else if (a == "--data-dir") {
            if (!take(o.dataDir)) return false;
        } else if (a == "--icon-ad") {
            if (!take(v)) return false;
            // Kept apart from not given: an empty text still counts as an answer, and
            // prepareEngine() passes it on.
            o.iconAd = v;
        } else if (a == "--banner-height") {
            if (!take(v)) return false;
            o.bannerHeight = v;
        } else if (a == "--max-seconds") {
            if (!take(v)) return false;
            double s = 0;
            if (!parseNumber(v, s) || s <= 0 || s > 1e6) { why = "--max-seconds wants seconds above 0 (up to 1000000), not '" + v + "'"; return false; }
            o.maxSeconds = s;
        } else {
            // Quotes the argument as typed, with any value still attached, because a has been cut
            // at the equals sign by now.
            why = "unknown option '" + args[i] + "'";
            return false;
        }
    }
    // These checks come after the loop, so the order in which the options are given does not
    // matter.
    if (!o.until.empty() && !o.autoplay) {
        why = "--until goes with --autoplay";
        return false;
    }
    if (o.autoplay && !o.scripts.empty()) {
        why = "--autoplay and --script do not go together";
        return false;
    }
    int stdinScripts = 0;
    // Each comparison adds 0 or 1, which counts the scripts named by a single dash.
    for (const auto& s : o.scripts) stdinScripts += s == "-";
    if (stdinScripts > 1) {
        why = "standard input can be read as a script only once";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Autoplay

namespace {

// The level scripts, in the order of the levels.
const char* const kLevelScripts[] = {"dog", "ghost_girl", "bride", "mask_girl", "school_boy", "boy_surgery", "vampire"};
constexpr const char* kShellScript = "shell";
// Compared with what sceneName() returns, so it has to change together with the name of that
// screen.
constexpr const char* kHandOffScreen = "LoadingScreen_Complete";
// How long autoplay waits for Next to show and for the hand-off screen to open the next level.
constexpr double kNextWaitSeconds = 30;
// The hand-off screen needs about 11.3 s for its bar and delays, so this leaves ample room before
// a wait is given up.
constexpr double kHandOffWaitSeconds = 30;

// The coin panel's Next button: the "next.png" sprite of the running scene's coin_panal.
eng::Sprite* findNextButton(eng::Node* n) {
    // Searches depth first and returns the first match. In a coin_panal the direct children are
    // tried before the search goes deeper. A null node ends the search, which also covers a
    // director without a running scene.
    if (!n) return nullptr;
    if (className(n) == "coin_panal") {
        for (eng::Node* c : n->children())
            if (auto* s = dynamic_cast<eng::Sprite*>(c); s && s->texture() == "next.png") return s;
    }
    for (eng::Node* c : n->children())
        if (auto* s = findNextButton(c)) return s;
    return nullptr;
}

// Where Next lies on the canvas, when it is in view.
bool nextInView(eng::Vec2& at) {
    eng::Sprite* next = findNextButton(eng::director().runningScene());
    if (!next || !next->isVisible()) return false;
    eng::Node* parent = next->parent();
    // The panel may be shifted or scaled, so the sprite's own position says little; through its
    // parent it becomes a canvas point that can be compared with the window and tapped.
    at = parent ? parent->convertToWorldSpace(next->position()) : next->position();
    eng::Size win = eng::director().winSize();
    // Judged by the button's centre, edges included: while a panel is still sliding in from
    // outside, its button does not count yet.
    return at.x >= 0 && at.x <= win.width && at.y >= 0 && at.y <= win.height;
}

// Frames until the running scene is neither the level just played nor the hand-off screen.
bool waitOutHandOff(Player& p, const std::string& level) {
    // The scene is looked at before each frame, so nothing is played when the next level is
    // already open, and the wait gives up after exactly limit frames.
    int waited = 0, limit = framesFor(kHandOffWaitSeconds);
    for (;;) {
        std::string now = sceneName(eng::director().runningScene());
        // Any other scene ends the wait, level select included, which is where the hand-off screen
        // goes when LEVEL_NO is past the last level.
        if (now != level && now != kHandOffScreen) return true;
        if (waited++ >= limit) {
            p.fail(Outcome::ExpectFailed, "autoplay: the level after " + level + " did not open within " +
                                              std::to_string(int(kHandOffWaitSeconds)) + " s of Next (still in " + now + ")");
            return false;
        }
        // The player has stopped for a reason of its own, such as the time bound or the game
        // quitting; that outcome stands and no message is added.
        if (!p.frame()) return false;
    }
}

// From the end of one level script to the start of the next: tap Next unless the script did,
// and wait out the hand-off screen.
bool advanceToNextLevel(Player& p, const std::string& level) {
    auto& d = eng::director();
    // If the script already tapped Next and the level is gone, there is no button to look for and
    // only the hand-off remains.
    if (sceneName(d.runningScene()) == level) {
        eng::Vec2 at;
        int waited = 0, limit = framesFor(kNextWaitSeconds);
        while (!nextInView(at)) {
            if (waited++ >= limit) {
                p.fail(Outcome::ExpectFailed, "autoplay: Next did not come into view in " + level + " within " +
                                                  std::to_string(int(kNextWaitSeconds)) + " s after its script");
                return false;
            }
            if (!p.frame()) return false;
        }
        // Both calls use the point that nextInView() has just filled in, with no frame between
        // them in which the panel could move.
        p.touch(0, 0, at.x, at.y);
        p.touch(2, 0, at.x, at.y);
    }
    return waitOutHandOff(p, level);
}

}  // namespace

// Lists the shell script and then the level scripts as far as they go without a gap. With shell,
// dog and bride present but no ghost_girl, the list is shell and dog. Without the shell script it
// is empty, which run() reports as a bad script.
std::vector<std::string> autoplayScripts(const std::string& dir) {
    std::vector<std::string> out;
    fs::path shell = fs::path(dir) / (std::string(kShellScript) + ".script");
    std::error_code ec;
    if (!fs::is_regular_file(shell, ec)) return out;
    out.push_back(shell.string());
    for (const char* level : kLevelScripts) {
        fs::path p = fs::path(dir) / (std::string(level) + ".script");
        if (!fs::is_regular_file(p, ec)) break;   // each script starts where the one before ends
        out.push_back(p.string());
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// A run

namespace {

void say(FILE* f, const std::string& line) {
    // A null stream means silence, which is how --quiet drops the scene lines and the summary
    // without a test at each call.
    if (!f) return;
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    // Flushed line by line, so scene lines appear while the game plays and keep their order beside
    // the other stream.
    std::fflush(f);
}

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

NoticesToStandardError::NoticesToStandardError(FILE* err) {
    // The set of lines already said is held by a shared pointer, so copies of the callback share
    // it and a repeated line is still printed once. The first argument is ignored: only the text
    // decides what counts as a repeat. The stream must stay open as long as this object lives.
    eng::setNoticeSink([err, said = std::make_shared<std::set<std::string>>()](const std::string&, const std::string& line) {
        if (said->insert(line).second) say(err, "zelvarine: " + line);
    });
}

// Installs an empty sink, not the one that was there before, so two of these objects should not be
// alive at once.
NoticesToStandardError::~NoticesToStandardError() { eng::setNoticeSink({}); }

// Brings the process-wide objects to the state a fresh launch expects. It has to run before
// launchGame(), and beforeFolders is called after the resets but before the asset and data folders
// are read.
void prepareEngine(const Options& o, const std::function<void()>& beforeFolders) {
    auto& d = eng::director();
    // All resets come before the options are applied; a reset after that point could wipe the seed
    // or the answers again.
    d.reset();
    eng::audio().reset();
    auto& java = eng::jni::DesktopJava::instance();
    java.reset();
    resetGlobals();
    eng::seedRandom(o.seed);
    // Set only when given on the command line; otherwise the Java side keeps the answer it has
    // after its reset.
    if (o.iconAd) java.setStringAnswer("isIconLoaded", *o.iconAd);
    if (o.bannerHeight) java.setStringAnswer("bannerHeight", *o.bannerHeight);
    eng::Size frame{static_cast<float>(o.frameWidth), static_cast<float>(o.frameHeight)};
    // The desktop window exists before the game launches, as the phone's view does.
    if (!d.hasView()) d.createView("zelvarine", frame);
    // Set even when the view was just created with it, because a view left from an earlier run
    // still has that run's size.
    d.setFrameSize(frame);

    // What reading the folders has to say goes where the caller now listens.
    if (beforeFolders) beforeFolders();
    const std::string assetDir = o.assetDir.empty() ? defaultAssetDir() : o.assetDir;
    // Opened only to learn whether the folder can be read. A failure gives a notice and the run
    // goes on with the same root.
    if (DIR* dir = ::opendir(assetDir.c_str())) ::closedir(dir);
    else eng::notice("assets", "cannot read the asset folder %s (%s): playing on placeholders", assetDir.c_str(),
                     std::strerror(errno));
    eng::assets().setRoot(assetDir);
    std::string data = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    std::error_code ec;
    // The error code keeps a folder that cannot be made from throwing; the store is pointed at the
    // path either way.
    fs::create_directories(data, ec);
    eng::store().setFolder(data);
}

// Plays one game from launch to the end and returns what happened. Failures before the launch
// return early with status 2; after it, every path goes through the same closing steps, so the
// trace gets its end line and the engine is left empty.
RunResult run(const Options& o, FILE* out, FILE* err) {
    RunResult r;
    auto wallStart = std::chrono::steady_clock::now();

    // Every script is read before anything plays, so a bad line costs no run.
    std::vector<std::string> paths = o.scripts;
    if (o.autoplay) {
        std::string dir = o.scriptDir.empty() ? defaultScriptDir() : o.scriptDir;
        paths = autoplayScripts(dir);
        if (paths.empty()) {
            r.exitStatus = 2;
            r.endReason = "bad-script";
            r.message = (fs::path(dir) / "shell.script").string() + ": cannot be opened";
            say(err, "zelvarine: " + r.message);
            return r;
        }
        // The name is compared with the file name without its extension. For --until dog the match
        // is at index 1, and the list is cut to two entries, shell and dog; an unknown name is a
        // usage error.
        if (!o.until.empty()) {
            size_t k = 0;
            while (k < paths.size() && fs::path(paths[k]).stem().string() != o.until) ++k;
            if (k == paths.size()) {
                r.exitStatus = 2;
                r.endReason = "bad-usage";
                r.message = "--until " + o.until + ": no " + o.until + ".script in the autoplay chain of " + dir;
                say(err, "zelvarine: " + r.message);
                return r;
            }
            paths.resize(k + 1);
        }
    }
    std::vector<Script> scripts(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        ScriptError e;
        if (!loadScript(paths[i], scripts[i], e)) {
            r.exitStatus = 2;
            r.endReason = "bad-script";
            r.message = e.str();
            say(err, "zelvarine: " + r.message);
            return r;
        }
    }

    // Without a trace path the writer stays unopened, yet the recorder is still needed for its
    // scene callback.
    TraceWriter trace;
    if (!o.tracePath.empty()) {
        std::string why;
        if (!trace.open(o.tracePath, why)) {
            r.exitStatus = 2;
            r.endReason = "bad-usage";
            r.message = why;
            say(err, "zelvarine: " + why);
            return r;
        }
    }
    // Scene lines go where the trace does not.
    FILE* human = o.quiet ? nullptr : (o.tracePath == "-" ? err : out);

    Recorder rec(trace);
    rec.onScene = [&](const std::string& name) {
        auto& d = eng::director();
        say(human, "scene " + (name.empty() ? std::string("(none)") : name) + " at frame " + std::to_string(d.frameCount()) +
                       " (" + fixed(d.seconds(), 3) + " s)");
    };
    // In place before prepareEngine(), so what that has to say about the folders is already
    // printed.
    NoticesToStandardError notices(err);
    prepareEngine(o, [&] { rec.attach(); });

    // A bound given by the user wins; otherwise it depends on whether there are scripts, which
    // need their own longer or shorter limit.
    double bound = o.maxSeconds ? *o.maxSeconds : (scripts.empty() ? kPlainRunSeconds : kScriptRunSeconds);
    Player player(rec, bound);
    SnapshotClock snapshots(o.snapshotEvery, o.snapshotDir);
    // The callback is set only when it has work to do. The caller's afterFrame runs before the
    // snapshot, and a snapshot that fails returns false with its reason in why.
    if (o.snapshotEvery > 0 || o.afterFrame) {
        player.onFrame = [&snapshots, &o](std::string& why) {
            if (o.afterFrame) o.afterFrame();
            return o.snapshotEvery <= 0 || snapshots.afterFrame(why);
        };
    }

    bool launched = launchGame();
    // Reports the scene that the launch itself opened, before the first frame is played.
    rec.pollScene();
    if (!launched) {
        player.fail(Outcome::Error, "the game made no application object");
    } else if (scripts.empty()) {
        // A plain run has no end of its own: it goes on until the bound is reached or the game
        // quits.
        while (player.frame()) {}
    } else {
        for (size_t i = 0; i < scripts.size() && !player.stopped(); ++i) {
            // Index 0 is the shell script, which ends inside the first level. So index 1 starts
            // right away, and from index 2 on the previous level has to be left first.
            bool levelScript = o.autoplay && i > 0;
            if (levelScript && i > 1 && !advanceToNextLevel(player, r.levelsPlayed.back())) break;
            // Entered before the script runs, so a level whose script fails still counts as
            // played, and back() names the right level in the next round.
            if (levelScript) r.levelsPlayed.push_back(sceneName(eng::director().runningScene()));
            player.run(scripts[i]);
        }
        // A last level script that tapped Next ends in the level it leads to, not halfway.
        if (o.autoplay && !player.stopped() && !r.levelsPlayed.empty() &&
            sceneName(eng::director().runningScene()) == kHandOffScreen)
            waitOutHandOff(player, r.levelsPlayed.back());
    }

    switch (player.outcome()) {
        case Outcome::Done: r.endReason = "done"; break;
        case Outcome::GameEnded: r.endReason = "game-ended"; break;
        case Outcome::ExpectFailed: r.endReason = "expect-failed"; r.exitStatus = 1; break;
        case Outcome::TimeUp:
            r.endReason = "max-seconds";
            // Reaching the bound is the normal end of a plain run but means a script was cut
            // short.
            r.exitStatus = scripts.empty() ? 0 : 1;
            break;
        case Outcome::Error: r.endReason = "error"; r.exitStatus = 2; break;
    }
    // A message is kept only for outcomes that count as failures; a plain run that used up its
    // time has nothing to report.
    if (player.outcome() != Outcome::Done && player.outcome() != Outcome::GameEnded &&
        !(player.outcome() == Outcome::TimeUp && scripts.empty()))
        r.message = player.message();
    // Written while the recorder is attached and the trace is open, so it closes the record of the
    // run.
    rec.endLine(r.endReason, r.message);

    auto& d = eng::director();
    // The scene name, time and frame count are read here because the reset further down clears the
    // director.
    r.lastScene = sceneName(d.runningScene());
    r.gameSeconds = d.seconds();
    r.frames = d.frameCount();
    rec.detach();
    if (!trace.close()) {
        // The run itself went as it went; only its record is lost.
        say(err, "zelvarine: " + trace.why());
        // A lost trace turns a good run into status 1 but does not hide a worse status from the
        // run itself.
        if (r.exitStatus == 0) r.exitStatus = 1;
    }
    // Leave nothing behind: the scene graph and what the autorelease pool still holds (a run
    // that ends before its first frame has drained nothing yet).
    d.reset();
    eng::drainAutoreleasePool();
    // Measured from the start of the function, so reading the scripts and clearing up are
    // included.
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    if (!r.message.empty()) say(err, "zelvarine: " + r.message);
    std::string summary = (o.autoplay ? "autoplay: " : "run: ");
    if (o.autoplay) {
        summary += std::to_string(r.levelsPlayed.size()) + (r.levelsPlayed.size() == 1 ? " level" : " levels") + " played";
        // The first name opens a bracket and later ones follow a comma: levels A and B give 2
        // levels played (A, B); and with no level the bracket is left out.
        for (size_t i = 0; i < r.levelsPlayed.size(); ++i) summary += (i ? ", " : " (") + r.levelsPlayed[i];
        summary += r.levelsPlayed.empty() ? "; " : "); ";
    }
    summary += r.endReason + " in " + (r.lastScene.empty() ? std::string("(none)") : r.lastScene) + "; game time " +
               fixed(r.gameSeconds, 2) + " s (" + std::to_string(r.frames) + " frames); wall time " + fixed(r.wallSeconds, 2) + " s";
    say(human, summary);
    return r;
}

namespace {
// Holds the registered loop in a local static, which is set up at first use. A module can
// therefore register during its own start-up, whatever the order in which other globals are
// initialised.
WindowMain& windowMain() {
    static WindowMain m = nullptr;
    return m;
}
}  // namespace

void setWindowMain(WindowMain m) { windowMain() = m; }
bool hasWindow() { return windowMain() != nullptr; }

namespace {
// Loads zelvarine-window.so from beside the program; its start-up registers the window's
// loop. False with why when there is none.
bool loadWindowModule(std::string& why) {
    // The path of the running program comes from /proc; if that link cannot be read, the module is
    // looked for in the working directory.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path module = (ec ? fs::path(".") : self.parent_path()) / "zelvarine-window.so";
    if (!fs::exists(module, ec)) {
        why = "this build has no window (SDL2 was not found when it was built)";
        return false;
    }
    // Every symbol is resolved now, so a missing one fails here with a message and not in the
    // middle of play. The handle is not closed, because the registered loop is code inside the
    // module.
    if (!dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
        const char* e = dlerror();
        why = std::string("cannot load ") + module.string() + ": " + (e ? e : "unknown error");
        return false;
    }
    // Loading alone is not enough: the module must also have called setWindowMain() while it was
    // being loaded.
    if (!hasWindow()) why = module.string() + " registered no window";
    return hasWindow();
}
}  // namespace

int main(int argc, char** argv) {
    // The program name is left out, so index 0 is the first option.
    std::vector<std::string> args(argv + 1, argv + argc);
    Options o;
    std::string why;
    if (!parseOptions(args, o, why)) {
        std::fprintf(stderr, "zelvarine: %s (see zelvarine --help)\n", why.c_str());
        return 2;
    }
    // Looked at only after the whole command line has parsed, so --help beside a bad option still
    // gives the error and status 2.
    if (o.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (o.window) {
        // A window that is already registered is used as it is, and the module is loaded only when
        // there is none.
        if (!hasWindow() && !loadWindowModule(why)) {
            std::fprintf(stderr, "zelvarine: --window: %s\n", why.c_str());
            return 2;
        }
        return windowMain()(o);
    }
    return run(o, stdout, stderr).exitStatus;
}

}  // namespace zvhost
