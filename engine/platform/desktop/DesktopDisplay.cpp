#include "engine/platform/desktop/DesktopDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/platform/desktop/WindowManager.h"
#include "engine/core/Log.h"

namespace Engine::Desktop {
namespace {

bool s_open = false;

/// How long to wait for a window manager to frame the new window.
constexpr Uint64 FrameWaitMilliseconds = 500;

/// Starts SDL's video with the driver `name` (empty: SDL's own choice); false with SDL's reason.
bool StartVideo(const char* name, std::string& reason) {
    if (name) SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started) reason = SDL_GetError();
    return started;
}

/// Why a driver cannot be tried here at all, or "" when it can. The Wayland client library needs
/// XDG_RUNTIME_DIR to find a compositor and, without it, prints its own complaint on every attempt:
/// that driver is left out instead (it could not have connected).
std::string WhyNotTried(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (SDL_strcasecmp(name.c_str(), "wayland") == 0 && (!runtime || !*runtime)) return "wayland not tried (XDG_RUNTIME_DIR is not set)";
    return {};
}

/// Starts the first of SDL's display drivers, in its own order, that shows a window; false with the
/// reason of each one tried (or left out).
bool StartFirstDisplayDriver(std::string& reasons) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (IsInvisibleVideoDriver(name)) continue;
        std::string reason = WhyNotTried(name);
        if (reason.empty() && StartVideo(name.c_str(), reason)) return true;
        reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (reasons.empty()) reasons = "this SDL has no display driver";
    return false;
}

std::string DisplaySetting() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return "DISPLAY is not set";
    return std::string("DISPLAY '") + display + "' names no X server";
}

}  // namespace

WindowSize FitWindowSize(WindowSize wanted, WindowSize available) {
    if (wanted.width <= 0 || wanted.height <= 0) return {1, 1};
    if (wanted.width <= available.width && wanted.height <= available.height) return wanted;
    const double scale = std::min(static_cast<double>(std::max(1, available.width)) / wanted.width,
                                  static_cast<double>(std::max(1, available.height)) / wanted.height);
    return {std::max(1, static_cast<int>(wanted.width * scale)), std::max(1, static_cast<int>(wanted.height * scale))};
}

bool IsInvisibleVideoDriver(const std::string& name) {
    return SDL_strcasecmp(name.c_str(), "offscreen") == 0 || SDL_strcasecmp(name.c_str(), "dummy") == 0 ||
           SDL_strcasecmp(name.c_str(), "evdev") == 0;
}

bool DesktopDisplay::Open(std::string& error) {
    Close();
    const std::string advice = "no display: run with --headless, or set DISPLAY";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string reason;
    // A driver the user names is SDL's to start; otherwise each display driver is tried once, in SDL's
    // order, so that every reason is known without probing twice.
    const bool started = asked && *asked ? StartVideo(nullptr, reason) : StartFirstDisplayDriver(reason);
    if (!started) {
        error = advice + " (" + DisplaySetting() + "; SDL: " + reason + ")";
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (IsInvisibleVideoDriver(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = advice + " (SDL_VIDEODRIVER=" + (asked ? asked : driver.c_str()) + " shows no window)";
        return false;
    }
    // Later starts of the video system (the window's) use the same driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    s_open = true;
    Engine::Log::Debug("display driver: " + driver);
    return true;
}

void DesktopDisplay::Close() {
    if (!s_open) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s_open = false;
}

WindowSize DesktopDisplay::FirstWindowSize(WindowSize wanted) {
    SDL_Rect usable{};
    if (!s_open || SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
    const WindowSize fitted = FitWindowSize(wanted, {usable.w, usable.h});
    if (!(fitted == wanted))
        Engine::Log::Info("window " + std::to_string(fitted.width) + "x" + std::to_string(fitted.height) + " to fit the display's " +
                          std::to_string(usable.w) + "x" + std::to_string(usable.h) + " usable area");
    return fitted;
}

WindowSize DesktopDisplay::FitAndCentre(SDL_Window* window) {
    if (!window) return {};
    WindowSize pixels;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        SDL_GetWindowSizeInPixels(window, &pixels.width, &pixels.height);
        return pixels;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    // A window manager frames the window just after it appears and tells SDL through events: wait a
    // moment for the frame's size (there is none to wait for without a window manager).
    const bool framed = QueryWindowManager(window).running;
    const Uint64 giveUp = SDL_GetTicks64() + (framed ? FrameWaitMilliseconds : 0);
    for (;;) {
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
        if (top + left + bottom + right > 0 || SDL_GetTicks64() >= giveUp) break;
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const WindowSize fitted = FitWindowSize({width, height}, {usable.w - left - right, usable.h - top - bottom});
    if (fitted.width != width || fitted.height != height) {
        SDL_SetWindowSize(window, fitted.width, fitted.height);
        Engine::Log::Info("window " + std::to_string(fitted.width) + "x" + std::to_string(fitted.height) + " to fit its frame on the display");
    }
    // The frame goes inside the usable area too: centre frame and window together.
    const int x = usable.x + left + (usable.w - left - right - fitted.width) / 2;
    const int y = usable.y + top + (usable.h - top - bottom - fitted.height) / 2;
    SDL_SetWindowPosition(window, std::max(usable.x + left, x), std::max(usable.y + top, y));
    SDL_GetWindowSizeInPixels(window, &pixels.width, &pixels.height);
    return pixels;
}

}  // namespace Engine::Desktop
