#include <cmath>

#include "app/RunLoops.h"
#include "engine/core/Frame.h"
#include "engine/platform/Application.h"
#include "engine/render/Graphics.h"

namespace Dustwain::App {

std::int64_t HeadlessFrameCount(const RunLimits& limits) {
    if (limits.frames) return *limits.frames;
    if (limits.seconds) return static_cast<std::int64_t>(std::ceil(*limits.seconds / HeadlessFrameSeconds - 1e-6));
    return DefaultHeadlessFrames;
}

std::int64_t RunHeadless(const RunLimits& limits) {
    // Fixed frame time, so a seeded run repeats exactly. Every step runs each frame; only the frame
    // that is written is drawn.
    const std::int64_t frames = HeadlessFrameCount(limits);
    std::int64_t ran = 0;
    while (ran < frames && !Engine::Application::IsQuitRequested()) {
        if (limits.captureLastFrame && ran + 1 == frames) Engine::Graphics::RequestCapture();
        Engine::Frame::Run(HeadlessFrameSeconds);
        ++ran;
        if (limits.stopWhen && limits.stopWhen()) break;
    }
    // Stopped early by a quit request or the stop condition: the frame after it is the one written.
    if (limits.captureLastFrame && ran < frames && !Engine::Graphics::HasCapture()) {
        Engine::Graphics::RequestCapture();
        Engine::Frame::Run(HeadlessFrameSeconds);
        ++ran;
    }
    return ran;
}

}  // namespace Dustwain::App
