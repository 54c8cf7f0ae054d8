#pragma once
// Integer arithmetic that meets values from outside (settings, stat totals built from them) and must not
// overflow: sums stop at the type's ends, and a float becomes the nearest integer the type can hold
// (NaN becomes 0). Game rules then see a very large number, never undefined behaviour.
#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {

/// a + b, held within the range of int32.
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b);
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

/// `value` (already rounded the way the caller wants) as an int32, clamped to its range; NaN gives 0.
inline std::int32_t SaturatingInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace Engine
