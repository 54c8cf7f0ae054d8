#include "engine/ui/FillClip.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {
// A point of a triangle being clipped: position, texture coordinate, colour as floats.
struct ClipVertex {
    glm::vec2 p;
    glm::vec2 uv;
    glm::vec4 c;
};
// Keeps the side where dot(n, p) + k >= 0.
struct HalfPlane {
    glm::vec2 n;
    float k;
    float Distance(glm::vec2 p) const { return n.x * p.x + n.y * p.y + k; }
    float Distance(const glm::vec3& p) const { return n.x * p.x + n.y * p.y + k; }
};

ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t, a.c + (b.c - a.c) * t};
}

// Sutherland-Hodgman against one half-plane; `in` and `out` are distinct.
void Clip(const std::vector<ClipVertex>& in, const HalfPlane& plane, std::vector<ClipVertex>& out) {
    out.clear();
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        const float da = plane.Distance(a.p), db = plane.Distance(b.p);
        if (da >= 0) out.push_back(a);
        if ((da > 0 && db < 0) || (da < 0 && db > 0)) out.push_back(Mix(a, b, da / (da - db)));
    }
}

ClipVertex FromUI(const UIVertex& v) {
    const Color c = v.color.ToColor();
    return {{v.position.x, v.position.y}, v.uv0, {c.r, c.g, c.b, c.a}};
}

// Emits the polygon left after clipping `tri` by every plane of one convex region.
void EmitRegion(const UIVertex (&tri)[3], const HalfPlane* planes, int planeCount, VertexStream& stream) {
    // Most triangles of a fill lie wholly inside or wholly outside the region: those skip the clipping
    // (which would give back the same triangle, or nothing).
    bool inside = true;
    for (int i = 0; i < planeCount; ++i) {
        const float d0 = planes[i].Distance(tri[0].position), d1 = planes[i].Distance(tri[1].position),
                    d2 = planes[i].Distance(tri[2].position);
        if (d0 < 0 && d1 < 0 && d2 < 0) return;
        inside = inside && d0 >= 0 && d1 >= 0 && d2 >= 0;
    }
    if (inside) {
        const int base = stream.CurrentVertCount();
        for (const UIVertex& v : tri) stream.AddVert({v.position.x, v.position.y, 0.0f}, v.color, v.uv0);
        stream.AddTriangle(base, base + 1, base + 2);
        return;
    }
    static std::vector<ClipVertex> a, b;
    // A triangle cut by two planes has at most five corners: room for them from the first cut on.
    a.reserve(8);
    b.reserve(8);
    a.clear();
    for (const UIVertex& v : tri) a.push_back(FromUI(v));
    for (int i = 0; i < planeCount && !a.empty(); ++i) {
        Clip(a, planes[i], b);
        std::swap(a, b);
    }
    if (a.size() < 3) return;
    const int base = stream.CurrentVertCount();
    for (const ClipVertex& v : a) stream.AddVert({v.p.x, v.p.y, 0.0f}, Color32::From(Color(v.c.r, v.c.g, v.c.b, v.c.a)), v.uv);
    for (int i = 1; i + 1 < static_cast<int>(a.size()); ++i) stream.AddTriangle(base, base + i, base + i + 1);
}

glm::vec2 Rotate(glm::vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
/// The triangles being cut, kept for the next call.
std::vector<UIVertex>& ScratchTriangles() {
    static std::vector<UIVertex> triangles;
    return triangles;
}

}  // namespace

void FillClip::Apply(VertexStream& stream, int firstVertex, int firstIndex, const RectF& r, FillMethod method, FillOrigin origin, float amount,
                     bool clockwise) {
    if (amount >= 1.0f) return;
    firstVertex = std::clamp(firstVertex, 0, stream.CurrentVertCount());
    firstIndex = std::clamp(firstIndex, 0, stream.CurrentIndexCount());
    // Room for the worst case from the first build on, empty fill or not (each triangle cut by two
    // planes in both regions: two polygons of at most five corners), so that a fill growing later in
    // play never makes the stream or the scratch list grow.
    const std::size_t triangles = static_cast<std::size_t>(stream.CurrentIndexCount() - firstIndex) / 3;
    stream.Reserve(static_cast<std::size_t>(firstVertex) + triangles * 10, static_cast<std::size_t>(firstIndex) + triangles * 18);
    ScratchTriangles().reserve(triangles * 3);
    if (!(amount > 0.0f)) {  // also NaN
        stream.Truncate(firstVertex, firstIndex);
        return;
    }

    HalfPlane regions[2][2];
    int regionPlanes[2] = {0, 0};
    int regionCount = 1;
    const float a = amount;
    if (method == FillMethod::Horizontal) {
        if (origin == FillOrigin::Right) regions[0][0] = {{1.0f, 0.0f}, -(r.x + r.width - a * r.width)};
        else regions[0][0] = {{-1.0f, 0.0f}, r.x + a * r.width};
        regionPlanes[0] = 1;
    } else if (method == FillMethod::Vertical) {
        if (origin == FillOrigin::Top) regions[0][0] = {{0.0f, 1.0f}, -(r.y + r.height - a * r.height)};
        else regions[0][0] = {{0.0f, -1.0f}, r.y + a * r.height};
        regionPlanes[0] = 1;
    } else {
        // Wedge about the centre from the origin edge's direction, swept by a × 360 degrees.
        const glm::vec2 c = r.Center();
        static constexpr glm::vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        const glm::vec2 d0 = kStart[static_cast<int>(origin) & 3];
        const float sign = clockwise ? -1.0f : 1.0f;  // y up: clockwise is a negative angle
        const float sweep = a * 6.28318530718f;
        // Keeps points on the swept side of direction d (cross(d, p - c) has the sweep's sign).
        auto side = [&](glm::vec2 d, float s) {
            const glm::vec2 n{-d.y * s, d.x * s};  // cross(d, p) = d.x p.y - d.y p.x
            return HalfPlane{n, -(n.x * c.x + n.y * c.y)};
        };
        const glm::vec2 d1 = Rotate(d0, sign * sweep);
        if (a <= 0.5f) {
            regions[0][0] = side(d0, sign);
            regions[0][1] = side(d1, -sign);
            regionPlanes[0] = 2;
        } else {
            // The first half, then the rest of the sweep as a second, disjoint wedge.
            regions[0][0] = side(d0, sign);
            regionPlanes[0] = 1;
            regions[1][0] = side(-d0, sign);
            regions[1][1] = side(d1, -sign);
            regionPlanes[1] = 2;
            regionCount = 2;
        }
    }

    // The triangles to cut, taken out of the stream and emitted again clipped.
    std::vector<UIVertex>& source = ScratchTriangles();
    source.clear();
    const std::vector<UIVertex>& vertices = stream.Vertices();
    const std::vector<int>& indices = stream.Indices();
    for (std::size_t i = static_cast<std::size_t>(firstIndex); i + 2 < indices.size(); i += 3) {
        bool valid = true;
        for (std::size_t k = 0; k < 3; ++k) valid = valid && indices[i + k] >= 0 && static_cast<std::size_t>(indices[i + k]) < vertices.size();
        if (!valid) continue;
        for (std::size_t k = 0; k < 3; ++k) source.push_back(vertices[static_cast<std::size_t>(indices[i + k])]);
    }
    stream.Truncate(firstVertex, firstIndex);
    for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
        const UIVertex tri[3] = {source[i], source[i + 1], source[i + 2]};
        for (int region = 0; region < regionCount; ++region) EmitRegion(tri, regions[region], regionPlanes[region], stream);
    }
}

}  // namespace Engine
