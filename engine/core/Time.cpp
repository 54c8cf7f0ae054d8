/*
 * Splits each measured frame duration into real time, which adds it in full, and frame time, which
 * adds it capped and scaled, all held in static state that lasts until Reset.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Time::SetTimeScale(float scale) { s_timeScale = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0f; }

void Time::BeginFrame(float unscaledSeconds) {
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
    ++s_frameCount;
    s_realTime += unscaledSeconds;  // the clock's time, stall and all
    // At scale 0.5 a 2 s stall adds 2 to s_realTime but only 1/6 to s_time.
    const float frameSeconds = std::min(unscaledSeconds, MaximumDeltaTime);
    s_unscaledDeltaTime = frameSeconds;
    s_deltaTime = frameSeconds * s_timeScale;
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
