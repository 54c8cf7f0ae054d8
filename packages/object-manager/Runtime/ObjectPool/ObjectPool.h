#pragma once
// The object pool: short-lived objects kept for reuse instead of being created and destroyed.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "packages/object-manager/Runtime/InstanceLocator/Type.h"
#include "packages/object-manager/Runtime/ObjectPool/IPoolableObject.h"
#include "packages/object-manager/Runtime/ObjectPool/PoolableComponent.h"

namespace Kitwork::ObjectManager {

/// A plain (non-component) poolable type the pool can make with its parameterless constructor.
template <typename T>
concept PoolableClass = std::derived_from<T, IPoolableObject> && std::default_initializable<T> &&
                        !std::derived_from<T, Engine::Component>;

/// Static pool of two kinds of objects:
/// - plain objects implementing IPoolableObject, pooled per exact type. The pool shares ownership of
///   every object it made (std::shared_ptr): the caller's copy keeps an object alive after a purge
///   drops the pool's one, as a collected language would.
/// - PoolableComponent instances, pooled per object template (the template's instance id is the key).
///   Get<T>(objectTemplate, ...) hands out the T component on the root of an instance of the template;
///   a template's instances are pooled as that component. Idle instances wait inactive under the
///   persistent scene object "ObjectPool", so they survive scene loads.
///
/// Idle objects are reused last in, first out; there is no capacity limit and nothing shrinks except by
/// a purge. Every operation fails silently: null arguments, objects of a type or template without a
/// collection and objects that were not handed out are ignored. A destroyed component reads as null
/// through its Engine::Ref, so pass `ref.Get()`; an in-use instance destroyed from outside stays listed
/// until a purge, which skips it. Main thread only.
class ObjectPool {
public:
    ObjectPool() = delete;

    /// Hands out an idle T (last returned first) or a new one, which gets OnCreated; then OnInstantiated.
    template <PoolableClass T>
    static std::shared_ptr<T> Get() {
        std::shared_ptr<IPoolableObject> object =
            GetObject(std::type_index(typeid(T)), +[]() -> std::shared_ptr<IPoolableObject> { return std::make_shared<T>(); });
        // The collection of T only ever holds objects made as exactly T.
        if constexpr (requires(IPoolableObject* p) { static_cast<T*>(p); })
            return std::static_pointer_cast<T>(object);
        else
            return std::dynamic_pointer_cast<T>(object);
    }
    /// Hands a plain object back: OnBeforeRecycle, stored as idle, OnAfterRecycle. Ignored for null and
    /// for objects the pool did not hand out (or that came back already).
    static void Recycle(IPoolableObject* poolableObject);

    /// Hands out an active instance of `objectTemplate` parented to `parent` (null: a root of the active
    /// scene), keeping the world placement when `worldPositionStay`; returns the T on its root. A new
    /// instance gets OnCreated, every hand-out OnInstantiated. Null (with an error logged) when the
    /// template's root carries no T, or when its pooled instances are not T.
    template <std::derived_from<PoolableComponent> T>
    static T* Get(const Engine::ObjectTemplate& objectTemplate, Engine::Transform* parent = nullptr,
                  bool worldPositionStay = false) {
        PoolableComponent* instance = GetComponentInstance(
            objectTemplate, parent, worldPositionStay, ComponentType<T>::Find, ComponentType<T>::Is, ComponentType<T>::Name);
        return instance ? dynamic_cast<T*>(instance) : nullptr;
    }
    /// Hands a component back: OnBeforeRecycle, parked inactive under the pool's root, OnAfterRecycle.
    static void Recycle(PoolableComponent* poolableObject);
    /// Hands a component back as Recycle does, but at the end of the frame (after its deferred
    /// destroys), where a Destroy asked for now would take the object away; the components handed
    /// back this way in one frame go in the order they were handed out, as objects made for the
    /// frame would be destroyed in the order they were made. So a pooled object leaves the world as
    /// a fresh one did (the physics world, for one, sees the same bodies go in the same order).
    /// Asking twice in a frame hands back once; one handed back (or purged) meanwhile is left alone.
    static void RecycleAtEndOfFrame(PoolableComponent* poolableObject);
    /// Takes one component out of its collection (idle or in use) and destroys its scene object; no
    /// callback. The other idle instances keep their order.
    static void Purge(PoolableComponent* poolableObject);
    /// Hands back every in-use component of one template, the most recently handed out first.
    static void RecycleCollection(std::int64_t templateId);
    /// Destroys every component of one template, in use or idle, and forgets the template; no callback.
    static void PurgeCollection(std::int64_t templateId);
    /// Hands back every in-use plain object (per type, the most recently handed out first).
    static void RecycleClasses();
    /// Hands back every in-use component (per template, the most recently handed out first).
    static void RecycleComponents();
    /// RecycleClasses, then RecycleComponents.
    static void RecycleAll();
    /// Forgets every plain-object collection; no callback, the pool's references are simply dropped.
    static void PurgeClasses();
    /// PurgeCollection for every template, then forgets them all.
    static void PurgeComponents();
    /// PurgeClasses, then PurgeComponents.
    static void Clear();

    /// The persistent "ObjectPool" scene object idle components are parked under (made if missing).
    static Engine::SceneObject& PoolObject();
    /// Idle plain objects of type T (diagnostics and tests).
    template <typename T>
    static std::size_t IdleCount() { return ClassCount(std::type_index(typeid(T)), false); }
    /// Handed-out plain objects of type T (diagnostics and tests).
    template <typename T>
    static std::size_t InUseCount() { return ClassCount(std::type_index(typeid(T)), true); }
    /// Idle instances of a template, destroyed ones included (diagnostics and tests).
    static std::size_t IdleCount(std::int64_t templateId) { return ComponentCount(templateId, false); }
    /// Listed in-use instances of a template, destroyed ones included (diagnostics and tests).
    static std::size_t InUseCount(std::int64_t templateId) { return ComponentCount(templateId, true); }

private:
    /// Idle and handed-out plain objects of one type.
    struct PoolableObjectCollection {
        std::vector<std::shared_ptr<IPoolableObject>> pool;   // idle, top at the back
        std::vector<std::shared_ptr<IPoolableObject>> inUse;  // in hand-out order
    };
    /// Handed-out components in hand-out order. A hand-back leaves a hole (an empty handle) instead of
    /// closing the gap, and each component keeps its place, so handing back costs the same however
    /// many are out; the holes are closed, in order, on a hand-out once they outnumber the entries.
    /// An entry whose component was destroyed from outside stays (its handle reads null) until a purge.
    struct InUseList {
        std::vector<Engine::Ref<PoolableComponent>> slots;
        std::size_t holes = 0;
        int walks = 0;  // walks from the last entry to the first under way: the slots must not move

        std::size_t Count() const { return slots.size() - holes; }
        bool Holds(const PoolableComponent& component) const;
        void Add(PoolableComponent& component);
        void Remove(const PoolableComponent& component);
        void Clear();
    };
    /// Idle and handed-out components of one template.
    struct PoolableComponentCollection {
        std::int64_t templateId = 0;
        std::vector<Engine::Ref<PoolableComponent>> pool;  // idle, top at the back
        InUseList inUse;
    };
    struct State;

    using Factory = std::shared_ptr<IPoolableObject> (*)();
    using FindFn = PoolableComponent* (*)(Engine::SceneObject& root);
    using IsFn = bool (*)(PoolableComponent& component);
    using NameFn = const std::string& (*)();

    /// What the non-template part needs to know of the requested component type.
    template <typename T>
    struct ComponentType {
        static PoolableComponent* Find(Engine::SceneObject& root) { return root.GetComponent<T>(); }
        static bool Is(PoolableComponent& component) { return dynamic_cast<T*>(&component) != nullptr; }
        static const std::string& Name() { return Type::Of<T>().FullName(); }
    };

    static State& GetState();
    static std::shared_ptr<IPoolableObject> GetObject(std::type_index type, Factory create);
    static PoolableComponent* GetComponentInstance(const Engine::ObjectTemplate& objectTemplate, Engine::Transform* parent,
                                                   bool worldPositionStay, FindFn find, IsFn is, NameFn name);
    static Engine::Transform& PoolContainer();
    static PoolableObjectCollection& ClassCollection(std::type_index type);
    static PoolableComponentCollection& ComponentCollection(std::int64_t templateId);
    static void RecycleWaitingForTheEndOfTheFrame();
    static std::size_t ClassCount(std::type_index type, bool inUse);
    static std::size_t ComponentCount(std::int64_t templateId, bool inUse);
};

}  // namespace Kitwork::ObjectManager
