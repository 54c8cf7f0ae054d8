#pragma once
// The values carried by analytics events and user data, and their text forms.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace Kitwork::Analytics {

/// The text that stands for a missing value in persisted records.
inline constexpr const char* STRING_NULL_VALUE = "__ANALYTICS_MODULE_NULL_VALUE";

/// A value of an event or user-data entry: absent (null), a string, a 32-bit integer, a double, a
/// float or a boolean.
using AnalyticsValue = std::variant<std::monostate, std::string, std::int32_t, double, float, bool>;

/// True for the absent value.
inline bool IsNull(const AnalyticsValue& value) { return std::holds_alternative<std::monostate>(value); }

/// Appends the value's default text form to `out`: integers in decimal digits, booleans "True" or
/// "False", strings unchanged, floating-point numbers in their shortest round-trip form with the
/// invariant culture's layout (1.5, 1E+15, 1E-05, NaN, Infinity); the absent value appends nothing.
void AppendText(std::string& out, const AnalyticsValue& value);
/// The value's default text form (see AppendText).
std::string ToText(const AnalyticsValue& value);
/// The text stored for a value in persisted records: STRING_NULL_VALUE for the absent value, else
/// its default text form.
std::string ToStoredText(const AnalyticsValue& value);
/// A double in the default text form.
std::string FormatDouble(double value);
/// A float in the default text form (shortest form of the float, not of its double widening).
std::string FormatFloat(float value);

}  // namespace Kitwork::Analytics
