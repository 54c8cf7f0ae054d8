#pragma once
// The renderer of a world-space canvas: the scene cameras draw the canvas's graphics through it, in its
// sorting layer and order, like any sprite. A canvas adds it to its own object when it switches to world
// space and disables it when it switches back; it is not meant to be added by hand.
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Canvas;

class WorldCanvasRenderer : public Renderer {
public:
    /// The world rectangle around the canvas's rectangle and every graphic's rectangle.
    Bounds2D WorldBounds() const override;
    /// Draws the canvas's graphics with the camera's matrix.
    void Draw(DrawContext& context) override;

private:
    friend class Canvas;
    Ref<Canvas> m_canvas;
};

}  // namespace Engine
