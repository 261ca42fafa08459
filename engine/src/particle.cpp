// Particle effects from plist descriptions. Headless the effect keeps its state; its clock is
// a per-frame timer on the node, so a paused game stops it too.
#include "eng/particle.h"

#include <algorithm>
#include <cmath>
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

void ParticleSystem::load() {
    Assets& a = assets();
    if (file_.empty() || !a.fileExists(file_)) {
        a.reportMissing(file_);
        maxParticles_ = 0;
        emissionRate_ = 0;
        return;
    }
    pugi::xml_document doc;
    const auto result = doc.load_file(a.fullPath(file_).c_str());
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!result || !dict) {
        log("particle", "broken particle description %s: an empty effect instead", file_.c_str());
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
