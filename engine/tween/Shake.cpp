// The path of shakes and punches. One cycle visits `extremes` extreme points at equal spacing, from
// and back to offset zero: segment k runs from point k to point k + 1, points 0 and extremes + 1 being
// zero. Odd points swing out, even points swing back. The random directions of a shake come from a
// hash of the shake's seed, the cycle and the point, so any moment of the path can be evaluated on
// its own (no stored path, nothing allocated) and a seeded run repeats exactly.
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/tween/TweenCore.h"

namespace Engine::detail {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kPi = 3.14159265358979323846f;

std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A uniform float in [0, 1) for (seed, cycle, point, salt).
float Unit(std::uint64_t seed, int cycleKey, int point, std::uint64_t salt) {
    std::uint64_t h = seed + 0x9E3779B97F4A7C15ull;
    h = Mix(h ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cycleKey)) * 0xC2B2AE3D27D4EB4Full));
    h = Mix(h ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(point)) * 0x165667B19E3779F9ull));
    h = Mix(h ^ (salt * 0x27D4EB2F165667C5ull));
    return static_cast<float>(h >> 40) * (1.0f / 16777216.0f);
}

// Unit direction of point `point` within the axes whose strength is not zero; swings back point
// roughly opposite to swings out, `randomness` degrees at most away from the exact reverse.
glm::vec3 Direction(const TweenCore& c, int cycleKey, int point, bool back) {
    int axes[3];
    int count = 0;
    for (int axis = 0; axis < 3; ++axis)
        if (c.shake.strength[axis] != 0.0f) axes[count++] = axis;
    const float spread = std::clamp(c.shake.randomness, 0.0f, 180.0f) * (kPi / 180.0f);
    const float sign = back ? -1.0f : 1.0f;
    glm::vec3 direction(0.0f);
    switch (count) {
        case 1: direction[axes[0]] = sign; break;
        case 2: {
            const float baseAngle = kTwoPi * Unit(c.seed, cycleKey, 0, 1);
            const float jitter = spread * (2.0f * Unit(c.seed, cycleKey, point, 2) - 1.0f);
            const float angle = baseAngle + (back ? kPi : 0.0f) + jitter;
            direction[axes[0]] = std::cos(angle);
            direction[axes[1]] = std::sin(angle);
            break;
        }
        case 3: {
            const float z = 2.0f * Unit(c.seed, cycleKey, 0, 3) - 1.0f;
            const float around = kTwoPi * Unit(c.seed, cycleKey, 0, 4);
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            const glm::vec3 base = sign * glm::vec3(r * std::cos(around), r * std::sin(around), z);
            const glm::vec3 helper = std::fabs(base.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            const glm::vec3 u = glm::normalize(glm::cross(base, helper));
            const glm::vec3 w = glm::cross(base, u);
            const float psi = kTwoPi * Unit(c.seed, cycleKey, point, 5);
            const glm::vec3 axis = std::cos(psi) * u + std::sin(psi) * w;  // perpendicular to base
            const float theta = spread * Unit(c.seed, cycleKey, point, 6);
            direction = base * std::cos(theta) + glm::cross(axis, base) * std::sin(theta);
            break;
        }
        default: break;
    }
    return direction;
}

glm::vec3 Extreme(const TweenCore& c, int cycleKey, int point) {
    const int segments = c.extremes + 1;
    if (point <= 0 || point >= segments) return glm::vec3(0.0f);
    const float tau = static_cast<float>(point) / static_cast<float>(segments);
    float factor = 1.0f;
    if (c.shake.enableFalloff) factor = 1.0f - EvaluateEase(c.shake.falloffEase, tau);
    if (c.shake.strengthOverTime) factor *= c.shake.strengthOverTime(tau);
    const bool back = point % 2 == 0;
    const float magnitude = factor * (back ? 1.0f - std::clamp(c.shake.asymmetry, 0.0f, 1.0f) : 1.0f);
    if (c.isPunch) return c.shake.strength * (back ? -magnitude : magnitude);
    return Direction(c, cycleKey, point, back) * c.shake.strength * magnitude;
}

}  // namespace

glm::vec3 ShakeOffset(TweenCore& c, int cycleKey, float fraction) {
    const int segments = c.extremes + 1;
    const float position = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(segments);
    const int segment = std::min(static_cast<int>(position), segments - 1);
    const float local = std::clamp(position - static_cast<float>(segment), 0.0f, 1.0f);
    // The two ends of a segment stay the same for several frames: computed once per segment.
    if (segment != c.cachedSegment || cycleKey != c.cachedCycleKey) {
        c.cachedFrom = Extreme(c, cycleKey, segment);
        c.cachedTo = Extreme(c, cycleKey, segment + 1);
        c.cachedSegment = segment;
        c.cachedCycleKey = cycleKey;
    }
    const float w = EvaluateEase(c.shake.easeBetweenShakes, local);
    if (w == 0.0f) return c.cachedFrom;
    if (w == 1.0f) return c.cachedTo;
    return c.cachedFrom + (c.cachedTo - c.cachedFrom) * w;
}

void SetUpShake(TweenCore& c, const ShakeSettings& settings, bool punch) {
    c.shake = settings;
    c.isPunch = punch;
    c.dims = 3;
    c.duration = Seconds(settings.duration);
    c.cycles = settings.cycles < 0 ? -1 : std::max(settings.cycles, 1);
    c.startDelay = Seconds(settings.startDelay);
    c.endDelay = Seconds(settings.endDelay);
    c.unscaled = settings.useUnscaledTime;
    c.ease = Ease::Linear;  // the path has its own curves; time runs straight
    const float count = std::round(settings.frequency * c.duration);
    c.extremes = std::isfinite(count) ? std::clamp(static_cast<int>(std::min(count, 1.0e6f)), 1, 1000000) : 1;
    c.seed = Random::NextSeed();
    c.cachedSegment = -1;
}

}  // namespace Engine::detail
