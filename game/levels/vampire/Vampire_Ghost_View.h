#pragma once
// Level 7: the vampire in the coffin, the last level.
// First cut: the set-up the shell relies on (coin panel, banner squeeze, ghost voice).
#include "ads/MorvaneRewardListener.h"
#include "eng/engine.h"

class Vampire_Ghost_View : public eng::Layer, public MorvaneRewardListener {
public:
    static eng::Scene* createScene();
    static Vampire_Ghost_View* create();
    bool init() override;

    int ToolState = 0;
    int TouchLock = 0;
    eng::Sprite* RoomBackground = nullptr;

protected:
    Vampire_Ghost_View() = default;
    friend struct LayerAllocator;
};
