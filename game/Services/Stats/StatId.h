#pragma once
// The run's stats: named bonuses that actors add to their base tuning values.
#include <array>
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Orbelle::Dustwain::Services::Stats {

/// Which stat a modifier raises. Stored in settings assets by these numbers; never renumber them.
enum class StatId : std::int32_t {
    CowboyDamage = 770674,             ///< added, rounded down, to the cowboy's bullet damage
    CowboySpeed = 117013,              ///< added to the cowboy's base riding speed
    CowboyProjectiles = 192424,        ///< truncated: extra bullets per cowboy shot
    CowboyAttackRange = 348213,        ///< added to the cowboy's detection radius
    CarbineWagonDamage = 198292,       ///< truncated and added to the carbine wagon's bullet damage
    CarbineWagonAttackSpeed = 765566,  ///< added to the carbine wagon's shots per second
};

}  // namespace Orbelle::Dustwain::Services::Stats

namespace Engine {
/// Names of the stats, as written in data and logs.
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Services::Stats::StatId> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Services::Stats::StatId>>({
        {Orbelle::Dustwain::Services::Stats::StatId::CowboyDamage, "CowboyDamage"},
        {Orbelle::Dustwain::Services::Stats::StatId::CowboySpeed, "CowboySpeed"},
        {Orbelle::Dustwain::Services::Stats::StatId::CowboyProjectiles, "CowboyProjectiles"},
        {Orbelle::Dustwain::Services::Stats::StatId::CowboyAttackRange, "CowboyAttackRange"},
        {Orbelle::Dustwain::Services::Stats::StatId::CarbineWagonDamage, "CarbineWagonDamage"},
        {Orbelle::Dustwain::Services::Stats::StatId::CarbineWagonAttackSpeed, "CarbineWagonAttackSpeed"},
    });
}  // namespace Engine
