#pragma once
// Audio engine. Headless it keeps the state of every sound (what plays, loops, is paused) and
// ends one-shots after their length (eng/assets.h); real playback is the window front end's.
//
// Ids are positive and never reused while the process lives. Stopping, pausing or resuming
// an id that is 0, finished or unknown does nothing. One file can play several times at once.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Audio {
public:
    static Audio& instance();

    void preload(const std::string& file, std::function<void(bool ok)> done = {});
    int play(const std::string& file, bool loop = false, float volume = 1.0f);
    void stop(int id);
    void pause(int id);
    void resume(int id);
    void stopAll();         // also the sounds started in the same frame
    void pauseAll();
    void resumeAll();

    // Advances one-shots by seconds of game time (the director calls it every frame).
    void advance(double seconds);

    // --- queries, for tests and traces ---
    struct Sound { int id; std::string file; bool loop; float volume; bool paused; double played; };
    bool isPlaying(int id) const;              // started, not stopped nor finished (paused counts)
    bool isPaused(int id) const;
    bool isLooping(int id) const;
    std::string fileOf(int id) const;           // "" when unknown or ended
    std::vector<Sound> active() const;          // in start order
    bool isFilePlaying(const std::string& file) const;
    int playingCount(const std::string& file) const;
    std::vector<std::string> preloaded() const; // distinct names, in first-preload order
    int preloadCalls() const;
    // The latest play requests, oldest first: (id, file, loop). None are kept until
    // keepHistory asks for them (the tests do; the program never reads them back), then at
    // most that many, the oldest dropping first.
    struct Played { int id; std::string file; bool loop; };
    static constexpr size_t kDefaultHistory = 10000;
    const std::deque<Played>& history() const;
    void clearHistory();
    void keepHistory(size_t most = kDefaultHistory);

    // Hook for a front end that really plays sound.
    struct Sink {
        virtual ~Sink() = default;
        virtual void started(int id, const std::string& file, bool loop, float volume) = 0;
        virtual void stopped(int id) = 0;
        virtual void paused(int id) = 0;
        virtual void resumed(int id) = 0;
        // A one-shot that has played to its end; a front end stops it like any other.
        virtual void ended(int id) { stopped(id); }
        // The calls that name no single sound (for the host's trace); nothing by default. The
        // all-calls come first, then the sounds they touch one by one.
        virtual void preloaded(const std::string& /*file*/) {}
        virtual void stoppedAll() {}
        virtual void pausedAll() {}
        virtual void resumedAll() {}
    };
    void setSink(Sink* s);

    void reset();            // forget every sound (tests), and keep no history again; ids still never repeat

private:
    Audio() = default;
};

inline Audio& audio() { return Audio::instance(); }

}  // namespace eng
