// The C-library equivalents of floating-point to_chars and from_chars (what a standard library without
// them uses, such as the browser build's) give the standard's own results.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/NumberText.h"

namespace {

using Engine::NumberTextDetail::ReadFloating;
using Engine::NumberTextDetail::ShortestToChars;

// Runs the C-library number conversions and the standard's to_chars and from_chars on the same
// inputs and requires identical results. Fallback and Standard each turn one number into text, and
// the tests compare the two strings over the pool that Samples builds. Floats reach
// ShortestToChars widened to double, so isFloat has to say which precision the text must identify:
// 0.1f widened is 0.10000000149011612, yet its text must still be "0.1". Reading is checked on
// hand-picked good and malformed text, then by reading float text back to the same float.
std::string Fallback(double value, bool isFloat, bool scientific) {
    char buffer[64];
    const auto result = ShortestToChars(buffer, buffer + sizeof buffer, value, isFloat, scientific);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

template <typename T>
std::string Standard(T value, bool scientific) {
    char buffer[64];
    const auto result = scientific ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                                   : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::vector<double> Samples(bool isFloat) {
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 88.33333, 1e-7, 123456789.0, 1e21, 1e22, 5e-324,
                                  std::numeric_limits<double>::max(), 0.016666668, 100.0, 1e16, 1234.5, 3e-5};
    // The fixed seed gives the same pool on each run, so a failing value can be reproduced.
    std::mt19937_64 random(20270104);
    for (int i = 0; i < 20000; ++i) {
        if (isFloat) {
            // Raw random bits spread the samples over the whole exponent range; the patterns that
            // are NaN or infinity are dropped.
            std::uint32_t bits = static_cast<std::uint32_t>(random());
            float f;
            std::memcpy(&f, &bits, sizeof f);
            if (std::isfinite(f)) values.push_back(f);
            // Short decimals from 0 to 1999.999, such as 1234567 / 1000.0 = 1234.567, stand for
            // everyday values that random bits seldom give.
            values.push_back(static_cast<float>(static_cast<double>(random() % 2000000) / 1000.0));
        } else {
            std::uint64_t bits = random();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            if (std::isfinite(d)) values.push_back(d);
            values.push_back(static_cast<double>(random() % 2000000) / 1000.0);
        }
    }
    return values;
}

TEST(NumberText, ShortestTextOfFloatsAndDoublesMatchesToChars) {
    for (const double value : Samples(true)) {
        const float f = static_cast<float>(value);
        ASSERT_EQ(Fallback(f, true, false), Standard(f, false)) << "float " << f;
        ASSERT_EQ(Fallback(f, true, true), Standard(f, true)) << "float " << f;
    }
    for (const double value : Samples(false)) {
        ASSERT_EQ(Fallback(value, false, false), Standard(value, false)) << "double " << value;
        ASSERT_EQ(Fallback(value, false, true), Standard(value, true)) << "double " << value;
    }
}

TEST(NumberText, ReadingMatchesFromCharsOnGoodAndBadText) {
    for (const std::string text : {"1", "-2.5", "0.1", "1e10", "1e-5", "3.4028235e38", "5e-324", "12abc", "1e", "  1", "+1", "", "-",
                                   ".5", "0x1p3", "inf", "-nan", "1e999", "abc"}) {
        double standard = 7, fallback = 7;
        const auto a = std::from_chars(text.data(), text.data() + text.size(), standard);
        const auto b = ReadFloating(text.data(), text.data() + text.size(), fallback, false);
        EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
        // The stop position has to agree as well: "12abc" stops after 2 characters and "0x1p3"
        // after the leading 0.
        EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
        // NaN compares unequal to itself, so for it the error code and stop position are the whole
        // check.
        if (a.ec == std::errc() && !std::isnan(standard)) {
            EXPECT_EQ(standard, fallback) << '"' << text << '"';
        }
    }
    for (const double value : Samples(true)) {
        const float f = static_cast<float>(value);
        const std::string text = Standard(f, false);
        double read = 0;
        ReadFloating(text.data(), text.data() + text.size(), read, true);
        ASSERT_EQ(static_cast<float>(read), f) << text;
    }
}

}  // namespace
