#pragma once
// Value hashes and tolerant comparisons shared by the appearance records, the corners and the mesh
// cache key. A float hashes by its bit pattern (+0 and -0 alike), a bool as 0 or 1, an int or enum as
// its value; vectors and colours mix their components with fixed shifts so that swapped channels
// hash differently.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"

namespace Kitwork::ProceduralPolygons::ValueHash {

/// The value hash of a float: its bit pattern, with both zeros (which compare equal) hashing alike.
inline std::int32_t Of(float value) {
    if (value == 0.0f) return 0;
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<std::int32_t>(value);
#else
    std::int32_t bits;  // a standard library without bit_cast (libc++ 13): the same bits, copied
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
#endif
}
/// The value hash of a bool: 1 or 0.
inline std::int32_t Of(bool value) { return value ? 1 : 0; }
/// The value hash of an int: the int itself.
inline std::int32_t Of(std::int32_t value) { return value; }
/// The value hash of an enumeration: its number.
template <class E>
    requires std::is_enum_v<E>
inline std::int32_t Of(E value) {
    return static_cast<std::int32_t>(value);
}

/// Left shift on the 32-bit pattern (wraps, never overflows).
inline std::int32_t ShiftLeft(std::int32_t value, int bits) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << bits);
}
/// Arithmetic right shift (keeps the sign, as on a 32-bit signed integer).
inline std::int32_t ShiftRight(std::int32_t value, int bits) { return value >> bits; }

/// h(x) XOR (h(y) << 2).
inline std::int32_t Of(const glm::vec2& v) { return Of(v.x) ^ ShiftLeft(Of(v.y), 2); }
/// h(r) XOR (h(g) << 2) XOR (h(b) >> 2) XOR (h(a) >> 1).
inline std::int32_t Of(const Engine::Color& c) {
    return Of(c.r) ^ ShiftLeft(Of(c.g), 2) ^ ShiftRight(Of(c.b), 2) ^ ShiftRight(Of(c.a), 1);
}

/// Vectors are equal when the squared length of their difference is below 1e-10.
inline bool Near(const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 d = a - b;
    return d.x * d.x + d.y * d.y < 1e-10f;
}
/// Colours are equal when the sum of the squared channel differences is below 1e-10.
inline bool Near(const Engine::Color& a, const Engine::Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace Kitwork::ProceduralPolygons::ValueHash
