#pragma once
// Plays skeletal animation on its object: owns a posed Skeleton and its AnimationState, steps them each
// frame after Update on scaled time times its own TimeScale, and writes the posed art into the
// MeshRenderer on the same object (added when missing), so sorting and colour overrides apply as to
// any mesh.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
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

    /// Advances, poses and rebuilds the mesh (the pipeline calls it each frame).
    void Step(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Rebuild();
    Skeleton m_skeleton;
    AnimationState m_state;
    std::string m_startAnimation;
    bool m_startLoop;
    float m_timeScale = 1.0f;
    std::shared_ptr<Mesh> m_mesh;
    Ref<MeshRenderer> m_renderer;
};

}  // namespace Engine
