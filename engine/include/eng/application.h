#pragma once
// The application object: the game derives from it and the host (or the phone's activity)
// drives its callbacks. There is one at a time.
namespace eng {

struct ContextAttributes { int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, samples = 0; };

class Application {
public:
    Application();
    virtual ~Application();
    static Application* instance();             // the current one, or null

    virtual ContextAttributes contextAttributes() { return {}; }
    virtual bool onLaunchFinished() = 0;
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}
};

}  // namespace eng
