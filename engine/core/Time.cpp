#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Time::SetTimeScale(float scale) { s_timeScale = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0f; }

void Time::BeginFrame(float unscaledSeconds) {
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
    unscaledSeconds = std::min(unscaledSeconds, MaximumDeltaTime);
    ++s_frameCount;
    s_unscaledDeltaTime = unscaledSeconds;
    s_deltaTime = unscaledSeconds * s_timeScale;
    s_realTime += unscaledSeconds;
    s_time += s_deltaTime;
}

void Time::Reset() {
    s_deltaTime = s_unscaledDeltaTime = 0.0f;
    s_timeScale = 1.0f;
    s_time = s_realTime = 0.0;
    s_frameCount = 0;
    s_targetFrameRate = -1;
}

}  // namespace Engine
