#pragma once
// Frame time. The frame loop advances it once per frame with the real (unscaled) time the frame took,
// as its clock measured it (the window loop reads the performance counter; headless runs and tests
// pass a fixed step, so they repeat exactly). Two readings come from it:
// - frame time (DeltaTime, UnscaledDeltaTime, TimeSinceStart): capped at MaximumDeltaTime per frame,
//   so a stall (a debugger, a dragged window) is not one huge simulation step; scaled time is that
//   times the global time scale, so it stands still at time scale 0;
// - real time (RealtimeSinceStartup): the full measured durations, never capped, so it follows the
//   clock through a stall and real-time waits end when they should.
#include <cstdint>

namespace Engine {

class Time {
public:
    /// Scaled seconds of the current frame.
    static float DeltaTime() { return s_deltaTime; }
    /// Real seconds of the current frame, capped at MaximumDeltaTime.
    static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
    /// The global time scale (>= 0).
    static float TimeScale() { return s_timeScale; }
    /// Sets the global time scale; negative or non-finite values become 0.
    static void SetTimeScale(float scale);
    /// Scaled seconds since start, at the beginning of this frame.
    static double TimeSinceStart() { return s_time; }
    /// Real seconds since start, at the beginning of this frame: the clock's, stalls included.
    static double RealtimeSinceStartup() { return s_realTime; }
    /// Frames begun since start; the first frame is 1.
    static std::int64_t FrameCount() { return s_frameCount; }
    /// The physics step (1/60 s).
    static float FixedDeltaTime() { return s_fixedDeltaTime; }
    /// The wanted frames per second of the window loop; -1 means as fast as the display allows.
    static int TargetFrameRate() { return s_targetFrameRate; }
    /// Sets the wanted frame rate of the window loop.
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }
    /// Caps one frame's frame time so that a stall (a debugger, a dragged window) is not one huge step;
    /// real time is not capped.
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

    /// Starts a new frame that took `unscaledSeconds` of real time (negative or non-finite: 0). Called
    /// by the frame loop only.
    static void BeginFrame(float unscaledSeconds);
    /// Back to the state at start-up (tests).
    static void Reset();

private:
    static inline float s_deltaTime = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline float s_timeScale = 1.0f;
    static inline double s_time = 0.0;
    static inline double s_realTime = 0.0;
    static inline std::int64_t s_frameCount = 0;
    static inline float s_fixedDeltaTime = 1.0f / 60.0f;
    static inline int s_targetFrameRate = -1;
};

}  // namespace Engine
