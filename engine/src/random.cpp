// The shared random generator: xoshiro256** seeded through splitmix64, and our own mapping to
// a closed range (rejection sampling), so a seed gives the same numbers everywhere.
#include "eng/random.h"

#include <utility>

namespace eng {

namespace {

struct Generator {
    uint64_t s[4];
    uint64_t draws = 0;

    void seed(uint64_t seed) {
        uint64_t x = seed;
        for (auto& word : s) {
            x += 0x9E3779B97F4A7C15ull;   // splitmix64
            uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
        draws = 0;
    }

    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    uint64_t next() {
        ++draws;
        const uint64_t result = rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
};

Generator& gen() {
    static Generator g = [] {
        Generator x{};
        x.seed(0);
        return x;
    }();
    return g;
}

}  // namespace

void seedRandom(uint64_t seed) { gen().seed(seed); }

int randomInt(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;   // 1 .. 2^32
    // Values below 2^64 mod range would make the low results more likely: draw again.
    const uint64_t reject = (0 - range) % range;
    uint64_t x = gen().next();
    while (x < reject) x = gen().next();
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(x % range));
}

float randomFloat01() {
    // 24 random bits: every value is exact in a float and below 1.
    return static_cast<float>(gen().next() >> 40) * (1.0f / 16777216.0f);
}

uint64_t randomDraws() { return gen().draws; }

}  // namespace eng
