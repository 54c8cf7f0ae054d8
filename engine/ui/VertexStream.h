#pragma once
// The buffer an interface graphic fills with its triangles when its geometry is rebuilt. Positions are
// in the graphic's rectangle space (interface units, y up, relative to the rectangle's pivot); mesh
// effects edit the stream after the graphic filled it; the canvas then draws it. Clear keeps the
// capacity, so a rebuild after the first one does not allocate.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace Engine {

/// An 8-bit RGBA colour, the colour format of interface vertices.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color32() = default;
    /// From four 8-bit channels.
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    /// From a float colour: each channel clamped to [0, 1], times 255, rounded.
    static constexpr Color32 From(const Color& c) { return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)}; }
    /// The float colour (channel / 255).
    constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }
    /// All four channels equal.
    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

/// One interface vertex: position (z unused by the 2D canvas), colour and first texture coordinate
/// (0..1, v up: 0 at the bottom edge of the texture).
struct UIVertex {
    glm::vec3 position{0.0f};
    Color32 color{};
    glm::vec2 uv0{0.0f};
};

class VertexStream {
public:
    /// Removes every vertex and index; keeps the capacity.
    void Clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    /// Reserves room for that many vertices and indices.
    void Reserve(std::size_t vertices, std::size_t indices) {
        m_vertices.reserve(vertices);
        m_indices.reserve(indices);
    }
    /// Number of vertices.
    int CurrentVertCount() const { return static_cast<int>(m_vertices.size()); }
    /// Number of indices (three per triangle).
    int CurrentIndexCount() const { return static_cast<int>(m_indices.size()); }

    /// Appends a vertex.
    void AddVert(const UIVertex& vertex) { m_vertices.push_back(vertex); }
    /// Appends a vertex from its position, colour and texture coordinate.
    void AddVert(const glm::vec3& position, Color32 color, const glm::vec2& uv0) { m_vertices.push_back({position, color, uv0}); }
    /// Appends the triangle (a, b, c) of vertex indices.
    void AddTriangle(int a, int b, int c) {
        m_indices.push_back(a);
        m_indices.push_back(b);
        m_indices.push_back(c);
    }
    /// Appends four vertices (in order around the quad) and its two triangles.
    void AddUIVertexQuad(const UIVertex (&quad)[4]) {
        const int base = CurrentVertCount();
        for (const UIVertex& v : quad) m_vertices.push_back(v);
        AddTriangle(base, base + 1, base + 2);
        AddTriangle(base + 2, base + 3, base);
    }
    /// Appends vertices and triangles of another buffer; its indices are shifted past the current vertices.
    void Append(const UIVertex* vertices, std::size_t vertexCount, const int* indices, std::size_t indexCount) {
        const int base = CurrentVertCount();
        m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
        for (std::size_t i = 0; i < indexCount; ++i) m_indices.push_back(indices[i] + base);
    }

    /// Drops every vertex from `vertexCount` on and every index from `indexCount` on (counts beyond the
    /// current ones change nothing); keeps the capacity.
    void Truncate(int vertexCount, int indexCount) {
        if (vertexCount >= 0 && static_cast<std::size_t>(vertexCount) < m_vertices.size()) m_vertices.resize(static_cast<std::size_t>(vertexCount));
        if (indexCount >= 0 && static_cast<std::size_t>(indexCount) < m_indices.size()) m_indices.resize(static_cast<std::size_t>(indexCount));
    }
    /// Copies vertex `i` into `vertex` (0 ≤ i < CurrentVertCount()).
    void PopulateUIVertex(UIVertex& vertex, int i) const { vertex = m_vertices[static_cast<std::size_t>(i)]; }
    /// Replaces vertex `i` (0 ≤ i < CurrentVertCount()).
    void SetUIVertex(const UIVertex& vertex, int i) { m_vertices[static_cast<std::size_t>(i)] = vertex; }
    /// Fills `out` (cleared first) with the vertices of every triangle in order, three per triangle.
    void GetUIVertexStream(std::vector<UIVertex>& out) const {
        out.clear();
        out.reserve(m_indices.size());
        for (int index : m_indices) out.push_back(m_vertices[static_cast<std::size_t>(index)]);
    }

    /// The vertices.
    const std::vector<UIVertex>& Vertices() const { return m_vertices; }
    /// The vertices, writable (mesh effects edit them in place).
    std::vector<UIVertex>& Vertices() { return m_vertices; }
    /// The indices, three per triangle.
    const std::vector<int>& Indices() const { return m_indices; }

private:
    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace Engine
