#pragma once
// Progress bar that reveals a sprite along one axis (bar type).
//
//   auto* bar = eng::ProgressBar::create(eng::Sprite::create("Progresbar_up.png"));
//   bar->setMidpoint({0.5f, 0});      // fills from the bottom up
//   bar->setBarChangeRate({0, 1});
//   bar->setPercentage(0);
//   bar->runAction(eng::act::progressTo(5.0f, 100));
#include "eng/action.h"
#include "eng/node.h"
#include "eng/sprite.h"

namespace eng {

enum class ProgressType { Radial, Bar };

class ProgressBar : public Node {
public:
    static ProgressBar* create(Sprite* sprite);     // takes the sprite as its image (content size = sprite's)
    std::string typeName() const override { return "ProgressBar"; }

    void setType(ProgressType t) { type_ = t; }
    ProgressType type() const { return type_; }
    void setMidpoint(Vec2 m);                       // each axis clamped to 0..1
    Vec2 midpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    Vec2 barChangeRate() const { return rate_; }
    void setPercentage(float p);                    // clamped to 0..100, kept as a 32-bit float
    float percentage() const { return percentage_; }
    void setReverseDirection(bool r) { reverse_ = r; }
    Sprite* sprite() const { return sprite_; }
    // The revealed part of the content rectangle, in the bar's own space.
    Rect revealedRect() const;

    ~ProgressBar() override;

protected:
    ProgressBar();

private:
    Sprite* sprite_ = nullptr;
    ProgressType type_ = ProgressType::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
    bool reverse_ = false;
};

namespace act {
Action* progressTo(float seconds, float percentage);
Action* progressFromTo(float seconds, float from, float to);
}  // namespace act

}  // namespace eng
