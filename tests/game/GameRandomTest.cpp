// The game's random source: a seed fixes what the toys draw, and the draws stay in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "utils/GameRandom.h"
#include "utils/TouchSprite.h"

namespace {

// Checks that the game's random source can be replayed and keeps its range. Its state is shared,
// so each test seeds it before drawing and seeds again to replay the sequence. The helper collects
// raw draws in order, so whole runs can be compared at once.
std::vector<int32_t> draws(int n) {
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(GameRandom::next31());
    return out;
}

TEST(GameRandomTest, TheSameSeedGivesTheSameDrawsAndAnotherSeedOthers) {
    GameRandom::seed(42);
    std::vector<int32_t> first = draws(50);
    GameRandom::seed(42);
    EXPECT_EQ(draws(50), first);
    GameRandom::seed(43);
    EXPECT_NE(draws(50), first);
}

TEST(GameRandomTest, DrawsAre31BitAndFractionsNeverReachOne) {
    GameRandom::seed(GameRandom::kReproducibleSeed);
    int32_t high = 0;
    double lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        int32_t r = GameRandom::next31();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, GameRandom::kMax);
        if (r > high) high = r;
        double u = GameRandom::unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    // A source stuck in the lower half would pass the range checks above; this and the two limits
    // below ask for spread as well.
    EXPECT_GT(high, GameRandom::kMax / 2) << "the top bit of the 31 is used";
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
}

TEST(GameRandomTest, ShakesDrawFromTheSameSource) {
    GameRandom::seed(5);
    std::vector<float> first;
    for (int i = 0; i < 10; ++i) first.push_back(Shake::randomUnit());
    // Seeding the game's source must rewind the shakes too, so they cannot keep a generator of
    // their own.
    GameRandom::seed(5);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Shake::randomUnit(), first[i]) << i;
}

}  // namespace
