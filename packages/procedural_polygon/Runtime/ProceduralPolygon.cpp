// The procedural polygon graphic: settings, cache registration and the mesh fill.
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/InterfaceRect.h"

namespace Kitwork::ProceduralPolygons {

// Turns the stored settings, corners and rectangle size into a mesh shared through MeshGenerator,
// then fits a private copy of it to this graphic. The setters store a value and mark the graphic
// dirty; the next OnPopulateMesh captures the appearance in a key, hands the cache the old key
// with the new one, and copies the vertices out. Pivot shift and fill cut come after that copy,
// since neither is part of the key. OnDisable gives up the last key, and OnEnable marks everything
// dirty so that a mesh is fetched again.
std::vector<Corner> ProceduralPolygon::defaultCorners() {
    std::vector<Corner> corners;
    corners.reserve(4);
    for (glm::vec2 anchor : {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)})
        corners.push_back(Corner::Create({0.0f, 0.0f}, anchor, 0.0f, false, Engine::Color::White()));
    return corners;
}

void ProceduralPolygon::SetBodySettings(const BodySettings& settings) {
    m_body = settings;
    // Only the stored copy is clamped; the caller's record keeps its values. There is no test for
    // equality, so every call marks the graphic dirty.
    m_body.Validate();
    SetAllDirty();
}

void ProceduralPolygon::SetStrokeSettings(const StrokeSettings& settings) {
    m_stroke = settings;
    m_stroke.Validate();
    SetAllDirty();
}

void ProceduralPolygon::SetShadowSettings(const ShadowSettings& settings) {
    m_shadow = settings;
    m_shadow.Validate();
    SetAllDirty();
}

void ProceduralPolygon::SetVerticesSettings(const VerticesSettings& settings) {
    m_vertices = settings;
    m_vertices.Validate();
    SetAllDirty();
}

void ProceduralPolygon::SetSourceImage(std::shared_ptr<Engine::Sprite> sprite) {
    m_sourceImage = std::move(sprite);
    SetAllDirty();
}

void ProceduralPolygon::SetCorners(std::vector<Corner> corners) {
    m_corners = std::move(corners);
    SetVerticesDirty();
}

void ProceduralPolygon::SetFillAmount(float amount) {
    // NaN is caught first because std::clamp would let it through, and a stored NaN would never
    // equal a new amount or count as below 1. An amount of 1.5 is stored as 1.
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (m_fillAmount == amount) return;
    m_fillAmount = amount;
    SetVerticesDirty();
}

void ProceduralPolygon::SetFillMethod(Engine::FillMethod method) {
    if (m_fillMethod == method) return;
    m_fillMethod = method;
    SetVerticesDirty();
}

void ProceduralPolygon::SetFillOrigin(Engine::FillOrigin origin) {
    if (m_fillOrigin == origin) return;
    m_fillOrigin = origin;
    SetVerticesDirty();
}

void ProceduralPolygon::SetFillClockwise(bool clockwise) {
    if (m_fillClockwise == clockwise) return;
    m_fillClockwise = clockwise;
    SetVerticesDirty();
}

void ProceduralPolygon::ValidateParameters() {
    // Nothing is marked dirty here, so a clamped value shows only after a later rebuild.
    m_body.Validate();
    m_stroke.Validate();
    m_shadow.Validate();
    m_vertices.Validate();
}

std::shared_ptr<Engine::Texture> ProceduralPolygon::MainTexture() const {
    return m_sourceImage ? m_sourceImage->GetMesh().texture : nullptr;
}

void ProceduralPolygon::OnEnable() {
    Graphic::OnEnable();
    SetAllDirty();
}

void ProceduralPolygon::OnDisable() {
    Graphic::OnDisable();
    if (m_hasKey) {
        // The key of the last build is used, not the present settings, which may have changed
        // since. With m_hasKey cleared, the next build passes null as its old key.
        MeshGenerator::RemoveMesh(this, m_keys[m_currentKey]);
        m_hasKey = false;
    }
}

void ProceduralPolygon::OnPopulateMesh(Engine::VertexStream& stream) {
    if (!IsActiveAndEnabled()) {
        stream.Clear();
        return;
    }
    const Engine::InterfaceRect& rect = GetInterfaceRect();
    // Both keys take room for the corners in the first build, so the builds after it (a health bar's
    // fill shrinking hit by hit) allocate nothing.
    for (MeshGenerator::Key& kept : m_keys)
        if (kept.corners.capacity() < m_corners.size()) kept.corners.reserve(m_corners.size());
    MeshGenerator::Key& key = m_keys[1 - m_currentKey];
    key.Assign(m_body, m_stroke, m_shadow, m_vertices, m_corners, {rect.Width(), rect.Height()});
    stream.Clear();
    const CustomVertexHelper* mesh = nullptr;
    try {
        mesh = &MeshGenerator::AddMesh(this, m_hasKey ? &m_keys[m_currentKey] : nullptr, key);
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("ProceduralPolygon '") + Name() + "': " + error.what());
        return;
    }
    m_currentKey = 1 - m_currentKey;
    m_hasKey = true;

    // The mesh is built around the rectangle's centre; the stream is relative to the pivot. The shift
    // is applied to the copied vertices only, so the shared buffer is never touched.
    const int first = stream.CurrentVertCount();
    const int firstIndex = stream.CurrentIndexCount();
    // Room for a partial fill too (clipping adds vertices), taken while the stream grows anyway: a
    // bar first built full and then emptied hit by hit allocates nothing after its first build.
    // A clip writes its triangles apart, each cut into at most two: six vertices and indices a triangle.
    const std::size_t clipped = 2 * mesh->indices.size();
    const std::size_t wantedVertices = static_cast<std::size_t>(first) + std::max(mesh->vertices.size(), clipped);
    const std::size_t wantedIndices = static_cast<std::size_t>(firstIndex) + std::max(mesh->indices.size(), clipped);
    if (stream.Vertices().capacity() < wantedVertices || stream.Indices().capacity() < wantedIndices) stream.Reserve(wantedVertices, wantedIndices);
    stream.Append(mesh->vertices.data(), mesh->vertices.size(), mesh->indices.data(), mesh->indices.size());
    const glm::vec2 pivot = rect.Pivot();
    constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
    if (std::abs(pivot.x - 0.5f) > kEpsilon || std::abs(pivot.y - 0.5f) > kEpsilon) {
        const glm::vec2 shift((0.5f - pivot.x) * rect.Width(), (0.5f - pivot.y) * rect.Height());
        std::vector<Engine::UIVertex>& vertices = stream.Vertices();
        for (std::size_t i = static_cast<std::size_t>(first); i < vertices.size(); ++i) {
            vertices[i].position.x += shift.x;
            vertices[i].position.y += shift.y;
        }
    }
    if (m_fillAmount < 1.0f)
        Engine::FillClip::Apply(stream, first, firstIndex, rect.Rect(), m_fillMethod, m_fillOrigin, m_fillAmount, m_fillClockwise);
}

}  // namespace Kitwork::ProceduralPolygons
