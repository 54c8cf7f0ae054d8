// The per-corner and combined styles.
#include "packages/procedural_polygon/Runtime/Styles/Styles.h"

#include <algorithm>

namespace Kitwork::ProceduralPolygons {

void CornersStyle::ApplyTo(ProceduralPolygon& polygon) const {
    // SetCorners takes a whole list, so the corners are copied and only their colours replaced;
    // the roundings go back as they were.
    std::vector<Corner> corners(polygon.corners().begin(), polygon.corners().end());
    const std::size_t count = std::min(corners.size(), cornersColors.size());
    for (std::size_t i = 0; i < count; ++i) corners[i].color = cornersColors[i];
    polygon.SetCorners(std::move(corners));
}

void RoundingStyle::ApplyTo(ProceduralPolygon& polygon) const {
    std::vector<Corner> corners(polygon.corners().begin(), polygon.corners().end());
    const std::size_t count = std::min(corners.size(), cornersRoundings.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The flag and the value are written together, because the same number means a length or a
        // fraction depending on the flag.
        corners[i].isPercentValue = cornersRoundings[i].isPercentage;
        corners[i].value = cornersRoundings[i].value;
    }
    polygon.SetCorners(std::move(corners));
}

void ProceduralPolygonStyle::ApplyTo(ProceduralPolygon& polygon) const {
    if (bodyStyle) bodyStyle->ApplyTo(polygon);
    if (strokeStyle) strokeStyle->ApplyTo(polygon);
    if (shadowStyle) shadowStyle->ApplyTo(polygon);
    // There is no rounding part here, so the corners keep the roundings they already have.
    if (cornersStyle) cornersStyle->ApplyTo(polygon);
}

}  // namespace Kitwork::ProceduralPolygons
