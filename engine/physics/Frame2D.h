#pragma once
// The 2D reading of a transform's world matrix, shared by the colliders and the physics world: position,
// rotation and signed scale, with any mirroring carried by the x scale (the y axis gives the rotation).
#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace Engine {

struct Frame2D {
    /// World position (x, y).
    glm::vec2 position{0.0f};
    /// Rotation in radians, counter-clockwise.
    float angle = 0.0f;
    /// Signed x scale (negative when mirrored).
    float scaleX = 1.0f;
    /// y scale (not negative).
    float scaleY = 1.0f;

    /// Reads the x-y part of a world matrix.
    static Frame2D FromMatrix(const glm::mat4& m) {
        Frame2D f;
        f.position = glm::vec2(m[3][0], m[3][1]);
        const glm::vec2 c0(m[0][0], m[0][1]), c1(m[1][0], m[1][1]);
        const float lengthY = std::sqrt(c1.x * c1.x + c1.y * c1.y);
        if (lengthY > 1e-20f) {
            f.scaleY = lengthY;
            f.scaleX = (c0.x * c1.y - c0.y * c1.x) / lengthY;
            f.angle = std::atan2(-c1.x, c1.y);
        } else {
            f.scaleY = 0.0f;
            f.scaleX = std::sqrt(c0.x * c0.x + c0.y * c0.y);
            f.angle = std::atan2(c0.y, c0.x);
        }
        return f;
    }
    /// Only the scale of a world matrix (no angle: cheaper).
    static glm::vec2 ScaleOf(const glm::mat4& m) {
        const glm::vec2 c0(m[0][0], m[0][1]), c1(m[1][0], m[1][1]);
        const float lengthY = std::sqrt(c1.x * c1.x + c1.y * c1.y);
        if (lengthY > 1e-20f) return glm::vec2((c0.x * c1.y - c0.y * c1.x) / lengthY, lengthY);
        return glm::vec2(std::sqrt(c0.x * c0.x + c0.y * c0.y), 0.0f);
    }
    /// A world point of the matrix's local (x, y, 0) point.
    static glm::vec2 Apply(const glm::mat4& m, const glm::vec2& p) {
        return glm::vec2(m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]);
    }
};

/// `v` turned by `angle` radians.
inline glm::vec2 Rotate2D(const glm::vec2& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return glm::vec2(c * v.x - s * v.y, s * v.x + c * v.y);
}

/// `angle` brought into (-pi, pi].
inline float WrapAngle(float angle) {
    constexpr float pi = 3.14159265358979f;
    angle = std::remainder(angle, 2.0f * pi);
    return angle <= -pi ? angle + 2.0f * pi : angle;
}

}  // namespace Engine
