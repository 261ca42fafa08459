#pragma once
// Names of nodes as the game gives them: the C++ class of a screen's layer ("Dog_View",
// "lodingscreen") and the scene that shows it.
#include <string>

namespace eng { class Node; class Scene; }

namespace zvhost {

std::string className(const eng::Node* n);     // "" for null
// The running scene's layer class: the class of the scene's first child, or the scene's
// own class when it has none ("" for null).
std::string sceneName(const eng::Scene* s);

}  // namespace zvhost
