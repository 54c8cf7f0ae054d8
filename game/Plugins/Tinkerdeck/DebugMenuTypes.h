#pragma once
// The registration of debug menu classes. Game code registers each menu class once at start-up
// (DebugMenuTypes::Register<GeneralDebugMenu>()); the controller makes one instance of every
// registered class with its parameterless constructor. Registering a class twice keeps one entry.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "game/Plugins/Tinkerdeck/ADebugMenu.h"

namespace Tinkerdeck {

class DebugMenuTypes {
public:
    /// Makes a new menu.
    using Factory = std::function<std::unique_ptr<ADebugMenu>()>;

    /// Registers the menu class T (a concrete ADebugMenu with a parameterless constructor).
    template <class T>
        requires std::is_base_of_v<ADebugMenu, T> && (!std::is_abstract_v<T>) && std::is_default_constructible_v<T>
    static void Register() {
        auto& entries = Entries();
        const std::type_index type(typeid(T));
        if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.type == type; })) return;
        entries.push_back({type, [] { return std::unique_ptr<ADebugMenu>(new T()); }});
    }
    /// One new instance of every registered class, sorted by Name() in ordinal order.
    static std::vector<std::unique_ptr<ADebugMenu>> CreateAll();
    /// Forgets every registration (tests).
    static void Clear() { Entries().clear(); }
    /// Ordinal (code-unit) comparison of two names.
    static bool OrdinalLess(const std::string& a, const std::string& b);

private:
    struct Entry {
        std::type_index type;
        Factory factory;
    };
    static std::vector<Entry>& Entries();
};

}  // namespace Tinkerdeck
