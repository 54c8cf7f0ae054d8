/*
 * Keeps a body's type, velocities and mass in its own fields and mirrors changes to a Box2D body
 * while one is attached. Enabling and disabling attach and detach it through PhysicsWorld2D, so a
 * null m_body means not simulated, and setters then only store values or move the transform.
 * Angles are degrees at this interface and radians inside Box2D.
 */
#include "engine/physics/Body2D.h"

#include <algorithm>

#include <box2d/box2d.h>
#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/Frame2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace Engine {

Body2D::~Body2D() {
    // Normally left by OnDisable; this only guards against a body deleted without it.
    if (m_body) PhysicsWorld2D::Instance().DetachBody(*this, false);
}

void Body2D::SetBodyType(BodyType2D type) {
    if (m_type == type) return;
    m_type = type;
    // A static body ignores velocity writes, so clearing here keeps an old speed from returning
    // when the type changes back.
    if (type == BodyType2D::Static) {
        m_velocity = glm::vec2(0.0f);
        m_angularVelocity = 0.0f;
    }
    if (m_body) PhysicsWorld2D::Instance().RebuildBody(*this);
}

glm::vec2 Body2D::Velocity() const {
    if (m_type == BodyType2D::Static) return glm::vec2(0.0f);
    // Without a Box2D body the stored value is the answer; with one, Box2D's value also reflects
    // collisions.
    if (!m_body) return m_velocity;
    const b2Vec2 v = m_body->GetLinearVelocity();
    return glm::vec2(v.x, v.y);
}

void Body2D::SetVelocity(const glm::vec2& velocity) {
    if (m_type == BodyType2D::Static) return;
    m_velocity = velocity;
    if (m_body) m_body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Body2D::AngularVelocity() const {
    if (m_type == BodyType2D::Static) return 0.0f;
    if (!m_body) return m_angularVelocity;
    return glm::degrees(m_body->GetAngularVelocity());
}

void Body2D::SetAngularVelocity(float degreesPerSecond) {
    if (m_type == BodyType2D::Static) return;
    m_angularVelocity = degreesPerSecond;
    // Box2D takes radians per second: 180 degrees becomes about 3.1416.
    if (m_body) m_body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

glm::vec2 Body2D::Position() const { return glm::vec2(GetTransform().Position()); }

void Body2D::SetPosition(const glm::vec2& position) {
    Transform& transform = GetTransform();
    transform.SetPosition(glm::vec3(position, transform.Position().z));
    if (!m_body) return;
    // The pose is read back from the world matrix after the transform write, and both recorded
    // poses take it so they match the Box2D body.
    const Frame2D frame = Frame2D::FromMatrix(transform.LocalToWorld());
    m_body->SetTransform(b2Vec2(frame.position.x, frame.position.y), frame.angle);
    m_posePosition = m_framePosition = frame.position;
    m_poseAngle = m_frameAngle = frame.angle;
    m_wake = true;
}

float Body2D::Rotation() const { return GetTransform().Angle(); }

void Body2D::SetRotation(float degrees) {
    Transform& transform = GetTransform();
    transform.SetAngle(degrees);
    if (!m_body) return;
    const Frame2D frame = Frame2D::FromMatrix(transform.LocalToWorld());
    m_body->SetTransform(b2Vec2(frame.position.x, frame.position.y), frame.angle);
    m_posePosition = m_framePosition = frame.position;
    m_poseAngle = m_frameAngle = frame.angle;
    m_wake = true;
}

void Body2D::SetMass(float mass) {
    // The floor keeps mass positive: 0 and -5 both become 0.0001.
    m_mass = std::max(mass, 0.0001f);
    if (m_body) PhysicsWorld2D::Instance().ApplyMass(*this);
}

void Body2D::SetFreezeRotation(bool freeze) {
    if (m_freezeRotation == freeze) return;
    m_freezeRotation = freeze;
    if (!m_body) return;
    m_body->SetFixedRotation(freeze);
    // SetFixedRotation makes Box2D recompute mass data from the fixtures, so the configured mass
    // must be applied afterwards.
    PhysicsWorld2D::Instance().ApplyMass(*this);
}

void Body2D::OnEnable() { PhysicsWorld2D::Instance().AttachBody(*this); }

void Body2D::OnDisable() {
    PhysicsWorld2D& world = PhysicsWorld2D::Instance();
    world.DetachBody(*this, true);
    if (IsDestroyPending()) world.DeliverNotifications();
}

}  // namespace Engine
