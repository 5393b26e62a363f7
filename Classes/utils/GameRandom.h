#pragma once
// The game's one source of random numbers: uniform 31-bit integers, and fractions made from
// them.
//
// Every toy or effect that draws a random number draws it here, so that one seed fixes all of
// them: a scene test seeds the source to know what the red ball or the pinwheel will do, and a
// run on fixed time steps (headless) starts from kReproducibleSeed, so that two such runs of
// the same script play and look the same. Otherwise the source starts from the device's
// entropy the first time it is used.
//
// A process-wide generator, used on the rendering thread only. Owns nothing else.
//
//     GameRandom::seed(7);                         // in a test: the same draws every time
//     int speed = 600 + GameRandom::next31() % 100;
//     float period = 1 + GameRandom::unit();       // in [1, 2)
#include <cstdint>

class GameRandom {
public:
    /// The seed of runs on fixed time steps.
    static constexpr uint32_t kReproducibleSeed = 20140601u;
    /// The largest value of next31().
    static constexpr int32_t kMax = 0x7fffffff;

    /// Starts the sequence again from `value`.
    static void seed(uint32_t value);
    /// Uniform in [0, kMax].
    static int32_t next31();
    /// next31() × 2^−31: uniform in [0, 1), never 1.
    static double unit();
};
