#pragma once
// The base of every actor that can be hit: ties its Health to its movement and announces its death
// once. Lifecycle: enabled -> listens to its health; the first report of health 0 or less calls
// ProcessDeath (IsDead, then Died); disabled -> stops listening.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/Gameplay/Entities/EntityMovement.h"
#include "game/Gameplay/Entities/EntityType.h"
#include "game/Gameplay/HealthSystem/Health.h"

namespace Orbelle::Dustwain::Gameplay::Entities {

class Entity : public Engine::Behaviour {
public:
    /// The actor's health (set on the template).
    Engine::Ref<HealthSystem::Health> health;
    /// The actor's movement (set on the template; may be absent).
    Engine::Ref<Entities::EntityMovement> entityMovement;
    /// Raised once, with the entity, when it dies.
    Engine::Event<Entity&> Died;

    /// The health, or null.
    HealthSystem::Health* Health() const { return health.Get(); }
    /// The movement, or null when the actor does not move by physics.
    Entities::EntityMovement* EntityMovement() const { return entityMovement.Get(); }
    /// True from death on; never false again.
    bool IsDead() const { return _isDead; }
    /// The actor's one kind.
    virtual Entities::EntityType EntityType() const = 0;

    /// Starts listening to the health.
    void OnEnable() override;
    /// Stops listening to the health.
    void OnDisable() override;
    /// Marks the entity dead and raises Died; overrides do this base work first.
    virtual void ProcessDeath();

private:
    void OnHealthChanged(std::int32_t currentHealth, std::int32_t delta, Engine::Component* source);
    bool _isDead = false;
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities
