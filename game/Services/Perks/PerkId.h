#pragma once
// The perks a level-up can offer.
#include <array>
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Orbelle::Dustwain::Services::Perks {

/// Which perk a catalogue record describes. Stored in settings assets by these numbers; never
/// renumber them. What a perk raises is data (its record's stat modifiers).
enum class PerkId : std::int32_t {
    None = 0,                      ///< no perk; applying it by id does nothing
    CowboyDamage = 671242,         ///< raises the cowboy's damage
    CowboySpeed = 979821,          ///< raises the cowboy's speed
    CowboyProjectiles = 774772,    ///< adds bullets to the cowboy's volley
    CowboyAttackRange = 120039,    ///< widens the cowboy's range
    CarbineWagon = 123074,         ///< the convoy adds a carbine wagon
    UpgradeCarbineWagon = 484828,  ///< offered only while the convoy has a carbine wagon
    GoodsWagon = 543981,           ///< the convoy adds a goods wagon
};

}  // namespace Orbelle::Dustwain::Services::Perks

namespace Engine {
/// Names of the perks, as written in data and logs.
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Services::Perks::PerkId> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Services::Perks::PerkId>>({
        {Orbelle::Dustwain::Services::Perks::PerkId::None, "None"},
        {Orbelle::Dustwain::Services::Perks::PerkId::CowboyDamage, "CowboyDamage"},
        {Orbelle::Dustwain::Services::Perks::PerkId::CowboySpeed, "CowboySpeed"},
        {Orbelle::Dustwain::Services::Perks::PerkId::CowboyProjectiles, "CowboyProjectiles"},
        {Orbelle::Dustwain::Services::Perks::PerkId::CowboyAttackRange, "CowboyAttackRange"},
        {Orbelle::Dustwain::Services::Perks::PerkId::CarbineWagon, "CarbineWagon"},
        {Orbelle::Dustwain::Services::Perks::PerkId::UpgradeCarbineWagon, "UpgradeCarbineWagon"},
        {Orbelle::Dustwain::Services::Perks::PerkId::GoodsWagon, "GoodsWagon"},
    });
}  // namespace Engine
