#pragma once
// The object templates of the level actors, registered by name: the three wagons, the convoy, the
// projectiles the settings name, their pooled effects and the damage number.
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
    static constexpr const char* DamageNumber = "DamageNumber";
};

/// Registers every template above (again: replaces the builders, keeping the templates' ids).
void RegisterActorTemplates();

}  // namespace Orbelle::Dustwain::Gameplay::Templates
