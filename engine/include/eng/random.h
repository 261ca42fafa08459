#pragma once
// One shared, seedable random generator. The mapping to a range is our own, so a seed gives
// the same numbers with every compiler and library. The order of draws is part of the game's
// behaviour: draw only where the game does.
#include <cstdint>

namespace eng {

void seedRandom(uint64_t seed);
int randomInt(int lo, int hi);         // uniform in the closed range [lo, hi]; lo > hi swaps them
float randomFloat01();                 // [0, 1)
uint64_t randomDraws();                // how many numbers were drawn since the last seed

}  // namespace eng
