// Headless audio engine: the state of every sound, one-shots ended after their length, and a
// hook for a front end that really plays them.
#include "eng/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "eng/assets.h"
#include "eng/log.h"

namespace eng {

namespace {

// A length of 0 also stands for a one-shot whose file gave no usable length; advance() ends such a
// sound on the first step that moves it.
struct Live {
    Audio::Sound sound;
    double length = 0;   // seconds; a looping sound never ends
};

struct State {
    int lastId = 0;                 // ids only grow, also across reset()
    std::vector<Live> live;         // in start order
    // Holds each name once, in order of first request; preloadedSet below is there to spot repeats
    // quickly.
    std::vector<std::string> preloaded;
    std::set<std::string> preloadedSet;
    // Counts every preload() call, repeats and failures included, so it can exceed the size of
    // preloaded.
    int preloadCalls = 0;
    std::deque<Audio::Played> history;
    // At 0, play() records no history.
    size_t historyBound = 0;
    Audio::Sink* sink = nullptr;
};

State& state() {
    static State s;
    return s;
}

// The pointer leads into the live vector, so use it before anything starts or stops a sound.
Live* findLive(int id) {
    // Ids begin at 1, so the 0 that play() returns on failure never matches a sound.
    if (id <= 0) return nullptr;
    for (auto& l : state().live)
        if (l.sound.id == id) return &l;
    return nullptr;
}

const Live* findLiveConst(int id) { return findLive(id); }

}  // namespace

Audio& Audio::instance() {
    static Audio a;
    return a;
}

// Runs done before returning, not later. A missing file is reported, yet still listed and passed
// to the sink; only the value given to done tells the two cases apart.
void Audio::preload(const std::string& file, std::function<void(bool ok)> done) {
    State& s = state();
    ++s.preloadCalls;
    const bool ok = !file.empty() && assets().isKnown(file);
    if (!ok) assets().reportMissing(file);
    if (s.preloadedSet.insert(file).second) s.preloaded.push_back(file);
    if (s.sink) s.sink->preloaded(file);
    if (done) done(ok);
}

int Audio::play(const std::string& file, bool loop, float volume) {
    State& s = state();
    // Tested before the increment, because going past INT32_MAX would overflow a signed int.
    if (s.lastId == INT32_MAX) {
        log("audio", "out of sound ids: %s not played", file.c_str());
        return 0;
    }
    const int id = ++s.lastId;
    if (!(volume >= 0)) volume = 0;   // also NaN
    volume = std::min(volume, 1.0f);
    double length = loop ? 0 : assets().soundSeconds(file);
    // A NaN or infinite length would never satisfy the end test in advance(), leaving a one-shot
    // alive for good.
    if (!std::isfinite(length) || length < 0) length = 0;
    s.live.push_back(Live{Sound{id, file, loop, volume, false, 0.0}, length});
    if (s.historyBound > 0) {
        // With a bound of 3, the fourth sound pushes out the oldest record before its own goes in.
        if (s.history.size() >= s.historyBound) s.history.pop_front();
        s.history.push_back(Played{id, file, loop});
    }
    // Told last, so a sink that asks about the id from started() already finds the sound live.
    if (s.sink) s.sink->started(id, file, loop, volume);
    return id;
}

void Audio::stop(int id) {
    State& s = state();
    auto it = std::find_if(s.live.begin(), s.live.end(), [id](const Live& l) { return l.sound.id == id; });
    if (id <= 0 || it == s.live.end()) return;
    // Erased before the sink hears of it, so isPlaying(id) is already false inside stopped(). An
    // unknown or finished id does nothing.
    s.live.erase(it);
    if (s.sink) s.sink->stopped(id);
}

void Audio::pause(int id) {
    Live* l = findLive(id);
    // The early return means the sink hears of real changes only, not of a second pause.
    if (!l || l->sound.paused) return;
    l->sound.paused = true;
    if (state().sink) state().sink->paused(id);
}

void Audio::resume(int id) {
    Live* l = findLive(id);
    if (!l || !l->sound.paused) return;
    l->sound.paused = false;
    if (state().sink) state().sink->resumed(id);
}

void Audio::stopAll() {
    State& s = state();
    // Everything live goes, the sounds started during this very frame too.
    std::vector<Live> gone;
    // The swap empties the list before any sink call, so a sound started from a callback joins a
    // fresh list and is not reported as stopped here.
    gone.swap(s.live);
    if (s.sink) s.sink->stoppedAll();
    if (s.sink)
        for (const auto& l : gone) s.sink->stopped(l.sound.id);
}

void Audio::pauseAll() {
    State& s = state();
    if (s.sink) s.sink->pausedAll();
    for (auto& l : s.live)
        if (!l.sound.paused) {
            l.sound.paused = true;
            if (s.sink) s.sink->paused(l.sound.id);
        }
}

// Also resumes sounds that were paused one by one with pause(); no record is kept of who paused
// them.
void Audio::resumeAll() {
    State& s = state();
    if (s.sink) s.sink->resumedAll();
    for (auto& l : s.live)
        if (l.sound.paused) {
            l.sound.paused = false;
            if (s.sink) s.sink->resumed(l.sound.id);
        }
}

void Audio::advance(double seconds) {
    State& s = state();
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) return;
    std::vector<int> ended;
    for (auto& l : s.live) {
        if (l.sound.paused) continue;
        l.sound.played += seconds;
        // A tiny tolerance so that a length of n frames ends on the n-th frame despite rounding.
        if (!l.sound.loop && l.sound.played + 1e-9 >= l.length) ended.push_back(l.sound.id);
    }
    // Ids are collected first because erasing inside the loop above would upset its iteration.
    // Each is looked up again, since the sink's ended() may already have stopped a later one.
    for (int id : ended) {
        auto it = std::find_if(s.live.begin(), s.live.end(), [id](const Live& l) { return l.sound.id == id; });
        if (it == s.live.end()) continue;
        s.live.erase(it);
        if (s.sink) s.sink->ended(id);
    }
}

// A paused sound still counts as playing, here and in playingCount().
bool Audio::isPlaying(int id) const { return findLiveConst(id) != nullptr; }

bool Audio::isPaused(int id) const {
    const Live* l = findLiveConst(id);
    return l && l->sound.paused;
}

bool Audio::isLooping(int id) const {
    const Live* l = findLiveConst(id);
    return l && l->sound.loop;
}

std::string Audio::fileOf(int id) const {
    const Live* l = findLiveConst(id);
    return l ? l->sound.file : std::string();
}

std::vector<Audio::Sound> Audio::active() const {
    std::vector<Sound> out;
    for (const auto& l : state().live) out.push_back(l.sound);
    return out;
}

bool Audio::isFilePlaying(const std::string& file) const { return playingCount(file) > 0; }

int Audio::playingCount(const std::string& file) const {
    int n = 0;
    for (const auto& l : state().live)
        if (l.sound.file == file) ++n;
    return n;
}

std::vector<std::string> Audio::preloaded() const { return state().preloaded; }
int Audio::preloadCalls() const { return state().preloadCalls; }
// Returns a reference to the deque itself, so later play() calls and clearHistory() change what
// the caller sees.
const std::deque<Audio::Played>& Audio::history() const { return state().history; }
void Audio::clearHistory() { state().history.clear(); }

void Audio::keepHistory(size_t most) {
    State& s = state();
    // The new bound applies at once: lowering it from 5 to 2 drops the oldest three of five
    // records, and 0 empties the history.
    s.historyBound = most;
    while (s.history.size() > most) s.history.pop_front();
}
void Audio::setSink(Sink* s) { state().sink = s; }

// The sink stays attached but is not told about the dropped sounds. Because lastId is kept, an id
// from before the reset cannot match a sound started afterwards.
void Audio::reset() {
    State& s = state();
    s.live.clear();
    s.preloaded.clear();
    s.preloadedSet.clear();
    s.preloadCalls = 0;
    s.history.clear();
    s.historyBound = 0;
}

}  // namespace eng
