#pragma once
// The director: window view, design resolution, the frame clock, the running scene, input
// dispatch, pause and the frame loop.
//
// One frame (step()) does, in this order:
//   1. actions of every running node, in the order they were started;
//   2. timers, by due time, then by the order they were scheduled;
//   3. the pending scene swap (replaceScene takes effect here; the old scene's actions,
//      timers and listeners go with it, the new one starts counting on the next frame);
//   4. audio bookkeeping (one-shots that have ended), then the autorelease pool drains.
// Input is dispatched when the host delivers it, between frames, so it comes before the
// actions of the next frame.
#include <functional>
#include <string>

#include "eng/geometry.h"
#include "eng/input.h"

namespace eng {

class Scene;
class Node;

class Director {
public:
    static Director& instance();

    // --- window view -----------------------------------------------------------
    bool hasView() const { return hasView_; }
    void createView(const std::string& title, Size framePixels = {768, 1024});
    const std::string& viewTitle() const { return title_; }
    void setFrameSize(Size pixels);                   // the host sets the window's pixel size
    Size frameSize() const { return frameSize_; }
    // Design resolution with exact fit: the canvas is stretched to the frame on both axes.
    void setDesignResolution(Size design);
    bool hasDesignResolution() const { return hasDesign_; }
    // Window size in design units (the frame size until a design resolution is set).
    Size winSize() const;
    Size visibleSize() const { return winSize(); }
    Vec2 visibleOrigin() const { return {0, 0}; }
    Vec2 viewToDesign(Vec2 viewPixels) const;         // window pixels (y down) -> design (y up)
    Vec2 designToView(Vec2 design) const;             // design (y up) -> window pixels (y down)

    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double frameInterval() const { return frameInterval_; }
    void setStatsDisplay(bool on) { stats_ = on; }
    bool statsDisplay() const { return stats_; }

    // --- scenes ----------------------------------------------------------------
    void runWithScene(Scene* s);                       // first scene, entered at once
    void replaceScene(Scene* s);                       // at the end of the current frame, no transition
    Scene* runningScene() const { return running_; }
    Scene* pendingScene() const { return pending_; }

    // --- clock -----------------------------------------------------------------
    void step();                                       // one frame of 1/60 s (nothing while the loop is stopped)
    void stepFrames(int n);
    uint64_t frameCount() const { return frames_; }
    int64_t ticks() const { return ticks_; }           // game time in engine ticks
    double seconds() const;

    void pause();                                      // actions and timers stop; touches still arrive
    void resume();
    bool isPaused() const { return paused_; }
    void stopLoop();                                   // background: no frames until startLoop()
    void startLoop();
    bool isLoopRunning() const { return loopRunning_; }
    void end();                                        // the application asked to quit
    bool hasEnded() const { return ended_; }
    // Hook for the host's trace: told "pause", "resume", "stopLoop", "startLoop" or "end"
    // each time one of them is called.
    void setObserver(std::function<void(const char* event)> o) { observer_ = std::move(o); }

    // --- input from the host (window pixels, y down) ------------------------------
    void touchBegan(int id, Vec2 viewPixels);
    void touchMoved(int id, Vec2 viewPixels);
    void touchEnded(int id, Vec2 viewPixels);
    void touchCancelled(int id, Vec2 viewPixels);
    void keyPressed(KeyCode k);
    void keyReleased(KeyCode k);
    // The same in design coordinates, for tests.
    void touchBeganAt(int id, Vec2 design);
    void touchMovedAt(int id, Vec2 design);
    void touchEndedAt(int id, Vec2 design);

    // Drops every scene, action, timer and listener and sets the clock back to 0 (tests).
    void reset();

private:
    Director() = default;
    bool hasView_ = false;
    std::string title_;
    Size frameSize_{768, 1024};
    Size design_{768, 1024};
    bool hasDesign_ = false;
    double frameInterval_ = 1.0 / 60;
    bool stats_ = false;
    Scene* running_ = nullptr;
    Scene* pending_ = nullptr;
    uint64_t frames_ = 0;
    int64_t ticks_ = 0;
    bool paused_ = false;
    bool loopRunning_ = true;
    bool ended_ = false;
    std::function<void(const char*)> observer_;
};

inline Director& director() { return Director::instance(); }

// Screen rectangle of a design box centred on a point, in window pixels: left edge, top edge
// measured down from the top of the window, width and height, each truncated toward zero.
struct PixelRect { int left = 0, top = 0, width = 0, height = 0; bool operator==(const PixelRect&) const = default; };
PixelRect screenRectOf(Vec2 designCentre, Size designSize);

}  // namespace eng
