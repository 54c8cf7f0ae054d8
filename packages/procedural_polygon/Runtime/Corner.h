#pragma once
// One corner of a procedural polygon: where it sits in the graphic's rectangle, how much it is
// rounded and its colour.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"

namespace Kitwork::ProceduralPolygons {

struct Corner {
    /// Position offset from the anchor point, in local units.
    glm::vec2 offset{0.0f, 0.0f};
    /// Anchor in rectangle-normalised coordinates: (0, 0) bottom-left, (1, 1) top-right.
    glm::vec2 anchor{0.0f, 0.0f};
    /// Rounding amount: a length in local units, or a fraction (0 to 1) when isPercentValue.
    float value = 0.0f;
    /// `value` is a fraction of the largest rounding this corner allows.
    bool isPercentValue = false;
    /// Colour of the outline points of this corner; multiplies the body colour.
    Engine::Color color = Engine::Color::White();
    /// The stored corner carried a colour; false only in data stored before corners had colours.
    bool m_hasColorSerializedData = true;

    /// A corner with these fields (and a colour marked as present).
    static Corner Create(const glm::vec2& offset, const glm::vec2& anchor, float value, bool isPercentValue,
                         const Engine::Color& color);
    /// offset + rectSize * (anchor - (0.5, 0.5)): the position relative to the rectangle's centre.
    glm::vec2 GetPosition(const glm::vec2& rectSize) const;
    /// Keeps the anchor and sets the offset so that GetPosition(rectSize) gives `position`.
    void SetPosition(const glm::vec2& rectSize, const glm::vec2& position);
    /// Interpolates offset, anchor and colour (t clamped to [0, 1]); the rounding is interpolated when
    /// both corners use the same kind of value, and is 0 (absolute) when they differ.
    static Corner Lerp(const Corner& a, const Corner& b, float t);

    /// Offset, anchor and colour within 1e-10 squared; value exact; same kind of value.
    bool Equals(const Corner& other) const;
    /// XOR of the hashes of offset, anchor, value, kind and colour.
    std::int32_t GetHashCode() const;

    /// Serialization hook before writing: nothing to do.
    void OnBeforeSerialize() {}
    /// Serialization hook after reading: corners stored before colours existed load opaque white.
    void OnAfterDeserialize();
};

}  // namespace Kitwork::ProceduralPolygons
