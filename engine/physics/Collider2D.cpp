/*
 * Places a circle or box in the world and answers bounds, nearest-point and containment queries
 * from that placement. The setters store new settings and mark the shape dirty, and PhysicsWorld2D
 * rewrites the fixture from them when it syncs before a step. The queries never read the fixture:
 * each call recomputes the world shape from the transform. Enabling and disabling attach and
 * detach the fixture, whose presence is what marks the collider as simulated.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Frame2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace Engine {

Collider2D::~Collider2D() {
    // Normally detached by OnDisable; this only guards against a collider deleted without it.
    if (m_fixture) PhysicsWorld2D::Instance().DetachCollider(*this);
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    if (m_isTrigger == isTrigger) return;
    // Without a fixture there are no contacts to end; AttachCollider reads the flag later.
    if (!m_fixture) {
        m_isTrigger = isTrigger;
        return;
    }
    // Rebuilt so that the old contacts end under the old kind and the new ones begin under the new.
    PhysicsWorld2D& world = PhysicsWorld2D::Instance();
    world.DetachCollider(*this);
    m_isTrigger = isTrigger;
    world.AttachCollider(*this);
}

void Collider2D::SetOffset(const glm::vec2& offset) {
    m_offset = offset;
    m_shapeDirty = true;
}

void Collider2D::SetExtent(const glm::vec2& extent) {
    // Extents that are not negative keep the lower bound of the clamp in ClosestPoint below the
    // upper one.
    m_extent = glm::max(extent, glm::vec2(0.0f));
    m_shapeDirty = true;
}

void Collider2D::OnEnable() { PhysicsWorld2D::Instance().AttachCollider(*this); }

void Collider2D::OnDisable() {
    PhysicsWorld2D& world = PhysicsWorld2D::Instance();
    world.DetachCollider(*this);
    // A destroyed collider is gone before the next physics phase: its partners hear now.
    if (IsDestroyPending()) world.DeliverNotifications();
}

Collider2D::WorldShape Collider2D::ComputeWorldShape() const {
    const glm::mat4& m = GetTransform().LocalToWorld();
    const Frame2D frame = Frame2D::FromMatrix(m);
    // Sizes need magnitudes, since a mirrored object has a negative scaleX; the centre gets its
    // mirroring from the matrix itself.
    const float ax = std::abs(frame.scaleX), ay = std::abs(frame.scaleY);
    WorldShape shape;
    shape.center = Frame2D::Apply(m, m_offset);
    shape.angle = frame.angle;
    if (m_shape == Shape::Circle) {
        // Radius 0.5 under scale (2, 3) gives 0.5 * 3 = 1.5.
        const float r = m_extent.x * std::max(ax, ay);
        shape.extent = glm::vec2(r, r);
    } else {
        shape.extent = 0.5f * m_extent * glm::vec2(ax, ay);
    }
    return shape;
}

Bounds2D Collider2D::Bounds() const {
    const WorldShape shape = ComputeWorldShape();
    if (m_shape == Shape::Circle) return Bounds2D::FromCenterExtents(shape.center, shape.extent);
    const float c = std::abs(std::cos(shape.angle)), s = std::abs(std::sin(shape.angle));
    const glm::vec2 h = shape.extent;
    // Half-size (2, 1) turned a quarter has c near 0 and s = 1, giving about (1, 2).
    return Bounds2D::FromCenterExtents(shape.center, glm::vec2(c * h.x + s * h.y, s * h.x + c * h.y));
}

glm::vec2 Collider2D::ClosestPoint(const glm::vec2& point) const {
    const WorldShape shape = ComputeWorldShape();
    if (m_shape == Shape::Circle) {
        const glm::vec2 d = point - shape.center;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // A point at the centre also leaves here, so the division below never sees length zero.
        if (length <= shape.extent.x) return point;
        return shape.center + d * (shape.extent.x / length);
    }
    const glm::vec2 local = Rotate2D(point - shape.center, -shape.angle);
    const glm::vec2 clamped = glm::clamp(local, -shape.extent, shape.extent);
    // Nothing was clamped, so the point is inside; returning the input avoids rounding from
    // turning it there and back.
    if (clamped == local) return point;
    return shape.center + Rotate2D(clamped, shape.angle);
}

bool Collider2D::OverlapPoint(const glm::vec2& point) const {
    const WorldShape shape = ComputeWorldShape();
    const glm::vec2 d = point - shape.center;
    if (m_shape == Shape::Circle) return d.x * d.x + d.y * d.y <= shape.extent.x * shape.extent.x;
    const glm::vec2 local = Rotate2D(d, -shape.angle);
    return std::abs(local.x) <= shape.extent.x && std::abs(local.y) <= shape.extent.y;
}

}  // namespace Engine
