#include "engine/core/World.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Precondition.h"
#include "engine/core/SceneObject.h"

namespace Engine {
namespace {
/// Counts the handlers on the stack, so that the world knows its lists are in use.
class HandlerScope {
public:
    explicit HandlerScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~HandlerScope() { --m_depth; }
    // A copy would lower the depth a second time for a single raise.
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    int& m_depth;
};
}  // namespace

World& World::Instance() {
    static World* world = new World();  // lives to the end of the process; Shutdown empties it
    return *world;
}

World::World() : m_activeScene(std::make_unique<Scene>("")), m_persistentScene(std::make_unique<Scene>("KeepAlive")) {}

World::StepEntry World::EntryOf(Component& component) {
    // The key is copied into the entry so that lists can be sorted even when some of their
    // components are already gone.
    return StepEntry{component.m_executionOrder, component.m_sequence, Ref<Component>(&component)};
}

bool World::ByKey(const StepEntry& a, const StepEntry& b) {
    // Lower execution order runs first and registration order breaks ties: (0, 7) comes before
    // (10, 3), which comes before (10, 5).
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
}

void World::Register(Component& component) {
    component.m_sequence = m_nextSequence++;
    const StepEntry entry = EntryOf(component);
    // Steps wait in the "new" lists until MergeNewSteps, so a component created inside an Update
    // does not change the list being walked.
    if (component.m_steps & StepUpdate) m_newUpdates.push_back(entry);
    if (component.m_steps & StepLateUpdate) m_newLateUpdates.push_back(entry);
    // On an inactive object, or one being destroyed, creation waits (for ever in the second case).
    if (!component.m_sceneObject->IsLiveInHierarchy()) return;
    if (m_batchDepth > 0) {
        m_batchPending.push_back(entry);
    } else {
        // A list of one sends a single component through the same checks as a batch.
        EntryList& one = AcquireScratch();
        one.push_back(entry);
        Activate(one);
        ReleaseScratch();
    }
}

void World::EndBatch() {
    // Batches nest, and only the outermost end activates, so that all components gathered are
    // sorted together.
    if (--m_batchDepth > 0) return;
    if (m_batchPending.empty()) return;
    EntryList& pending = AcquireScratch();
    // The swap leaves m_batchPending empty before handlers run, so a batch opened by a handler
    // collects its own entries and does not touch the list being activated.
    pending.swap(m_batchPending);
    Activate(pending);
    pending.clear();
    ReleaseScratch();
}

void World::Activate(EntryList& components) {
    std::sort(components.begin(), components.end(), ByKey);  // keys are unique: no stable sort needed
    HandlerScope scope(m_handlerDepth);
    for (const StepEntry& entry : components) {
        Component* component = entry.component.Get();
        if (!component) continue;  // deleted by an earlier handler
        // Checked for each entry at its turn, because an earlier Awake or OnEnable may have
        // destroyed this component or deactivated its object.
        if (component->m_destroyPending || component->m_destroying) continue;
        if (!component->m_sceneObject->IsLiveInHierarchy()) continue;
        if (!component->m_awoken) {
            // Set before the call, so that if Awake itself causes another activation of this
            // component, Awake is not run again.
            component->m_awoken = true;
            ++m_awokenCount;
            component->Awake();
        }
        RefreshLive(*component);
    }
}

// Brings m_live in line with what CanBeLive says now. Calling it without a change does nothing, so
// callers can pass whole hierarchies without sorting out who is affected.
void World::RefreshLive(Component& component) {
    const bool wanted = component.CanBeLive();
    if (wanted == component.m_live) return;
    HandlerScope scope(m_handlerDepth);
    // Written before the handler runs, so a nested call compares against the new state and does
    // not repeat the same handler.
    component.m_live = wanted;
    if (wanted) {
        // Any step is enough to queue, not just StepStart: RunUpdates and RunLateUpdates skip
        // components whose m_started is false, and only RunStarts sets it.
        if (component.m_steps != 0 && !component.m_started && !component.m_inStartQueue) {
            component.m_inStartQueue = true;
            m_startQueue.push_back(EntryOf(component));
        }
        component.OnEnable();
    } else {
        component.OnDisable();
        component.AfterDisable();
    }
}

void World::Collect(SceneObject& object, EntryList& out) {
    for (auto& component : object.m_components) out.push_back(EntryOf(*component));
    for (SceneObject& child : object.GetTransform().m_children) Collect(child, out);
}

World::EntryList& World::AcquireScratch() {
    // Buffers are used as a stack. With one in use, a nested call gets index 1, which is created
    // the first time that depth is reached and reused afterwards.
    if (m_scratchDepth == m_scratch.size()) m_scratch.emplace_back();
    EntryList& buffer = m_scratch[m_scratchDepth++];
    buffer.clear();
    return buffer;
}

void World::OnHierarchyActivityChanged(SceneObject& object, bool nowLive) {
    // Handlers may change activity again (nested calls), so each level takes its own reused buffer.
    EntryList& components = AcquireScratch();
    // Gives the buffer back on every way out, including the early return for activation.
    struct Release {
        World& world;
        ~Release() { world.ReleaseScratch(); }
    } release{*this};
    Collect(object, components);
    if (nowLive) {
        // Only activation waits for the end of a batch. Deactivation below runs at once, and
        // Activate later skips entries whose object is no longer live.
        if (m_batchDepth > 0) {
            m_batchPending.insert(m_batchPending.end(), components.begin(), components.end());
        } else {
            Activate(components);
        }
        return;
    }
    HandlerScope scope(m_handlerDepth);
    for (const StepEntry& entry : components)
        if (Component* component = entry.component.Get()) RefreshLive(*component);
}

void World::KeepAlive(SceneObject& object) {
    Transform& root = object.GetTransform().Root();
    if (&root != &object.GetTransform())
        Log::Warning("KeepAlive: '" + object.Name() + "' is not a root; its whole hierarchy is kept alive");
    SceneObject& rootObject = root.GetSceneObject();
    Scene* from = rootObject.m_scene;
    if (from == m_persistentScene.get()) return;
    m_persistentScene->m_roots.Append(from->m_roots.Take(rootObject));
    rootObject.m_scene = m_persistentScene.get();
}

void World::MoveToActiveScene(SceneObject& object) {
    SceneObject& rootObject = object.GetTransform().Root().GetSceneObject();
    Scene* from = rootObject.m_scene;
    if (from == m_activeScene.get()) return;
    m_activeScene->m_roots.Append(from->m_roots.Take(rootObject));
    rootObject.m_scene = m_activeScene.get();
}

void World::Destroy(SceneObject* object) {
    if (!object || object->m_destroyPending) return;
    // Nothing is deleted yet, so the object stays usable for the rest of the current handler. The
    // flag also makes a second request for it do nothing.
    object->m_destroyPending = true;
    m_destroyObjects.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->m_destroyPending) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroy: a transform cannot be destroyed; destroy its scene object instead");
        return;
    }
    component->m_destroyPending = true;
    m_destroyComponents.emplace_back(component);
}

void World::DestroyObjects(std::vector<Ref<SceneObject>>& objects) {
    ++m_destroyDepth;
    // Every doomed hierarchy counts as inactive from here on (see the rules in World.h).
    for (const Ref<SceneObject>& ref : objects) {
        SceneObject* object = ref.Get();
        // An object may have been deleted since it was requested, or be listed twice; the second
        // entry finds m_dying set.
        if (!object || object->m_dying) continue;
        object->m_dying = true;
        object->m_destroyPending = true;
        const Transform* parent = object->GetTransform().Parent();
        if (parent)
            object->RefreshHierarchyState(parent->GetSceneObject().m_activeInHierarchy, parent->GetSceneObject().m_inDyingHierarchy);
        else
            object->RefreshHierarchyState(true, false);
    }
    // Runs only after all objects are marked, so a handler of the first already sees the last one
    // as dying.
    for (const Ref<SceneObject>& ref : objects)
        if (SceneObject* object = ref.Get()) RunDestroyHandlers(*object);
    DeleteDestroyed(objects);
    --m_destroyDepth;
}

void World::RunDestroyHandlers(SceneObject& object) {
    HandlerScope scope(m_handlerDepth);
    // Handlers may delete the object itself. The reference then reads as null, and the loop ends
    // without touching it again.
    Ref<SceneObject> self(&object);
    EntryList& components = AcquireScratch();
    struct Release {
        World& world;
        ~Release() { world.ReleaseScratch(); }
    } release{*this};

    // OnDisable for what is live, depth first. What handlers move in later is disabled as it arrives.
    Collect(object, components);
    for (const StepEntry& entry : components)
        if (Component* component = entry.component.Get()) RefreshLive(*component);

    // OnDestroy for every awoken component still in the hierarchy, again and again while handlers move
    // awoken components in; what they move out is left alone.
    for (int round = 0; self; ++round) {
        components.clear();
        Collect(object, components);
        // If A's OnDestroy moves in C, round 0 handles A, round 1 collects and handles C, and
        // round 2 finds nothing new and stops.
        bool ran = false;
        for (const StepEntry& entry : components) {
            Component* component = entry.component.Get();
            if (!component || !component->m_awoken || component->m_destroyHandled) continue;
            if (!component->m_sceneObject->m_inDyingHierarchy) continue;  // moved out by a handler
            // Set before the call, so neither a later round nor a nested destroy runs OnDestroy
            // for it again.
            component->m_destroyHandled = true;
            ran = true;
            component->OnDestroy();
        }
        if (!ran || !self) break;
        if (round + 1 == kMaxDestroyRounds) {
            Log::Error("Destroy: the handlers of '" + object.Name() + "' keep adding live components; the rest is deleted without OnDestroy");
            break;
        }
    }
}

void World::DeleteDestroyed(std::vector<Ref<SceneObject>>& objects) {
    // Only the topmost doomed objects are taken out of their sibling lists: each owns the rest of its
    // subtree. Each list is swept once, so deleting many siblings is linear.
    m_sweptLists.clear();
    for (const Ref<SceneObject>& ref : objects) {
        SceneObject* object = ref.Get();
        if (!object || !object->m_dying) continue;
        const Transform* parent = object->GetTransform().Parent();
        if (parent && parent->GetSceneObject().m_inDyingHierarchy) continue;
        m_sweptLists.push_back(&object->GetTransform().SiblingList());
    }
    std::sort(m_sweptLists.begin(), m_sweptLists.end());
    m_sweptLists.erase(std::unique(m_sweptLists.begin(), m_sweptLists.end()), m_sweptLists.end());
    for (ChildList* siblings : m_sweptLists) siblings->ExtractIf([](const SceneObject& o) { return o.m_dying; }, m_doomed);
    m_sweptLists.clear();
    // Deleted last, once every list is consistent again: destructors may look at the world.
    m_doomed.clear();
}

void World::DestroyNow(Component& component) {
    // Set before any handler runs, because Activate skips components that carry it; one on its way
    // out is not awoken.
    component.m_destroying = true;
    {
        HandlerScope scope(m_handlerDepth);
        RefreshLive(component);
        if (component.m_awoken && !component.m_destroyHandled) {
            component.m_destroyHandled = true;
            component.OnDestroy();
        }
    }
    // Looked up after the handlers, which may have added or removed components and so invalidated
    // an earlier iterator.
    auto& list = component.m_sceneObject->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    // This deletes the component, so the reference passed in must not be used afterwards.
    if (it != list.end()) list.erase(it);
}

void World::ProcessDestroys() {
    if (m_destroyDepth > 0) return;  // a running pass takes what is asked for meanwhile
    ++m_destroyDepth;
    // Another pass runs as long as handlers ask for more. If destroying A requests B, B is handled
    // before this call returns.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        // Swapped with reused buffers: requests made by handlers go to the emptied ones.
        m_destroyingObjects.swap(m_destroyObjects);
        m_destroyingComponents.swap(m_destroyComponents);
        // Single components go before objects. One that sits on a doomed object gets its OnDestroy
        // here and is gone when that object's components are collected.
        for (const Ref<Component>& ref : m_destroyingComponents)
            if (Component* component = ref.Get()) DestroyNow(*component);
        DestroyObjects(m_destroyingObjects);
        m_destroyingObjects.clear();
        m_destroyingComponents.clear();
    }
    --m_destroyDepth;
}

void World::MergeInto(EntryList& list, EntryList& added) {
    // Entries of deleted components read as null and are dropped; the order of the others stays as
    // it was.
    std::erase_if(list, [](const StepEntry& e) { return !e.component; });
    if (added.empty()) return;
    std::erase_if(added, [](const StepEntry& e) { return !e.component; });
    // Only the newcomers need sorting, as the list is kept sorted by the same key. Orders 0 and 5
    // merged with 3 give 0, 3, 5.
    std::sort(added.begin(), added.end(), ByKey);
    // Merged into kept storage and swapped in (std::inplace_merge takes a buffer on every call): once
    // the lists have grown to the scene's size, components joining the frame allocate nothing. Ties
    // keep the listed entries first, as before.
    m_mergeScratch.clear();
    m_mergeScratch.reserve(list.size() + added.size());
    std::merge(list.begin(), list.end(), added.begin(), added.end(), std::back_inserter(m_mergeScratch), ByKey);
    // The old storage becomes the scratch buffer of the next merge.
    list.swap(m_mergeScratch);
    added.clear();
}

void World::MergeNewSteps() {
    ++m_updatePhase;
    if (m_stepListsHaveHoles || !m_newUpdates.empty()) MergeInto(m_updates, m_newUpdates);
    if (m_stepListsHaveHoles || !m_newLateUpdates.empty()) MergeInto(m_lateUpdates, m_newLateUpdates);
    m_stepListsHaveHoles = false;
}

void World::RunStarts() {
    if (m_startQueue.empty()) return;
    m_startScratch.clear();
    // Deleted components leave the queue, live ones move to the scratch list, and disabled ones
    // stay queued until a later call finds them live.
    std::erase_if(m_startQueue, [&](const StepEntry& entry) {
        Component* c = entry.component.Get();
        if (!c) return true;
        if (!c->m_live) return false;
        m_startScratch.push_back(entry);
        c->m_inStartQueue = false;
        return true;
    });
    std::sort(m_startScratch.begin(), m_startScratch.end(), ByKey);
    // Components queued by a Start handler go to m_startQueue, not to the list walked here, so
    // they wait for the next call.
    HandlerScope scope(m_handlerDepth);
    for (std::size_t i = 0; i < m_startScratch.size(); ++i) {
        Component* component = m_startScratch[i].component.Get();
        if (!component) continue;
        if (!component->m_live) {  // disabled by an earlier Start: wait for the next enable
            if (!component->m_inStartQueue) {
                component->m_inStartQueue = true;
                m_startQueue.push_back(m_startScratch[i]);
            }
            continue;
        }
        // Set for components without StepStart as well, because it is what lets their Update and
        // LateUpdate run.
        component->m_started = true;
        if (component->m_steps & StepStart) component->Start();
    }
    m_startScratch.clear();
}

void World::RunUpdates() {
    for (std::size_t i = 0; i < m_updates.size(); ++i) {
        Component* component = m_updates[i].component.Get();
        // Tested right before each call, so a component disabled or deleted by an earlier Update
        // in this frame is skipped.
        if (component && component->m_live && component->m_started) component->Update();
    }
}

void World::RunLateUpdates() {
    for (std::size_t i = 0; i < m_lateUpdates.size(); ++i) {
        Component* component = m_lateUpdates[i].component.Get();
        if (component && component->m_live && component->m_started) component->LateUpdate();
    }
}

void World::UnloadScene(Scene& scene) {
    // Rounds, because handlers may create new roots in the scene while it unloads.
    for (int round = 0; scene.RootCount() > 0; ++round) {
        if (round == kMaxDestroyRounds) {
            Log::Error("Scene '" + scene.Name() + "': handlers keep creating objects while it unloads; the rest is deleted without handlers");
            break;
        }
        m_unloading.clear();
        m_unloading.reserve(static_cast<std::size_t>(scene.m_roots.Count()));
        for (SceneObject& root : scene.m_roots) m_unloading.emplace_back(&root);
        DestroyObjects(m_unloading);
        m_unloading.clear();
    }
}

void World::ReplaceActiveScene(std::string name) {
    // Unloading deletes objects and empties lists that a running handler or destroy pass may still
    // be walking.
    if (m_handlerDepth > 0 || m_destroyDepth > 0) {
        Log::Error("ReplaceActiveScene('" + name + "') from a lifecycle handler is refused; load scenes through SceneLoader");
        return;
    }
    // Requests made earlier are settled while the old scene is whole. The second call takes those
    // made by handlers during the unload, which UnloadScene itself leaves queued.
    ProcessDestroys();
    UnloadScene(*m_activeScene);
    ProcessDestroys();
    // Swapped last, so objects that handlers create during the unload do not end up in the new
    // scene.
    m_activeScene = std::make_unique<Scene>(std::move(name));
}

void World::Shutdown() {
    // Under a running frame the scenes would be destroyed beneath the steps that walk them.
    ENGINE_PRECONDITION(!Frame::IsRunning());
    ProcessDestroys();
    UnloadScene(*m_activeScene);
    UnloadScene(*m_persistentScene);
    ProcessDestroys();
    m_activeScene = std::make_unique<Scene>("");
    m_persistentScene = std::make_unique<Scene>("KeepAlive");
    m_updates.clear();
    m_newUpdates.clear();
    m_lateUpdates.clear();
    m_newLateUpdates.clear();
    m_startQueue.clear();
    m_batchPending.clear();
    m_stepListsHaveHoles = false;
}

}  // namespace Engine
