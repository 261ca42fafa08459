#pragma once
// Particle effect from a particle description file (plist XML). Headless it keeps its state
// (running, duration, colours...) and does not need to simulate particles; the renderer draws
// a simple emitter from the description. It is not removed from its parent when it ends.
#include <cstdint>
#include <string>

#include "eng/node.h"

namespace eng {

enum class ParticlePositionType { Free, Relative, Grouped };   // Grouped: particles move with the emitter

class ParticleSystem : public Node {
public:
    static ParticleSystem* create(const std::string& plistFile);   // missing/broken file: one log line, an empty effect
    std::string typeName() const override { return "ParticleSystem"; }

    const std::string& file() const { return file_; }
    void setDuration(float seconds);            // -1: endless
    float duration() const { return duration_; }
    void stopSystem();                           // stops emitting (isActive() false)
    void resetSystem();                          // restarts emission from the beginning
    bool isActive() const { return active_; }
    float elapsed() const { return elapsed_; }
    void setAutoRemoveOnFinish(bool r) { autoRemove_ = r; }   // kept as a flag: effects stay in the graph

    void setPositionType(ParticlePositionType t) { positionType_ = t; }
    ParticlePositionType positionType() const { return positionType_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float angle() const { return angle_; }
    void setStartColor(Color4F c) { startColor_ = c; }
    Color4F startColor() const { return startColor_; }
    void setEndColor(Color4F c) { endColor_ = c; }
    Color4F endColor() const { return endColor_; }
    void setStartColorVar(Color4F c) { startColorVar_ = c; }
    void setEndColorVar(Color4F c) { endColorVar_ = c; }

    // Description values, for the renderer.
    float emissionRate() const { return emissionRate_; }
    float life() const { return life_; }
    float speed() const { return speed_; }
    float startSize() const { return startSize_; }
    float endSize() const { return endSize_; }
    int maxParticles() const { return maxParticles_; }

    void onEnter() override;

protected:
    ParticleSystem();

private:
    friend class ParticleClock;
    void load();                        // the description, read once per file
    void parse(const std::string& path);   // reads it from the file
    bool broken_ = false;                   // the file is not a readable description
    std::string file_;
    float duration_ = -1, elapsed_ = 0;
    int64_t elapsedTicks_ = 0;     // exact emission time, in engine ticks
    bool active_ = true, autoRemove_ = false;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    float angle_ = 90;
    Color4F startColor_, endColor_, startColorVar_{0, 0, 0, 0}, endColorVar_{0, 0, 0, 0};
    float emissionRate_ = 10, life_ = 1, speed_ = 100, startSize_ = 20, endSize_ = 20;
    int maxParticles_ = 100;
};

}  // namespace eng
