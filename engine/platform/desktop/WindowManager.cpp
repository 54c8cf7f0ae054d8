/*
 * Finds out whether a window manager is running and whether it carries out fullscreen requests. On
 * X11 the answer comes from properties on the root window, read by QueryX11 with the help of
 * FirstValue; on other systems the default facts, both true, are returned.
 */
#include "engine/platform/desktop/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace Engine::Desktop {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
/// The first value of a 32-bit property of that type, or 0.
unsigned long FirstValue(Display* display, ::Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    // Xlib hands back format 32 items as unsigned long, even where that is 64 bits wide, hence the
    // cast below.
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format, &count, &after, &data) == Success &&
        data && actualType == type && format == 32 && count == 1)
        value = reinterpret_cast<unsigned long*>(data)[0];
    if (data) XFree(data);
    return value;
}

WindowManagerFacts QueryX11(Display* display) {
    // Starts from false, unlike the struct's defaults, so each early return reports only what has
    // been proved.
    WindowManagerFacts facts{false, false};
    const ::Window root = DefaultRootWindow(display);
    // True asks for an existing atom only; None means that no client has ever used the name on
    // this server.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return facts;
    // A running manager names a window on the root that names itself the same way.
    const unsigned long manager = FirstValue(display, root, check, XA_WINDOW);
    // The root property can outlive a manager that has exited, so the window it names must still
    // point to itself. If the root names window 42, window 42 must also name 42.
    if (manager == 0 || FirstValue(display, static_cast<::Window>(manager), check, XA_WINDOW) != manager) return facts;
    facts.running = true;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || fullscreen == None) return facts;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so up to 4096 supported atoms are read.
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &actualType, &format, &count, &after, &data) == Success &&
        data && actualType == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !facts.offersFullscreen; ++i) facts.offersFullscreen = atoms[i] == fullscreen;
    }
    if (data) XFree(data);
    return facts;
}
#endif

}  // namespace

WindowManagerFacts QueryWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL requires the version to be filled in before SDL_GetWindowWMInfo, which uses it to check
    // the struct's layout.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return {};
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return QueryX11(info.info.x11.display);
#endif
    return {};
}

}  // namespace Engine::Desktop
