/*
 * Builds a fading ribbon from points dropped along the object's path. Enabling registers the trail
 * with the pipeline's trail list; Step then ages, expires and adds points, and Draw turns what is
 * left into a triangle strip. While emitting, the object's current position serves as an extra,
 * unstored head point, so the ribbon reaches the object between drops.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderPipeline.h"

namespace Engine {

// Takes the raw pointer out of the pipeline's list so that it cannot outlive the trail.
TrailRenderer::~TrailRenderer() { RenderPipeline::Instance().Trails().Remove(this); }

void TrailRenderer::SetPointLifetime(float seconds) {
    // Draw divides by the lifetime, so zero, negative, NaN and infinite values leave the old one
    // in place.
    if (seconds > 0.0f && std::isfinite(seconds)) m_lifetime = seconds;
}

void TrailRenderer::SetWidths(float start, float end) {
    m_startWidth = std::max(0.0f, start);
    m_endWidth = std::max(0.0f, end);
}

void TrailRenderer::SetColors(const Color& start, const Color& end) {
    m_startColor = start;
    m_endColor = end;
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Otherwise a re-enabled trail would stretch from where it was last disabled.
    m_points.clear();
    // Room for a whole trail up front: a point is dropped at most once per frame and lives for the
    // point lifetime, so at 60 frames per second the lists never grow (and allocate) in play. Capped,
    // so a very long lifetime does not reserve more than a trail is likely to use.
    const std::size_t points = static_cast<std::size_t>(std::min(m_lifetime * 60.0f, 510.0f)) + 2;
    m_points.reserve(points);
    // Two vertices per point, head included, and six indices per segment: a 0.5 s lifetime gives
    // 32 points, 66 vertices and 192 indices.
    m_mesh.vertices.reserve(2 * (points + 1));
    m_mesh.indices.reserve(6 * points);
    RenderPipeline::Instance().Trails().Add(this);
}

void TrailRenderer::OnDisable() {
    RenderPipeline::Instance().Trails().Remove(this);
    Renderer::OnDisable();
}

void TrailRenderer::Step(float deltaTime) {
    for (Point& p : m_points) p.age += deltaTime;
    // Points are stored oldest first and age equally, so the expired ones sit at the front and the
    // search stops at the first live one.
    const auto expired = std::find_if(m_points.begin(), m_points.end(), [&](const Point& p) { return p.age < m_lifetime; });
    m_points.erase(m_points.begin(), expired);
    if (!m_emitting) return;
    const glm::vec2 head(GetTransform().Position());
    if (m_points.empty() || glm::length(head - m_points.back().position) >= m_minDistance) m_points.push_back({head, 0.0f});
}

Bounds2D TrailRenderer::WorldBounds() const {
    if (m_points.empty()) return Bounds2D::Empty();
    Bounds2D bounds = Bounds2D::Empty();
    for (const Point& p : m_points) bounds.Encapsulate(p.position);
    if (m_emitting) bounds.Encapsulate(glm::vec2(GetTransform().Position()));
    // The strip reaches half its width to either side of a point, so the wider end covers both.
    const float pad = std::max(m_startWidth, m_endWidth) * 0.5f;
    bounds.min -= glm::vec2(pad);
    bounds.max += glm::vec2(pad);
    return bounds;
}

void TrailRenderer::Draw(DrawContext& context) {
    m_mesh.Clear();
    const std::size_t count = m_points.size();
    const bool withHead = m_emitting;
    const std::size_t total = count + (withHead ? 1 : 0);
    if (total < 2) return;
    auto pointAt = [&](std::size_t i) { return i < count ? m_points[i].position : glm::vec2(GetTransform().Position()); };
    auto ageAt = [&](std::size_t i) { return i < count ? m_points[i].age : 0.0f; };
    for (std::size_t i = 0; i < total; ++i) {
        const glm::vec2 p = pointAt(i);
        const glm::vec2 prev = pointAt(i == 0 ? 0 : i - 1);
        const glm::vec2 next = pointAt(std::min(total - 1, i + 1));
        // The direction runs between both neighbours, which smooths corners; the first and last
        // point stand in for their own missing neighbour.
        glm::vec2 dir = next - prev;
        const float len = glm::length(dir);
        dir = len > 1e-6f ? dir / len : glm::vec2(1, 0);
        // Fading follows age, not distance along the strip.
        const float t = std::clamp(ageAt(i) / m_lifetime, 0.0f, 1.0f);  // 0 at the head, 1 at the tail
        const float width = m_startWidth + (m_endWidth - m_startWidth) * t;
        const Color color = Color::Lerp(m_startColor, m_endColor, t);
        const glm::vec2 normal = glm::vec2(-dir.y, dir.x) * (width * 0.5f);
        m_mesh.vertices.push_back({p - normal, {0.5f, 0.5f}, color});
        m_mesh.vertices.push_back({p + normal, {0.5f, 0.5f}, color});
        if (i > 0) {
            // Each point adds two vertices, so the segment ending at i = 1 has b = 0 and the
            // triangles 0, 2, 3 and 0, 3, 1.
            const int b = static_cast<int>(2 * (i - 1));
            m_mesh.indices.insert(m_mesh.indices.end(), {b, b + 2, b + 3, b, b + 3, b + 1});
        }
    }
    // The vertices are already in world space, hence the identity matrix.
    context.DrawMesh(m_mesh, glm::mat4(1.0f), MultiplyColor(), AddColor());
}

}  // namespace Engine
