#pragma once
// Draws a mesh at its object's transform. The mesh is shared (procedural art built once) or owned by
// a component that rebuilds it (skeletal animation).
#include <memory>

#include "engine/render/Renderer.h"

namespace Engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    /// A renderer drawing `mesh`.
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh) : m_mesh(std::move(mesh)) {}

    /// The mesh drawn (may be null).
    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    /// Draws another mesh.
    void SetMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

    Bounds2D WorldBounds() const override;
    void Draw(DrawContext& context) override;

private:
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace Engine
