#pragma once
// The process-wide event bus: any code raises GameEvent records, components subscribe typed listeners.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "packages/event-bus/Runtime/GameEvent.h"

namespace Relaywork {

/// The event bus. Listeners are held per exact event type and called synchronously in subscription
/// order; subscribing a listener equal to one already subscribed (same object and method) is ignored.
///
/// Each type's listeners form a chain (an Engine::Event) walked in subscription order. A listener
/// added during a delivery waits for the next raise; a listener removed during a delivery is not
/// called from then on, even by the running delivery (its target may be gone), and the others keep
/// their order. A listener may raise further events, which are delivered at once, nested inside the
/// current delivery. An exception thrown by a listener ends that delivery (later listeners are not
/// called) and propagates to the raiser.
///
/// The bus holds its listeners strongly and never drops one by itself: a component unsubscribes when
/// it is disabled. Main thread only; the singleton is created lazily without a guard and never destroyed.
class EventManager {
public:
    /// A typed listener: identity (object, method), see Engine::Delegate.
    template <typename T>
    using EventDelegate = Engine::Delegate<void(const T&)>;

    /// The bus, created on first access.
    static EventManager& Instance();
    /// Drops every listener, as in a fresh process (the engine scope's end); the bus itself stays.
    static void Reset();

    /// Subscribes `del` to events whose run-time type is exactly T; null or duplicate listeners are ignored.
    template <typename T>
    void AddListener(const EventDelegate<T>& del) {
        static_assert(std::is_base_of_v<GameEvent, T>, "events derive from GameEvent");
        if (!del) return;
        ListenerKey key{std::type_index(typeid(T)), del.Identity()};
        if (m_delegateLookup.contains(key)) return;
        // The wrapper keeps its own copy of the typed listener; the cast is safe because the chain of
        // T is only ever invoked with events whose run-time type is exactly T.
        UntypedEventDelegate wrapper([del](const GameEvent& e) { del(static_cast<const T&>(e)); });
        AddWrapper(key, std::move(wrapper));
    }

    /// Unsubscribes the listener equal to `del` (it may be a fresh delegate of the same object and method).
    template <typename T>
    void RemoveListener(const EventDelegate<T>& del) {
        static_assert(std::is_base_of_v<GameEvent, T>, "events derive from GameEvent");
        if (!del) return;
        RemoveWrapper(ListenerKey{std::type_index(typeid(T)), del.Identity()});
    }

    /// Delivers `e` to every listener of its exact run-time type. Base classes of `e` are not consulted.
    /// Taken by reference: a raise needs no allocation, and a null event cannot be raised.
    void Raise(const GameEvent& e);

    /// The number of listeners subscribed to exactly T (diagnostics and tests).
    template <typename T>
    std::size_t ListenerCount() const {
        return ChainLength(std::type_index(typeid(T)));
    }

    /// The number of event types that have at least one listener (diagnostics and tests).
    std::size_t SubscribedTypeCount() const { return m_delegates.size(); }

private:
    /// The untyped wrapper put into a chain for each typed listener.
    using UntypedEventDelegate = Engine::Delegate<void(const GameEvent&)>;
    /// The wrappers of one event type, in subscription order; a raise keeps the list it walks alive.
    using Chain = Engine::Event<const GameEvent&>;

    /// A typed listener as a key: its event type and its identity.
    struct ListenerKey {
        std::type_index type;
        Engine::DelegateIdentity identity;
        bool operator==(const ListenerKey&) const = default;
    };
    struct ListenerKeyHash {
        std::size_t operator()(const ListenerKey& key) const noexcept {
            return key.identity.Hash() ^ (key.type.hash_code() * 0x9E3779B97F4A7C15ull);
        }
    };

    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    void AddWrapper(const ListenerKey& key, UntypedEventDelegate wrapper);
    void RemoveWrapper(const ListenerKey& key);
    std::size_t ChainLength(std::type_index type) const;

    static EventManager* m_instance;
    /// Event type -> chain; a type has an entry only while it has at least one listener.
    std::unordered_map<std::type_index, Chain> m_delegates;
    /// Typed listener -> its wrapper: refuses duplicates and finds the wrapper again on removal.
    std::unordered_map<ListenerKey, UntypedEventDelegate, ListenerKeyHash> m_delegateLookup;
};

}  // namespace Relaywork
