/*
 * Drives one skeleton and feeds its art to a MeshRenderer. While enabled it is listed with the
 * pipeline's skeletons; each Step advances the tracks and poses the bones, marking mesh and bounds
 * stale. UpdateMesh and PoseBounds then do their work on demand, at most once per pose.
 */
#include "engine/render/SkeletonAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"

namespace Engine {

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<SkeletonData> data, std::string animationName, bool loop)
    : m_skeleton(data), m_state(data), m_startAnimation(std::move(animationName)), m_startLoop(loop), m_mesh(std::make_shared<Mesh>()) {}

SkeletonAnimation::~SkeletonAnimation() { RenderPipeline::Instance().Skeletons().Remove(this); }

MeshRenderer* SkeletonAnimation::Renderer() const { return m_renderer.Get(); }

void SkeletonAnimation::Awake() {
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = GetSceneObject().AddComponent<MeshRenderer>();
    // The renderer shares this mesh object, so UpdateMesh refills it in place and never has to set
    // it again.
    renderer->SetMesh(m_mesh);
    renderer->m_skeleton = this;
    m_renderer = renderer;
    // Set before Pose, so the first pose already includes the starting animation.
    if (!m_startAnimation.empty()) m_state.SetAnimation(0, m_startAnimation, m_startLoop);
    Pose();
}

void SkeletonAnimation::OnEnable() { RenderPipeline::Instance().Skeletons().Add(this); }

void SkeletonAnimation::OnDisable() { RenderPipeline::Instance().Skeletons().Remove(this); }

void SkeletonAnimation::OnDestroy() {
    // A renderer that outlives its skeleton keeps drawing the last pose.
    if (MeshRenderer* renderer = m_renderer.Get(); renderer && !renderer->IsDestroyPending()) UpdateMesh();
}

void SkeletonAnimation::Step(float deltaTime) {
    m_state.Update(deltaTime * m_timeScale);
    Pose();
}

void SkeletonAnimation::Pose() {
    // Apply writes local poses and UpdateWorldTransform makes matrices of them. Swapped, the mesh
    // and bounds would lag one pose behind.
    m_state.Apply(m_skeleton);
    m_skeleton.UpdateWorldTransform();
    m_meshStale = true;
    m_boundsStale = true;
}

void SkeletonAnimation::UpdateMesh() {
    if (!m_meshStale) return;
    m_meshStale = false;
    m_mesh->Clear();  // keeps its capacity: no allocation once the mesh has grown
    m_skeleton.BuildMesh(*m_mesh);
    ++m_meshBuilds;
}

const Bounds2D& SkeletonAnimation::PoseBounds() {
    // Has its own flag, so reading the bounds leaves a pending mesh build pending.
    if (m_boundsStale) {
        m_boundsStale = false;
        m_bounds = m_skeleton.Bounds();
    }
    return m_bounds;
}

}  // namespace Engine
