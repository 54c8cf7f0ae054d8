#pragma once
// The player's rider. Life: created (takes the settings, registers as the level's cowboy, takes the
// base horse as current) -> enabled (reads the speed stat's total, then listens to its changes and to
// the frenzy skill) -> every frame rides at full speed in the input's direction -> disabled (stops
// listening). Its health is never initialized, so hits leave it unaffected.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/Gameplay/Entities/Entity.h"
#include "game/Services/Settings/CowboyEquipmentSetData.h"

namespace Orbelle::Dustwain::Services::Settings {
class GameSettings;
}
namespace Orbelle::Dustwain::Services::Stats {
class StatChangedEvent;
}
namespace Orbelle::Dustwain::Gameplay::Skills {
class SkillActiveStateChangedEvent;
}

namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {

class CowboyInput;

class CowboyEntity : public Entity {
public:
    /// The movement input polled every frame (may be absent: the cowboy then stands).
    Engine::Ref<Cowboy::CowboyInput> cowboyInput;
    /// The horse (with its rider art) used at the start.
    Engine::Ref<Engine::SceneObject> baseHorseObject;
    /// The alternative horse "Hell Stallion".
    Engine::Ref<Engine::SceneObject> hellStallionObject;
    /// The outfits the cowboy can wear.
    std::vector<Services::Settings::CowboyEquipmentSetData> cowboyEquipmentSetDataCollection;
    /// Raised after the horse changed, with the new horse.
    Engine::Event<Engine::SceneObject&> ChangedHorse;

    /// Always Cowboy.
    Entities::EntityType EntityType() const override { return Entities::EntityType::Cowboy; }
    /// Whether the frenzy skill is active.
    bool IsFrenzyActive() const { return _isFrenzyActive; }
    /// Sets the frenzy flag.
    void SetIsFrenzyActive(bool value) { _isFrenzyActive = value; }
    /// Riding speed now: (base + speed stat), times the frenzy multiplier while frenzy is active.
    float GetSpeed() const;
    /// The horse shown now, or null.
    Engine::SceneObject* CurrentHorseObject() const { return _currentHorseObject.Get(); }
    /// Shows the base horse.
    void SetBaseHorse();
    /// Shows the "Hell Stallion".
    void SetHellStallion();
    /// Hides the current horse, shows `horseObject` and raises ChangedHorse.
    void SetHorse(Engine::SceneObject* horseObject);

    /// Dresses the cowboy in every record of the collection with that id, in order (the last wins); an
    /// id without a record changes nothing.
    void TrySetEquipmentSet(Services::Settings::CowboyEquipmentSet cowboyEquipmentSet);
    /// Dresses every active outfit visuals in the cowboy's hierarchy in `cowboyEquipmentSetData`.
    void SetCowboyEquipmentSet(const Services::Settings::CowboyEquipmentSetData& cowboyEquipmentSetData);

    /// Settings, registration, the base horse.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Sets the wanted velocity from the input.
    void Update() override;

private:
    void OnSkillActiveStateChanged(const Skills::SkillActiveStateChangedEvent& e);
    void OnStatChanged(const Services::Stats::StatChangedEvent& e);
    const Services::Settings::GameSettings* _gameSettings = nullptr;
    bool _isFrenzyActive = false;
    float _cowboySpeedStatValue = 0.0f;
    Engine::Ref<Engine::SceneObject> _currentHorseObject;
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy
