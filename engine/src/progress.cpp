// Progress bars over a sprite, and the actions that fill them.
#include "eng/progress.h"

#include <algorithm>
#include <cmath>

#include "eng/log.h"

namespace eng {

namespace {
// Infinities count as 0 here, even +inf, whereas setPercentage turns +inf into a full bar.
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

ProgressBar::ProgressBar() { setAnchorPoint({0.5f, 0.5f}); }

ProgressBar::~ProgressBar() {
    if (sprite_) sprite_->release();
}

ProgressBar* ProgressBar::create(Sprite* sprite) {
    auto* bar = new ProgressBar();
    bar->init();
    if (sprite) {
        // The bar holds its own reference, which the destructor gives back.
        sprite->retain();
        bar->sprite_ = sprite;
        bar->setContentSize(sprite->contentSize());
    } else {
        log("progress", "progress bar without a sprite: it shows nothing");
    }
    // The creation reference goes to the pool, so a caller that keeps the bar past the next drain
    // must retain it.
    bar->autorelease();
    return bar;
}

void ProgressBar::setMidpoint(Vec2 m) { midpoint_ = {clamp01(m.x), clamp01(m.y)}; }

void ProgressBar::setPercentage(float p) {
    if (!std::isfinite(p)) p = p > 0 ? 100.0f : 0.0f;   // +inf fills, NaN and -inf empty
    percentage_ = std::clamp(p, 0.0f, 100.0f);
}

Rect ProgressBar::revealedRect() const {
    const Size size = contentSize();
    const float alpha = percentage_ / 100.0f;
    // For a radial bar this rectangle is all or nothing; the renderer cuts the sweep itself from
    // the percentage.
    if (type_ == ProgressType::Radial) return alpha > 0 ? Rect{{0, 0}, size} : Rect{{0, 0}, {0, 0}};
    // Along each axis the bar shows the fraction 1 - rate * (1 - alpha), grown out of the
    // midpoint: midpoint 0 grows from the low edge, 1 from the high edge.
    auto axis = [&](float length, float rate, float mid, float& lo, float& extent) {
        const float r = clamp01(rate);
        // With length 200, rate 1, 25 percent and midpoint 0.5, shown is 0.25, extent 50 and lo
        // 75. Rate 0 keeps the axis at full length whatever the percentage.
        const float shown = 1.0f - r * (1.0f - alpha);
        const float m = reverse_ ? 1.0f - mid : mid;
        extent = length * shown;
        lo = (length - extent) * m;
    };
    Rect r;
    axis(size.width, rate_.x, midpoint_.x, r.origin.x, r.size.width);
    axis(size.height, rate_.y, midpoint_.y, r.origin.y, r.size.height);
    return r;
}

namespace {

class ProgressAction : public Action {
public:
    ProgressAction(float seconds, bool hasFrom, float from, float to)
        : Action(seconds), hasFrom_(hasFrom), from_(from), to_(to) {}
    void start(Node* target) override {
        Action::start(target);
        bar_ = dynamic_cast<ProgressBar*>(target);
        if (!bar_) log("progress", "a progress action runs on a node that is not a progress bar");
        // Without a given start, the bar's percentage is read when the action starts, not when it
        // is made.
        start_ = hasFrom_ ? from_ : (bar_ ? bar_->percentage() : 0.0f);
    }
    void update(float t) override {
        // The end value is set directly, so rounding in the interpolation cannot leave the bar
        // just short of it.
        if (bar_) bar_->setPercentage(t >= 1.0f ? to_ : start_ + (to_ - start_) * t);
    }
    Action* clone() const override { return new ProgressAction(duration_, hasFrom_, from_, to_); }
    // Without a fixed start there is no known value to run back to, hence null.
    Action* reverse() const override { return hasFrom_ ? new ProgressAction(duration_, true, to_, from_) : nullptr; }

private:
    bool hasFrom_;
    float from_, to_, start_ = 0;
    ProgressBar* bar_ = nullptr;
};

Action* made(Action* a) {
    a->autorelease();
    return a;
}

}  // namespace

namespace act {
Action* progressTo(float seconds, float percentage) {
    // The 0 is never read, since hasFrom is false.
    return made(new ProgressAction(seconds, false, 0, percentage));
}
Action* progressFromTo(float seconds, float from, float to) {
    return made(new ProgressAction(seconds, true, from, to));
}
}  // namespace act

}  // namespace eng
