#pragma once
// Opening a desktop program's window as the player left it: the display (one that shows windows),
// the size and fullscreen kept from the last run unless the command line names a size, the window
// fitted to the display's usable area and centred, its icon, and fullscreen again when it was.
#include <cstdint>
#include <string>

#include "engine/platform/desktop/DesktopDisplay.h"

namespace Engine::Desktop {

/// What the program asks of its window.
struct WindowRequest {
    std::string title;
    WindowSize size;                     ///< wanted, when no stored size applies
    bool sizeGiven = false;              ///< named on the command line: stored size and fullscreen stay unused
    const std::uint8_t* iconRgba = nullptr;  ///< square RGBA icon, or null for none
    int iconSize = 0;                    ///< its width and height in pixels
};

/// How opening went.
enum class WindowOpening { Opened, NoDisplay, WindowFailed };

/// Opens the display and the window; on Opened `drawn` is the window's drawing size in pixels, else
/// `error` says why (NoDisplay: no display that shows windows; WindowFailed: the display opened but
/// the window did not, and the display is released again).
WindowOpening OpenDesktopWindow(const WindowRequest& request, WindowSize& drawn, std::string& error);

}  // namespace Engine::Desktop
