// The director: view, design resolution, frame clock, running scene, input entry points.
#include "eng/director.h"

#include <cmath>

#include "core_internal.h"
#include "eng/audio.h"
#include "eng/layer.h"
#include "eng/object.h"

namespace eng {

namespace {
// Lets go of the scene in slot: empties the slot first, then onExit (for the running scene),
// cleanup and release.
void letGo(Scene*& slot, bool wasRunning) {
    Scene* s = slot;
    if (!s) return;
    // With the slot already empty, code run by onExit() or cleanup() cannot find this scene there
    // and release it a second time.
    slot = nullptr;
    if (wasRunning) s->onExit();
    s->cleanup();
    s->release();
}
}  // namespace

Director& Director::instance() {
    static Director d;
    return d;
}

void Director::createView(const std::string& title, Size framePixels) {
    if (hasView_) return;   // a view exists already: keep it and its title
    hasView_ = true;
    title_ = title;
    if (framePixels.width > 0 && framePixels.height > 0) frameSize_ = framePixels;
}

void Director::setFrameSize(Size pixels) {
    if (pixels.width > 0 && pixels.height > 0) frameSize_ = pixels;
}

void Director::setDesignResolution(Size design) {
    // The negated test also rejects NaN, which keeps zero and NaN out of the divisions in
    // designToView() and screenRectOf().
    if (!(design.width > 0 && design.height > 0)) return;
    design_ = design;
    hasDesign_ = true;
}

// Until a design resolution is set, design units are frame pixels.
Size Director::winSize() const { return hasDesign_ ? design_ : frameSize_; }

// View y grows downwards and design y upwards, hence the flip. With a 1000x500 frame and a 500x250
// design, view (200, 100) becomes (100, (500 - 100) * 0.5) = (100, 200).
Vec2 Director::viewToDesign(Vec2 v) const {
    const Size w = winSize();
    const double sx = static_cast<double>(w.width) / frameSize_.width;
    const double sy = static_cast<double>(w.height) / frameSize_.height;
    return {static_cast<float>(v.x * sx), static_cast<float>((frameSize_.height - static_cast<double>(v.y)) * sy)};
}

// The inverse of viewToDesign(): with the same sizes, (100, 200) goes back to (200, (250 - 200) *
// 2) = (200, 100).
Vec2 Director::designToView(Vec2 d) const {
    const Size w = winSize();
    const double sx = static_cast<double>(frameSize_.width) / w.width;
    const double sy = static_cast<double>(frameSize_.height) / w.height;
    return {static_cast<float>(d.x * sx), static_cast<float>((w.height - static_cast<double>(d.y)) * sy)};
}

// --- scenes ----------------------------------------------------------------------
void Director::runWithScene(Scene* s) {
    if (!s) return;
    if (running_) { replaceScene(s); return; }
    s->retain();
    // Set before onEnter(), so a replaceScene() made while the scene enters is queued instead of
    // entering a second scene inside the first.
    running_ = s;
    s->onEnter();
}

void Director::replaceScene(Scene* s) {
    // A scene that is already waiting returns here, before it could be retained twice.
    if (!s || s == pending_) return;
    if (!running_) { runWithScene(s); return; }
    if (s == running_) {
        // Replacing the scene by itself keeps it as it is (and forgets a different pending one).
        letGo(pending_, false);
        return;
    }
    // This reference keeps the scene alive until step() swaps it in, even if the autorelease pool
    // drains first. The running scene stays untouched until then, so it may call this from its own
    // code.
    s->retain();
    // The scene that was waiting never entered, so it is cleaned up without onExit().
    letGo(pending_, false);
    pending_ = s;
}

// --- clock -----------------------------------------------------------------------
double Director::seconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }

// One frame. The order is fixed: actions (in the order they started), timers (by due time,
// then scheduling order), the pending scene swap, audio bookkeeping, the autorelease pool.
// Input arrives between frames.
void Director::step() {
    if (!loopRunning_ || ended_) return;
    ++frames_;
    // The clock moves by a fixed 1/60 second however long the frame really took, and goes on while
    // paused; 60 steps make exactly one second.
    ticks_ += detail::kFrameTicks;
    detail::setFrameInProgress(true);
    // Pausing holds back actions and timers only: scene swaps, sounds and the pool drain still
    // happen.
    if (!paused_) {
        detail::stepActions(detail::kFrameTicks);
        detail::stepTimers(detail::kFrameTicks);
    }
    if (pending_) {
        Scene* next = pending_;
        // Cleared before any scene callback, so a replaceScene() from onExit() or onEnter() waits
        // for the next frame rather than being lost.
        pending_ = nullptr;
        Scene* old = running_;
        running_ = next;
        if (old) {
            // The old scene is fully taken down before the new one enters. During its onExit(),
            // running_ already names the new scene.
            old->onExit();
            old->cleanup();
            old->release();
        }
        // No retain here: the reference taken in replaceScene() passes from pending_ to running_.
        next->onEnter();
    }
    detail::setFrameInProgress(false);
    Audio::instance().advance(static_cast<double>(detail::kFrameTicks) / kTicksPerSecond);
    // Drained last, so objects autoreleased during the frame last until its work is done.
    drainAutoreleasePool();
}

void Director::stepFrames(int n) {
    for (int i = 0; i < n; ++i) step();
}

void Director::pause() { paused_ = true; if (observer_) observer_("pause"); }
void Director::resume() { paused_ = false; if (observer_) observer_("resume"); }
// Unlike pause(), this makes step() return at once, so frames, clock and audio stand still too.
void Director::stopLoop() { loopRunning_ = false; if (observer_) observer_("stopLoop"); }
void Director::startLoop() { loopRunning_ = true; if (observer_) observer_("startLoop"); }
// startLoop() does not undo this; reset() does.
void Director::end() { ended_ = true; if (observer_) observer_("end"); }

// --- input -----------------------------------------------------------------------
void Director::touchBegan(int id, Vec2 v) { detail::dispatchTouch(detail::TouchPhase::Began, id, viewToDesign(v), v); }
void Director::touchMoved(int id, Vec2 v) { detail::dispatchTouch(detail::TouchPhase::Moved, id, viewToDesign(v), v); }
void Director::touchEnded(int id, Vec2 v) { detail::dispatchTouch(detail::TouchPhase::Ended, id, viewToDesign(v), v); }
void Director::touchCancelled(int id, Vec2 v) {
    detail::dispatchTouch(detail::TouchPhase::Cancelled, id, viewToDesign(v), v);
}
void Director::keyPressed(KeyCode k) { detail::dispatchKey(true, k); }
void Director::keyReleased(KeyCode k) { detail::dispatchKey(false, k); }
// The variants ending in At take design coordinates and work out the view position, the reverse of
// the calls above.
void Director::touchBeganAt(int id, Vec2 d) { detail::dispatchTouch(detail::TouchPhase::Began, id, d, designToView(d)); }
void Director::touchMovedAt(int id, Vec2 d) { detail::dispatchTouch(detail::TouchPhase::Moved, id, d, designToView(d)); }
void Director::touchEndedAt(int id, Vec2 d) { detail::dispatchTouch(detail::TouchPhase::Ended, id, d, designToView(d)); }

void Director::reset() {
    // Scenes go first, while actions, timers and listeners still exist for their onExit() and
    // cleanup() to work on; the clears below then remove what is left. View, sizes, title and
    // observer are kept.
    letGo(pending_, false);
    letGo(running_, true);
    detail::setFrameInProgress(false);
    drainAutoreleasePool();
    detail::clearActions();
    detail::clearTimers();
    detail::clearInput();
    frames_ = 0;
    ticks_ = 0;
    paused_ = false;
    loopRunning_ = true;
    ended_ = false;
}

// Takes a centre and size in design units and gives a top-left pixel box. With a 1000x500 frame
// and a 500x250 design, centre (100, 200) and size 40x20 give left 160, top 80, width 80, height
// 40.
PixelRect screenRectOf(Vec2 c, Size s) {
    const Director& d = director();
    const Size win = d.winSize();
    const Size frame = d.frameSize();
    const double sx = static_cast<double>(frame.width) / win.width;
    const double sy = static_cast<double>(frame.height) / win.height;
    const double left = (static_cast<double>(c.x) - s.width / 2.0) * sx;
    const double top = (static_cast<double>(win.height) - (static_cast<double>(c.y) + s.height / 2.0)) * sy;
    // Rounds towards zero, so -0.5 becomes 0. The limits come before the cast because converting a
    // double outside int's range is undefined.
    auto trunc = [](double v) {
        if (!std::isfinite(v)) return 0;
        if (v > 2e9) return 2000000000;
        if (v < -2e9) return -2000000000;
        return static_cast<int>(v);
    };
    return {trunc(left), trunc(top), trunc(s.width * sx), trunc(s.height * sy)};
}

}  // namespace eng
