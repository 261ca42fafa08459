#pragma once
// Scene dump: the running scene graph as JSON, every node with its kind (and the game's class
// where it has one), image or file, position (also on the canvas, "world"), anchor, size,
// scale, rotation, visible, opacity, tag, z and global z; skeletons with their animation and
// slot alphas, bars with their percentage, labels with their text; then its children in
// drawing order.
#include <string>

#include "trace.h"

namespace eng { class Node; }

namespace zvhost {

Json dumpNode(eng::Node* n);
Json dumpRunningScene();                      // {"frame", "time", "scene", "root"}; root null without a scene
// Indented, with arrays of plain values on one line.
std::string prettyJson(const Json& j);
// Writes dumpRunningScene() to path (indented); false with why when the file cannot be written.
bool writeSceneDump(const std::string& path, std::string& why);

}  // namespace zvhost
