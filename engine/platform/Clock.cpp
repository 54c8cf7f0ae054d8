/*
 * Answers from one optional time that overrides the system clock while it is set.
 */
#include "engine/platform/Clock.h"

#include <optional>

namespace Engine {
namespace {
std::optional<Clock::TimePoint>& Fixed() {
    static std::optional<Clock::TimePoint> fixed;
    return fixed;
}
}  // namespace

Clock::TimePoint Clock::UtcNow() { return Fixed() ? *Fixed() : std::chrono::system_clock::now(); }

void Clock::SetUtcNow(TimePoint time) { Fixed() = time; }

// On an unfixed clock this freezes time at now plus the duration; it no longer runs on.
void Clock::Advance(std::chrono::system_clock::duration duration) { Fixed() = UtcNow() + duration; }

void Clock::UseSystemTime() { Fixed().reset(); }

bool Clock::IsFixed() { return Fixed().has_value(); }

}  // namespace Engine
