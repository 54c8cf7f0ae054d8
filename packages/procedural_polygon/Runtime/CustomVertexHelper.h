#pragma once
// The buffer a procedural polygon mesh is built into and cached in: interface vertices and triangle
// indices, copied into a graphic's vertex stream when drawn. Clear keeps the capacity.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/VertexStream.h"

namespace Kitwork::ProceduralPolygons {

class CustomVertexHelper {
public:
    /// The vertices in order (position, 8-bit colour, first texture coordinate).
    std::vector<Engine::UIVertex> vertices;
    /// Vertex indices, three per triangle.
    std::vector<int> indices;

    /// Appends a vertex.
    void AddVert(const glm::vec3& position, Engine::Color32 color, const glm::vec2& uv0) {
        vertices.push_back({position, color, uv0});
    }
    /// Appends the triangle (a, b, c).
    void AddTriangle(int a, int b, int c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    /// Empties both lists, keeping their capacity.
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

}  // namespace Kitwork::ProceduralPolygons
