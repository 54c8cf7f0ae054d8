#pragma once
// The six styles of the procedural polygon and their stylizer components. Each style is a settings
// asset (created in the editor under "Tarnel/Procedural Polygons/..."; here loaded from JSON by
// StyleAssets) that writes one part of a polygon's appearance.
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "packages/procedural_polygon/Runtime/Settings/BodySettings.h"
#include "packages/procedural_polygon/Runtime/Settings/ShadowSettings.h"
#include "packages/procedural_polygon/Runtime/Settings/StrokeSettings.h"
#include "packages/procedural_polygon/Runtime/Styles/AProceduralPolygonStyle.h"

namespace Kitwork::ProceduralPolygons {

/// The fill of a polygon.
class BodyStyle : public AProceduralPolygonStyle {
public:
    /// The editor's asset menu path.
    static constexpr const char* kAssetMenuPath = "Tarnel/Procedural Polygons/Body Style";
    /// The fill settings to apply.
    BodySettings body = BodySettings::DefaultValues();
    /// SetBodySettings(body).
    void ApplyTo(ProceduralPolygon& polygon) const override { polygon.SetBodySettings(body); }
};

/// The stroke of a polygon.
class StrokeStyle : public AProceduralPolygonStyle {
public:
    /// The editor's asset menu path.
    static constexpr const char* kAssetMenuPath = "Tarnel/Procedural Polygons/Stroke Style";
    /// The stroke settings to apply.
    StrokeSettings stroke = StrokeSettings::DefaultValues();
    /// SetStrokeSettings(stroke).
    void ApplyTo(ProceduralPolygon& polygon) const override { polygon.SetStrokeSettings(stroke); }
};

/// The drop shadow of a polygon.
class ShadowStyle : public AProceduralPolygonStyle {
public:
    /// The editor's asset menu path.
    static constexpr const char* kAssetMenuPath = "Tarnel/Procedural Polygons/Shadow Style";
    /// The shadow settings to apply.
    ShadowSettings shadow = ShadowSettings::DefaultValues();
    /// SetShadowSettings(shadow).
    void ApplyTo(ProceduralPolygon& polygon) const override { polygon.SetShadowSettings(shadow); }
};

/// One colour per corner (the body's gradient follows them).
class CornersStyle : public AProceduralPolygonStyle {
public:
    /// The editor's asset menu path.
    static constexpr const char* kAssetMenuPath = "Tarnel/Procedural Polygons/Corners Style";
    /// Colour of corner i; entries beyond the corner count are ignored, corners without an entry keep
    /// their colour.
    std::vector<Engine::Color> cornersColors;
    /// Copies the corner list, recolours it and stores it with SetCorners (geometry dirty only).
    void ApplyTo(ProceduralPolygon& polygon) const override;
};

/// One rounding per corner.
class RoundingStyle : public AProceduralPolygonStyle {
public:
    /// The editor's asset menu path.
    static constexpr const char* kAssetMenuPath = "Tarnel/Procedural Polygons/Rounding Style";
    /// A corner's rounding: a length, or a fraction of the largest rounding it allows.
    struct CornerRounding {
        bool isPercentage = false;
        float value = 0.0f;
    };
    /// Rounding of corner i; entries beyond the corner count are ignored, corners without an entry keep
    /// their rounding.
    std::vector<CornerRounding> cornersRoundings;
    /// Copies the corner list, sets each corner's rounding and stores it with SetCorners.
    void ApplyTo(ProceduralPolygon& polygon) const override;
};

/// A combination of four styles, applied body, stroke, shadow, corners in that order.
class ProceduralPolygonStyle : public AProceduralPolygonStyle {
public:
    /// The editor's asset menu path.
    static constexpr const char* kAssetMenuPath = "Tarnel/Procedural Polygons/Procedural Polygon Style";
    /// The fill part, or none.
    std::shared_ptr<BodyStyle> bodyStyle;
    /// The stroke part, or none.
    std::shared_ptr<StrokeStyle> strokeStyle;
    /// The shadow part, or none.
    std::shared_ptr<ShadowStyle> shadowStyle;
    /// The corner colour part, or none.
    std::shared_ptr<CornersStyle> cornersStyle;
    /// Applies the parts that are set, in order; a part that is not set leaves that part of the polygon.
    void ApplyTo(ProceduralPolygon& polygon) const override;
};

/// Applies a BodyStyle to its polygon.
class BodyStylizer : public AProceduralPolygonStylizer<BodyStyle> {};
/// Applies a StrokeStyle to its polygon.
class StrokeStylizer : public AProceduralPolygonStylizer<StrokeStyle> {};
/// Applies a ShadowStyle to its polygon.
class ShadowStylizer : public AProceduralPolygonStylizer<ShadowStyle> {};
/// Applies a CornersStyle to its polygon.
class CornersStylizer : public AProceduralPolygonStylizer<CornersStyle> {};
/// Applies a RoundingStyle to its polygon.
class RoundingStylizer : public AProceduralPolygonStylizer<RoundingStyle> {};
/// Applies a ProceduralPolygonStyle to its polygon.
class ProceduralPolygonStylizer : public AProceduralPolygonStylizer<ProceduralPolygonStyle> {};

}  // namespace Kitwork::ProceduralPolygons
