#pragma once
// An interface graphic that draws a convex polygon with per-corner rounding, an anti-aliased fill, a
// stroke and a drop shadow, from its settings and corner list alone. Whenever the canvas rebuilds its
// geometry it fetches the mesh for its current appearance from the shared mesh cache and copies it into
// its vertex stream; it keeps only the key of that mesh, and leaves the cache entry when disabled.
// Colours come from the settings and corners only: the graphic's own tint is not applied.
// A fill amount below 1 shows only that part of the polygon, cut straight (horizontally, vertically) or
// as a wedge (radially) across its rectangle: the mesh is clipped, not squeezed, so a rounded bar fills
// without distorting its rounding. The cut is made on the graphic's own copy; the shared mesh and its
// cache key do not depend on the fill.
// (Editor menu entry: "UI/Procedural Polygon"; inspector headings "Vertices", "Texturing", "Events".)
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/FillClip.h"
#include "engine/ui/Graphic.h"
#include "packages/procedural_polygon/Runtime/Corner.h"
#include "packages/procedural_polygon/Runtime/MeshGenerator.h"
#include "packages/procedural_polygon/Runtime/Settings/BodySettings.h"
#include "packages/procedural_polygon/Runtime/Settings/ShadowSettings.h"
#include "packages/procedural_polygon/Runtime/Settings/StrokeSettings.h"
#include "packages/procedural_polygon/Runtime/Settings/VerticesSettings.h"

namespace Kitwork::ProceduralPolygons {

class ProceduralPolygon : public Engine::Graphic {
public:
    /// The add-component menu path of the graphic.
    static constexpr const char* kMenuPath = "UI/Procedural Polygon";

    /// The plain rectangle: anchors (0, 0), (0, 1), (1, 1), (1, 0), no offset or rounding, opaque white.
    static std::vector<Corner> defaultCorners();

    /// The current corner list, clockwise.
    std::span<const Corner> corners() const { return m_corners; }
    /// The stored corner list for editing in place; edits show once the graphic is marked dirty.
    std::vector<Corner>& EditCorners() { return m_corners; }

    /// A copy of the fill settings.
    BodySettings GetBodySettings() const { return m_body; }
    /// A copy of the stroke settings.
    StrokeSettings GetStrokeSettings() const { return m_stroke; }
    /// A copy of the shadow settings.
    ShadowSettings GetShadowSettings() const { return m_shadow; }
    /// A copy of the tessellation settings.
    VerticesSettings GetVerticesSettings() const { return m_vertices; }
    /// The sprite drawn across the polygon, or null.
    const std::shared_ptr<Engine::Sprite>& GetSourceImage() const { return m_sourceImage; }

    /// Stores the fill settings (anti-aliasing width clamped to >= 0); geometry and material dirty.
    void SetBodySettings(const BodySettings& settings);
    /// Stores the stroke settings (widths clamped to >= 0); geometry and material dirty.
    void SetStrokeSettings(const StrokeSettings& settings);
    /// Stores the shadow settings (widths clamped to >= 0); geometry and material dirty.
    void SetShadowSettings(const ShadowSettings& settings);
    /// Stores the tessellation (units >= 0, maximum segments >= 1); geometry and material dirty.
    void SetVerticesSettings(const VerticesSettings& settings);
    /// Stores the sprite drawn across the polygon; geometry and material dirty.
    void SetSourceImage(std::shared_ptr<Engine::Sprite> sprite);
    /// Stores the corner list; geometry dirty only.
    void SetCorners(std::vector<Corner> corners);
    /// Marks geometry and material dirty.
    void MarkDirty() { SetAllDirty(); }

    /// The shown part, 0..1 (1 for a new polygon: all of it).
    float FillAmount() const { return m_fillAmount; }
    /// Sets the shown part (clamped to 0..1; NaN counts as 0); geometry dirty when it changes.
    void SetFillAmount(float amount);
    /// How a partial fill cuts (Horizontal for a new polygon).
    Engine::FillMethod GetFillMethod() const { return m_fillMethod; }
    /// Sets how a partial fill cuts; geometry dirty when it changes.
    void SetFillMethod(Engine::FillMethod method);
    /// Where a partial fill starts (Left for a new polygon).
    Engine::FillOrigin FillOrigin() const { return m_fillOrigin; }
    /// Sets where a partial fill starts; geometry dirty when it changes.
    void SetFillOrigin(Engine::FillOrigin origin);
    /// Whether a radial fill grows clockwise (true for a new polygon).
    bool FillClockwise() const { return m_fillClockwise; }
    /// Sets the direction of a radial fill; geometry dirty when it changes.
    void SetFillClockwise(bool clockwise);
    /// Applies every clamp of the setters to the stored settings at once.
    void ValidateParameters();

    /// The key of the mesh last obtained from the cache; null before the first build and when disabled.
    const MeshGenerator::Key* CurrentKey() const { return m_hasKey ? &m_keys[m_currentKey] : nullptr; }

    /// The source image's texture, or null (the plain white texture).
    std::shared_ptr<Engine::Texture> MainTexture() const override;
    /// Whether the graphic takes pointer hits (false for a new polygon).
    bool RaycastTarget() const override { return m_raycastTarget; }
    /// Sets whether the graphic takes pointer hits.
    void SetRaycastTarget(bool value) override { m_raycastTarget = value; }

    /// Base behaviour, then geometry and material dirty.
    void OnEnable() override;
    /// Base behaviour, then leaves the cache entry of the last mesh.
    void OnDisable() override;

protected:
    /// Fetches the mesh of the current appearance and copies it, centred on the rectangle, into the stream.
    void OnPopulateMesh(Engine::VertexStream& stream) override;

private:
    BodySettings m_body = BodySettings::DefaultValues();
    StrokeSettings m_stroke = StrokeSettings::DefaultValues();
    ShadowSettings m_shadow = ShadowSettings::DefaultValues();
    VerticesSettings m_vertices = VerticesSettings::DefaultValues();
    std::shared_ptr<Engine::Sprite> m_sourceImage;
    bool m_raycastTarget = false;
    std::vector<Corner> m_corners = defaultCorners();
    // The current key and the one the next build captures its appearance into; they trade places when
    // a build succeeds, so both keep their storage and a rebuild allocates no key.
    MeshGenerator::Key m_keys[2];
    int m_currentKey = 0;
    bool m_hasKey = false;
    float m_fillAmount = 1.0f;
    Engine::FillMethod m_fillMethod = Engine::FillMethod::Horizontal;
    Engine::FillOrigin m_fillOrigin = Engine::FillOrigin::Left;
    bool m_fillClockwise = true;
};

}  // namespace Kitwork::ProceduralPolygons
