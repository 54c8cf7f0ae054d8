#pragma once
// The player's balances.
#include <cstdint>
#include <unordered_map>

#include "game/Services/Currency/Currency.h"
#include "game/Services/Settings/GameSettingsService.h"

namespace Orbelle::Dustwain::Services::Currency {

/// Holds one 64-bit balance per currency (0 without an entry). Spends larger than the balance are
/// refused silently; gains saturate at the largest 64-bit value. Every accepted change raises
/// CurrencyChangedEvent with the new balance. Main thread only.
class CurrencyService {
public:
    /// An empty table, then the starting coins of `gameSettingsService`'s settings (which raises one
    /// CurrencyChangedEvent). The settings outlive the service.
    explicit CurrencyService(const Settings::GameSettingsService& gameSettingsService);
    CurrencyService(const CurrencyService&) = delete;
    CurrencyService& operator=(const CurrencyService&) = delete;

    /// The balance of `currency`; 0 when it has none.
    std::int64_t GetCurrencyAmount(Services::Currency::Currency currency) const;
    /// True when the balance of `currency` is at least `amount`.
    bool HasCurrencyAmount(Services::Currency::Currency currency, std::int64_t amount) const;
    /// Adds `delta` (negative: a spend). A spend larger than the balance changes nothing and raises
    /// nothing; otherwise the new balance (saturated) is stored and announced, even for a delta of 0.
    void ChangeCurrencyAmount(Services::Currency::Currency currency, std::int64_t delta);
    /// Empties the table, then sets the starting coins again (one event).
    void Reset();

private:
    /// ChangeCurrencyAmount(Coins, startingCoins).
    void SetStartingCurrencyAmount();

    const Settings::GameSettings* _gameSettings;
    std::unordered_map<Services::Currency::Currency, std::int64_t> _currencyAmounts;
};

}  // namespace Orbelle::Dustwain::Services::Currency
