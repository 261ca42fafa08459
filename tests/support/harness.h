#pragma once
// Shared test harness: a fresh headless engine per test, and the player's touches in design
// points with time in frames.
#include <string>

#include "eng/engine.h"

namespace zvtest {

// Everything back to a fresh launch: director (no scene, clock 0, view of framePixels with the
// 768 x 1024 design resolution), audio, the desktop Java side (banner height "0", no icon ad),
// the random generator seeded with seed, the settings store in a new temporary folder, the
// asset root on the generated pack, and the game's globals at their start values.
void freshLaunch(eng::Size framePixels = {768, 1024}, uint64_t seed = 1);

// Runs a scene now (first scene, or a replacement swapped in at once) and returns it.
eng::Scene* show(eng::Scene* scene);

void frames(int n);                   // n frames of 1/60 s
void seconds(double s);               // as many frames as cover s

// Touches in design points (y up). Each call is one event; drag sends one move per step.
void press(eng::Vec2 p, int finger = 0);
void move(eng::Vec2 p, int finger = 0);
void release(eng::Vec2 p, int finger = 0);
void tap(eng::Vec2 p, int finger = 0);
void drag(eng::Vec2 from, eng::Vec2 to, int steps, int finger = 0, bool lift = true);

// The first node below root (depth first) whose sprite image is file, or null.
eng::Node* findByImage(eng::Node* root, const std::string& file);

}  // namespace zvtest
