/*
 * Switches a window to fullscreen in one of two ways: through SDL when the window manager offers
 * it, otherwise by moving and resizing the window by hand. The second way leaves no fullscreen
 * flag in SDL, so s_covering records it, and both Toggle and IsFullscreen consult that record as
 * well as the flag.
 */
#include "engine/platform/desktop/FullscreenToggle.h"

#include <SDL.h>

#include "engine/platform/desktop/WindowManager.h"
#include "engine/core/Log.h"

namespace Engine::Desktop {
namespace {

/// The window's place and size before it was made to cover the display.
struct Covering {
    bool active = false;
    SDL_Window* window = nullptr;
    SDL_Rect before{};
};
Covering s_covering;

void Cover(SDL_Window* window) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds{};
    // Leaving before anything is recorded keeps both the window and s_covering unchanged when the
    // display's bounds are unknown.
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
    s_covering.window = window;
    SDL_GetWindowPosition(window, &s_covering.before.x, &s_covering.before.y);
    SDL_GetWindowSize(window, &s_covering.before.w, &s_covering.before.h);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    s_covering.active = true;
    Engine::Log::Info("fullscreen: no window manager offers it, the window covers the display instead");
}

void Uncover(SDL_Window* window) {
    SDL_SetWindowSize(window, s_covering.before.w, s_covering.before.h);
    SDL_SetWindowPosition(window, s_covering.before.x, s_covering.before.y);
    s_covering = Covering{};
}

}  // namespace

void FullscreenToggle::Toggle(SDL_Window* window) {
    if (!window) return;
    // A record made for another window holds that window's rectangle, which must not be applied to
    // this one.
    if (s_covering.active && s_covering.window != window) s_covering = Covering{};
    // Tested before SDL's flag, because a covering window does not carry it and would be covered
    // again, overwriting the saved rectangle.
    if (s_covering.active) {
        Uncover(window);
    } else if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window, 0);
    } else if (QueryWindowManager(window).offersFullscreen) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        Cover(window);
    }
}

bool FullscreenToggle::IsFullscreen(SDL_Window* window) {
    if (!window) return false;
    return (s_covering.active && s_covering.window == window) || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void FullscreenToggle::Reset() { s_covering = Covering{}; }

}  // namespace Engine::Desktop
