#pragma once
// How the polygon is filled: colour and the soft edge of the fill.
#include <cstdint>

#include "engine/render/Color.h"
#include "packages/procedural_polygon/Runtime/Settings/LineWidth.h"

namespace Kitwork::ProceduralPolygons {

struct BodySettings {
    /// The polygon is filled (the editor shows it as the section's switch).
    bool m_hasBody = true;
    /// Fill colour; each outline point's corner colour multiplies it.
    Engine::Color m_color = Engine::Color::White();
    /// Width and placement of the fill's soft edge.
    LineWidth m_antialiasing = LineWidth::Custom(1.0f, OutlinePosition::Outside);

    /// The polygon is filled.
    bool hasBody() const { return m_hasBody; }
    /// Turns the fill on or off.
    void SetHasBody(bool value) { m_hasBody = value; }
    /// Fill colour.
    const Engine::Color& color() const { return m_color; }
    /// Sets the fill colour.
    void SetColor(const Engine::Color& value) { m_color = value; }
    /// Width of the soft edge.
    float antialiasingWidth() const { return m_antialiasing.m_width; }
    /// Sets the width of the soft edge (no clamping).
    void SetAntialiasingWidth(float value) { m_antialiasing.m_width = value; }
    /// Placement of the soft edge.
    OutlinePosition antialiasingPosition() const { return m_antialiasing.m_position; }
    /// Sets the placement of the soft edge.
    void SetAntialiasingPosition(OutlinePosition value) { m_antialiasing.m_position = value; }

    /// On, white, anti-aliasing (1, Outside).
    static BodySettings DefaultValues() { return {}; }
    /// The defaults with the fill off.
    static BodySettings WithoutBody();
    /// On, that colour, anti-aliasing (1, Outside).
    static BodySettings Colored(const Engine::Color& color);
    /// On, that colour and soft edge.
    static BodySettings Custom(const Engine::Color& color, LineWidth antialiasing);

    /// Switch, colour (within 1e-10 squared), anti-aliasing width (exact) and placement.
    bool Equals(const BodySettings& other) const;
    /// XOR of the field hashes in the order of Equals.
    std::int32_t GetHashCode() const;
    /// Itself when on; all fields zero when off, so an off fill adds nothing to a mesh key.
    BodySettings normalizedForKey() const;
    /// Clamps the anti-aliasing width to >= 0.
    void Validate();
};

}  // namespace Kitwork::ProceduralPolygons
