#pragma once
// Keeps the list of instances one user took from the component pool for one template, so that they can
// be handed back together.
#include <algorithm>
#include <concepts>
#include <utility>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "packages/object-manager/Runtime/ObjectPool/ObjectPool.h"

namespace Kitwork::ObjectManager {

/// Takes instances of one template from ObjectPool and tracks them until they are handed back. It is
/// itself poolable: handed back to the plain-object pool (RecycleMe), it forgets its template and hands
/// back every instance it still tracks. Instances are held as handles, so one destroyed from outside
/// reads as null in Instances() and is skipped when handing back.
template <std::derived_from<PoolableComponent> T>
class TemplatePoolListHelper : public IPoolableObject {
public:
    /// An empty helper whose instance list starts with room for `capacity` entries.
    explicit TemplatePoolListHelper(int capacity = 0) { m_instances.reserve(static_cast<std::size_t>(std::max(capacity, 0))); }

    /// The tracked instances, in the order they were taken.
    const std::vector<Engine::Ref<T>>& Instances() const { return m_instances; }
    /// Sets the template new instances are taken from.
    void RegisterTemplate(const Engine::ObjectTemplate& pTemplate) { m_template = &pTemplate; }
    /// True when a template is set and still exists.
    bool HasTemplate() const { return static_cast<bool>(m_template); }

    /// Takes an instance from the pool, tracks it and returns it; null (nothing tracked) without a
    /// template or when the pool gives none.
    T* GetNewInstance(Engine::Transform* parent = nullptr, bool worldPositionStay = false) {
        const Engine::ObjectTemplate* objectTemplate = m_template.Get();
        if (!objectTemplate) return nullptr;
        T* instance = ObjectPool::Get<T>(*objectTemplate, parent, worldPositionStay);
        if (instance) m_instances.emplace_back(instance);
        return instance;
    }
    /// Hands a tracked instance back to the pool and stops tracking it; false (and nothing done) when
    /// the instance is not tracked.
    bool RecycleInstance(T* instance) {
        if (!instance) return false;
        auto it = std::find(m_instances.begin(), m_instances.end(), Engine::Ref<T>(instance));
        if (it == m_instances.end()) return false;
        m_instances.erase(it);
        ObjectPool::Recycle(instance);
        return true;
    }
    /// Hands every tracked instance back in list order, then tracks none.
    void RecycleAllInstances() {
        // Walked on a moved-out copy: the pool's callbacks may call back into this helper.
        std::vector<Engine::Ref<T>> instances = std::move(m_instances);
        m_instances.clear();
        for (const Engine::Ref<T>& instance : instances) ObjectPool::Recycle(instance.Get());
        if (m_instances.empty()) {
            instances.clear();
            m_instances.swap(instances);  // keep the list's capacity
        }
    }
    /// Hands this helper back to the plain-object pool.
    void RecycleMe() { ObjectPool::Recycle(this); }
    /// Stops tracking every instance without handing any back.
    void Clear() { m_instances.clear(); }

    /// Nothing to do when the pool creates the helper.
    void OnCreated() override {}
    /// Nothing to do when the pool hands the helper out.
    void OnInstantiated() override {}
    /// Forgets the template and hands back every tracked instance.
    void OnBeforeRecycle() override {
        m_template.Reset();
        RecycleAllInstances();
    }
    /// Nothing to do once the helper is idle.
    void OnAfterRecycle() override {}

private:
    Engine::Ref<const Engine::ObjectTemplate> m_template;
    std::vector<Engine::Ref<T>> m_instances;
};

}  // namespace Kitwork::ObjectManager
