#include <cmath>

#include "engine/platform/desktop/RunLoops.h"

namespace Engine::Desktop {

std::int64_t HeadlessFrameCount(const RunLimits& limits) {
    if (limits.frames) return *limits.frames;
    if (limits.seconds) return static_cast<std::int64_t>(std::ceil(*limits.seconds / HeadlessFrameSeconds - 1e-6));
    return DefaultHeadlessFrames;
}

std::int64_t RunHeadless(const RunLimits& limits) {
    // Fixed frame time, so a seeded run repeats exactly; seconds become a frame count. Every step runs
    // each frame; only the frame that is written is drawn.
    RunLimits counted = limits;
    counted.frames = HeadlessFrameCount(limits);
    counted.seconds.reset();
    FrameStep step(std::move(counted));
    while (!step.Finished()) step.Run(HeadlessFrameSeconds);
    // Stopped early by a quit request or the stop condition: the frame after it is the one written.
    if (step.Frames() < *step.Limits().frames) step.CaptureIfMissing(HeadlessFrameSeconds);
    return step.Frames();
}

}  // namespace Engine::Desktop
