#pragma once
// One request for the global time scale, tagged by whoever made it.
#include <cstdint>

namespace Orbelle::Dustwain::Services::TimeScale {

/// A value record: the requester's identity and the scale it asked for.
class TimeScaleOverride {
public:
    /// The request of the holder identified by `reason` for `timeScale`.
    TimeScaleOverride(std::uint64_t reason, float timeScale) : _reason(reason), _timeScale(timeScale) {}
    /// Who asked: the number of the requester's token. Numbers are never reused, so a new requester is
    /// never taken for an old one, even at the same address.
    std::uint64_t Reason() const { return _reason; }
    /// The scale asked for.
    float TimeScale() const { return _timeScale; }
    /// Changes the scale asked for.
    void SetTimeScale(float timeScale) { _timeScale = timeScale; }

private:
    std::uint64_t _reason;
    float _timeScale;
};

}  // namespace Orbelle::Dustwain::Services::TimeScale
