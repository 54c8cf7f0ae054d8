/*
 * Converts string lists to and from JSON by way of a local wrapper struct, whose VisitMembers
 * names the single member for both directions.
 */
#include "packages/analytics/Runtime/Core/JsonListUtility.h"

#include "engine/json/Json.h"

namespace Kitwork::Analytics {
namespace {
struct ListWrapper {
    std::vector<std::string> list;
    template <class V>
    void VisitMembers(V& v) {
        v("list", list);
    }
};
}  // namespace

std::string JsonListUtility::ToJson(const std::vector<std::string>& list, bool prettyPrint) {
    ListWrapper wrapper{list};
    return Engine::ToJsonText(wrapper, prettyPrint);
}

std::vector<std::string> JsonListUtility::FromJson(std::string_view json) {
    ListWrapper wrapper;
    // A failed read discards whatever the wrapper may already hold.
    if (!Engine::FromJsonText(json, wrapper)) return {};
    // A member of a local is not moved implicitly; without std::move the list would be copied.
    return std::move(wrapper.list);
}

}  // namespace Kitwork::Analytics
