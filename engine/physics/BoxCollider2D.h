#pragma once
// A box collider: a rectangle of the given size around the offset, turned and scaled with the object.
#include "engine/physics/Collider2D.h"

namespace Engine {

class BoxCollider2D : public Collider2D {
public:
    /// A 1 × 1 box.
    BoxCollider2D() : Collider2D(Shape::Box, glm::vec2(1.0f, 1.0f)) {}

    /// Width and height in the object's local units.
    const glm::vec2& Size() const { return Extent(); }
    /// Sets the size (negative parts become 0); bounds and closest point follow at once, contacts at
    /// the next step.
    void SetSize(const glm::vec2& size) { SetExtent(size); }
};

}  // namespace Engine
