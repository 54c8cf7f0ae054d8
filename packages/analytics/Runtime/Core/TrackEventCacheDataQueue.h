#pragma once
// The persisted first-in-first-out queue of events waiting to be sent.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "packages/analytics/Runtime/Core/TrackEventCacheData.h"

namespace Kitwork::Analytics {

/// Events waiting to be sent, oldest first, stored under EVENTS_TO_TRACK_KEY as
/// {"m_data":[{record}, ...]}. Dequeued records are kept for reuse, so a steady stream of queued
/// events allocates no new records. No size limit. Main thread only.
class TrackEventCacheDataQueue {
public:
    /// The preference key of the stored queue.
    static constexpr const char* EVENTS_TO_TRACK_KEY = "Analytics_Events_To_Track";

    /// An empty queue.
    TrackEventCacheDataQueue();
    TrackEventCacheDataQueue(TrackEventCacheDataQueue&&) noexcept = default;
    TrackEventCacheDataQueue& operator=(TrackEventCacheDataQueue&&) noexcept = default;

    /// The stored queue, or an empty one when nothing is stored or the text does not parse. A stored
    /// record of the wrong shape is dropped; the others keep their order.
    static TrackEventCacheDataQueue Load();
    /// Appends a record built from the two maps (either may be null) and the event's stamp (none: a
    /// fresh one), reusing a spent record.
    void Enqueue(const std::string& eventName, const ValueDictionary* eventData, const ValueDictionary* userDataDict,
                 ETrackingEndpoint endPoint, const EventStamp* stamp = nullptr);
    /// Removes and returns the oldest record; it stays readable until the next Enqueue. The queue must
    /// not be empty (std::logic_error).
    const TrackEventCacheData& Dequeue();
    /// Number of waiting records.
    int Count() const noexcept { return static_cast<int>(m_data.size()); }
    /// The waiting record at `index` (0 is the oldest).
    const TrackEventCacheData& At(std::size_t index) const { return *m_data.at(index); }
    /// Writes the queue to the preference store and asks for the store's save at the end of the frame.
    void Save() const;
    /// The stored text of the queue.
    std::string ToJsonText() const;

private:
    std::deque<std::unique_ptr<TrackEventCacheData>> m_data;
    std::vector<std::unique_ptr<TrackEventCacheData>> m_pool;
};

}  // namespace Kitwork::Analytics
