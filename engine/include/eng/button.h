#pragma once
// Button widget from local images (normal, pressed, optional disabled). It swallows the
// touches it takes and reports began, moved, ended and cancelled to its callback.
#include <functional>
#include <string>

#include "eng/sprite.h"

namespace eng {

enum class TouchEventType { Began, Moved, Ended, Cancelled };

class Button : public Sprite {
public:
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    std::string typeName() const override { return "Button"; }
    using Callback = std::function<void(Object* sender, TouchEventType type)>;
    void addTouchEventListener(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }
    bool isPressed() const { return pressed_; }
    const std::string& normalImage() const { return normal_; }
    const std::string& pressedImage() const { return pressedImg_; }
    const std::string& disabledImage() const { return disabled_; }
protected:
    Button();
private:
    bool hit(const Touch* t) const;
    void showState();
    Callback callback_;
    std::string normal_, pressedImg_, disabled_;
    bool enabled_ = true, pressed_ = false;
};

}  // namespace eng
