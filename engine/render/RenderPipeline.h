#pragma once
// The world's rendering as part of the frame. The pipeline keeps the live renderers, cameras and
// animated components and adds its systems to the frame the first time it is used:
//   update phase (after every Update):   animation controllers, skeletal animations, particle systems
//   after-frame phase (after LateUpdate): trails take their new points
//   render phase:                        visibility (every frame, headless too: every renderer on a
//                                        drawn frame, the watched ones on others; see Renderer.h),
//                                        then, when the frame is drawn, every camera by depth
// Lists are walked by index and tolerate changes from callbacks: an entry removed while walking is
// skipped, one added runs from the next walk.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"

namespace Engine {

class Renderer;
class Camera;

/// An unordered list of live components of one kind that tolerates removal while it is walked.
template <typename T>
class LiveList {
public:
    /// Adds an item (once).
    void Add(T* item) {
        for (T* existing : m_items)
            if (existing == item) return;
        m_items.push_back(item);
    }
    /// Removes an item; while walking, its slot is emptied and swept afterwards.
    void Remove(T* item) {
        for (auto& existing : m_items)
            if (existing == item) {
                existing = nullptr;
                m_holes = true;
            }
        if (m_walking == 0) Sweep();
    }
    /// Calls `f` for each item present when the walk starts and still present when reached.
    template <typename F>
    void ForEach(F&& f) {
        ++m_walking;
        const std::size_t count = m_items.size();
        for (std::size_t i = 0; i < count; ++i)
            if (T* item = m_items[i]) f(*item);
        if (--m_walking == 0) Sweep();
    }
    /// Number of entries.
    std::size_t Size() const { return m_items.size(); }

private:
    void Sweep() {
        if (!m_holes) return;
        std::erase(m_items, nullptr);
        m_holes = false;
    }
    std::vector<T*> m_items;
    int m_walking = 0;
    bool m_holes = false;
};

class Animator;
class SkeletonAnimation;
class ParticleSystem;
class TrailRenderer;

class RenderPipeline {
public:
    /// The process-wide pipeline; adds its frame systems on first use.
    static RenderPipeline& Instance();
    /// A new creation number for sorting ties.
    static std::uint64_t NextSequence();

    /// Adds a live renderer (its OnEnable does).
    void Register(Renderer& renderer);
    /// Removes a renderer (its OnDisable and destructor do).
    void Unregister(Renderer& renderer);
    /// Adds an enabled camera.
    void Register(Camera& camera);
    /// Removes a camera.
    void Unregister(Camera& camera);
    /// Enabled cameras by ascending depth, ties by enabling order.
    const std::vector<Camera*>& Cameras();
    /// Live renderers, in no particular order.
    const std::vector<Renderer*>& Renderers() const { return m_renderers; }

    /// Counts sorting groups, so that renderers look for one only when some exist.
    void AddSortingGroup() { ++m_sortingGroups; }
    /// See AddSortingGroup.
    void RemoveSortingGroup() { --m_sortingGroups; }

    /// Animation controllers stepped each frame.
    LiveList<Animator>& Animators() { return m_animators; }
    /// Skeletal animations stepped each frame.
    LiveList<SkeletonAnimation>& Skeletons() { return m_skeletons; }
    /// Particle systems stepped each frame.
    LiveList<ParticleSystem>& ParticleSystems() { return m_particles; }
    /// Trails that take points each frame.
    LiveList<TrailRenderer>& Trails() { return m_trails; }

    /// Tests every renderer against the cameras and raises the visibility events of the changes.
    void UpdateVisibility() { UpdateVisibility(true); }
    /// Renderers tested by the last visibility test (all on drawn frames, the watched ones otherwise).
    int LastTestedRenderers() const { return m_lastTested; }
    /// Draws every camera's view into the device (the render phase does this on drawn frames).
    void DrawCameras();
    /// SDL_RenderGeometry calls of the last DrawCameras.
    int LastDrawCalls() const { return m_lastDrawCalls; }
    /// Renderers drawn by the last DrawCameras.
    int LastDrawnRenderers() const { return m_lastDrawn; }

private:
    RenderPipeline();
    struct DrawItem {
        int outerLayer, outerOrder;
        float outerDepth;
        std::uint64_t outerSequence;
        int layer, order;
        float depth;
        std::uint64_t sequence;
        Renderer* renderer;
    };
    struct CullingView {
        CameraView view;
        std::uint32_t cullingMask;
    };
    friend class Renderer;
    void UpdateVisibility(bool everyRenderer);
    bool TestVisibility(Renderer& renderer, std::size_t index);
    void CatchUp(Renderer& renderer);
    void StepAnimation();
    void StepTrails();
    void DrawCamera(Camera& camera, bool clear);

    std::vector<Renderer*> m_renderers;
    std::vector<Bounds2D> m_bounds;  // world bounds of each renderer from its last visibility test
    std::uint64_t m_tests = 0;       // visibility tests so far
    bool m_boundsComplete = true;    // the last test worked out every renderer's bounds
    int m_lastTested = 0;
    std::vector<Camera*> m_cameras;
    std::vector<CullingView> m_views;  // the cameras' views for the current visibility test
    bool m_camerasDirty = false;
    int m_sortingGroups = 0;
    LiveList<Animator> m_animators;
    LiveList<SkeletonAnimation> m_skeletons;
    LiveList<ParticleSystem> m_particles;
    LiveList<TrailRenderer> m_trails;
    std::vector<std::pair<Ref<Renderer>, bool>> m_visibilityChanges;
    std::vector<DrawItem> m_drawItems;
    DrawContext m_context;
    int m_lastDrawCalls = 0;
    int m_lastDrawn = 0;
};

}  // namespace Engine
