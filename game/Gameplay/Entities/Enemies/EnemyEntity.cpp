/*
 * Runs one enemy on a two-state machine tuned by a settings record that Awake looks up once.
 * Update steps the machine: Moving steers towards a point given by the convoy until the start
 * detector lists something, and Shooting fires at the convoy until the stop detector is found
 * empty. The state update callbacks read the record unchecked, relying on Update's early return
 * when it is null. ProcessDeath ends the cycle, pays out from the same record and takes back the
 * count made in Start.
 */
#include "game/Audio/GameSounds.h"
#include "game/Gameplay/Entities/Enemies/EnemyEntity.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Time.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Gameplay/Projectiles/Projectile.h"
#include "game/Gameplay/Vfx/PoolableParticleSystem.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"
#include "game/Services/Settings/GameSettingsService.h"
#include "packages/object-manager/Runtime/ObjectPool/ObjectPool.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Enemies {

using Callback = Common::StateMachine::StateMachine<EnemyStates>::Callback;

void EnemyEntity::Awake() {
    _levelController = Common::ServiceLocator::Get<Level::LevelController>();
    _experienceService = Common::ServiceLocator::Get<Services::Experience::ExperienceService>();
    _currencyService = Common::ServiceLocator::Get<Services::Currency::CurrencyService>();
    auto* settings = Common::ServiceLocator::Get<Services::Settings::GameSettingsService>();
    if (!settings || !settings->GameSettings().EnemySettings().TryGetEnemySettingsData(id, _enemySettingsData)) {
        // Cannot be set up: it stays where it is, harmless, and says why.
        _enemySettingsData = nullptr;
        Engine::Log::Error("EnemyEntity '" + Name() + "': no enemy settings record with id '" + id + "'");
    }
    if (_enemySettingsData) {
        // A record health of 0 or less leaves Health uninitialized, and in that state it ignores
        // every change, so damage cannot kill this enemy.
        if (_enemySettingsData->Health() > 0)
            if (auto* h = Health()) h->Initialize(_enemySettingsData->Health());
        if (auto* d = startShootingEntityDetector.Get()) d->SetRadius(_enemySettingsData->StartAttackRange());
        if (auto* d = stopShootingEntityDetector.Get()) d->SetRadius(_enemySettingsData->StopAttackRange());
        _projectileTemplate = _enemySettingsData->ProjectileSettingsData().ProjectileTemplate();
    }
    _stateMachine.AddState(EnemyStates::Moving, nullptr, Callback(this, &EnemyEntity::OnMovingUpdate), Callback(this, &EnemyEntity::OnMovingExit));
    _stateMachine.AddState(EnemyStates::Shooting, Callback(this, &EnemyEntity::OnShootingEnter), Callback(this, &EnemyEntity::OnShootingUpdate));
    _stateMachine.SetCurrentState(EnemyStates::Moving);
}

void EnemyEntity::Start() {
    if (auto* level = _levelController.Get()) {
        _convoyEntity = level->ConvoyEntity();
        level->IncreaseEnemyCount();
        _counted = true;
    }
    if (spawnVfxTemplate) {
        auto* effect = Kitwork::ObjectManager::ObjectPool::Get<Vfx::PoolableParticleSystem>(*spawnVfxTemplate, nullptr, false);
        if (effect) effect->GetTransform().SetPosition(GetTransform().Position());
    }
}

void EnemyEntity::Update() {
    if (!_enemySettingsData) return;
    _stateMachine.Update();
}

void EnemyEntity::OnMovingUpdate() {
    auto* start = startShootingEntityDetector.Get();
    if (start && start->EntityCount() > 0) {
        _stateMachine.SetCurrentState(EnemyStates::Shooting);
        // Without this return the steering below would write a new velocity after OnMovingExit had
        // cleared it, and the enemy would drift while shooting.
        return;
    }
    auto* convoy = _convoyEntity.Get();
    auto* movement = EntityMovement();
    if (!convoy || !movement) return;
    const glm::vec3 at = GetTransform().Position();
    const glm::vec2 d = convoy->GetEnemyTargetPosition({at.x, at.y}) - glm::vec2(at.x, at.y);
    const float length = glm::length(d);
    // An offset of (3, 4) has length 5, so at speed 10 the velocity is (6, 8). Almost on the
    // target the division is skipped and the wanted velocity is zero.
    movement->SetVelocity(length > 0.00001f ? d / length * _enemySettingsData->Speed() : glm::vec2(0.0f));
}

void EnemyEntity::OnMovingExit() {
    if (auto* movement = EntityMovement()) movement->SetVelocity(glm::vec2(0.0f));
}

// The first shot comes at once on entering; since Shoot clears the timer, the next one waits a
// full interval.
void EnemyEntity::OnShootingEnter() { Shoot(); }

void EnemyEntity::OnShootingUpdate() {
    _shootingTimer += Engine::Time::DeltaTime();
    const float rate = _enemySettingsData->AttackSpeed();
    // A rate of 0 or less never fires again; the enemy then waits in place like a lookout.
    if (rate <= 0.0f || _shootingTimer < 1.0f / rate) return;
    // The range is checked only when a shot is due: at a rate of 0.5 the enemy may stand for about
    // 2 seconds after the convoy has left. A missing detector also sends it back to Moving.
    auto* stop = stopShootingEntityDetector.Get();
    if (stop && stop->EntityCount() > 0) Shoot();
    else _stateMachine.SetCurrentState(EnemyStates::Moving);
}

void EnemyEntity::Shoot() {
    // Cleared before the early return, so an enemy with nothing to fire also waits a full interval
    // before trying again.
    _shootingTimer = 0.0f;
    auto* convoy = _convoyEntity.Get();
    if (!convoy || !_projectileTemplate) return;
    const glm::vec3 from = GetTransform().Position();
    const glm::vec3 d = convoy->GetTransform().Position() - from;
    const float length = glm::length(d);
    const glm::vec3 direction = length > 0.00001f ? d / length : glm::vec3(0.0f);
    const auto& projectileSettings = _enemySettingsData->ProjectileSettingsData();
    const glm::vec2 velocity = glm::vec2(direction) * projectileSettings.Speed();
    if (auto* projectile = Projectiles::Projectile::Launch(*_projectileTemplate, from))
        projectile->Initialize(velocity, projectileSettings.Damage(), projectileSettings.KnockbackSettings(), Entities::EntityType::Convoy, this);
    Audio::GameSounds::Play(Audio::SoundId::Shot);
    // A shot with no sideways part, straight up or down, reports false and so counts as left.
    Shot.Invoke(velocity.x > 0.0f);
}

void EnemyEntity::DisableColliders() {
    std::vector<Engine::Collider2D*> colliders;
    GetSceneObject().GetComponentsInChildren<Engine::Collider2D>(colliders, false);
    for (auto* collider : colliders)
        if (collider->IsActiveAndEnabled()) collider->SetEnabled(false);
}

void EnemyEntity::ProcessDeath() {
    // Runs first, so Died listeners are called while the enemy is still in the level's count and
    // its rewards are not yet paid.
    Entity::ProcessDeath();
    // Clears the knockback as well; a zero wanted velocity alone would let a running push carry
    // the body on.
    if (auto* movement = EntityMovement()) movement->ResetVelocities();
    SetEnabled(false);
    DisableColliders();
    if (auto* target = offscreenTarget.Get()) target->SetEnabled(false);
    if (_enemySettingsData) {
        if (_experienceService) _experienceService->ChangeXp(_enemySettingsData->Xp());
        if (_currencyService) _currencyService->ChangeCurrencyAmount(Services::Currency::Currency::Coins, _enemySettingsData->CoinsReward());
    }
    // Only an enemy that was counted in leaves the count.
    if (auto* level = _levelController.Get(); level && _counted) level->DecreaseEnemyCount();
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Enemies
