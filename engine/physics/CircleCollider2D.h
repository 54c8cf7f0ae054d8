#pragma once
// A circle collider: a radius around the offset, scaled by the larger of the object's x and y scale.
#include "engine/physics/Collider2D.h"

namespace Engine {

class CircleCollider2D : public Collider2D {
public:
    /// A circle of radius 0.5.
    CircleCollider2D() : Collider2D(Shape::Circle, glm::vec2(0.5f, 0.0f)) {}

    /// Radius in the object's local units.
    float Radius() const { return Extent().x; }
    /// Sets the radius (negative becomes 0); bounds and closest point follow at once, contacts at the
    /// next step.
    void SetRadius(float radius) { SetExtent(glm::vec2(radius, 0.0f)); }
};

}  // namespace Engine
