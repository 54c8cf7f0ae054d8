/*
 * Switches a window in and out of fullscreen, by SDL where possible and otherwise by stretching
 * the window over its display. On X11 it first asks the root window's properties whether a running
 * window manager supports fullscreen; elsewhere SDL is taken to manage. The stretched state is
 * invisible to SDL, so s_covering remembers it together with the old geometry, and Toggle and
 * IsFullscreen consult both that record and SDL's flags.
 */
#include "app/FullscreenToggle.h"

// Before SDL_syswm.h: the X11 headers it pulls in define macros (None, Success) that clash with names.
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace Dustwain::App {
namespace {

/// The window's place and size before it was made to cover the display.
struct Covering {
    bool active = false;
    SDL_Window* window = nullptr;
    SDL_Rect before{};
};
// One record for the process, so at most one window is known as covering at a time.
Covering s_covering;

#if defined(SDL_VIDEO_DRIVER_X11)
/// The first value of a window-or-atom property, or 0.
unsigned long FirstValue(Display* display, ::Window window, Atom property, Atom type) {
    // Asks for one 32-bit item. Type, format and count must all match before the data is read, so
    // 0 stands for missing, mistyped or failed.
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format, &count, &after, &data) == Success &&
        data && actualType == type && format == 32 && count == 1)
        value = reinterpret_cast<unsigned long*>(data)[0];
    if (data) XFree(data);
    return value;
}

bool X11WindowManagerOffersFullscreen(Display* display) {
    const ::Window root = DefaultRootWindow(display);
    // True means look up only: an atom that doesn't exist yet comes back as None, and fullscreen
    // can't be on offer then.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (check == None || supported == None || fullscreen == None) return false;
    // A running manager names a child window on the root that names itself the same way.
    const unsigned long manager = FirstValue(display, root, check, XA_WINDOW);
    if (manager == 0 || FirstValue(display, static_cast<::Window>(manager), check, XA_WINDOW) != manager) return false;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool offers = false;
    // The length counts 32-bit units, so up to 4096 atoms of the list are read.
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &actualType, &format, &count, &after, &data) == Success &&
        data && actualType == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !offers; ++i) offers = atoms[i] == fullscreen;
    }
    if (data) XFree(data);
    return offers;
}
#endif

void Cover(SDL_Window* window) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds{};
    // Leaves before anything is changed, so a failure here keeps both window and record intact.
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
    s_covering.window = window;
    // Must be read before the move and resize below, or the old geometry would be lost.
    SDL_GetWindowPosition(window, &s_covering.before.x, &s_covering.before.y);
    SDL_GetWindowSize(window, &s_covering.before.w, &s_covering.before.h);
    // A display's origin needn't be 0,0: a second one to the right of a 1920 wide screen starts at
    // x = 1920.
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    s_covering.active = true;
    Engine::Log::Info("fullscreen: no window manager offers it, the window covers the display instead");
}

void Uncover(SDL_Window* window) {
    SDL_SetWindowSize(window, s_covering.before.w, s_covering.before.h);
    SDL_SetWindowPosition(window, s_covering.before.x, s_covering.before.y);
    // Clears active, so the next Toggle takes the window as an ordinary one.
    s_covering = Covering{};
}

}  // namespace

bool WindowManagerOffersFullscreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the call below.
    SDL_VERSION(&info.version);
    // True makes Toggle use SDL's fullscreen, the choice whenever nothing can be found out.
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return X11WindowManagerOffersFullscreen(info.info.x11.display);
#endif
    return true;
}

void FullscreenToggle::Toggle(SDL_Window* window) {
    if (!window) return;
    // A record of another window is dropped without restoring that window.
    if (s_covering.active && s_covering.window != window) s_covering = Covering{};
    // Tested first, because a covering window doesn't carry SDL's fullscreen flag and would be
    // covered again, overwriting its saved size.
    if (s_covering.active) {
        Uncover(window);
    } else if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window, 0);
    } else if (WindowManagerOffersFullscreen(window)) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        Cover(window);
    }
}

bool FullscreenToggle::IsFullscreen(SDL_Window* window) {
    if (!window) return false;
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this one test finds
    // both kinds.
    return (s_covering.active && s_covering.window == window) || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Forgets the record only; the window keeps its present size and place.
void FullscreenToggle::Reset() { s_covering = Covering{}; }

}  // namespace Dustwain::App
