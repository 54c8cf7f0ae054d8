#pragma once
// One shot. Life: taken from the object pool at the muzzle by its shooter (Launch) -> reset to its
// template's state and enabled there (lifetime starts) -> muzzle effect from the pool -> initialised
// (velocity, damage, push, target kinds, shooter) -> flies straight at constant speed -> damages and
// pushes each suitable entity it touches (hiding its body and stopping its trail on the first) ->
// handed back to the pool at the end of the frame in which its lifetime ends (hidden or not), to be
// launched again later. A projectile made outside the pool (instantiated or built by hand) shows its
// muzzle effect when it is created and is destroyed when its lifetime ends.
//
// It flies by its kinematic body's velocity, so flight follows the physics steps on scaled time and
// stands still at time scale 0. Its trigger sits on the Projectiles layer, which meets only entity
// colliders: detector areas (which belong to their entity's body) never count as hits.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/ITriggerListener2D.h"
#include "game/Gameplay/Entities/EntityType.h"
#include "game/Services/Settings/KnockbackSettings.h"
#include "packages/object-manager/Runtime/ObjectPool/PoolableComponent.h"

namespace Engine {
class Body2D;
class Collider2D;
class ObjectTemplate;
class Renderer;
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

class Projectile : public Kitwork::ObjectManager::PoolableComponent, public Engine::ITriggerListener2D {
public:
    /// The lifetime; when it ends the projectile goes back to the pool (or is destroyed).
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

    /// Takes a projectile of `projectileTemplate` from the object pool (a new instance when none is
    /// idle), placed at `position` before any of its components wakes or is enabled, so its body
    /// starts there as a fresh instance's would; then shows the muzzle effect there. The shooter
    /// calls Initialize next. Null (the pool logs why) when the template's root has no Projectile.
    static Projectile* Launch(const Engine::ObjectTemplate& projectileTemplate, const glm::vec3& position);

    /// Stores the shot's values and turns the projectile's x axis along `velocity` (a velocity of
    /// length 0.00001 or less leaves it unturned).
    void Initialize(glm::vec2 velocity, std::int32_t damage, const Services::Settings::KnockbackSettings& knockbackSettings,
                    Entities::EntityType targetEntityType, Entities::Entity* sourceEntity);

    /// The constant velocity.
    glm::vec2 Velocity() const { return _velocity; }
    /// Health taken from the entity hit.
    std::int32_t Damage() const { return _damage; }
    /// Kinds of entity it may hit.
    Entities::EntityType TargetEntityType() const { return _targetEntityType; }
    /// The shooter (null when none was given or it is gone).
    Entities::Entity* SourceEntity() const { return _sourceEntity.Get(); }
    /// Push given to the entity hit.
    const Services::Settings::KnockbackSettings& KnockbackSettings() const { return _knockbackSettings; }
    /// Times the pool has handed this projectile out: tells one flight from the next.
    std::uint32_t Launches() const { return _launches; }

    /// Keeps the template's state to return to on every hand-out; a projectile made outside the pool
    /// shows its muzzle effect here.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Every hand-out: back to the state of a fresh instance of its template (visible, collider and
    /// lifetime enabled, trail emitting and empty, unturned, still, no shot values, drawn over older
    /// renderers).
    void OnInstantiated() override;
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
    std::uint32_t _launches = 0;
    // The template's state, kept when the instance wakes.
    bool _awoken = false;
    glm::quat _templateRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _templateTrailEmitting = true;
    std::vector<Engine::Ref<Engine::Collider2D>> _colliders;  // enabled in the template
    std::vector<Engine::Ref<Engine::Renderer>> _renderers;    // in creation order
};

}  // namespace Orbelle::Dustwain::Gameplay::Projectiles
