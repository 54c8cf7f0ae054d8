#pragma once
// Base of the 2D colliders (CircleCollider2D, BoxCollider2D). A collider takes the shape from its own
// settings (offset, radius or size) and places it with its object's transform (position, rotation and
// scale, mirroring included).
//
// It belongs to the nearest enabled Body2D on its object or an ancestor and moves with that body. A
// collider with no body above it is simulated on its own and follows its transform; it never takes part
// in collision response (it only reports trigger contacts).
//
// Two colliders touch when they belong to different bodies and their objects' layers meet
// (Physics2D.h). A touching pair where one is a trigger gives trigger notifications (ITriggerListener2D):
// a begin when they start to overlap and an end when they separate or when either is disabled,
// destroyed, deactivated, re-layered or moved to another body. Triggers never collide physically.
//
// Bounds and closest point are computed from the transform and settings at the moment of the call, so
// they hold right after a move or a resize, and also for a disabled collider.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds2D.h"

class b2Body;
class b2Fixture;

namespace Engine {

class Body2D;
class PhysicsWorld2D;
class Transform;

class Collider2D : public Behaviour {
public:
    /// The shapes a collider can have.
    enum class Shape : int {
        Circle,  ///< CircleCollider2D
        Box,     ///< BoxCollider2D
    };

    ~Collider2D() override;

    /// True when the collider only reports contacts and never collides physically.
    bool IsTrigger() const { return m_isTrigger; }
    /// Makes the collider a trigger or not; its contacts end and start again at the next step.
    void SetIsTrigger(bool isTrigger);
    /// Centre of the shape in the object's local space (before scale).
    const glm::vec2& Offset() const { return m_offset; }
    /// Moves the shape within the object.
    void SetOffset(const glm::vec2& offset);
    /// The collider's shape.
    Shape ShapeKind() const { return m_shape; }

    /// The body the collider belongs to, or null when it has none (or is not simulated).
    Body2D* AttachedBody() const { return m_owner; }
    /// True while the collider is in the physics world (enabled on an active object).
    bool IsSimulated() const { return m_fixture != nullptr; }

    /// World-space axis-aligned box around the shape.
    Bounds2D Bounds() const;
    /// The point of the shape nearest to `point` (world space); `point` itself when it lies inside.
    glm::vec2 ClosestPoint(const glm::vec2& point) const;
    /// True when `point` (world space) lies inside the shape or on its edge.
    bool OverlapPoint(const glm::vec2& point) const;

    /// Enters the physics world on the nearest body.
    void OnEnable() override;
    /// Leaves the physics world; its contacts end with end notifications.
    void OnDisable() override;

protected:
    /// `shape` and the default extent: (radius, unused) for circles, (width, height) for boxes.
    Collider2D(Shape shape, glm::vec2 extent) : m_shape(shape), m_extent(extent) {}
    /// Size parameter of the shape: x is the radius of a circle; x and y are the size of a box.
    const glm::vec2& Extent() const { return m_extent; }
    /// Sets the size parameter (negative parts become 0); applied at the next step.
    void SetExtent(const glm::vec2& extent);

private:
    friend class PhysicsWorld2D;

    /// The shape in world space now.
    struct WorldShape {
        glm::vec2 center;
        float angle;        // radians
        glm::vec2 extent;   // radius in x for a circle, half-size for a box
    };
    WorldShape ComputeWorldShape() const;

    Shape m_shape;
    glm::vec2 m_extent;
    glm::vec2 m_offset{0.0f};
    bool m_isTrigger = false;

    // Physics world state, valid while simulated.
    b2Fixture* m_fixture = nullptr;
    Body2D* m_owner = nullptr;         // null: simulated on its own body
    b2Body* m_ownBody = nullptr;       // the body that follows the transform when there is no owner
    int m_index = -1;                  // slot in the world's collider list
    int m_layer = 0;                   // layer the fixture was filtered with
    bool m_ownFrame = true;            // on the owner's object (or no owner): shape is fixed in the body
    bool m_shapeDirty = false;
    bool m_wake = true;                // own body: evaluate its contacts in the coming step
    glm::vec2 m_localCenter{0.0f};     // shape in body space as written to the fixture
    float m_localAngle = 0.0f;
    glm::vec2 m_localExtent{0.0f};
    glm::vec2 m_posePosition{0.0f};    // own body's pose (no owner)
    float m_poseAngle = 0.0f;
    std::uint64_t m_seenWorldRevision = 0;  // Transform::WorldRevision the shape was last computed at (0: none)
    glm::vec2 m_seenOwnerPosition{0.0f};     // the owner's pose then
    float m_seenOwnerAngle = 0.0f;
    std::vector<Transform*> m_chain;   // transforms from the collider up to its owner, or to the root
    Transform* m_transform = nullptr;  // its object's transform, kept to spare the lookup every step
};

}  // namespace Engine
