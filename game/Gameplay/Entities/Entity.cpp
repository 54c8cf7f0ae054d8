/*
 * Turns health reports into a single death: OnHealthChanged filters them and calls the virtual
 * ProcessDeath, so derived classes add their own steps.
 */
#include "game/Gameplay/Entities/Entity.h"

#include "engine/core/Delegate.h"
#include "game/Gameplay/HealthSystem/Health.h"

namespace Orbelle::Dustwain::Gameplay::Entities {

void Entity::OnEnable() {
    if (auto* h = health.Get()) h->HealthChanged.Add(Engine::MakeDelegate(this, &Entity::OnHealthChanged));
}

void Entity::OnDisable() {
    if (auto* h = health.Get()) h->HealthChanged.Remove(Engine::MakeDelegate(this, &Entity::OnHealthChanged));
}

void Entity::ProcessDeath() {
    // Set before Died is raised, so listeners already see IsDead as true and damage dealt by one
    // of them cannot start a second death.
    _isDead = true;
    Died.Invoke(*this);
}

void Entity::OnHealthChanged(std::int32_t currentHealth, std::int32_t, Engine::Component*) {
    if (currentHealth <= 0 && !_isDead) ProcessDeath();
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities
