#pragma once
// Delegate: a copyable callable with identity, the listener type of Event, the event bus and the
// observable values. Identity is what lets a listener built afresh from the same object and method
// unsubscribe the one built earlier.
//
// Identity rules:
// - (object, member function): equal to any delegate built from the same object and the same member
//   function pointer. The object pointer is first converted to the class that declares the member
//   function, so `MakeDelegate(derived, &Base::F)` equals `MakeDelegate(static_cast<Base*>(derived),
//   &Base::F)`. Member function pointers are compared exactly as given: `&Derived::F` and `&Base::F`
//   are different methods even when the call reaches the same virtual override.
// - free function: equal to any delegate of the same function.
// - any other callable (lambda, functor, std::function): a unique id given at construction; the delegate
//   equals only itself and its copies. Two lambdas with the same body are two listeners.
// - empty delegates are equal to each other and to nullptr.
// A delegate of another signature is not accepted as a callable: wrapping it would give it a new id and
// silently break unsubscribing, so listener signatures must match exactly.
//
// Storage: a 24-byte inline buffer. The member-function and free-function forms never allocate; so do
// small callables that are copyable and callable as const (a lambda capturing `this` and a value, say).
// Larger callables, and callables whose call changes their own state (mutable lambdas), live on the heap
// in one shared block: copies of that delegate share the callable, so a copy is a reference-count bump.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

/// The comparable, hashable identity of a delegate, independent of its signature.
struct DelegateIdentity {
    /// The call thunk: encodes the form and the stored types.
    std::uintptr_t invoker = 0;
    /// Object pointer and member function pointer, function pointer, or the callable's unique id.
    std::uintptr_t words[3] = {0, 0, 0};

    /// Same form, same target.
    friend bool operator==(const DelegateIdentity&, const DelegateIdentity&) = default;

    /// A well-mixed hash of all four words.
    std::size_t Hash() const noexcept {
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ invoker;
        for (std::uintptr_t w : words) {
            h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h ^= h >> 31;
            h *= 0xBF58476D1CE4E5B9ull;
        }
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

template <typename Signature>
class Delegate;

namespace Detail {

/// Unique ids for callable delegates; atomic so that a delegate may be built on a worker thread.
inline std::uint64_t NextDelegateId() noexcept {
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

template <typename T>
struct IsDelegate : std::false_type {};
template <typename S>
struct IsDelegate<Delegate<S>> : std::true_type {};

template <typename T>
struct IsStdFunction : std::false_type {};
template <typename S>
struct IsStdFunction<std::function<S>> : std::true_type {};

/// The class that declares a member function pointer type.
template <typename M>
struct MemberClass;
template <typename F, typename C>
struct MemberClass<F C::*> {
    using Type = C;
};

/// The delegate signature of a member function pointer type.
template <typename M>
struct MemberSignature;
template <typename R, typename C, typename... P>
struct MemberSignature<R (C::*)(P...)> {
    using Type = R(P...);
};
template <typename R, typename C, typename... P>
struct MemberSignature<R (C::*)(P...) const> {
    using Type = R(P...);
};
template <typename R, typename C, typename... P>
struct MemberSignature<R (C::*)(P...) noexcept> {
    using Type = R(P...);
};
template <typename R, typename C, typename... P>
struct MemberSignature<R (C::*)(P...) const noexcept> {
    using Type = R(P...);
};

/// True when the member function is declared const (callable on a const object).
template <typename M>
struct IsConstMember : std::false_type {};
template <typename R, typename C, typename... P>
struct IsConstMember<R (C::*)(P...) const> : std::true_type {};
template <typename R, typename C, typename... P>
struct IsConstMember<R (C::*)(P...) const noexcept> : std::true_type {};

}  // namespace Detail

/// A callable with identity; see the rules at the top of this file.
template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    /// Bytes of inline storage: an object pointer plus a member function pointer.
    static constexpr std::size_t kBufferSize = 3 * sizeof(void*);

    /// An empty delegate.
    Delegate() noexcept { std::memset(m_buffer, 0, kBufferSize); }

    /// An empty delegate, so that `nullptr` can stand for "no callback".
    Delegate(std::nullptr_t) noexcept : Delegate() {}

    /// The (object, member function) form; empty when either is null. No allocation.
    template <typename T, typename M>
        requires std::is_member_function_pointer_v<M> && std::is_invocable_r_v<R, M, T*, Args...>
    Delegate(T* object, M method) noexcept : Delegate() {
        using C = typename Detail::MemberClass<M>::Type;
        static_assert(sizeof(void*) + sizeof(M) <= kBufferSize, "member function pointer too large");
        if (object == nullptr || method == nullptr) return;
        const C* target = object;  // adjusts to the declaring class, so base and derived views agree
        std::memcpy(m_buffer, &target, sizeof(target));
        std::memcpy(m_buffer + sizeof(void*), &method, sizeof(M));
        m_invoke = &InvokeMember<C, M>;
    }

    /// The free-function form (a function pointer) or any other callable; see the identity rules.
    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, std::nullptr_t> && !Detail::IsDelegate<std::decay_t<F>>::value &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Delegate(F&& callable) : Delegate() {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> && std::is_function_v<std::remove_pointer_t<D>>) {
            D function = callable;
            if (function == nullptr) return;
            std::memcpy(m_buffer, &function, sizeof(D));
            m_invoke = &InvokeFree<D>;
        } else {
            if constexpr (Detail::IsStdFunction<D>::value) {
                if (!callable) return;  // an empty std::function gives an empty delegate
            }
            if constexpr (kStoredInline<D>) {
                ::new (static_cast<void*>(m_buffer)) D(std::forward<F>(callable));
                m_invoke = &InvokeInline<D>;
                if constexpr (!std::is_trivially_copyable_v<D>) m_ops = &kInlineOps<D>;
            } else {
                using Holder = std::shared_ptr<D>;
                ::new (static_cast<void*>(m_buffer)) Holder(std::make_shared<D>(std::forward<F>(callable)));
                m_invoke = &InvokeShared<D>;
                m_ops = &kInlineOps<Holder>;
            }
            m_id = Detail::NextDelegateId();
        }
    }

    /// A copy; equal to the original.
    Delegate(const Delegate& other) { CopyFrom(other); }

    /// Takes over `other`, which becomes empty.
    Delegate(Delegate&& other) noexcept { MoveFrom(other); }

    /// Becomes a copy of `other`.
    Delegate& operator=(const Delegate& other) {
        if (this != &other) {
            Delegate copy(other);  // first, in case `other` lives inside what Reset releases
            Reset();
            MoveFrom(copy);
        }
        return *this;
    }

    /// Takes over `other`, which becomes empty.
    Delegate& operator=(Delegate&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }

    /// Becomes empty.
    Delegate& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }

    /// Releases a heap-held callable when this was its last copy.
    ~Delegate() { Destroy(); }

    /// True when the delegate has a target.
    explicit operator bool() const noexcept { return m_invoke != nullptr; }

    /// Calls the target; throws std::bad_function_call when empty.
    R operator()(Args... args) const {
        if (m_invoke == nullptr) throw std::bad_function_call();
        return m_invoke(m_buffer, std::forward<Args>(args)...);
    }

    /// The identity this delegate compares and hashes by.
    DelegateIdentity Identity() const noexcept {
        DelegateIdentity id;
        if (m_invoke == nullptr) return id;
        std::memcpy(&id.invoker, &m_invoke, sizeof(m_invoke));
        if (m_id != 0)
            id.words[0] = static_cast<std::uintptr_t>(m_id);
        else
            std::memcpy(id.words, m_buffer, kBufferSize);
        return id;
    }

    /// Hash consistent with ==.
    std::size_t Hash() const noexcept { return Identity().Hash(); }

    /// Same identity (see the rules at the top of this file).
    friend bool operator==(const Delegate& a, const Delegate& b) noexcept { return a.Identity() == b.Identity(); }

    /// True when empty.
    friend bool operator==(const Delegate& a, std::nullptr_t) noexcept { return !a; }

private:
    using Invoker = R (*)(const unsigned char* buffer, Args&&... args);

    /// Copy, move and destroy for stored types that are not trivially copyable; null for the others.
    struct Ops {
        void (*copy)(unsigned char* to, const unsigned char* from);
        void (*move)(unsigned char* to, unsigned char* from);  // move-constructs, then destroys `from`
        void (*destroy)(unsigned char* buffer) noexcept;
    };

    template <typename D>
    static constexpr bool kStoredInline = sizeof(D) <= kBufferSize && alignof(D) <= alignof(void*) &&
                                          std::is_nothrow_move_constructible_v<D> &&
                                          std::is_copy_constructible_v<D> && std::is_invocable_r_v<R, const D&, Args...>;

    template <typename S>
    static S* As(unsigned char* buffer) noexcept {
        return std::launder(reinterpret_cast<S*>(buffer));
    }
    template <typename S>
    static const S* As(const unsigned char* buffer) noexcept {
        return std::launder(reinterpret_cast<const S*>(buffer));
    }

    template <typename S>
    static constexpr Ops kInlineOps{
        [](unsigned char* to, const unsigned char* from) { ::new (static_cast<void*>(to)) S(*As<S>(from)); },
        [](unsigned char* to, unsigned char* from) {
            ::new (static_cast<void*>(to)) S(std::move(*As<S>(from)));
            As<S>(from)->~S();
        },
        [](unsigned char* buffer) noexcept { As<S>(buffer)->~S(); },
    };

    template <typename F, typename... A>
    static R Call(F&& f, A&&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(std::forward<F>(f), std::forward<A>(args)...);
        else
            return std::invoke(std::forward<F>(f), std::forward<A>(args)...);
    }

    template <typename C, typename M>
    static R InvokeMember(const unsigned char* buffer, Args&&... args) {
        const C* target;
        M method;
        std::memcpy(&target, buffer, sizeof(target));
        std::memcpy(&method, buffer + sizeof(void*), sizeof(M));
        if constexpr (Detail::IsConstMember<M>::value)
            return Call(method, target, std::forward<Args>(args)...);
        else  // the constructor only accepted a non-const object for a non-const method
            return Call(method, const_cast<C*>(target), std::forward<Args>(args)...);
    }

    template <typename P>
    static R InvokeFree(const unsigned char* buffer, Args&&... args) {
        P function;
        std::memcpy(&function, buffer, sizeof(P));
        return Call(function, std::forward<Args>(args)...);
    }

    template <typename D>
    static R InvokeInline(const unsigned char* buffer, Args&&... args) {
        return Call(*As<D>(buffer), std::forward<Args>(args)...);
    }

    template <typename D>
    static R InvokeShared(const unsigned char* buffer, Args&&... args) {
        return Call(**As<std::shared_ptr<D>>(buffer), std::forward<Args>(args)...);
    }

    void CopyFrom(const Delegate& other) {
        if (other.m_ops != nullptr)
            other.m_ops->copy(m_buffer, other.m_buffer);
        else
            std::memcpy(m_buffer, other.m_buffer, kBufferSize);
        m_invoke = other.m_invoke;
        m_ops = other.m_ops;
        m_id = other.m_id;
    }

    void MoveFrom(Delegate& other) noexcept {
        if (other.m_ops != nullptr)
            other.m_ops->move(m_buffer, other.m_buffer);
        else
            std::memcpy(m_buffer, other.m_buffer, kBufferSize);
        m_invoke = other.m_invoke;
        m_ops = other.m_ops;
        m_id = other.m_id;
        other.m_invoke = nullptr;
        other.m_ops = nullptr;
        other.m_id = 0;
        std::memset(other.m_buffer, 0, kBufferSize);
    }

    void Destroy() noexcept {
        if (m_ops != nullptr) m_ops->destroy(m_buffer);
    }

    void Reset() noexcept {
        Destroy();
        m_invoke = nullptr;
        m_ops = nullptr;
        m_id = 0;
        std::memset(m_buffer, 0, kBufferSize);
    }

    alignas(void*) unsigned char m_buffer[kBufferSize];
    Invoker m_invoke = nullptr;
    const Ops* m_ops = nullptr;
    std::uint64_t m_id = 0;  // 0 for the member and free forms, whose identity is the buffer
};

/// A delegate of `method` on `object`, with the method's own signature.
template <typename T, typename M>
    requires std::is_member_function_pointer_v<M>
auto MakeDelegate(T* object, M method) {
    return Delegate<typename Detail::MemberSignature<M>::Type>(object, method);
}

/// A delegate of a free function, with the function's own signature.
template <typename R, typename... P>
Delegate<R(P...)> MakeDelegate(R (*function)(P...)) {
    return Delegate<R(P...)>(function);
}

}  // namespace Engine

/// Delegates hash by identity, so they can key hash maps.
template <typename S>
struct std::hash<Engine::Delegate<S>> {
    std::size_t operator()(const Engine::Delegate<S>& d) const noexcept { return d.Hash(); }
};
