#pragma once
// Result of the convexity test of a corner list.
#include <array>
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Kitwork::ProceduralPolygons {

/// Convexity and orientation of a polygon in the y-up frame.
enum class ConvexStatus : std::int32_t {
    NonConvex = 0,       ///< fewer than three points, or turns both ways
    Convex = 1,          ///< clockwise (the order outlines use)
    ReversedConvex = 2,  ///< counter-clockwise
};

}  // namespace Kitwork::ProceduralPolygons

template <>
inline constexpr auto Engine::EnumTable<Kitwork::ProceduralPolygons::ConvexStatus> =
    std::to_array<Engine::EnumEntry<Kitwork::ProceduralPolygons::ConvexStatus>>({
        {Kitwork::ProceduralPolygons::ConvexStatus::NonConvex, "NonConvex"},
        {Kitwork::ProceduralPolygons::ConvexStatus::Convex, "Convex"},
        {Kitwork::ProceduralPolygons::ConvexStatus::ReversedConvex, "ReversedConvex"},
    });
