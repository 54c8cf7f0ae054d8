#pragma once
// One shot. Life: instantiated at the muzzle by its shooter -> created (muzzle effect from the pool)
// -> enabled (lifetime starts) -> initialised (velocity, damage, push, target kinds, shooter) ->
// flies straight at constant speed -> damages and pushes each suitable entity it touches (hiding its
// body and stopping its trail on the first) -> destroyed when its lifetime ends.
//
// It flies by its kinematic body's velocity, so flight follows the physics steps on scaled time and
// stands still at time scale 0. Its trigger sits on the Projectiles layer, which meets only entity
// colliders: detector areas (which belong to their entity's body) never count as hits.
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/ITriggerListener2D.h"
#include "game/Gameplay/Entities/EntityType.h"
#include "game/Services/Settings/KnockbackSettings.h"

namespace Engine {
class Body2D;
class Collider2D;
class ObjectTemplate;
class SceneObject;
class TrailRenderer;
}  // namespace Engine
namespace Orbelle::Common::Behaviours {
class LimitedLifetime;
}
namespace Orbelle::Dustwain::Gameplay::Entities {
class Entity;
}

namespace Orbelle::Dustwain::Gameplay::Projectiles {

class Projectile : public Engine::Behaviour, public Engine::ITriggerListener2D {
public:
    /// The lifetime; when it ends the projectile is destroyed.
    Engine::Ref<Common::Behaviours::LimitedLifetime> limitedLifetime;
    /// The visible body, hidden on a hit.
    Engine::Ref<Engine::SceneObject> projectileBody;
    /// The trail; it stops emitting on a hit.
    Engine::Ref<Engine::TrailRenderer> trailRenderer;
    /// The body that carries the projectile (kinematic).
    Engine::Ref<Engine::Body2D> projectileRigidbody2D;
    /// Muzzle effect (a PoolableParticleSystem template).
    const Engine::ObjectTemplate* shotVfxTemplate = nullptr;
    /// Hit effect on anything but the convoy.
    const Engine::ObjectTemplate* defaultHitVfxTemplate = nullptr;
    /// Hit effect on the convoy.
    const Engine::ObjectTemplate* convoyHitVfxTemplate = nullptr;

    /// Stores the shot's values and turns the projectile's x axis along `velocity` (a velocity of
    /// length 0.00001 or less leaves it unturned).
    void Initialize(glm::vec2 velocity, std::int32_t damage, const Services::Settings::KnockbackSettings& knockbackSettings,
                    Entities::EntityType targetEntityType, Entities::Entity* sourceEntity);

    /// The constant velocity.
    glm::vec2 Velocity() const { return _velocity; }
    /// Health taken from the entity hit.
    std::int32_t Damage() const { return _damage; }

    /// Shows the muzzle effect where the projectile was created.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// The hit test.
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    void OnLifetimeEnded();
    void ShowEffect(const Engine::ObjectTemplate* effectTemplate);
    glm::vec2 _velocity{0.0f};
    std::int32_t _damage = 0;
    Entities::EntityType _targetEntityType = Entities::EntityType::None;
    Engine::Ref<Entities::Entity> _sourceEntity;
    Services::Settings::KnockbackSettings _knockbackSettings;
};

}  // namespace Orbelle::Dustwain::Gameplay::Projectiles
