#pragma once
// Draws a mesh at its object's transform. The mesh is shared (procedural art built once) or kept by
// the skeletal animation on the same object, which builds it only when it is needed: the renderer asks
// for the build before it draws the mesh or hands it out, and takes its bounds from the pose meanwhile.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace Engine {

class SkeletonAnimation;

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    /// A renderer drawing `mesh`.
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh) : m_mesh(std::move(mesh)) {}

    /// The mesh drawn (may be null); a skeleton's mesh is brought up to the current pose first.
    const std::shared_ptr<Mesh>& GetMesh() const;
    /// Draws another mesh (and no longer the skeleton's, if it drew one).
    void SetMesh(std::shared_ptr<Mesh> mesh);

    Bounds2D WorldBounds() const override;
    void Draw(DrawContext& context) override;

private:
    friend class SkeletonAnimation;
    void UpdateSkeletonMesh() const;
    std::shared_ptr<Mesh> m_mesh;
    Ref<SkeletonAnimation> m_skeleton;  // set by the skeletal animation that keeps m_mesh
};

}  // namespace Engine
