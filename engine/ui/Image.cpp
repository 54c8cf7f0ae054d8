#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/InterfaceRect.h"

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

Color32 ToColor32(const glm::vec4& c) {
    return Color32::From(Color(c.r, c.g, c.b, c.a));
}

// Emits the polygon left after clipping `tri` by every plane of one convex region.
void EmitRegion(const ClipVertex (&tri)[3], const HalfPlane* planes, int planeCount, VertexStream& stream) {
    static std::vector<ClipVertex> a, b;
    a.assign(tri, tri + 3);
    for (int i = 0; i < planeCount && !a.empty(); ++i) {
        Clip(a, planes[i], b);
        std::swap(a, b);
    }
    if (a.size() < 3) return;
    const int base = stream.CurrentVertCount();
    for (const ClipVertex& v : a) stream.AddVert({v.p.x, v.p.y, 0.0f}, ToColor32(v.c), v.uv);
    for (int i = 1; i + 1 < static_cast<int>(a.size()); ++i) stream.AddTriangle(base, base + i, base + i + 1);
}

glm::vec2 Rotate(glm::vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (m_sprite == sprite) return;
    m_sprite = std::move(sprite);
    SetAllDirty();
}

void Image::SetType(Type type) {
    if (m_type == type) return;
    m_type = type;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    if (m_fillMethod == method) return;
    m_fillMethod = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(Origin origin) {
    if (m_fillOrigin == origin) return;
    m_fillOrigin = origin;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (m_fillAmount == amount) return;
    m_fillAmount = amount;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
    if (m_fillClockwise == clockwise) return;
    m_fillClockwise = clockwise;
    SetVerticesDirty();
}

std::shared_ptr<Texture> Image::MainTexture() const { return m_sprite ? m_sprite->GetMesh().texture : nullptr; }

void Image::OnPopulateMesh(VertexStream& stream) {
    const RectF r = GetInterfaceRect().Rect();
    const Color tint = GetColor();
    const glm::vec4 tintV{tint.r, tint.g, tint.b, tint.a};

    // The source triangles in rectangle space.
    static std::vector<ClipVertex> source;
    source.clear();
    const Mesh* mesh = m_sprite ? &m_sprite->GetMesh() : nullptr;
    if (mesh && !mesh->texture && !mesh->IsEmpty()) {
        // Procedural art: its bounds are stretched over the rectangle, vertex colours tinted.
        const Bounds2D b = m_sprite->Bounds();
        const glm::vec2 size = glm::max(b.max - b.min, glm::vec2(1e-6f));
        for (int index : mesh->indices) {
            const Vertex& v = mesh->vertices[static_cast<std::size_t>(index)];
            const glm::vec2 t = (v.position - b.min) / size;
            source.push_back({{r.x + t.x * r.width, r.y + t.y * r.height}, t, glm::vec4(v.color.r, v.color.g, v.color.b, v.color.a) * tintV});
        }
    } else {
        // A quad; a texture region's coordinates come from the sprite (its v runs down, ours up).
        glm::vec2 uvMin{0.0f}, uvMax{1.0f};
        if (mesh && !mesh->vertices.empty()) {
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (const Vertex& v : mesh->vertices) {
                lo = glm::min(lo, v.uv);
                hi = glm::max(hi, v.uv);
            }
            uvMin = {lo.x, 1.0f - hi.y};
            uvMax = {hi.x, 1.0f - lo.y};
        }
        const ClipVertex q[4] = {
            {{r.x, r.y}, {uvMin.x, uvMin.y}, tintV},
            {{r.x, r.y + r.height}, {uvMin.x, uvMax.y}, tintV},
            {{r.x + r.width, r.y + r.height}, {uvMax.x, uvMax.y}, tintV},
            {{r.x + r.width, r.y}, {uvMax.x, uvMin.y}, tintV},
        };
        for (int i : {0, 1, 2, 2, 3, 0}) source.push_back(q[i]);
    }

    HalfPlane regions[2][2];
    int regionPlanes[2] = {0, 0};
    int regionCount = 1;
    const bool filled = m_type == Type::Filled;
    if (filled && m_fillAmount <= 0.0f) return;
    if (filled && m_fillAmount < 1.0f) {
        const float a = m_fillAmount;
        if (m_fillMethod == FillMethod::Horizontal) {
            if (m_fillOrigin == Origin::Right) regions[0][0] = {{1.0f, 0.0f}, -(r.x + r.width - a * r.width)};
            else regions[0][0] = {{-1.0f, 0.0f}, r.x + a * r.width};
            regionPlanes[0] = 1;
        } else if (m_fillMethod == FillMethod::Vertical) {
            if (m_fillOrigin == Origin::Top) regions[0][0] = {{0.0f, 1.0f}, -(r.y + r.height - a * r.height)};
            else regions[0][0] = {{0.0f, -1.0f}, r.y + a * r.height};
            regionPlanes[0] = 1;
        } else {
            // Wedge about the centre from the origin edge's direction, swept by a × 360 degrees.
            const glm::vec2 c = r.Center();
            static constexpr glm::vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
            const glm::vec2 d0 = kStart[static_cast<int>(m_fillOrigin) & 3];
            const float sign = m_fillClockwise ? -1.0f : 1.0f;  // y up: clockwise is a negative angle
            const float sweep = a * 6.28318530718f;
            // Keeps points on the swept side of direction d (cross(d, p - c) has the sweep's sign).
            auto side = [&](glm::vec2 d, float s) {
                const glm::vec2 n{-d.y * s, d.x * s};  // cross(d, p) = d.x p.y - d.y p.x
                return HalfPlane{n, -(n.x * c.x + n.y * c.y)};
            };
            if (a <= 0.5f) {
                const glm::vec2 d1 = Rotate(d0, sign * sweep);
                regions[0][0] = side(d0, sign);
                regions[0][1] = side(d1, -sign);
                regionPlanes[0] = 2;
            } else {
                // The first half, then the rest of the sweep as a second, disjoint wedge.
                const glm::vec2 half = -d0;
                const glm::vec2 d1 = Rotate(d0, sign * sweep);
                regions[0][0] = side(d0, sign);
                regionPlanes[0] = 1;
                regions[1][0] = side(half, sign);
                regions[1][1] = side(d1, -sign);
                regionPlanes[1] = 2;
                regionCount = 2;
            }
        }
    }

    for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
        const ClipVertex tri[3] = {source[i], source[i + 1], source[i + 2]};
        for (int region = 0; region < regionCount; ++region) EmitRegion(tri, regions[region], regionPlanes[region], stream);
    }
}

}  // namespace Engine
