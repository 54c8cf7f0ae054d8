#pragma once
// A float rectangle in interface units: position of the lower-left corner and size, y up.
#include <glm/glm.hpp>

namespace Engine {

struct RectF {
    float x = 0, y = 0, width = 0, height = 0;

    /// The lower-left corner.
    glm::vec2 Min() const { return {x, y}; }
    /// The upper-right corner.
    glm::vec2 Max() const { return {x + width, y + height}; }
    /// The centre point.
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// The size.
    glm::vec2 Size() const { return {width, height}; }
    /// True when the point lies inside: at least the minimum, strictly below the maximum.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    /// Exact equality.
    friend bool operator==(const RectF&, const RectF&) = default;
};

}  // namespace Engine
