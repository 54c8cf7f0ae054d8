#pragma once
// The kinds of wagon, stored by value in data.
#include <array>
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {

/// Which wagon. The numbers are stable identifiers; never renumber them.
enum class WagonType : std::int32_t {
    Dustwain = 160391,  ///< the ordinary wagon
    Carbine = 295093,   ///< armed with a carbine
    Goods = 360819,     ///< raises the coin reward
};

/// The convoy's phases.
enum class ConvoyStates : std::int32_t {
    Idle = 0,    ///< waiting at the start
    Moving = 1,  ///< rolling up the level
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Convoy

namespace Engine {
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Gameplay::Entities::Convoy::WagonType> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Gameplay::Entities::Convoy::WagonType>>({
        {Orbelle::Dustwain::Gameplay::Entities::Convoy::WagonType::Dustwain, "Dustwain"},
        {Orbelle::Dustwain::Gameplay::Entities::Convoy::WagonType::Carbine, "Carbine"},
        {Orbelle::Dustwain::Gameplay::Entities::Convoy::WagonType::Goods, "Goods"},
    });
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Gameplay::Entities::Convoy::ConvoyStates> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Gameplay::Entities::Convoy::ConvoyStates>>({
        {Orbelle::Dustwain::Gameplay::Entities::Convoy::ConvoyStates::Idle, "Idle"},
        {Orbelle::Dustwain::Gameplay::Entities::Convoy::ConvoyStates::Moving, "Moving"},
    });
}  // namespace Engine
