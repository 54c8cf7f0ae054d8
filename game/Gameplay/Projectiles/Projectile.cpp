#include "game/Gameplay/Projectiles/Projectile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Delegate.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/Common/Behaviours/LimitedLifetime.h"
#include "game/Extensions/SceneObjectExtensions.h"
#include "game/Gameplay/Entities/Entity.h"
#include "game/Gameplay/Entities/EntityMovement.h"
#include "game/Gameplay/HealthSystem/Health.h"
#include "game/Gameplay/Vfx/PoolableParticleSystem.h"
#include "packages/object-manager/Runtime/ObjectPool/ObjectPool.h"

namespace Orbelle::Dustwain::Gameplay::Projectiles {

using Kitwork::ObjectManager::ObjectPool;

Projectile* Projectile::Launch(const Engine::ObjectTemplate& projectileTemplate, const glm::vec3& position) {
    Projectile* projectile = nullptr;
    {
        // Inside the batch the creation and enable handlers of a new instance, and the enable
        // handlers of a parked one, wait until it stands at the muzzle.
        Engine::World::Batch batch;
        projectile = ObjectPool::Get<Projectile>(projectileTemplate, nullptr, false);
        if (projectile) projectile->GetTransform().SetPosition(position);
    }
    if (projectile) projectile->ShowEffect(projectile->shotVfxTemplate);
    return projectile;
}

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

void Projectile::Awake() {
    _awoken = true;
    _templateRotation = GetTransform().LocalRotation();
    if (auto* trail = trailRenderer.Get()) _templateTrailEmitting = trail->Emitting();
    std::vector<Engine::Collider2D*> colliders;
    GetSceneObject().GetComponentsInChildren<Engine::Collider2D>(colliders, true);
    for (auto* collider : colliders)
        if (collider->IsEnabled()) _colliders.emplace_back(collider);
    std::vector<Engine::Renderer*> renderers;
    GetSceneObject().GetComponentsInChildren<Engine::Renderer>(renderers, true);
    std::sort(renderers.begin(), renderers.end(), [](const Engine::Renderer* a, const Engine::Renderer* b) { return a->Sequence() < b->Sequence(); });
    for (auto* renderer : renderers) _renderers.emplace_back(renderer);
    // A pooled one shows its muzzle effect through Launch, once it stands at the muzzle.
    if (templateId == 0) ShowEffect(shotVfxTemplate);
}

void Projectile::OnEnable() {
    if (auto* lifetime = limitedLifetime.Get()) lifetime->LifetimeEnded.Add(Engine::MakeDelegate(this, &Projectile::OnLifetimeEnded));
}

void Projectile::OnDisable() {
    if (auto* lifetime = limitedLifetime.Get()) lifetime->LifetimeEnded.Remove(Engine::MakeDelegate(this, &Projectile::OnLifetimeEnded));
}

void Projectile::OnInstantiated() {
    ++_launches;
    _velocity = glm::vec2(0.0f);
    _damage = 0;
    _targetEntityType = Entities::EntityType::None;
    _sourceEntity = nullptr;
    _knockbackSettings = Services::Settings::KnockbackSettings();
    if (!_awoken) return;  // a new instance: its template has just built it
    GetTransform().SetLocalRotation(_templateRotation);
    if (auto* body = projectileBody.Get()) body->SetActive(true);
    for (const auto& handle : _colliders)
        if (auto* collider = handle.Get()) collider->SetEnabled(true);
    if (auto* trail = trailRenderer.Get()) trail->SetEmitting(_templateTrailEmitting);  // enabling it empties it
    if (auto* lifetime = limitedLifetime.Get()) lifetime->SetEnabled(true);
    if (auto* rigidbody = projectileRigidbody2D.Get()) {
        rigidbody->SetVelocity(glm::vec2(0.0f));
        rigidbody->SetAngularVelocity(0.0f);
    }
    // A fresh instance draws over everything made before it; so does this one now.
    for (const auto& handle : _renderers)
        if (auto* renderer = handle.Get()) renderer->RenewSequence();
}

void Projectile::OnTriggerEnter2D(Engine::Collider2D& other) {
    Entities::Entity* entity = nullptr;
    if (!Emberly::Extensions::SceneObjectExtensions::TryGetComponentEverywhere(other.GetSceneObject(), entity)) return;
    // The shooter is skipped even when its own type is among the targets, so a shot starting
    // inside its collider does not hurt it.
    if (entity->IsDead() || !Entities::IsTypeInMask(entity->EntityType(), _targetEntityType) || entity == _sourceEntity.Get()) return;

    // The length check keeps normalize from dividing by zero. Only the direction of flight counts,
    // not its speed: velocity (6, 8) with force 5 pushes by (3, 4).
    if (auto* movement = entity->EntityMovement(); movement && _knockbackSettings.IsValid() && glm::length(_velocity) > 0.0f)
        movement->AddKnockback(glm::normalize(_velocity) * _knockbackSettings.Force(), _knockbackSettings.Duration());
    // The hit may kill and destroy nothing at once (destroys are deferred), so the entity stays valid.
    const bool isConvoy = entity->EntityType() == Entities::EntityType::Convoy;
    // Health takes a signed change, so damage is negated: 25 is passed as -25.
    if (auto* health = entity->Health()) health->Change(-_damage, this);

    if (auto* body = projectileBody.Get()) body->SetActive(false);
    if (auto* trail = trailRenderer.Get()) trail->SetEmitting(false);
    ShowEffect(isConvoy ? convoyHitVfxTemplate : defaultHitVfxTemplate);
}

void Projectile::OnLifetimeEnded() {
    // At the end of the frame, in the order of the shots, as destroyed projectiles left before the
    // pool took them: the physics world sees the same bodies go in the same order, so contacts and
    // seeded runs stay as they were.
    if (templateId != 0)
        ObjectPool::RecycleAtEndOfFrame(this);
    else
        Engine::Destroy(&GetSceneObject());
}

void Projectile::ShowEffect(const Engine::ObjectTemplate* effectTemplate) {
    if (!effectTemplate) return;
    auto* effect = ObjectPool::Get<Vfx::PoolableParticleSystem>(*effectTemplate, nullptr, false);
    if (effect) effect->GetTransform().SetPosition(GetTransform().Position());
}

}  // namespace Orbelle::Dustwain::Gameplay::Projectiles
