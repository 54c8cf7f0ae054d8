/*
 * Fires an armed wagon's shots in a loop: Idle polls the convoy's detector, entering Shooting
 * sends off one projectile, and Shooting's update counts frame time until the interval has passed
 * and returns to Idle. Start fetches the settings and projectile template through the wagon's
 * convoy, and without settings Update never steps the loop. Stat totals are read on enable and
 * then follow events, both through ApplyStat. The damage and interval getters add those totals to
 * the base values at each call, so a rate change also alters a wait already running.
 */
#include "game/Audio/GameSounds.h"
#include "engine/core/SaturatingMath.h"
#include "game/Gameplay/Entities/Convoy/CarbineWagonAttackController.h"

#include <cmath>
#include <limits>
#include <glm/geometric.hpp>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Convoy/Wagon.h"
#include "game/Gameplay/Entities/EntityDetector.h"
#include "game/Gameplay/Projectiles/Projectile.h"
#include "game/Services/Settings/ConvoySettingsData.h"
#include "game/Common/ServiceLocator.h"
#include "game/Services/Stats/StatChangedEvent.h"
#include "game/Services/Stats/StatsService.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {

using Callback = Common::StateMachine::StateMachine<CarbineWagonStates>::Callback;

void CarbineWagonAttackController::OnEnable() {
    // The totals as they stand now (a wagon added by a perk after carbine perks), then their changes.
    if (const auto* stats = Common::ServiceLocator::Get<Services::Stats::StatsService>()) {
        using Services::Stats::StatId;
        // ApplyStat overwrites its field, so reading the totals again on a later enable does not
        // count a bonus twice.
        for (StatId id : {StatId::CarbineWagonDamage, StatId::CarbineWagonAttackSpeed}) ApplyStat(id, stats->GetStatValue(id));
    }
    Relaywork::EventManager::Instance().AddListener<Services::Stats::StatChangedEvent>(
        Engine::MakeDelegate(this, &CarbineWagonAttackController::OnStatChanged));
}

void CarbineWagonAttackController::OnDisable() {
    Relaywork::EventManager::Instance().RemoveListener<Services::Stats::StatChangedEvent>(
        Engine::MakeDelegate(this, &CarbineWagonAttackController::OnStatChanged));
}

void CarbineWagonAttackController::Start() {
    auto* owner = wagon.Get();
    auto* convoy = owner ? owner->ConvoyEntity() : nullptr;
    if (convoy && convoy->ConvoySettingsData()) {
        // ConvoyEntity fills in its settings in Awake, so this lookup works only once that has
        // run.
        _carbineWagonSettingsData = &convoy->ConvoySettingsData()->CarbineWagonSettingsData();
        _projectileTemplate = _carbineWagonSettingsData->ProjectileSettingsData().ProjectileTemplate();
    } else {
        Engine::Log::Error("CarbineWagonAttackController on '" + Name() + "': the wagon has no convoy with settings; it will not shoot");
    }
    _stateMachine.AddState(CarbineWagonStates::Idle, nullptr, Callback(this, &CarbineWagonAttackController::OnIdleUpdate));
    // The shot belongs to the enter callback, so each further shot needs a fresh entry into
    // Shooting by way of Idle.
    _stateMachine.AddState(CarbineWagonStates::Shooting, Callback(this, &CarbineWagonAttackController::OnShootingEnter),
                           Callback(this, &CarbineWagonAttackController::OnShootingUpdate));
    _stateMachine.SetCurrentState(CarbineWagonStates::Idle);
}

void CarbineWagonAttackController::Update() {
    if (_carbineWagonSettingsData) _stateMachine.Update();
}

Entities::EntityDetector* CarbineWagonAttackController::Detector() const {
    auto* owner = wagon.Get();
    auto* convoy = owner ? owner->ConvoyEntity() : nullptr;
    return convoy ? convoy->EntityDetector() : nullptr;
}

// The interval in seconds: a base of 1.5 and a stat of 0.5 make 2 shots per second, so 0.5. With
// infinity the test in OnShootingUpdate stays false until a stat change makes the rate positive.
float CarbineWagonAttackController::GetAttackSpeed() const {
    const float rate = (_carbineWagonSettingsData ? _carbineWagonSettingsData->AttackSpeed() : 0.0f) + _attackSpeedStatValue;
    // A rate of 0 or less means no further shot rather than a division by zero.
    return rate > 0.0f ? 1.0f / rate : std::numeric_limits<float>::infinity();
}

std::int32_t CarbineWagonAttackController::GetProjectileDamage() const {
    // A sum beyond the int32 range stays at the limit instead of wrapping to the opposite sign.
    return Engine::SaturatingAdd(_carbineWagonSettingsData ? _carbineWagonSettingsData->ProjectileSettingsData().Damage() : 0, _damageStatValue);
}

void CarbineWagonAttackController::OnIdleUpdate() {
    auto* detector = Detector();
    if (detector && detector->EntityCount() > 0) _stateMachine.SetCurrentState(CarbineWagonStates::Shooting);
}

// Asks the detector again, as Idle only looked at the count. With no target it goes back to Idle
// at once rather than waiting out an interval without a shot.
void CarbineWagonAttackController::OnShootingEnter() {
    Entities::Entity* target = nullptr;
    auto* detector = Detector();
    if (detector && detector->TryGetClosestEntity(target)) Shoot(*target);
    else _stateMachine.SetCurrentState(CarbineWagonStates::Idle);
}

void CarbineWagonAttackController::OnShootingUpdate() {
    _shootingTimer += Engine::Time::DeltaTime();
    if (_shootingTimer >= GetAttackSpeed()) _stateMachine.SetCurrentState(CarbineWagonStates::Idle);
}

// Needs the settings from Start, which it dereferences unchecked; the guard in Update ensures them
// for shots made by the loop.
void CarbineWagonAttackController::Shoot(Entities::Entity& entity) {
    _shootingTimer = 0.0f;
    const glm::vec3 from = GetTransform().Position();
    const glm::vec3 d = entity.GetTransform().Position() - from;
    const float length = glm::length(d);
    // A target at the wagon's own position gives a zero direction instead of a division by zero.
    // Otherwise d = (3, 4, 0) has length 5 and direction (0.6, 0.8, 0); at speed 10 the velocity
    // is (6, 8), a shot to the right.
    const glm::vec3 direction = length > 0.00001f ? d / length : glm::vec3(0.0f);
    const auto& projectileSettings = _carbineWagonSettingsData->ProjectileSettingsData();
    const glm::vec2 velocity = glm::vec2(direction) * projectileSettings.Speed();
    const bool isShootingRight = velocity.x > 0.0f;
    const Engine::Transform* muzzle = isShootingRight ? shootRightTransform.Get() : shootLeftTransform.Get();
    if (!muzzle) muzzle = &GetTransform();
    if (_projectileTemplate) {
        auto* owner = wagon.Get();
        if (auto* projectile = Projectiles::Projectile::Launch(*_projectileTemplate, muzzle->Position()))
            projectile->Initialize(velocity, GetProjectileDamage(), projectileSettings.KnockbackSettings(), Entities::EntityType::Enemy,
                                   owner ? owner->ConvoyEntity() : nullptr);
    }
    // Sound and event follow even when no projectile was launched; the wagon's visuals animate
    // from Shot.
    Audio::GameSounds::Play(Audio::SoundId::Shot);
    Shot.Invoke(isShootingRight);
}

void CarbineWagonAttackController::OnStatChanged(const Services::Stats::StatChangedEvent& e) { ApplyStat(e.StatId(), e.StatValue()); }

void CarbineWagonAttackController::ApplyStat(Services::Stats::StatId statId, float total) {
    using Services::Stats::StatId;
    // Truncation is towards zero, so 2.9 counts as 2 and -2.9 as -2. Other stats fall through and
    // change nothing.
    if (statId == StatId::CarbineWagonDamage) _damageStatValue = Engine::SaturatingInt32(std::trunc(total));
    else if (statId == StatId::CarbineWagonAttackSpeed) _attackSpeedStatValue = total;
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Convoy
