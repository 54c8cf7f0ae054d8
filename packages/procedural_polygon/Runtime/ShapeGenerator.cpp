// Outline construction: corner positions, convexity, rounded-corner arcs and per-point data.
#include "packages/procedural_polygon/Runtime/ShapeGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>

namespace Kitwork::ProceduralPolygons {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRadToDeg = 180.0f / kPi;
constexpr float kDegToRad = kPi / 180.0f;

// v / |v|, or (0, 0) when |v| is at most `threshold`.
glm::vec2 NormalizeOrZero(glm::vec2 v, float threshold = 1e-5f) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > threshold ? v / length : glm::vec2(0.0f);
}

// `v` turned counter-clockwise by `degrees`.
glm::vec2 Rotate(glm::vec2 v, float degrees) {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    return {static_cast<float>(c * v.x - s * v.y), static_cast<float>(s * v.x + c * v.y)};
}

// Segments of an arc of `arcLength`: rounded half to even, at least 4 unless the maximum is below 4
// and the arc asks for 4 or more, at most the maximum (and never 0, which could not be stepped).
int SegmentCount(float arcLength, float unitsPerVertexInRounds, int maxVerticesInRound) {
    const float quotient = arcLength / unitsPerVertexInRounds;
    int segments;
    if (!std::isfinite(quotient)) {
        segments = 4;
    } else {
        const float rounded = std::nearbyint(quotient);  // the default rounding mode: halves to even
        if (rounded < 4.0f)
            segments = 4;
        else if (rounded > static_cast<float>(maxVerticesInRound))
            segments = maxVerticesInRound;
        else
            segments = static_cast<int>(rounded);
    }
    return std::max(segments, 1);
}

Vertex OutlinePoint(glm::vec2 position, const Engine::Color& color) {
    Vertex vertex;
    vertex.position = position;
    vertex.color = color;
    return vertex;
}

}  // namespace

float ShapeGenerator::CrossProductLength(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (a.x - b.x) * (c.y - b.y) - (a.y - b.y) * (c.x - b.x);
}

template <class PositionOf>
ConvexStatus ShapeGenerator::CheckConvex(std::size_t count, PositionOf positionOf) {
    if (count < 3) return ConvexStatus::NonConvex;
    bool positive = false, negative = false;
    for (std::size_t i = 0; i < count; ++i) {
        const float cross = CrossProductLength(positionOf(i), positionOf((i + 1) % count), positionOf((i + 2) % count));
        if (cross > 0.0f) positive = true;
        if (cross < 0.0f) negative = true;
        if (positive && negative) return ConvexStatus::NonConvex;
    }
    return negative ? ConvexStatus::ReversedConvex : ConvexStatus::Convex;
}

ConvexStatus ShapeGenerator::CheckPolygonIsConvex(std::span<const Corner> corners, glm::vec2 rectSize) {
    return CheckConvex(corners.size(), [&](std::size_t i) { return corners[i].GetPosition(rectSize); });
}

ConvexStatus ShapeGenerator::CheckPolygonIsConvex(std::span<const IPositionHolder* const> positions) {
    return CheckConvex(positions.size(), [&](std::size_t i) { return positions[i]->position(); });
}

void ShapeGenerator::CalculateShape(std::vector<Vertex>& vertices, std::span<const Corner> corners, glm::vec2 size,
                                    bool tiledUv, float unitsPerVertexInRounds, int maxVerticesInRound) {
    vertices.clear();
    const ConvexStatus status = CheckPolygonIsConvex(corners, size);
    if (status == ConvexStatus::NonConvex) return;
    if (status == ConvexStatus::ReversedConvex) throw std::invalid_argument(kReversedOrderMessage);

    const std::size_t n = corners.size();
    // Neighbouring arcs share a point when both reach the middle of the edge between them; the later
    // arc then drops its first point (and the last arc its last point when it meets the first arc), so
    // the shared point appears once. An arc that only reaches the middle of its other, shorter edge
    // keeps its tangent point, so the long straight edges of a pill stay straight.
    bool previousEndsAtMiddle = false;
    bool firstStartsAtMiddle = false;
    // The outline begins with the last corner: visit n-1, 0, 1, ..., n-2.
    for (std::size_t step = 0; step < n; ++step) {
        const std::size_t bi = (step + n - 1) % n;
        const std::size_t ai = (bi + n - 1) % n;
        const std::size_t ci = (bi + 1) % n;
        const Corner& b = corners[bi];
        const glm::vec2 pA = corners[ai].GetPosition(size);
        const glm::vec2 pB = b.GetPosition(size);
        const glm::vec2 pC = corners[ci].GetPosition(size);

        const glm::vec2 e1 = pB - pA, e2 = pC - pB;
        const float len1 = glm::length(e1), len2 = glm::length(e2);
        // A zero-length edge has no direction; it leaves the bisector and the allowance at zero.
        const glm::vec2 u1 = len1 > 0.0f ? e1 / len1 : glm::vec2(0.0f);
        const glm::vec2 u2 = len2 > 0.0f ? e2 / len2 : glm::vec2(0.0f);
        const glm::vec2 bisector = NormalizeOrZero({-(u1.y + u2.y), u1.x + u2.x});

        const float d = std::sqrt(len1 * len1 * len2 * len2);
        float thetaDegrees = 0.0f;
        if (d >= 1e-15f) thetaDegrees = std::acos(std::clamp(glm::dot(pA - pB, pC - pB) / d, -1.0f, 1.0f)) * kRadToDeg;
        const float theta = thetaDegrees * kDegToRad;
        const float h = theta * 0.5f;

        // The rounding allowance: half the shorter adjacent edge.
        const float maxT = std::min(len1, len2) * 0.5f;
        float t = b.isPercentValue ? b.value * maxT : b.value;
        t = std::min(t, maxT);
        if (std::abs(h - kPi * 0.5f) <= 0.001f) t = 0.0f;  // a straight run is never rounded

        if (t > 0.0f) {
            // t is the distance from the corner to each tangent point along the edges.
            const glm::vec2 centre = pB - bisector * (t / std::cos(h));
            const float radius = t * std::tan(h);
            const bool startsAtMiddle = t >= len1 * 0.5f;
            const bool endsAtMiddle = t >= len2 * 0.5f;
            const bool isLast = step == n - 1;
            const bool skipFirst = previousEndsAtMiddle && startsAtMiddle;
            const bool skipLast = isLast && firstStartsAtMiddle && endsAtMiddle;
            AddArc(vertices, theta, -bisector, glm::vec3(centre, 0.0f), radius, skipFirst, skipLast,
                   unitsPerVertexInRounds, maxVerticesInRound, b.color);
            previousEndsAtMiddle = endsAtMiddle;
            if (step == 0) firstStartsAtMiddle = startsAtMiddle;
        } else {
            vertices.push_back(OutlinePoint(pB, b.color));
            previousEndsAtMiddle = false;
        }
    }
    GenerateAdditionalVertexData(vertices, size, tiledUv);
}

void ShapeGenerator::AddArc(std::vector<Vertex>& vertices, float vertexAngle, glm::vec2 normal, glm::vec3 position,
                            float radius, bool previousArkIsFull, bool nextArkIsFull, float unitsPerVertexInRounds,
                            int maxVerticesInRound, const Engine::Color& color) {
    const float sweep = 180.0f - vertexAngle * kRadToDeg;
    const int segments = SegmentCount(sweep * kDegToRad * radius, unitsPerVertexInRounds, maxVerticesInRound);

    float sigma = 0.0f;
    const float normalLength = glm::length(normal);
    if (normalLength >= 1e-15f) {
        sigma = std::acos(std::clamp(normal.x / normalLength, -1.0f, 1.0f)) * kRadToDeg;
        if (normal.y < 0.0f) sigma = -sigma;
    }

    // One offset vector turned step by step (clockwise) from one tangent point to the other.
    glm::vec2 arm = Rotate({radius, 0.0f}, sigma + 180.0f + sweep * 0.5f);
    const double stepRadians = -static_cast<double>(sweep) / segments * std::numbers::pi / 180.0;
    const double c = std::cos(stepRadians), s = std::sin(stepRadians);
    const glm::vec2 centre(position.x, position.y);
    for (int k = 0; k <= segments; ++k) {
        const bool skipped = (k == 0 && previousArkIsFull) || (k == segments && nextArkIsFull);
        if (!skipped) vertices.push_back(OutlinePoint(centre + arm, color));
        arm = {static_cast<float>(c * arm.x - s * arm.y), static_cast<float>(s * arm.x + c * arm.y)};
    }
}

void ShapeGenerator::GenerateAdditionalVertexData(std::vector<Vertex>& vertices, glm::vec2 size, bool tiledUv) {
    const std::size_t count = vertices.size();
    if (count == 0) return;
    glm::vec2 incoming = NormalizeOrZero(vertices[0].position - vertices[count - 1].position);
    float scale = 1.0f;
    if (tiledUv) {
        const float length = GetLength(vertices, static_cast<int>(count));
        scale = length > 0.0f ? 1.0f / length : 1.0f;
    }
    float distance = 0.0f;
    for (std::size_t k = 0; k < count; ++k) {
        Vertex& point = vertices[k];
        const glm::vec2 cur = point.position;
        const glm::vec2 next = vertices[(k + 1) % count].position;
        const float seg = glm::length(cur - next);
        const glm::vec2 back = seg > 0.0f ? (cur - next) / seg : (cur - next);

        const glm::vec2 m = incoming + back;
        const float m2 = m.x * m.x + m.y * m.y;
        if (m2 > std::numeric_limits<float>::denorm_min()) {
            point.normal = m / std::sqrt(m2);
        } else {
            const glm::vec2 dir = NormalizeOrZero(next - cur);
            point.normal = {-dir.y, dir.x};
        }
        point.deviationRatio = 1.0f - std::abs(glm::dot(incoming, back));
        if (tiledUv) {
            point.uv = {distance * scale, 0.0f};
        } else {
            // A rectangle of zero width or height has no place to map to; use its middle.
            point.uv = {size.x != 0.0f ? cur.x / size.x + 0.5f : 0.5f, size.y != 0.0f ? cur.y / size.y + 0.5f : 0.5f};
        }
        incoming = -back;
        distance += seg;
    }
    if (tiledUv) {
        Vertex seam = vertices[0];
        seam.uv.x = 1.0f;
        vertices.push_back(seam);
    }
}

float ShapeGenerator::GetLength(std::span<const Vertex> vertices, int count) {
    if (count <= 0) return 0.0f;
    float length = 0.0f;
    glm::vec2 previous = vertices[static_cast<std::size_t>(count - 1)].position;
    for (int i = 0; i < count; ++i) {
        const glm::vec2 p = vertices[static_cast<std::size_t>(i)].position;
        length += glm::length(p - previous);
        previous = p;
    }
    return length;
}

}  // namespace Kitwork::ProceduralPolygons
