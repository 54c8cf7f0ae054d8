#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {
namespace {
bool ByKey(const Component* a, const Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return a->CreationSequence() < b->CreationSequence();
}
}  // namespace

World& World::Instance() {
    static World* world = new World();  // lives to the end of the process; Shutdown empties it
    return *world;
}

World::World() : m_activeScene(std::make_unique<Scene>("")), m_persistentScene(std::make_unique<Scene>("KeepAlive")) {}

void World::Register(Component& component) {
    component.m_sequence = m_nextSequence++;
    const StepEntry entry{component.m_executionOrder, component.m_sequence, &component};
    if (component.m_steps & StepUpdate) m_newUpdates.push_back(entry);
    if (component.m_steps & StepLateUpdate) m_newLateUpdates.push_back(entry);
    if (!component.m_sceneObject->ActiveInHierarchy()) return;
    if (m_batchDepth > 0) {
        m_batchPending.push_back(&component);
    } else {
        std::vector<Component*> one{&component};
        Activate(one);
    }
}

void World::RemoveFrom(std::vector<StepEntry>& list, const Component& component) {
    auto it = std::lower_bound(list.begin(), list.end(), component, [](const StepEntry& e, const Component& c) {
        return e.order != c.ExecutionOrder() ? e.order < c.ExecutionOrder() : e.sequence < c.CreationSequence();
    });
    if (it != list.end() && it->sequence == component.CreationSequence()) it->component = nullptr;
}

void World::Unregister(Component& component) {
    m_stepListsHaveHoles = m_stepListsHaveHoles || (component.m_steps & (StepUpdate | StepLateUpdate)) != 0;
    if (component.m_steps & StepUpdate) {
        RemoveFrom(m_updates, component);
        for (auto& e : m_newUpdates)
            if (e.component == &component) e.component = nullptr;
    }
    if (component.m_steps & StepLateUpdate) {
        RemoveFrom(m_lateUpdates, component);
        for (auto& e : m_newLateUpdates)
            if (e.component == &component) e.component = nullptr;
    }
    if (component.m_inStartQueue) {
        std::erase(m_startQueue, &component);
        component.m_inStartQueue = false;
    }
    std::replace(m_batchPending.begin(), m_batchPending.end(), &component, static_cast<Component*>(nullptr));
}

void World::EndBatch() {
    if (--m_batchDepth > 0) return;
    if (m_batchPending.empty()) return;
    std::vector<Component*> pending;
    pending.swap(m_batchPending);
    Activate(pending);
}

void World::Activate(std::vector<Component*>& components) {
    std::erase(components, nullptr);
    std::sort(components.begin(), components.end(), ByKey);  // keys are unique: no stable sort needed
    for (Component* component : components) {
        if (component->m_destroyPending || !component->m_sceneObject->ActiveInHierarchy()) continue;
        if (!component->m_awoken) {
            component->m_awoken = true;
            component->Awake();
        }
        RefreshLive(*component);
    }
}

void World::RefreshLive(Component& component) {
    const bool wanted = component.m_awoken && component.m_enabled && component.m_sceneObject->ActiveInHierarchy();
    if (wanted == component.m_live) return;
    component.m_live = wanted;
    if (wanted) {
        if (component.m_steps != 0 && !component.m_started && !component.m_inStartQueue) {
            component.m_inStartQueue = true;
            m_startQueue.push_back(&component);
        }
        component.OnEnable();
    } else {
        component.OnDisable();
        component.AfterDisable();
    }
}

void World::Collect(SceneObject& object, std::vector<Component*>& out) {
    for (auto& component : object.m_components) out.push_back(component.get());
    for (auto& child : object.GetTransform().m_children) Collect(*child, out);
}

std::vector<Component*>& World::AcquireScratch() {
    if (m_scratchDepth == m_scratch.size()) m_scratch.emplace_back();
    std::vector<Component*>& buffer = m_scratch[m_scratchDepth++];
    buffer.clear();
    return buffer;
}

void World::OnHierarchyActivityChanged(SceneObject& object, bool nowActive) {
    // Handlers may change activity again (nested calls), so each level takes its own reused buffer.
    std::vector<Component*>& components = AcquireScratch();
    struct Release {
        std::size_t& depth;
        ~Release() { --depth; }
    } release{m_scratchDepth};
    Collect(object, components);
    if (nowActive) {
        if (m_batchDepth > 0) {
            m_batchPending.insert(m_batchPending.end(), components.begin(), components.end());
        } else {
            Activate(components);
        }
        return;
    }
    for (Component* component : components) RefreshLive(*component);
}

void World::KeepAlive(SceneObject& object) {
    Transform& root = object.GetTransform().Root();
    if (&root != &object.GetTransform())
        Log::Warning("KeepAlive: '" + object.Name() + "' is not a root; its whole hierarchy is kept alive");
    SceneObject& rootObject = root.GetSceneObject();
    Scene* from = rootObject.m_scene;
    if (from == m_persistentScene.get()) return;
    auto it = std::find_if(from->m_roots.begin(), from->m_roots.end(), [&](const auto& p) { return p.get() == &rootObject; });
    m_persistentScene->m_roots.push_back(std::move(*it));
    from->m_roots.erase(it);
    rootObject.m_scene = m_persistentScene.get();
}

void World::MoveToActiveScene(SceneObject& object) {
    SceneObject& rootObject = object.GetTransform().Root().GetSceneObject();
    Scene* from = rootObject.m_scene;
    if (from == m_activeScene.get()) return;
    auto it = std::find_if(from->m_roots.begin(), from->m_roots.end(), [&](const auto& p) { return p.get() == &rootObject; });
    m_activeScene->m_roots.push_back(std::move(*it));
    from->m_roots.erase(it);
    rootObject.m_scene = m_activeScene.get();
}

void World::Destroy(SceneObject* object) {
    if (!object || object->m_destroyPending) return;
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

void World::DestroyNow(SceneObject& object) {
    std::vector<Component*> components;
    Collect(object, components);
    for (Component* component : components) component->m_destroyPending = true;
    for (Component* component : components)
        if (component->m_live) {
            component->m_live = false;
            component->OnDisable();
            component->AfterDisable();
        }
    for (Component* component : components)
        if (component->m_awoken) component->OnDestroy();
    for (Component* component : components) Unregister(*component);

    auto& siblings = object.GetTransform().SiblingList();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == siblings.end()) return;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    owned.reset();
}

void World::DestroyNow(Component& component) {
    if (component.m_live) {
        component.m_live = false;
        component.OnDisable();
        component.AfterDisable();
    }
    if (component.m_awoken) component.OnDestroy();
    Unregister(component);
    auto& list = component.m_sceneObject->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void World::ProcessDestroys() {
    std::vector<Ref<SceneObject>> objects;
    std::vector<Ref<Component>> components;
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        objects.swap(m_destroyObjects);
        components.swap(m_destroyComponents);
        for (auto& ref : components)
            if (Component* component = ref.Get()) DestroyNow(*component);
        for (auto& ref : objects)
            if (SceneObject* object = ref.Get()) DestroyNow(*object);
        objects.clear();
        components.clear();
    }
}

void World::MergeInto(std::vector<StepEntry>& list, std::vector<StepEntry>& added) {
    std::erase_if(list, [](const StepEntry& e) { return e.component == nullptr; });
    if (added.empty()) return;
    std::erase_if(added, [](const StepEntry& e) { return e.component == nullptr; });
    auto key = [](const StepEntry& a, const StepEntry& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    };
    std::sort(added.begin(), added.end(), key);
    const std::size_t middle = list.size();
    list.insert(list.end(), added.begin(), added.end());
    std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(middle), list.end(), key);
    added.clear();
}

void World::MergeNewSteps() {
    if (m_stepListsHaveHoles || !m_newUpdates.empty()) MergeInto(m_updates, m_newUpdates);
    if (m_stepListsHaveHoles || !m_newLateUpdates.empty()) MergeInto(m_lateUpdates, m_newLateUpdates);
    m_stepListsHaveHoles = false;
}

void World::RunStarts() {
    if (m_startQueue.empty()) return;
    m_startScratch.clear();
    std::erase_if(m_startQueue, [&](Component* c) {
        if (!c->m_live) return false;
        m_startScratch.push_back(c);
        c->m_inStartQueue = false;
        return true;
    });
    std::sort(m_startScratch.begin(), m_startScratch.end(), ByKey);
    for (std::size_t i = 0; i < m_startScratch.size(); ++i) {
        Component* component = m_startScratch[i];
        if (!component) continue;
        if (!component->m_live) {  // disabled by an earlier Start: wait for the next enable
            if (!component->m_inStartQueue) {
                component->m_inStartQueue = true;
                m_startQueue.push_back(component);
            }
            continue;
        }
        component->m_started = true;
        if (component->m_steps & StepStart) component->Start();
    }
    m_startScratch.clear();
}

void World::RunUpdates() {
    for (std::size_t i = 0; i < m_updates.size(); ++i) {
        Component* component = m_updates[i].component;
        if (component && component->m_live && component->m_started) component->Update();
    }
}

void World::RunLateUpdates() {
    for (std::size_t i = 0; i < m_lateUpdates.size(); ++i) {
        Component* component = m_lateUpdates[i].component;
        if (component && component->m_live && component->m_started) component->LateUpdate();
    }
}

void World::ReplaceActiveScene(std::string name) {
    ProcessDestroys();
    while (m_activeScene->RootCount() > 0) DestroyNow(m_activeScene->GetRoot(m_activeScene->RootCount() - 1));
    ProcessDestroys();
    m_activeScene = std::make_unique<Scene>(std::move(name));
}

void World::Shutdown() {
    ProcessDestroys();
    for (Scene* scene : {m_activeScene.get(), m_persistentScene.get()})
        while (scene->RootCount() > 0) DestroyNow(scene->GetRoot(scene->RootCount() - 1));
    ProcessDestroys();
    m_activeScene = std::make_unique<Scene>("");
    m_updates.clear();
    m_newUpdates.clear();
    m_lateUpdates.clear();
    m_newLateUpdates.clear();
    m_startQueue.clear();
    m_batchPending.clear();
}

}  // namespace Engine
