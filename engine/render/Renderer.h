#pragma once
// The base of everything drawn in the world: sprites, meshes, text, trails, particles.
//
// Drawing order: sorting layer (SortingLayer's list), then order in layer, then depth (larger z, farther
// from the camera, first), then creation order. A SortingGroup on the object or an ancestor sorts all
// renderers under it as one unit at the group's layer and order.
// Colours: the property block's "_Color" is multiplied with what is drawn and its "_AddColor" added
// (see MaterialPropertyBlock); blocks are per renderer, so nothing shared changes.
// Visibility: every frame, headless too, the live renderers' world bounds are tested against every
// enabled camera that sees its object's layer; BecameVisible and BecameInvisible are raised on a change
// (after the test of all renderers). Disabling a visible renderer makes it invisible. A drawn frame tests
// every renderer (culling needs their bounds anyway); a frame that is not drawn tests only the watched
// ones: those with a listener on BecameVisible or BecameInvisible, and those whose IsVisible has been
// read or that WatchVisibility was called for (they stay watched). The others' results could not be
// told apart, so headless runs skip their bounds; reading IsVisible of a renderer the last test skipped
// tests it there and then against that test's cameras (without events). World bounds made
// from local bounds (TransformBounds) are cached per renderer and worked out again only when the
// transform's world matrix (Transform::WorldRevision) or the local bounds change, so a still renderer
// costs a comparison per frame.
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"

namespace Engine {

class DrawContext;
class SortingGroup;

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    /// The sorting layer's id (SortingLayer::NameToID).
    int SortingLayerID() const { return m_layerId; }
    /// Moves the renderer to a sorting layer by id.
    void SetSortingLayerID(int id);
    /// The sorting layer's name ("" when the id is not in the list).
    const std::string& SortingLayerName() const;
    /// Moves the renderer to a sorting layer by name.
    void SetSortingLayerName(std::string_view name);
    /// Order within the layer; higher draws later (on top).
    int SortingOrder() const { return m_order; }
    /// Sets the order within the layer.
    void SetSortingOrder(int order) { m_order = order; }
    /// Creation order, the last sorting key (see the drawing order above).
    std::uint64_t Sequence() const { return m_sequence; }
    /// Sorts the renderer after every renderer made so far, as a new one would: a pooled object
    /// handed out again then draws over older ones as a fresh instance of its template does.
    void RenewSequence();

    /// Copies the renderer's property overrides into `block`.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_block; }
    /// Replaces the renderer's property overrides.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    /// The multiplied colour ("_Color" of the block; white when unset).
    const Color& MultiplyColor() const { return m_multiply; }
    /// The added colour ("_AddColor" of the block; clear when unset).
    const Color& AddColor() const { return m_add; }

    /// True while some camera sees the renderer (as of the last visibility test); watches the renderer.
    bool IsVisible() const;
    /// Has the renderer tested every frame, drawn or not, from now on (as reading IsVisible does).
    void WatchVisibility() { m_visibilityRead = true; }
    /// True when undrawn frames test the renderer too (see the visibility notes above).
    bool IsVisibilityWatched() const { return m_visibilityRead || BecameVisible.HasListeners() || BecameInvisible.HasListeners(); }
    /// Raised when the renderer comes into some camera's view.
    Event<> BecameVisible;
    /// Raised when no camera sees it any longer (also when a visible renderer is disabled).
    Event<> BecameInvisible;

    /// The world rectangle around what it draws; invalid (Bounds2D::Empty) when it draws nothing.
    virtual Bounds2D WorldBounds() const = 0;
    /// Draws into the camera's context.
    virtual void Draw(DrawContext& context) = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer();
    /// World bounds of local bounds under the object's transform. The result is kept and handed out
    /// again while the transform's world matrix and the local bounds stay the same.
    Bounds2D TransformBounds(const Bounds2D& local) const;

private:
    friend class RenderPipeline;
    int m_layerId;
    int m_order = 0;
    MaterialPropertyBlock m_block;
    Color m_multiply = Color::White();
    Color m_add = Color::Clear();
    bool m_visible = false;
    mutable bool m_visibilityRead = false;
    bool m_registered = false;
    std::uint64_t m_testedAt = 0;   // the pipeline's visibility test that last tested it
    std::size_t m_index = 0;        // place in the pipeline's list
    std::uint64_t m_sequence = 0;   // creation order, the last sorting key
    // TransformBounds' last result and what it was worked out from (revision 0: nothing yet).
    mutable std::uint64_t m_boundsRevision = 0;
    mutable Bounds2D m_boundsLocal = Bounds2D::Empty();
    mutable Bounds2D m_boundsWorld = Bounds2D::Empty();
};

/// Sorts every renderer on its object and below as one unit.
class SortingGroup : public Behaviour {
public:
    SortingGroup();
    ~SortingGroup() override;
    /// The group's sorting layer id.
    int SortingLayerID() const { return m_layerId; }
    /// Sets the group's sorting layer by id.
    void SetSortingLayerID(int id) { m_layerId = id; }
    /// Sets the group's sorting layer by name.
    void SetSortingLayerName(std::string_view name);
    /// The group's order within its layer.
    int SortingOrder() const { return m_order; }
    /// Sets the group's order within its layer.
    void SetSortingOrder(int order) { m_order = order; }
    /// Creation order of the group.
    std::uint64_t Sequence() const { return m_sequence; }

private:
    int m_layerId;
    int m_order = 0;
    std::uint64_t m_sequence;
};

}  // namespace Engine
