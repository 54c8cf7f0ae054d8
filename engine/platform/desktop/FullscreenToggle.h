#pragma once
// F11 on a desktop: fullscreen and back. Fullscreen on X11 is a request to the window manager; with
// no window manager (a bare X server) nobody carries it out, yet SDL would take the window for
// display-sized and draw at that size into the unchanged window. So without a window manager that
// offers fullscreen, the window itself is moved and resized to cover the display (and put back on
// the next toggle); either way the game draws at the window's real size.
struct SDL_Window;

namespace Engine::Desktop {

class FullscreenToggle {
public:
    /// Switches the window between fullscreen and its earlier place and size.
    static void Toggle(SDL_Window* window);
    /// True while the window is fullscreen (asked through the window manager or covering the display).
    static bool IsFullscreen(SDL_Window* window);
    /// Forgets the covering state (a new window).
    static void Reset();
};

}  // namespace Engine::Desktop
