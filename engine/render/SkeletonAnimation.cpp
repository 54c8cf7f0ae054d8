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
    renderer->SetMesh(m_mesh);
    m_renderer = renderer;
    if (!m_startAnimation.empty()) m_state.SetAnimation(0, m_startAnimation, m_startLoop);
    Rebuild();
}

void SkeletonAnimation::OnEnable() { RenderPipeline::Instance().Skeletons().Add(this); }

void SkeletonAnimation::OnDisable() { RenderPipeline::Instance().Skeletons().Remove(this); }

void SkeletonAnimation::Step(float deltaTime) {
    m_state.Update(deltaTime * m_timeScale);
    Rebuild();
}

void SkeletonAnimation::Rebuild() {
    m_state.Apply(m_skeleton);
    m_skeleton.UpdateWorldTransform();
    m_mesh->Clear();
    m_skeleton.BuildMesh(*m_mesh);
}

}  // namespace Engine
