#include "game/Extensions/Vector3Extensions.h"

#include <cmath>

namespace Emberly::Extensions {

glm::vec3 Vector3Extensions::DirectionTo(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = b - a;
    const float length = glm::length(d);
    return length > 0.00001f ? d / length : glm::vec3(0.0f);
}

float Vector3Extensions::RoundHalfToEven(float value) {
    if (!std::isfinite(value)) return value;
    // Independent of the floating-point rounding mode: exact arithmetic on floor and the remainder.
    const float lower = std::floor(value);
    const float remainder = value - lower;  // exact for floats
    if (remainder < 0.5f) return lower;
    if (remainder > 0.5f) return lower + 1.0f;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

glm::vec3 Vector3Extensions::Round(glm::vec3 v) {
    return glm::vec3(RoundHalfToEven(v.x), RoundHalfToEven(v.y), RoundHalfToEven(v.z));
}

}  // namespace Emberly::Extensions
