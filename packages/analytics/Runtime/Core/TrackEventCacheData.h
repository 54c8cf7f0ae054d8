#pragma once
// One event waiting in the persisted queue, with its event data and user data as text lists.
#include <cstdint>
#include <string>
#include <vector>

#include "packages/analytics/Runtime/Core/ETrackingEndpoint.h"
#include "packages/analytics/Runtime/Core/EventStamp.h"
#include "packages/analytics/Runtime/Core/ValueDictionary.h"

namespace Kitwork::Analytics {

/// A queued event. Values are kept as text (absent ones as STRING_NULL_VALUE); beside each text list
/// a list of type names ("string", "int", "double", "float", "bool", "null") says what each value
/// was, so the rebuilt maps carry the types the event was tracked with. A record stored without type
/// lists (by an older build), or with lists that do not match, rebuilds every value as text. The
/// record also keeps the event's stamp (time, session, id); an older record without one gets a fresh
/// stamp when it is rebuilt.
struct TrackEventCacheData {
    /// The event name.
    std::string eventName;
    /// Keys of the event data.
    std::vector<std::string> m_eventDataKeys;
    /// Values of the event data, same order and length as the keys.
    std::vector<std::string> m_eventDataValues;
    /// Keys of the user data gathered when the event was tracked.
    std::vector<std::string> m_userDataKeys;
    /// Values of the user data.
    std::vector<std::string> m_userDataValues;
    /// Where the event goes.
    ETrackingEndpoint endPoint = ETrackingEndpoint::AMPLITUDE;
    /// Type names of the event data values.
    std::vector<std::string> m_eventDataTypes;
    /// Type names of the user data values.
    std::vector<std::string> m_userDataTypes;
    /// When the event was tracked (milliseconds since the epoch; 0: not known).
    std::int64_t m_time = 0;
    /// The session the event belongs to (its start in milliseconds; -1: none).
    std::int64_t m_sessionId = -1;
    /// The event's own id ("" : not known).
    std::string m_insertId;

    /// Stored members in order; older list names are accepted when reading.
    template <class V>
    void VisitMembers(V& v) {
        v("eventName", eventName);
        v("m_eventDataKeys", m_eventDataKeys, {"eventDataKeys"});
        v("m_eventDataValues", m_eventDataValues, {"eventDataValues"});
        v("m_userDataKeys", m_userDataKeys, {"userDataKeys"});
        v("m_userDataValues", m_userDataValues, {"userDataValues"});
        v("endPoint", endPoint);
        v("m_eventDataTypes", m_eventDataTypes);
        v("m_userDataTypes", m_userDataTypes);
        v("m_time", m_time);
        v("m_sessionId", m_sessionId);
        v("m_insertId", m_insertId);
    }

    /// Overwrites the record; a null map gives empty lists; no stamp gives a fresh one. Reuses the
    /// lists' storage.
    void Fill(const std::string& name, const ValueDictionary* eventData, const ValueDictionary* userDataDict,
              ETrackingEndpoint endpoint, const EventStamp* stamp = nullptr);
    /// Rebuilds the event data into `out` (emptied first) with the stored types; false, with `out`
    /// empty, when the lists differ in length or a key repeats.
    bool GetEventData(ValueDictionary& out) const;
    /// Rebuilds the user data into `out` likewise.
    bool GetUserData(ValueDictionary& out) const;
    /// The stored stamp; a fresh one (time now, new id) for a record that has none.
    EventStamp GetStamp() const;
};

/// The stored type name of a value.
const char* StoredTypeName(const AnalyticsValue& value);
/// The value of type `typeName` whose stored text is `text`; the text itself (a string) when the type
/// is unknown or the text does not read as that type.
AnalyticsValue FromStoredText(std::string_view text, std::string_view typeName);

}  // namespace Kitwork::Analytics
