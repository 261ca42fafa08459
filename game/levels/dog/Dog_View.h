#pragma once
// Level 1: the ghost dog.
// First cut: the set-up the shell relies on (coin panel, banner squeeze, ghost voice).
#include "eng/engine.h"

class Dog_View : public eng::Layer {
public:
    static eng::Scene* createScene();
    static Dog_View* create();
    bool init() override;

    int ToolState = 0;
    int SelectedIndex = 0;

protected:
    Dog_View() = default;
};
