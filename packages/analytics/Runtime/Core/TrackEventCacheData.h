#pragma once
// One event waiting in the persisted queue, with its event data and user data as text lists.
#include <string>
#include <vector>

#include "packages/analytics/Runtime/Core/ETrackingEndpoint.h"
#include "packages/analytics/Runtime/Core/ValueDictionary.h"

namespace Kitwork::Analytics {

/// A queued event. Values are kept as text (absent ones as STRING_NULL_VALUE), so an event rebuilt
/// from the queue carries every value as a string, whatever its type was when it was tracked.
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

    /// Stored members in order; older list names are accepted when reading.
    template <class V>
    void VisitMembers(V& v) {
        v("eventName", eventName);
        v("m_eventDataKeys", m_eventDataKeys, {"eventDataKeys"});
        v("m_eventDataValues", m_eventDataValues, {"eventDataValues"});
        v("m_userDataKeys", m_userDataKeys, {"userDataKeys"});
        v("m_userDataValues", m_userDataValues, {"userDataValues"});
        v("endPoint", endPoint);
    }

    /// Overwrites the record; a null map gives two empty lists. Reuses the lists' storage.
    void Fill(const std::string& name, const ValueDictionary* eventData, const ValueDictionary* userDataDict,
              ETrackingEndpoint endpoint);
    /// Rebuilds the event data into `out` (emptied first); false, with `out` empty, when the lists
    /// differ in length or a key repeats.
    bool GetEventData(ValueDictionary& out) const;
    /// Rebuilds the user data into `out` likewise.
    bool GetUserData(ValueDictionary& out) const;
};

}  // namespace Kitwork::Analytics
