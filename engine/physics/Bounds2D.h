#pragma once
// An axis-aligned box in world space, given by its centre and half-size (what a collider's bounds are).
#include <glm/vec2.hpp>

namespace Engine {

struct Bounds2D {
    /// Centre of the box.
    glm::vec2 center{0.0f};
    /// Half the size on each axis (never negative).
    glm::vec2 extents{0.0f};

    /// Lowest corner.
    glm::vec2 Min() const { return center - extents; }
    /// Highest corner.
    glm::vec2 Max() const { return center + extents; }
    /// Full width and height.
    glm::vec2 Size() const { return extents * 2.0f; }
    /// True when `point` lies inside or on the edge.
    bool Contains(const glm::vec2& point) const {
        const glm::vec2 low = Min(), high = Max();
        return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
    }
};

}  // namespace Engine
