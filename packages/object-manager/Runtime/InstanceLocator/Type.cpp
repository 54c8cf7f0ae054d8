#include "packages/object-manager/Runtime/InstanceLocator/Type.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Kitwork::ObjectManager {

Type::Type(const std::type_info& info, std::string name, ThrowFn throwFn, CatchFn catchFn)
    : m_index(info), m_name(std::move(name)), m_fullName(Demangle(info.name())), m_throw(throwFn), m_catch(catchFn) {}

bool Type::IsSameOrSubclassOf(const Type& potentialBase) const {
    if (*this == potentialBase) return true;
    // A handler for a pointer to the base catches a thrown pointer to this type exactly when the base
    // is a public, unambiguous base of it.
    return potentialBase.m_catch(m_throw);
}

std::string Type::Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

std::string Type::StripNamespaces(std::string_view full) {
    // Only separators outside template argument lists and parentheses ("(anonymous namespace)") count.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return std::string(full.substr(start));
}

}  // namespace Kitwork::ObjectManager
