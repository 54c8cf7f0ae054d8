#pragma once
// 2D vector helpers of the in-house library.
#include <span>

#include <glm/glm.hpp>

namespace Emberly::Extensions {

class Vector2Extensions {
public:
    /// The component-wise mean; zero for an empty list.
    static glm::vec2 Average(std::span<const glm::vec2> vectors);
    /// The vector of greatest length: the first whose squared length is strictly greater than that of
    /// every one before it (ties keep the earlier); zero for an empty list or only zero vectors.
    static glm::vec2 GetBiggest(std::span<const glm::vec2> vectors);
    /// (b − a) divided by its length when the length is greater than 0.00001, else zero.
    static glm::vec2 DirectionTo(glm::vec2 a, glm::vec2 b);
    /// Length of b − a.
    static float DistanceTo(glm::vec2 a, glm::vec2 b) { return glm::length(b - a); }
    /// Squared length of b − a.
    static float SquareDistanceTo(glm::vec2 a, glm::vec2 b) {
        const glm::vec2 d = b - a;
        return glm::dot(d, d);
    }
    /// True when the length of a − b is strictly below `threshold`.
    static bool Approximately(glm::vec2 a, glm::vec2 b, float threshold) { return glm::length(a - b) < threshold; }
    /// (x, 0, y): the vector laid on the ground plane.
    static glm::vec3 YToZ(glm::vec2 v) { return glm::vec3(v.x, 0.0f, v.y); }
    /// The vector with x replaced.
    static glm::vec2 WithX(glm::vec2 v, float x) { return glm::vec2(x, v.y); }
    /// The vector with y replaced.
    static glm::vec2 WithY(glm::vec2 v, float y) { return glm::vec2(v.x, y); }
};

}  // namespace Emberly::Extensions
