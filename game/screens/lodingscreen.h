#pragma once
// The first screen after launch: a title that flips open twice, a picture that fills from the
// bottom up in 5 s, then Play (overlay ad, main menu) and More games slide in from the right.
#include "eng/engine.h"

class lodingscreen : public eng::Layer {
public:
    static eng::Scene* createScene();
    static lodingscreen* create();
    bool init() override;

    void progress_done(float dt);      // the picture bar's 0.1 s tick

    bool TouchBegan(eng::Touch* touch);
    void TouchMoved(eng::Touch* touch);
    void TouchEnded(eng::Touch* touch);

    // Window size at set-up and its ratios to the design canvas.
    eng::Size WinSize;
    float sx = 0, sy = 0;

    eng::Sprite* Background = nullptr;
    eng::Sprite* Title = nullptr;
    eng::Sprite* Play = nullptr;
    eng::Sprite* MoreGames = nullptr;
    eng::ProgressBar* PictureBar = nullptr;
    bool Leaving = false;               // Play has replaced the scene

protected:
    lodingscreen() = default;
    friend struct LayerAllocator;
};
