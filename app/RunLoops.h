#pragma once
// The two ways the program runs frames: in a window at a target frame rate, or headless with a fixed
// frame time. Both stop at the limit asked for or when the application is asked to quit, and keep the
// last frame's pixels when a screenshot is wanted (see Engine::Graphics::TakeCapture).
#include <cstdint>
#include <functional>
#include <optional>

namespace Dustwain::App {

/// How long a run lasts and whether its last frame is kept.
struct RunLimits {
    std::optional<std::int64_t> frames;  ///< stop after this many frames
    std::optional<double> seconds;       ///< stop after this much frame time
    bool captureLastFrame = false;       ///< keep the pixels of the last frame
    std::function<bool()> stopWhen;      ///< checked after each frame: true ends the run (empty: never)
};

/// Frames of a headless run without --frames or --seconds (ten seconds).
inline constexpr std::int64_t DefaultHeadlessFrames = 600;
/// The fixed frame time of a headless run.
inline constexpr float HeadlessFrameSeconds = 1.0f / 60.0f;

/// Runs frames in the open window until it is closed or a limit is reached; returns the frames run.
std::int64_t RunWindowLoop(const RunLimits& limits);
/// Runs frames with the fixed frame time on the headless device; returns the frames run.
std::int64_t RunHeadless(const RunLimits& limits);
/// The number of headless frames for the limits (--seconds rounds up to whole frames).
std::int64_t HeadlessFrameCount(const RunLimits& limits);

}  // namespace Dustwain::App
