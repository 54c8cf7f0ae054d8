#pragma once
// The engine-wide random source. One generator for the whole program, seeded by --seed, so that a
// seeded run repeats exactly; "fresh" generators take their seeds from it through NextSeed().
#include <cstdint>

namespace Engine {

/// A small, fast, portable generator (xoshiro256**); the same seed gives the same numbers everywhere.
class RandomGenerator {
public:
    /// Seeds the generator; every seed, 0 included, gives a valid state.
    explicit RandomGenerator(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    /// Restarts the sequence from `seed`.
    void Seed(std::uint64_t seed);
    /// The next 64 random bits.
    std::uint64_t NextU64();
    /// A float in [0, 1).
    float Value01();
    /// A float in [min, max] (max is reachable only through rounding); min when max <= min.
    float Range(float min, float max);
    /// An integer in [min, max); min when max <= min.
    int Range(int min, int max);

private:
    std::uint64_t m_state[4];
};

/// The process-wide generator.
class Random {
public:
    /// Reseeds the engine-wide generator.
    static void InitState(std::uint64_t seed) { Main().Seed(seed); }
    /// A float in [0, 1).
    static float Value() { return Main().Value01(); }
    /// A float in [min, max].
    static float Range(float min, float max) { return Main().Range(min, max); }
    /// An integer in [min, max).
    static int Range(int min, int max) { return Main().Range(min, max); }
    /// A seed for a generator of its own, drawn from the engine-wide one.
    static std::uint64_t NextSeed() { return Main().NextU64(); }
    /// The engine-wide generator itself.
    static RandomGenerator& Main();
};

}  // namespace Engine
