#pragma once
// Drives an actor's physics body: each frame the body's velocity becomes the velocity the controller
// wants plus the knockback of the last hit, which fades out over its duration.
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Body2D;
}

namespace Orbelle::Dustwain::Gameplay::Entities {

class EntityMovement : public Engine::Behaviour {
public:
    /// The body moved (set on the template).
    Engine::Ref<Engine::Body2D> entityRigidbody2D;

    /// The velocity the controller wants, units per second.
    glm::vec2 Velocity() const { return _velocity; }
    /// Sets the wanted velocity.
    void SetVelocity(glm::vec2 velocity) { _velocity = velocity; }
    /// The body's actual velocity (zero without a body).
    glm::vec2 RigidbodyVelocity() const;
    /// The knockback velocity now.
    glm::vec2 KnockbackVelocity() const { return _addForce; }
    /// Replaces any running push with one that fades from `knockbackForce` (units/s) to zero over
    /// `duration` seconds of scaled time (out-quad).
    void AddKnockback(glm::vec2 knockbackForce, float duration);
    /// Wanted velocity and knockback to zero; the running push stops.
    void ResetVelocities();

    /// Writes the wanted velocity plus the knockback into the body.
    void Update() override;

private:
    glm::vec2 _velocity{0.0f};
    Engine::Tween _knockbackTween;
    glm::vec2 _addForce{0.0f};
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities
