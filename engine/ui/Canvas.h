#pragma once
// A screen-space overlay. The root canvas's rectangle covers the screen: its world space is screen
// pixels, origin at the bottom left, y up. It is laid out at a reference resolution (1080 × 1920,
// portrait) and scaled: scale factor = 2^lerp(log2(w / 1080), log2(h / 1920), match) where `match`
// (0 width .. 1 height; 0.5 for a new canvas) weighs width against height. A nested canvas is an
// ordinary element of its root's tree (RootCanvas() answers the topmost one).
//
// In the frame's interface phase every root canvas relays out when asked (screen changes, dirty
// rectangles), collects its enabled graphics in drawing order (depth first through the hierarchy: a
// child draws over its parent, a later sibling over an earlier one) and rebuilds the dirty ones. In the
// render phase, when the frame is drawn, canvases draw after the world, by ascending sort order.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/ui/RectF.h"

namespace Engine {

class Graphic;
class InterfaceRect;

class Canvas : public Behaviour {
public:
    /// The reference resolution the interface is laid out for.
    static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

    /// The scale from interface units to screen pixels (root canvas).
    float ScaleFactor() const { return m_scaleFactor; }
    /// Weight of height against width in the scale (0..1).
    float MatchWidthOrHeight() const { return m_match; }
    /// Sets the weight and relays out.
    void SetMatchWidthOrHeight(float match);
    /// Order among root canvases when drawn (higher draws later, on top).
    int SortingOrder() const { return m_sortingOrder; }
    /// Sets the drawing order among root canvases.
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    /// True when no canvas lies above this one.
    bool IsRootCanvas() const;
    /// The topmost canvas of this canvas's hierarchy (itself when it is a root).
    Canvas& RootCanvas();

    /// Recomputes the scale from the screen and lays out the whole tree now.
    void Refresh();
    /// Asks for a relayout in the next interface phase.
    void MarkLayoutDirty() { m_layoutDirty = true; }
    /// Relays out if asked, collects the graphics and rebuilds the dirty ones (the interface phase).
    void UpdateCanvas();
    /// Enabled graphics of this canvas in drawing order, from the last UpdateCanvas (or collected now when
    /// the tree changed since).
    const std::vector<Graphic*>& Graphics();
    /// Collects the graphics now.
    void CollectGraphics();
    /// Tells every canvas that some graphic was enabled or disabled (graphics do this), so a list
    /// collected earlier is collected again before use.
    static void NotifyGraphicsChanged() { ++s_graphicsGeneration; }

    /// The enabled root canvases by ascending sort order.
    static const std::vector<Canvas*>& RootCanvases();
    /// Runs UpdateCanvas for every root canvas (the interface-phase system).
    static void UpdateAll();
    /// Draws every root canvas into the drawing device (the render-phase system).
    static void DrawAll();

    /// Sets up the rectangle (added when missing) and lays out.
    void Awake() override;
    /// Joins the canvas list and relays out whenever the screen changes.
    void OnEnable() override;
    /// Leaves the canvas list.
    void OnDisable() override;

private:
    void Draw();
    float m_scaleFactor = 1.0f;
    float m_match = 0.5f;
    int m_sortingOrder = 0;
    bool m_layoutDirty = true;
    std::vector<Graphic*> m_graphics;
    std::uint64_t m_collectedGeneration = 0;
    static inline std::uint64_t s_graphicsGeneration = 1;
};

}  // namespace Engine
