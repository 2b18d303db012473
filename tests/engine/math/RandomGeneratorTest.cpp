#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/math/Random.h"
#include "engine/math/RandomGenerator.h"

namespace burrow {
namespace {

// The same reference outputs as the shared generator's: a stream of one's own is the same
// generator, not a different one.
TEST(RandomGenerator, SequenceIsFixedForASeed) {
    const struct {
        uint32_t seed;
        std::array<uint32_t, 6> expected;
    } cases[] = {
        {1, {1695105466u, 1423115009u, 634581793u, 1068227753u, 716759206u, 4186505319u}},
        {12345, {2314518269u, 2498321016u, 2055377852u, 4042509560u, 1267802836u, 503974162u}},
    };
    for (const auto& c : cases) {
        RandomGenerator g(c.seed);
        for (uint32_t want : c.expected) EXPECT_EQ(g.NextUInt(), want) << "seed " << c.seed;
        g.InitState(c.seed);
        EXPECT_EQ(g.NextUInt(), c.expected[0]) << "reseeded " << c.seed;
    }
    EXPECT_EQ(RandomGenerator().NextUInt(), 1695105466u) << "unseeded is seed 1";
}

// Draws from one stream never move another, nor the shared one.
TEST(RandomGenerator, StreamsAreIndependent) {
    auto alone = [](uint32_t seed, int n) {
        RandomGenerator g(seed);
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(g.Range(0, 1000));
        return out;
    };
    Random::InitState(5);
    std::vector<int> shared;
    for (int i = 0; i < 40; ++i) shared.push_back(Random::Range(0, 1000));

    // Interleaved, and out of step: b draws twice per turn, the shared one every other turn.
    RandomGenerator a(3), b(4);
    Random::InitState(5);
    std::vector<int> gotA, gotB, gotShared;
    for (int i = 0; i < 40; ++i) {
        gotA.push_back(a.Range(0, 1000));
        gotB.push_back(b.Range(0, 1000));
        gotB.push_back(b.Range(0, 1000));
        if (i % 2 == 0) gotShared.push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(gotA, alone(3, 40));
    EXPECT_EQ(gotB, alone(4, 80));
    EXPECT_EQ(gotShared, std::vector<int>(shared.begin(), shared.begin() + 20));
}

}  // namespace
}  // namespace burrow
