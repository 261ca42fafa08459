// Touch and key listeners and their dispatch.
//
// Listeners are asked in scene-graph order: higher global z first, then the node drawn on
// top first (children of higher local z, later arrivals, children above their parent), and
// among the listeners of one node the one added first. Only nodes of the running scene hear
// anything. A listener that claims a touch (began returns true) gets that touch's moves and
// its end; a swallowing claimer hides the touch from the listeners after it.
#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "core_internal.h"
#include "eng/director.h"
#include "eng/layer.h"

namespace eng {

TouchListener* TouchListener::create() {
    auto* l = new TouchListener();
    l->autorelease();
    return l;
}

KeyListener* KeyListener::create() {
    auto* l = new KeyListener();
    l->autorelease();
    return l;
}

namespace detail {

namespace {
struct TouchEntry { Ref<TouchListener> l; Node* owner; uint64_t seq; bool live; };
struct KeyEntry { Ref<KeyListener> l; Node* owner; uint64_t seq; bool live; };

// The registries are never destroyed: nodes may still die during static teardown.
std::vector<TouchEntry>& touchListeners() { static auto* v = new std::vector<TouchEntry>; return *v; }
std::vector<KeyEntry>& keyListeners() { static auto* v = new std::vector<KeyEntry>; return *v; }
uint64_t nextSeq = 0;
int dispatching = 0;

struct ActiveTouch {
    Touch touch;
    std::vector<Ref<TouchListener>> claimers;
};
std::map<int, ActiveTouch>& activeTouches() { static auto* m = new std::map<int, ActiveTouch>; return *m; }

void compact() {
    if (dispatching) return;
    auto sweep = [](auto& entries) {
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const auto& e) { return !e.live; }),
                      entries.end());
    };
    sweep(touchListeners());
    sweep(keyListeners());
}

// A listener has an owner exactly while it is registered (live in its registry), so asking
// costs nothing however many listeners there are.
template <class L>
bool isListed(const L* l) {
    return l->owner() != nullptr;
}

// Registers l for owner (touch or key listener) unless it is registered already.
template <class Entries, class L>
void addTo(Entries& entries, Node* owner, L* l) {
    if (!owner || isListed(l)) return;
    l->setOwner(owner);
    entries.push_back({Ref<L>(l), owner, ++nextSeq, true});
    ++NodeAccess::listeners(owner);
}

// Draw order of the running scene: children below zero, the node, then the other children.
// Drawing order of the nodes that own listeners (the others are only counted): what is drawn
// later comes first for touches.
using Order = std::vector<std::pair<const Node*, int>>;
void visit(Node* n, Order& order, int& next) {
    const auto& kids = n->children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZ() < 0; ++i) visit(kids[i], order, next);
    if (NodeAccess::listeners(n) > 0) order.emplace_back(n, next);
    ++next;
    for (; i < kids.size(); ++i) visit(kids[i], order, next);
}

template <class E>
std::vector<E> inHitOrder(const std::vector<E>& all) {
    std::vector<E> out;
    Scene* s = director().runningScene();
    if (!s) return out;
    Order order;
    int next = 0;
    visit(s, order, next);
    std::sort(order.begin(), order.end());
    auto orderOf = [&order](const Node* n) -> const int* {
        auto it = std::lower_bound(order.begin(), order.end(), std::make_pair(n, INT_MIN));
        return it != order.end() && it->first == n ? &it->second : nullptr;
    };
    for (const E& e : all) {
        if (!e.live || !e.owner->isRunning() || !orderOf(e.owner)) continue;
        out.push_back(e);
    }
    std::stable_sort(out.begin(), out.end(), [&](const E& a, const E& b) {
        if (a.owner->globalZ() != b.owner->globalZ()) return a.owner->globalZ() > b.owner->globalZ();
        const int oa = *orderOf(a.owner), ob = *orderOf(b.owner);
        if (oa != ob) return oa > ob;
        return a.seq < b.seq;
    });
    return out;
}
}  // namespace

void addTouchListener(Node* owner, TouchListener* l) { addTo(touchListeners(), owner, l); }
void addKeyListener(Node* owner, KeyListener* l) { addTo(keyListeners(), owner, l); }

void removeListenersOf(Node* owner) {
    auto drop = [owner](auto& entries) {
        for (auto& e : entries)
            if (e.live && e.owner == owner) {
                e.live = false;
                e.l->setOwner(nullptr);
                --NodeAccess::listeners(owner);
            }
    };
    drop(touchListeners());
    drop(keyListeners());
    compact();
}

void dispatchTouch(TouchPhase phase, int id, Vec2 design, Vec2 view) {
    ++dispatching;
    auto& active = activeTouches();
    if (phase == TouchPhase::Began) {
        ActiveTouch& at = active[id];
        at.claimers.clear();
        at.touch.set(id, design, design, design, view);
        Touch copy = at.touch;   // handlers may start or end touches meanwhile
        Touch* t = &copy;
        for (auto& e : inHitOrder(touchListeners())) {
            TouchListener* l = e.l.get();
            if (!isListed(l) || !l->isEnabled() || !l->onBegan) continue;
            if (!l->owner() || !l->owner()->isRunning()) continue;
            Ref<Node> keepOwner(l->owner());
            if (l->onBegan(t)) {
                active[id].claimers.push_back(e.l);
                if (l->swallowsTouches()) break;
            }
        }
    } else {
        auto it = active.find(id);
        if (it != active.end()) {
            Touch& t = it->second.touch;
            t.set(id, design, t.location(), t.startLocation(), view);
            // A copy: a handler may start a new touch or drop listeners.
            std::vector<Ref<TouchListener>> claimers = it->second.claimers;
            Touch copy = t;
            for (auto& l : claimers) {
                if (!isListed(l.get()) || !l->isEnabled()) continue;
                Ref<Node> keepOwner(l->owner());
                switch (phase) {
                    case TouchPhase::Moved: if (l->onMoved) l->onMoved(&copy); break;
                    case TouchPhase::Ended: if (l->onEnded) l->onEnded(&copy); break;
                    case TouchPhase::Cancelled:
                        if (l->onCancelled) l->onCancelled(&copy);
                        else if (l->onEnded) l->onEnded(&copy);
                        break;
                    case TouchPhase::Began: break;
                }
            }
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) active.erase(id);
        }
    }
    --dispatching;
    compact();
}

void dispatchKey(bool pressed, KeyCode k) {
    ++dispatching;
    for (auto& e : inHitOrder(keyListeners())) {
        KeyListener* l = e.l.get();
        if (!e.owner->isRunning() || !isListed(l)) continue;
        Ref<Node> keepOwner(e.owner);
        if (pressed && l->onPressed) l->onPressed(k);
        if (!pressed && l->onReleased) l->onReleased(k);
    }
    --dispatching;
    compact();
}

void clearInput() {
    for (auto& e : touchListeners())
        if (e.live) { e.live = false; e.l->setOwner(nullptr); --NodeAccess::listeners(e.owner); }
    for (auto& e : keyListeners())
        if (e.live) { e.live = false; e.l->setOwner(nullptr); --NodeAccess::listeners(e.owner); }
    activeTouches().clear();
    if (!dispatching) {
        touchListeners().clear();
        keyListeners().clear();
    }
}

}  // namespace detail
}  // namespace eng
