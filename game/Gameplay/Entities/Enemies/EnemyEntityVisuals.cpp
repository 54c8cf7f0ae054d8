/*
 * Turns the enemy's Shot event into animation: Awake subscribes, OnShot turns the art and then
 * sets the trigger, and OnDestroy unsubscribes.
 */
#include "game/Gameplay/Entities/Enemies/EnemyEntityVisuals.h"

#include "engine/core/Delegate.h"
#include "engine/render/Animator.h"
#include "game/Gameplay/Entities/Enemies/EnemyEntity.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Enemies {

int EnemyEntityVisuals::ShootTrigger() {
    static const int id = Engine::Animator::StringToHash("Shoot");
    return id;
}

void EnemyEntityVisuals::Awake() {
    EntityVisuals::Awake();
    if (auto* enemy = enemyEntity.Get()) enemy->Shot.Add(Engine::MakeDelegate(this, &EnemyEntityVisuals::OnShot));
}

void EnemyEntityVisuals::OnDestroy() {
    // A delegate built from the same object and method matches the one added in Awake, so no token
    // is kept. A null enemy leaves nothing to unsubscribe from.
    if (auto* enemy = enemyEntity.Get()) enemy->Shot.Remove(Engine::MakeDelegate(this, &EnemyEntityVisuals::OnShot));
}

void EnemyEntityVisuals::OnShot(bool isShootingRight) {
    SetLookDirection(isShootingRight);
    SetTrigger(ShootTrigger());
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Enemies
