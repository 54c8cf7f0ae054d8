/*
 * Keeps an actor's health within its bounds and announces what happens to it. Initialize opens the
 * gate, and Change is the one step that clamps and reports. SetMaxHealth passes through Change, so
 * its refill is dropped under the same conditions.
 */
#include "game/Gameplay/HealthSystem/Health.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/Gameplay/HealthSystem/ShowDamageNumberEvent.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Gameplay::HealthSystem {

void Health::Initialize(std::int32_t maxHealth) {
    if (maxHealth <= 0) return;
    _maxHealth = maxHealth;
    currentHealth = maxHealth;
    _isInitialized = true;
}

void Health::Change(std::int32_t delta, Engine::Component* source) {
    if (delta == 0 || !_isInitialized || _isInvulnerable) return;
    // Widened so that a huge delta cannot overflow; a negative maximum clamps to 0 (never an empty range).
    const std::int64_t next = static_cast<std::int64_t>(currentHealth) + delta;
    currentHealth = static_cast<std::int32_t>(std::clamp<std::int64_t>(next, 0, std::max(_maxHealth, 0)));
    // Listeners get the requested delta, not the applied one: at health 3 a delta of -10 leaves 0
    // but reports -10.
    HealthChanged.Invoke(currentHealth, delta, source);
    if (shouldDisplayDamageNumbers) {
        const glm::vec3 at = GetTransform().Position();
        Relaywork::EventManager::Instance().Raise(
            ShowDamageNumberEvent(delta, glm::vec2(at.x, at.y + damageNumberVerticalOffset), damageNumberColor, this));
    }
}

void Health::SetMaxHealth(std::int32_t maxHealth) {
    _maxHealth = maxHealth;
    // The new maximum must already be stored, since Change clamps to it: a refill from 100 to 150
    // would otherwise stop at 100.
    Change(maxHealth - currentHealth, this);
    MaxHealthChanged.Invoke(maxHealth);
}

}  // namespace Orbelle::Dustwain::Gameplay::HealthSystem
