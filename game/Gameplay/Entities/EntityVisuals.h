#pragma once
// Turns an actor's movement and damage into animation: the "IsRunning" parameter, facing by mirroring
// the sprite root, a red hit flash and the "Death" state. Runs after every per-frame step.
#include <cstdint>
#include <memory>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
class AnimatorController;
class Transform;
}  // namespace Engine
namespace Orbelle::Common::ColorFlasher {
class SpriteColorFlasher;
}
namespace Orbelle::Dustwain::Gameplay::HealthSystem {
class Health;
}

namespace Orbelle::Dustwain::Gameplay::Entities {

class EntityMovement;

class EntityVisuals : public Engine::Behaviour {
public:
    /// Id of the boolean animation parameter "IsRunning", computed once.
    static int IsRunning();
    /// Id of the animation state "Death", computed once.
    static int DeathState();

    /// The sprite root mirrored to face left or right.
    Engine::Ref<Engine::Transform> visualsTransform;
    /// The animation controller's player.
    Engine::Ref<Engine::Animator> animator;
    /// Movement read for running and facing.
    Engine::Ref<Entities::EntityMovement> entityMovement;
    /// Health whose changes flash and kill.
    Engine::Ref<HealthSystem::Health> health;
    /// The hit flash.
    Engine::Ref<Common::ColorFlasher::SpriteColorFlasher> spriteColorFlasher;

    /// Faces right (true) or left.
    void SetLookDirection(bool isLookingRight) { _isLookingRight = isLookingRight; }
    /// Faces right.
    void LookRight() { SetLookDirection(true); }
    /// Faces left.
    void LookLeft() { SetLookDirection(false); }
    /// True while facing right.
    bool IsLookingRight() const { return _isLookingRight; }
    /// Plays another controller (the cowboy's horse change).
    void SetAnimator(std::shared_ptr<Engine::AnimatorController> controller);
    /// Fires an animation trigger by id.
    void SetTrigger(int triggerId);

    /// Remembers the original scale; subclasses call this first.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Running flag, facing and mirroring.
    void LateUpdate() override;

private:
    void OnHealthChanged(std::int32_t currentHealth, std::int32_t delta, Engine::Component* source);
    glm::vec3 _originalScale{1.0f};
    bool _isLookingRight = false;
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities
