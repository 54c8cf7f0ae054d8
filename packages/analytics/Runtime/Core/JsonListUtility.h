#pragma once
// Stored string lists: a wrapper object whose single member "list" holds the list, {"list":["a","b"]}.
#include <string>
#include <string_view>
#include <vector>

namespace Kitwork::Analytics {

class JsonListUtility {
public:
    /// The JSON text of the wrapper around `list`, compact or indented.
    static std::string ToJson(const std::vector<std::string>& list, bool prettyPrint = false);
    /// The "list" member of a wrapper; empty when the member is absent ("{}"), or when the text is not
    /// such a wrapper.
    static std::vector<std::string> FromJson(std::string_view json);
};

}  // namespace Kitwork::Analytics
