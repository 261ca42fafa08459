// zelvarine --window: the game in a desktop window through SDL2. The left mouse button is the
// finger, Escape (or Backspace) the phone's back key; minimising the window sends the game to
// the background. Frames run at 60 a second of wall time; sounds play through SDL2_mixer, from
// their files in the asset folder or the placeholder pack's stand-ins. Built only where SDL2 was
// found.
#if ZV_HAVE_SDL2
#include <SDL.h>
#if ZV_HAVE_SDL2_MIXER
#include <SDL_mixer.h>
#endif

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "eng/engine.h"
#include "eng/render.h"
#include "host.h"
#include "launch.h"
#include "names.h"
#include "snapshots.h"
#include "window_sound.h"

namespace zvwindow {

namespace {

#if ZV_HAVE_SDL2_MIXER
// Plays the game's sounds whose files exist; the others stay silent.
class MixerSink : public eng::Audio::Sink {
public:
    // Without an audio device open_ stays false, so started() and the destructor do nothing and
    // the game runs on in silence. When all 32 channels are busy Mix_PlayChannel returns -1 and
    // the new sound is dropped.
    MixerSink() {
        open_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        if (open_) Mix_AllocateChannels(32);
        else std::fprintf(stderr, "zelvarine: no sound: %s\n", Mix_GetError());
    }
    ~MixerSink() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        for (Uint8* b : buffers_) SDL_free(b);
        Mix_CloseAudio();
    }
    void started(int id, const std::string& file, bool loop, float volume) override {
        if (!open_) return;
        Mix_Chunk* c = chunk(file);
        if (!c) return;
        const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (ch < 0) return;
        // The volume is held to 0..1 and scaled to the mixer's range: 0.5 gives 64 of 128, and 1.7
        // gives 128. It is set after the start because the channel is not known before.
        Mix_Volume(ch, static_cast<int>(MIX_MAX_VOLUME * (volume < 0 ? 0 : volume > 1 ? 1 : volume)));
        channels_[id] = ch;
    }
    // An id without an entry, such as a sound whose file was missing, is ignored; paused() and
    // resumed() do the same.
    void stopped(int id) override {
        auto it = channels_.find(id);
        if (it == channels_.end()) return;
        Mix_HaltChannel(it->second);
        channels_.erase(it);
    }
    void paused(int id) override {
        if (auto it = channels_.find(id); it != channels_.end()) Mix_Pause(it->second);
    }
    void resumed(int id) override {
        if (auto it = channels_.find(id); it != channels_.end()) Mix_Resume(it->second);
    }

private:
    Mix_Chunk* chunk(const std::string& file) {
        auto it = chunks_.find(file);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* c = nullptr;
        const SoundFile f = soundFileFor(file);
        if (f.placeholder) c = standIn(f.path);
        else if (!f.path.empty()) c = Mix_LoadWAV(f.path.c_str());
        chunks_[file] = c;
        return c;
    }
    // A placeholder WAV, decoded by SDL and converted to the mixer's format.
    Mix_Chunk* standIn(const std::string& path) {
        DecodedSound d;
        std::string why;
        if (!d.load(path, why)) {
            std::fprintf(stderr, "zelvarine: %s\n", why.c_str());
            return nullptr;
        }
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&freq, &format, &channels)) return nullptr;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, d.spec().format, d.spec().channels, d.spec().freq, format,
                              static_cast<Uint8>(channels), freq) < 0)
            return nullptr;
        cvt.len = static_cast<int>(d.bytes());
        // SDL converts in place, so the buffer needs room for growth: mono 22050 Hz samples going
        // to stereo 44100 Hz take about four times the space. It is a copy because d frees its own
        // samples on return.
        cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * cvt.len_mult));
        if (!cvt.buf) return nullptr;
        SDL_memcpy(cvt.buf, d.data(), d.bytes());
        Mix_Chunk* c = nullptr;
        if (SDL_ConvertAudio(&cvt) == 0) c = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.len_cvt));
        // The chunk points into this buffer without copying it, so the buffer is kept until the
        // destructor; if no chunk was made it is freed here.
        if (c) buffers_.push_back(cvt.buf);
        else SDL_free(cvt.buf);
        return c;
    }
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<Uint8*> buffers_;   // the stand-ins' samples, which their chunks do not own
    std::map<int, int> channels_;   // sound id -> mixer channel
};
#endif

bool isInvisibleDriver(const char* driver) {
    for (const char* name : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, name) == 0) return true;
    return false;
}

bool isBackKey(SDL_Keycode k) { return k == SDLK_ESCAPE || k == SDLK_AC_BACK || k == SDLK_BACKSPACE; }

}  // namespace

// Runs the game until the window is closed, the game ends, the time bound is reached or a snapshot
// fails. Returns 0 after a normal run, 1 when the window, renderer or texture cannot be made, and
// 2 for options it does not take, no usable display, a failed launch or a failed snapshot.
int run(const zvhost::Options& o) {
    if (o.autoplay || !o.scripts.empty() || !o.tracePath.empty()) {
        std::fprintf(stderr, "zelvarine: --window plays by hand: it takes no --script, --autoplay or --trace\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "zelvarine: --window: no display can be opened (%s)\n", SDL_GetError());
        return 2;
    }
    // Without a display SDL settles for a driver that shows nothing; a window nobody can see
    // would play for ever. Only where the user asked for that driver by name is it fine.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && isInvisibleDriver(driver)) {
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (!asked || std::strcmp(asked, driver) != 0) {
            std::fprintf(stderr,
                         "zelvarine: --window: no display can be opened (only SDL's invisible \"%s\" driver is there); "
                         "set DISPLAY or WAYLAND_DISPLAY, or play headless without --window\n",
                         driver);
            SDL_Quit();
            return 2;
        }
    }
    const int w = o.frameWidth, h = o.frameHeight;
    SDL_Window* win = SDL_CreateWindow("zelvarine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
    if (win && !ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* tex = ren ? SDL_CreateTexture(ren, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w, h) : nullptr;
    // Each step yields null when the one before it did, so this test covers window, renderer and
    // texture alike.
    if (!tex) {
        std::fprintf(stderr, "zelvarine: cannot open a window: %s\n", SDL_GetError());
        if (ren) SDL_DestroyRenderer(ren);
        if (win) SDL_DestroyWindow(win);
        SDL_Quit();
        return 1;
    }
    SDL_RenderSetLogicalSize(ren, w, h);   // mouse positions come in frame pixels at any window size

    zvhost::NoticesToStandardError notices(stderr);
    zvhost::prepareEngine(o);
#if ZV_HAVE_SDL2_MIXER
    MixerSink* sink = nullptr;
    // Audio is started apart from video so that its failure costs only the sound; sink then stays
    // null.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        sink = new MixerSink;
        eng::audio().setSink(sink);
    }
#endif
    auto& d = eng::director();
    int status = zvhost::launchGame() ? 0 : 2;
    if (status != 0) std::fprintf(stderr, "zelvarine: the game made no application object\n");
    zvhost::SnapshotClock snapshots(o.snapshotEvery, o.snapshotDir);
    const double bound = o.maxSeconds ? *o.maxSeconds : 1e12;
    std::string scene;
    eng::Frame frame;
    bool pressed = false, background = false, quit = status != 0;
    const Uint64 start = SDL_GetTicks64();
    uint64_t framesRun = 0;
    // Reports a scene only when its name changes, and remembers the name even when quiet. It runs
    // after each event and each step, since either may switch scenes, and flushes so that a reader
    // on a pipe sees the line at once.
    auto tellScene = [&] {
        const std::string now = zvhost::sceneName(d.runningScene());
        if (now != scene && !o.quiet) std::printf("scene %s at frame %llu\n", now.c_str(), static_cast<unsigned long long>(d.frameCount()));
        if (now != scene) std::fflush(stdout);
        scene = now;
    };
    tellScene();
    while (!quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: quit = true; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        // Motion and release count only after a press seen here, so hovering never
                        // becomes a touch and a touch never ends without having begun.
                        pressed = true;
                        d.touchBegan(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (pressed) d.touchMoved(0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && pressed) {
                        pressed = false;
                        d.touchEnded(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                    }
                    break;
                case SDL_KEYDOWN:
                    if (!e.key.repeat && isBackKey(e.key.keysym.sym)) d.keyPressed(eng::KeyCode::Back);
                    break;
                case SDL_KEYUP:
                    if (isBackKey(e.key.keysym.sym)) d.keyReleased(eng::KeyCode::Back);
                    break;
                case SDL_WINDOWEVENT:
                    if (auto* app = eng::Application::instance()) {
                        // The flag pairs the two calls: a restore that follows no minimise, or a
                        // second minimise in a row, does not reach the game.
                        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !background) {
                            background = true;
                            app->onEnterBackground();
                        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && background) {
                            background = false;
                            app->onEnterForeground();
                        }
                    }
                    break;
                default: break;
            }
            tellScene();
        }
        // Frames owed by the wall clock, at most a few at once after a stall.
        const uint64_t due = (SDL_GetTicks64() - start) * 60 / 1000;
        int steps = 0;
        while (framesRun < due && steps < 4 && !quit) {
            ++framesRun, ++steps;
            // A frame that falls due while the loop is stopped still counts as run, so no burst of
            // steps follows when it starts again.
            if (!d.isLoopRunning()) continue;
            d.step();
            tellScene();
            std::string why;
            if (!snapshots.afterFrame(why)) {
                std::fprintf(stderr, "zelvarine: %s\n", why.c_str());
                quit = true, status = 2;
            }
            if (d.hasEnded()) quit = true;
            if (d.seconds() >= bound - 1e-9) quit = true;
        }
        // After a stall of half a second 30 frames are owed: four run and the other 26 are
        // skipped, so the game loses time instead of racing to catch up.
        if (framesRun < due) framesRun = due;   // drop what could not be caught up
        // However many steps ran, the screen is drawn once. With none owed, the short sleep keeps
        // the loop from spinning through the roughly 16.7 ms between frames.
        if (steps > 0) {
            eng::renderRunningScene(frame);
            // The null rectangle replaces the whole texture, so the frame must be w by h pixels; a
            // row is four bytes a pixel.
            SDL_UpdateTexture(tex, nullptr, frame.pixels.data(), frame.width * 4);
            SDL_RenderClear(ren);
            SDL_RenderCopy(ren, tex, nullptr, nullptr);
            SDL_RenderPresent(ren);
        } else {
            SDL_Delay(2);
        }
    }
#if ZV_HAVE_SDL2_MIXER
    // The engine lets go of the sink before it is deleted, and the sink closes the mixer before
    // SDL_Quit.
    eng::audio().setSink(nullptr);
    delete sink;
#endif
    d.reset();
    eng::drainAutoreleasePool();
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return status;
}

}  // namespace zvwindow

// Registers the window with the host before main runs.
static const bool zvWindowRegistered = [] {
    zvhost::setWindowMain(&zvwindow::run);
    return true;
}();
#endif
