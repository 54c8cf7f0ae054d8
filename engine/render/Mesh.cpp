/*
 * Builds triangle lists by appending to one pair of vertex and index arrays. Each adder takes the
 * current vertex count as its base and offsets its indices by it, so shapes can be combined in one
 * mesh and earlier indices stay valid. ShapePoints makes the outlines that AddShape fills, in a
 * form AddOutline also accepts. Where a shape is mapped to a texture, v grows as y falls.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
constexpr float Pi = 3.14159265358979f;
}

Bounds2D Mesh::Bounds() const {
    Bounds2D bounds = Bounds2D::Empty();
    for (const Vertex& v : vertices) bounds.Encapsulate(v.position);
    return bounds;
}

void Mesh::AddQuad(glm::vec2 center, glm::vec2 size, const Color& color, glm::vec2 uvMin, glm::vec2 uvMax) {
    const int base = static_cast<int>(vertices.size());
    const glm::vec2 h = size * 0.5f;
    // Counter-clockwise from the lower left, with y up. The lower edge gets uvMax.y, and the two
    // triangles share the diagonal from the first to the third corner.
    vertices.push_back({center + glm::vec2(-h.x, -h.y), {uvMin.x, uvMax.y}, color});
    vertices.push_back({center + glm::vec2(h.x, -h.y), {uvMax.x, uvMax.y}, color});
    vertices.push_back({center + glm::vec2(h.x, h.y), {uvMax.x, uvMin.y}, color});
    vertices.push_back({center + glm::vec2(-h.x, h.y), {uvMin.x, uvMin.y}, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Returns the outline without repeating the first point, so its users close it themselves.
std::vector<glm::vec2> Mesh::ShapePoints(ShapeKind kind, glm::vec2 center, glm::vec2 size, int segments, float roundness) {
    std::vector<glm::vec2> points;
    const glm::vec2 h = size * 0.5f;
    switch (kind) {
        case ShapeKind::Rectangle:
            points = {center + glm::vec2(-h.x, -h.y), center + glm::vec2(h.x, -h.y), center + glm::vec2(h.x, h.y),
                      center + glm::vec2(-h.x, h.y)};
            break;
        case ShapeKind::Triangle:
            points = {center + glm::vec2(-h.x, -h.y), center + glm::vec2(h.x, -h.y), center + glm::vec2(0, h.y)};
            break;
        case ShapeKind::Diamond:
            points = {center + glm::vec2(0, -h.y), center + glm::vec2(h.x, 0), center + glm::vec2(0, h.y), center + glm::vec2(-h.x, 0)};
            break;
        case ShapeKind::Ellipse:
        case ShapeKind::Polygon: {
            const int n = std::max(3, segments);
            // A polygon starts at 90 degrees, which puts a corner at the top centre; an ellipse
            // starts at the right.
            const float start = kind == ShapeKind::Polygon ? Pi * 0.5f : 0.0f;
            for (int i = 0; i < n; ++i) {
                const float a = start + 2.0f * Pi * static_cast<float>(i) / static_cast<float>(n);
                points.push_back(center + glm::vec2(std::cos(a) * h.x, std::sin(a) * h.y));
            }
            break;
        }
        case ShapeKind::Star: {
            const int n = std::max(3, segments);
            const float inner = std::clamp(roundness, 0.05f, 1.0f);
            // With n = 5 this makes 10 points 36 degrees apart, the even ones at full radius and
            // the odd ones at the inner fraction.
            for (int i = 0; i < 2 * n; ++i) {
                const float a = Pi * 0.5f + Pi * static_cast<float>(i) / static_cast<float>(n);
                const float r = (i % 2 == 0) ? 1.0f : inner;
                points.push_back(center + glm::vec2(std::cos(a) * h.x * r, std::sin(a) * h.y * r));
            }
            break;
        }
        case ShapeKind::RoundedRectangle: {
            const float radius = std::clamp(roundness, 0.0f, 0.5f) * std::min(size.x, size.y);
            const int perCorner = std::max(2, segments / 4);
            // Offsets of the arc centres. Size (4, 2) with roundness 0.25 gives radius 0.5, half
            // size (2, 1) and offsets of 1.5 and 0.5.
            const glm::vec2 inner = h - glm::vec2(radius);
            const glm::vec2 corners[4] = {{inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}, {inner.x, -inner.y}};
            for (int c = 0; c < 4; ++c) {
                for (int i = 0; i <= perCorner; ++i) {
                    // Corner c sweeps from c to c + 1 quarter turns, so the corners must be listed
                    // by quadrant. Both ends are included: 32 segments give 8 steps, 9 points a
                    // corner and 36 in all.
                    const float a = Pi * 0.5f * (static_cast<float>(c) + static_cast<float>(i) / static_cast<float>(perCorner));
                    points.push_back(center + corners[c] + glm::vec2(std::cos(a), std::sin(a)) * radius);
                }
            }
            break;
        }
    }
    return points;
}

void Mesh::AddShape(ShapeKind kind, glm::vec2 center, glm::vec2 size, const Color& color, int segments, float roundness) {
    const std::vector<glm::vec2> points = ShapePoints(kind, center, size, segments, roundness);
    if (points.size() < 3) return;
    // A fan from the centre: right for every shape here, the star included (star-shaped about its centre).
    const int base = static_cast<int>(vertices.size());
    // The floor keeps a zero width or height from dividing by zero; the coordinate on that axis is
    // then 0.5.
    const glm::vec2 half = glm::max(size * 0.5f, glm::vec2(1e-6f));
    auto uvOf = [&](glm::vec2 p) { return glm::vec2((p.x - center.x) / (2 * half.x) + 0.5f, 0.5f - (p.y - center.y) / (2 * half.y)); };
    vertices.push_back({center, uvOf(center), color});
    for (const glm::vec2& p : points) vertices.push_back({p, uvOf(p), color});
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) indices.insert(indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % n});
}

void Mesh::AddConvexPolygon(const std::vector<glm::vec2>& points, const Color& color) {
    if (points.size() < 3) return;
    const int base = static_cast<int>(vertices.size());
    for (const glm::vec2& p : points) vertices.push_back({p, {0.5f, 0.5f}, color});
    // Fans from the first point, so 5 points give the triangles 0-1-2, 0-2-3 and 0-3-4. This holds
    // only for convex outlines.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
}

void Mesh::AddOutline(const std::vector<glm::vec2>& points, float width, const Color& color) {
    const int n = static_cast<int>(points.size());
    if (n < 2) return;
    for (int i = 0; i < n; ++i) {
        const glm::vec2 a = points[static_cast<std::size_t>(i)];
        const glm::vec2 b = points[static_cast<std::size_t>((i + 1) % n)];
        const glm::vec2 d = b - a;
        const float len = glm::length(d);
        // Coinciding neighbours, such as the arc points of a rounded rectangle with radius 0, have
        // no direction to build a normal from.
        if (len < 1e-6f) continue;
        // Half the width goes to either side: the edge from (0, 0) to (4, 0) with width 2 gives
        // the normal (0, 1) and a quad from y = -1 to y = 1.
        const glm::vec2 normal = glm::vec2(-d.y, d.x) / len * (width * 0.5f);
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({a - normal, {0.5f, 0.5f}, color});
        vertices.push_back({b - normal, {0.5f, 0.5f}, color});
        vertices.push_back({b + normal, {0.5f, 0.5f}, color});
        vertices.push_back({a + normal, {0.5f, 0.5f}, color});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

void Mesh::Append(const Mesh& other, const glm::mat3& m, const Color& tint) {
    // Taken before anything is added: with 4 vertices present, index 2 of `other` becomes 6.
    // `other` must be a different mesh, because the loops walk its lists while these grow.
    const int base = static_cast<int>(vertices.size());
    for (const Vertex& v : other.vertices) {
        const glm::vec3 p = m * glm::vec3(v.position, 1.0f);
        vertices.push_back({glm::vec2(p), v.uv, v.color * tint});
    }
    for (int index : other.indices) indices.push_back(base + index);
}

}  // namespace Engine
