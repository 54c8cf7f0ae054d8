#pragma once
// The description of a shake or a punch, as designers set it on an object: how strong, how long, how
// often it swings, how it fades, and the usual cycles, delays and time mode.
#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"

namespace Engine {

/// A shake or punch description. A shake swings to `frequency` × `duration` extreme points per cycle
/// (at least one), each in a random direction roughly opposite to the one before, scaled per axis by
/// `strength` (an axis with strength 0 never moves); a punch swings along `strength` itself, forth
/// and back. Both start and end each cycle exactly at the value they started from.
struct ShakeSettings {
    /// Largest offset per axis (a shake), or the punch vector (a punch).
    glm::vec3 strength{1.0f, 1.0f, 1.0f};
    /// Seconds of one cycle.
    float duration = 0.5f;
    /// Extreme points per second.
    float frequency = 10.0f;
    /// When true the swings shrink over the cycle along `falloffEase` (strength × (1 − ease(time))).
    bool enableFalloff = true;
    /// Curve of the falloff.
    Ease falloffEase = Ease::Default;
    /// Optional curve over the cycle's normalised time multiplying the strength of each swing.
    std::function<float(float)> strengthOverTime;
    /// 0: swings both ways equally; 1: the swings back toward the start do not pass it (a punch's
    /// elasticity is 1 − asymmetry).
    float asymmetry = 0.0f;
    /// How far, in degrees (0 to 180), a shake's direction may stray from the exact reverse of the
    /// swing before; 0 shakes along one line, 180 in any direction. Punches ignore it.
    float randomness = 90.0f;
    /// Curve of each swing between two extreme points.
    Ease easeBetweenShakes = Ease::Default;
    /// Number of cycles; -1 repeats until stopped or cut with SetRemainingCycles.
    int cycles = 1;
    /// Seconds before the first cycle (negative, NaN or infinite: none).
    float startDelay = 0.0f;
    /// Seconds after the last cycle before the shake completes (negative, NaN or infinite: none).
    float endDelay = 0.0f;
    /// Runs on real time instead of scaled time.
    bool useUnscaledTime = false;
};

}  // namespace Engine
