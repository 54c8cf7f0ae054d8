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
//   a component enabled later gets its Start in the next update phase, and never has an Update before
//   its Start.
// - Update and LateUpdate run in (execution order, creation sequence) order, only for types that
//   override them, and only while the component is enabled and active and has had Start. A component
//   added during a frame joins the lists at the next frame.
// - Destroy is deferred to the end of the frame: then OnDisable (for every live component of the
//   subtree, in depth-first order) and then OnDestroy (for each one whose Awake ran) run for the whole
//   subtree, and the objects are deleted; handles read null after.
//
// Changes made by handlers to a hierarchy that is being destroyed (from the moment its end-of-frame
// destroy starts until it is deleted):
// - The hierarchy counts as inactive. Components and children added to it, and templates instantiated
//   under it, get no Awake or OnEnable there, and are deleted with it (no OnDestroy, as Awake never
//   ran). A live object moved under it gets OnDisable at once and OnDestroy before the deletion.
//   Nothing added is left registered when the memory goes: every list the world keeps holds handles.
// - An object moved out of it before the deletion (an effect handed back to its pool in OnDestroy) is
//   not destroyed and carries no destroy mark: it is live again wherever it now is (OnEnable runs if it
//   is active there) and no longer reads as destroy-pending. (A component whose OnDestroy had already
//   run when it was moved out never gets it a second time.)
// - An object on which Destroy itself was called stays doomed wherever a handler moves it.
// - Unloading a scene also destroys the objects that handlers create in it while it unloads.
// - A scene load asked for while handlers run outside a frame waits until they are done (SceneLoader).
//
// Costs: unloading a scene and destroying objects are linear in the objects destroyed; a frame that
// destroys objects reuses its buffers and allocates nothing once they have grown.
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
    /// Objects that handlers create in the scene while it unloads are destroyed too.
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
    /// Runs the pending destroys, and those their handlers ask for. Called from a handler of a running
    /// destroy pass it does nothing: the running pass takes the new requests.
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
    /// True while lifecycle handlers run (a batch closing, a destroy pass, an enable or disable) or a
    /// batch is open: the world's lists are in use and must not be torn down.
    bool IsDispatching() const { return m_batchDepth > 0 || m_handlerDepth > 0; }
    /// Components woken (Awake called) since the program started: with ObjectTable::CreatedCount, tells
    /// tests whether a stretch of frames brought anything new into play.
    std::int64_t AwokenCount() const { return m_awokenCount; }
    /// Update phases begun so far (MergeNewSteps starts one each frame). A component that records it
    /// when enabled can tell whether the walk now running began before that: a new component never
    /// gets an Update in the walk during which it was made, while one enabled again may, if its place
    /// in the list comes after the code that enabled it.
    std::uint64_t UpdatePhase() const { return m_updatePhase; }

    /// Destroys every object of both scenes with their handlers and empties the queues. Not during a
    /// frame (a checked precondition: the call is refused).
    void Shutdown();

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    /// A component in a list: its ordering key and a handle, so that an entry whose component was
    /// deleted by any path reads null instead of dangling.
    struct StepEntry {
        std::int32_t order;
        std::uint64_t sequence;
        Ref<Component> component;
    };
    using EntryList = std::vector<StepEntry>;
    /// Most rounds of handlers one destroy runs before it deletes what is left without them.
    static constexpr int kMaxDestroyRounds = 64;

    World();
    void Register(Component& component);
    void Activate(EntryList& components);
    EntryList& AcquireScratch();
    void ReleaseScratch() { --m_scratchDepth; }
    void RefreshLive(Component& component);
    void OnHierarchyActivityChanged(SceneObject& object, bool nowLive);
    void DestroyObjects(std::vector<Ref<SceneObject>>& objects);
    void RunDestroyHandlers(SceneObject& object);
    void DeleteDestroyed(std::vector<Ref<SceneObject>>& objects);
    void DestroyNow(Component& component);
    void UnloadScene(Scene& scene);
    static StepEntry EntryOf(Component& component);
    static bool ByKey(const StepEntry& a, const StepEntry& b);
    static void Collect(SceneObject& object, EntryList& out);
    void MergeInto(EntryList& list, EntryList& added);

    std::unique_ptr<Scene> m_activeScene;
    std::unique_ptr<Scene> m_persistentScene;
    std::uint64_t m_nextSequence = 1;
    int m_batchDepth = 0;
    int m_handlerDepth = 0;
    int m_destroyDepth = 0;
    std::int64_t m_awokenCount = 0;
    std::uint64_t m_updatePhase = 0;
    EntryList m_batchPending;
    EntryList m_updates, m_newUpdates, m_lateUpdates, m_newLateUpdates;
    bool m_stepListsHaveHoles = false;  // deleted entries read null and are swept at the next merge
    EntryList m_startQueue;
    EntryList m_startScratch;
    EntryList m_mergeScratch;  // MergeInto's output, swapped with the list it merged into
    std::deque<EntryList> m_scratch;  // one reused buffer per nesting level (deque: stable references)
    std::size_t m_scratchDepth = 0;
    std::vector<Ref<SceneObject>> m_destroyObjects, m_destroyingObjects, m_unloading;
    std::vector<Ref<Component>> m_destroyComponents, m_destroyingComponents;
    std::vector<ChildList*> m_sweptLists;
    std::vector<std::unique_ptr<SceneObject>> m_doomed;
};

/// Destroys the object at the end of the frame.
inline void Destroy(SceneObject* object) { World::Instance().Destroy(object); }
/// Destroys the component at the end of the frame.
inline void Destroy(Component* component) { World::Instance().Destroy(component); }

}  // namespace Engine
