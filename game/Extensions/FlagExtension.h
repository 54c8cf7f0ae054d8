#pragma once
// Flag-set helpers for enumerations used as bit sets, working on the enumeration's 32-bit value.
#include <cstdint>
#include <type_traits>

namespace Emberly::Extensions {

class FlagExtension {
public:
    /// True when any bit of `flag` is set in `flags`.
    template <typename E>
    static bool IsSet(E flags, E flag) {
        static_assert(std::is_enum_v<E>, "flags are enumerations");
        return (Bits(flags) & Bits(flag)) != 0;
    }
    /// Sets every bit of `flag` in `flags`.
    template <typename E>
    static void Set(E& flags, E flag) {
        static_assert(std::is_enum_v<E>, "flags are enumerations");
        flags = static_cast<E>(static_cast<std::underlying_type_t<E>>(Bits(flags) | Bits(flag)));
    }
    /// Clears every bit of `flag` in `flags`.
    template <typename E>
    static void Unset(E& flags, E flag) {
        static_assert(std::is_enum_v<E>, "flags are enumerations");
        flags = static_cast<E>(static_cast<std::underlying_type_t<E>>(Bits(flags) & ~Bits(flag)));
    }

private:
    template <typename E>
    static std::int32_t Bits(E value) {
        return static_cast<std::int32_t>(static_cast<std::underlying_type_t<E>>(value));
    }
};

}  // namespace Emberly::Extensions
