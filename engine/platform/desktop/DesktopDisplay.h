#pragma once
// The desktop display a window is shown on. SDL falls back to drivers that show nothing (offscreen,
// dummy) when DISPLAY is unset or names no server; a window there would run invisibly, so opening
// the display insists on a driver that shows windows and says why there is none. The first window
// is sized to fit the display's usable area (without panels and docks) and centred on it.
#include <string>

struct SDL_Window;

namespace Engine::Desktop {

/// A window size in screen units.
struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

/// The largest size with the aspect ratio of `wanted` that is no larger than `wanted` and fits in
/// `available` (at least 1 x 1); `wanted` itself when it fits.
WindowSize FitWindowSize(WindowSize wanted, WindowSize available);

/// True when SDL's video driver `name` shows nothing on a screen (offscreen, dummy, evdev).
bool IsInvisibleVideoDriver(const std::string& name);

class DesktopDisplay {
public:
    /// Starts SDL's video on a driver that shows windows; false with `error` ("no display: ...", with
    /// SDL's reasons) when there is none. Keeps the video system up until Close.
    static bool Open(std::string& error);
    /// Releases what Open took (after the window closed).
    static void Close();
    /// The size of the first window for `wanted`: fitted to the usable area of the first display.
    static WindowSize FirstWindowSize(WindowSize wanted);
    /// Shrinks the open window when its frame (title bar, borders) makes it overflow the usable
    /// area, and centres it there with its frame. Returns the window's drawing size in pixels.
    static WindowSize FitAndCentre(SDL_Window* window);
};

}  // namespace Engine::Desktop
