#pragma once
// Handles to engine objects one does not own. A Ref reads as null once its object is destroyed, the
// way game code asks whether something "was destroyed"; it never dangles.
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace Engine {

template <typename T>
class Ref {
public:
    /// A null handle.
    Ref() = default;
    /// A null handle.
    Ref(std::nullptr_t) {}
    /// A handle to `object` (null stays null).
    Ref(T* object) {
        if (object) {
            const Object* base = object;
            m_slot = base->HandleSlot();
            m_generation = base->HandleGeneration();
        }
    }
    /// Converts from a handle to a derived type.
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or null when it was destroyed or never set.
    T* Get() const {
        if (m_generation == 0) return nullptr;
        return static_cast<T*>(ObjectTable::Lookup(m_slot, m_generation));
    }
    /// The object; the caller checked that it is alive.
    T* operator->() const { return Get(); }
    /// The object; the caller checked that it is alive.
    T& operator*() const { return *Get(); }
    /// True while the object is alive.
    explicit operator bool() const { return Get() != nullptr; }
    /// Forgets the object.
    void Reset() { m_slot = 0, m_generation = 0; }

    /// Handles are equal when they were made from the same object (alive or not).
    friend bool operator==(const Ref& a, const Ref& b) { return a.m_slot == b.m_slot && a.m_generation == b.m_generation; }
    /// A destroyed object's handle equals null, as game code expects of "destroyed" checks.
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;  // 0: null (live generations start at 1)
};

}  // namespace Engine
