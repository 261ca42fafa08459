#pragma once
// Level 2: the ghost girl.
// First cut: the set-up the shell relies on (coin panel, banner squeeze, ghost voice).
#include "eng/engine.h"

class girlGhostView : public eng::Layer {
public:
    static eng::Scene* createScene();
    static girlGhostView* create();
    bool init() override;

protected:
    girlGhostView() = default;
};
