#pragma once
// The drop shadow: the outline grown by a width, moved by an offset in a direction.
#include <cstdint>

#include "engine/render/Color.h"
#include "packages/procedural_polygon/Runtime/Settings/LineWidth.h"

namespace Kitwork::ProceduralPolygons {

struct ShadowSettings {
    /// A drop shadow is drawn (the editor shows it as the section's switch).
    bool m_hasShadow = false;
    /// How far the shadow extends beyond the outline.
    float m_width = 5.0f;
    /// Distance the shadow is moved.
    float m_offset = 5.0f;
    /// Direction of the move in degrees, counter-clockwise from +x (the editor offers 0 to 360).
    float m_angle = 0.0f;
    /// Shadow colour.
    Engine::Color m_color = Engine::Color::Black();
    /// Width and placement of the shadow's soft edge.
    LineWidth m_antialiasing = LineWidth::Custom(1.0f, OutlinePosition::Outside);

    /// A shadow is drawn.
    bool hasShadow() const { return m_hasShadow; }
    /// Turns the shadow on or off.
    void SetHasShadow(bool value) { m_hasShadow = value; }
    /// How far the shadow extends beyond the outline.
    float width() const { return m_width; }
    /// Sets the shadow width (no clamping).
    void SetWidth(float value) { m_width = value; }
    /// Distance the shadow is moved.
    float offset() const { return m_offset; }
    /// Sets the distance the shadow is moved.
    void SetOffset(float value) { m_offset = value; }
    /// Direction of the move in degrees.
    float angle() const { return m_angle; }
    /// Sets the direction of the move in degrees.
    void SetAngle(float value) { m_angle = value; }
    /// Shadow colour.
    const Engine::Color& color() const { return m_color; }
    /// Sets the shadow colour.
    void SetColor(const Engine::Color& value) { m_color = value; }
    /// Width of the soft edge.
    float antialiasingWidth() const { return m_antialiasing.m_width; }
    /// Sets the width of the soft edge (no clamping).
    void SetAntialiasingWidth(float value) { m_antialiasing.m_width = value; }
    /// Placement of the soft edge.
    OutlinePosition antialiasingPosition() const { return m_antialiasing.m_position; }
    /// Sets the placement of the soft edge.
    void SetAntialiasingPosition(OutlinePosition value) { m_antialiasing.m_position = value; }

    /// Off, width 5, offset 5, angle 0, black, anti-aliasing (1, Outside).
    static ShadowSettings DefaultValues() { return {}; }
    /// Same as DefaultValues: the shadow is off by default.
    static ShadowSettings WithoutShadow() { return {}; }
    /// On, all other fields from the arguments.
    static ShadowSettings Custom(float width, float offset, float angle, const Engine::Color& color, LineWidth antialiasing);

    /// Switch, width, offset, angle, colour, anti-aliasing.
    bool Equals(const ShadowSettings& other) const;
    /// XOR of the field hashes in the order of Equals.
    std::int32_t GetHashCode() const;
    /// Itself when on; all fields zero when off.
    ShadowSettings normalizedForKey() const;
    /// Clamps the width and the anti-aliasing width to >= 0 (offset and angle stay as they are).
    void Validate();
};

}  // namespace Kitwork::ProceduralPolygons
