// Corner placement, interpolation, equality and the serialization fix-up of old data.
#include "packages/procedural_polygon/Runtime/Corner.h"

#include <algorithm>

#include "packages/procedural_polygon/Runtime/Settings/ValueHash.h"

namespace Kitwork::ProceduralPolygons {

// Places corners relative to an anchor in a rectangle centred on the origin, and blends, compares
// and hashes them. GetPosition and SetPosition undo each other for the same rectSize.
Corner Corner::Create(const glm::vec2& offset, const glm::vec2& anchor, float value, bool isPercentValue,
                      const Engine::Color& color) {
    return {offset, anchor, value, isPercentValue, color, true};
}

// Anchor 0.5 is the centre: rectSize (200, 100), anchor (1, 1) and offset (-10, -10) give (90,
// 40).
glm::vec2 Corner::GetPosition(const glm::vec2& rectSize) const { return offset + rectSize * (anchor - glm::vec2(0.5f)); }

// Only the offset changes; the anchor stays.
void Corner::SetPosition(const glm::vec2& rectSize, const glm::vec2& position) {
    offset = position - rectSize * (anchor - glm::vec2(0.5f));
}

Corner Corner::Lerp(const Corner& a, const Corner& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Corner result;
    result.offset = a.offset + (b.offset - a.offset) * t;
    result.anchor = a.anchor + (b.anchor - a.anchor) * t;
    result.color = Engine::Color::Lerp(a.color, b.color, t);
    if (a.isPercentValue == b.isPercentValue) {
        // Same kind of rounding: interpolate it and keep the kind.
        result.value = a.value + (b.value - a.value) * t;
        result.isPercentValue = a.isPercentValue;
    } else {
        // A length and a fraction do not mix; no rounding.
        result.value = 0.0f;
        // This holds even at t = 0 or 1, so mixed kinds never reproduce either end's rounding.
        result.isPercentValue = false;
    }
    // Without the flag, OnAfterDeserialize would replace the blended colour with white.
    result.m_hasColorSerializedData = true;
    return result;
}

bool Corner::Equals(const Corner& other) const {
    // The rounding value must match exactly, while offset, anchor and colour go through Near.
    return ValueHash::Near(offset, other.offset) && ValueHash::Near(anchor, other.anchor) && value == other.value &&
           isPercentValue == other.isPercentValue && ValueHash::Near(color, other.color);
}

// Combines the five fields Equals compares; the serialization flag enters neither.
std::int32_t Corner::GetHashCode() const {
    return ValueHash::Of(offset) ^ ValueHash::Of(anchor) ^ ValueHash::Of(value) ^ ValueHash::Of(isPercentValue) ^
           ValueHash::Of(color);
}

void Corner::OnAfterDeserialize() {
    // A set flag means the colour is real data and must be kept.
    if (m_hasColorSerializedData) return;
    m_hasColorSerializedData = true;
    color = Engine::Color::White();
}

}  // namespace Kitwork::ProceduralPolygons
