#pragma once
// Level 6: the boy in the glass jar.
// First cut: the set-up the shell relies on (coin panel, banner squeeze, ghost voice).
#include "eng/engine.h"

class Boy_surgery_View : public eng::Layer {
public:
    static eng::Scene* createScene();
    static Boy_surgery_View* create();
    bool init() override;

    int ToolState = 0;
    int TouchLock = 0;
    eng::Sprite* Background = nullptr;

protected:
    Boy_surgery_View() = default;
    friend struct LayerAllocator;
};
