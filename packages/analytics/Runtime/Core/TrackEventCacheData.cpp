/*
 * Turns a tracked event into parallel lists of text that can be stored, and back into typed maps.
 * Fill writes a whole record, with each map becoming keys, values and type names at matching
 * positions. GetEventData and GetUserData reverse this, reading each value by its type name and
 * falling back to plain text when it does not fit. GetStamp returns the stored stamp or replaces
 * what is missing from it.
 */
#include "packages/analytics/Runtime/Core/TrackEventCacheData.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/NumberText.h"

namespace Kitwork::Analytics {
namespace {

void ToLists(const ValueDictionary* map, std::vector<std::string>& keys, std::vector<std::string>& values,
             std::vector<std::string>& types) {
    if (!map) {
        keys.clear();
        values.clear();
        types.clear();
        return;
    }
    // Resizing rather than clearing keeps the strings' storage for the next record.
    keys.resize(map->Count());
    values.resize(map->Count());
    types.resize(map->Count());
    std::size_t i = 0;
    for (const ValueDictionary::Entry& entry : *map) {
        keys[i] = entry.key;
        std::string& text = values[i];
        // A reused string still holds the previous record's value, and AppendText adds to what is
        // there.
        text.clear();
        if (IsNull(entry.value))
            text = STRING_NULL_VALUE;
        else
            AppendText(text, entry.value);
        types[i] = StoredTypeName(entry.value);
        ++i;
    }
}

// Position i in the three lists describes one entry: value "5" with type "int" gives the number 5,
// but with an empty type list it gives the text "5".
bool FromLists(const std::vector<std::string>& keys, const std::vector<std::string>& values, const std::vector<std::string>& types,
               ValueDictionary& out) {
    out.Clear();
    if (keys.size() != values.size()) return false;
    // Type lists that do not match the values (an older record has none) are not trusted: text.
    const bool typed = types.size() == keys.size();
    out.Reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // One repeated key rejects the whole map, so entries already added are removed and the
        // caller never sees a partial result.
        if (out.ContainsKey(keys[i])) {
            out.Clear();
            return false;
        }
        // The null marker is tested before the type, so absent values are also recognised in
        // records without type lists.
        if (values[i] == STRING_NULL_VALUE)
            out.Add(keys[i], AnalyticsValue{});
        else if (!typed || types[i] == "string")
            out.AddText(keys[i], values[i]);
        else
            out.Add(keys[i], FromStoredText(values[i], types[i]));
    }
    return true;
}

/// A floating-point text in the default form ("1.5", "1E+15", "NaN", "Infinity", "-Infinity").
template <typename T>
bool ParseFloating(std::string_view text, T& out) {
    if (text == "NaN") {
        out = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    if (text == "Infinity" || text == "-Infinity") {
        out = text.front() == '-' ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    const auto result = Engine::FromChars(text.data(), text.data() + text.size(), out);
    // The parse must end exactly at the end of the text: "1.5x" stops at the x and is refused.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

// The cases follow the order of the alternatives in AnalyticsValue. The names are stored and
// compared again in FromStoredText, so a change to either must be made in both.
const char* StoredTypeName(const AnalyticsValue& value) {
    switch (value.index()) {
        case 1: return "string";
        case 2: return "int";
        case 3: return "double";
        case 4: return "float";
        case 5: return "bool";
        default: return "null";
    }
}

AnalyticsValue FromStoredText(std::string_view text, std::string_view typeName) {
    if (typeName == "int") {
        std::int32_t number = 0;
        // "12a" leaves a character unread and "3000000000" overflows 32 bits; both drop to the
        // last return and stay text.
        const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
        if (result.ec == std::errc() && result.ptr == text.data() + text.size()) return number;
    } else if (typeName == "double") {
        double number = 0;
        if (ParseFloating(text, number)) return number;
    } else if (typeName == "float") {
        float number = 0;
        if (ParseFloating(text, number)) return number;
    } else if (typeName == "bool") {
        if (text == "True") return true;
        if (text == "False") return false;
    } else if (typeName == "null" && text == STRING_NULL_VALUE) {
        return AnalyticsValue{};
    }
    return std::string(text);
}

void TrackEventCacheData::Fill(const std::string& name, const ValueDictionary* eventData, const ValueDictionary* userDataDict,
                               ETrackingEndpoint endpoint, const EventStamp* stamp) {
    // The record may come from the queue's pool, so every member is overwritten here; one left out
    // would carry over from an earlier event.
    eventName = name;
    endPoint = endpoint;
    ToLists(eventData, m_eventDataKeys, m_eventDataValues, m_eventDataTypes);
    ToLists(userDataDict, m_userDataKeys, m_userDataValues, m_userDataTypes);
    // The fresh stamp is a named local because the reference below may bind to it.
    const EventStamp fresh = stamp ? EventStamp{} : EventStamp::Now();
    const EventStamp& use = stamp ? *stamp : fresh;
    m_time = use.timeMilliseconds;
    m_sessionId = use.sessionId;
    m_insertId = use.insertId;
}

bool TrackEventCacheData::GetEventData(ValueDictionary& out) const {
    return FromLists(m_eventDataKeys, m_eventDataValues, m_eventDataTypes, out);
}

bool TrackEventCacheData::GetUserData(ValueDictionary& out) const { return FromLists(m_userDataKeys, m_userDataValues, m_userDataTypes, out); }

EventStamp TrackEventCacheData::GetStamp() const {
    // Without a usable id the stored time is dropped too and only the session is kept. Each call
    // then makes another stamp, so two calls on such a record do not agree.
    if (m_insertId.empty() || m_insertId.size() > 36) return EventStamp::Now(m_sessionId);
    EventStamp stamp;
    // A record with an id but a time of 0 or less keeps its id and session and takes the current
    // time.
    stamp.timeMilliseconds = m_time > 0 ? m_time : EventStamp::Now().timeMilliseconds;
    stamp.sessionId = m_sessionId;
    stamp.insertId = m_insertId;
    return stamp;
}

}  // namespace Kitwork::Analytics
