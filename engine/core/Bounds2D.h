#pragma once
// An axis-aligned box in 2D (world or local space), kept as its lowest and highest corners. Colliders,
// renderers, meshes and cameras all report their bounds in this one form.
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace Engine {

struct Bounds2D {
    /// Lowest corner.
    glm::vec2 min{0.0f};
    /// Highest corner.
    glm::vec2 max{0.0f};

    /// The box with the given centre and half-size (negative half-sizes are taken as their magnitude).
    static Bounds2D FromCenterExtents(const glm::vec2& center, const glm::vec2& extents) {
        const glm::vec2 half = glm::abs(extents);
        return {center - half, center + half};
    }
    /// An empty box that the first Encapsulate replaces; IsValid() is false for it.
    static Bounds2D Empty() { return {glm::vec2(1e30f), glm::vec2(-1e30f)}; }

    /// True when min <= max on both axes.
    bool IsValid() const { return min.x <= max.x && min.y <= max.y; }
    /// Centre of the box.
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    /// Half the size on each axis.
    glm::vec2 Extents() const { return (max - min) * 0.5f; }
    /// Full width and height.
    glm::vec2 Size() const { return max - min; }
    /// True when `point` lies inside or on the edge.
    bool Contains(const glm::vec2& point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    /// True when the two boxes share any point (edges count).
    bool Overlaps(const Bounds2D& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y;
    }
    /// Grows the box to hold the point.
    void Encapsulate(const glm::vec2& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

}  // namespace Engine
