#pragma once
// A 2D physics body: moves its scene object by a velocity and an angular velocity, simulated in fixed
// steps (PhysicsWorld2D.h). The colliders on its object and on its descendants (down to the next
// Body2D) belong to it and move with it. Gravity is 0.
//
// Body types:
// - Dynamic: moved by its velocity; its non-trigger colliders collide physically with the non-trigger
//   colliders of other dynamic bodies (they push each other and cannot overlap).
// - Kinematic: moved by its velocity; never pushed, and its colliders never push anything.
// - Static: never moves by itself; its velocity is always zero.
// Whatever the type, every collider reports trigger contacts with every other collider whose layer it
// meets, when one of the two is a trigger.
//
// A disabled body (or one on an inactive object) takes no part: its colliders then belong to the next
// enabled body above them, or to no body at all. Moving the object's transform teleports the body at
// the next step. Velocities written during a frame apply from the next step.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"

class b2Body;

namespace Engine {

class Collider2D;
class PhysicsWorld2D;
class Transform;

/// How a body moves; stored by value.
enum class BodyType2D : std::int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };

template <>
inline constexpr auto EnumTable<BodyType2D> = std::to_array<EnumEntry<BodyType2D>>({
    {BodyType2D::Dynamic, "Dynamic"},
    {BodyType2D::Kinematic, "Kinematic"},
    {BodyType2D::Static, "Static"},
});

class Body2D : public Behaviour {
public:
    ~Body2D() override;

    /// How the body moves (Dynamic for a new body).
    BodyType2D BodyType() const { return m_type; }
    /// Changes how the body moves; a static body stops.
    void SetBodyType(BodyType2D type);

    /// The body's velocity in units per second: what was set, changed by collisions in the steps since.
    glm::vec2 Velocity() const;
    /// Sets the velocity (ignored by a static body).
    void SetVelocity(const glm::vec2& velocity);
    /// Angular velocity in degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    /// Sets the angular velocity in degrees per second (ignored by a static body).
    void SetAngularVelocity(float degreesPerSecond);

    /// World position of the body (its object's position).
    glm::vec2 Position() const;
    /// Moves the body and its object at once; z is kept.
    void SetPosition(const glm::vec2& position);
    /// World rotation in degrees about z.
    float Rotation() const;
    /// Turns the body and its object at once.
    void SetRotation(float degrees);

    /// Mass used in collisions between dynamic bodies (1 for a new body).
    float Mass() const { return m_mass; }
    /// Sets the mass; values below 0.0001 become 0.0001.
    void SetMass(float mass);
    /// True when collisions cannot turn the body (its angular velocity still can).
    bool FreezeRotation() const { return m_freezeRotation; }
    /// Stops collisions from turning the body.
    void SetFreezeRotation(bool freeze);

    /// True while the body is in the physics world (enabled on an active object).
    bool IsSimulated() const { return m_body != nullptr; }
    /// Number of colliders that belong to the body now.
    int AttachedColliderCount() const { return static_cast<int>(m_colliders.size()); }

    /// Enters the physics world; colliders below it that belonged elsewhere move to it.
    void OnEnable() override;
    /// Leaves the physics world; its colliders move to the next body above, or to none.
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;

    BodyType2D m_type = BodyType2D::Dynamic;
    glm::vec2 m_velocity{0.0f};       // the wanted values while not simulated
    float m_angularVelocity = 0.0f;   // degrees per second
    float m_mass = 1.0f;
    bool m_freezeRotation = false;

    // Physics world state, valid while simulated.
    b2Body* m_body = nullptr;
    int m_index = -1;                  // slot in the world's body list
    glm::vec2 m_posePosition{0.0f};    // pose last written to or read from the Box2D body
    float m_poseAngle = 0.0f;          // radians
    glm::vec2 m_framePosition{0.0f};   // the transform's pose read at the start of the current step
    float m_frameAngle = 0.0f;
    glm::vec2 m_frameScale{1.0f};      // its signed x and y scale, read at the same time
    glm::vec4 m_frameAxes{0.0f};       // the matrix's x-y axes that angle and scale were read from (NaN: none)
    Transform* m_transform = nullptr;  // its object's transform, kept to spare the lookup every step
    bool m_needsResync = false;        // a collider shape changed: refresh the broad phase
    bool m_massDirty = false;
    bool m_wake = true;                // a static body: evaluate its contacts in the coming step
    std::vector<Collider2D*> m_colliders;  // attached colliders
};

}  // namespace Engine
