#pragma once
// The geometric core of the procedural polygon: turns a corner list and a rectangle size into a closed,
// clockwise outline in which every rounded corner is replaced by an arc of points, with outward normals,
// texture coordinates and the deviation ratio the mesh generator needs. Stateless; works on lists the
// caller owns and allocates nothing beyond growth of the output list.
#include <span>
#include <stdexcept>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.h"
#include "packages/procedural_polygon/Runtime/ConvexStatus.h"
#include "packages/procedural_polygon/Runtime/Corner.h"
#include "packages/procedural_polygon/Runtime/IPositionHolder.h"
#include "packages/procedural_polygon/Runtime/Vertex.h"

namespace Kitwork::ProceduralPolygons {

class ShapeGenerator {
public:
    /// Clears `vertices` and fills it with the closed outline of the corners in a rectangle of `size`.
    /// Leaves it empty for a non-convex list; throws std::invalid_argument ("Incorrect vertices ordering
    /// in convex polygon") for a counter-clockwise one.
    static void CalculateShape(std::vector<Vertex>& vertices, std::span<const Corner> corners, glm::vec2 size,
                               bool tiledUv, float unitsPerVertexInRounds, int maxVerticesInRound);
    /// Convexity and orientation of the corner positions in a rectangle of `rectSize`.
    static ConvexStatus CheckPolygonIsConvex(std::span<const Corner> corners, glm::vec2 rectSize);
    /// The same test over the holders' positions.
    static ConvexStatus CheckPolygonIsConvex(std::span<const IPositionHolder* const> positions);
    /// (a.x - b.x) * (c.y - b.y) - (a.y - b.y) * (c.x - b.x): positive for a clockwise turn at b (y up).
    static float CrossProductLength(glm::vec2 a, glm::vec2 b, glm::vec2 c);
    /// Appends the points of one rounded corner, clockwise from one tangent point to the other:
    /// `vertexAngle` is the interior angle in radians, `normal` points from the corner towards the arc
    /// centre `position`. `previousArkIsFull` drops the first point (the previous arc ends there),
    /// `nextArkIsFull` the last one (the next arc starts there).
    static void AddArc(std::vector<Vertex>& vertices, float vertexAngle, glm::vec2 normal, glm::vec3 position,
                       float radius, bool previousArkIsFull, bool nextArkIsFull, float unitsPerVertexInRounds,
                       int maxVerticesInRound, const Engine::Color& color);
    /// Fills normal, uv and deviation ratio of every point; appends the seam point when `tiledUv`.
    static void GenerateAdditionalVertexData(std::vector<Vertex>& vertices, glm::vec2 size, bool tiledUv);
    /// Perimeter of the closed polyline through the first `count` points; 0 when count <= 0.
    static float GetLength(std::span<const Vertex> vertices, int count);

    /// The message of the exception for a counter-clockwise corner list.
    static constexpr const char* kReversedOrderMessage = "Incorrect vertices ordering in convex polygon";

private:
    template <class PositionOf>
    static ConvexStatus CheckConvex(std::size_t count, PositionOf positionOf);
};

}  // namespace Kitwork::ProceduralPolygons
