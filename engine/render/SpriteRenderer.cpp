/*
 * Draws a sprite's mesh through its object's transform and reports its world bounds, applying the
 * same flips to both so they agree.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"

namespace Engine {

glm::mat4 SpriteRenderer::Placement() const {
    glm::mat4 m = GetTransform().LocalToWorld();
    // Negating the first column mirrors local x about the pivot, before the object's rotation
    // applies.
    if (m_flipX) m[0] = -m[0];
    if (m_flipY) m[1] = -m[1];
    return m;
}

Bounds2D SpriteRenderer::WorldBounds() const {
    if (!m_sprite || m_sprite->GetMesh().IsEmpty()) return Bounds2D::Empty();
    Bounds2D local = m_sprite->Bounds();
    // The ends trade places as they are negated, keeping min below max: -1..3 becomes -3..1.
    if (m_flipX) local = {{-local.max.x, local.min.y}, {-local.min.x, local.max.y}};
    if (m_flipY) local = {{local.min.x, -local.max.y}, {local.max.x, -local.min.y}};
    return TransformBounds(local);
}

void SpriteRenderer::Draw(DrawContext& context) {
    if (!m_sprite) return;
    context.DrawMesh(m_sprite->GetMesh(), Placement(), m_color * MultiplyColor(), AddColor());
}

}  // namespace Engine
