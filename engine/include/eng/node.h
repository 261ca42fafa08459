#pragma once
// Node: the element of the scene graph. Owns its children (retained), carries a transform,
// runs actions and timers, and may own input listeners that die with it.
//
// Transform (node space -> parent space): translate(position) * rotate(rotation, clockwise
// in degrees) * scale(scaleX, scaleY) * translate(-anchor * contentSize). A node that ignores
// its anchor for positioning (layers, scenes) is placed by its lower-left corner but still
// scales and rotates about its anchor.
//
//   auto* s = eng::Sprite::create("cross_Dog.png");
//   s->setPosition({662, 146});
//   layer->addChild(s, 5);
//   s->runAction(eng::act::moveBy(1.0f, {-1000, 0}));
#include <functional>
#include <string>
#include <vector>

#include "eng/geometry.h"
#include "eng/object.h"

namespace eng {

class Action;
class Scene;
class TouchListener;
class KeyListener;
class Touch;
namespace detail { struct NodeAccess; }

class Node : public Object {
public:
    static Node* create();
    ~Node() override;

    // Called once by create(); subclasses extend it and return false on failure.
    virtual bool init();

    // --- transform -------------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x);
    void setPositionY(float y);
    Vec2 position() const { return position_; }

    void setAnchorPoint(Vec2 a);              // normalised, (0,0) lower left, (1,1) upper right
    Vec2 anchorPoint() const { return anchor_; }
    void setIgnoreAnchorForPosition(bool ignore);
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }

    void setScale(float s);                   // both axes
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float scale() const { return scaleX_; }   // x scale, as a uniform scale reads back
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }  // reads back exactly as written

    void setRotation(float degrees);          // clockwise
    float rotation() const { return rotation_; }

    void setContentSize(Size s);
    Size contentSize() const { return contentSize_; }

    // Axis-aligned hull of the content rectangle after anchor, scale and rotation, in the
    // parent's space. Invisible and transparent nodes have boxes too.
    Rect boundingBox() const;

    // Space conversions. "World" is the design canvas (engine coordinates, y up).
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 convertTouchToNodeSpace(const Touch* t) const;

    // --- appearance ------------------------------------------------------------
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setOpacity(uint8_t o) { opacity_ = o; }   // exact integer 0-255
    uint8_t opacity() const { return opacity_; }
    void setColor(Color3B c) { color_ = c; }
    Color3B color() const { return color_; }
    void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
    bool cascadesOpacity() const { return cascadeOpacity_; }
    void setFlippedX(bool f) { flippedX_ = f; }    // mirrors the drawing, not the box
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedY() const { return flippedY_; }

    // --- identity --------------------------------------------------------------
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }              // -1 unless set
    void setName(const std::string& n) { name_ = n; }
    const std::string& name() const { return name_; }
    virtual std::string typeName() const { return "Node"; }   // for scene dumps

    // --- hierarchy -------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* childByTag(int tag) const;
    Node* childByName(const std::string& name) const;
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const;   // sorted: local z, then insertion order
    Scene* scene() const;                        // the scene this node is in, or null

    void setLocalZ(int z);                        // may change at run time; ties keep insertion order
    int localZ() const { return localZ_; }
    void setGlobalZ(float z) { globalZ_ = z; }    // drawn and hit-tested before everything of lower global z
    float globalZ() const { return globalZ_; }

    bool isRunning() const { return running_; }   // in the running scene (between enter and exit)

    // --- actions ---------------------------------------------------------------
    Action* runAction(Action* a);                 // returns a (a copy when a already runs)
    void stopAction(Action* a);
    void stopActionByTag(int tag);
    void stopAllActions();                        // also drops their pending closures
    Action* actionByTag(int tag) const;
    // Every unfinished action of this node, paused ones included, also those started this frame.
    int runningActionCount() const;

    // --- timers ----------------------------------------------------------------
    // A routine is identified by its key (the game uses the member function's name). The first
    // call comes after the delay when one is given, else one interval after scheduling; then one
    // interval apart, the remainder carried. repeat = number of calls after the first,
    // kRepeatForever for no end. An interval of 0 or less than a frame means every frame.
    // Scheduling a key that is already scheduled only renews its interval and count.
    static constexpr unsigned kRepeatForever = 0xFFFFFFFFu;
    void schedule(const std::string& key, std::function<void(float dt)> fn, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    // One call after delay. A request for a key that is still pending re-arms that same timer
    // from now with the new delay: one pending timer per key and node.
    void scheduleOnce(const std::string& key, std::function<void(float dt)> fn, float delay);
    void unschedule(const std::string& key);      // safe from inside the routine
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // --- input -----------------------------------------------------------------
    // Listeners are ordered by this node's place in the scene graph and die with it.
    void addTouchListener(TouchListener* l);
    void addKeyListener(KeyListener* l);
    void removeAllListeners();

    // --- lifecycle hooks ---------------------------------------------------------
    virtual void onEnter();       // the node joins the running scene: its actions and timers start counting
    virtual void onExit();        // the node leaves it: actions and timers stop counting
    void cleanup();               // stops actions, timers and listeners, recursively

    // Order among siblings (for sorting); internal.
    unsigned arrivalOrder() const { return arrival_; }

protected:
    Node();

private:
    friend class Scene;
    friend struct detail::NodeAccess;
    void sortChildren() const;
    void insertChild(Node* child, int localZ);

    Vec2 position_;
    Vec2 anchor_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Size contentSize_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool flippedX_ = false, flippedY_ = false;
    int tag_ = -1;
    std::string name_;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    int localZ_ = 0;
    float globalZ_ = 0;
    unsigned arrival_ = 0;
    bool running_ = false;
    int actionCount_ = 0;      // unfinished actions on this node
    int timerCount_ = 0;       // live timers on this node
    int listenerCount_ = 0;    // input listeners owned by this node
};

}  // namespace eng
