#pragma once
// Name tables for enumerations stored by value: ToString, TryParse and the check that a stored number
// is one of the enumeration's members. A type opts in by specializing EnumTable<E>.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace Engine {

/// One member of an enumeration: its value and its name as written in data and logs.
template <typename E>
struct EnumEntry {
    E value;
    const char* name;
};

/// The members of E; specialize for each enumeration stored by value, e.g.
/// `template <> inline constexpr auto EnumTable<StatId> = std::to_array<EnumEntry<StatId>>({...});`
template <typename E>
inline constexpr std::array<EnumEntry<E>, 0> EnumTable{};

/// The member's name, or "" when the value is not a member (a flag combination, say).
template <typename E>
constexpr const char* ToString(E value) {
    for (const auto& entry : EnumTable<E>)
        if (entry.value == value) return entry.name;
    return "";
}

/// Parses a member name; false and `out` untouched when it names no member.
template <typename E>
constexpr bool TryParse(std::string_view name, E& out) {
    for (const auto& entry : EnumTable<E>)
        if (name == entry.name) {
            out = entry.value;
            return true;
        }
    return false;
}

/// True when `number` is the value of one of E's members.
template <typename E>
constexpr bool IsEnumValue(std::int64_t number) {
    for (const auto& entry : EnumTable<E>)
        if (static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(entry.value)) == number) return true;
    return false;
}

}  // namespace Engine
