#pragma once
// The read-only view of an observable value: read it, bind and unbind listeners, but not assign.
#include "engine/core/Delegate.h"

namespace Orbelle::Common::BindableProperties {

/// Read-only view of a BindableProperty<T>. Listeners have identity (see Engine::Delegate): a listener
/// built afresh from the same object and method unbinds the one bound earlier.
template <typename T>
class IBindableProperty {
public:
    /// A listener without arguments.
    using Listener = Engine::Delegate<void()>;
    /// A listener of the new value.
    using ValueListener = Engine::Delegate<void(T)>;
    /// A listener of the old and the new value.
    using OldAndNewListener = Engine::Delegate<void(T, T)>;

    virtual ~IBindableProperty() = default;

    /// The current value.
    virtual T Value() const = 0;

    /// Appends a listener without arguments; calls it once at once when `callImmediately`.
    virtual void Bind(const Listener& listener, bool callImmediately) = 0;
    /// Removes the most recently bound equal listener without arguments; ignored when not bound.
    virtual void UnBind(const Listener& listener) = 0;

    /// Appends a listener of the new value; the immediate call passes the current value.
    virtual void Bind(const ValueListener& listener, bool callImmediately) = 0;
    /// Removes the most recently bound equal value listener; ignored when not bound.
    virtual void UnBind(const ValueListener& listener) = 0;

    /// Appends a listener of (old, new); the immediate call passes (old value, current value).
    virtual void Bind(const OldAndNewListener& listener, bool callImmediately) = 0;
    /// Removes the most recently bound equal (old, new) listener; ignored when not bound.
    virtual void UnBind(const OldAndNewListener& listener) = 0;

    /// The number of listeners in the first non-empty list, looked at in the order plain, value,
    /// (old, new); 0 when all three are empty. The three counts are not added.
    virtual int GetListenerCount() const = 0;
};

}  // namespace Orbelle::Common::BindableProperties
