#include <SDL.h>

#include <algorithm>

#include "app/DesktopKeys.h"
#include "app/RunLoops.h"
#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"

namespace Dustwain::App {
namespace {

double Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

/// Waits until `deadline` (seconds on the performance clock): sleeps most of it, spins the last bit.
void WaitUntil(double deadline) {
    for (;;) {
        const double left = deadline - Now();
        if (left <= 0.0) return;
        if (left > 0.002)
            SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        else
            SDL_Delay(0);
    }
}

/// The frame rate to hold: the target if set; otherwise vsync, or the display's rate when the
/// renderer cannot wait for it (a software window), so the loop never spins flat out.
double FrameBudgetSeconds() {
    const int target = Engine::Time::TargetFrameRate();
    if (target > 0) {
        Engine::Graphics::SetVSync(false);
        return 1.0 / target;
    }
    if (Engine::Graphics::SetVSync(true)) return 0.0;
    return 1.0 / std::max(1.0, Engine::Screen::RefreshRate());
}

}  // namespace

std::int64_t RunWindowLoop(const RunLimits& limits) {
    Engine::SdlInput::Install();
    const int desktopKeys = InstallDesktopKeys();

    std::int64_t ran = 0;
    double last = Now();
    float frameSeconds = static_cast<float>(1.0 / std::max(1.0, Engine::Screen::RefreshRate()));
    while (!Engine::Application::IsQuitRequested()) {
        if (limits.frames && ran >= *limits.frames) break;
        if (limits.seconds && Engine::Time::RealtimeSinceStartup() >= *limits.seconds) break;
        if (limits.captureLastFrame && limits.frames && ran + 1 == *limits.frames) Engine::Graphics::RequestCapture();
        const double start = Now();
        if (ran > 0) frameSeconds = static_cast<float>(start - last);
        last = start;
        Engine::Frame::Run(frameSeconds);
        ++ran;
        if (const double budget = FrameBudgetSeconds(); budget > 0.0) WaitUntil(start + budget);
    }
    // Closed, quit or out of time before the last frame was known: one more frame is drawn and kept.
    if (limits.captureLastFrame && !Engine::Graphics::HasCapture()) {
        Engine::Graphics::RequestCapture();
        const double start = Now();
        Engine::Frame::Run(static_cast<float>(start - last));
        ++ran;
    }
    RemoveDesktopKeys(desktopKeys);
    Engine::SdlInput::Uninstall();
    return ran;
}

}  // namespace Dustwain::App
