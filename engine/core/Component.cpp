#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_sceneObject->GetTransform(); }

const std::string& Component::Name() const { return m_sceneObject->Name(); }

bool Component::IsDestroyPending() const { return m_destroyPending || m_sceneObject->IsDestroyPending(); }

void Component::SetEnabledInternal(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    World::Instance().RefreshLive(*this);
}

}  // namespace Engine
