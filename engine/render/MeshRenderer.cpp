#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"

namespace Engine {

Bounds2D MeshRenderer::WorldBounds() const {
    if (!m_mesh || m_mesh->IsEmpty()) return Bounds2D::Empty();
    return TransformBounds(m_mesh->Bounds());
}

void MeshRenderer::Draw(DrawContext& context) {
    if (!m_mesh) return;
    context.DrawMesh(*m_mesh, GetTransform().LocalToWorld(), MultiplyColor(), AddColor());
}

}  // namespace Engine
