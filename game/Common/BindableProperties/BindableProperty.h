#pragma once
// An observable value: every assignment notifies its listeners, also when the value does not change.
#include <charconv>
#include <concepts>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/NumberText.h"
#include "game/Common/BindableProperties/IBindableProperty.h"

namespace Orbelle::Common::BindableProperties {

/// Holds one value of a value type T and calls its listeners on every assignment: first the plain
/// listeners, then the value listeners with the new value, then the (old, new) listeners, each list in
/// bind order. The old value is the value before the last assignment that changed it, so after
/// 1 -> 2 -> 2 the second assignment of 2 again notifies (1, 2). A listener bound by a listener is
/// called from the next assignment; one unbound by a listener is not called again. Listeners are held
/// until unbound. Main thread only.
///
/// An assignment made by a listener takes effect at once (Value() reads it), but its notification
/// waits until the running one has reached every listener; queued notifications then follow in the
/// order of the assignments, each with its own (old, new) pair. So every listener sees the values in
/// the order they were set, and the last value delivered equals Value().
template <typename T>
class BindableProperty final : public IBindableProperty<T> {
public:
    using typename IBindableProperty<T>::Listener;
    using typename IBindableProperty<T>::ValueListener;
    using typename IBindableProperty<T>::OldAndNewListener;

    /// Value and old value are T's default (0, false, the enumeration's zero value).
    BindableProperty() : _oldValue(), _value() {}

    /// Value and old value are both `value`.
    explicit BindableProperty(T value) : _oldValue(value), _value(value) {}

    BindableProperty(const BindableProperty&) = delete;
    BindableProperty& operator=(const BindableProperty&) = delete;

    /// The current value.
    T Value() const override { return _value; }

    /// Assigns `value` and notifies, always; the old value moves on only when `value` differs.
    void SetValue(T value) {
        if (!(value == _value)) _oldValue = _value;
        _value = value;
        if (_notifying) {
            _queued.emplace_back(_oldValue, value);
            return;
        }
        struct Notifying {
            BindableProperty& property;
            explicit Notifying(BindableProperty& p) : property(p) { property._notifying = true; }
            ~Notifying() {
                property._notifying = false;
                property._queued.clear();  // non-empty only when a listener threw
            }
        } notifying(*this);
        const T oldValue = _oldValue;  // a copy: a listener's assignment moves _oldValue on
        Notify(oldValue, value);
        for (std::size_t next = 0; next < _queued.size(); ++next) {
            const std::pair<T, T> change = _queued[next];  // a copy: later sets may grow the queue
            Notify(change.first, change.second);
        }
    }

    /// Appends a listener without arguments; calls it once at once when `callImmediately`.
    void Bind(const Listener& listener, bool callImmediately) override {
        _changed.Add(listener);
        if (listener && callImmediately) listener();
    }

    /// Removes the most recently bound equal listener without arguments; ignored when not bound.
    void UnBind(const Listener& listener) override { _changed.Remove(listener); }

    /// Appends a listener of the new value; the immediate call passes the current value.
    void Bind(const ValueListener& listener, bool callImmediately) override {
        _changedWithNew.Add(listener);
        if (listener && callImmediately) listener(_value);
    }

    /// Removes the most recently bound equal value listener; ignored when not bound.
    void UnBind(const ValueListener& listener) override { _changedWithNew.Remove(listener); }

    /// Appends a listener of (old, new); the immediate call passes (old value, current value).
    void Bind(const OldAndNewListener& listener, bool callImmediately) override {
        _changedWithOldAndNew.Add(listener);
        if (listener && callImmediately) listener(_oldValue, _value);
    }

    /// Removes the most recently bound equal (old, new) listener; ignored when not bound.
    void UnBind(const OldAndNewListener& listener) override { _changedWithOldAndNew.Remove(listener); }

    /// The count of the first non-empty list (plain, value, (old, new)); 0 when all are empty.
    int GetListenerCount() const override {
        if (_changed.HasListeners()) return static_cast<int>(_changed.Count());
        if (_changedWithNew.HasListeners()) return static_cast<int>(_changedWithNew.Count());
        return static_cast<int>(_changedWithOldAndNew.Count());
    }

    /// The current value as text: an enumeration's member name (its number when it has none), numbers in
    /// their shortest exact form, "true"/"false" for bool.
    std::string ToString() const { return TextOf(_value); }

private:
    void Notify(const T& oldValue, const T& value) {
        _changed.Invoke();
        _changedWithNew.Invoke(value);
        _changedWithOldAndNew.Invoke(oldValue, value);
    }

    static std::string TextOf(const T& value) {
        if constexpr (std::is_enum_v<T>) {
            const char* name = Engine::ToString(value);
            if (name != nullptr && *name != '\0') return name;
            return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<T>>(value)));
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_arithmetic_v<T>) {
            char text[64];
            auto result = Engine::ToChars(text, text + sizeof(text), value);
            return std::string(text, result.ptr);
        } else if constexpr (std::is_convertible_v<const T&, std::string>) {
            return std::string(value);
        } else if constexpr (requires(const T& v) {
                                 { v.ToString() } -> std::convertible_to<std::string>;
                             }) {
            return value.ToString();
        } else {
            std::ostringstream text;
            text << value;
            return text.str();
        }
    }

    /// Listeners without arguments.
    Engine::Event<> _changed;
    /// Listeners of the new value.
    Engine::Event<T> _changedWithNew;
    /// Listeners of (old value, new value).
    Engine::Event<T, T> _changedWithOldAndNew;
    /// The value before the last assignment that changed the value.
    T _oldValue;
    /// The current value.
    T _value;
    /// True while listeners are being notified.
    bool _notifying = false;
    /// (old, new) of assignments made by listeners, waiting for their notification.
    std::vector<std::pair<T, T>> _queued;
};

}  // namespace Orbelle::Common::BindableProperties
