/*
 * Expands one 64-bit seed into four state words, steps them with shifts, xors and rotations, and
 * scales or reduces the 64-bit outputs to floats and bounded integers.
 */
#include "engine/core/Random.h"

namespace Engine {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomGenerator::Seed(std::uint64_t seed) {
    // SplitMix advances the local `seed` on each call, so the words differ even for seed 0; an
    // all-zero state would produce zeros forever.
    for (auto& word : m_state) word = SplitMix(seed);
}

std::uint64_t RandomGenerator::NextU64() {
    const std::uint64_t result = Rotl(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = Rotl(m_state[3], 45);
    return result;
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216
// and never rounds up to 1.
float RandomGenerator::Value01() { return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f); }

float RandomGenerator::Range(float min, float max) {
    // Written as a negation so that a NaN bound also returns min.
    if (!(max > min)) return min;
    return min + (max - min) * Value01();
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, since the span of the full int range, 4294967295, would overflow
    // an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextU64() % span));
}

RandomGenerator& Random::Main() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace Engine
