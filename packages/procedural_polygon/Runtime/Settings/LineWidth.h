#pragma once
// A band's width and its placement relative to an edge (strokes and soft anti-aliased edges).
#include <cstdint>

#include "packages/procedural_polygon/Runtime/Settings/OutlinePosition.h"

namespace Kitwork::ProceduralPolygons {

struct LineWidth {
    /// The band's width (serialized).
    float m_width = 0.0f;
    /// Where the band lies (serialized).
    OutlinePosition m_position = OutlinePosition::Center;

    /// The band's width.
    float width() const { return m_width; }
    /// Sets the width as given (no clamping).
    void SetWidth(float value) { m_width = value; }
    /// Where the band lies.
    OutlinePosition position() const { return m_position; }
    /// Sets the placement.
    void SetPosition(OutlinePosition value) { m_position = value; }

    /// Width 0, centred.
    static LineWidth DefaultValues() { return {0.0f, OutlinePosition::Center}; }
    /// Width 0, centred: no band.
    static LineWidth WithoutLine() { return DefaultValues(); }
    /// A band of `width` placed at `position`.
    static LineWidth Custom(float width, OutlinePosition position) { return {width, position}; }

    /// Width exactly equal and placement equal.
    bool Equals(const LineWidth& other) const { return m_width == other.m_width && m_position == other.m_position; }
    /// XOR of the width's and the placement's hashes.
    std::int32_t GetHashCode() const;
    /// Clamps the width to >= 0.
    void Validate();
};

}  // namespace Kitwork::ProceduralPolygons
