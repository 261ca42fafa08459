#pragma once
// Skeleton node from a JSON skeleton file and an atlas. Headless it keeps the animation state
// and the slot colours; the renderer draws a placeholder where no slot images exist.
//
//   auto* dog = eng::SkeletonNode::create("ghost_dog.json", "ghost_dog.atlas", 1.0f);
//   dog->setAnimation(0, "ghost_dog_anim", true);
//   dog->findSlot("cream_1")->color.a = 0;
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/node.h"

namespace eng {

struct SkeletonSlot {
    std::string name;
    Color4F color;              // alpha is a 32-bit float, unclamped; game writes survive animation changes
    bool detached = false;      // an unknown name: a slot of its own that draws nothing
    // Where its region attachment lies, in the skeleton's space (from its root, y up, at the
    // skeleton's scale); hasRegion false when the file gives it none.
    Rect region;
    bool hasRegion = false;
};

class SkeletonNode : public Node {
public:
    static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);
    std::string typeName() const override { return "SkeletonNode"; }

    // Sets an animation on a track; a finished one-shot holds its last pose. Unknown names log
    // one line and leave the track as it was. Returns whether the name was known.
    bool setAnimation(int track, const std::string& name, bool loop);
    const std::string& animation(int track = 0) const;
    bool isLooping(int track = 0) const;
    bool isComplete(int track = 0) const;     // a one-shot that has reached its end
    float animationTime(int track = 0) const;
    void setTimeScale(float s) { timeScale_ = s; }
    float timeScale() const { return timeScale_; }

    // Never null: an unknown name logs one line and yields a detached slot.
    SkeletonSlot* findSlot(const std::string& name);
    bool hasSlot(const std::string& name) const;
    bool hasAnimation(const std::string& name) const;
    std::vector<std::string> slotNames() const;
    // The file's slots in drawing order (for the renderer).
    size_t slotCount() const { return slots_.size(); }
    const SkeletonSlot& slotAt(size_t i) const { return *slots_[i]; }
    std::vector<std::string> animationNames() const;
    float animationDuration(const std::string& name) const;
    const std::string& file() const { return json_; }
    // The skeleton's own box from its file, in the skeleton's space (its root is the node's
    // position, whatever the anchor); the node's content size is its size.
    Rect bounds() const { return bounds_; }

    // Every unknown slot or animation name asked for so far in this process, as
    // "<json>: slot <name>" or "<json>: animation <name>", in first-asked order (for tests).
    static std::vector<std::string> unknownNames();
    static void clearUnknownNames();

    void onEnter() override;

protected:
    SkeletonNode();

private:
    friend class SkeletonClock;
    void load(float scale);
    void tellOnce(const std::string& what, const std::string& name);
    struct Track { std::string name; bool loop = false; double time = 0; };   // time in seconds of the animation
    std::string json_, atlas_;
    Rect bounds_;
    float timeScale_ = 1;
    std::vector<std::unique_ptr<SkeletonSlot>> slots_;
    std::map<std::string, std::unique_ptr<SkeletonSlot>> detached_;
    std::map<std::string, float> animations_;    // name -> duration
    std::map<int, Track> tracks_;
    std::vector<std::string> told_;               // unknown names already logged
};

}  // namespace eng
