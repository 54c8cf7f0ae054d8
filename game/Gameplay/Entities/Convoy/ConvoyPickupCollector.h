#pragma once
// Where the cowboy delivers his pickups on a wagon: each flies into it and is credited on arrival
// (coins to the balance, health to the convoy). It needs a trigger collider of its own on its object,
// on the Pickups layer, so that only the cowboy's body (not his detector area) delivers.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/Gameplay/Core/IVisitor.h"

namespace Orbelle::Dustwain::Services::Currency {
class CurrencyService;
}
namespace Orbelle::Dustwain::Gameplay::Pickups {
class Pickup;
}

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {

class Wagon;

class ConvoyPickupCollector : public Engine::Behaviour, public Core::IVisitable {
public:
    /// The wagon it belongs to.
    Engine::Ref<Convoy::Wagon> wagon;

    /// Calls `visitor.Visit(*this)`.
    void Accept(Core::IVisitor& visitor) override;
    /// Sends `pickup` flying into this collector after `delay`, crediting it on arrival.
    void CollectPickup(Pickups::Pickup& pickup, float delay, float collectSpeed, std::function<void()> collectionStarted);
    /// Credits `pickup`: coins to the balance, health to the convoy (with this collector as source).
    void ApplyPickup(Pickups::Pickup& pickup);

    /// Looks up the currency service.
    void Awake() override;

private:
    Services::Currency::CurrencyService* _currencyService = nullptr;
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Convoy
