#include "packages/analytics/Runtime/Core/TrackEventCacheData.h"

namespace Kitwork::Analytics {
namespace {

void ToLists(const ValueDictionary* map, std::vector<std::string>& keys, std::vector<std::string>& values) {
    if (!map) {
        keys.clear();
        values.clear();
        return;
    }
    // Resizing rather than clearing keeps the strings' storage for the next record.
    keys.resize(map->Count());
    values.resize(map->Count());
    std::size_t i = 0;
    for (const ValueDictionary::Entry& entry : *map) {
        keys[i] = entry.key;
        std::string& text = values[i];
        text.clear();
        if (IsNull(entry.value))
            text = STRING_NULL_VALUE;
        else
            AppendText(text, entry.value);
        ++i;
    }
}

bool FromLists(const std::vector<std::string>& keys, const std::vector<std::string>& values, ValueDictionary& out) {
    out.Clear();
    if (keys.size() != values.size()) return false;
    out.Reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (out.ContainsKey(keys[i])) {
            out.Clear();
            return false;
        }
        if (values[i] == STRING_NULL_VALUE)
            out.Add(keys[i], AnalyticsValue{});
        else
            out.AddText(keys[i], values[i]);
    }
    return true;
}

}  // namespace

void TrackEventCacheData::Fill(const std::string& name, const ValueDictionary* eventData, const ValueDictionary* userDataDict,
                               ETrackingEndpoint endpoint) {
    eventName = name;
    endPoint = endpoint;
    ToLists(eventData, m_eventDataKeys, m_eventDataValues);
    ToLists(userDataDict, m_userDataKeys, m_userDataValues);
}

bool TrackEventCacheData::GetEventData(ValueDictionary& out) const { return FromLists(m_eventDataKeys, m_eventDataValues, out); }

bool TrackEventCacheData::GetUserData(ValueDictionary& out) const { return FromLists(m_userDataKeys, m_userDataValues, out); }

}  // namespace Kitwork::Analytics
