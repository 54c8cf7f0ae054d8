#pragma once
// A small run-time type descriptor: identity, names and the "same or derived" test the instance
// locator offers, for C++ types, which carry no reflection of their own.
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Kitwork::ObjectManager {

/// One descriptor per type, made on first use by Type::Of<T>() and alive for the process.
///
/// Names: `Name()` is the short name without namespaces ("Thing" for `A::B::Thing`, "Box<int>" for
/// `A::Box<int>`); a type may choose its own by declaring `static constexpr std::string_view TypeName`.
/// `FullName()` is the demangled C++ name.
///
/// Derivation: IsSameOrSubclassOf asks the language itself. Each descriptor can throw a null pointer of
/// its type and can tell whether a thrown pointer is caught by a handler for a pointer to its type; a
/// handler for `B*` catches a thrown `D*` exactly when B is D or a public, unambiguous base of D, at any
/// depth and through multiple inheritance. That needs no registration, but each test that is not an
/// identity costs a thrown exception (microseconds), so it is meant for set-up paths, not per frame.
/// Private, protected and ambiguous bases read as unrelated.
class Type {
public:
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    /// The descriptor of T (cv and reference qualifiers ignored).
    template <typename T>
    static const Type& Of() {
        using U = std::remove_cvref_t<T>;
        static_assert(!std::is_void_v<U>, "void has no descriptor");
        static const Type type(typeid(U), ShortNameOf<U>(), &Thrower<U>::Throw, &Thrower<U>::Catches);
        return type;
    }

    /// Identity usable as a map key; equal to std::type_index(typeid(T)).
    std::type_index Index() const { return m_index; }
    /// The short name, without namespaces.
    const std::string& Name() const { return m_name; }
    /// The demangled name with namespaces.
    const std::string& FullName() const { return m_fullName; }
    /// True when this is `potentialBase` or derives from it (publicly, unambiguously).
    bool IsSameOrSubclassOf(const Type& potentialBase) const;

    /// Descriptors are equal when they describe the same type.
    friend bool operator==(const Type& a, const Type& b) { return a.m_index == b.m_index; }

    /// The demangled form of a typeid name.
    static std::string Demangle(const char* mangled);
    /// `full` without its namespaces and enclosing classes (template arguments are kept whole).
    static std::string StripNamespaces(std::string_view full);

private:
    using ThrowFn = void (*)();
    using CatchFn = bool (*)(ThrowFn thrower);

    template <typename U>
    struct Thrower {
        [[noreturn]] static void Throw() { throw static_cast<U*>(nullptr); }
        static bool Catches(ThrowFn thrower) {
            try {
                thrower();
            } catch (U*) {
                return true;
            } catch (...) {
            }
            return false;
        }
    };

    template <typename U>
    static std::string ShortNameOf() {
        if constexpr (requires { std::string_view(U::TypeName); })
            return std::string(std::string_view(U::TypeName));
        else
            return StripNamespaces(Demangle(typeid(U).name()));
    }

    Type(const std::type_info& info, std::string name, ThrowFn throwFn, CatchFn catchFn);

    std::type_index m_index;
    std::string m_name;
    std::string m_fullName;
    ThrowFn m_throw;
    CatchFn m_catch;
};

}  // namespace Kitwork::ObjectManager
