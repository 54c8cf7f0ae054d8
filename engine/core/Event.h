#pragma once
// Event: an ordered list of listeners (Delegate<void(Args...)>) called in the order they were added.
//
// Snapshot strategy: copy-on-write. The list lives in a shared block; Invoke holds a reference to the
// block it started with (a reference-count bump, no allocation) and walks it. Add, Remove and Clear
// change the block in place when nobody else holds it, and otherwise work on a fresh copy, so listeners
// added or removed during an Invoke take effect from the next Invoke. The Event itself may even be
// destroyed by one of its listeners; the running Invoke finishes on its snapshot.
// Invoke with no listeners touches nothing and never allocates.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"

namespace Engine {

/// A multicast callback; see the snapshot strategy above.
template <typename... Args>
class Event {
public:
    /// The listener type.
    using Listener = Delegate<void(Args...)>;

    /// Appends `listener`; an empty delegate is ignored. The same listener may be added more than once.
    void Add(Listener listener) {
        if (!listener) return;
        Writable().push_back(std::move(listener));
    }

    /// Removes the most recently added entry equal to `listener`; false when there is none.
    bool Remove(const Listener& listener) {
        if (!listener || !m_listeners) return false;
        const std::vector<Listener>& list = *m_listeners;
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i] == listener) {
                std::vector<Listener>& writable = Writable();
                writable.erase(writable.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    /// Same as Add.
    Event& operator+=(Listener listener) {
        Add(std::move(listener));
        return *this;
    }

    /// Same as Remove.
    Event& operator-=(const Listener& listener) {
        Remove(listener);
        return *this;
    }

    /// Calls every listener present when the call starts, in order. A listener's exception ends the
    /// call and propagates.
    void Invoke(Args... args) const {
        if (!m_listeners || m_listeners->empty()) return;
        const std::shared_ptr<const std::vector<Listener>> snapshot = m_listeners;
        for (const Listener& listener : *snapshot) listener(args...);
    }

    /// Same as Invoke.
    void operator()(Args... args) const { Invoke(args...); }

    /// The number of entries (a listener added twice counts twice).
    std::size_t Count() const noexcept { return m_listeners ? m_listeners->size() : 0; }

    /// True when there is at least one entry.
    bool HasListeners() const noexcept { return Count() != 0; }

    /// Removes every entry; a running Invoke finishes on its snapshot.
    void Clear() noexcept { m_listeners.reset(); }

private:
    /// The list, copied first when an Invoke (or a copy of this Event) shares it.
    std::vector<Listener>& Writable() {
        if (!m_listeners)
            m_listeners = std::make_shared<std::vector<Listener>>();
        else if (m_listeners.use_count() > 1)
            m_listeners = std::make_shared<std::vector<Listener>>(*m_listeners);
        return *m_listeners;
    }

    std::shared_ptr<std::vector<Listener>> m_listeners;
};

}  // namespace Engine
