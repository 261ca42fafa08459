#pragma once
// The application object: start-up, background and foreground, the horror music and the
// banner squeeze of a layer.
#include "eng/application.h"

namespace eng { class Node; }

class GameApp : private eng::Application {
public:
    GameApp() = default;
    ~GameApp() override = default;

    eng::ContextAttributes contextAttributes() override;
    bool onLaunchFinished() override;     // window, design canvas, preloads, first scene, music
    void onEnterBackground() override;    // stops the frame loop
    void onEnterForeground() override;    // starts it again

    // Stops the makeover music and starts the horror music looping into soundbg.
    virtual void BgSound();

    // Squeezes node vertically by the top banner, once: only while its vertical scale is exactly
    // 1; it keeps its bottom edge (anchor (0.5, 0)).
    static void GetBannerHeight(eng::Node* node);
};
