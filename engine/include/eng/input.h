#pragma once
// Touch and key input.
//
// Touch listeners are single-touch: began returns whether the listener claims the touch; only
// a claimer gets that touch's moves and its end. Listeners are asked in scene-graph order:
// higher global z first, then the node drawn on top first. A swallowing listener that claims
// a touch hides it from the listeners after it. Every move event is delivered (none merged).
// Each finger is its own touch, also for a single-touch listener.
//
//   auto* l = eng::TouchListener::create();
//   l->setSwallowTouches(true);
//   l->onBegan = [this](eng::Touch* t) { return TouchBegan(t); };
//   addTouchListener(l);
#include <functional>

#include "eng/geometry.h"
#include "eng/object.h"

namespace eng {

class Node;

class Touch {
public:
    int id() const { return id_; }
    Vec2 location() const { return location_; }            // design canvas, y up
    Vec2 previousLocation() const { return previous_; }    // location of the previous event of this touch
    Vec2 startLocation() const { return start_; }
    Vec2 locationInView() const { return view_; }          // window pixels, y down

    // Engine-internal: the dispatcher fills these.
    void set(int id, Vec2 location, Vec2 previous, Vec2 start, Vec2 view) {
        id_ = id; location_ = location; previous_ = previous; start_ = start; view_ = view;
    }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_, view_;
};

class TouchListener : public Object {
public:
    static TouchListener* create();
    std::function<bool(Touch*)> onBegan;
    std::function<void(Touch*)> onMoved;
    std::function<void(Touch*)> onEnded;
    std::function<void(Touch*)> onCancelled;
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool swallowsTouches() const { return swallow_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* owner() const { return owner_; }
    void setOwner(Node* n) { owner_ = n; }   // set by Node::addTouchListener
private:
    bool swallow_ = false;
    bool enabled_ = true;
    Node* owner_ = nullptr;
};

enum class KeyCode { Back, Menu, Escape, Enter, Space, Other };

class KeyListener : public Object {
public:
    static KeyListener* create();
    std::function<void(KeyCode)> onPressed;
    std::function<void(KeyCode)> onReleased;
    Node* owner() const { return owner_; }
    void setOwner(Node* n) { owner_ = n; }
private:
    Node* owner_ = nullptr;
};

}  // namespace eng
