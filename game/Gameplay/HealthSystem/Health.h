#pragma once
// Health of an actor: inert until initialized, clamped to [0, maximum], announcing every accepted
// change to its listeners and, when asked, as a floating damage number on the event bus.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/render/Color.h"

namespace Orbelle::Dustwain::Gameplay::HealthSystem {

class Health : public Engine::Behaviour {
public:
    /// Listener of a change: new current health, the requested delta, and what caused it (may be null).
    using HealthDelegate = Engine::Delegate<void(std::int32_t currentHealth, std::int32_t delta, Engine::Component* source)>;
    /// Listener of a new maximum.
    using MaxHealthDelegate = Engine::Delegate<void(std::int32_t maxHealth)>;

    /// Current health (set on the template; read-only in play).
    std::int32_t currentHealth = 0;
    /// Whether changes raise a floating number.
    bool shouldDisplayDamageNumbers = true;
    /// Colour of those numbers.
    Engine::Color damageNumberColor = Engine::Color::White();
    /// Units above the object's position at which the number is shown.
    float damageNumberVerticalOffset = 0.0f;

    /// Raised after every accepted change.
    Engine::Event<std::int32_t, std::int32_t, Engine::Component*> HealthChanged;
    /// Raised after the maximum was set.
    Engine::Event<std::int32_t> MaxHealthChanged;

    /// Sets maximum and current health to `maxHealth` and starts accepting changes; ignored when
    /// `maxHealth` is 0 or less.
    void Initialize(std::int32_t maxHealth);
    /// Adds `delta` (clamped to [0, maximum]) and announces it; ignored when `delta` is 0, before
    /// Initialize, or while invulnerable.
    void Change(std::int32_t delta, Engine::Component* source);
    /// The maximum.
    std::int32_t MaxHealth() const { return _maxHealth; }
    /// Sets the maximum, then changes the current health to it (as a change from the health itself),
    /// then raises MaxHealthChanged.
    void SetMaxHealth(std::int32_t maxHealth);
    /// The current health.
    std::int32_t CurrentHealth() const { return currentHealth; }
    /// True while every change is ignored.
    bool IsInvulnerable() const { return _isInvulnerable; }
    /// Makes the health ignore (or accept again) every change.
    void SetIsInvulnerable(bool value) { _isInvulnerable = value; }
    /// True once Initialize accepted a maximum.
    bool IsInitialized() const { return _isInitialized; }
    /// Current health back to the maximum, without any event.
    void Reset() { currentHealth = _maxHealth; }

private:
    bool _isInvulnerable = false;
    bool _isInitialized = false;
    std::int32_t _maxHealth = 0;
};

}  // namespace Orbelle::Dustwain::Gameplay::HealthSystem
