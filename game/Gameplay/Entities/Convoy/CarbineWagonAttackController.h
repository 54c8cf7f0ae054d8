#pragma once
// The attack of an armed wagon: while the convoy's detector holds an enemy, it fires one projectile
// at the one nearest to that detector, from its left or right muzzle by the side of the target, then
// waits 1 / (rate + rate stat) seconds, and repeats. Every armed wagon reads the convoy's one detector.
// When enabled it reads the totals of its stats (damage, rate), then follows their changes.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/Common/StateMachine/StateMachine.h"
#include "game/Services/Stats/StatId.h"

namespace Engine {
class ObjectTemplate;
class Transform;
}  // namespace Engine
namespace Orbelle::Dustwain::Services::Settings {
class CarbineWagonSettingsData;
}
namespace Orbelle::Dustwain::Services::Stats {
class StatChangedEvent;
}
namespace Orbelle::Dustwain::Gameplay::Entities {
class Entity;
class EntityDetector;
}

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {

class Wagon;

/// An armed wagon's phases.
enum class CarbineWagonStates : std::int32_t { Idle = 0, Shooting = 1 };

class CarbineWagonAttackController : public Engine::Behaviour {
public:
    /// The wagon; through it the convoy, its detector and its settings.
    Engine::Ref<Convoy::Wagon> wagon;
    /// Muzzle of shots to the right.
    Engine::Ref<Engine::Transform> shootRightTransform;
    /// Muzzle of every other shot.
    Engine::Ref<Engine::Transform> shootLeftTransform;
    /// Raised after each shot; true when it flew to the right.
    Engine::Event<bool> Shot;

    /// Seconds between shots now: 1 / (rate + rate stat); a rate of 0 or less never fires again.
    float GetAttackSpeed() const;
    /// Damage per shot now: base plus the damage stat truncated.
    std::int32_t GetProjectileDamage() const;
    /// Fires one shot at `entity`.
    void Shoot(Entities::Entity& entity);
    /// The phase.
    CarbineWagonStates CurrentState() const { return _stateMachine.CurrentState(); }

    void OnEnable() override;
    void OnDisable() override;
    /// Takes the settings through the wagon's convoy and enters Idle.
    void Start() override;
    void Update() override;

private:
    void OnIdleUpdate();
    void OnShootingEnter();
    void OnShootingUpdate();
    void OnStatChanged(const Services::Stats::StatChangedEvent& e);
    /// Takes `total` as the stat's total when it is one of the wagon's (damage, rate).
    void ApplyStat(Services::Stats::StatId statId, float total);
    Entities::EntityDetector* Detector() const;
    Common::StateMachine::StateMachine<CarbineWagonStates> _stateMachine;
    const Services::Settings::CarbineWagonSettingsData* _carbineWagonSettingsData = nullptr;
    Engine::ObjectTemplate* _projectileTemplate = nullptr;
    float _shootingTimer = 0.0f;
    float _attackSpeedStatValue = 0.0f;
    std::int32_t _damageStatValue = 0;
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Convoy

namespace Engine {
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Gameplay::Entities::Convoy::CarbineWagonStates> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Gameplay::Entities::Convoy::CarbineWagonStates>>({
        {Orbelle::Dustwain::Gameplay::Entities::Convoy::CarbineWagonStates::Idle, "Idle"},
        {Orbelle::Dustwain::Gameplay::Entities::Convoy::CarbineWagonStates::Shooting, "Shooting"},
    });
}  // namespace Engine
