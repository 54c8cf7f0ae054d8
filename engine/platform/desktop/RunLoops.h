#pragma once
// The two ways a desktop program runs frames: in a window at a target frame rate, or headless with a
// fixed frame time. Both drive the platform-neutral FrameStep (engine/platform/loop/FrameStep.h), so
// they stop at the limit asked for or when the application is asked to quit, and keep the last
// frame's pixels when a screenshot is wanted (see Engine::Graphics::TakeCapture).
#include <cstdint>

#include "engine/platform/loop/FrameStep.h"

namespace Engine::Desktop {

/// Frames of a headless run without a frame or seconds limit (ten seconds).
inline constexpr std::int64_t DefaultHeadlessFrames = 600;
/// The fixed frame time of a headless run.
inline constexpr float HeadlessFrameSeconds = 1.0f / 60.0f;

/// Runs frames in the open window until it is closed or a limit is reached; returns the frames run.
std::int64_t RunWindowLoop(const RunLimits& limits);
/// Runs frames with the fixed frame time on the headless device; returns the frames run.
std::int64_t RunHeadless(const RunLimits& limits);
/// The number of headless frames for the limits (seconds round up to whole frames).
std::int64_t HeadlessFrameCount(const RunLimits& limits);

}  // namespace Engine::Desktop
