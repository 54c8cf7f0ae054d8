#pragma once
// The kinds of money the player holds.
#include <array>
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Orbelle::Dustwain::Services::Currency {

/// A currency. Stored by this number; never renumber it.
enum class Currency : std::int32_t {
    Coins = 520320,  ///< the game's coins
};

}  // namespace Orbelle::Dustwain::Services::Currency

namespace Engine {
/// Names of the currencies, as written in data and logs.
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Services::Currency::Currency> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Services::Currency::Currency>>({
        {Orbelle::Dustwain::Services::Currency::Currency::Coins, "Coins"},
    });
}  // namespace Engine
