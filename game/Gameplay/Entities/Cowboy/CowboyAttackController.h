#pragma once
// The cowboy's automatic attack: while an enemy is inside his detector he fires a volley at the
// nearest one (a row of parallel projectiles across the line of fire, centred on the gun), shakes the
// camera, waits out his attack interval, and repeats. When enabled it reads the totals of its stats
// (damage, projectiles, range), then follows their changes.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/Common/StateMachine/StateMachine.h"
#include "game/Services/Settings/CameraShakeSettings.h"
#include "game/Services/Stats/StatId.h"

namespace Engine {
class ObjectTemplate;
class Transform;
}  // namespace Engine
namespace Orbelle::Dustwain::Services::Settings {
class GameSettings;
}
namespace Orbelle::Dustwain::Services::Stats {
class StatChangedEvent;
}
namespace Orbelle::Dustwain::Gameplay::Entities {
class Entity;
class EntityDetector;
}  // namespace Orbelle::Dustwain::Gameplay::Entities

namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {

class CowboyEntity;

/// The attack's phases.
enum class AttackStates : std::int32_t { Idle = 0, Shooting = 1 };

class CowboyAttackController : public Engine::Behaviour {
public:
    /// The shooter.
    Engine::Ref<Cowboy::CowboyEntity> cowboyEntity;
    /// The cowboy's detector (kinds: Enemy).
    Engine::Ref<Entities::EntityDetector> entityDetector;
    /// Distance between neighbouring projectiles of one volley, units.
    float spaceBetweenProjectiles = 1.0f;
    /// Where projectiles start (the gun).
    Engine::Ref<Engine::Transform> projectileSpawnPositionTransform;
    /// The shake raised with each volley.
    Services::Settings::CameraShakeSettings shotCameraShakeSettings;
    /// Raised after each volley.
    Engine::Event<> Shot;

    /// Seconds between volleys now (the frenzy multiplier scales the interval).
    float GetAttackSpeed() const;
    /// Damage per projectile now: base plus the damage stat rounded down.
    std::int32_t GetProjectileDamage() const;
    /// Fires one volley at `entity`.
    void Shoot(Entities::Entity& entity);
    /// The phase.
    AttackStates CurrentState() const { return _stateMachine.CurrentState(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnIdleUpdate();
    void OnShootingEnter();
    void OnShootingUpdate();
    void OnStatChanged(const Services::Stats::StatChangedEvent& e);
    /// Takes `total` as the stat's total when it is one of the attack's (damage, projectiles, range).
    void ApplyStat(Services::Stats::StatId statId, float total);
    const Services::Settings::GameSettings* _gameSettings = nullptr;
    Engine::ObjectTemplate* _projectileTemplate = nullptr;
    Common::StateMachine::StateMachine<AttackStates> _stateMachine;
    float _shootingTimer = 0.0f;
    float _cowboyDamageStatValue = 0.0f;
    std::int32_t _cowboyProjectilesStatValue = 0;
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy

namespace Engine {
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Gameplay::Entities::Cowboy::AttackStates> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Gameplay::Entities::Cowboy::AttackStates>>({
        {Orbelle::Dustwain::Gameplay::Entities::Cowboy::AttackStates::Idle, "Idle"},
        {Orbelle::Dustwain::Gameplay::Entities::Cowboy::AttackStates::Shooting, "Shooting"},
    });
}  // namespace Engine
