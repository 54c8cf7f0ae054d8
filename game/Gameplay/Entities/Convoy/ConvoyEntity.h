#pragma once
// The convoy: the entity of the whole column of wagons. Its phases, in order:
//   created      takes its settings, registers with the level, initializes its health, sets its
//                detector's range, enters Idle and remembers where it starts;
//   first frame  initializes every wagon and lays the column out (dust behind the tail only);
//   Idle         stands for timeToMove seconds of scaled time;
//   Moving       speeds up (or slows down) towards the maximum at `acceleration`, rolls along its own
//                up axis and sways its wagons; skills change the maximum, wagon perks add wagons;
//   the end      once: reaching the finish pays the reward and asks for the win popup (and disables
//                the convoy, so it can no longer die), or health 0 asks for the lose popup (and a
//                dead convoy no longer wins, even on the finish line).
// It moves by its transform, not through an EntityMovement.
#include <cstdint>
#include <vector>
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "game/Common/StateMachine/StateMachine.h"
#include "game/Gameplay/Entities/Convoy/WagonType.h"
#include "game/Gameplay/Entities/Entity.h"
#include "game/Gameplay/Entities/EntityDetector.h"

namespace Engine {
class ObjectTemplate;
class Transform;
}  // namespace Engine
namespace Orbelle::Dustwain::Services::Settings {
class ConvoySettingsData;
class GameSettings;
}  // namespace Orbelle::Dustwain::Services::Settings
namespace Orbelle::Dustwain::Services::Perks {
class PerkAppliedEvent;
}
namespace Orbelle::Dustwain::Gameplay::Skills {
class SkillActiveStateChangedEvent;
}


namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {

class Wagon;

class ConvoyEntity : public Entity {
public:
    /// The armed wagons' shared target detector.
    Engine::Ref<Entities::EntityDetector> entityDetector;
    /// Parent of the wagons added during the run.
    Engine::Ref<Engine::Transform> wagonContainer;
    /// What the goods-wagon perk adds (templates live for the process).
    const Engine::ObjectTemplate* goodsWagonTemplate = nullptr;
    /// What the carbine-wagon perk adds.
    const Engine::ObjectTemplate* carbineWagonTemplate = nullptr;
    /// The finish line; only its vertical position matters.
    Engine::Ref<Engine::Transform> convoyWinPositionTransform;
    /// Gap between consecutive wagons, units.
    float spaceBetweenWagons = 0.5f;
    /// How far beside the lead wagon enemies aim to ride, units.
    float enemyHorizontalOffset = 2.0f;
    /// Rate of the sway phase per second of movement.
    float waveSpeed = 0.25f;
    /// Largest sideways displacement of a wagon, units.
    float waveAmplitude = 0.2f;
    /// Phase lag of each wagon behind the one in front.
    float waveDelayBetweenWagons = 0.5f;
    /// The column, lead wagon first.
    std::vector<Engine::Ref<Wagon>> wagons;

    /// Always Convoy.
    Entities::EntityType EntityType() const override { return Entities::EntityType::Convoy; }
    /// The convoy's settings (valid once created with a GameSettingsService registered).
    const Services::Settings::ConvoySettingsData* ConvoySettingsData() const { return _convoySettingsData; }
    /// The detector, or null.
    Entities::EntityDetector* EntityDetector() const { return entityDetector.Get(); }
    /// The phase.
    ConvoyStates CurrentState() const { return _stateMachine.CurrentState(); }
    /// Speed now, units/s.
    float CurrentSpeed() const { return _currentSpeed; }
    /// Speed over the base maximum: 0 while idle, above 1 while accelerated.
    float NormalizedSpeed() const;
    /// The maximum now: the base, times each active speed skill's multiplier.
    float MaxSpeed() const;
    /// How far from the start to the finish, in [0, 1].
    float GetProgress() const;
    /// Game seconds since the convoy started (scaled time: pauses do not count).
    float RunSeconds() const;
    /// The point an enemy at `enemyPosition` rides towards: beside the lead wagon, on its side.
    glm::vec2 GetEnemyTargetPosition(glm::vec2 enemyPosition) const;
    /// True when any wagon is a carbine wagon.
    bool HasCarbineWagon() const;
    /// The base reward plus the goods wagons' share.
    std::int64_t GetCoinsReward() const;
    /// Adds an instance of `wagonTemplate` at the tail.
    void AddWagon(const Engine::ObjectTemplate& wagonTemplate);
    /// Lays the column out: each wagon half its length plus a gap behind the one before.
    void LayOutWagons();
    /// Dies, then asks for the lose popup.
    void ProcessDeath() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void OnIdleEnter();
    void OnIdleUpdate();
    void OnMovingUpdate();
    void OnSkillActiveStateChanged(const Skills::SkillActiveStateChangedEvent& e);
    void OnPerkApplied(const Services::Perks::PerkAppliedEvent& e);
    void KeepDustBehindTailOnly();

    const Services::Settings::ConvoySettingsData* _convoySettingsData = nullptr;
    const Services::Settings::GameSettings* _gameSettings = nullptr;
    Common::StateMachine::StateMachine<ConvoyStates> _stateMachine;
    float _idleTimer = 0.0f;
    float _currentSpeed = 0.0f;
    bool _isSlowdownActive = false;
    bool _isAccelerateActive = false;
    float _startPosition = 0.0f;
    float _moveTime = 0.0f;
    double _runStartSeconds = 0.0;  // scaled time at Start
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Convoy
