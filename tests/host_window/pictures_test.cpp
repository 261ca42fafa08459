// The program's pictures: `snapshot FILE` in scripts, --snapshot-every, and the desktop window
// under a virtual X server, clicked with the mouse and read back from a screenshot.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../host/program_fixture.h"
#include "eng/render.h"

namespace fs = std::filesystem;

// POSIX leaves this declaration to the program. spawn() starts from these variables when it builds
// a child's environment.
extern char** environ;

namespace {

using zvhost::quote;
using zvhost::readFile;

class Pictures : public zvhost::ProgramTest {
protected:
    Pictures() : ProgramTest("zv-pictures") {}

    // Runs the program to its end; returns its exit status, standard error in err.
    int program(std::vector<std::string> args, std::string* err = nullptr) {
        // The arguments of the test stand between the program and the options added here. All runs
        // of one test share the data folder, so settings written by one are there for the next.
        args.insert(args.begin(), ZV_PROGRAM);
        args.push_back("--data-dir");
        args.push_back((dir_ / "data").string());
        args.push_back("--quiet");
        std::string cmd;
        for (auto& a : args) cmd += quote(a) + " ";
        cmd += "2>" + quote((dir_ / "err.txt").string());
        const int st = std::system(cmd.c_str());
        if (err) *err = readFile(dir_ / "err.txt");
        // -1 means the command did not exit normally, a value that none of the expected statuses 0
        // and 2 can match.
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
};

// The main menu, as the program draws it headless: the loading screen's Play after 9 s.
const char* const kToMainMenu = "wait 9\ntap 657 405\nwait 0.5\nexpect scene MainScreen\n";

}  // namespace

TEST_F(Pictures, TheSameScriptSnapshotsTheSameFile) {
    const std::string a = (dir_ / "a.png").string(), b = (dir_ / "b.png").string();
    ASSERT_EQ(program({"--script", file("a.script", std::string(kToMainMenu) + "snapshot " + a + "\n").string()}), 0);
    ASSERT_EQ(program({"--script", file("b.script", std::string(kToMainMenu) + "snapshot " + b + "\n").string()}), 0);
    const std::string first = readFile(a), second = readFile(b);
    // readFile gives an empty string for a file that is not there, and two missing snapshots would
    // compare equal.
    ASSERT_GT(first.size(), 1000u);
    // Compared inside EXPECT_TRUE so that a difference does not print two PNG files into the
    // test's output.
    EXPECT_TRUE(first == second) << "two runs of one script gave different snapshots";
    eng::Frame f;
    ASSERT_TRUE(eng::readPng(a, f));
    EXPECT_EQ(f.width, 768);
    EXPECT_EQ(f.height, 1024);

    // At another frame size the snapshot has that size.
    const std::string small = (dir_ / "small.png").string();
    ASSERT_EQ(program({"--frame", "384x512", "--script", file("c.script", "wait 1\nsnapshot " + small + "\n").string()}), 0);
    ASSERT_TRUE(eng::readPng(small, f));
    EXPECT_EQ(f.width, 384);
    EXPECT_EQ(f.height, 512);

    std::string err;
    // A snapshot that fails while the script runs and, below, a script that does not parse both
    // end with status 2; the message tells them apart, each with script and line.
    EXPECT_EQ(program({"--script", file("d.script", "snapshot " + (dir_ / "no/such/dir/x.png").string() + "\n").string()},
                      &err), 2);
    EXPECT_NE(err.find("d.script:1: cannot write the snapshot"), std::string::npos) << err;
    EXPECT_EQ(program({"--script", file("e.script", "snapshot\n").string()}, &err), 2);
    EXPECT_NE(err.find("e.script:1: missing file"), std::string::npos) << err;
}

TEST_F(Pictures, SnapshotEveryWritesOneFilePerIntervalNamedByFrame) {
    const fs::path shots = dir_ / "shots";
    // At 60 frames a second, 0.5 s is 30 frames, so 2 s give frames 30, 60, 90 and 120: none for
    // frame 0, and one for the last frame.
    ASSERT_EQ(program({"--snapshot-every", "0.5", shots.string(), "--max-seconds", "2"}), 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(shots)) names.push_back(e.path().filename().string());
    // A directory is listed in no particular order. The numbers are padded to six digits, so order
    // by name is order by frame.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame-000030.png", "frame-000060.png", "frame-000090.png",
                                               "frame-000120.png"}));
    std::string err;
    EXPECT_EQ(program({"--snapshot-every", "0", shots.string()}, &err), 2);
    EXPECT_NE(err.find("--snapshot-every"), std::string::npos) << err;
    // The folder is left out, so the next word is the --data-dir that program() adds; it must not
    // pass for the folder.
    EXPECT_EQ(program({"--snapshot-every", "1"}, &err), 2);
}

// --- the window under Xvfb ------------------------------------------------------------

namespace {

// The name goes into the shell command unquoted, so tool must be a plain word.
bool onPath(const char* tool) {
    const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Starts a program without a shell between, so the pid returned is the program's own and stop()
// signals the right process. Output and errors both go to the file out, which is emptied first.
// Returns -1 if nothing was started; otherwise the caller has to end the child with stop().
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const std::string& out) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to come after the open: it makes standard error a copy of what descriptor 1 is by then.
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // These hold pointers into the strings of args and env, so neither may change before the call
    // below. Both lists end with a null pointer, as exec expects.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, and looks a bare name such as Xvfb up in PATH.
    if (posix_spawnp(&pid, args[0].c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

void stop(pid_t pid) {
    // Needed before kill: pid 0 would signal the test's own process group and -1 every process it
    // may signal.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // 100 rounds of 20 ms give the process about two seconds to end by itself. waitpid also reaps
    // it, so no zombie stays behind.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // SIGKILL cannot be caught or ignored, so the wait without a limit after it comes to an end.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Four bytes at the offset at, highest first: 00 00 03 00 gives 768. The cast to unsigned char
// keeps a byte of 0x80 or more from being sign-extended over the others. The caller makes sure
// that four bytes are there.
uint32_t be32(const std::string& s, size_t at) {
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// An xwd dump of the screen (32 bits a pixel, TrueColor) as a frame; false if it is not one.
bool readXwd(const std::string& data, eng::Frame& out) {
    // Covers the fixed header fields read below, the last of which starts at byte 76.
    if (data.size() < 100) return false;
    const uint32_t headerSize = be32(data, 0), width = be32(data, 16), height = be32(data, 20);
    const uint32_t byteOrder = be32(data, 28), bpp = be32(data, 44), bytesPerLine = be32(data, 48);
    const uint32_t redMask = be32(data, 56), greenMask = be32(data, 60), blueMask = be32(data, 64);
    const uint32_t ncolors = be32(data, 76);
    // The pixels come after the header and the colour table of 12 bytes an entry. The size_t casts
    // here and in the check below keep the products from wrapping at 32 bits, which would let a
    // short file through.
    const size_t start = headerSize + static_cast<size_t>(ncolors) * 12;
    if (bpp != 32 || width == 0 || height == 0 || data.size() < start + static_cast<size_t>(bytesPerLine) * height) return false;
    // Counts the zero bits below a mask: 0xFF0000 gives 16. The test for m ends the loop for an
    // empty mask.
    auto shiftOf = [](uint32_t m) { int s = 0; while (m && !(m & 1)) m >>= 1, ++s; return s; };
    const int rs = shiftOf(redMask), gs = shiftOf(greenMask), bs = shiftOf(blueMask);
    out = eng::Frame(static_cast<int>(width), static_cast<int>(height));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Rows are bytesPerLine apart, which may be more than width * 4 when they are padded.
            const size_t at = start + static_cast<size_t>(y) * bytesPerLine + x * 4;
            uint32_t p = 0;
            for (int k = 0; k < 4; ++k) {
                const uint32_t byte = static_cast<unsigned char>(data[at + k]);
                // Byte order 0 puts the lowest byte first: 11 22 33 00 becomes 0x00332211, and
                // 0x11223300 in the other order.
                p |= byteOrder == 0 ? byte << (8 * k) : byte << (8 * (3 - k));
            }
            const uint32_t r = (p & redMask) >> rs, g = (p & greenMask) >> gs, b = (p & blueMask) >> bs;
            // A frame's pixel has red in the lowest byte and alpha in the highest, set to opaque
            // here. This fits masks of eight bits each.
            out.pixels[static_cast<size_t>(y) * width + x] = r | g << 8 | b << 16 | 0xFFu << 24;
        }
    return true;
}

// Share of the reference's pixels that the screen shows the same (within a little).
double likeness(const eng::Frame& screen, const eng::Frame& ref) {
    // A larger screen is compared at its top left corner; a smaller one would be read outside its
    // pixels.
    if (screen.width < ref.width || screen.height < ref.height) return 0;
    long same = 0, all = 0;
    // Every fourth pixel both ways is enough: 192 * 256 = 49152 samples for a picture of 768x1024.
    for (int y = 0; y < ref.height; y += 4)
        for (int x = 0; x < ref.width; x += 4, ++all) {
            const eng::Color4B a = screen.pixel(x, y), b = ref.pixel(x, y);
            if (std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12) ++same;
        }
    return all ? static_cast<double>(same) / all : 0;
}

}  // namespace

TEST_F(Pictures, WindowOpensAndAClickOnPlayShowsTheMainMenu) {
    if (!ZV_HAVE_WINDOW) GTEST_SKIP() << "zelvarine was built without SDL2";
    if (!onPath("Xvfb") || !onPath("xdotool") || !onPath("xwd")) GTEST_SKIP() << "Xvfb, xdotool or xwd missing";

    // The pictures to look for, drawn headless: the loading screen with Play in, the main menu.
    const std::string loading = (dir_ / "loading.png").string(), menu = (dir_ / "menu.png").string();
    ASSERT_EQ(program({"--script", file("ref.script", "wait 9\nsnapshot " + loading + "\ntap 657 405\nwait 1\nsnapshot " +
                                                          menu + "\n").string()}),
              0);
    eng::Frame loadingRef, menuRef;
    ASSERT_TRUE(eng::readPng(loading, loadingRef));
    ASSERT_TRUE(eng::readPng(menu, menuRef));
    // 0.9 is also the mark the menu has to pass below, so the loading screen cannot be taken for
    // the menu.
    ASSERT_LT(likeness(menuRef, loadingRef), 0.9) << "the two pictures must tell the screens apart";

    // A screen of exactly the window's size: the window lands at its corner.
    int display = -1;
    pid_t xvfb = -1;
    // The first number depends on the pid, so that tests running side by side seldom want the same
    // display. With pid 1234 it is 174, then 181 and so on up to 237.
    for (int d = 140 + ::getpid() % 50; d < 240 && display < 0; d += 7) {
        xvfb = spawn({"Xvfb", ":" + std::to_string(d), "-screen", "0", "768x1024x24", "-nolisten", "tcp"}, {},
                     (dir_ / "xvfb.log").string());
        if (xvfb <= 0) break;
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // This server ended by itself, for instance because its number was taken. It is reaped
            // already, so its pid is forgotten and the next number is tried.
            if (waitpid(xvfb, nullptr, WNOHANG) == xvfb) { xvfb = -1; break; }
            // A started server does not accept clients at once; an answer to xdotool shows that it
            // does now.
            if (std::system(("DISPLAY=:" + std::to_string(d) + " xdotool getmouselocation >/dev/null 2>&1").c_str()) == 0) {
                display = d;
                break;
            }
        }
        if (display < 0) stop(xvfb), xvfb = -1;
    }
    if (display < 0) GTEST_SKIP() << "Xvfb cannot start here";
    // The processes end with the test, also when an assertion leaves it early.
    struct Ends {
        // A reference, so that the destructor sees the pid as it is at the end. The game is
        // stopped first, being a client of the server.
        pid_t& xvfb;
        pid_t game = -1;
        ~Ends() { stop(game), stop(xvfb); }
    } ends{xvfb};
    const std::string env = "DISPLAY=:" + std::to_string(display);

    // The time limit ends the game even if the test is killed before it can stop it, and the dummy
    // driver lets it run without a sound device.
    const pid_t game = ends.game = spawn({ZV_PROGRAM, "--window", "--data-dir", (dir_ / "wdata").string(), "--max-seconds", "60"},
                             {env, "SDL_AUDIODRIVER=dummy"}, (dir_ / "window.log").string());
    ASSERT_GT(game, 0);
    auto screenshot = [&](eng::Frame& f) {
        const std::string shot = (dir_ / "screen.xwd").string();
        if (std::system((env + " xwd -root -silent > '" + shot + "' 2>/dev/null").c_str()) != 0) return false;
        return readXwd(readFile(shot), f);
    };
    // Wait (wall time: the window runs 60 frames a second) until Play has slid in.
    eng::Frame screen;
    bool loadingSeen = false;
    double best = 0;
    for (int i = 0; i < 120 && !loadingSeen; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const double l = screenshot(screen) ? likeness(screen, loadingRef) : 0;
        best = std::max(best, l);
        // Stricter than for the menu: while Play is still sliding in, the rest of the picture is
        // already the same, and a click would come too early.
        loadingSeen = l > 0.97;
    }
    EXPECT_TRUE(loadingSeen) << "the loading screen with Play never showed (at best " << best << " alike); "
                             << readFile(dir_ / "window.log");
    if (!loadingSeen) eng::writePng(screen, "/tmp/zv-window-last-screen.png");
    if (loadingSeen) {
        // Play stands at design (657, 405): window pixel (657, 1024 - 405).
        std::system((env + " xdotool mousemove 657 619 click 1").c_str());
        bool menuSeen = false;
        for (int i = 0; i < 40 && !menuSeen; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            menuSeen = screenshot(screen) && likeness(screen, menuRef) > 0.9;
        }
        EXPECT_TRUE(menuSeen) << "no main menu after the click; " << readFile(dir_ / "window.log");
        if (!menuSeen) eng::writePng(screen, "/tmp/zv-window-last-screen.png");
    }
    // Stopped before the log is read, so that all its output is in the file. The -1 keeps the
    // destructor from signalling a pid that may by then belong to another process.
    stop(game), ends.game = -1;
    EXPECT_NE(readFile(dir_ / "window.log").find("scene MainScreen"), std::string::npos) << readFile(dir_ / "window.log");
}

// Without a display SDL would settle for an invisible window that plays for ever.
TEST_F(Pictures, WindowWithoutADisplaySaysSoAndExitsWithTwo) {
    if (!ZV_HAVE_WINDOW) GTEST_SKIP() << "zelvarine was built without SDL2";
    // Taking out the variables is not enough for Wayland, whose clients try a default socket in
    // XDG_RUNTIME_DIR; the test's own folder has none. Should a window open all the same,
    // --max-seconds ends the run.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" +
                            quote(dir_.string()) + " " + quote(ZV_PROGRAM) + " --window --max-seconds 5 --data-dir " +
                            quote((dir_ / "data").string()) + " >/dev/null 2>" + quote((dir_ / "err.txt").string());
    const int st = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 2);
    EXPECT_NE(readFile(dir_ / "err.txt").find("zelvarine: --window: no display can be opened"), std::string::npos)
        << readFile(dir_ / "err.txt");
}
