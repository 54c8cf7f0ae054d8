#pragma once
// The per-level registry: the convoy, the cowboy and the camera store themselves here, and displays
// read the level's two observable facts, the living-enemy count and whether a hazard is active. It
// registers itself in the service registry when created (before the other components of the scene,
// execution order -1) and removes itself when destroyed.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/Common/BindableProperties/BindableProperty.h"

namespace Orbelle::Dustwain::Gameplay::Skills {
class SkillController;
}
namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {
class ConvoyEntity;
}
namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {
class CowboyEntity;
}
namespace Orbelle::Dustwain::Gameplay::Camera {
class LevelCamera;
}

namespace Orbelle::Dustwain::Gameplay::Level {

class LevelController : public Engine::Behaviour {
public:
    /// Created before the scene's other components.
    static constexpr int kExecutionOrder = -1;

    /// The level's skills (set in the scene).
    Engine::Ref<Skills::SkillController> skillController;

    /// The level's skills, or null.
    Skills::SkillController* SkillController() const;
    /// The convoy, or null before it registered.
    Entities::Convoy::ConvoyEntity* ConvoyEntity() const;
    /// Stores the convoy.
    void SetConvoyEntity(Entities::Convoy::ConvoyEntity* convoy);
    /// The cowboy, or null before he registered.
    Entities::Cowboy::CowboyEntity* CowboyEntity() const;
    /// Stores the cowboy.
    void SetCowboyEntity(Entities::Cowboy::CowboyEntity* cowboy);
    /// The camera, or null before it registered.
    Camera::LevelCamera* LevelCamera() const;
    /// Stores the camera.
    void SetLevelCamera(Camera::LevelCamera* camera);
    /// Same as SetConvoyEntity.
    void RegisterConvoy(Entities::Convoy::ConvoyEntity* convoy) { SetConvoyEntity(convoy); }
    /// Same as SetCowboyEntity.
    void RegisterCowboy(Entities::Cowboy::CowboyEntity* cowboy) { SetCowboyEntity(cowboy); }
    /// Same as SetLevelCamera.
    void RegisterLevelCamera(Camera::LevelCamera* camera) { SetLevelCamera(camera); }

    /// Living enemies (read-only view; bind to it here).
    Common::BindableProperties::IBindableProperty<int>& EnemyCount() { return _enemyCount; }
    /// Living enemies, for reading.
    const Common::BindableProperties::IBindableProperty<int>& EnemyCount() const { return _enemyCount; }
    /// Whether a hazard warning is on (read-only view; bind to it here).
    Common::BindableProperties::IBindableProperty<bool>& IsHazardActive() { return _isHazardActive; }
    /// Whether a hazard warning is on, for reading.
    const Common::BindableProperties::IBindableProperty<bool>& IsHazardActive() const { return _isHazardActive; }
    /// One more living enemy.
    void IncreaseEnemyCount() { _enemyCount.SetValue(_enemyCount.Value() + 1); }
    /// One fewer living enemy (may go below 0 when decreased more often than increased).
    void DecreaseEnemyCount() { _enemyCount.SetValue(_enemyCount.Value() - 1); }
    /// Sets the hazard state; every call notifies.
    void SetHazardState(bool isActive) { _isHazardActive.SetValue(isActive); }

    /// Registers in the service registry (the first registration stays).
    void Awake() override;
    /// Removes the registration, if it is this controller's.
    void OnDestroy() override;

private:
    Engine::Ref<Entities::Convoy::ConvoyEntity> _convoyEntity;
    Engine::Ref<Entities::Cowboy::CowboyEntity> _cowboyEntity;
    Engine::Ref<Camera::LevelCamera> _levelCamera;
    Common::BindableProperties::BindableProperty<int> _enemyCount{0};
    Common::BindableProperties::BindableProperty<bool> _isHazardActive{false};
};

}  // namespace Orbelle::Dustwain::Gameplay::Level
