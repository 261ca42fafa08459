#pragma once
// Level 5: the zombie school boy.
// First cut: the set-up the shell relies on (coin panel, banner squeeze, ghost voice).
#include "eng/engine.h"

class School_Boy_View : public eng::Layer {
public:
    static eng::Scene* createScene();
    static School_Boy_View* create();
    bool init() override;

    int ToolState = 0;
    int TouchLock = 0;   // 0: a pick or tap is accepted
    eng::Sprite* Background = nullptr;

protected:
    School_Boy_View() = default;
    friend struct LayerAllocator;
};
