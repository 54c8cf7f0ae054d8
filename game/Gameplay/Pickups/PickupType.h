#pragma once
// What a pickup carries, stored by value in data.
#include <array>
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Orbelle::Dustwain::Gameplay::Pickups {

/// The kinds of pickup. The numbers are stable identifiers; never renumber them.
enum class PickupType : std::int32_t {
    None = 0,
    Coins = 574940,         ///< coins for the balance
    ConvoyHealth = 699643,  ///< a repair for the convoy
};

}  // namespace Orbelle::Dustwain::Gameplay::Pickups

namespace Engine {
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Gameplay::Pickups::PickupType> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Gameplay::Pickups::PickupType>>({
        {Orbelle::Dustwain::Gameplay::Pickups::PickupType::None, "None"},
        {Orbelle::Dustwain::Gameplay::Pickups::PickupType::Coins, "Coins"},
        {Orbelle::Dustwain::Gameplay::Pickups::PickupType::ConvoyHealth, "ConvoyHealth"},
    });
}  // namespace Engine
