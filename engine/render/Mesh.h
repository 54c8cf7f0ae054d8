#pragma once
// Triangle meshes in an object's local space (x right, y up, world units), with per-vertex colour and
// texture coordinates, and the builders of the procedural shapes the art is made of.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Bounds2D.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace Engine {

/// One vertex: position, texture coordinate (0..1, v down) and colour.
struct Vertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color = Color::White();
};

/// The regular procedural shapes.
enum class ShapeKind : int { Rectangle = 0, Ellipse = 1, Triangle = 2, Diamond = 3, Star = 4, RoundedRectangle = 5, Polygon = 6 };

class Mesh {
public:
    /// The vertices.
    std::vector<Vertex> vertices;
    /// Three indices per triangle.
    std::vector<int> indices;
    /// The texture, or null for flat vertex colours.
    std::shared_ptr<Texture> texture;

    /// Removes every vertex and triangle (keeps the texture).
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    /// True without triangles.
    bool IsEmpty() const { return indices.empty(); }
    /// The rectangle around all vertices (Empty() for an empty mesh).
    Bounds2D Bounds() const;

    /// Appends a quad of that size around `center`, with texture coordinates over `uvMin`..`uvMax`.
    void AddQuad(glm::vec2 center, glm::vec2 size, const Color& color, glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});
    /// Appends a filled shape of that size (width, height) around `center`. `segments` is the number of
    /// points of an ellipse or polygon (the points of a star), `roundness` the corner radius of a rounded
    /// rectangle as a share of the shorter side, or a star's inner radius as a share of the outer one.
    void AddShape(ShapeKind kind, glm::vec2 center, glm::vec2 size, const Color& color, int segments = 24, float roundness = 0.25f);
    /// Appends a convex polygon (points in order) as a fan.
    void AddConvexPolygon(const std::vector<glm::vec2>& points, const Color& color);
    /// Appends a closed outline of `width` along the points (any polygon, in order).
    void AddOutline(const std::vector<glm::vec2>& points, float width, const Color& color);
    /// Appends another mesh's triangles, each vertex moved by the 2D affine transform `m`.
    void Append(const Mesh& other, const glm::mat3& m, const Color& tint = Color::White());

    /// The points of a shape's outline, counter-clockwise.
    static std::vector<glm::vec2> ShapePoints(ShapeKind kind, glm::vec2 center, glm::vec2 size, int segments = 24, float roundness = 0.25f);
};

}  // namespace Engine
