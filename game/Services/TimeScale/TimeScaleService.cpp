#include "game/Services/TimeScale/TimeScaleService.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Orbelle::Dustwain::Services::TimeScale {

void TimeScaleService::AddTimeScaleOverride(const void* reason, float timeScale) {
    const bool known = std::any_of(_timeScaleOverrides.begin(), _timeScaleOverrides.end(),
                                   [reason](const TimeScaleOverride& entry) { return entry.Reason() == reason; });
    if (!known) _timeScaleOverrides.emplace_back(reason, timeScale);
    Engine::Time::SetTimeScale(timeScale);
}

void TimeScaleService::RemoveTimeScaleOverride(const void* reason) {
    auto found = std::find_if(_timeScaleOverrides.begin(), _timeScaleOverrides.end(),
                              [reason](const TimeScaleOverride& entry) { return entry.Reason() == reason; });
    if (found == _timeScaleOverrides.end()) return;
    _timeScaleOverrides.erase(found);
    Engine::Time::SetTimeScale(_timeScaleOverrides.empty() ? 1.0f : _timeScaleOverrides.back().TimeScale());
}

}  // namespace Orbelle::Dustwain::Services::TimeScale
