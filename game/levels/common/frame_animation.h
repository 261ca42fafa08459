#pragma once
// A frame animation over a run of numbered pictures, as the level scenes name them:
//
//   sprite->runAction(numberedFrames("water_use_%d_mix_sb.png", 1, 5, 0.3f));
#include "eng/engine.h"

// The pictures `pattern` with first to last (one printf number), perFrame seconds each.
eng::Action* numberedFrames(const char* pattern, int first, int last, float perFrame);
