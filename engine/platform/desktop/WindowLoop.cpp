#include <SDL.h>

#include <algorithm>

#include "engine/platform/desktop/DesktopKeys.h"
#include "engine/platform/desktop/RunLoops.h"
#include "engine/core/Time.h"
#include "engine/input/InputReplay.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"

namespace Engine::Desktop {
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

    FrameStep step(limits);
    double last = Now();
    float frameSeconds = static_cast<float>(1.0 / std::max(1.0, Engine::Screen::RefreshRate()));
    while (!step.Finished()) {
        const double start = Now();
        if (step.Frames() > 0) frameSeconds = static_cast<float>(start - last);
        last = start;
        // A replay runs each frame with its recorded time step and takes about as long on screen.
        const float ran = step.Run(frameSeconds);
        if (Engine::InputReplay::PlayingBack())
            WaitUntil(start + ran);
        else if (const double budget = FrameBudgetSeconds(); budget > 0.0)
            WaitUntil(start + budget);
    }
    // Closed, quit or out of time before the last frame was known: one more frame is drawn and kept.
    step.CaptureIfMissing(static_cast<float>(Now() - last));
    RemoveDesktopKeys(desktopKeys);
    Engine::SdlInput::Uninstall();
    return step.Frames();
}

}  // namespace Engine::Desktop
