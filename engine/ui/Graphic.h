#pragma once
// The base of every drawable interface element (image, text, procedural polygon, ...). A graphic sits
// on a scene object with an InterfaceRect (added when missing) below a Canvas. It never rebuilds its
// geometry directly: SetVerticesDirty / SetMaterialDirty ask the canvas for one rebuild before the next
// draw. A rebuild clears the graphic's VertexStream, calls OnPopulateMesh to fill it (in rectangle
// space: interface units relative to the rectangle's pivot, y up), then runs every enabled MeshEffect
// on the same scene object. A change of the rectangle's size marks the geometry dirty.
//
// Subclasses that override OnEnable / OnDisable must call the base versions first.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectF.h"
#include "engine/ui/VertexStream.h"

namespace Engine {

class Canvas;
class InterfaceRect;
class RectMask;

class Graphic : public Behaviour {
public:
    /// A white graphic that takes raycasts, dirty until its first rebuild.
    Graphic();
    /// Releases the vertex stream.
    ~Graphic() override;

    /// The tint colour (opaque white for a new graphic).
    const Color& GetColor() const { return m_color; }
    /// Sets the tint; marks the geometry dirty when it changes.
    virtual void SetColor(const Color& color);

    /// True when the graphic takes pointer hits (true for a new graphic).
    virtual bool RaycastTarget() const { return m_raycastTarget; }
    /// Sets whether the graphic takes pointer hits.
    virtual void SetRaycastTarget(bool value) { m_raycastTarget = value; }

    /// Asks for the vertex stream to be rebuilt before the next draw.
    virtual void SetVerticesDirty();
    /// Asks for the texture and material state to be refreshed before the next draw.
    virtual void SetMaterialDirty();
    /// Both of the above.
    void SetAllDirty() {
        SetVerticesDirty();
        SetMaterialDirty();
    }
    /// True while a geometry rebuild is pending.
    bool IsVerticesDirty() const { return m_verticesDirty; }
    /// True while a material refresh is pending.
    bool IsMaterialDirty() const { return m_materialDirty; }

    /// Runs the pending rebuilds now (the canvas does this in the interface phase): the material, then the
    /// geometry, or only the vertex colours when the tint alone changed and the graphic can recolour.
    /// Returns true when the geometry was rebuilt.
    bool Rebuild() {
        RebuildMaterial();
        return RebuildGeometry();
    }
    /// The material half of Rebuild: refreshes the material when asked.
    void RebuildMaterial();
    /// The geometry half of Rebuild: rebuilds or recolours the stream when asked; true when rebuilt.
    bool RebuildGeometry();
    /// Rebuilds the vertex stream now, dirty or not: clear, OnPopulateMesh, mesh effects.
    void UpdateGeometry();
    /// Number of geometry rebuilds so far (for tests and diagnostics).
    int GeometryRebuildCount() const { return m_geometryRebuilds; }

    /// The texture drawn with; null draws flat vertex colours (the plain white texture).
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }

    /// The rectangle of this graphic's scene object.
    InterfaceRect& GetInterfaceRect() const;
    /// The nearest canvas above (or on) this object, or null.
    Canvas* GetCanvas() const;
    /// The geometry in rectangle space. Geometry a canvas left for the draw (see
    /// Canvas::SetBuildGeometryOnlyWhenDrawn) is built first, so a read always sees the current state.
    const VertexStream& Stream() const {
        // Graphics live only as components (never const objects), so building through this is sound.
        if (m_geometryDeferred) const_cast<Graphic*>(this)->BuildDeferredGeometry();
        return m_stream;
    }

    /// True when a pointer at `screenPoint` (canvas pixels, y up from the bottom left; world units for a
    /// world-space canvas) hits this graphic: it takes raycasts, the point lies inside its rectangle and
    /// inside every mask around it. Override for other hit shapes (and call IsInsideMasks).
    virtual bool Raycast(glm::vec2 screenPoint) const;
    /// True when no enabled mask around the graphic cuts the point away.
    bool IsInsideMasks(glm::vec2 worldPoint) const;
    /// The innermost mask around the graphic, as found when its canvas last collected it; null when none.
    RectMask* ClipMask() const;

    /// Creates the rectangle when missing.
    void Awake() override;
    /// Marks everything dirty and asks the canvas to collect its graphics again.
    void OnEnable() override;
    /// Asks the canvas to collect its graphics again.
    void OnDisable() override;

    /// Called by the rectangle when its size changed: marks the geometry dirty.
    virtual void OnRectTransformDimensionsChange() { SetVerticesDirty(); }

protected:
    /// Stores the tint without marking the geometry dirty (for graphics that recolour in place).
    void StoreColor(const Color& color) { m_color = color; }
    /// Asks for only the vertex colours to be refreshed before the next draw (see UpdateColors).
    void SetColorsDirty() { m_colorsDirty = true; }
    /// Recolours the built stream after a change of tint alone; false when it cannot, and the geometry
    /// is rebuilt instead. Not used while a mesh effect is on the object. The base cannot.
    virtual bool UpdateColors(VertexStream& stream) {
        (void)stream;
        return false;
    }
    /// Fills the cleared stream with this graphic's triangles. The base draws its rectangle as one quad
    /// in the tint colour.
    virtual void OnPopulateMesh(VertexStream& stream);
    /// Called by Rebuild when the material was dirty (texture changes); the base does nothing more.
    virtual void UpdateMaterial() {}

private:
    friend class Canvas;
    bool HasMeshEffect() const;
    // Tells the root canvas above that a graphic came or went.
    void TellRootCanvas();
    // Interface phase with the canvas switch on: the material now, the geometry left for the draw.
    void RebuildMaterialAndDeferGeometry() {
        RebuildMaterial();
        if (m_verticesDirty || m_colorsDirty) m_geometryDeferred = true;
    }
    // Builds the geometry a canvas left for the draw, if any.
    void BuildDeferredGeometry() {
        if (m_geometryDeferred) RebuildGeometry();
    }
    Color m_color = Color::White();
    bool m_raycastTarget = true;
    bool m_verticesDirty = true;
    bool m_materialDirty = true;
    bool m_colorsDirty = false;
    bool m_geometryDeferred = false;  // the interface phase left the geometry to the draw or a read
    int m_geometryRebuilds = 0;
    mutable InterfaceRect* m_rect = nullptr;
    Ref<RectMask> m_clipMask;
    VertexStream m_stream;
};

}  // namespace Engine
