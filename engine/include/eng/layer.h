#pragma once
// Layer: a full-window node (content size = the design canvas) placed by its lower-left corner
// and scaled about its anchor (0.5, 0.5 by default). Screens and level scenes are layers.
// Scene: the root of a running graph; the director runs one at a time.
#include "eng/node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string typeName() const override { return "Layer"; }
protected:
    Layer();
};

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string typeName() const override { return "Scene"; }
protected:
    Scene();
};

}  // namespace eng
