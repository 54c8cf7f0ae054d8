/*
 * Resolves the canvas anew on each call and reports bounds for it or draws it only while it is
 * active and enabled.
 */
#include "engine/ui/WorldCanvasRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceRect.h"

namespace Engine {

Bounds2D WorldCanvasRenderer::WorldBounds() const {
    Canvas* canvas = m_canvas.Get();
    if (!canvas || !canvas->IsActiveAndEnabled()) return Bounds2D::Empty();
    Bounds2D bounds = Bounds2D::Empty();
    glm::vec3 corners[4];
    auto add = [&](const InterfaceRect& rect) {
        // All four corners count because a rotated rectangle outgrows its own size: a 2 by 2 one
        // turned 45 degrees in the plane spans about 2.83 each way.
        rect.GetWorldCorners(corners);
        for (const glm::vec3& c : corners) bounds.Encapsulate(glm::vec2(c));
    };
    if (const InterfaceRect* rect = canvas->GetComponent<InterfaceRect>()) add(*rect);
    for (Graphic* graphic : canvas->Graphics()) add(graphic->GetInterfaceRect());
    return bounds;
}

void WorldCanvasRenderer::Draw(DrawContext& context) {
    Canvas* canvas = m_canvas.Get();
    // Same condition as in WorldBounds, so empty bounds and drawing nothing go together.
    if (canvas && canvas->IsActiveAndEnabled()) canvas->DrawGraphics(context);
}

}  // namespace Engine
