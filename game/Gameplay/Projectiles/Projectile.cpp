#include "game/Gameplay/Projectiles/Projectile.h"

#include <cmath>

#include "engine/core/Delegate.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/TrailRenderer.h"
#include "game/Common/Behaviours/LimitedLifetime.h"
#include "game/Extensions/SceneObjectExtensions.h"
#include "game/Gameplay/Entities/Entity.h"
#include "game/Gameplay/Entities/EntityMovement.h"
#include "game/Gameplay/HealthSystem/Health.h"
#include "game/Gameplay/Vfx/PoolableParticleSystem.h"
#include "packages/object-manager/Runtime/ObjectPool/ObjectPool.h"

namespace Orbelle::Dustwain::Gameplay::Projectiles {

void Projectile::Initialize(glm::vec2 velocity, std::int32_t damage, const Services::Settings::KnockbackSettings& knockbackSettings,
                            Entities::EntityType targetEntityType, Entities::Entity* sourceEntity) {
    _velocity = velocity;
    // A bullet only hurts: a negative damage would heal, and the hit negates it (INT32_MIN cannot be).
    _damage = damage < 0 ? 0 : damage;
    _knockbackSettings = knockbackSettings;
    _targetEntityType = targetEntityType;
    _sourceEntity = sourceEntity;
    if (glm::length(velocity) > 0.00001f) GetTransform().SetAngle(std::atan2(velocity.y, velocity.x) * 57.29577951308232f);
    if (auto* body = projectileRigidbody2D.Get()) body->SetVelocity(velocity);
}

void Projectile::Awake() { ShowEffect(shotVfxTemplate); }

void Projectile::OnEnable() {
    if (auto* lifetime = limitedLifetime.Get()) lifetime->LifetimeEnded.Add(Engine::MakeDelegate(this, &Projectile::OnLifetimeEnded));
}

void Projectile::OnDisable() {
    if (auto* lifetime = limitedLifetime.Get()) lifetime->LifetimeEnded.Remove(Engine::MakeDelegate(this, &Projectile::OnLifetimeEnded));
}

void Projectile::OnTriggerEnter2D(Engine::Collider2D& other) {
    Entities::Entity* entity = nullptr;
    if (!Emberly::Extensions::SceneObjectExtensions::TryGetComponentEverywhere(other.GetSceneObject(), entity)) return;
    if (entity->IsDead() || !Entities::IsTypeInMask(entity->EntityType(), _targetEntityType) || entity == _sourceEntity.Get()) return;

    if (auto* movement = entity->EntityMovement(); movement && _knockbackSettings.IsValid() && glm::length(_velocity) > 0.0f)
        movement->AddKnockback(glm::normalize(_velocity) * _knockbackSettings.Force(), _knockbackSettings.Duration());
    // The hit may kill and destroy nothing at once (destroys are deferred), so the entity stays valid.
    const bool isConvoy = entity->EntityType() == Entities::EntityType::Convoy;
    if (auto* health = entity->Health()) health->Change(-_damage, this);

    if (auto* body = projectileBody.Get()) body->SetActive(false);
    if (auto* trail = trailRenderer.Get()) trail->SetEmitting(false);
    ShowEffect(isConvoy ? convoyHitVfxTemplate : defaultHitVfxTemplate);
}

void Projectile::OnLifetimeEnded() { Engine::Destroy(&GetSceneObject()); }

void Projectile::ShowEffect(const Engine::ObjectTemplate* effectTemplate) {
    if (!effectTemplate) return;
    auto* effect = Kitwork::ObjectManager::ObjectPool::Get<Vfx::PoolableParticleSystem>(*effectTemplate, nullptr, false);
    if (effect) effect->GetTransform().SetPosition(GetTransform().Position());
}

}  // namespace Orbelle::Dustwain::Gameplay::Projectiles
