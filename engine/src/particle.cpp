// Particle effects from plist descriptions. Headless the effect keeps its state; its clock is
// a per-frame timer on the node, so a paused game stops it too.
#include "eng/particle.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <string>

#include "eng/action.h"
#include "eng/assets.h"
#include "eng/log.h"

namespace eng {

namespace {
constexpr const char* kClockKey = "eng.particle.clock";
// What a description may ask for: far beyond any effect of the game, and small enough that
// particle counts and birth times stay exact in a double.
constexpr float kMaxEmissionRate = 100000;   // particles a second
constexpr float kMaxLife = 3600;             // seconds
constexpr float kMaxDuration = 1e6;          // seconds; -1 is endless
// A quarter of the canvas's height, far beyond the game's effects (10 and 20): 2,000
// particles each as large as the frame take seconds to draw.
constexpr float kMaxSize = 256;              // design units

float number(const pugi::xml_node& value, float fallback) {
    const std::string kind = value.name();
    if (kind == "real" || kind == "integer" || kind == "string") {
        char* end = nullptr;
        const std::string text = value.text().as_string();
        const float v = std::strtof(text.c_str(), &end);
        if (end && end != text.c_str() && std::isfinite(v)) return v;
    }
    if (kind == "true") return 1;
    if (kind == "false") return 0;
    return fallback;
}
}  // namespace

// Advances an effect by one frame of its node's timer.
class ParticleClock {
public:
    static void tick(ParticleSystem* p, float dt) {
        if (!p->active_) return;
        static Ticks step, end;   // every clock sees the same frame, most effects the same duration
        p->elapsedTicks_ += step(dt);
        p->elapsed_ = static_cast<float>(static_cast<double>(p->elapsedTicks_) / kTicksPerSecond);
        if (p->duration_ >= 0 && p->elapsedTicks_ >= end(p->duration_)) p->active_ = false;
    }

private:
    // secondsToTicks, remembering the last value it was asked for.
    struct Ticks {
        float seconds = 0;
        int64_t ticks = 0;
        int64_t operator()(float s) {
            if (!(s == seconds)) {
                seconds = s;
                ticks = secondsToTicks(s);
            }
            return ticks;
        }
    };
};

ParticleSystem::ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* p = new ParticleSystem();
    p->init();
    p->file_ = plistFile;
    p->load();
    p->autorelease();
    return p;
}

namespace {
// What a description file gave, kept by file so that an effect made again (the game makes
// many, and often the same) reads it once: a file that is replaced or written again (another
// inode, size or change time) is read anew.
struct Description {
    bool broken = false;
    float duration = -1, life = 1, speed = 100, angle = 90, startSize = 20, endSize = 20, emissionRate = 10;
    int maxParticles = 100;
    ParticlePositionType positionType = ParticlePositionType::Free;
    Color4F start, end, startVar, endVar;
};
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    int64_t mtimeNs = 0, ctimeNs = 0;
    bool operator==(const Stamp&) const = default;
};
struct Kept {
    Stamp stamp;
    Description d;
};
std::map<std::string, Kept>& described() {
    static auto* m = new std::map<std::string, Kept>;   // never destroyed, as the other caches
    return *m;
}
// The file's stamp, or false when it is not a regular file.
bool stampOf(const std::string& path, Stamp& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out.dev = st.st_dev;
    out.ino = st.st_ino;
    out.size = st.st_size;
    out.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out.ctimeNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}
}  // namespace

void ParticleSystem::load() {
    Assets& a = assets();
    const std::string path = file_.empty() ? std::string() : a.fullPath(file_);
    Stamp stamp;
    if (file_.empty() || !stampOf(path, stamp)) {
        a.reportMissing(file_);
        maxParticles_ = 0;
        emissionRate_ = 0;
        return;
    }
    auto it = described().find(path);
    if (it == described().end() || !(it->second.stamp == stamp)) {
        parse(path);
        Description d;
        d.broken = broken_;
        d.duration = duration_, d.life = life_, d.speed = speed_, d.angle = angle_;
        d.startSize = startSize_, d.endSize = endSize_, d.emissionRate = emissionRate_;
        d.maxParticles = maxParticles_, d.positionType = positionType_;
        d.start = startColor_, d.end = endColor_, d.startVar = startColorVar_, d.endVar = endColorVar_;
        described()[path] = Kept{stamp, d};
    } else {
        const Description& d = it->second.d;
        broken_ = d.broken;
        duration_ = d.duration, life_ = d.life, speed_ = d.speed, angle_ = d.angle;
        startSize_ = d.startSize, endSize_ = d.endSize, emissionRate_ = d.emissionRate;
        maxParticles_ = d.maxParticles, positionType_ = d.positionType;
        startColor_ = d.start, endColor_ = d.end, startColorVar_ = d.startVar, endColorVar_ = d.endVar;
    }
    if (broken_) log("particle", "broken particle description %s: an empty effect instead", file_.c_str());
}

void ParticleSystem::parse(const std::string& path) {
    pugi::xml_document doc;
    const auto result = doc.load_file(path.c_str());
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!result || !dict) {
        broken_ = true;
        maxParticles_ = 0;
        emissionRate_ = 0;
        return;
    }
    float startRGBA[4] = {1, 1, 1, 1}, endRGBA[4] = {1, 1, 1, 0};
    float startVar[4] = {0, 0, 0, 0}, endVar[4] = {0, 0, 0, 0};
    bool haveRate = false;
    static const char* const kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const std::string k = key.text().as_string();
        const pugi::xml_node v = key.next_sibling();
        if (!v) break;
        if (k == "duration") duration_ = number(v, duration_);
        else if (k == "maxParticles") maxParticles_ = static_cast<int>(std::clamp(number(v, 100), 0.0f, 1e6f));
        else if (k == "particleLifespan") life_ = number(v, life_);
        else if (k == "speed") speed_ = number(v, speed_);
        else if (k == "angle") angle_ = number(v, angle_);
        else if (k == "startParticleSize") startSize_ = number(v, startSize_);
        else if (k == "finishParticleSize") endSize_ = number(v, endSize_);
        else if (k == "emissionRate") emissionRate_ = number(v, emissionRate_), haveRate = true;
        else if (k == "positionType") {
            const float t = number(v, 0);
            positionType_ = t == 2 ? ParticlePositionType::Grouped
                          : t == 1 ? ParticlePositionType::Relative
                                   : ParticlePositionType::Free;
        } else {
            for (int c = 0; c < 4; ++c) {
                if (k == std::string("startColor") + kChannels[c]) startRGBA[c] = number(v, startRGBA[c]);
                else if (k == std::string("finishColor") + kChannels[c]) endRGBA[c] = number(v, endRGBA[c]);
                else if (k == std::string("startColorVariance") + kChannels[c]) startVar[c] = number(v, 0);
                else if (k == std::string("finishColorVariance") + kChannels[c]) endVar[c] = number(v, 0);
            }
        }
    }
    if (duration_ < 0) duration_ = -1;
    duration_ = std::min(duration_, kMaxDuration);
    life_ = std::clamp(life_, 0.0f, kMaxLife);
    startSize_ = std::clamp(startSize_, 0.0f, kMaxSize);
    endSize_ = std::clamp(endSize_, 0.0f, kMaxSize);
    startColor_ = {startRGBA[0], startRGBA[1], startRGBA[2], startRGBA[3]};
    endColor_ = {endRGBA[0], endRGBA[1], endRGBA[2], endRGBA[3]};
    startColorVar_ = {startVar[0], startVar[1], startVar[2], startVar[3]};
    endColorVar_ = {endVar[0], endVar[1], endVar[2], endVar[3]};
    if (!haveRate) emissionRate_ = life_ > 0 ? maxParticles_ / life_ : 0;
    emissionRate_ = std::clamp(emissionRate_, 0.0f, kMaxEmissionRate);
}

void ParticleSystem::setDuration(float seconds) {
    duration_ = (std::isfinite(seconds) && seconds >= 0) ? seconds : -1;
    // A duration already used up ends the emission at the next frame.
}

void ParticleSystem::stopSystem() { active_ = false; }

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    elapsedTicks_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (!isScheduled(kClockKey)) schedule(kClockKey, [this](float dt) { ParticleClock::tick(this, dt); });
}

}  // namespace eng
