#pragma once
// What the desktop's window manager offers the window. On X11 a window manager is optional: without
// one, nobody draws window frames or carries out fullscreen requests. On other systems the platform
// always does both.
struct SDL_Window;

namespace Engine::Desktop {

/// The window manager of the window's desktop, as far as the program cares.
struct WindowManagerFacts {
    bool running = true;            ///< something manages windows (frames, placement)
    bool offersFullscreen = true;   ///< it carries out fullscreen requests
};

/// Asks the window system (X11: the EWMH properties on the root window); without a way to ask, it
/// assumes a window manager that offers everything.
WindowManagerFacts QueryWindowManager(SDL_Window* window);

}  // namespace Engine::Desktop
