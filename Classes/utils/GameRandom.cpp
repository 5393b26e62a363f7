/*
 * Draws both integers and fractions from one Mersenne Twister, built on first use, so a single
 * seed replays them together.
 */
#include "utils/GameRandom.h"

#include <random>

namespace {

std::mt19937& generator() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

}  // namespace

void GameRandom::seed(uint32_t value) { generator().seed(value); }

int32_t GameRandom::next31() {
    // The top 31 of the generator's 32 bits.
    return static_cast<int32_t>(generator()() >> 1);
}

// A double holds all 31 bits exactly, so the largest result is 1 − 2^−31.
double GameRandom::unit() { return next31() * (1.0 / 2147483648.0); }
