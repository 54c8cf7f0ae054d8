/*
 * Holds the wanted velocity and the push apart and writes their sum over the body's velocity on
 * each Update, so a change made to the body elsewhere is replaced then.
 */
#include "game/Gameplay/Entities/EntityMovement.h"

#include "engine/physics/Body2D.h"

namespace Orbelle::Dustwain::Gameplay::Entities {

glm::vec2 EntityMovement::RigidbodyVelocity() const {
    const Engine::Body2D* body = entityRigidbody2D.Get();
    return body ? body->Velocity() : glm::vec2(0.0f);
}

void EntityMovement::AddKnockback(glm::vec2 knockbackForce, float duration) {
    // The stopped push's value stays in _addForce until the new tween's first step.
    _knockbackTween.Stop();
    // Out-quad fades fastest at the start: a push of 8 is down to 2 at half the duration.
    _knockbackTween = Engine::Tween::Custom(
        this, knockbackForce, glm::vec2(0.0f), duration, [this](glm::vec2 value) { _addForce = value; }, Engine::Ease::OutQuad);
}

void EntityMovement::ResetVelocities() {
    // Stopped first, since a running tween would write _addForce again on its next step.
    _knockbackTween.Stop();
    _velocity = glm::vec2(0.0f);
    _addForce = glm::vec2(0.0f);
    if (auto* body = entityRigidbody2D.Get()) body->SetVelocity(glm::vec2(0.0f));
}

void EntityMovement::Update() {
    if (auto* body = entityRigidbody2D.Get()) body->SetVelocity(_velocity + _addForce);
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities
