// Fuzz target for the analytics module's stored event queue: arbitrary text under the queue's
// preference key, read back through the queue's public functions only (so a change of the stored
// record format keeps this target valid). Loading never throws; what a loaded queue writes loads
// again as the same queue; every waiting event rebuilds its data or refuses with an empty map; the
// queue empties by dequeuing.
#include "engine/prefs/PreferenceStore.h"
#include "fuzz/FuzzSupport.h"
#include "packages/analytics/Runtime/Core/TrackEventCacheDataQueue.h"
#include "packages/analytics/Runtime/Core/ValueDictionary.h"

using Kitwork::Analytics::TrackEventCacheDataQueue;
using Kitwork::Analytics::ValueDictionary;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::PreferenceStore& store = Engine::PreferenceStore::Main();  // in memory: nothing is opened
    store.DeleteAll();
    store.SetString(TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY, FuzzSupport::Text(data, size));

    TrackEventCacheDataQueue queue = TrackEventCacheDataQueue::Load();
    const std::string written = queue.ToJsonText();
    store.SetString(TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY, written);
    const TrackEventCacheDataQueue again = TrackEventCacheDataQueue::Load();
    FuzzSupport::Check(again.Count() == queue.Count(), "a saved queue reads back with another number of events");
    FuzzSupport::Check(again.ToJsonText() == written, "a saved queue reads back as another queue");

    ValueDictionary map;
    for (int i = 0; i < queue.Count(); ++i) {
        const auto& record = queue.At(static_cast<std::size_t>(i));
        if (!record.GetEventData(map)) FuzzSupport::Check(map.Empty(), "refused event data left entries behind");
        if (!record.GetUserData(map)) FuzzSupport::Check(map.Empty(), "refused user data left entries behind");
    }
    const int count = queue.Count();
    for (int i = 0; i < count; ++i) queue.Dequeue();
    FuzzSupport::Check(queue.Count() == 0, "a queue does not empty by dequeuing each event");
    queue.Save();
    FuzzSupport::Check(TrackEventCacheDataQueue::Load().Count() == 0, "an emptied queue reads back with events");
    return 0;
}
