// Skeleton nodes: the JSON structure, tracks, one-shots holding, time scale, slot alphas.
#include <cmath>

#include "eng/render.h"
#include "media_fixture.h"

using namespace eng;
using mediatest::MediaTest;

namespace {

// A small skeleton with one trait per entry: body has no colour, cream_1 is fully transparent, eye
// ball has no attachment, and blink has keys in both a slot and a bone timeline.
const char* kDog = R"({
  "skeleton": {"hash": "x", "spine": "3.8.99", "width": 300, "height": 400},
  "bones": [{"name": "root"}, {"name": "head", "parent": "root"}],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "cream_1", "bone": "head", "color": "ffffff00", "attachment": "cream_1"},
    {"name": "eye ball", "bone": "head", "color": "80ff00ff"}
  ],
  "skins": [{"name": "default", "attachments": {"body": {"body": {"width": 10, "height": 10}}}}],
  "animations": {
    "ghost_dog_anim": {"bones": {"head": {"rotate": [{"time": 0, "angle": 0}, {"time": 1.5, "angle": 10}]}}},
    "blink": {"slots": {"eye ball": {"color": [{"time": 0.25, "color": "ffffffff"}]}},
              "bones": {"root": {"translate": [{"time": 0.1}]}}},
    "empty": {}
  }
})";

class Skeletons : public MediaTest {
protected:
    // Writes both files anew and adds the node to the running scene, without which frames() would
    // not move its clock.
    SkeletonNode* dog(float scale = 1) {
        SkeletonNode* s = SkeletonNode::create(writeFile("dog.json", kDog), writeFile("dog.atlas", "\ndog.png\n"), scale);
        scene->addChild(s);
        return s;
    }
};

TEST_F(Skeletons, ReadsSlotsColoursAndAnimationLengthsFromTheJson) {
    SkeletonNode* s = dog(0.5f);
    EXPECT_EQ(logs.size(), 0u);
    EXPECT_EQ(s->slotNames(), (std::vector<std::string>{"body", "cream_1", "eye ball"}));
    EXPECT_EQ(s->findSlot("body")->color, Color4F::white());
    EXPECT_EQ(s->findSlot("cream_1")->color.a, 0.0f);
    // The colour is hex RGBA, so 80ff00ff is 128 / 255, 1, 0, 1.
    EXPECT_EQ(s->findSlot("eye ball")->color, (Color4F{128 / 255.f, 1, 0, 1}));
    EXPECT_FLOAT_EQ(s->animationDuration("ghost_dog_anim"), 1.5f);
    // The slot timeline ends at 0.25 and the bone timeline at 0.1; the later one counts.
    EXPECT_FLOAT_EQ(s->animationDuration("blink"), 0.25f);   // the last key of any timeline
    EXPECT_EQ(s->animationDuration("empty"), 0.0f);
    EXPECT_TRUE(s->hasAnimation("empty"));
    // The 300 by 400 of the file times the scale of 0.5.
    EXPECT_EQ(s->contentSize(), (Size{150, 200}));
}

TEST_F(Skeletons, TheGeneratedPackSkeletonHasItsAnimationsAndSlots) {
    SkeletonNode* s = SkeletonNode::create("Ghost_Girl_main.json", "Ghost_Girl_main.atlas", 1.0f);
    EXPECT_EQ(logs.size(), 0u);
    EXPECT_TRUE(s->hasAnimation("Ghost_MAD"));
    EXPECT_TRUE(s->hasAnimation("main"));
    EXPECT_FLOAT_EQ(s->animationDuration("main"), 1.6f);
    EXPECT_TRUE(s->hasSlot("body"));
}

TEST_F(Skeletons, AOneShotHoldsItsLastPoseAndALoopWraps) {
    SkeletonNode* s = dog();
    ASSERT_TRUE(s->setAnimation(0, "ghost_dog_anim", false));
    // 1.5 s are 90 frames, so this stops one short of the end.
    frames(89);
    EXPECT_FALSE(s->isComplete());
    frames(1);   // 1.5 s
    EXPECT_TRUE(s->isComplete());
    frames(100);
    EXPECT_FLOAT_EQ(s->animationTime(), 1.5f);
    EXPECT_EQ(s->animation(), "ghost_dog_anim");

    // Setting the animation that is already there starts it again from 0 instead of leaving it at
    // its end.
    ASSERT_TRUE(s->setAnimation(0, "ghost_dog_anim", true));
    EXPECT_EQ(s->animationTime(), 0.0f);
    frames(120);   // 2 s into a 1.5 s loop
    // The loop carries the rest over: 2 - 1.5 = 0.5 s into the second round.
    EXPECT_NEAR(s->animationTime(), 0.5f, 1e-4);
    EXPECT_FALSE(s->isComplete());
    EXPECT_TRUE(s->isLooping());
}

TEST_F(Skeletons, TimeScaleAndPauseGovernTheClock) {
    SkeletonNode* s = dog();
    s->setTimeScale(0.1f);
    s->setAnimation(0, "ghost_dog_anim", false);
    frames(60);
    EXPECT_NEAR(s->animationTime(), 0.1f, 1e-4);
    director().pause();
    frames(600);
    EXPECT_NEAR(s->animationTime(), 0.1f, 1e-4);
    director().resume();
    frames(840);   // 1.4 s more at a tenth
    // The 60 + 840 unpaused frames come to exactly the length of 1.5 s, so rounding in the clock
    // must not leave it short of complete.
    EXPECT_TRUE(s->isComplete());
}

TEST_F(Skeletons, SlotAlphasAreUnclampedFloatsThatSurviveAnimationChanges) {
    SkeletonNode* s = dog();
    SkeletonSlot* cream = s->findSlot("cream_1");
    float a = 0;
    // 37 steps of 0.03 reach about 1.11, so an alpha clamped to 1 would fail the comparison.
    for (int i = 0; i < 37; ++i) {
        a = static_cast<float>(a + 0.03);   // the game's double step stored back
        cream->color.a = static_cast<float>(cream->color.a + 0.03);
    }
    EXPECT_EQ(cream->color.a, a);
    // blink has a colour key, but for eye ball; cream_1 must keep what was written to it through
    // both changes of animation.
    s->setAnimation(0, "blink", true);
    frames(30);
    s->setAnimation(0, "ghost_dog_anim", false);
    EXPECT_EQ(s->findSlot("cream_1")->color.a, a);
    // Written through the pointer taken at the start, which must still reach the same slot after
    // the animations changed.
    cream->color.a = -0.25f;
    frames(10);
    EXPECT_EQ(s->findSlot("cream_1")->color.a, -0.25f);
    s->findSlot("eye ball")->color.a = 1.75f;
    EXPECT_EQ(s->findSlot("eye ball")->color.a, 1.75f);
}

TEST_F(Skeletons, UnknownNamesLogOnceAndNeverCrash) {
    // The list of unknown names is shared by all skeletons, so names left by earlier cases would
    // break the exact comparison below.
    SkeletonNode::clearUnknownNames();
    SkeletonNode* s = dog();
    s->setAnimation(0, "ghost_dog_anim", true);
    EXPECT_FALSE(s->setAnimation(0, "ghost_dog_anim ", true));   // names are exact
    EXPECT_FALSE(s->setAnimation(0, "ghost_dog_anim ", true));
    // A refused name leaves the current animation playing.
    EXPECT_EQ(s->animation(), "ghost_dog_anim");
    // An unknown slot gives a real object marked detached, so callers can write to it without a
    // null check. Asking again returns the same one, and what is written there does not reach the
    // slot of the similar name.
    SkeletonSlot* lost = s->findSlot("Cream_1");
    ASSERT_NE(lost, nullptr);
    EXPECT_TRUE(lost->detached);
    lost->color.a = 0.5f;
    EXPECT_EQ(s->findSlot("Cream_1"), lost);
    EXPECT_EQ(s->findSlot("cream_1")->color.a, 0.0f);
    EXPECT_FALSE(s->hasSlot("Cream_1"));
    // The trailing space tells the refused name from the valid one; two attempts give one line.
    EXPECT_EQ(logsMentioning("ghost_dog_anim "), 1);
    EXPECT_EQ(logsMentioning("Cream_1"), 1);
    const std::string json = s->file();
    EXPECT_EQ(SkeletonNode::unknownNames(),
              (std::vector<std::string>{json + ": animation ghost_dog_anim ", json + ": slot Cream_1"}));
    // Nothing was ever set on track 3: it has no name and does not count as complete.
    EXPECT_EQ(s->animation(3), "");
    EXPECT_FALSE(s->isComplete(3));
}

TEST_F(Skeletons, MissingOrBrokenFilesGiveAnEmptySkeleton) {
    const struct { const char* what; std::string json; std::string atlas; } cases[] = {
        {"missing", "no_such.json", "no_such.atlas"},
        {"not json", writeFile("bad.json", "{\"slots\": [ {\"name\": "), writeFile("bad.atlas", "")},
        {"wrong shapes", writeFile("odd.json", R"({"slots": {"a": 1}, "animations": [1, 2], "skeleton": 3})"),
         writeFile("odd.atlas", "")},
        {"odd entries", writeFile("odd2.json", R"({"skeleton": {"width": "wide", "height": null},
                                                   "animations": {"a": {"bones": {"time": "late"}}},
                                                   "slots": [1, {"name": 5}, {"name": "ok", "color": "zz"}]})"),
         writeFile("odd2.atlas", "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SkeletonNode* s = SkeletonNode::create(c.json, c.atlas, 1);
        scene->addChild(s);
        EXPECT_FALSE(s->setAnimation(0, "anything", true));
        // Even a skeleton without slots gives an object to write to.
        EXPECT_NE(s->findSlot("anything"), nullptr);
        frames(2);
    }
    // The last case's node was added last, so it is the last child. Of its slots only "ok" has a
    // usable name, and as "zz" is no colour it stays white; sizes that are not numbers count as 0.
    SkeletonNode* odd = static_cast<SkeletonNode*>(scene->children().back());
    EXPECT_EQ(odd->slotNames(), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(odd->findSlot("ok")->color, Color4F::white());
    EXPECT_EQ(odd->contentSize(), (Size{0, 0}));
    EXPECT_EQ(odd->animationDuration("a"), 0.0f);
}

TEST_F(Skeletons, OddPlacesGiveSlotsNoRegionAndDrawWithoutHarm) {
    // Bones, slots and skins of every wrong shape; only "good" has a place: its bone (under
    // "hip", 100 up) plus its own offset, in the skin given as an object of skins.
    const std::string json = writeFile("geo.json", R"({
        "skeleton": {"x": -50, "y": 0, "width": 100, "height": 300},
        "bones": [1, {"name": 2}, {"name": "hip", "y": 100}, {"name": "leg", "parent": "nowhere", "x": "far"},
                  {"name": "arm", "parent": "hip", "x": 1e39}],
        "slots": [{"name": "good", "bone": "hip", "attachment": "good"},
                  {"name": "mesh", "bone": "hip", "attachment": "mesh"},
                  {"name": "flat", "bone": "leg", "attachment": "flat"},
                  {"name": "far", "bone": "arm", "attachment": "far"},
                  {"name": "bare", "bone": "hip"},
                  {"name": "lost", "bone": "hip", "attachment": "nothing"},
                  {"name": "typed", "bone": 7, "attachment": "typed"}],
        "skins": {"default": {"good": {"good": {"x": 10, "width": 40, "height": -20}},
                              "mesh": {"mesh": {"type": "mesh", "width": 40, "height": 20}},
                              "flat": {"flat": {"width": 40, "height": 0}},
                              "far": {"far": {"width": 40, "height": 20}},
                              "typed": {"typed": {"type": 3, "width": "wide", "height": 20}},
                              "lost": 5}}})");
    // The scale of 2 is applied to bounds and regions, but the node's position is not, so both are
    // in the node's own coordinates.
    SkeletonNode* s = SkeletonNode::create(json, "", 2);
    s->setPosition(300, 300);
    scene->addChild(s);
    EXPECT_EQ(s->bounds(), (Rect{-100, 0, 200, 600})) << "at the skeleton's scale";
    ASSERT_TRUE(s->findSlot("good")->hasRegion);
    // The centre is the bone's (0, 100) plus the offset (10, 0), doubled to (20, 200). The size is
    // 40 by 20, the negative height taken as positive, doubled to 80 by 40. Half of that off the
    // centre gives (-20, 180).
    EXPECT_EQ(s->findSlot("good")->region, (Rect{-20, 180, 80, 40}));
    // Each lacks a region for its own reason: a mesh type, no height, a bone offset beyond float
    // range, no attachment, an attachment the skin does not hold, and a type and width of the
    // wrong kind.
    for (const char* name : {"mesh", "flat", "far", "bare", "lost", "typed"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(s->findSlot(name)->hasRegion);
    }
    // Slot alphas are not clamped when written, so drawing must cope with negative, huge and NaN
    // values; the image's width shows that a frame came out.
    for (float alpha : {1.0f, 0.0f, -3.0f, 1e30f, std::nanf("")}) {
        s->findSlot("good")->color.a = alpha;
        EXPECT_EQ(renderRunningScene().width, 768);
    }
}

}  // namespace
