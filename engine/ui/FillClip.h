#pragma once
// Cuts geometry down to a filled part of a rectangle, as a progress bar, a gauge or a cooldown shows
// it: `amount` (0..1) of the rectangle cut horizontally, vertically or radially (a wedge about the
// centre that grows from the fill origin, clockwise or not). The cut is exact: triangles are clipped,
// texture coordinates and colours interpolated, so a rounded shape keeps its rounding up to the cut.
// Geometry beyond the rectangle (a shadow, an outer stroke) is kept or cut by the same lines.
#include "engine/ui/RectF.h"
#include "engine/ui/VertexStream.h"

namespace Engine {

/// How a fill cuts.
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 4 };
/// Where a fill starts: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 all four (the edge
/// the wedge starts from).
enum class FillOrigin : int { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class FillClip {
public:
    /// Keeps the filled part of the triangles of `stream` that start at vertex `firstVertex` and index
    /// `firstIndex` (everything before is left alone); `rect` is the rectangle in the stream's space.
    /// An amount of 1 or more keeps everything, 0 or less removes it.
    static void Apply(VertexStream& stream, int firstVertex, int firstIndex, const RectF& rect, FillMethod method, FillOrigin origin,
                      float amount, bool clockwise);
};

}  // namespace Engine
