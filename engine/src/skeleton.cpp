// Skeleton nodes from JSON skeleton files. Headless they keep the animation state of each
// track and the slot colours; the clock is a per-frame timer on the node, so a paused game
// stops the animations too.
#include "eng/skeleton.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <vector>

#include "eng/action.h"
#include "eng/assets.h"
#include "eng/log.h"

namespace eng {

namespace {

constexpr const char* kClockKey = "eng.skeleton.clock";
constexpr double kEpsilon = 1e-6;   // frame lengths are not exact in binary
// animation() returns a reference, so the answer for an unset track needs a string that outlives
// the call.
const std::string kNoAnimation;

// "RRGGBBAA" (or "RRGGBB") to a colour; anything else is white.
Color4F parseColor(const std::string& hex) {
    if (hex.size() != 8 && hex.size() != 6) return Color4F::white();
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        char* end = nullptr;
        const std::string part = hex.substr(i * 2, 2);
        const long v = std::strtol(part.c_str(), &end, 16);
        if (!end || *end != '\0') return Color4F::white();
        c[i] = static_cast<float>(v) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

// An animation lasts until the last key of any of its timelines. Walked with a list of its
// own rather than recursion: a hostile file may nest hundreds of thousands of levels deep.
double lastKeyTime(const nlohmann::json& root) {
    double t = 0;
    std::vector<const nlohmann::json*> todo{&root};
    while (!todo.empty()) {
        const nlohmann::json& j = *todo.back();
        todo.pop_back();
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                // A numeric "time" counts at whatever depth it sits: keys at 0, 0.5 and 1.2 give
                // 1.2, and no keys give 0.
                if (it.key() == "time" && it.value().is_number()) t = std::max(t, it.value().get<double>());
                else if (it.value().is_structured()) todo.push_back(&it.value());
            }
        } else if (j.is_array()) {
            for (const auto& e : j)
                if (e.is_structured()) todo.push_back(&e);
        }
    }
    return t;
}

// Each slot's region attachment: its bone's place (bones offset from their parents) plus the
// attachment's own offset, centred there with its size. One entry per named slot, in file order.
std::vector<std::optional<Rect>> regionsOf(const nlohmann::json& j, const nlohmann::json& slots, float scale) {
    // A missing key or one of another type gives the fallback, so a malformed entry doesn't make
    // get() throw.
    auto number = [](const nlohmann::json& o, const char* key, float fallback) {
        auto it = o.find(key);
        return it != o.end() && it->is_number() ? it->get<float>() : fallback;
    };
    auto text = [](const nlohmann::json& o, const char* key, const std::string& fallback) {
        auto it = o.find(key);
        return it != o.end() && it->is_string() ? it->get<std::string>() : fallback;
    };
    std::map<std::string, Vec2> bones;
    if (auto b = j.find("bones"); b != j.end() && b->is_array())
        for (const auto& bone : *b) {
            if (!bone.is_object() || !bone.contains("name") || !bone["name"].is_string()) continue;
            Vec2 at{number(bone, "x", 0), number(bone, "y", 0)};
            // A parent is found only if it came earlier in the array. Its stored place already
            // includes its own parents, so one addition is enough: a parent at (0, 10) and an
            // offset of (5, 20) give (5, 30). Rotation and scale of bones are not applied.
            if (bone.contains("parent") && bone["parent"].is_string())
                if (auto p = bones.find(bone["parent"].get<std::string>()); p != bones.end())
                    at = Vec2{at.x + p->second.x, at.y + p->second.y};
            bones.emplace(bone["name"].get<std::string>(), at);
        }
    // The default skin, as an array of named skins or an object of them.
    const nlohmann::json* skin = nullptr;
    if (auto sk = j.find("skins"); sk != j.end()) {
        if (sk->is_array()) {
            for (const auto& s : *sk)
                if (s.is_object() && text(s, "name", "") == "default" && s.contains("attachments") &&
                    s["attachments"].is_object())
                    skin = &s["attachments"];
        } else if (sk->is_object() && sk->contains("default") && (*sk)["default"].is_object()) {
            skin = &(*sk)["default"];
        }
    }
    std::vector<std::optional<Rect>> out;
    for (const auto& sl : slots) {
        if (!sl.is_object() || !sl.contains("name") || !sl["name"].is_string()) continue;
        // The empty entry comes before the checks, so a slot without a usable region still holds
        // its index. load() pairs the entries with slots_ by index, so the name test above must
        // match the one there.
        std::optional<Rect>& region = out.emplace_back();
        if (!skin) continue;
        const std::string name = sl["name"].get<std::string>();
        const std::string attachment = text(sl, "attachment", ""), bone = text(sl, "bone", "");
        auto forSlot = skin->find(name);
        if (attachment.empty() || forSlot == skin->end() || !forSlot->is_object()) continue;
        auto a = forSlot->find(attachment);
        if (a == forSlot->end() || !a->is_object() || text(*a, "type", "region") != "region") continue;
        const float w = number(*a, "width", 0) * number(*a, "scaleX", 1), h = number(*a, "height", 0) * number(*a, "scaleY", 1);
        const auto b = bones.find(bone);
        const Vec2 at = b != bones.end() ? b->second : Vec2{};
        const float cx = at.x + number(*a, "x", 0), cy = at.y + number(*a, "y", 0);
        // Written as !(x > 0) so that NaN fails along with zero.
        if (!std::isfinite(cx) || !std::isfinite(cy) || !(std::fabs(w) > 0) || !(std::fabs(h) > 0) ||
            !std::isfinite(w) || !std::isfinite(h))
            continue;
        const float aw = std::fabs(w * scale), ah = std::fabs(h * scale);
        // With scale 0.5, a centre of (10, 20) and a size of 40 x 20 give a rectangle at (-5, 5)
        // of 20 x 10. Mirrored sizes were made positive above, so the corner is the lower one on
        // both axes.
        region = Rect{cx * scale - aw / 2, cy * scale - ah / 2, aw, ah};
    }
    return out;
}

}  // namespace

// Advances the animations of a skeleton by one frame of its node's timer.
class SkeletonClock {
public:
    static void tick(SkeletonNode* s, float dt) {
        const double step = static_cast<double>(dt) * s->timeScale_;
        // A time scale of zero or less, or NaN, holds every track where it is; animations don't
        // run backwards.
        if (!(step > 0) || !std::isfinite(step)) return;
        for (auto& [track, t] : s->tracks_) {
            const double d = s->animationDuration(t.name);
            t.time += step;
            // A zero length can't go into fmod. At time 0 a one-shot of that length already counts
            // as complete.
            if (d <= 0) {
                t.time = 0;
            } else if (t.loop) {
                // The remainder carries into the next round: with d = 1, 2.5 becomes about 0.5.
                // Adding the epsilon first makes 0.9999999 wrap to nearly 0 instead of staying
                // just short of the end.
                if (t.time >= d - kEpsilon) t.time = std::fmod(t.time + kEpsilon, d);
            } else if (t.time >= d - kEpsilon) {
                // Exactly d, because isComplete() compares without the epsilon.
                t.time = d;   // a finished one-shot holds its last pose
            }
        }
    }
};

SkeletonNode::SkeletonNode() { setAnchorPoint({0.5f, 0.5f}); }

// A missing or broken JSON file still gives a node, one without slots or animations, so callers
// tell failure by hasAnimation() or hasSlot() and not by null.
SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    auto* s = new SkeletonNode();
    s->init();
    s->json_ = jsonFile;
    s->atlas_ = atlasFile;
    s->load(scale);
    s->autorelease();
    return s;
}

void SkeletonNode::load(float scale) {
    Assets& a = assets();
    if (!atlas_.empty() && !a.fileExists(atlas_)) a.reportMissing(atlas_);
    if (json_.empty() || !a.fileExists(json_)) {
        a.reportMissing(json_);
        return;
    }
    std::ifstream in(a.fullPath(json_));
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        log("skeleton", "broken skeleton file %s: an empty skeleton instead", json_.c_str());
        return;
    }
    if (!std::isfinite(scale)) scale = 1;
    if (auto sk = j.find("skeleton"); sk != j.end() && sk->is_object()) {
        auto dimension = [&](const char* key) {
            auto it = sk->find(key);
            return it != sk->end() && it->is_number() ? it->get<float>() : 0.0f;
        };
        const float w = dimension("width"), h = dimension("height");
        setContentSize({std::fabs(w * scale), std::fabs(h * scale)});
        // Without an "x" the box is centred on the origin, so a width of 200 starts at -100;
        // without a "y" it starts at 0.
        const float x = sk->contains("x") ? dimension("x") : -w / 2, y = dimension("y");
        bounds_ = Rect{x * scale, y * scale, w * scale, h * scale};
        // A size that is negative after scaling gives empty bounds, while the content size above
        // takes the absolute value.
        if (bounds_.size.width < 0 || bounds_.size.height < 0) bounds_ = Rect{};
    }
    if (auto slots = j.find("slots"); slots != j.end() && slots->is_array()) {
        for (const auto& sl : *slots) {
            if (!sl.is_object() || !sl.contains("name") || !sl["name"].is_string()) continue;
            auto slot = std::make_unique<SkeletonSlot>();
            slot->name = sl["name"].get<std::string>();
            slot->color = sl.contains("color") && sl["color"].is_string() ? parseColor(sl["color"].get<std::string>())
                                                                          : Color4F::white();
            // Each slot has a heap cell of its own, so pointers from findSlot() stay valid when
            // the vector moves its elements.
            slots_.push_back(std::move(slot));
        }
        const auto regions = regionsOf(j, *slots, scale);
        for (size_t i = 0; i < regions.size() && i < slots_.size(); ++i)
            if (regions[i]) slots_[i]->region = *regions[i], slots_[i]->hasRegion = true;
    }
    if (auto anims = j.find("animations"); anims != j.end() && anims->is_object()) {
        // An animation without keys is stored with length 0, so hasAnimation() still finds it. The
        // cap keeps lengths at a million seconds at most.
        for (auto it = anims->begin(); it != anims->end(); ++it)
            animations_[it.key()] = static_cast<float>(std::min(lastKeyTime(it.value()), 1e6));
    }
}

namespace {
std::vector<std::string>& unknownRegistry() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

std::vector<std::string> SkeletonNode::unknownNames() { return unknownRegistry(); }
void SkeletonNode::clearUnknownNames() { unknownRegistry().clear(); }

// told_ silences repeats within this node, the registry drops repeats across nodes of the same
// file. Clearing the registry doesn't reset told_, so a node that has reported a name won't enter
// it again.
void SkeletonNode::tellOnce(const std::string& what, const std::string& name) {
    const std::string key = what + "\n" + name;
    if (std::find(told_.begin(), told_.end(), key) != told_.end()) return;
    told_.push_back(key);
    log("skeleton", "%s has no %s \"%s\"", json_.c_str(), what.c_str(), name.c_str());
    const std::string entry = json_ + ": " + what + " " + name;
    auto& all = unknownRegistry();
    if (std::find(all.begin(), all.end(), entry) == all.end()) all.push_back(entry);
}

// An unknown name leaves the track as it was. A known one starts from time 0, even if the track
// already plays it.
bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    if (!hasAnimation(name)) {
        tellOnce("animation", name);
        return false;
    }
    tracks_[track] = Track{name, loop, 0};
    return true;
}

// For a set track the reference points into the track itself, so copy it before calling
// setAnimation() on that track.
const std::string& SkeletonNode::animation(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? kNoAnimation : it->second.name;
}

bool SkeletonNode::isLooping(int track) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && it->second.loop;
}

// A looping or unset track is never complete. A one-shot becomes so when tick() pins its time to
// the duration.
bool SkeletonNode::isComplete(int track) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && !it->second.loop && it->second.time >= animationDuration(it->second.name);
}

float SkeletonNode::animationTime(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? 0.0f : static_cast<float>(it->second.time);
}

// Never null: a name the file lacks gets a detached slot, kept under that name so later calls
// return the same one. Of slots sharing a name the first wins.
SkeletonSlot* SkeletonNode::findSlot(const std::string& name) {
    for (auto& s : slots_)
        if (s->name == name) return s.get();
    auto& d = detached_[name];
    if (!d) {
        tellOnce("slot", name);
        d = std::make_unique<SkeletonSlot>();
        d->name = name;
        d->detached = true;
    }
    return d.get();
}

// Unlike findSlot() this creates and logs nothing, and detached slots don't count.
bool SkeletonNode::hasSlot(const std::string& name) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](const auto& s) { return s->name == name; });
}

bool SkeletonNode::hasAnimation(const std::string& name) const { return animations_.count(name) > 0; }

std::vector<std::string> SkeletonNode::slotNames() const {
    std::vector<std::string> out;
    for (const auto& s : slots_) out.push_back(s->name);
    return out;
}

std::vector<std::string> SkeletonNode::animationNames() const {
    std::vector<std::string> out;
    for (const auto& [n, d] : animations_) out.push_back(n);
    return out;
}

float SkeletonNode::animationDuration(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? 0.0f : it->second;
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    // A node may enter a scene more than once; the test keeps a clock that is already scheduled.
    // Timers count only while their node is running, so tracks hold their time in between.
    if (!isScheduled(kClockKey)) schedule(kClockKey, [this](float dt) { SkeletonClock::tick(this, dt); });
}

}  // namespace eng
