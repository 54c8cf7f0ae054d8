#pragma once
// Number helpers of the in-house library.
#include <cmath>

namespace Emberly::Extensions {

class NumberExtensions {
public:
    /// True when a and b differ by strictly less than `tolerance`.
    static bool IsEquals(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }
};

}  // namespace Emberly::Extensions
