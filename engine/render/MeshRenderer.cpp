/*
 * The skeleton reference decides the path: while it is set, GetMesh and Draw have the skeleton
 * refresh the mesh first, and WorldBounds reads the pose, so culling never triggers a build.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/SkeletonAnimation.h"

namespace Engine {

void MeshRenderer::UpdateSkeletonMesh() const {
    if (SkeletonAnimation* skeleton = m_skeleton.Get()) skeleton->UpdateMesh();
}

const std::shared_ptr<Mesh>& MeshRenderer::GetMesh() const {
    UpdateSkeletonMesh();
    return m_mesh;
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    m_mesh = std::move(mesh);
    // Dropping the link keeps later draws and bounds from following the old skeleton instead of
    // the new mesh.
    m_skeleton = nullptr;
}

Bounds2D MeshRenderer::WorldBounds() const {
    if (SkeletonAnimation* skeleton = m_skeleton.Get()) return TransformBounds(skeleton->PoseBounds());
    if (!m_mesh || m_mesh->IsEmpty()) return Bounds2D::Empty();
    return TransformBounds(m_mesh->Bounds());
}

void MeshRenderer::Draw(DrawContext& context) {
    UpdateSkeletonMesh();
    if (!m_mesh) return;
    context.DrawMesh(*m_mesh, GetTransform().LocalToWorld(), MultiplyColor(), AddColor());
}

}  // namespace Engine
