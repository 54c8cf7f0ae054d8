#pragma once
// Plays skeletal animation on its object: owns a posed Skeleton and its AnimationState, steps and poses
// them each frame after Update on scaled time times its own TimeScale, and gives the posed art to the
// MeshRenderer on the same object (added when missing), so sorting and colour overrides apply as to
// any mesh.
//
// The mesh is built only when it is needed: the step poses the bones and marks the mesh stale, and the
// renderer asks for a build when a camera draws it or someone reads its mesh. Visibility needs bounds
// every frame, drawn or not; they come from the pose (Skeleton::Bounds: each shown slot's art
// rectangle under its posed bone), which holds the mesh that a build would make, so culling stays right
// without building it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds2D.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimationState.h"

namespace Engine {

class MeshRenderer;

class SkeletonAnimation : public Behaviour {
public:
    /// Plays skeletons of `data`, starting with `animationName` on track 0 if given.
    explicit SkeletonAnimation(std::shared_ptr<SkeletonData> data, std::string animationName = {}, bool loop = true);
    ~SkeletonAnimation() override;

    /// The posed skeleton.
    Skeleton& GetSkeleton() { return m_skeleton; }
    /// The tracks.
    AnimationState& GetAnimationState() { return m_state; }
    /// The skeleton data.
    const std::shared_ptr<SkeletonData>& Data() const { return m_skeleton.Data(); }
    /// Speed factor of this object's animation (default 1; 0 stands still).
    float TimeScale() const { return m_timeScale; }
    /// Sets the speed factor.
    void SetTimeScale(float scale) { m_timeScale = scale; }
    /// The renderer the posed art goes to (null before Awake).
    MeshRenderer* Renderer() const;

    /// Advances the tracks and poses the skeleton (the pipeline calls it each frame); the mesh waits for
    /// the next UpdateMesh.
    void Step(float deltaTime);
    /// Builds the mesh from the current pose if a step posed the skeleton since the last build.
    void UpdateMesh();
    /// The rectangle around the posed art in the object's local space (see Skeleton::Bounds).
    const Bounds2D& PoseBounds();
    /// How many times the mesh has been built (for tests and profiling).
    std::uint64_t MeshBuilds() const { return m_meshBuilds; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Pose();
    Skeleton m_skeleton;
    AnimationState m_state;
    std::string m_startAnimation;
    bool m_startLoop;
    float m_timeScale = 1.0f;
    std::shared_ptr<Mesh> m_mesh;
    Ref<MeshRenderer> m_renderer;
    bool m_meshStale = true;
    bool m_boundsStale = true;
    Bounds2D m_bounds = Bounds2D::Empty();
    std::uint64_t m_meshBuilds = 0;
};

}  // namespace Engine
