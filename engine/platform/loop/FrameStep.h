#pragma once
// One step of a run's frame loop, the same on every platform: the desktop's window and headless loops
// call it in a loop of their own, a platform whose host owns the loop (a browser's animation frame)
// calls it once per host frame. A run ends when the application is asked to quit, at the frame or
// real-time limit, or when the stop condition says so; the frame that is kept for a screenshot is
// the last one counted, or one more drawn after the end when the last was not known in time.
#include <cstdint>
#include <functional>
#include <optional>

namespace Engine {

/// How long a run lasts and whether its last frame is kept.
struct RunLimits {
    std::optional<std::int64_t> frames;  ///< stop after this many frames
    std::optional<double> seconds;       ///< stop once this much real time has passed since start-up
    bool captureLastFrame = false;       ///< keep the pixels of the last frame
    std::function<bool()> stopWhen;      ///< checked after each frame: true ends the run (empty: never)
};

class FrameStep {
public:
    explicit FrameStep(RunLimits limits);

    /// True once the run should end: quit asked for, a limit reached or the stop condition met.
    bool Finished() const;
    /// Runs one frame that took `frameSeconds` (a replay substitutes its recorded step, see
    /// InputReplay::FrameSeconds); asks for the capture when this is the last counted frame. Returns
    /// the time step the frame ran with.
    float Run(float frameSeconds);
    /// When a frame is to be kept and none was captured (the run ended before its last frame was
    /// known), draws one more frame and keeps it.
    void CaptureIfMissing(float frameSeconds);
    /// The frames run so far.
    std::int64_t Frames() const { return _frames; }
    /// The limits this step runs under.
    const RunLimits& Limits() const { return _limits; }

private:
    RunLimits _limits;
    std::int64_t _frames = 0;
    bool _stopped = false;
};

}  // namespace Engine
