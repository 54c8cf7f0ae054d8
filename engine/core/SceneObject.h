#pragma once
// A scene object: a name, an active flag, a layer, a transform and components. It is owned by its
// scene (roots) or by its parent's transform; everyone else holds it through Ref<SceneObject>.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    /// Makes an active object in the active scene, or under `parent` (keeping local values zero).
    static SceneObject* Create(std::string name, Transform* parent = nullptr);

    /// The object's name.
    const std::string& Name() const { return m_name; }
    /// Renames the object.
    void SetName(std::string name) { m_name = std::move(name); }
    /// The object's own active flag.
    bool ActiveSelf() const { return m_activeSelf; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Sets the active flag; components under it get their enable or disable handlers.
    void SetActive(bool active);
    /// Physics and rendering layer (0..31).
    int Layer() const { return m_layer; }
    /// Sets the layer (clamped to 0..31).
    void SetLayer(int layer);
    /// Times any object's layer was changed since start: lets per-step readers skip the layer check.
    static std::uint64_t LayerChangeCount() { return s_layerChanges; }
    /// The object's transform.
    Transform& GetTransform() const { return *m_transform; }
    /// The scene the object belongs to (its root's).
    Scene* GetScene() const;
    /// True once Destroy was asked for the object or an ancestor.
    bool IsDestroyPending() const;

    /// Adds a component of type T built from `args`. On an active object its Awake and OnEnable run
    /// at once (or at the end of the current instantiation batch).
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must be a component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), ExecutionOrderOf<T>(), StepsOf<T>());
        return raw;
    }
    /// The first component of type T, or null.
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : m_components)
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        return nullptr;
    }
    /// Appends every component of type T to `out`.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : m_components)
            if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
    }
    /// The first T on this object or its descendants, depth first; inactive objects are skipped
    /// unless `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (int i = 0; i < m_transform->ChildCount(); ++i)
            if (T* found = m_transform->GetChild(i).GetSceneObject().GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    /// Appends every T on this object and its descendants, depth first.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        GetComponents<T>(out);
        for (int i = 0; i < m_transform->ChildCount(); ++i)
            m_transform->GetChild(i).GetSceneObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    /// The first T on this object or its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* object = this; object;) {
            if (T* own = object->GetComponent<T>()) return own;
            Transform* parent = object->m_transform->Parent();
            object = parent ? &parent->GetSceneObject() : nullptr;
        }
        return nullptr;
    }
    /// Every component, the transform first.
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class ChildList;
    explicit SceneObject(std::string name);
    void Attach(std::unique_ptr<Component> component, std::int32_t executionOrder, std::uint8_t steps);
    /// Recomputes the active and dying flags of this object and its subtree from the parent's.
    void RefreshHierarchyState(bool parentActive, bool parentDying);
    /// Active in the hierarchy and not part of a hierarchy being destroyed: its components may be live.
    bool IsLiveInHierarchy() const { return m_activeInHierarchy && !m_inDyingHierarchy; }

    std::string m_name;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyPending = false;
    bool m_dying = false;             // this object's destroy is running
    bool m_inDyingHierarchy = false;  // it or an ancestor is dying
    int m_layer = 0;
    static inline std::uint64_t s_layerChanges = 0;
    Scene* m_scene = nullptr;  // set on roots; children ask their root
    std::uint32_t m_listSlot = 0;  // place in the parent's child list or the scene's root list
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <typename T>
T* Component::GetComponent() const {
    return m_sceneObject->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_sceneObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return m_sceneObject->GetComponentInParent<T>();
}

}  // namespace Engine
