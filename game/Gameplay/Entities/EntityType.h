#pragma once
// The kinds of actor that can be hit, as a flag set: shooters, detectors and hazards carry a mask of
// the kinds they act on.
#include <array>
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Orbelle::Dustwain::Gameplay::Entities {

/// Kind of an entity; each actor has exactly one bit, masks combine them.
enum class EntityType : std::int32_t {
    None = 0,
    Convoy = 1,  ///< the column of wagons
    Cowboy = 2,  ///< the player's rider
    Enemy = 4,   ///< the riders that attack the convoy
};

/// Bitwise union of two kinds or masks.
constexpr EntityType operator|(EntityType a, EntityType b) {
    return static_cast<EntityType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

/// True when every bit of `type` lies inside `mask` (an entity of that type is wanted by the mask).
constexpr bool IsTypeInMask(EntityType type, EntityType mask) {
    return (static_cast<std::int32_t>(type) & ~static_cast<std::int32_t>(mask)) == 0;
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities

namespace Engine {
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Gameplay::Entities::EntityType> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Gameplay::Entities::EntityType>>({
        {Orbelle::Dustwain::Gameplay::Entities::EntityType::None, "None"},
        {Orbelle::Dustwain::Gameplay::Entities::EntityType::Convoy, "Convoy"},
        {Orbelle::Dustwain::Gameplay::Entities::EntityType::Cowboy, "Cowboy"},
        {Orbelle::Dustwain::Gameplay::Entities::EntityType::Enemy, "Enemy"},
    });
}  // namespace Engine
