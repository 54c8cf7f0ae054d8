/*
 * Runs a two-state loop that turns a detected target into a volley and then a wait. Idle polls the
 * detector and moves to Shooting, whose entry fires at once and whose update counts the interval
 * before going back to Idle. Stat totals arrive through ApplyStat, both on enabling and from
 * events; damage and projectile count are kept for the next volley, while range goes straight to
 * the detector's radius.
 */
#include "game/Audio/GameSounds.h"
#include "engine/core/SaturatingMath.h"
#include "game/Gameplay/Entities/Cowboy/CowboyAttackController.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Camera/CameraShakeEvent.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/Entities/EntityDetector.h"
#include "game/Gameplay/Projectiles/Projectile.h"
#include "game/Services/Settings/GameSettingsService.h"
#include "game/Services/Stats/StatChangedEvent.h"
#include "game/Services/Stats/StatsService.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {

using Callback = Common::StateMachine::StateMachine<AttackStates>::Callback;

void CowboyAttackController::Awake() {
    if (auto* service = Common::ServiceLocator::Get<Services::Settings::GameSettingsService>()) {
        _gameSettings = &service->GameSettings();
        _projectileTemplate = _gameSettings->CowboySettingsData().ProjectileSettingsData().ProjectileTemplate();
        if (auto* detector = entityDetector.Get()) detector->SetRadius(_gameSettings->CowboySettingsData().AttackRange());
    } else {
        Engine::Log::Error("CowboyAttackController: no GameSettingsService is registered; the cowboy cannot shoot");
    }
    // Idle has no entry callback; its work is the polling in OnIdleUpdate, so a volley starts from
    // an update and not from this set-up.
    _stateMachine.AddState(AttackStates::Idle, nullptr, Callback(this, &CowboyAttackController::OnIdleUpdate));
    _stateMachine.AddState(AttackStates::Shooting, Callback(this, &CowboyAttackController::OnShootingEnter),
                           Callback(this, &CowboyAttackController::OnShootingUpdate));
    _stateMachine.SetCurrentState(AttackStates::Idle);
}

void CowboyAttackController::OnEnable() {
    // The totals as they stand now (perks taken before this attack existed), then their changes.
    if (const auto* stats = Common::ServiceLocator::Get<Services::Stats::StatsService>()) {
        using Services::Stats::StatId;
        // Takes the same path as later events. Totals replace the previous value instead of adding
        // to it, so enabling again does not count a perk twice.
        for (StatId id : {StatId::CowboyDamage, StatId::CowboyProjectiles, StatId::CowboyAttackRange}) ApplyStat(id, stats->GetStatValue(id));
    }
    Relaywork::EventManager::Instance().AddListener<Services::Stats::StatChangedEvent>(
        Engine::MakeDelegate(this, &CowboyAttackController::OnStatChanged));
}

void CowboyAttackController::OnDisable() {
    Relaywork::EventManager::Instance().RemoveListener<Services::Stats::StatChangedEvent>(
        Engine::MakeDelegate(this, &CowboyAttackController::OnStatChanged));
}

void CowboyAttackController::Update() {
    // Without settings the machine is not stepped, which lets the state callbacks read
    // _gameSettings without a check.
    if (_gameSettings) _stateMachine.Update();
}

// The result is a time, not a rate: an interval of 0.6 with a frenzy multiplier of 0.5 gives 0.3,
// so a smaller multiplier fires faster. Settings must be present.
float CowboyAttackController::GetAttackSpeed() const {
    float interval = _gameSettings->CowboySettingsData().AttackSpeed();
    const auto* cowboy = cowboyEntity.Get();
    if (cowboy && cowboy->IsFrenzyActive()) interval *= _gameSettings->SkillSettings().FrenzySkillSettingsData().CowboyAttackSpeedMultiplier();
    return interval;
}

std::int32_t CowboyAttackController::GetProjectileDamage() const {
    // Floor rounds towards minus infinity: with a base of 10, a stat of 2.7 gives 12 and a stat of
    // -0.5 gives 9.
    return Engine::SaturatingAdd(_gameSettings->CowboySettingsData().ProjectileSettingsData().Damage(),
                                 Engine::SaturatingInt32(std::floor(_cowboyDamageStatValue)));
}

void CowboyAttackController::OnIdleUpdate() {
    auto* detector = entityDetector.Get();
    if (detector && detector->EntityCount() > 0) _stateMachine.SetCurrentState(AttackStates::Shooting);
}

void CowboyAttackController::OnShootingEnter() {
    Entities::Entity* target = nullptr;
    auto* detector = entityDetector.Get();
    // The target is chosen only now, at the moment of firing; if the detector yields none, the
    // state returns to Idle without a shot.
    if (detector && detector->TryGetClosestEntity(target)) Shoot(*target);
    else _stateMachine.SetCurrentState(AttackStates::Idle);
}

void CowboyAttackController::OnShootingUpdate() {
    _shootingTimer += Engine::Time::DeltaTime();
    // Time past the interval is dropped because Shoot restarts the timer from zero. With an
    // interval of 0.5 and frames of 0.2, the wait ends on the third frame, at 0.6.
    if (_shootingTimer >= GetAttackSpeed()) _stateMachine.SetCurrentState(AttackStates::Idle);
}

void CowboyAttackController::Shoot(Entities::Entity& entity) {
    _shootingTimer = 0.0f;
    const Engine::Transform* spawn = projectileSpawnPositionTransform ? projectileSpawnPositionTransform.Get() : &GetTransform();
    const glm::vec2 s(spawn->Position());
    const glm::vec2 d = glm::vec2(entity.GetTransform().Position()) - s;
    const float length = glm::length(d);
    // A target practically on top of the gun has no usable direction; zero avoids dividing by a
    // vanishing length.
    const glm::vec2 direction = length > 0.00001f ? d / length : glm::vec2(0.0f);
    const auto& projectileSettings = _gameSettings->CowboySettingsData().ProjectileSettingsData();
    const glm::vec2 velocity = direction * projectileSettings.Speed();
    const float speed = glm::length(velocity);
    const glm::vec2 unit = speed > 0.0f ? velocity / speed : glm::vec2(0.0f);
    // A quarter turn to the left of the flight: flying along (1, 0) gives a side of (0, 1).
    const glm::vec2 side(-unit.y, unit.x);
    // The stat counts extra projectiles, so the inclusive loop below launches n + 1 and a stat of
    // 0 still fires one.
    const std::int32_t n = _cowboyProjectilesStatValue;
    if (_projectileTemplate) {
        for (std::int32_t i = 0; i <= n; ++i) {
            // Starts half the row's width to the left and steps right: with n = 2 and a spacing of
            // 1 the offsets are +1, 0 and -1; with n = 1 they are +0.5 and -0.5.
            const glm::vec2 at = s + side * (spaceBetweenProjectiles * static_cast<float>(n) * 0.5f) - side * (spaceBetweenProjectiles * static_cast<float>(i));
            if (auto* projectile = Projectiles::Projectile::Launch(*_projectileTemplate, {at.x, at.y, 0.0f}))
                projectile->Initialize(velocity, GetProjectileDamage(), projectileSettings.KnockbackSettings(), Entities::EntityType::Enemy,
                                       cowboyEntity.Get());
        }
    }
    // The shake, the sound and Shot come once per volley, however many projectiles it holds.
    Relaywork::EventManager::Instance().Raise(Camera::CameraShakeEvent(shotCameraShakeSettings));
    Audio::GameSounds::Play(Audio::SoundId::Shot);
    Shot.Invoke();
}

void CowboyAttackController::OnStatChanged(const Services::Stats::StatChangedEvent& e) { ApplyStat(e.StatId(), e.StatValue()); }

void CowboyAttackController::ApplyStat(Services::Stats::StatId statId, float total) {
    using Services::Stats::StatId;
    switch (statId) {
        case StatId::CowboyProjectiles: _cowboyProjectilesStatValue = Engine::SaturatingInt32(std::trunc(total)); break;
        case StatId::CowboyAttackRange:
            // Computed from the base range each time, so changes do not pile up: a base of 5 with
            // a total of 2 gives 7, and a later total of 3 gives 8.
            if (auto* detector = entityDetector.Get(); detector && _gameSettings)
                detector->SetRadius(_gameSettings->CowboySettingsData().AttackRange() + total);
            break;
        case StatId::CowboyDamage: _cowboyDamageStatValue = total; break;
        default: break;
    }
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy
