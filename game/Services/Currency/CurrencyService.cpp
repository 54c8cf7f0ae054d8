/*
 * Keeps balances in a table that is changed through one checked addition, which also announces the
 * result on the event bus. Construction and reset take the same path, so the starting coins obey
 * the same rules as a later gain or spend. Balances start from 0 and therefore never go negative.
 */
#include "game/Services/Currency/CurrencyService.h"

#include <limits>

#include "game/Services/Currency/CurrencyChangedEvent.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Services::Currency {

CurrencyService::CurrencyService(const Settings::GameSettingsService& gameSettingsService)
    : _gameSettings(&gameSettingsService.GameSettings()) {
    SetStartingCurrencyAmount();
}

std::int64_t CurrencyService::GetCurrencyAmount(Services::Currency::Currency currency) const {
    auto found = _currencyAmounts.find(currency);
    return found == _currencyAmounts.end() ? 0 : found->second;
}

bool CurrencyService::HasCurrencyAmount(Services::Currency::Currency currency, std::int64_t amount) const {
    return GetCurrencyAmount(currency) >= amount;
}

void CurrencyService::ChangeCurrencyAmount(Services::Currency::Currency currency, std::int64_t delta) {
    const std::int64_t current = GetCurrencyAmount(currency);
    if (delta < 0) {
        // A spend larger than the balance is refused. The magnitude is taken unsigned so that the most
        // negative delta does not overflow.
        const std::uint64_t magnitude = static_cast<std::uint64_t>(-(delta + 1)) + 1;
        if (current < 0 || static_cast<std::uint64_t>(current) < magnitude) return;
    }
    std::int64_t updated = 0;
    // A spend that got this far is covered by the balance, so only a gain can overflow, and the
    // upper limit is the right clamp.
    if (__builtin_add_overflow(current, delta, &updated)) updated = std::numeric_limits<std::int64_t>::max();
    _currencyAmounts[currency] = updated;
    Relaywork::EventManager::Instance().Raise(CurrencyChangedEvent(currency, updated));
}

void CurrencyService::Reset() {
    // The starting coins are added, not assigned: without emptying the table first, 30 coins left
    // over and a start of 100 would give 130.
    _currencyAmounts.clear();
    SetStartingCurrencyAmount();
}

void CurrencyService::SetStartingCurrencyAmount() { ChangeCurrencyAmount(Currency::Coins, _gameSettings->StartingCoins()); }

}  // namespace Orbelle::Dustwain::Services::Currency
