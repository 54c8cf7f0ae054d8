#include "engine/render/DrawContext.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/CopyQuads.h"
#include "engine/render/Graphics.h"

namespace Engine {

namespace {
// A vertex being clipped: pixel position, texture coordinate and colour as floats.
struct ClipVertex {
    float x, y, u, v, r, g, b, a;
};

ClipVertex ToClip(const SDL_Vertex& s) {
    return {s.position.x, s.position.y, s.tex_coord.x, s.tex_coord.y, float(s.color.r), float(s.color.g), float(s.color.b), float(s.color.a)};
}

Uint8 ToChannel(float value) { return static_cast<Uint8>(std::clamp(std::lround(value), 0L, 255L)); }

// A triangle clipped by four half-planes has at most seven corners; room to spare.
using ClipPolygon = std::array<ClipVertex, 12>;

// Keeps the part of `in` where (axis == 0 ? u : v) * sign >= limit * sign (Sutherland-Hodgman).
int ClipAxis(const ClipPolygon& in, int count, int axis, float limit, float sign, ClipPolygon& out) {
    int n = 0;
    auto distance = [&](const ClipVertex& p) { return ((axis == 0 ? p.u : p.v) - limit) * sign; };
    for (int i = 0; i < count; ++i) {
        const ClipVertex& p = in[static_cast<std::size_t>(i)];
        const ClipVertex& q = in[static_cast<std::size_t>((i + 1) % count)];
        const float dp = distance(p), dq = distance(q);
        if (dp >= 0 && n < static_cast<int>(out.size())) out[static_cast<std::size_t>(n++)] = p;
        if (((dp > 0 && dq < 0) || (dp < 0 && dq > 0)) && n < static_cast<int>(out.size())) {
            const float t = dp / (dp - dq);
            ClipVertex m;
            m.x = p.x + (q.x - p.x) * t;
            m.y = p.y + (q.y - p.y) * t;
            m.u = p.u + (q.u - p.u) * t;
            m.v = p.v + (q.v - p.v) * t;
            m.r = p.r + (q.r - p.r) * t;
            m.g = p.g + (q.g - p.g) * t;
            m.b = p.b + (q.b - p.b) * t;
            m.a = p.a + (q.a - p.a) * t;
            // Exactly on the line, whatever the rounding of t.
            (axis == 0 ? m.u : m.v) = limit;
            out[static_cast<std::size_t>(n++)] = m;
        }
    }
    return n;
}

// The cells a range of texture coordinates crosses: [first, last] of whole units for Repeat; for Clamp
// the three cells (-inf, 0], [0, 1], [1, inf) numbered -1, 0 and 1.
void CellRange(float lo, float hi, TextureWrap wrap, int& first, int& last) {
    if (wrap == TextureWrap::Clamp) {
        first = lo < -DrawContext::kUvNoise ? -1 : 0;
        last = hi > 1.0f + DrawContext::kUvNoise ? 1 : 0;
        return;
    }
    // Noise around a whole unit does not open a sliver cell.
    first = static_cast<int>(std::floor(lo + DrawContext::kUvNoise));
    last = static_cast<int>(std::ceil(hi - DrawContext::kUvNoise)) - 1;
    if (last < first) last = first;
}

// Clamps a coordinate that is only rounding noise away from 0..1.
float ClampNoise(float value) {
    if (value < 0.0f && value >= -DrawContext::kUvNoise) return 0.0f;
    if (value > 1.0f && value <= 1.0f + DrawContext::kUvNoise) return 1.0f;
    return value;
}

// A triangle whose coordinate is 1 at all three corners along an axis samples past the last texel for
// SDL's rasterizer and draws nothing: along such an axis it is moved to the last texel's centre, which
// shows the same texel. (A triangle that only reaches 1 at a corner draws right and is left alone.)
bool OnFarEdge(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int axis) {
    auto at = [axis](const SDL_Vertex& v) { return axis == 0 ? v.tex_coord.x : v.tex_coord.y; };
    return at(a) >= 1.0f && at(b) >= 1.0f && at(c) >= 1.0f;
}
void InsetFarEdge(SDL_Vertex& v, int axis, glm::vec2 halfTexel) {
    (axis == 0 ? v.tex_coord.x : v.tex_coord.y) = 1.0f - halfTexel[axis];
}

glm::vec2 HalfTexel(const Texture& texture) {
    return {texture.Width() > 0 ? 0.5f / texture.Width() : 0.0f, texture.Height() > 0 ? 0.5f / texture.Height() : 0.0f};
}

bool InUnitRange(const SDL_FPoint& uv) { return uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f; }

// The cause of a refusal without its numbers, so one cause is logged once however its values vary.
std::string CauseKey(const std::string& message) {
    std::string key;
    for (std::size_t i = 0; i < message.size();) {
        const char c = message[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < message.size() && (std::isdigit(static_cast<unsigned char>(message[i])) || message[i] == '.')) ++i;
            key += '#';
            continue;
        }
        key += c;
        ++i;
    }
    return key;
}
}  // namespace

bool DrawContext::SplitAtTextureUnits(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, TextureWrap wrap, glm::ivec2 texels,
                                      std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    // The centre of an edge texel: a piece that shows only the edge (clamping) samples there, since a
    // coordinate of exactly 1 lies past the last texel.
    const glm::vec2 edgeLow{texels.x > 0 ? 0.5f / texels.x : 0.0f, texels.y > 0 ? 0.5f / texels.y : 0.0f};
    const float uLo = std::min({a.tex_coord.x, b.tex_coord.x, c.tex_coord.x});
    const float uHi = std::max({a.tex_coord.x, b.tex_coord.x, c.tex_coord.x});
    const float vLo = std::min({a.tex_coord.y, b.tex_coord.y, c.tex_coord.y});
    const float vHi = std::max({a.tex_coord.y, b.tex_coord.y, c.tex_coord.y});
    if (!std::isfinite(uLo) || !std::isfinite(uHi) || !std::isfinite(vLo) || !std::isfinite(vHi)) return false;
    if (uHi - uLo > kMaxPiecesPerTriangle || vHi - vLo > kMaxPiecesPerTriangle) return false;
    int u0, u1, v0, v1;
    CellRange(uLo, uHi, wrap, u0, u1);
    CellRange(vLo, vHi, wrap, v0, v1);
    if (static_cast<long long>(u1 - u0 + 1) * (v1 - v0 + 1) > kMaxPiecesPerTriangle) return false;

    ClipPolygon triangle{};
    triangle[0] = ToClip(a);
    triangle[1] = ToClip(b);
    triangle[2] = ToClip(c);
    // Cell k of an axis spans [k, k + 1] when repeating; when clamping, cell -1 is everything below 0,
    // cell 0 the texture and cell 1 everything above 1.
    auto clipToCell = [wrap](const ClipPolygon& in, int count, int axis, int cell, ClipPolygon& scratch, ClipPolygon& out) {
        const bool hasLow = wrap == TextureWrap::Repeat || cell >= 0;
        const bool hasHigh = wrap == TextureWrap::Repeat || cell <= 0;
        const float low = wrap == TextureWrap::Repeat ? static_cast<float>(cell) : (cell <= 0 ? 0.0f : 1.0f);
        const float high = wrap == TextureWrap::Repeat ? static_cast<float>(cell + 1) : (cell < 0 ? 0.0f : 1.0f);
        const ClipPolygon* source = &in;
        if (hasLow) {
            count = ClipAxis(*source, count, axis, low, 1.0f, scratch);
            source = &scratch;
        }
        if (hasHigh && count >= 3) count = ClipAxis(*source, count, axis, high, -1.0f, out);
        else if (count >= 3) out = *source;
        return count;
    };
    ClipPolygon column{}, scratch{}, piece{};
    for (int i = u0; i <= u1; ++i) {
        const int n = clipToCell(triangle, 3, 0, i, scratch, column);
        if (n < 3) continue;
        for (int j = v0; j <= v1; ++j) {
            const int m = clipToCell(column, n, 1, j, scratch, piece);
            if (m < 3) continue;
            const int base = static_cast<int>(vertices.size());
            for (int k = 0; k < m; ++k) {
                const ClipVertex& p = piece[static_cast<std::size_t>(k)];
                float u = p.u, v = p.v;
                if (wrap == TextureWrap::Repeat) {
                    u -= static_cast<float>(i);
                    v -= static_cast<float>(j);
                } else {
                    if (i != 0) u = i < 0 ? edgeLow.x : 1.0f - edgeLow.x;
                    if (j != 0) v = j < 0 ? edgeLow.y : 1.0f - edgeLow.y;
                }
                SDL_Vertex out;
                out.position = {p.x, p.y};
                out.tex_coord = {std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f)};
                out.color = {ToChannel(p.r), ToChannel(p.g), ToChannel(p.b), ToChannel(p.a)};
                vertices.push_back(out);
            }
            for (int axis = 0; axis < 2; ++axis) {
                bool far = true;
                for (int k = 0; k < m; ++k) far = far && (axis == 0 ? vertices[static_cast<std::size_t>(base + k)].tex_coord.x
                                                                    : vertices[static_cast<std::size_t>(base + k)].tex_coord.y) >= 1.0f;
                if (far)
                    for (int k = 0; k < m; ++k) InsetFarEdge(vertices[static_cast<std::size_t>(base + k)], axis, edgeLow);
            }
            for (int k = 1; k + 1 < m; ++k) {
                indices.push_back(base);
                indices.push_back(base + k);
                indices.push_back(base + k + 1);
            }
        }
    }
    return true;
}

void DrawContext::Begin(SDL_Renderer* renderer, const glm::mat4& worldToPixel, const SDL_Rect* bounds) {
    m_renderer = renderer;
    m_toPixel = worldToPixel;
    m_vertices.clear();
    m_indices.clear();
    m_batchTexture = nullptr;
    m_translucent = false;
    m_drawCalls = 0;
    m_fillCalls = 0;
    m_failedDrawCalls = 0;
    if (m_clipped && m_renderer) SDL_RenderSetClipRect(m_renderer, nullptr);
    m_clipped = false;
    m_hidden = false;
    m_bounded = bounds != nullptr;
    if (bounds) m_bounds = *bounds;
    SDL_RendererInfo info{};
    m_softwareRenderer = m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    m_scale = {1.0f, 1.0f};
    if (m_renderer) SDL_RenderGetScale(m_renderer, &m_scale.x, &m_scale.y);
    SetClipRect(nullptr);
}

void DrawContext::ReportFailure(const char* what) {
    // Logged once per cause: a refused call repeats every frame, and its message carries the values.
    static std::vector<std::string> logged;
    const std::string message = std::string(what) + " refused: " + SDL_GetError();
    const std::string key = CauseKey(message);
    if (std::find(logged.begin(), logged.end(), key) != logged.end()) return;
    logged.push_back(key);
    Log::Error(message + " (reported once per cause)");
}

void DrawContext::Flush() {
    if (m_renderer && !m_indices.empty()) {
        if (m_batchTexture || !m_translucent) {
            // Textures blend by their texels; flat, fully opaque triangles need no blending at all. In
            // software, upright textured quads are handed over in the order SDL copies as a blit.
            if (m_batchTexture && m_softwareRenderer) {
                int texW = 0, texH = 0;
                if (SDL_QueryTexture(m_batchTexture, nullptr, nullptr, &texW, &texH) == 0)
                    m_copyQuads += static_cast<std::uint64_t>(AlignCopyQuads(m_vertices, m_indices, 0, texW, texH));
            }
            SendTriangles(0, m_indices.size(), m_batchTexture != nullptr);
        } else {
            // Flat triangles: opaque runs without blending, translucent runs blended, in their order. The
            // software rasterizer blends a triangle through a temporary copy of its whole bounding box,
            // while an opaque one is written in place, so a large opaque triangle (the road, a panel)
            // batched with a small translucent one (an edge's fade) would otherwise pay for the copy.
            std::size_t runStart = 0;
            bool runBlended = TriangleBlends(0);
            for (std::size_t i = 3; i + 2 < m_indices.size(); i += 3) {
                const bool blended = TriangleBlends(i);
                if (blended == runBlended) continue;
                SendTriangles(runStart, i, runBlended);
                runStart = i;
                runBlended = blended;
            }
            SendTriangles(runStart, m_indices.size(), runBlended);
        }
    }
    m_vertices.clear();
    m_indices.clear();
    m_translucent = false;
}

bool DrawContext::TriangleBlends(std::size_t first) const {
    return m_vertices[static_cast<std::size_t>(m_indices[first])].color.a != 255 ||
           m_vertices[static_cast<std::size_t>(m_indices[first + 1])].color.a != 255 ||
           m_vertices[static_cast<std::size_t>(m_indices[first + 2])].color.a != 255;
}

void DrawContext::SendTriangles(std::size_t begin, std::size_t end, bool blended) {
    SDL_SetRenderDrawBlendMode(m_renderer, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const int result = SDL_RenderGeometry(m_renderer, m_batchTexture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                                          m_indices.data() + begin, static_cast<int>(end - begin));
    ++m_drawCalls;
    if (result != 0) {
        ++m_failedDrawCalls;
        ReportFailure("SDL_RenderGeometry");
    }
}

void DrawContext::SetClipRect(const SDL_Rect* rect) {
    // The rectangle asked for, narrowed to the bounds; an empty one hides what follows (SDL would read
    // an empty clip rectangle as no clipping at all).
    SDL_Rect wanted{};
    const SDL_Rect* effective = m_bounded ? &m_bounds : nullptr;
    bool hidden = false;
    if (rect && m_bounded) {
        hidden = SDL_IntersectRect(rect, &m_bounds, &wanted) != SDL_TRUE;
        effective = &wanted;
    } else if (rect) {
        hidden = rect->w <= 0 || rect->h <= 0;
        effective = rect;
    } else if (m_bounded) {
        hidden = m_bounds.w <= 0 || m_bounds.h <= 0;
    }
    const bool same = hidden == m_hidden &&
                      (effective ? (m_clipped && effective->x == m_clip.x && effective->y == m_clip.y && effective->w == m_clip.w &&
                                    effective->h == m_clip.h)
                                 : !m_clipped);
    if (same) return;
    Flush();
    m_hidden = hidden;
    if (hidden) return;  // nothing is drawn until the next clip rectangle, so the device's clip can stay
    m_clipped = effective != nullptr;
    if (effective) m_clip = *effective;
    if (m_renderer && SDL_RenderSetClipRect(m_renderer, effective) != 0) ReportFailure("SDL_RenderSetClipRect");
}

void DrawContext::End() {
    Flush();
    m_bounded = false;
    SetClipRect(nullptr);
}

void DrawContext::Append(const Vertex* vertices, std::size_t vertexCount, const int* indices, std::size_t indexCount, const glm::mat4& m,
                         const Color& multiply, const Color& add, bool addInVertices, bool silhouette, const Texture* texture) {
    const int base = static_cast<int>(m_vertices.size());
    const std::size_t firstIndex = m_indices.size();
    bool outside = false;  // some texture coordinate is really outside 0..1
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex out;
        out.position.x = m[0][0] * v.position.x + m[1][0] * v.position.y + m[3][0];
        out.position.y = m[0][1] * v.position.x + m[1][1] * v.position.y + m[3][1];
        out.tex_coord.x = v.uv.x;
        out.tex_coord.y = v.uv.y;
        if (texture) {
            out.tex_coord.x = ClampNoise(out.tex_coord.x);
            out.tex_coord.y = ClampNoise(out.tex_coord.y);
            outside = outside || !InUnitRange(out.tex_coord);
        }
        const float alpha = v.color.a * multiply.a;
        if (silhouette) {
            out.color = {Color::ToByte(add.r), Color::ToByte(add.g), Color::ToByte(add.b), Color::ToByte(alpha)};
        } else if (addInVertices) {
            out.color = {Color::ToByte(v.color.r * multiply.r + add.r), Color::ToByte(v.color.g * multiply.g + add.g),
                         Color::ToByte(v.color.b * multiply.b + add.b), Color::ToByte(alpha)};
        } else {
            out.color = {Color::ToByte(v.color.r * multiply.r), Color::ToByte(v.color.g * multiply.g), Color::ToByte(v.color.b * multiply.b),
                         Color::ToByte(alpha)};
        }
        m_translucent = m_translucent || out.color.a != 255;
        m_vertices.push_back(out);
    }
    const std::size_t end = m_vertices.size();
    const glm::vec2 halfTexel = texture ? HalfTexel(*texture) : glm::vec2(0.0f);
    // Appends a triangle, as copies moved off the far edge when it lies wholly on it.
    auto addTriangle = [&](int a, int b, int c) {
        const SDL_Vertex va = m_vertices[static_cast<std::size_t>(a)], vb = m_vertices[static_cast<std::size_t>(b)],
                         vc = m_vertices[static_cast<std::size_t>(c)];
        const bool farU = texture && OnFarEdge(va, vb, vc, 0), farV = texture && OnFarEdge(va, vb, vc, 1);
        if (!farU && !farV) {
            m_indices.push_back(a);
            m_indices.push_back(b);
            m_indices.push_back(c);
            return;
        }
        const int first = static_cast<int>(m_vertices.size());
        for (SDL_Vertex v : {va, vb, vc}) {
            if (farU) InsetFarEdge(v, 0, halfTexel);
            if (farV) InsetFarEdge(v, 1, halfTexel);
            m_vertices.push_back(v);
        }
        m_indices.push_back(first);
        m_indices.push_back(first + 1);
        m_indices.push_back(first + 2);
    };
    // Whole triangles only: a triangle with an index outside the vertices is left out as a whole (and a
    // trailing partial triangle dropped), so one bad index neither shifts the triangles after it nor makes
    // SDL refuse the batch.
    auto valid = [vertexCount](int index) { return index >= 0 && static_cast<std::size_t>(index) < vertexCount; };
    if (!outside) {
        for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
            const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (!valid(a) || !valid(b) || !valid(c)) continue;
            addTriangle(base + a, base + b, base + c);
        }
        // Flat fans drawn in software are cut into bands: the same pixels for a fraction of the work.
        if (!texture && m_softwareRenderer) m_fanBands.Rewrite(m_vertices, m_indices, firstIndex, m_scale);
        return;
    }
    // Some triangles leave the texture: those are split into pieces that each lie inside it.
    const TextureWrap wrap = texture->WrapMode();
    for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (!valid(a) || !valid(b) || !valid(c)) continue;
        // Copies: splitting appends to m_vertices.
        const SDL_Vertex va = m_vertices[static_cast<std::size_t>(base + a)];
        const SDL_Vertex vb = m_vertices[static_cast<std::size_t>(base + b)];
        const SDL_Vertex vc = m_vertices[static_cast<std::size_t>(base + c)];
        if (InUnitRange(va.tex_coord) && InUnitRange(vb.tex_coord) && InUnitRange(vc.tex_coord)) {
            addTriangle(base + a, base + b, base + c);
        } else if (!SplitAtTextureUnits(va, vb, vc, wrap, {texture->Width(), texture->Height()}, m_vertices, m_indices)) {
            // Too many repeats for one triangle (or a coordinate that is not a number): drawn clamped.
            static bool logged = false;
            if (!logged) {
                logged = true;
                Log::Error("A textured triangle repeats its texture more than " + std::to_string(kMaxPiecesPerTriangle) +
                           " times; it is drawn with clamped texture coordinates (reported once)");
            }
            const int first = static_cast<int>(m_vertices.size());
            for (const SDL_Vertex* v : {&va, &vb, &vc}) {
                SDL_Vertex copy = *v;
                copy.tex_coord.x = std::isfinite(copy.tex_coord.x) ? std::clamp(copy.tex_coord.x, 0.0f, 1.0f) : 0.0f;
                copy.tex_coord.y = std::isfinite(copy.tex_coord.y) ? std::clamp(copy.tex_coord.y, 0.0f, 1.0f) : 0.0f;
                m_vertices.push_back(copy);
            }
            m_indices.push_back(first);
            m_indices.push_back(first + 1);
            m_indices.push_back(first + 2);
        }
    }
    // The originals outside the texture are no longer referenced; clamped so no call ever carries them.
    for (std::size_t i = static_cast<std::size_t>(base); i < end; ++i) {
        SDL_FPoint& uv = m_vertices[i].tex_coord;
        uv.x = std::isfinite(uv.x) ? std::clamp(uv.x, 0.0f, 1.0f) : 0.0f;
        uv.y = std::isfinite(uv.y) ? std::clamp(uv.y, 0.0f, 1.0f) : 0.0f;
    }
}

bool DrawContext::TryFillWholeTarget(const Vertex* vertices, std::size_t vertexCount, const int* indices, std::size_t indexCount,
                                     const glm::mat4& m, const Color& multiply, const Color& add) {
    // One colour for every vertex, as Append would give it.
    auto colourOf = [&](const Vertex& v) {
        return SDL_Color{Color::ToByte(v.color.r * multiply.r + add.r), Color::ToByte(v.color.g * multiply.g + add.g),
                         Color::ToByte(v.color.b * multiply.b + add.b), Color::ToByte(v.color.a * multiply.a)};
    };
    const SDL_Color colour = colourOf(vertices[0]);
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const SDL_Color c = colourOf(vertices[i]);
        if (c.r != colour.r || c.g != colour.g || c.b != colour.b || c.a != colour.a) return false;
        const glm::vec2 p(m[0][0] * vertices[i].position.x + m[1][0] * vertices[i].position.y + m[3][0],
                          m[0][1] * vertices[i].position.x + m[1][1] * vertices[i].position.y + m[3][1]);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0) return false;
    if (low.x > 0.0f || low.y > 0.0f || high.x < static_cast<float>(width) || high.y < static_cast<float>(height)) return false;
    // The triangles must tile their bounding rectangle: every vertex on its edge, and their areas
    // adding up to its area. Anything else (a rounded corner, a hole, a rotated quad) is drawn as is.
    constexpr float kEdgeTolerance = 1e-3f;
    double area = 0.0;
    for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<std::size_t>(std::max({a, b, c})) >= vertexCount) return false;
        auto at = [&](int index) {
            const Vertex& v = vertices[static_cast<std::size_t>(index)];
            return glm::dvec2(m[0][0] * v.position.x + m[1][0] * v.position.y + m[3][0], m[0][1] * v.position.x + m[1][1] * v.position.y + m[3][1]);
        };
        const glm::dvec2 pa = at(a), pb = at(b), pc = at(c);
        area += std::abs((pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y)) * 0.5;
    }
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const float x = m[0][0] * vertices[i].position.x + m[1][0] * vertices[i].position.y + m[3][0];
        const float y = m[0][1] * vertices[i].position.x + m[1][1] * vertices[i].position.y + m[3][1];
        const bool onEdge = std::abs(x - low.x) <= kEdgeTolerance || std::abs(x - high.x) <= kEdgeTolerance ||
                            std::abs(y - low.y) <= kEdgeTolerance || std::abs(y - high.y) <= kEdgeTolerance;
        if (!onEdge) return false;
    }
    const double rectangle = static_cast<double>(high.x - low.x) * static_cast<double>(high.y - low.y);
    if (std::abs(area - rectangle) > rectangle * 1e-5) return false;
    if (colour.a == 0) return true;  // nothing to see
    Flush();  // what came before stays under it
    if (colour.a != 255 && CopyTranslucentLayer(colour)) {
        ++m_fillCalls;
        return true;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, colour.r, colour.g, colour.b, colour.a);
    if (SDL_RenderFillRect(m_renderer, nullptr) != 0) ReportFailure("SDL_RenderFillRect");
    ++m_fillCalls;
    return true;
}

namespace {
// The engine device's layer texture: one opaque colour over the whole target, kept while the colour
// and the size stay (a popup's backdrop fades by its alpha alone). SDL frees it with its renderer.
struct LayerTexture {
    SDL_Texture* texture = nullptr;
    std::uint32_t generation = 0;
    int width = 0, height = 0;
    std::uint32_t rgb = 0;
};
LayerTexture& Layer() {
    static LayerTexture layer;
    return layer;
}
}  // namespace

bool DrawContext::CopyTranslucentLayer(const SDL_Color& colour) {
    // SDL's software renderer blends a filled rectangle pixel by pixel with divisions; a copy of an
    // opaque-format texture with an alpha modulation goes through its vectorized surface-alpha blitter,
    // about a third of the cost. Only on the engine's own device, whose lifetime Graphics tracks.
    if (!m_softwareRenderer || m_renderer != Graphics::Renderer()) return false;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    LayerTexture& layer = Layer();
    if (layer.generation != Graphics::Generation()) layer.texture = nullptr;  // freed with the old renderer
    const std::uint32_t rgb = static_cast<std::uint32_t>(colour.r) << 16 | static_cast<std::uint32_t>(colour.g) << 8 | colour.b;
    if (!layer.texture || layer.width != width || layer.height != height || layer.rgb != rgb) {
        if (layer.texture) SDL_DestroyTexture(layer.texture);
        layer = {};
        SDL_Texture* texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!texture) return false;
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFF000000u | rgb);
        if (SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4) != 0 || SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0) {
            SDL_DestroyTexture(texture);
            return false;
        }
        layer = {texture, Graphics::Generation(), width, height, rgb};
    }
    SDL_SetTextureColorMod(layer.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(layer.texture, colour.a);
    if (SDL_RenderCopy(m_renderer, layer.texture, nullptr, nullptr) != 0) ReportFailure("SDL_RenderCopy");
    return true;
}

void DrawContext::DrawTriangles(const Vertex* vertices, std::size_t vertexCount, const int* indices, std::size_t indexCount, Texture* texture,
                                const glm::mat4& localToWorld, const Color& multiply, const Color& add) {
    if (!m_renderer || m_hidden || vertexCount == 0 || indexCount == 0) return;
    const glm::mat4 m = m_toPixel * localToWorld;
    SDL_Texture* device = texture ? texture->DeviceTexture() : nullptr;
    // A flat layer over the whole target (a popup's backdrop) is one filled rectangle: the renderer's
    // cheapest primitive, where blended triangles cost a rasterizer pass per pixel.
    if (!device && TryFillWholeTarget(vertices, vertexCount, indices, indexCount, m, multiply, add)) return;
    if (device != m_batchTexture) {
        Flush();
        m_batchTexture = device;
    }
    const bool adds = add.r > 0.0f || add.g > 0.0f || add.b > 0.0f;
    Append(vertices, vertexCount, indices, indexCount, m, multiply, add, device == nullptr, false, device ? texture : nullptr);
    if (device && adds) {
        SDL_Texture* silhouette = texture->SilhouetteTexture();
        if (silhouette) {
            Flush();
            m_batchTexture = silhouette;
            Append(vertices, vertexCount, indices, indexCount, m, multiply, add, false, true, texture);
            Flush();
            m_batchTexture = nullptr;
        }
    }
}

void DrawContext::DrawMesh(const Mesh& mesh, const glm::mat4& localToWorld, const Color& multiply, const Color& add) {
    DrawTriangles(mesh.vertices.data(), mesh.vertices.size(), mesh.indices.data(), mesh.indices.size(), mesh.texture.get(), localToWorld,
                  multiply, add);
}

}  // namespace Engine
