#pragma once
// The instance locator: one live instance per type, created on first request.
#include <concepts>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "packages/object-manager/Runtime/InstanceLocator/IUniqueInstance.h"
#include "packages/object-manager/Runtime/InstanceLocator/Type.h"

namespace Kitwork::ObjectManager {

/// Static map from a type to its single live instance (an IUniqueInstance). Get<T>() creates the
/// instance on first request: a component type from the object template registered for it, else on a
/// new scene object named after the type's short name (Type::Name); any other type with its
/// parameterless constructor.
///
/// Ownership: components belong to their scene and are held by handle; a component that was destroyed
/// counts as not registered (Get makes a new one, DestroyInstance finds nothing, RegisterInstance may
/// take the key), since a destroyed object cannot be handed out or called. A plain object the locator
/// constructed is owned by it and deleted when the locator drops it, after OnDestroyed; an object given
/// to RegisterInstance stays its caller's. A destroyed template counts as not registered. Main thread
/// only; every refusal is silent.
class InstanceLocator {
public:
    InstanceLocator() = delete;

    /// The unique T, created, registered under T and given OnCreated on first request; null (error
    /// logged) when a registered template carries no T on its root.
    template <std::derived_from<IUniqueInstance> T>
    static T* Get() {
        const std::type_index key(typeid(T));
        if (IUniqueInstance* existing = FindInstance(key)) return dynamic_cast<T*>(existing);
        T* created = Create<T>(key);
        if (!created) return nullptr;
        if (IUniqueInstance* registered = FindInstance(key); registered != created)
            return dynamic_cast<T*>(registered);  // a creation handler registered one first; it stays
        static_cast<IUniqueInstance*>(created)->OnCreated();
        return created;
    }

    /// Stores the template T is created from when none is stored; true if stored now, false if one was
    /// there already (the old one stays).
    template <typename T>
        requires std::derived_from<T, IUniqueInstance> && std::derived_from<T, Engine::Component>
    static bool RegisterTemplate(const Engine::ObjectTemplate& objectTemplate) {
        return StoreTemplate(std::type_index(typeid(T)), objectTemplate);
    }
    /// Removes the template of T; true if one was removed.
    template <typename T>
    static bool UnregisterTemplate() {
        return RemoveTemplate(std::type_index(typeid(T)));
    }

    /// Registers an existing instance under its own run-time type (`useDerivedType`) or under T; true if
    /// registered now, false for null or a taken key (the old one stays). OnCreated is not called.
    template <std::derived_from<IUniqueInstance> T>
    static bool RegisterInstance(T* instance, bool useDerivedType) {
        if (!instance) return false;
        const std::type_index key = useDerivedType ? std::type_index(typeid(*instance)) : std::type_index(typeid(T));
        return StoreInstance(key, instance, nullptr);
    }

    /// If an instance is registered under T: its OnDestroyed, then it is unregistered; true. Else false.
    template <typename T>
    static bool DestroyInstance() {
        return DestroyInstance(Type::Of<T>());
    }
    /// If an instance is registered under `type`: its OnDestroyed, then it is unregistered; true. Else false.
    static bool DestroyInstance(const Type& type);
    /// OnDestroyed on every registered instance in the map's order, then forgets instances and templates.
    static void Clear();

    /// True if `potentialDescendant` is `potentialBase` or derives from it (see Type).
    static bool IsSameOrSubclass(const Type& potentialBase, const Type& potentialDescendant);
    /// The engine's component base type, the base of every "component type".
    static const Type& ComponentType();

private:
    template <typename T>
    static T* Create(const std::type_index& key) {
        // The component test (IsSameOrSubclass(ComponentType(), T)) decided at compile time: it chooses
        // code that only compiles for components.
        if constexpr (std::is_base_of_v<Engine::Component, T>) {
            T* component = nullptr;
            if (const Engine::ObjectTemplate* objectTemplate = FindTemplate(key)) {
                Engine::SceneObject& root = Engine::Instantiate(*objectTemplate);
                component = root.GetComponent<T>();
                if (!component) {
                    ReportMissingComponent(*objectTemplate, Type::Of<T>());
                    Engine::Destroy(&root);
                    return nullptr;
                }
            } else {
                if constexpr (std::is_default_constructible_v<T>) {
                    component = Engine::SceneObject::Create(Type::Of<T>().Name())->template AddComponent<T>();
                } else {
                    ReportNoConstructor(Type::Of<T>());
                    return nullptr;
                }
            }
            StoreInstance(key, component, nullptr);
            return component;
        } else {
            static_assert(std::is_default_constructible_v<T>, "a plain unique instance needs a parameterless constructor");
            auto owned = std::make_shared<T>();
            T* created = owned.get();
            StoreInstance(key, created, std::move(owned));
            return created;
        }
    }

    static IUniqueInstance* FindInstance(const std::type_index& key);
    static bool StoreInstance(const std::type_index& key, IUniqueInstance* instance, std::shared_ptr<IUniqueInstance> owned);
    static const Engine::ObjectTemplate* FindTemplate(const std::type_index& key);
    static bool StoreTemplate(const std::type_index& key, const Engine::ObjectTemplate& objectTemplate);
    static bool RemoveTemplate(const std::type_index& key);
    static void ReportMissingComponent(const Engine::ObjectTemplate& objectTemplate, const Type& type);
    static void ReportNoConstructor(const Type& type);
};

}  // namespace Kitwork::ObjectManager
