#pragma once
// The outline stroke: width and placement, colour, soft edges and texture tiling.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "packages/procedural_polygon/Runtime/Settings/LineWidth.h"
#include "packages/procedural_polygon/Runtime/Settings/StrokeTilingSettings.h"

namespace Kitwork::ProceduralPolygons {

struct StrokeSettings {
    /// An outline stroke is drawn (the editor shows it as the section's switch).
    bool m_hasStroke = true;
    /// Stroke width and placement relative to the outline.
    LineWidth m_stroke = LineWidth::Custom(3.0f, OutlinePosition::Inside);
    /// Stroke colour.
    Engine::Color m_color = Engine::Color::Black();
    /// Width and placement of the soft edges (used on both edges of the stroke).
    LineWidth m_antialiasing = LineWidth::Custom(1.0f, OutlinePosition::Center);
    /// Texture tiling along the stroke.
    StrokeTilingSettings m_tiling = StrokeTilingSettings::DefaultValues();

    /// A stroke is drawn.
    bool hasStroke() const { return m_hasStroke; }
    /// Turns the stroke on or off.
    void SetHasStroke(bool value) { m_hasStroke = value; }
    /// Placement of the stroke.
    OutlinePosition position() const { return m_stroke.m_position; }
    /// Sets the placement of the stroke.
    void SetPosition(OutlinePosition value) { m_stroke.m_position = value; }
    /// Stroke width.
    float width() const { return m_stroke.m_width; }
    /// Sets the stroke width (no clamping).
    void SetWidth(float value) { m_stroke.m_width = value; }
    /// Stroke colour.
    const Engine::Color& color() const { return m_color; }
    /// Sets the stroke colour.
    void SetColor(const Engine::Color& value) { m_color = value; }
    /// Width of the soft edges.
    float antialiasingWidth() const { return m_antialiasing.m_width; }
    /// Sets the width of the soft edges (no clamping).
    void SetAntialiasingWidth(float value) { m_antialiasing.m_width = value; }
    /// Placement of the soft edges.
    OutlinePosition antialiasingPosition() const { return m_antialiasing.m_position; }
    /// Sets the placement of the soft edges.
    void SetAntialiasingPosition(OutlinePosition value) { m_antialiasing.m_position = value; }
    /// The whole tiling record.
    const StrokeTilingSettings& tilingSettings() const { return m_tiling; }
    /// Replaces the whole tiling record.
    void SetTilingSettings(const StrokeTilingSettings& value) { m_tiling = value; }
    /// Tiling is on.
    bool tiling() const { return m_tiling.m_hasTiling; }
    /// Turns tiling on or off.
    void SetTiling(bool value) { m_tiling.m_hasTiling = value; }
    /// Tiling scale.
    const glm::vec2& tilingScale() const { return m_tiling.m_scale; }
    /// Sets the tiling scale.
    void SetTilingScale(const glm::vec2& value) { m_tiling.m_scale = value; }
    /// Tiling offset.
    const glm::vec2& tilingOffset() const { return m_tiling.m_offset; }
    /// Sets the tiling offset.
    void SetTilingOffset(const glm::vec2& value) { m_tiling.m_offset = value; }
    /// Tiling turned by 90 degrees.
    bool tilingRotate() const { return m_tiling.m_rotated; }
    /// Sets the 90-degree turn of the tiling.
    void SetTilingRotate(bool value) { m_tiling.m_rotated = value; }

    /// On, stroke (3, Inside), black, anti-aliasing (1, Center), default tiling.
    static StrokeSettings DefaultValues() { return {}; }
    /// The defaults with the stroke off.
    static StrokeSettings WithoutStroke();
    /// On, stroke (width, position), that colour, anti-aliasing (1, Center), default tiling.
    static StrokeSettings Colored(const Engine::Color& color, float width, OutlinePosition position);
    /// On, all other fields from the arguments.
    static StrokeSettings Custom(LineWidth strokeLine, const Engine::Color& color, LineWidth antialiasing,
                                 StrokeTilingSettings tiling);

    /// Switch, stroke width and placement, colour, anti-aliasing, tiling.
    bool Equals(const StrokeSettings& other) const;
    /// XOR of the field hashes in the order of Equals.
    std::int32_t GetHashCode() const;
    /// Itself when on; all fields zero when off.
    StrokeSettings normalizedForKey() const;
    /// Clamps the stroke width and the anti-aliasing width to >= 0.
    void Validate();
};

}  // namespace Kitwork::ProceduralPolygons
