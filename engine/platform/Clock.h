#pragma once
// The platform's UTC clock. Everything that stamps dates (sessions, cohorts, log lines of the analytics
// clients) asks here instead of reading the system clock, so that tests can fix the time and move it.
// Main thread only.
#include <chrono>

namespace Engine {

class Clock {
public:
    /// A point in UTC time (the system clock counts UTC seconds since 1970, leap seconds aside).
    using TimePoint = std::chrono::system_clock::time_point;

    /// The current UTC time: the fixed time when one is set, else the system clock.
    static TimePoint UtcNow();
    /// Fixes the clock at `time` until UseSystemTime (tests).
    static void SetUtcNow(TimePoint time);
    /// Moves a fixed clock forward by `duration` (fixes it at the system time first when it was not).
    static void Advance(std::chrono::system_clock::duration duration);
    /// Goes back to the system clock.
    static void UseSystemTime();
    /// True while a fixed time is set.
    static bool IsFixed();
};

}  // namespace Engine
