#pragma once
// What the module knows of an event besides its name and data: when it was tracked, the session it
// belongs to and an id of its own. Fixed when the event is tracked and kept in the stored queue, so an
// event sent later, or written again after a crash, still carries the same time and id (the services
// use the id to drop a copy they already have).
#include <cstdint>
#include <string>

namespace Kitwork::Analytics {

struct EventStamp {
    /// When the event was tracked: milliseconds since the Unix epoch, UTC.
    std::int64_t timeMilliseconds = 0;
    /// The start of the session the event belongs to, in milliseconds since the epoch; -1 outside one.
    std::int64_t sessionId = -1;
    /// Unique per event: a random UUID (36 characters).
    std::string insertId;

    /// A stamp for an event tracked now in the session `sessionId`, with a new id.
    static EventStamp Now(std::int64_t sessionId = -1);
};

/// A new random UUID (version 4, lower case, 36 characters) from a source that is not the game's
/// seeded one: two runs with the same seed must still give different ids.
std::string NewInsertId();

}  // namespace Kitwork::Analytics
