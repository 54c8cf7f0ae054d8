#pragma once
// A rider that attacks the convoy. Life: inactive in the level until a level action switches it on
// -> created (settings record by id, health, detector ranges, Moving) -> first frame (takes the
// convoy, counts itself among the level's enemies, spawn effect) -> Moving (rides beside the lead
// wagon) <-> Shooting (stands and fires at the convoy while it stays within the stop range) -> dead
// (stops, colliders off, pays experience and coins, leaves the count; its object stays as a grave).
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/Common/StateMachine/StateMachine.h"
#include "game/Gameplay/Entities/Entity.h"
#include "game/Gameplay/Entities/EntityDetector.h"

namespace Engine {
class ObjectTemplate;
}
namespace Orbelle::Dustwain::Services::Settings {
class EnemySettingsData;
}
namespace Orbelle::Dustwain::Services::Experience {
class ExperienceService;
}
namespace Orbelle::Dustwain::Services::Currency {
class CurrencyService;
}
namespace Orbelle::Dustwain::Gameplay::Level {
class LevelController;
}
namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {
class ConvoyEntity;
}

namespace Orbelle::Dustwain::Gameplay::Entities::Enemies {

/// An enemy's phases.
enum class EnemyStates : std::int32_t { Moving = 0, Shooting = 1 };

class EnemyEntity : public Entity {
public:
    /// Inner detector: the convoy inside it makes the enemy stop and shoot.
    Engine::Ref<Entities::EntityDetector> startShootingEntityDetector;
    /// Outer detector: the enemy keeps shooting while the convoy is inside it.
    Engine::Ref<Entities::EntityDetector> stopShootingEntityDetector;
    /// The enemy's off-screen indicator target, disabled on death (any behaviour; may be absent).
    Engine::Ref<Engine::Behaviour> offscreenTarget;
    /// Effect shown where the enemy becomes active (a PoolableParticleSystem template).
    const Engine::ObjectTemplate* spawnVfxTemplate = nullptr;
    /// Key of the enemy's settings record.
    std::string id;
    /// Raised after each shot; true when it flew to the right.
    Engine::Event<bool> Shot;

    /// Always Enemy.
    Entities::EntityType EntityType() const override { return Entities::EntityType::Enemy; }
    /// The phase.
    EnemyStates CurrentState() const { return _stateMachine.CurrentState(); }
    /// The record, or null when `id` names none.
    const Services::Settings::EnemySettingsData* EnemySettingsData() const { return _enemySettingsData; }
    /// Stops, disables itself and its colliders, pays its rewards, leaves the count.
    void ProcessDeath() override;
    /// Disables every collider in the hierarchy that is active now.
    void DisableColliders();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnMovingUpdate();
    void OnMovingExit();
    void OnShootingEnter();
    void OnShootingUpdate();
    void Shoot();

    Engine::Ref<Level::LevelController> _levelController;
    Services::Experience::ExperienceService* _experienceService = nullptr;
    Services::Currency::CurrencyService* _currencyService = nullptr;
    const Services::Settings::EnemySettingsData* _enemySettingsData = nullptr;
    Engine::ObjectTemplate* _projectileTemplate = nullptr;
    Common::StateMachine::StateMachine<EnemyStates> _stateMachine;
    float _shootingTimer = 0.0f;
    Engine::Ref<Convoy::ConvoyEntity> _convoyEntity;
    bool _counted = false;
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Enemies

namespace Engine {
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Gameplay::Entities::Enemies::EnemyStates> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Gameplay::Entities::Enemies::EnemyStates>>({
        {Orbelle::Dustwain::Gameplay::Entities::Enemies::EnemyStates::Moving, "Moving"},
        {Orbelle::Dustwain::Gameplay::Entities::Enemies::EnemyStates::Shooting, "Shooting"},
    });
}  // namespace Engine
