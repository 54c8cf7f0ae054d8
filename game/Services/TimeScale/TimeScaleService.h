#pragma once
// The global time scale as a stack of requests (popups pause the game by asking for 0).
#include <vector>

#include "game/Services/TimeScale/TimeScaleOverride.h"

namespace Orbelle::Dustwain::Services::TimeScale {

/// Keeps the time-scale requests, oldest first. The engine's global time scale follows the latest
/// add, and after a removal the most recent remaining request (1 when none is left). Main thread only.
class TimeScaleService {
public:
    /// No requests.
    TimeScaleService() = default;
    TimeScaleService(const TimeScaleService&) = delete;
    TimeScaleService& operator=(const TimeScaleService&) = delete;

    /// Records `reason`'s request unless it already has one (which then keeps its old value), and in
    /// every case sets the global time scale to `timeScale`.
    void AddTimeScaleOverride(const void* reason, float timeScale);
    /// Drops `reason`'s request and sets the global time scale to the last remaining request's scale,
    /// or 1 when none remains. Without a request of `reason`, nothing changes.
    void RemoveTimeScaleOverride(const void* reason);
    /// The requests, oldest first (diagnostics and tests).
    const std::vector<TimeScaleOverride>& TimeScaleOverrides() const { return _timeScaleOverrides; }

private:
    std::vector<TimeScaleOverride> _timeScaleOverrides;
};

}  // namespace Orbelle::Dustwain::Services::TimeScale
