#pragma once
// The running world: the active and the persistent scene, the component step lists, the instantiation
// batches and the deferred destroys.
//
// Lifecycle order, the rules game code relies on:
// - Components added while a batch is open (a scene being built, a template being instantiated) are
//   created first; when the outermost batch closes, their Awake and OnEnable run component by
//   component, ordered by (execution order, creation sequence). Outside a batch they run at once.
// - A component on an inactive object gets Awake when the object first becomes active in the hierarchy.
// - Start runs in the frame's update phase, before Update, for components that are enabled and active;
//   a component enabled later gets its Start in the next update phase.
// - Update and LateUpdate run in (execution order, creation sequence) order, only for types that
//   override them, and only while the component is enabled and active and has had Start. A component
//   added during a frame joins the lists at the next frame.
// - Destroy is deferred to the end of the frame: then OnDisable (if enabled and active) and OnDestroy
//   (if Awake ran) run for the whole subtree, and the objects are deleted; handles read null after.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace Engine {

class SceneObject;

class World {
public:
    /// The process-wide world.
    static World& Instance();

    /// The scene new root objects go to.
    Scene& ActiveScene() { return *m_activeScene; }
    /// The scene of objects kept alive across scene loads.
    Scene& PersistentScene() { return *m_persistentScene; }
    /// Moves the object's hierarchy root into the persistent scene.
    void KeepAlive(SceneObject& object);
    /// Moves the object's hierarchy root back into the active scene (the counterpart of KeepAlive).
    void MoveToActiveScene(SceneObject& object);
    /// Destroys every object of the active scene now (handlers run) and starts an empty scene `name`.
    void ReplaceActiveScene(std::string name);

    /// Opens an instantiation batch; see the lifecycle rules above.
    void BeginBatch() { ++m_batchDepth; }
    /// Closes a batch; the outermost one runs the pending creation and enable handlers.
    void EndBatch();
    /// RAII form of BeginBatch/EndBatch.
    struct Batch {
        Batch() { World::Instance().BeginBatch(); }
        ~Batch() { World::Instance().EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    /// Asks for the object and its subtree to be destroyed at the end of the frame.
    void Destroy(SceneObject* object);
    /// Asks for one component to be destroyed at the end of the frame (a transform cannot be).
    void Destroy(Component* component);
    /// Runs the pending destroys, and those their handlers ask for.
    void ProcessDestroys();

    /// Adds the components created last frame to the step lists.
    void MergeNewSteps();
    /// Runs Start for the components waiting for it that are enabled and active.
    void RunStarts();
    /// Runs Update for every live, started component that overrides it.
    void RunUpdates();
    /// Runs LateUpdate likewise.
    void RunLateUpdates();
    /// Number of components in the Update list (diagnostics and tests).
    std::size_t UpdateListSize() const { return m_updates.size() + m_newUpdates.size(); }

    /// Destroys every object of both scenes with their handlers and empties the queues.
    void Shutdown();

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    struct StepEntry {
        std::int32_t order;
        std::uint64_t sequence;
        Component* component;
    };
    World();
    void Register(Component& component);
    void Unregister(Component& component);
    void Activate(std::vector<Component*>& components);
    std::vector<Component*>& AcquireScratch();
    void RefreshLive(Component& component);
    void OnHierarchyActivityChanged(SceneObject& object, bool nowActive);
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    static void Collect(SceneObject& object, std::vector<Component*>& out);
    static void MergeInto(std::vector<StepEntry>& list, std::vector<StepEntry>& added);
    static void RemoveFrom(std::vector<StepEntry>& list, const Component& component);

    std::unique_ptr<Scene> m_activeScene;
    std::unique_ptr<Scene> m_persistentScene;
    std::uint64_t m_nextSequence = 1;
    int m_batchDepth = 0;
    std::vector<Component*> m_batchPending;
    std::vector<StepEntry> m_updates, m_newUpdates, m_lateUpdates, m_newLateUpdates;
    bool m_stepListsHaveHoles = false;  // destroyed entries are nulled and swept at the next merge
    std::vector<Component*> m_startQueue;
    std::vector<Component*> m_startScratch;
    std::deque<std::vector<Component*>> m_scratch;  // one reused buffer per nesting level (deque: stable references)
    std::size_t m_scratchDepth = 0;
    std::vector<Ref<SceneObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
};

/// Destroys the object at the end of the frame.
inline void Destroy(SceneObject* object) { World::Instance().Destroy(object); }
/// Destroys the component at the end of the frame.
inline void Destroy(Component* component) { World::Instance().Destroy(component); }

}  // namespace Engine
