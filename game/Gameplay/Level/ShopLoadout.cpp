/*
 * Applies the shop record once, at start, reaching the convoy and the cowboy through the
 * registered level controller and skipping whichever is absent.
 */
#include "game/Gameplay/Level/ShopLoadout.h"

#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/HealthSystem/Health.h"
#include "game/Gameplay/Level/LevelController.h"

namespace Orbelle::Dustwain::Gameplay::Level {

void ShopLoadout::Start() {
    auto* level = Common::ServiceLocator::Get<LevelController>();
    if (!level) return;
    if (auto* convoy = level->ConvoyEntity()) {
        auto* health = convoy->Health();
        const std::int32_t bonus = Services::Shop::Shop::ConvoyHealthBonus(shop);
        // The bonus adds to the current maximum, so 100 with a bonus of 25 initializes at 125; a
        // second pass would add it again.
        if (health && health->IsInitialized() && bonus > 0) health->Initialize(health->MaxHealth() + bonus);
    }
    if (auto* cowboy = level->CowboyEntity()) {
        if (shop.horse == "HellStallion") cowboy->SetHellStallion();
        // A null lookup or a Default set leaves the rider's equipment as it stands.
        if (const Services::Shop::ShopItem* outfit = Services::Shop::Shop::Find(shop.outfit);
            outfit && outfit->outfit != Services::Settings::CowboyEquipmentSet::Default)
            cowboy->TrySetEquipmentSet(outfit->outfit);
    }
}

}  // namespace Orbelle::Dustwain::Gameplay::Level
