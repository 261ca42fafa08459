// Button widget: a sprite with its own swallowing touch listener.
#include "eng/button.h"

#include "core_internal.h"
#include "eng/input.h"

namespace eng {

Button::Button() = default;

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto* b = new Button();
    if (!b->initWithFile(normal)) {
        // Deleted directly because the button has not been handed to the autorelease pool yet.
        delete b;
        return nullptr;
    }
    b->normal_ = normal;
    b->pressedImg_ = pressed;
    b->disabled_ = disabled;

    auto* l = TouchListener::create();
    l->setSwallowTouches(true);
    l->onBegan = [b](Touch* t) {
        // A disabled button, one hidden by itself or by a node above it, or a touch outside its
        // box declines the touch.
        if (!b->enabled_ || !detail::shownInGraph(b) || !b->hit(t)) return false;
        b->pressed_ = true;
        b->showState();
        if (b->callback_) b->callback_(b, TouchEventType::Began);
        return true;
    };
    l->onMoved = [b](Touch* t) {
        // Sliding off the button brings back the normal image and sliding on again the pressed
        // one; the callback gets Moved either way.
        b->pressed_ = b->hit(t);
        b->showState();
        if (b->callback_) b->callback_(b, TouchEventType::Moved);
    };
    l->onEnded = [b](Touch* t) {
        const bool inside = b->hit(t);
        b->pressed_ = false;
        b->showState();
        // Lifting the finger outside the box reports Cancelled, so Ended always means a release on
        // the button.
        if (b->callback_) b->callback_(b, inside ? TouchEventType::Ended : TouchEventType::Cancelled);
    };
    l->onCancelled = [b](Touch*) {
        b->pressed_ = false;
        b->showState();
        if (b->callback_) b->callback_(b, TouchEventType::Cancelled);
    };
    b->addTouchListener(l);
    b->autorelease();
    return b;
}

void Button::setEnabled(bool e) {
    enabled_ = e;
    if (!e) pressed_ = false;
    showState();
}

bool Button::hit(const Touch* t) const {
    if (!t) return false;
    const Vec2 p = convertTouchToNodeSpace(t);
    const Size s = contentSize();
    // Tested in the button's own space with the edges included: on a 100 by 40 button (100, 40)
    // hits and (101, 40) misses.
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

void Button::showState() {
    // Disabled goes before pressed, and a state without an image of its own falls through, in the
    // end to normal_.
    const std::string& want = !enabled_ && !disabled_.empty() ? disabled_
                            : pressed_ && !pressedImg_.empty() ? pressedImg_
                                                               : normal_;
    // Runs on every touch move, so an unchanged image is not set again.
    if (want != texture()) setTexture(want);
}

}  // namespace eng
