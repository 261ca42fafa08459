#pragma once
// Level 3: the ghost bride.
// First cut: the set-up the shell relies on (coin panel, banner squeeze, ghost voice).
#include "eng/engine.h"

class Bridal_View : public eng::Layer {
public:
    static eng::Scene* createScene();
    static Bridal_View* create();
    bool init() override;

protected:
    Bridal_View() = default;
};
