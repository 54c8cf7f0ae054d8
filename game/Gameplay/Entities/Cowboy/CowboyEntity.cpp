/*
 * Turns input, settings, the speed stat and frenzy into the rider's velocity, and swaps his horse
 * and outfit. Events only update stored values; Update reads them afresh through GetSpeed, so a
 * change takes effect at the next update without further notice. Horse swaps all pass through
 * SetHorse, which keeps the current-horse reference in step with what is shown.
 */
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEquipmentVisuals.h"
#include "game/Gameplay/Entities/Cowboy/CowboyInput.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Gameplay/Skills/SkillActiveStateChangedEvent.h"
#include "game/Services/Settings/GameSettingsService.h"
#include "game/Services/Stats/StatChangedEvent.h"
#include "game/Services/Stats/StatsService.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {

void CowboyEntity::Awake() {
    if (auto* service = Common::ServiceLocator::Get<Services::Settings::GameSettingsService>()) _gameSettings = &service->GameSettings();
    else Engine::Log::Error("CowboyEntity: no GameSettingsService is registered; the cowboy cannot ride");
    if (auto* level = Common::ServiceLocator::Get<Level::LevelController>()) level->RegisterCowboy(this);
    // Only records the horse: it is neither activated nor announced here, but the first SetHorse
    // needs the reference to know what to hide.
    _currentHorseObject = baseHorseObject;
}

void CowboyEntity::OnEnable() {
    Entity::OnEnable();
    // The total as it stands now (perks taken before this cowboy existed), then its changes.
    if (const auto* stats = Common::ServiceLocator::Get<Services::Stats::StatsService>())
        _cowboySpeedStatValue = stats->GetStatValue(Services::Stats::StatId::CowboySpeed);
    auto& bus = Relaywork::EventManager::Instance();
    bus.AddListener<Skills::SkillActiveStateChangedEvent>(Engine::MakeDelegate(this, &CowboyEntity::OnSkillActiveStateChanged));
    bus.AddListener<Services::Stats::StatChangedEvent>(Engine::MakeDelegate(this, &CowboyEntity::OnStatChanged));
}

void CowboyEntity::OnDisable() {
    Entity::OnDisable();
    auto& bus = Relaywork::EventManager::Instance();
    bus.RemoveListener<Skills::SkillActiveStateChangedEvent>(Engine::MakeDelegate(this, &CowboyEntity::OnSkillActiveStateChanged));
    bus.RemoveListener<Services::Stats::StatChangedEvent>(Engine::MakeDelegate(this, &CowboyEntity::OnStatChanged));
}

float CowboyEntity::GetSpeed() const {
    if (!_gameSettings) return 0.0f;
    float speed = _gameSettings->CowboySettingsData().Speed() + _cowboySpeedStatValue;
    if (_isFrenzyActive) speed *= _gameSettings->SkillSettings().FrenzySkillSettingsData().CowboySpeedMultiplier();
    return speed;
}

void CowboyEntity::Update() {
    auto* movement = EntityMovement();
    if (!movement) return;
    const auto* input = cowboyInput.Get();
    // The input is made unit length first, so a half-pushed joystick still rides at full speed.
    // Missing input writes zero, which clears the velocity set earlier.
    movement->SetVelocity(input ? input->NormalizedMoveInput() * GetSpeed() : glm::vec2(0.0f));
}

void CowboyEntity::SetBaseHorse() { SetHorse(baseHorseObject.Get()); }

void CowboyEntity::SetHellStallion() { SetHorse(hellStallionObject.Get()); }

// A null horse leaves the current one in place, so a missing reference never leaves the cowboy
// without a mount.
void CowboyEntity::SetHorse(Engine::SceneObject* horseObject) {
    if (!horseObject) return;
    // Hiding comes before showing so that choosing the current horse again leaves it visible; the
    // reverse order would end with it hidden.
    if (auto* current = _currentHorseObject.Get()) current->SetActive(false);
    _currentHorseObject = horseObject;
    horseObject->SetActive(true);
    // Raised last, so listeners that ask for CurrentHorseObject already get the new horse.
    ChangedHorse.Invoke(*horseObject);
}

void CowboyEntity::TrySetEquipmentSet(Services::Settings::CowboyEquipmentSet cowboyEquipmentSet) {
    for (const auto& record : cowboyEquipmentSetDataCollection)
        if (record.CowboyEquipmentSet() == cowboyEquipmentSet) SetCowboyEquipmentSet(record);
}

void CowboyEntity::SetCowboyEquipmentSet(const Services::Settings::CowboyEquipmentSetData& cowboyEquipmentSetData) {
    std::vector<CowboyEquipmentVisuals*> outfits;
    GetSceneObject().GetComponentsInChildren<CowboyEquipmentVisuals>(outfits, false);
    // An outfit that is inactive now keeps its old sprites until this is called again while it is
    // active.
    for (auto* outfit : outfits)
        if (outfit->IsActiveAndEnabled()) outfit->SetEquipmentSet(cowboyEquipmentSetData);
}

void CowboyEntity::OnSkillActiveStateChanged(const Skills::SkillActiveStateChangedEvent& e) {
    if (e.SkillId() == Skills::SkillId::Frenzy) _isFrenzyActive = e.IsActive();
}

void CowboyEntity::OnStatChanged(const Services::Stats::StatChangedEvent& e) {
    if (e.StatId() == Services::Stats::StatId::CowboySpeed) _cowboySpeedStatValue = e.StatValue();
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy
