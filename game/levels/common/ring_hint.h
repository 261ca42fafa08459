#pragma once
// The pulsing ring a level puts on an untreated target: it shows after a delay, swells by 0.1 and
// back every 0.8 s count times (the count is taken unsigned, so -1 pulses until a hide stops it),
// then fades out and goes back to the park.
#include "eng/engine.h"

void pulseRing(eng::Sprite* ring, eng::Vec2 designPosition, float delay, float scale, int count);
