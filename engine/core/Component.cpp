#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() {
    // Its step-list entries are handles that now read null; the next merge sweeps them out.
    if (m_steps & (StepUpdate | StepLateUpdate)) World::Instance().m_stepListsHaveHoles = true;
}

Transform& Component::GetTransform() const { return m_sceneObject->GetTransform(); }

const std::string& Component::Name() const { return m_sceneObject->Name(); }

bool Component::IsDestroyPending() const { return m_destroyPending || m_sceneObject->IsDestroyPending(); }

bool Component::CanBeLive() const {
    return m_awoken && m_enabled && !m_destroying && m_sceneObject->IsLiveInHierarchy();
}

void Component::SetEnabledInternal(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    World::Instance().RefreshLive(*this);
}

}  // namespace Engine
