/*
 * Turns analytics values into text. AppendText picks the form by the type held, and sends doubles
 * and floats through Layout, which takes the digits and exponent from the engine's scientific form
 * and places the decimal point itself. ToText wraps AppendText for a fresh string, and
 * ToStoredText puts a marker in place of an absent value. No state is kept between calls.
 */
#include "packages/analytics/Runtime/Core/AnalyticsValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/core/NumberText.h"

namespace Kitwork::Analytics {
namespace {

/// Lays out the shortest round-trip digits the way the invariant culture's general format does:
/// fixed notation while the decimal exponent lies in [-5, maxFixed), else d.dddE+XX with at least two
/// exponent digits. `maxFixed` is 15 for doubles and 7 for floats, widened to the digit count when the
/// shortest form has more digits than that.
template <typename T>
std::string Layout(T value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    const auto result = Engine::ToCharsScientific(buffer, buffer + sizeof buffer, value);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    // atoi accepts the exponent's sign, so "+15" gives 15 and "-05" gives -5.
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out;
    if (negative) out += '-';
    // The sign is already written, so negative zero comes out as "-0".
    if (digits == "0") {
        out += '0';
        return out;
    }
    const int digitCount = static_cast<int>(digits.size());
    // A 16-digit number such as 1234567890123456 has scale 16 and stays in fixed notation, while
    // 1E+15, one digit at the same scale, exceeds 15 and takes an exponent.
    const int maxFixed = digitCount > precision ? digitCount : precision;
    const int scale = exponent + 1;  // digits before the decimal point
    // At the small end, 0.0001 has scale -3 and stays fixed; 0.00001 has scale -4 and becomes
    // 1E-05.
    if (scale > maxFixed || scale < -3) {
        out += digits[0];
        if (digitCount > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (scale <= 0) {
        // For 0.00012 the digits are "12" and the scale is -3, so three zeros follow the point.
        out += "0.";
        out.append(static_cast<std::size_t>(-scale), '0');
        out += digits;
    } else if (scale >= digitCount) {
        out += digits;
        // For 1500 the digits are "15" and the scale is 4, so two zeros are restored.
        out.append(static_cast<std::size_t>(scale - digitCount), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(scale));
        out += '.';
        out.append(digits, static_cast<std::size_t>(scale), std::string::npos);
    }
    return out;
}

}  // namespace

std::string FormatDouble(double value) { return Layout(value, 15); }

std::string FormatFloat(float value) { return Layout(value, 7); }

void AppendText(std::string& out, const AnalyticsValue& value) {
    // The case numbers follow the order of the alternatives in AnalyticsValue; reordering the
    // variant means renumbering them.
    switch (value.index()) {
        case 0: return;
        case 1: out += std::get<std::string>(value); return;
        case 2: {
            // The longest 32-bit integer, -2147483648, takes 11 characters, so the conversion
            // cannot run out of room.
            char buffer[16];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<std::int32_t>(value));
            out.append(buffer, result.ptr);
            return;
        }
        case 3: out += FormatDouble(std::get<double>(value)); return;
        case 4: out += FormatFloat(std::get<float>(value)); return;
        case 5: out += std::get<bool>(value) ? "True" : "False"; return;
    }
}

std::string ToText(const AnalyticsValue& value) {
    std::string out;
    AppendText(out, value);
    return out;
}

std::string ToStoredText(const AnalyticsValue& value) { return IsNull(value) ? std::string(STRING_NULL_VALUE) : ToText(value); }

}  // namespace Kitwork::Analytics
