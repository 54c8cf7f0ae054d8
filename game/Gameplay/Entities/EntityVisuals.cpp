/*
 * Pulls movement once per frame in LateUpdate and is told of damage through the health event,
 * which it listens to between OnEnable and OnDisable. LateUpdate first settles the running flag
 * and the facing flag, then mirrors the sprite root from that flag. The handles to other
 * components are tested before use, so an actor lacking one of them just skips that effect.
 */
#include "game/Gameplay/Entities/EntityVisuals.h"

#include "engine/core/Delegate.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "game/Common/ColorFlasher/SpriteColorFlasher.h"
#include "game/Gameplay/Entities/EntityMovement.h"
#include "game/Gameplay/HealthSystem/Health.h"

namespace Orbelle::Dustwain::Gameplay::Entities {

int EntityVisuals::IsRunning() {
    static const int id = Engine::Animator::StringToHash("IsRunning");
    return id;
}

int EntityVisuals::DeathState() {
    static const int id = Engine::Animator::StringToHash("Death");
    return id;
}

void EntityVisuals::SetAnimator(std::shared_ptr<Engine::AnimatorController> controller) {
    if (auto* a = animator.Get()) a->SetController(std::move(controller));
}

void EntityVisuals::SetTrigger(int triggerId) {
    if (auto* a = animator.Get()) a->SetTrigger(triggerId);
}

void EntityVisuals::Awake() { _originalScale = GetTransform().LocalScale(); }

void EntityVisuals::OnEnable() {
    if (auto* h = health.Get()) h->HealthChanged.Add(Engine::MakeDelegate(this, &EntityVisuals::OnHealthChanged));
}

void EntityVisuals::OnDisable() {
    if (auto* h = health.Get()) h->HealthChanged.Remove(Engine::MakeDelegate(this, &EntityVisuals::OnHealthChanged));
}

void EntityVisuals::LateUpdate() {
    const EntityMovement* movement = entityMovement.Get();
    if (movement) {
        // Running follows the body's actual velocity, facing the wanted one, so a knockback
        // animates the actor without turning it. With a wanted x of 3 and a push of -5 the body
        // moves at -2, yet the actor runs facing right. A wanted x of 0 keeps the last facing.
        const glm::vec2 actual = movement->RigidbodyVelocity();
        if (auto* a = animator.Get()) a->SetBool(IsRunning(), actual.x != 0.0f || actual.y != 0.0f);
        const float wantedX = movement->Velocity().x;
        if (wantedX > 0.0f) LookRight();
        else if (wantedX < 0.0f) LookLeft();
    }
    if (auto* t = visualsTransform.Get()) {
        // Built afresh from the remembered scale each frame; negating the current scale instead
        // would flip the sprite back and forth.
        glm::vec3 scale = _originalScale;
        if (!_isLookingRight) scale.x = -scale.x;
        t->SetLocalScale(scale);
    }
}

// `delta` is the requested change, so a hit of -999 on 3 health arrives with a current health of 0
// and runs both branches.
void EntityVisuals::OnHealthChanged(std::int32_t currentHealth, std::int32_t delta, Engine::Component*) {
    if (delta < 0) {
        if (auto* flasher = spriteColorFlasher.Get()) flasher->Flash(Engine::Color(0, 0, 0, 1), Engine::Color(1, 0, 0, 1), 0.25f);
    }
    if (currentHealth <= 0) {
        if (auto* a = animator.Get()) a->Play(DeathState());
    }
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities
