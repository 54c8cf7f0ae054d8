/*
 * Keeps a graphic's vertex stream and material up to date through dirty flags: setters only raise
 * a flag, and the rebuild methods clear it and do the work once, however many changes came before.
 * Geometry is either recoloured in place or refilled from scratch and passed through the mesh
 * effects. Enabling or disabling a graphic reports to the root canvas, and hit tests use the
 * rectangle and the mask, not the mesh.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectMask.h"

namespace Engine {

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

void Graphic::SetColor(const Color& color) {
    if (m_color == color) return;
    m_color = color;
    SetVerticesDirty();
}

void Graphic::SetVerticesDirty() { m_verticesDirty = true; }

void Graphic::SetMaterialDirty() { m_materialDirty = true; }

void Graphic::RebuildMaterial() {
    if (!m_materialDirty) return;
    // Cleared first, so a request raised inside UpdateMaterial survives until the next rebuild.
    m_materialDirty = false;
    UpdateMaterial();
}

bool Graphic::RebuildGeometry() {
    m_geometryDeferred = false;
    if (!m_verticesDirty) {
        if (!m_colorsDirty) return false;
        m_colorsDirty = false;
        // An enabled mesh effect forces the full rebuild, since its output depends on running
        // again over a freshly filled stream. A successful recolour returns false, as the geometry
        // was not rebuilt.
        if (!HasMeshEffect() && UpdateColors(m_stream)) return false;
    }
    UpdateGeometry();
    return true;
}

bool Graphic::HasMeshEffect() const {
    for (const auto& component : GetSceneObject().Components()) {
        auto* effect = dynamic_cast<MeshEffect*>(component.get());
        if (effect && effect->IsActiveAndEnabled()) return true;
    }
    return false;
}

void Graphic::UpdateGeometry() {
    // Clearing the deferred flag before filling keeps a Stream() read during the build from
    // starting another one. Clearing the dirty flags here lets a change made while populating ask
    // for a later rebuild.
    m_geometryDeferred = false;
    m_verticesDirty = false;
    m_colorsDirty = false;
    ++m_geometryRebuilds;
    m_stream.Clear();
    OnPopulateMesh(m_stream);
    for (const auto& component : GetSceneObject().Components()) {
        auto* effect = dynamic_cast<MeshEffect*>(component.get());
        if (effect && effect->IsActiveAndEnabled()) effect->ModifyMesh(m_stream);
    }
}

InterfaceRect& Graphic::GetInterfaceRect() const {
    // Looked up once and cached, so later calls skip the component search.
    if (!m_rect) {
        m_rect = GetComponent<InterfaceRect>();
        if (!m_rect) m_rect = GetSceneObject().AddComponent<InterfaceRect>();
    }
    return *m_rect;
}

Canvas* Graphic::GetCanvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(glm::vec2 screenPoint) const {
    if (!RaycastTarget()) return false;
    const InterfaceRect& rect = GetInterfaceRect();
    // The rectangle is tested in local space, which takes in the object's transform, while the
    // masks are given the original point.
    const glm::vec3 local = GetTransform().InverseTransformPoint({screenPoint, 0.0f});
    return rect.Rect().Contains({local.x, local.y}) && IsInsideMasks(screenPoint);
}

RectMask* Graphic::ClipMask() const { return m_clipMask.Get(); }

bool Graphic::IsInsideMasks(glm::vec2 worldPoint) const {
    const RectMask* mask = m_clipMask.Get();
    return !mask || mask->Contains(worldPoint);
}

void Graphic::Awake() { GetInterfaceRect(); }

void Graphic::OnEnable() {
    SetAllDirty();
    TellRootCanvas();
}

void Graphic::OnDisable() { TellRootCanvas(); }

void Graphic::TellRootCanvas() {
    // The root canvas walks its tree again and relays out; other canvases are not concerned.
    if (Canvas* canvas = GetCanvas()) {
        Canvas& root = canvas->RootCanvas();
        root.MarkTreeChanged();
        root.MarkLayoutDirty();
    }
}

void Graphic::OnPopulateMesh(VertexStream& stream) {
    const RectF& r = GetInterfaceRect().Rect();
    const Color32 c = Color32::From(m_color);
    // Corners run bottom left, top left, top right, bottom right, with texture coordinates from
    // (0, 0) to (1, 1). With x = -50 and width 100, the quad spans -50 to 50.
    const UIVertex quad[4] = {
        {{r.x, r.y, 0.0f}, c, {0.0f, 0.0f}},
        {{r.x, r.y + r.height, 0.0f}, c, {0.0f, 1.0f}},
        {{r.x + r.width, r.y + r.height, 0.0f}, c, {1.0f, 1.0f}},
        {{r.x + r.width, r.y, 0.0f}, c, {1.0f, 0.0f}},
    };
    stream.AddUIVertexQuad(quad);
}

}  // namespace Engine
