#include "packages/object-manager/Runtime/ObjectPool/ObjectPool.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace Kitwork::ObjectManager {

struct ObjectPool::State {
    Engine::Ref<Engine::SceneObject> m_poolObject;
    Engine::Ref<Engine::Transform> m_poolContainer;
    std::unordered_map<std::type_index, PoolableObjectCollection> m_classPool;
    std::unordered_map<std::int64_t, PoolableComponentCollection> m_componentPool;
    std::uint64_t m_handOuts = 0;
    // Components to hand back at the end of the frame, and the buffer they are handed back from.
    std::vector<Engine::Ref<PoolableComponent>> m_endOfFrame;
    std::vector<Engine::Ref<PoolableComponent>> m_endOfFrameRunning;
    int m_endOfFrameSystem = 0;
};

namespace {
/// Makes the persistent "ObjectPool" root that idle components wait under.
template <typename S>
void MakeRoot(S& state) {
    Engine::SceneObject* root = Engine::SceneObject::Create("ObjectPool");
    Engine::SceneLoader::KeepAlive(*root);
    state.m_poolObject = root;
    state.m_poolContainer = &root->GetTransform();
}
}  // namespace

ObjectPool::State& ObjectPool::GetState() {
    // Made with its root on first use and never destroyed, like the engine's process-wide state.
    static State* state = nullptr;
    if (!state) {
        state = new State();
        MakeRoot(*state);
    }
    return *state;
}

Engine::Transform& ObjectPool::PoolContainer() {
    State& state = GetState();
    // The root lives for the process; only a world shutdown (tests, exit) destroys it, and then the
    // next hand-back makes a new one.
    if (!state.m_poolContainer) MakeRoot(state);
    return *state.m_poolContainer;
}

Engine::SceneObject& ObjectPool::PoolObject() { return PoolContainer().GetSceneObject(); }

ObjectPool::PoolableObjectCollection& ObjectPool::ClassCollection(std::type_index type) {
    return GetState().m_classPool[type];
}

ObjectPool::PoolableComponentCollection& ObjectPool::ComponentCollection(std::int64_t templateId) {
    PoolableComponentCollection& collection = GetState().m_componentPool[templateId];
    collection.templateId = templateId;
    return collection;
}

std::size_t ObjectPool::ClassCount(std::type_index type, bool inUse) {
    auto& pool = GetState().m_classPool;
    auto it = pool.find(type);
    if (it == pool.end()) return 0;
    return inUse ? it->second.inUse.size() : it->second.pool.size();
}

std::size_t ObjectPool::ComponentCount(std::int64_t templateId, bool inUse) {
    auto& pool = GetState().m_componentPool;
    auto it = pool.find(templateId);
    if (it == pool.end()) return 0;
    return inUse ? it->second.inUse.Count() : it->second.pool.size();
}

// ---- the in-use list of a component collection ----

namespace {
const Engine::Ref<PoolableComponent> kHole;
// Holes are closed once they reach this many and outnumber the entries.
constexpr std::size_t kMinHolesToCompact = 16;
}  // namespace

bool ObjectPool::InUseList::Holds(const PoolableComponent& component) const {
    const std::size_t slot = component.m_inUseSlot;
    return slot < slots.size() && slots[slot] == Engine::Ref<PoolableComponent>(const_cast<PoolableComponent*>(&component));
}

void ObjectPool::InUseList::Add(PoolableComponent& component) {
    if (walks == 0 && holes >= kMinHolesToCompact && holes * 2 > slots.size()) {
        std::size_t write = 0;
        for (std::size_t read = 0; read < slots.size(); ++read) {
            if (slots[read] == kHole) continue;
            if (write != read) slots[write] = slots[read];
            if (PoolableComponent* kept = slots[write].Get()) kept->m_inUseSlot = write;
            ++write;
        }
        slots.resize(write);
        holes = 0;
    }
    component.m_inUseSlot = slots.size();
    slots.emplace_back(&component);
}

void ObjectPool::InUseList::Remove(const PoolableComponent& component) {
    const std::size_t slot = component.m_inUseSlot;
    if (slot + 1 == slots.size() && walks == 0) {
        slots.pop_back();
        while (!slots.empty() && slots.back() == kHole) {
            slots.pop_back();
            --holes;
        }
        return;
    }
    slots[slot] = kHole;
    ++holes;
}

void ObjectPool::InUseList::Clear() {
    slots.clear();
    holes = 0;
}

// ---- plain objects ----

std::shared_ptr<IPoolableObject> ObjectPool::GetObject(std::type_index type, Factory create) {
    auto& classPool = GetState().m_classPool;
    std::shared_ptr<IPoolableObject> object;
    auto it = classPool.find(type);
    if (it != classPool.end() && !it->second.pool.empty()) {
        object = std::move(it->second.pool.back());
        it->second.pool.pop_back();
    } else {
        if (it == classPool.end()) classPool.emplace(type, PoolableObjectCollection{});
        object = create();
        object->OnCreated();
    }
    // Looked up again: a callback may have changed the map.
    ClassCollection(type).inUse.push_back(object);
    object->OnInstantiated();
    return object;
}

void ObjectPool::Recycle(IPoolableObject* poolableObject) {
    if (!poolableObject) return;
    const std::type_index type(typeid(*poolableObject));
    auto& classPool = GetState().m_classPool;
    auto it = classPool.find(type);
    if (it == classPool.end()) return;
    auto& inUse = it->second.inUse;
    // Search from the back: the most recent hand-outs are the likeliest to come back first.
    auto entry = std::find_if(inUse.rbegin(), inUse.rend(), [&](const auto& p) { return p.get() == poolableObject; });
    if (entry == inUse.rend()) return;
    std::shared_ptr<IPoolableObject> object = std::move(*entry);
    inUse.erase(std::next(entry).base());

    object->OnBeforeRecycle();
    ClassCollection(type).pool.push_back(object);
    object->OnAfterRecycle();
}

void ObjectPool::RecycleClasses() {
    auto& classPool = GetState().m_classPool;
    std::vector<std::type_index> types;
    types.reserve(classPool.size());
    for (const auto& [type, collection] : classPool) types.push_back(type);
    for (const std::type_index& type : types) {
        // Last entry to first; each recycle removes its entry, and callbacks may change the list.
        std::size_t index = static_cast<std::size_t>(-1);
        for (;;) {
            auto it = classPool.find(type);
            if (it == classPool.end()) break;
            index = std::min(index, it->second.inUse.size());
            if (index == 0) break;
            --index;
            std::shared_ptr<IPoolableObject> object = it->second.inUse[index];
            Recycle(object.get());
        }
    }
}

void ObjectPool::PurgeClasses() {
    // Moved out first: dropping the last reference runs destructors, which may use the pool.
    auto dropped = std::move(GetState().m_classPool);
    GetState().m_classPool.clear();
    for (auto& [type, collection] : dropped) {
        collection.inUse.clear();
        collection.pool.clear();
    }
    dropped.clear();
}

// ---- components ----

PoolableComponent* ObjectPool::GetComponentInstance(const Engine::ObjectTemplate& objectTemplate, Engine::Transform* parent,
                                                    bool worldPositionStay, FindFn find, IsFn is, NameFn name) {
    const std::int64_t key = objectTemplate.GetInstanceID();
    auto& componentPool = GetState().m_componentPool;
    PoolableComponent* instance = nullptr;

    auto it = componentPool.find(key);
    if (it != componentPool.end()) {
        auto& idle = it->second.pool;
        // Idle instances live as long as the pool's root; one that was destroyed anyway (the root went
        // with a world shutdown), or that is to be destroyed at the end of this frame, cannot be handed
        // out and is dropped.
        while (!idle.empty() && (!idle.back() || idle.back()->IsDestroyPending())) idle.pop_back();
        if (!idle.empty()) {
            PoolableComponent* top = idle.back().Get();
            if (!is(*top)) {
                Engine::Log::Error("ObjectPool: instances of template '" + objectTemplate.Name() + "' are not " + name());
                return nullptr;
            }
            idle.pop_back();
            instance = top;
            instance->templateId = key;
            Engine::Transform& transform = instance->GetTransform();
            transform.SetParent(parent, worldPositionStay);
            // Un-parented from the persistent root, it is a root of the persistent scene: hand it to the
            // active scene so that it dies with its scene like any in-use instance.
            if (!parent) Engine::World::Instance().MoveToActiveScene(instance->GetSceneObject());
        }
    } else {
        componentPool.emplace(key, PoolableComponentCollection{key, {}, {}});
    }

    if (!instance) {
        Engine::SceneObject& root = Engine::Instantiate(objectTemplate, parent, worldPositionStay);
        instance = find(root);
        if (!instance) {
            Engine::Log::Error("ObjectPool: template '" + objectTemplate.Name() + "' has no " + name() + " on its root");
            Engine::Destroy(&root);
            return nullptr;
        }
        instance->templateId = key;
        instance->OnCreated();
    }

    // Looked up again: the creation handlers and OnCreated may have changed the map.
    ComponentCollection(key).inUse.Add(*instance);
    instance->m_handOut = ++GetState().m_handOuts;
    instance->m_recycleAtEndOfFrame = false;
    instance->GetSceneObject().SetActive(true);
    instance->isInPool = false;
    instance->OnInstantiated();
    return instance;
}

void ObjectPool::Recycle(PoolableComponent* poolableObject) {
    if (!poolableObject) return;
    const std::int64_t key = poolableObject->templateId;
    auto& componentPool = GetState().m_componentPool;
    auto it = componentPool.find(key);
    if (it == componentPool.end()) return;
    auto& inUse = it->second.inUse;
    if (!inUse.Holds(*poolableObject)) return;
    inUse.Remove(*poolableObject);
    poolableObject->m_recycleAtEndOfFrame = false;
    const Engine::Ref<PoolableComponent> handle(poolableObject);

    poolableObject->OnBeforeRecycle();
    poolableObject->GetTransform().SetParent(&PoolContainer(), false);
    poolableObject->GetSceneObject().SetActive(false);
    // Looked up again: OnBeforeRecycle and the disable handlers may have changed the map.
    if (!poolableObject->isInPool) ComponentCollection(key).pool.push_back(handle);
    poolableObject->isInPool = true;
    poolableObject->OnAfterRecycle();
}

void ObjectPool::RecycleAtEndOfFrame(PoolableComponent* poolableObject) {
    if (!poolableObject || poolableObject->isInPool || poolableObject->m_recycleAtEndOfFrame) return;
    State& state = GetState();
    if (!state.m_endOfFrameSystem)
        state.m_endOfFrameSystem = Engine::Frame::AddSystem(Engine::FramePhase::EndOfFrame, RecycleWaitingForTheEndOfTheFrame, -1000);
    poolableObject->m_recycleAtEndOfFrame = true;
    state.m_endOfFrame.emplace_back(poolableObject);
}

void ObjectPool::RecycleWaitingForTheEndOfTheFrame() {
    State& state = GetState();
    if (state.m_endOfFrame.empty()) return;
    // Swapped into kept storage: what the callbacks ask for meanwhile waits for the next frame.
    auto& running = state.m_endOfFrameRunning;
    running.swap(state.m_endOfFrame);
    std::sort(running.begin(), running.end(), [](const Engine::Ref<PoolableComponent>& a, const Engine::Ref<PoolableComponent>& b) {
        const PoolableComponent* x = a.Get();
        const PoolableComponent* y = b.Get();
        return (x ? x->m_handOut : 0) < (y ? y->m_handOut : 0);
    });
    for (const auto& handle : running) {
        PoolableComponent* component = handle.Get();
        // Handed back meanwhile (and perhaps out again) or destroyed: nothing left to do.
        if (!component || !component->m_recycleAtEndOfFrame) continue;
        component->m_recycleAtEndOfFrame = false;
        Recycle(component);
    }
    running.clear();
}

void ObjectPool::Purge(PoolableComponent* poolableObject) {
    if (!poolableObject) return;
    auto& componentPool = GetState().m_componentPool;
    auto it = componentPool.find(poolableObject->templateId);
    if (it == componentPool.end()) return;
    const Engine::Ref<PoolableComponent> handle(poolableObject);
    // Erasing keeps the others in place: the idle stack keeps its order, the in-use list too.
    if (poolableObject->isInPool) {
        auto& idle = it->second.pool;
        auto entry = std::find(idle.rbegin(), idle.rend(), handle);
        if (entry != idle.rend()) idle.erase(std::next(entry).base());
    } else if (it->second.inUse.Holds(*poolableObject)) {
        it->second.inUse.Remove(*poolableObject);
    }
    Engine::Destroy(&poolableObject->GetSceneObject());
}

void ObjectPool::RecycleCollection(std::int64_t templateId) {
    auto& componentPool = GetState().m_componentPool;
    // Last entry to first. A destroyed entry is not recycled and stays; the walk moves past it, and
    // past holes. The slots stay where they are until the walk ends.
    auto it = componentPool.find(templateId);
    if (it == componentPool.end()) return;
    ++it->second.inUse.walks;
    std::size_t index = it->second.inUse.slots.size();
    for (;;) {
        it = componentPool.find(templateId);
        if (it == componentPool.end()) return;  // purged by a callback: nothing left to walk
        index = std::min(index, it->second.inUse.slots.size());
        if (index == 0) break;
        --index;
        Recycle(it->second.inUse.slots[index].Get());
    }
    InUseList& inUse = it->second.inUse;
    if (inUse.walks > 0) --inUse.walks;  // a callback may have purged and remade the collection
    while (inUse.walks == 0 && !inUse.slots.empty() && inUse.slots.back() == kHole) {
        inUse.slots.pop_back();
        --inUse.holes;
    }
}

void ObjectPool::PurgeCollection(std::int64_t templateId) {
    auto& componentPool = GetState().m_componentPool;
    auto it = componentPool.find(templateId);
    if (it == componentPool.end()) return;
    PoolableComponentCollection& collection = it->second;
    for (const auto& handle : collection.inUse.slots)
        if (PoolableComponent* component = handle.Get()) Engine::Destroy(&component->GetSceneObject());
    collection.inUse.Clear();
    while (!collection.pool.empty()) {
        if (PoolableComponent* component = collection.pool.back().Get()) Engine::Destroy(&component->GetSceneObject());
        collection.pool.pop_back();
    }
    componentPool.erase(it);
}

void ObjectPool::RecycleComponents() {
    auto& componentPool = GetState().m_componentPool;
    std::vector<std::int64_t> keys;
    keys.reserve(componentPool.size());
    for (const auto& [key, collection] : componentPool) keys.push_back(key);
    for (std::int64_t key : keys) RecycleCollection(key);
}

void ObjectPool::PurgeComponents() {
    auto& componentPool = GetState().m_componentPool;
    std::vector<std::int64_t> keys;
    keys.reserve(componentPool.size());
    for (const auto& [key, collection] : componentPool) keys.push_back(key);
    for (std::int64_t key : keys) PurgeCollection(key);
    componentPool.clear();
    GetState().m_endOfFrame.clear();
}

void ObjectPool::RecycleAll() {
    RecycleClasses();
    RecycleComponents();
}

void ObjectPool::Clear() {
    PurgeClasses();
    PurgeComponents();
}

}  // namespace Kitwork::ObjectManager
