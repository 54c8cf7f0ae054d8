#pragma once
// Where a band of some width lies relative to the edge it belongs to.
#include <array>
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Kitwork::ProceduralPolygons {

/// Placement of a band relative to its edge; stored by number in serialized data.
enum class OutlinePosition : std::int32_t {
    Outside = 0,  ///< entirely outside the edge
    Inside = 1,   ///< entirely inside the edge
    Center = 2,   ///< centred on the edge
};

}  // namespace Kitwork::ProceduralPolygons

template <>
inline constexpr auto Engine::EnumTable<Kitwork::ProceduralPolygons::OutlinePosition> =
    std::to_array<Engine::EnumEntry<Kitwork::ProceduralPolygons::OutlinePosition>>({
        {Kitwork::ProceduralPolygons::OutlinePosition::Outside, "Outside"},
        {Kitwork::ProceduralPolygons::OutlinePosition::Inside, "Inside"},
        {Kitwork::ProceduralPolygons::OutlinePosition::Center, "Center"},
    });
