#pragma once
// Level 4: the masked ghost girl.
// First cut: the set-up the shell relies on (coin panel, banner squeeze, ghost voice).
#include "eng/engine.h"

class MaskGirlGhost : public eng::Layer {
public:
    static eng::Scene* createScene();
    static MaskGirlGhost* create();
    bool init() override;

    int ToolState = 0;
    unsigned char TouchEnabled = 0;   // 1: touches are accepted
    eng::Sprite* Background = nullptr;

protected:
    MaskGirlGhost() = default;
    friend struct LayerAllocator;
};
