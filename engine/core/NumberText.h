#pragma once
// std::to_chars and std::from_chars for every arithmetic type. A standard library without their
// floating-point forms (libc++ 13, which Emscripten 3.1 carries) gets equivalents built on the C
// library: the same shortest round-trip text (fixed or scientific, whichever is shorter, fixed on a
// tie), the same scientific layout, and the same strict reading (no leading space or '+', no hex).
#include <charconv>
#include <cstddef>
#include <system_error>
#include <type_traits>

namespace Engine {

/// The equivalents themselves (built everywhere, so they are tested against the standard's forms).
namespace NumberTextDetail {
/// The shortest round-trip text of `value` (read as a float when `isFloat`): to_chars' plain form, or
/// its scientific form when `scientificOnly`.
std::to_chars_result ShortestToChars(char* first, char* last, double value, bool isFloat, bool scientificOnly);
/// from_chars of a float (`isFloat`) or double, into `value`.
std::from_chars_result ReadFloating(const char* first, const char* last, double& value, bool isFloat);
}  // namespace NumberTextDetail

/// std::to_chars(first, last, value): the shortest text that reads back as `value`.
template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>)
        return NumberTextDetail::ShortestToChars(first, last, static_cast<double>(value), std::is_same_v<T, float>, false);
    else
#endif
        return std::to_chars(first, last, value);
}

/// std::to_chars(first, last, value, std::chars_format::scientific) for a floating-point value.
template <typename T>
    requires std::is_floating_point_v<T>
std::to_chars_result ToCharsScientific(char* first, char* last, T value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value, std::chars_format::scientific);
#else
    return NumberTextDetail::ShortestToChars(first, last, static_cast<double>(value), std::is_same_v<T, float>, true);
#endif
}

/// std::from_chars(first, last, value).
template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) {
        double read = 0;
        const std::from_chars_result result = NumberTextDetail::ReadFloating(first, last, read, std::is_same_v<T, float>);
        if (result.ec == std::errc()) value = static_cast<T>(read);
        return result;
    } else
#endif
        return std::from_chars(first, last, value);
}

}  // namespace Engine
