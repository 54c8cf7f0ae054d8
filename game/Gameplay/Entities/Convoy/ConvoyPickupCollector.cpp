/*
 * Delivers pickups to a wagon in two stages. CollectPickup starts the flight and returns, and the
 * callback handed to FlyTo later runs ApplyPickup, which chooses the receiver from the pickup's
 * type. The currency service is looked up once in Awake, and coins are dropped silently if it was
 * not found.
 */
#include "game/Gameplay/Entities/Convoy/ConvoyPickupCollector.h"

#include "engine/core/Transform.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Convoy/Wagon.h"
#include "game/Gameplay/Pickups/Pickup.h"
#include "game/Services/Currency/CurrencyService.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {

void ConvoyPickupCollector::Awake() { _currencyService = Common::ServiceLocator::Get<Services::Currency::CurrencyService>(); }

void ConvoyPickupCollector::Accept(Core::IVisitor& visitor) { visitor.Visit(*this); }

void ConvoyPickupCollector::CollectPickup(Pickups::Pickup& pickup, float delay, float collectSpeed, std::function<void()> collectionStarted) {
    // The callback can run after this call has returned, so it captures Refs and resolves both
    // again; if the collector or the pickup is gone by then, nothing is credited.
    Engine::Ref<Pickups::Pickup> handle = &pickup;
    Engine::Ref<ConvoyPickupCollector> self = this;
    pickup.FlyTo(GetTransform(), delay, collectSpeed, std::move(collectionStarted), [handle, self] {
        if (auto* collector = self.Get())
            if (auto* p = handle.Get()) collector->ApplyPickup(*p);
    });
}

void ConvoyPickupCollector::ApplyPickup(Pickups::Pickup& pickup) {
    switch (pickup.PickupType()) {
        case Pickups::PickupType::ConvoyHealth: {
            auto* owner = wagon.Get();
            auto* convoy = owner ? owner->ConvoyEntity() : nullptr;
            // Health is reached through the wagon and its convoy, and a null at any link skips the
            // credit.
            if (auto* health = convoy ? convoy->Health() : nullptr) health->Change(pickup.PickupValue(), this);
            break;
        }
        case Pickups::PickupType::Coins:
            if (_currencyService) _currencyService->ChangeCurrencyAmount(Services::Currency::Currency::Coins, pickup.PickupValue());
            break;
        default:
            break;
    }
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Convoy
