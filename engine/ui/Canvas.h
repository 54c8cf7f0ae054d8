#pragma once
// The root of an interface tree, in one of two modes:
//   ScreenSpaceOverlay  the canvas's rectangle covers the screen's play field (Screen::PlayField: the
//                       whole screen unless the program narrowed it) and draws inside it; its world
//                       space is screen pixels, origin at the bottom left, y up. It is laid out at a
//                       reference resolution (1080 × 1920, portrait) and scaled. By default a portrait
//                       field matches width: the canvas is always 1080 units wide and the extra height
//                       goes to anchored space; a landscape field (a window made fullscreen, when the
//                       program keeps the whole screen) matches height, so the portrait layout stays
//                       whole. SetMatchWidthOrHeight switches to a fixed
//                       weight instead: scale = 2^lerp(log2(w / 1080), log2(h / 1920), match).
//                       Overlay canvases draw after the world, by ascending sort order.
//   WorldSpace          the canvas is placed in the scene like any object (its transform and rectangle
//                       are the user's; interface units times the transform's scale give world units)
//                       and is drawn by the scene cameras as a renderer in its sorting layer ("WorldUI"
//                       unless set) and order: health bars over actors and anything that follows one.
// A nested canvas is an ordinary element of its root's tree (RootCanvas() answers the topmost one).
//
// In the frame's interface phase every root canvas relays out when asked (screen changes, dirty
// rectangles), runs its layout groups and rebuilds its dirty graphics. A canvas walks its tree only when
// that tree changed: a graphic, layout group, group or mask below it enabled or disabled (each tells its
// root canvas), a transform below it re-parented or moved among its siblings (Transform's
// DescendantsRevision), or a canvas coming or going anywhere. Changes elsewhere in the world (pooled
// actors re-parented, another canvas's damage number shown) and transforms that only move leave it
// alone. The drawing order is kept from the last walk: depth first through the hierarchy, a child draws
// over its parent, a later sibling over an earlier one. The list of root canvases is kept too, and
// found again only when a canvas comes or goes, changes its sorting order or has an ancestor re-parented.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/ui/RectF.h"

namespace Engine {

class DrawContext;
class Graphic;
class InterfaceGroup;
class InterfaceRect;
class LayoutGroup;
class RectMask;
class WorldCanvasRenderer;

class Canvas : public Behaviour {
public:
    /// The reference resolution the interface is laid out for.
    static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

    /// Where the canvas draws.
    enum class RenderMode : int { ScreenSpaceOverlay = 0, WorldSpace = 2 };
    /// How an overlay canvas picks its scale.
    enum class ScreenMatchMode : int {
        MatchWidthInPortrait = 0,  ///< width on portrait screens, height on landscape ones (the default)
        MatchWidthOrHeight = 1,    ///< the fixed weight of MatchWidthOrHeight()
    };

    /// Releases the collected lists.
    ~Canvas() override;

    /// Where the canvas draws (ScreenSpaceOverlay for a new canvas).
    RenderMode GetRenderMode() const { return m_renderMode; }
    /// Switches the mode. A canvas turned world-space gets its renderer and starts as a 100 x 100
    /// rectangle centred on its transform at scale 1 (set its size and scale afterwards); an overlay
    /// canvas covers the screen again.
    void SetRenderMode(RenderMode mode);

    /// The scale from interface units to pixels: for an overlay canvas from the screen; for a world-space
    /// canvas the pixels per interface unit at which its text is rasterized (WorldScaleFactor).
    float ScaleFactor() const { return m_scaleFactor; }
    /// How an overlay canvas picks its scale.
    ScreenMatchMode GetScreenMatchMode() const { return m_screenMatchMode; }
    /// Sets how an overlay canvas picks its scale, and relays out.
    void SetScreenMatchMode(ScreenMatchMode mode);
    /// Weight of height against width in the scale (0..1) for MatchWidthOrHeight; 0 for a new canvas.
    float MatchWidthOrHeight() const { return m_match; }
    /// Sets the weight (clamped to 0..1), switches to ScreenMatchMode::MatchWidthOrHeight and relays out.
    void SetMatchWidthOrHeight(float match);
    /// Pixels per interface unit at which a world-space canvas rasterizes its text (1 for a new canvas).
    float WorldScaleFactor() const { return m_worldScaleFactor; }
    /// Sets the rasterizing density of a world-space canvas (values below 0.01 become 0.01).
    void SetWorldScaleFactor(float pixelsPerUnit);

    /// Overlay: order among root canvases (higher draws later, on top). World space: order in its layer.
    int SortingOrder() const { return m_sortingOrder; }
    /// Sets the drawing order.
    void SetSortingOrder(int order);
    /// The sorting layer a world-space canvas draws in ("WorldUI" for a new canvas).
    const std::string& SortingLayerName() const { return m_sortingLayerName; }
    /// Sets the sorting layer a world-space canvas draws in.
    void SetSortingLayerName(std::string_view name);

    /// True when no canvas lies above this one.
    bool IsRootCanvas() const;
    /// The topmost canvas of this canvas's hierarchy (itself when it is a root).
    Canvas& RootCanvas();

    /// Recomputes the scale from the screen (overlay) and lays out the whole tree now.
    void Refresh();
    /// Asks for a relayout in the next interface phase.
    void MarkLayoutDirty() { m_layoutDirty = true; }
    /// Relays out if asked, runs the layout groups and rebuilds the dirty graphics (the interface phase);
    /// with SetBuildGeometryOnlyWhenDrawn on, only their materials, the geometry waiting for the draw.
    void UpdateCanvas();
    /// Whether every canvas leaves the geometry of its dirty graphics to the draw (off by default).
    /// On, the interface phase still refreshes materials and layout, but a graphic's vertices are built
    /// only when its canvas draws it (overlay canvases in DrawAll, world-space ones by the scene
    /// camera) or when its Stream() is read, so frames that are never drawn build no geometry. A drawn
    /// frame draws exactly what it would with the switch off. The headless program and the headless
    /// benchmarks turn it on (most of their frames are never drawn); a window leaves it off, since it
    /// draws every frame anyway, and so do tests that read rebuild counts right after an undrawn frame.
    static void SetBuildGeometryOnlyWhenDrawn(bool on) { s_buildGeometryOnlyWhenDrawn = on; }
    /// True while canvases leave geometry to the draw (see SetBuildGeometryOnlyWhenDrawn).
    static bool BuildsGeometryOnlyWhenDrawn() { return s_buildGeometryOnlyWhenDrawn; }
    /// Enabled graphics of this canvas in drawing order (collected again first when the tree changed).
    const std::vector<Graphic*>& Graphics();
    /// Collects the graphics, layout groups, groups and masks now.
    void CollectGraphics();
    /// Tells every canvas that its tree may have changed, so the next use walks it again (canvases do
    /// this when they come or go).
    static void NotifyGraphicsChanged() { ++s_graphicsGeneration; }
    /// Tells the root canvas above `element` (if any) that its tree changed: graphics, layout groups,
    /// groups and masks call this when enabled or disabled.
    static void NotifyTreeChanged(const Component& element);
    /// Asks this canvas to walk its tree again before its next use.
    void MarkTreeChanged() { m_treeChanged = true; }
    /// Tree walks done by this canvas so far (tests and diagnostics).
    int CollectCount() const { return m_collectCount; }

    /// Product of the enabled group alphas above the graphic at `index` of Graphics() (from the walk).
    float GroupAlpha(std::size_t index) const;
    /// Draws the graphics into a context whose world-to-pixel matrix is set (overlay: screen pixels;
    /// world space: the camera's), first building the geometry left for the draw.
    void DrawGraphics(DrawContext& context);

    /// The enabled root overlay and world-space canvases by ascending sort order.
    static const std::vector<Canvas*>& RootCanvases();
    /// Runs UpdateCanvas for every root canvas (the interface-phase system).
    static void UpdateAll();
    /// Draws every root overlay canvas into the drawing device (the render-phase system).
    static void DrawAll();

    /// Sets up the rectangle (added when missing) and lays out.
    void Awake() override;
    /// Tells the other canvases that one is gone.
    void OnDestroy() override;
    /// Joins the canvas list and relays out whenever the screen changes.
    void OnEnable() override;
    /// Leaves the canvas list.
    void OnDisable() override;

private:
    struct GroupEntry {
        InterfaceGroup* group;
        const void* object;  // the scene object the group sits on
        int parent;          // the enclosing group's entry, or -1
    };
    void EnsureCollected();
    // The device pixels (x, y, w, h) a mask chain lets through under `worldToPixel`; false when empty.
    static bool MaskPixelRect(const RectMask& mask, const glm::mat4& worldToPixel, int (&rect)[4]);
    void Collect(class Transform& transform, int group, RectMask* mask);
    void UpdateRenderer();

    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    ScreenMatchMode m_screenMatchMode = ScreenMatchMode::MatchWidthInPortrait;
    float m_scaleFactor = 1.0f;
    float m_match = 0.0f;
    float m_worldScaleFactor = 1.0f;
    int m_sortingOrder = 0;
    std::string m_sortingLayerName = "WorldUI";
    bool m_layoutDirty = true;
    std::vector<Graphic*> m_graphics;
    std::vector<int> m_graphicGroups;      // per graphic: its innermost group entry, or -1
    std::vector<RectMask*> m_graphicMasks; // per graphic: its innermost mask, or null
    std::vector<GroupEntry> m_groups;
    std::vector<LayoutGroup*> m_layouts;
    bool m_treeChanged = true;
    std::uint64_t m_collectedGeneration = 0;
    std::uint64_t m_collectedDescendants = 0;
    // IsRootCanvas as last found, and the canvas generation and ancestry revision it was found at.
    mutable bool m_isRoot = true;
    mutable std::uint64_t m_rootGeneration = 0;
    mutable std::uint64_t m_rootAncestry = ~std::uint64_t{0};
    int m_collectCount = 0;
    static inline std::uint64_t s_graphicsGeneration = 1;
    static inline bool s_buildGeometryOnlyWhenDrawn = false;
};

}  // namespace Engine
