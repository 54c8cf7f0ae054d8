#pragma once
// One request for the global time scale, tagged by whoever made it.

namespace Orbelle::Dustwain::Services::TimeScale {

/// A value record: the requester's identity and the scale it asked for.
class TimeScaleOverride {
public:
    /// The request of `reason` for `timeScale`.
    TimeScaleOverride(const void* reason, float timeScale) : _reason(reason), _timeScale(timeScale) {}
    /// Who asked: any object, compared by identity (its address).
    const void* Reason() const { return _reason; }
    /// The scale asked for.
    float TimeScale() const { return _timeScale; }
    /// Changes the scale asked for.
    void SetTimeScale(float timeScale) { _timeScale = timeScale; }

private:
    const void* _reason;
    float _timeScale;
};

}  // namespace Orbelle::Dustwain::Services::TimeScale
