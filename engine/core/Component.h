#pragma once
// Components: the pieces of behaviour attached to scene objects. The engine calls their lifecycle
// handlers in a fixed, documented order (see World.h):
//   Awake      once, the first time the object is active in the hierarchy;
//   OnEnable   on every change to "enabled and active in hierarchy" (after Awake the first time);
//   Start      once, before the component's first per-frame step;
//   Update     each frame, for enabled components of active objects (only types that override it);
//   LateUpdate after every Update and the frame's continuations (only types that override it);
//   OnDisable  on every change away from "enabled and active in hierarchy";
//   OnDestroy  once, when the deferred destroy runs at the end of the frame (only if Awake ran).
// World.h gives the exact rules, including what happens to things added to a hierarchy that is being
// destroyed.
// The handlers are public so the engine can tell at compile time which ones a type overrides; only the
// engine calls them.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

class SceneObject;
class Transform;

/// The per-frame steps a component type takes part in, found at compile time when it is added.
enum ComponentStep : std::uint8_t { StepStart = 1, StepUpdate = 2, StepLateUpdate = 4 };

class Component : public Object {
public:
    ~Component() override;

    /// The scene object this component is attached to.
    SceneObject& GetSceneObject() const { return *m_sceneObject; }
    /// The transform of that object.
    Transform& GetTransform() const;
    /// The object's name.
    const std::string& Name() const;

    /// The component's own enabled flag (components that cannot be disabled are always enabled).
    bool IsEnabled() const { return m_enabled; }
    /// Enabled and its object active in the hierarchy: the state in which OnEnable has run.
    bool IsActiveAndEnabled() const { return m_live; }
    /// Ordering key of the component's type: lower runs first; default 0.
    std::int32_t ExecutionOrder() const { return m_executionOrder; }
    /// The order in which components were created; ties of ExecutionOrder are broken by it.
    std::uint64_t CreationSequence() const { return m_sequence; }
    /// True once Destroy was asked for this component or its object.
    bool IsDestroyPending() const;

    /// The first component of type T on the same object, or null.
    template <typename T>
    T* GetComponent() const;
    /// The first T on the object or its active descendants, depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// The first T on the object or its ancestors.
    template <typename T>
    T* GetComponentInParent() const;

    /// Creation handler.
    virtual void Awake() {}
    /// Enable handler.
    virtual void OnEnable() {}
    /// Runs once before the first per-frame step.
    virtual void Start() {}
    /// Per-frame step.
    virtual void Update() {}
    /// After-frame step.
    virtual void LateUpdate() {}
    /// Disable handler.
    virtual void OnDisable() {}
    /// Destroy handler.
    virtual void OnDestroy() {}

protected:
    Component() = default;
    /// Changes the enabled flag and runs OnEnable/OnDisable when the live state changes.
    void SetEnabledInternal(bool enabled);
    /// True when the component is live or about to be: Awake ran, it is enabled, its object is active
    /// in the hierarchy and neither is being destroyed (true inside Awake and OnEnable, false inside
    /// OnDisable and OnDestroy).
    bool CanBeLive() const;
    /// True once the component is on a scene object (false inside its constructor).
    bool IsAttached() const { return m_sceneObject != nullptr; }
    /// Hook for behaviours: runs right after OnDisable (routines stop there).
    virtual void AfterDisable() {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* m_sceneObject = nullptr;
    std::int32_t m_executionOrder = 0;
    std::uint64_t m_sequence = 0;
    std::uint8_t m_steps = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_live = false;  // OnEnable ran and OnDisable has not since
    bool m_started = false;
    bool m_inStartQueue = false;
    bool m_destroyPending = false;  // Destroy was asked for this component itself
    bool m_destroying = false;      // its own destroy is running
    bool m_destroyHandled = false;  // OnDestroy ran
};

/// Execution order of a component type: `static constexpr int kExecutionOrder = -1;` in the class.
template <typename T>
constexpr std::int32_t ExecutionOrderOf() {
    if constexpr (requires { T::kExecutionOrder; })
        return T::kExecutionOrder;
    else
        return 0;
}

/// Which per-frame steps T overrides: its member pointer type names a class other than Component.
template <typename T>
constexpr std::uint8_t StepsOf() {
    using Hook = void (Component::*)();
    std::uint8_t steps = 0;
    if constexpr (!std::is_same_v<decltype(&T::Start), Hook>) steps |= StepStart;
    if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) steps |= StepUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) steps |= StepLateUpdate;
    return steps;
}

}  // namespace Engine
