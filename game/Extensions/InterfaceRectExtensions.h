#pragma once
// Interface rectangle helpers of the in-house library.
#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/InterfaceRect.h"

namespace Emberly::Extensions {

class InterfaceRectExtensions {
public:
    /// True when the world point, taken into the rectangle's local space, lies inside it: x and y at least
    /// the minimum and strictly below the maximum.
    static bool Contains(const Engine::InterfaceRect& rect, glm::vec3 point) {
        const glm::vec3 local = rect.GetTransform().InverseTransformPoint(point);
        return rect.Rect().Contains({local.x, local.y});
    }
    /// Same for a 2D point (z = 0).
    static bool Contains(const Engine::InterfaceRect& rect, glm::vec2 point) { return Contains(rect, glm::vec3(point, 0.0f)); }
};

}  // namespace Emberly::Extensions
