/*
 * Keeps the registered renderers and cameras, and hooks itself into the frame to step animation,
 * test what the cameras see and draw it. The visibility test stores each tested renderer's bounds
 * in m_bounds, which runs parallel to m_renderers, and drawing culls against those stored bounds
 * instead of asking again. When a test covered only watched renderers, the others are tested on
 * demand through CatchUp, and DrawCameras refreshes all bounds before it draws. Cameras draw by
 * ascending depth, each sorting its own list of visible renderers.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>

#include "engine/core/Frame.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StableSort.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/TrailRenderer.h"

namespace Engine {

// The instance is created on first use and never deleted, so the `this` held by its frame systems
// stays valid until the program ends.
RenderPipeline& RenderPipeline::Instance() {
    static auto* pipeline = new RenderPipeline();
    return *pipeline;
}

std::uint64_t RenderPipeline::NextSequence() {
    static std::uint64_t next = 0;
    return ++next;
}

RenderPipeline::RenderPipeline() {
    Frame::AddSystem(FramePhase::Update, [this] { StepAnimation(); }, 50);
    Frame::AddSystem(FramePhase::LateUpdate, [this] { StepTrails(); }, 1000);
    // Undrawn frames test only the watched renderers: nobody could tell the others' results apart.
    Frame::AddSystem(FramePhase::Render, [this] { UpdateVisibility(Graphics::IsDrawingFrame()); }, -500);
    Frame::AddSystem(FramePhase::Render, [this] {
        if (Graphics::IsDrawingFrame()) DrawCameras();
    }, 0);
}

// The new entry gets empty bounds as a placeholder, which keeps both lists the same length.
// Registering twice does nothing.
void RenderPipeline::Register(Renderer& renderer) {
    if (renderer.m_registered) return;
    renderer.m_registered = true;
    renderer.m_index = m_renderers.size();
    renderer.m_testedAt = m_tests;  // no test has missed it yet
    m_renderers.push_back(&renderer);
    m_bounds.push_back(Bounds2D::Empty());
}

// Removes in constant time by moving the last entry into the gap in both lists. With four
// renderers, removing index 1 puts the one from index 3 there and sets its m_index to 1. List
// order therefore means nothing, and drawing order has to come from the sort in DrawCamera.
void RenderPipeline::Unregister(Renderer& renderer) {
    if (!renderer.m_registered) return;
    const std::size_t index = renderer.m_index;
    Renderer* last = m_renderers.back();
    m_renderers[index] = last;
    m_bounds[index] = m_bounds.back();
    last->m_index = index;
    m_renderers.pop_back();
    m_bounds.pop_back();
    renderer.m_registered = false;
}

void RenderPipeline::Register(Camera& camera) {
    if (std::find(m_cameras.begin(), m_cameras.end(), &camera) != m_cameras.end()) return;
    m_cameras.push_back(&camera);
    m_camerasDirty = true;
}

void RenderPipeline::Unregister(Camera& camera) { std::erase(m_cameras, &camera); }

const std::vector<Camera*>& RenderPipeline::Cameras() {
    // Depth may change at any time; a stable sort of a handful of cameras keeps enabling order for ties
    // (in place: this runs every frame and must not allocate).
    StableSortInPlace(m_cameras.begin(), m_cameras.end(), [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return m_cameras;
}

// Animators and particle systems receive both times and can choose between them; skeletons get
// scaled time only.
void RenderPipeline::StepAnimation() {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    m_animators.ForEach([&](Animator& animator) { animator.Step(scaled, unscaled); });
    m_skeletons.ForEach([&](SkeletonAnimation& skeleton) { skeleton.Step(scaled); });
    m_particles.ForEach([&](ParticleSystem& particles) { particles.Step(scaled, unscaled); });
}

void RenderPipeline::StepTrails() {
    const float scaled = Time::DeltaTime();
    m_trails.ForEach([&](TrailRenderer& trail) { trail.Step(scaled); });
}

bool RenderPipeline::TestVisibility(Renderer& renderer, std::size_t index) {
    const Bounds2D bounds = renderer.WorldBounds();
    // Stored even when the renderer turns out invalid or unseen, because DrawCamera reads this
    // entry for its own culling.
    m_bounds[index] = bounds;
    renderer.m_testedAt = m_tests;
    if (!bounds.IsValid()) return false;
    // Layer 3 gives the bit value 8, so a camera sees it only if its mask contains 8. The layer
    // must lie in 0..31 for the shift to be defined.
    const std::uint32_t layerBit = 1u << renderer.GetSceneObject().Layer();
    for (const CullingView& view : m_views)
        if ((view.cullingMask & layerBit) && view.view.Sees(bounds)) return true;
    return false;
}

void RenderPipeline::CatchUp(Renderer& renderer) {
    // The renderer was skipped by the last test: it is tested now, against that test's cameras, and takes
    // the result without events (nobody listened, or it would have been tested).
    if (!renderer.m_registered || renderer.m_testedAt == m_tests) return;
    // The test also sets m_testedAt, so further calls return early until the next
    // UpdateVisibility.
    renderer.m_visible = TestVisibility(renderer, renderer.m_index);
}

void RenderPipeline::UpdateVisibility(bool everyRenderer) {
    // Each camera's view is worked out once for the whole test, not once per renderer.
    m_views.clear();
    for (const Camera* camera : Cameras()) m_views.push_back({camera->View(), camera->CullingMask()});
    m_visibilityChanges.clear();
    // Advancing the count makes each renderer skipped below look outdated to CatchUp.
    ++m_tests;
    m_boundsComplete = everyRenderer;
    m_lastTested = 0;
    for (std::size_t i = 0; i < m_renderers.size(); ++i) {
        Renderer& renderer = *m_renderers[i];
        if (!everyRenderer && !renderer.IsVisibilityWatched()) continue;
        ++m_lastTested;
        const bool seen = TestVisibility(renderer, i);
        // Only the change is noted here; m_visible keeps its old value until the second loop. The
        // Ref lets that loop notice a renderer destroyed by an earlier listener.
        if (seen != renderer.m_visible) m_visibilityChanges.emplace_back(Ref<Renderer>(&renderer), seen);
    }
    // Raised after the whole test, so listeners may enable, disable or destroy renderers freely; a
    // renderer disabled meanwhile is left out (disabling already made it invisible).
    for (std::size_t i = 0; i < m_visibilityChanges.size(); ++i) {
        Renderer* renderer = m_visibilityChanges[i].first.Get();
        const bool seen = m_visibilityChanges[i].second;
        if (!renderer || !renderer->m_registered || renderer->m_visible == seen) continue;
        renderer->m_visible = seen;
        if (seen)
            renderer->BecameVisible.Invoke();
        else
            renderer->BecameInvisible.Invoke();
    }
    m_visibilityChanges.clear();
}

void RenderPipeline::DrawCameras() {
    m_lastDrawCalls = 0;
    m_lastDrawn = 0;
    SDL_Renderer* device = Graphics::Renderer();
    if (!device) return;
    if (!m_boundsComplete) {
        // Drawn without a full test first: culling needs every renderer's current bounds.
        for (std::size_t i = 0; i < m_renderers.size(); ++i) m_bounds[i] = m_renderers[i]->WorldBounds();
        m_boundsComplete = true;
    }
    bool first = true;
    // Only the first camera, the one with the lowest depth, clears the target; later ones draw
    // over what is already there.
    for (Camera* camera : Cameras()) {
        DrawCamera(*camera, first);
        first = false;
    }
}

void RenderPipeline::DrawCamera(Camera& camera, bool clear) {
    SDL_Renderer* device = Graphics::Renderer();
    // The camera draws inside the play field only; the screen beyond it shows the letterbox bars.
    const PixelRect field = camera.PixelViewport();
    // The field's y counts from the bottom of the screen while SDL counts from the top. On a
    // screen 1080 high, a field at y 100 with height 900 starts at 1080 - 1000 = 80 in SDL.
    const SDL_Rect viewport{static_cast<int>(field.x), Screen::Height() - static_cast<int>(field.y + field.height), static_cast<int>(field.width),
                            static_cast<int>(field.height)};
    const bool wholeScreen = viewport.x <= 0 && viewport.y <= 0 && viewport.w >= Screen::Width() && viewport.h >= Screen::Height();
    if (clear) {
        const Color& bg = camera.BackgroundColor();
        if (wholeScreen) {
            SDL_SetRenderDrawColor(device, Color::ToByte(bg.r), Color::ToByte(bg.g), Color::ToByte(bg.b), 255);
            SDL_RenderClear(device);
        } else {
            const Color& bars = camera.LetterboxColor();
            SDL_SetRenderDrawColor(device, Color::ToByte(bars.r), Color::ToByte(bars.g), Color::ToByte(bars.b), 255);
            // SDL_RenderClear fills the entire target, so the bars' colour goes down first and the
            // field is then filled over it with the background.
            SDL_RenderClear(device);
            SDL_SetRenderDrawBlendMode(device, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(device, Color::ToByte(bg.r), Color::ToByte(bg.g), Color::ToByte(bg.b), 255);
            SDL_RenderFillRect(device, &viewport);
        }
    }
    m_drawItems.clear();
    const CameraView view = camera.View();
    for (std::size_t i = 0; i < m_renderers.size(); ++i) {
        Renderer* renderer = m_renderers[i];
        const std::uint32_t layerBit = 1u << renderer->GetSceneObject().Layer();
        if (!(camera.CullingMask() & layerBit) || !view.Sees(m_bounds[i])) continue;
        DrawItem item;
        item.layer = SortingLayer::GetLayerValueFromID(renderer->SortingLayerID());
        item.order = renderer->SortingOrder();
        item.depth = renderer->GetTransform().Position().z;
        item.sequence = renderer->m_sequence;
        // Without an active group the outer keys equal the renderer's own, so grouped and
        // ungrouped renderers compare in one list.
        item.outerLayer = item.layer;
        item.outerOrder = item.order;
        item.outerDepth = item.depth;
        item.outerSequence = item.sequence;
        // The count spares every renderer the search through its parents while no group exists.
        if (m_sortingGroups > 0) {
            if (const SortingGroup* group = renderer->GetComponentInParent<SortingGroup>(); group && group->IsActiveAndEnabled()) {
                item.outerLayer = SortingLayer::GetLayerValueFromID(group->SortingLayerID());
                item.outerOrder = group->SortingOrder();
                item.outerDepth = group->GetTransform().Position().z;
                item.outerSequence = group->Sequence();
            }
        }
        item.renderer = renderer;
        m_drawItems.push_back(item);
    }
    // Outer keys come first, so a group sorts as one unit and its members' own keys matter only
    // inside it: a member with order 100 in a group of order 5 still draws before an ungrouped
    // renderer of order 6 on the same layer. Larger z draws earlier and ends up behind. The
    // sequence settles remaining ties, which std::sort alone would leave in no fixed order.
    std::sort(m_drawItems.begin(), m_drawItems.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.outerLayer != b.outerLayer) return a.outerLayer < b.outerLayer;
        if (a.outerOrder != b.outerOrder) return a.outerOrder < b.outerOrder;
        if (a.outerDepth != b.outerDepth) return a.outerDepth > b.outerDepth;
        if (a.outerSequence != b.outerSequence) return a.outerSequence < b.outerSequence;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
    m_context.Begin(device, camera.WorldToPixelMatrix(), wholeScreen ? nullptr : &viewport);
    for (const DrawItem& item : m_drawItems) item.renderer->Draw(m_context);
    m_context.End();
    // Both totals add up over the cameras of a frame, so a renderer drawn by two cameras counts
    // twice.
    m_lastDrawCalls += m_context.DrawCalls();
    m_lastDrawn += static_cast<int>(m_drawItems.size());
}

}  // namespace Engine
