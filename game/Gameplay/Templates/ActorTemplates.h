#pragma once
// The object templates of the level actors, registered by name: the three wagons, the convoy, the
// enemies (one per settings record id), the projectiles the settings name, their pooled effects and
// the damage number.
#include <vector>

#include "game/Gameplay/Templates/ActorArt.h"

namespace Engine {
class Animator;
class SceneObject;
}  // namespace Engine
namespace Orbelle::Dustwain::Services::Settings {
class CameraShakeSettings;
class CowboyEquipmentSetData;
}
namespace Orbelle::Common::ColorFlasher {
class SpriteColorFlasher;
}
namespace Orbelle::Dustwain::Gameplay::Entities {
class Entity;
class EntityVisuals;
}  // namespace Orbelle::Dustwain::Gameplay::Entities

namespace Orbelle::Dustwain::Gameplay::Templates {

/// Template names.
struct ActorTemplateNames {
    static constexpr const char* DustwainWagon = "DustwainWagon";
    static constexpr const char* CarbineWagon = "CarbineWagon";
    static constexpr const char* GoodsWagon = "GoodsWagon";
    static constexpr const char* Convoy = "Convoy";
    static constexpr const char* CowboyProjectile = "CowboyProjectile";
    static constexpr const char* EnemyProjectile = "EnemyProjectile";
    static constexpr const char* EnemyHeavyProjectile = "EnemyHeavyProjectile";
    static constexpr const char* CarbineProjectile = "CarbineProjectile";
    static constexpr const char* ShotVfx = "ShotVfx";
    static constexpr const char* HitVfx = "HitVfx";
    static constexpr const char* ConvoyHitVfx = "ConvoyHitVfx";
    static constexpr const char* SpawnVfx = "SpawnVfx";
    static constexpr const char* Bandit = "Bandit";
    static constexpr const char* Gunslinger = "Gunslinger";
    static constexpr const char* Outlaw = "Outlaw";
    static constexpr const char* Cowboy = "Cowboy";
    static constexpr const char* Train = "Train";
    static constexpr const char* CoinsPickup = "CoinsPickup";
    static constexpr const char* RepairPickup = "RepairPickup";
    static constexpr const char* DamageNumber = "DamageNumber";
};

/// A rider's art under `root`: a child "Art" with the horse, "Body" (with "Hat" and "Gun"), the riders'
/// animator and a sprite flasher over every part.
struct RiderArt {
    Engine::SceneObject* art = nullptr;
    Engine::Animator* animator = nullptr;
    Common::ColorFlasher::SpriteColorFlasher* flasher = nullptr;
};
/// Builds the art of a rider.
RiderArt BuildRiderArt(Engine::SceneObject& root, const ActorArt::RiderParts& parts);
/// Points `visuals` (on the art) at the art, and at the entity's movement and health.
void WireRiderVisuals(Entities::EntityVisuals& visuals, const RiderArt& art, Entities::Entity& entity);

/// Registers every template above (again: replaces the builders, keeping the templates' ids). The
/// cowboy's volleys shake the camera as `shotCameraShakeSettings` says (null: the record's defaults).
/// A train's start shakes it as `trainCameraShakeSettings` says (null: the record's defaults).
/// The cowboy can wear the outfits of `cowboyOutfits` (null: none).
void RegisterActorTemplates(const Services::Settings::CameraShakeSettings* shotCameraShakeSettings = nullptr,
                            const Services::Settings::CameraShakeSettings* trainCameraShakeSettings = nullptr,
                            const std::vector<Services::Settings::CowboyEquipmentSetData>* cowboyOutfits = nullptr);

}  // namespace Orbelle::Dustwain::Gameplay::Templates
