#pragma once
// The process-wide service registry: one object per registration type.
#include <vector>

namespace Orbelle::Common {

/// Maps a type to the one object registered for it. The key is the type named at registration (the T
/// of Add<T>), not the object's run-time type: there is no lookup by base class or interface.
///
/// The registry does not own its services: it keeps plain pointers, and whoever registers an object
/// keeps it alive for as long as it is registered (services live for the process; a component that
/// registers itself removes itself when destroyed). Each type has its own static slot, so a lookup is
/// a single load. Main thread only.
class ServiceLocator {
public:
    ServiceLocator() = delete;

    /// Registers `service` under T unless T already has one; the first registration stays. A null
    /// service is not a registration and is ignored.
    template <typename T>
    static void Add(T* service) {
        // Each type's slot is listed once, on its first registration, so Clear can empty them all.
        static const bool listed = (Listed().push_back([] { Slot<T>() = nullptr; }), true);
        (void)listed;
        T*& slot = Slot<T>();
        if (slot == nullptr) slot = service;
    }

    /// The object registered under T, or nullptr.
    template <typename T>
    static T* Get() noexcept {
        return Slot<T>();
    }

    /// True when T has a registration.
    template <typename T>
    static bool Exists() noexcept {
        return Slot<T>() != nullptr;
    }

    /// Drops the registration of T, if any; the object itself is untouched.
    template <typename T>
    static void Remove() noexcept {
        Slot<T>() = nullptr;
    }

    /// Drops every registration (the engine scope's end); the objects themselves are untouched.
    static void Clear() noexcept {
        for (void (*clear)() : Listed()) clear();
    }

private:
    /// The clearing function of every slot that was ever registered.
    static std::vector<void (*)()>& Listed() {
        static auto* listed = new std::vector<void (*)()>();
        return *listed;
    }

    /// The slot of T (one per type in the program: an inline function's static is shared by all
    /// translation units).
    template <typename T>
    static T*& Slot() noexcept {
        static T* slot = nullptr;
        return slot;
    }
};

}  // namespace Orbelle::Common
