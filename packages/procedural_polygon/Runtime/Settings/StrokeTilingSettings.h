#pragma once
// Texture tiling along the stroke: texture coordinates that follow the outline.
#include <cstdint>

#include <glm/vec2.hpp>

namespace Kitwork::ProceduralPolygons {

struct StrokeTilingSettings {
    /// Texture coordinates follow the outline (the editor shows it as the section's switch).
    bool m_hasTiling = false;
    /// Scale applied to the stroke's texture coordinates.
    glm::vec2 m_scale{1.0f, 1.0f};
    /// Offset added after scaling.
    glm::vec2 m_offset{0.0f, 0.0f};
    /// The texture coordinates are turned by 90 degrees.
    bool m_rotated = false;

    /// Tiling is on.
    bool hasTiling() const { return m_hasTiling; }
    /// Turns tiling on or off.
    void SetHasTiling(bool value) { m_hasTiling = value; }
    /// Texture coordinate scale.
    const glm::vec2& scale() const { return m_scale; }
    /// Sets the texture coordinate scale.
    void SetScale(const glm::vec2& value) { m_scale = value; }
    /// Texture coordinate offset.
    const glm::vec2& offset() const { return m_offset; }
    /// Sets the texture coordinate offset.
    void SetOffset(const glm::vec2& value) { m_offset = value; }
    /// The coordinates are turned by 90 degrees.
    bool rotated() const { return m_rotated; }
    /// Sets the 90-degree turn.
    void SetRotated(bool value) { m_rotated = value; }

    /// Off, scale (1, 1), offset (0, 0), not rotated.
    static StrokeTilingSettings DefaultValues() { return {}; }
    /// Same as DefaultValues.
    static StrokeTilingSettings WithoutTiling() { return {}; }
    /// On, with that scale, offset and turn.
    static StrokeTilingSettings Custom(const glm::vec2& scale, const glm::vec2& offset, bool rotated) {
        return {true, scale, offset, rotated};
    }

    /// Switch, scale and offset (within 1e-10 squared), turn.
    bool Equals(const StrokeTilingSettings& other) const;
    /// XOR of the field hashes in the order of Equals.
    std::int32_t GetHashCode() const;
};

}  // namespace Kitwork::ProceduralPolygons
