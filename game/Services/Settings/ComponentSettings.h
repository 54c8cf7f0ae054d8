#pragma once
// The settings records that sit on components of the game's object templates rather than in the
// root settings asset: the camera shakes of the train hazard and of the cowboy's volleys, and the
// cowboy's outfits. The templates copy them into their components when they are built.
#include <vector>

#include "game/Services/Settings/CameraShakeSettings.h"
#include "game/Services/Settings/CowboyEquipmentSetData.h"

namespace Orbelle::Dustwain::Services::Settings {

/// Component-held records, grouped by the component that holds them; read-only once loaded.
class ComponentSettings {
public:
    /// `Train.cameraShakeSettings`: the shake raised when a train starts.
    const CameraShakeSettings& TrainCameraShakeSettings() const { return trainCameraShakeSettings; }
    /// `CowboyAttackController.shotCameraShakeSettings`: the shake raised with each volley.
    const CameraShakeSettings& ShotCameraShakeSettings() const { return shotCameraShakeSettings; }
    /// `CowboyEntity.cowboyEquipmentSetDataCollection`: the outfits the cowboy can wear.
    const std::vector<CowboyEquipmentSetData>& CowboyEquipmentSetDataCollection() const { return cowboyEquipmentSetDataCollection; }

private:
    friend class SettingsLoader;
    CameraShakeSettings trainCameraShakeSettings;
    CameraShakeSettings shotCameraShakeSettings;
    std::vector<CowboyEquipmentSetData> cowboyEquipmentSetDataCollection;
};

}  // namespace Orbelle::Dustwain::Services::Settings
