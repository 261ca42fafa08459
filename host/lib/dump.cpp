/*
 * Turns the scene graph into JSON and the JSON into text. dumpNode() describes one node and calls
 * itself for the children; dumpRunningScene() puts the frame, time and scene name around the
 * result; writeSceneDump() sends that through prettyJson() into a file. Fractional values pass
 * through roundedFloat() on the way in, so the text layer deals with layout only.
 */
#include "dump.h"

#include <fstream>

#include "eng/engine.h"
#include "names.h"

namespace zvhost {

namespace {

// Two coordinates make an array of plain values, which pretty() then keeps on one line.
Json pair(float a, float b) { return Json::array({roundedFloat(a), roundedFloat(b)}); }

// Game classes are named in the dump; the engine's own kinds are named by "kind" alone.
bool isEngineClass(const std::string& cls) { return cls.rfind("eng::", 0) == 0; }

// Indented JSON with arrays of plain values on one line, so that a node reads in a few lines.
void pretty(const Json& j, int depth, std::string& out) {
    // The replace handler swaps invalid UTF-8 in a text for the replacement character; the default
    // handler would throw and lose the whole dump.
    auto scalar = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
    // One space a level: pad indents the members, closePad the closing bracket. At depth 0 the
    // members are indented by one space and the closing bracket stands at the margin.
    std::string pad(static_cast<size_t>(depth + 1), ' '), closePad(static_cast<size_t>(depth), ' ');
    if (j.is_object() && !j.empty()) {
        out += "{\n";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            out += pad + Json(it.key()).dump() + ": ";
            pretty(it.value(), depth + 1, out);
        }
        out += "\n" + closePad + "}";
    } else if (j.is_array() && !j.empty()) {
        bool flat = true;
        // A single object or array among the elements is enough to break the array over several
        // lines.
        for (const auto& v : j) flat = flat && v.is_primitive();
        if (flat) {
            out += scalar(j);
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            if (i) out += ",\n";
            out += pad;
            pretty(j[i], depth + 1, out);
        }
        out += "\n" + closePad + "]";
    } else {
        // Empty objects and arrays come here too and print as {} and [] with no line break inside.
        out += scalar(j);
    }
}

}  // namespace

std::string prettyJson(const Json& j) {
    std::string out;
    pretty(j, 0, out);
    return out;
}

Json dumpNode(eng::Node* n) {
    // A missing node is allowed and becomes a JSON null.
    if (!n) return nullptr;
    Json j;
    j["kind"] = n->typeName();
    std::string cls = className(n);
    if (!isEngineClass(cls)) j["class"] = cls;
    if (!n->name().empty()) j["name"] = n->name();

    // Each test stands alone instead of in an else chain, so a node of a derived type gets the
    // keys of every kind listed here that it is.
    if (auto* s = dynamic_cast<eng::Sprite*>(n)) j["image"] = s->texture();
    if (auto* sk = dynamic_cast<eng::SkeletonNode*>(n)) j["file"] = sk->file();
    if (auto* p = dynamic_cast<eng::ParticleSystem*>(n)) j["file"] = p->file();
    if (auto* l = dynamic_cast<eng::Label*>(n)) j["file"] = l->fontFile();
    // The image is that of the bar's inner sprite; a bar without one gets no image key.
    if (auto* b = dynamic_cast<eng::ProgressBar*>(n); b && b->sprite()) j["image"] = b->sprite()->texture();

    j["position"] = pair(n->position().x, n->position().y);
    // A node's position is relative to its parent, so the parent has to convert it. A root has no
    // parent, and its own position serves as it is.
    eng::Vec2 world = n->parent() ? n->parent()->convertToWorldSpace(n->position()) : n->position();
    j["world"] = pair(world.x, world.y);
    j["anchor"] = pair(n->anchorPoint().x, n->anchorPoint().y);
    j["size"] = pair(n->contentSize().width, n->contentSize().height);
    j["scale"] = pair(n->scaleX(), n->scaleY());
    j["rotation"] = roundedFloat(n->rotation());
    j["visible"] = n->isVisible();
    j["opacity"] = static_cast<int>(n->opacity());
    j["tag"] = n->tag();
    j["z"] = n->localZ();
    // This key and the two flips are written only when they differ from 0 or false, so a reader
    // must take a missing key as that value.
    if (n->globalZ() != 0) j["globalZ"] = roundedFloat(n->globalZ());
    if (n->isFlippedX()) j["flippedX"] = true;
    if (n->isFlippedY()) j["flippedY"] = true;

    if (auto* sk = dynamic_cast<eng::SkeletonNode*>(n)) {
        j["animation"] = sk->animation(0);
        j["loop"] = sk->isLooping(0);
        Json slots = Json::object();
        // Of a slot's colour only the alpha is recorded, under the slot's name.
        for (const std::string& name : sk->slotNames()) slots[name] = roundedFloat(sk->findSlot(name)->color.a);
        j["slots"] = std::move(slots);
    }
    if (auto* b = dynamic_cast<eng::ProgressBar*>(n)) j["percentage"] = roundedFloat(b->percentage());
    if (auto* l = dynamic_cast<eng::Label*>(n)) j["text"] = l->string();
    if (auto* p = dynamic_cast<eng::ParticleSystem*>(n)) j["active"] = p->isActive();
    if (auto* b = dynamic_cast<eng::Button*>(n)) j["enabled"] = b->isEnabled();
    if (auto* d = dynamic_cast<eng::DrawNode*>(n)) j["dots"] = static_cast<int>(d->dots().size());
    if (auto* c = dynamic_cast<eng::ClippingNode*>(n)) {
        j["inverted"] = c->isInverted();
        // What the stencil keeps: its kind, and a draw node's dot count.
        if (eng::Node* st = c->stencil()) {
            // The stencil is summed up here and not passed to dumpNode(), so its position and
            // children do not appear in the dump.
            Json stencil;
            stencil["kind"] = st->typeName();
            if (auto* d = dynamic_cast<eng::DrawNode*>(st)) stencil["dots"] = static_cast<int>(d->dots().size());
            j["stencil"] = std::move(stencil);
        } else {
            j["stencil"] = nullptr;
        }
    }

    const auto& kids = n->children();
    // A leaf gets no children key, rather than an empty array.
    if (!kids.empty()) {
        Json arr = Json::array();
        for (eng::Node* c : kids) arr.push_back(dumpNode(c));
        j["children"] = std::move(arr);
    }
    return j;
}

Json dumpRunningScene() {
    auto& d = eng::director();
    Json j;
    j["frame"] = d.frameCount();
    j["time"] = roundedFloat(d.seconds());
    eng::Scene* s = d.runningScene();
    j["scene"] = sceneName(s);
    j["root"] = dumpNode(s);
    return j;
}

bool writeSceneDump(const std::string& path, std::string& why) {
    // An existing file is emptied on opening; binary mode keeps the newlines as they are written.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        why = "cannot write the dump file " + path;
        return false;
    }
    f << prettyJson(dumpRunningScene()) << '\n';
    // Tested again after writing, since a file that could be opened may still refuse the data.
    if (!f) {
        why = "cannot write the dump file " + path;
        return false;
    }
    return true;
}

}  // namespace zvhost
