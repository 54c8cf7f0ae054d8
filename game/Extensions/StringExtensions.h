#pragma once
// Text helpers of the in-house library. Texts are UTF-8; characters are whole code points.
#include <string>
#include <string_view>

namespace Emberly::Extensions {

class StringExtensions {
public:
    /// The text with every occurrence of each character of `charsToRemove` removed.
    static std::string Filter(std::string_view text, std::string_view charsToRemove);
    /// A space put before every upper-case letter A to Z, then white space trimmed from both ends
    /// ("HealthBar" gives "Health Bar", "ABC" gives "A B C").
    static std::string SplitCamelCase(std::string_view text);
};

}  // namespace Emberly::Extensions
