#pragma once
// A sprite: the drawable a sprite renderer shows. Either a region of a texture (with a pivot and a
// pixels-per-unit scale) or procedural art: a shape or any mesh built by the program. Sprites are
// shared, read-only assets.
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace Engine {

class Sprite {
public:
    /// A region (x, y, width, height in pixels, y from the top) of a texture; `pivot` is the point of the
    /// region at the object's origin (0..1 from the bottom left).
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, glm::ivec4 region, glm::vec2 pivot = {0.5f, 0.5f},
                                               float pixelsPerUnit = 100.0f);
    /// A procedural shape of that size in world units, centred on the origin (see Mesh::AddShape).
    static std::shared_ptr<Sprite> FromShape(ShapeKind kind, glm::vec2 size, const Color& color = Color::White(), int segments = 24,
                                             float roundness = 0.25f);
    /// Procedural art given as a mesh in local units.
    static std::shared_ptr<Sprite> FromMesh(Mesh mesh, std::string name = {});

    /// The sprite's triangles in local units.
    const Mesh& GetMesh() const { return m_mesh; }
    /// The rectangle around the sprite in local units.
    const Bounds2D& Bounds() const { return m_bounds; }
    /// The sprite's name (for logs and tests).
    const std::string& Name() const { return m_name; }
    /// Renames the sprite.
    void SetName(std::string name) { m_name = std::move(name); }

private:
    Sprite() = default;
    Mesh m_mesh;
    Bounds2D m_bounds;
    std::string m_name;
};

}  // namespace Engine
