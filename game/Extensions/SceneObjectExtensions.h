#pragma once
// Scene-object helpers of the in-house library: activation through a component, layers of a
// hierarchy, and component look-ups that report whether they found anything.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Emberly::Extensions {

class SceneObjectExtensions {
public:
    /// Activates the component's scene object.
    static void ActivateSceneObject(Engine::Component& component) { component.GetSceneObject().SetActive(true); }
    /// Deactivates the component's scene object.
    static void DeactivateSceneObject(Engine::Component& component) { component.GetSceneObject().SetActive(false); }

    /// Sets `layer` on every descendant of `sceneObject`, depth first; the object itself keeps its layer.
    static void SetLayerRecursively(Engine::SceneObject& sceneObject, int layer);

    /// The first T on the object or its active descendants, depth first; true if found.
    template <typename T>
    static bool TryGetComponentInChildren(const Engine::SceneObject& sceneObject, T*& component) {
        component = sceneObject.GetComponentInChildren<T>(false);
        return component != nullptr;
    }
    /// The first T on the component's object or its active descendants; true if found.
    template <typename T>
    static bool TryGetComponentInChildren(const Engine::Component& owner, T*& component) {
        return TryGetComponentInChildren(owner.GetSceneObject(), component);
    }
    /// The first T on the object or its ancestors; true if found.
    template <typename T>
    static bool TryGetComponentInParent(const Engine::SceneObject& sceneObject, T*& component) {
        component = sceneObject.GetComponentInParent<T>();
        return component != nullptr;
    }
    /// The first T on the component's object or its ancestors; true if found.
    template <typename T>
    static bool TryGetComponentInParent(const Engine::Component& owner, T*& component) {
        return TryGetComponentInParent(owner.GetSceneObject(), component);
    }
    /// TryGetComponentInChildren, and when that finds nothing TryGetComponentInParent.
    template <typename T>
    static bool TryGetComponentEverywhere(const Engine::SceneObject& sceneObject, T*& component) {
        return TryGetComponentInChildren(sceneObject, component) || TryGetComponentInParent(sceneObject, component);
    }
    /// TryGetComponentEverywhere from the component's object.
    template <typename T>
    static bool TryGetComponentEverywhere(const Engine::Component& owner, T*& component) {
        return TryGetComponentEverywhere(owner.GetSceneObject(), component);
    }
};

}  // namespace Emberly::Extensions
