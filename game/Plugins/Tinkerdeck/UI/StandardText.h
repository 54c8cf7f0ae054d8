#pragma once
// The standard text form of a value shown by the debug menu's labels and dropdowns: strings as they
// are, enumerations by their member name (their number when they have no name table entry), numbers
// in their shortest form, booleans as "True" or "False".
#include <cstdio>
#include <string>
#include <type_traits>

#include "engine/core/EnumNames.h"

namespace Tinkerdeck::UI {

template <class T>
std::string StandardText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string>) {
        return std::string(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_enum_v<T>) {
        const char* name = Engine::ToString(value);
        if (name && *name) return name;
        return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
        return buffer;
    } else {
        static_assert(sizeof(T) == 0, "give the control a naming function for this type");
    }
}

}  // namespace Tinkerdeck::UI
