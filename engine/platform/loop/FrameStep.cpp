/*
 * Counts and runs frames for a loop that calls Run until Finished is true, then CaptureIfMissing
 * if a picture is wanted.
 */
#include "engine/platform/loop/FrameStep.h"

#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "engine/input/InputReplay.h"
#include "engine/platform/Application.h"
#include "engine/render/Graphics.h"

namespace Engine {

FrameStep::FrameStep(RunLimits limits) : _limits(std::move(limits)) {}

bool FrameStep::Finished() const {
    if (_stopped || Application::IsQuitRequested()) return true;
    if (_limits.frames && _frames >= *_limits.frames) return true;
    return _limits.seconds && Time::RealtimeSinceStartup() >= *_limits.seconds;
}

float FrameStep::Run(float frameSeconds) {
    // The request must precede the frame it is to catch: with a limit of 600 it is made when
    // _frames is 599.
    if (_limits.captureLastFrame && _limits.frames && _frames + 1 == *_limits.frames) Graphics::RequestCapture();
    const float step = InputReplay::FrameSeconds(frameSeconds);
    Frame::Run(step);
    ++_frames;
    // Latched, so Finished stays true without calling the condition again.
    if (_limits.stopWhen && _limits.stopWhen()) _stopped = true;
    return step;
}

void FrameStep::CaptureIfMissing(float frameSeconds) {
    if (!_limits.captureLastFrame || Graphics::HasCapture()) return;
    Graphics::RequestCapture();
    Frame::Run(InputReplay::FrameSeconds(frameSeconds));
    ++_frames;
}

}  // namespace Engine
