#pragma once
// Readable names for parameterised test cases: GoogleTest accepts only letters, digits and '_', and
// CTest shows the name as it stands, so a case's own words become the name instead of a byte dump.
#include <cctype>
#include <string>

namespace TestSupport {

/// `text` with every run of other characters turned into one '_' (none at the ends); "empty" for an
/// empty or all-symbol text.
inline std::string TestNameFrom(const std::string& text) {
    std::string name;
    bool gap = false;
    for (const char ch : text) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            if (gap && !name.empty()) name.push_back('_');
            name.push_back(ch);
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? "empty" : name;
}

/// A whole number as a name part: "-1500" becomes "minus1500".
inline std::string TestNameFrom(long long number) {
    return number < 0 ? "minus" + std::to_string(-static_cast<unsigned long long>(number)) : std::to_string(number);
}

}  // namespace TestSupport
