// Sums and conversions that meet outside values stop at the integer's ends instead of wrapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/SaturatingMath.h"

namespace {

// Checks that 32-bit sums and double-to-integer conversions give the nearest end of the range when
// the exact result lies outside it. Each table pairs inputs with the expected integer, and both
// ends are used as operands as well as results.
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

TEST(SaturatingMath, SumsStopAtTheEndsAndConversionsClamp) {
    struct Sum {
        std::int32_t a, b, expected;
    };
    for (const Sum& c : {Sum{2, 3, 5}, Sum{Max, 1, Max}, Sum{Max, Max, Max}, Sum{Min, -1, Min}, Sum{Min, Max, -1}, Sum{-7, 7, 0}})
        EXPECT_EQ(Engine::SaturatingAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;

    struct Conversion {
        double value;
        std::int32_t expected;
    };
    // 2147483648.0 is exactly one above Max, the smallest whole number that must clamp. NaN has no
    // nearest end and gives 0.
    for (const Conversion& c : {Conversion{3.0, 3}, Conversion{-3.0, -3}, Conversion{3e38, Max}, Conversion{-3e38, Min},
                                Conversion{2147483648.0, Max}, Conversion{std::numeric_limits<double>::infinity(), Max},
                                Conversion{-std::numeric_limits<double>::infinity(), Min},
                                Conversion{std::numeric_limits<double>::quiet_NaN(), 0}})
        EXPECT_EQ(Engine::SaturatingInt32(c.value), c.expected) << c.value;
}

}  // namespace
