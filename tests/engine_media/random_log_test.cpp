// The shared random generator (the same numbers for a seed everywhere, a closed range) and
// the debug log.
#include <climits>
#include <set>

#include "media_fixture.h"

using namespace eng;
using mediatest::MediaTest;

namespace {

TEST(Random, ASeedGivesTheSameNumbersEveryTime) {
    // Pinned numbers: a change of generator or mapping changes the game's random rhythms.
    seedRandom(1);
    std::vector<int> firstRun;
    // The two ranges take turns on one generator, so the pinned list also fixes how many steps a
    // draw uses up.
    for (int i = 0; i < 14; ++i) firstRun.push_back(i % 2 == 0 ? randomInt(1, 3) : randomInt(2, 3));
    seedRandom(1);
    std::vector<int> again;
    for (int i = 0; i < 14; ++i) again.push_back(i % 2 == 0 ? randomInt(1, 3) : randomInt(2, 3));
    EXPECT_EQ(firstRun, again);
    EXPECT_EQ(firstRun, (std::vector<int>{2, 2, 3, 3, 3, 2, 3, 3, 2, 2, 2, 2, 1, 3}));
    seedRandom(20261227);
    // A wide range shows changes in the mapping that ranges of two or three values could hide.
    EXPECT_EQ(randomInt(0, 1000000), 463629);
}

TEST(Random, RangesAreClosedAndCoverBothEnds) {
    // {5, 1} has its bounds the wrong way round and must act as 1..5; {7, 7} can only give 7. The
    // last two touch the ends of int, where hi + 1 or lo - 1 would overflow.
    const struct { int lo, hi; } cases[] = {{1, 3}, {2, 3}, {1, 5}, {-4, 4}, {7, 7}, {5, 1}, {INT_MAX - 2, INT_MAX},
                                            {INT_MIN, INT_MIN + 1}};
    seedRandom(99);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        const int lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        std::set<int> seen;
        // The widest range, -4..4, has nine values, so 400 draws leave hardly a chance of missing
        // one, and the fixed seed makes each run alike.
        for (int i = 0; i < 400; ++i) {
            const int v = randomInt(c.lo, c.hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seen.insert(v);
        }
        // As many distinct values as the range holds, none outside it, means that every value came
        // up, both ends included.
        EXPECT_EQ(seen.size(), static_cast<size_t>(static_cast<long long>(hi) - lo + 1));
    }
    for (int i = 0; i < 1000; ++i) {
        const int v = randomInt(INT_MIN, INT_MAX);   // the whole range must not overflow
        (void)v;
        const float f = randomFloat01();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
}

TEST(Random, DrawsAreCountedFromTheLastSeed) {
    seedRandom(5);
    EXPECT_EQ(randomDraws(), 0u);
    randomInt(1, 3);
    randomFloat01();
    // At least two, as one draw may take more than one step of the generator.
    EXPECT_GE(randomDraws(), 2u);
    seedRandom(5);
    EXPECT_EQ(randomDraws(), 0u);
}

TEST(Log, QuietWithoutASinkAndFormattedWithOne) {
    setLogSink({});
    log("main", "nobody hears %d", 1);   // must not crash or print
    std::vector<std::pair<std::string, std::string>> got;
    setLogSink([&](const std::string& tag, const std::string& line) { got.emplace_back(tag, line); });
    log("Dog", "Dog[%d]--%.2f", 3, 41.456);
    const std::string longText(5000, 'x');
    // The closing bar shows that a text of 5000 characters arrives uncut.
    log("long", "%s|", longText.c_str());
    log(nullptr, "%s", "no tag");
    // The sink holds a reference to got, so it has to go before got does.
    setLogSink({});
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], (std::pair<std::string, std::string>{"Dog", "Dog[3]--41.46"}));
    EXPECT_EQ(got[1].second, longText + "|");
    EXPECT_EQ(got[2].first, "");
}

}  // namespace
