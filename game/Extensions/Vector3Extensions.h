#pragma once
// 3D vector helpers of the in-house library.
#include <glm/glm.hpp>

namespace Emberly::Extensions {

class Vector3Extensions {
public:
    /// (b − a) divided by its length when the length is greater than 0.00001, else zero.
    static glm::vec3 DirectionTo(glm::vec3 a, glm::vec3 b);
    /// Length of b − a.
    static float DistanceTo(glm::vec3 a, glm::vec3 b) { return glm::length(b - a); }
    /// Squared length of b − a.
    static float SquareDistanceTo(glm::vec3 a, glm::vec3 b) {
        const glm::vec3 d = b - a;
        return glm::dot(d, d);
    }
    /// True when the length of a − b is strictly below `threshold`.
    static bool Approximately(glm::vec3 a, glm::vec3 b, float threshold) { return glm::length(a - b) < threshold; }
    /// (x, z): the ground-plane vector seen from above.
    static glm::vec2 ZToY(glm::vec3 v) { return glm::vec2(v.x, v.z); }
    /// The vector with x replaced.
    static glm::vec3 WithX(glm::vec3 v, float x) { return glm::vec3(x, v.y, v.z); }
    /// The vector with y replaced.
    static glm::vec3 WithY(glm::vec3 v, float y) { return glm::vec3(v.x, y, v.z); }
    /// The vector with z replaced.
    static glm::vec3 WithZ(glm::vec3 v, float z) { return glm::vec3(v.x, v.y, z); }
    /// Each component rounded to the nearest integer, halves to the even neighbour (2.5 → 2, 3.5 → 4).
    static glm::vec3 Round(glm::vec3 v);
    /// One number rounded as Round does.
    static float RoundHalfToEven(float value);
};

}  // namespace Emberly::Extensions
