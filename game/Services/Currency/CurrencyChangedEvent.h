#pragma once
// Raised by the currency service each time a balance is set.
#include <cstdint>

#include "game/Services/Currency/Currency.h"
#include "packages/event-bus/Runtime/GameEvent.h"

namespace Orbelle::Dustwain::Services::Currency {

/// A balance changed; carries the new balance, not the change.
class CurrencyChangedEvent : public Relaywork::GameEvent {
public:
    /// The event for `currency`, whose balance is now `amount`.
    CurrencyChangedEvent(Services::Currency::Currency currency, std::int64_t amount) : _currency(currency), _amount(amount) {}
    /// The currency whose balance changed.
    Services::Currency::Currency Currency() const { return _currency; }
    /// The new balance.
    std::int64_t Amount() const { return _amount; }

private:
    Services::Currency::Currency _currency;
    std::int64_t _amount;
};

}  // namespace Orbelle::Dustwain::Services::Currency
