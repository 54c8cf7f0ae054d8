/*
 * Keeps waiting events in order and moves them to and from one JSON text in the preference store.
 * Records travel between two owners: Enqueue takes a spent one from the pool, or makes one, and
 * appends it to the queue, while Dequeue moves the oldest back to the pool. Neither touches the
 * store, so changes last only once Save is called.
 */
#include "packages/analytics/Runtime/Core/TrackEventCacheDataQueue.h"

#include <stdexcept>

#include "engine/json/Json.h"
#include "engine/prefs/PreferenceStore.h"
#include "packages/analytics/Runtime/Core/AnalyticsLog.h"

namespace Kitwork::Analytics {

// Room for ten spent records up front; the pool can still grow beyond that.
TrackEventCacheDataQueue::TrackEventCacheDataQueue() { m_pool.reserve(10); }

TrackEventCacheDataQueue TrackEventCacheDataQueue::Load() {
    TrackEventCacheDataQueue queue;
    const std::string text = Engine::PreferenceStore::Main().GetString(EVENTS_TO_TRACK_KEY);
    // Nothing stored is a normal start, so it gives an empty queue without a warning.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return queue;
    const Engine::Json document = Engine::JsonDetail::ParseRecordText(text);
    if (!document.is_object()) {
        AnalyticsLog::Warning("the stored event queue does not parse; starting with an empty queue");
        return queue;
    }
    const auto found = document.find("m_data");
    if (found == document.end()) return queue;
    if (!found->is_array()) {
        AnalyticsLog::Warning("the stored event queue has no list of events; starting with an empty queue");
        return queue;
    }
    for (const Engine::Json& element : *found) {
        // Each element gets its own record, so one that fails partway is discarded whole.
        auto record = std::make_unique<TrackEventCacheData>();
        if (!element.is_object() || !Engine::FromJson(element, *record)) {
            AnalyticsLog::Warning("dropped a stored event of the wrong shape");
            continue;
        }
        queue.m_data.push_back(std::move(record));
    }
    return queue;
}

void TrackEventCacheDataQueue::Enqueue(const std::string& eventName, const ValueDictionary* eventData,
                                       const ValueDictionary* userDataDict, ETrackingEndpoint endPoint, const EventStamp* stamp) {
    std::unique_ptr<TrackEventCacheData> record;
    if (!m_pool.empty()) {
        record = std::move(m_pool.back());
        m_pool.pop_back();
    } else {
        record = std::make_unique<TrackEventCacheData>();
    }
    // Filled before it is appended, so an exception here leaves the waiting events as they were.
    record->Fill(eventName, eventData, userDataDict, endPoint, stamp);
    m_data.push_back(std::move(record));
}

const TrackEventCacheData& TrackEventCacheDataQueue::Dequeue() {
    if (m_data.empty()) throw std::logic_error("TrackEventCacheDataQueue: Dequeue on an empty queue");
    // The pool now owns the record, which keeps the returned reference valid. After dequeuing a
    // and then b, the next Enqueue takes b's record from the back and overwrites it, while a's is
    // still intact.
    m_pool.push_back(std::move(m_data.front()));
    m_data.pop_front();
    return *m_pool.back();
}

std::string TrackEventCacheDataQueue::ToJsonText() const {
    Engine::Json records = Engine::Json::array();
    // Only waiting records are written; pooled ones are already spent and would otherwise return
    // as events on the next Load.
    for (const auto& record : m_data) records.push_back(Engine::ToJson(*record));
    Engine::Json document = Engine::Json::object();
    document["m_data"] = std::move(records);
    return Engine::JsonDetail::DumpRecord(document, false);
}

void TrackEventCacheDataQueue::Save() const {
    Engine::PreferenceStore& store = Engine::PreferenceStore::Main();
    store.SetString(EVENTS_TO_TRACK_KEY, ToJsonText());
    // One save at the end of the frame holds every enqueue and dequeue of the frame (and the outbox
    // lines of the events sent), so the stored queue and the outboxes always agree.
    store.RequestSave();
}

}  // namespace Kitwork::Analytics
