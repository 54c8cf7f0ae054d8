/*
 * Builds scene objects, links each into a parent's child list or the active scene's roots, and
 * keeps their cached active and dying flags in step with the hierarchy. Components, the transform
 * included, pass through Attach, which stamps them and registers them with World. SetActive
 * refreshes the flags down the subtree, then tells World if this object's live state flipped.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

SceneObject::SceneObject(std::string name) : m_name(std::move(name)) {
    auto transform = std::unique_ptr<Transform>(new Transform());
    m_transform = transform.get();
    Attach(std::move(transform), 0, 0);
}

SceneObject::~SceneObject() {
    // Children go first, then the components (the transform, which owned the children, last).
    m_transform->m_children.Clear();
    while (!m_components.empty()) m_components.pop_back();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    // Taken before the move below empties the owning pointer.
    SceneObject* object = owned.get();
    if (parent) {
        object->m_transform->m_parent = parent;
        parent->m_children.Append(std::move(owned));
        object->m_activeInHierarchy = parent->GetSceneObject().ActiveInHierarchy();
        object->m_inDyingHierarchy = parent->GetSceneObject().m_inDyingHierarchy;
    } else {
        Scene& scene = World::Instance().ActiveScene();
        object->m_scene = &scene;
        scene.m_roots.Append(std::move(owned));
    }
    return object;
}

Scene* SceneObject::GetScene() const {
    const Transform& root = const_cast<Transform&>(*m_transform).Root();
    return root.GetSceneObject().m_scene;
}

bool SceneObject::IsDestroyPending() const {
    for (const Transform* t = m_transform; t; t = t->Parent())
        if (t->GetSceneObject().m_destroyPending) return true;
    return false;
}

void SceneObject::SetLayer(int layer) {
    // For example, 40 becomes 31; asking for 40 on layer 31 then changes nothing and is not
    // counted.
    const int clamped = std::clamp(layer, 0, 31);
    if (clamped == m_layer) return;
    m_layer = clamped;
    ++s_layerChanges;
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    const Transform* parent = m_transform->Parent();
    // Reads the cached flags, so it must come before the refresh even though m_activeSelf has
    // already changed.
    const bool wasLive = IsLiveInHierarchy();
    if (parent)
        RefreshHierarchyState(parent->GetSceneObject().m_activeInHierarchy, parent->GetSceneObject().m_inDyingHierarchy);
    else
        RefreshHierarchyState(true, false);
    // Switching on a child of an inactive parent leaves it not live before and after, so World is
    // not told.
    if (wasLive != IsLiveInHierarchy()) World::Instance().OnHierarchyActivityChanged(*this, IsLiveInHierarchy());
}

void SceneObject::RefreshHierarchyState(bool parentActive, bool parentDying) {
    m_activeInHierarchy = parentActive && m_activeSelf;
    m_inDyingHierarchy = parentDying || m_dying;
    // Children take the values just computed here, so parents must be updated first.
    for (SceneObject& child : m_transform->m_children) child.RefreshHierarchyState(m_activeInHierarchy, m_inDyingHierarchy);
}

void SceneObject::Attach(std::unique_ptr<Component> component, std::int32_t executionOrder, std::uint8_t steps) {
    Component& added = *component;
    added.m_sceneObject = this;
    added.m_executionOrder = executionOrder;
    added.m_steps = steps;
    m_components.push_back(std::move(component));
    // Comes last, so World receives a component whose owner, order and steps are set.
    World::Instance().Register(added);
}

}  // namespace Engine
