/*
 * Opens the display, picks a size, opens the window and fits it, with stored fullscreen applied
 * last. Each step relies on the one before it.
 */
#include "engine/platform/desktop/DesktopWindow.h"

#include "engine/platform/Screen.h"
#include "engine/platform/desktop/FullscreenToggle.h"
#include "engine/platform/desktop/WindowSettings.h"
#include "engine/render/Graphics.h"

namespace Engine::Desktop {

WindowOpening OpenDesktopWindow(const WindowRequest& request, WindowSize& drawn, std::string& error) {
    if (!DesktopDisplay::Open(error)) return WindowOpening::NoDisplay;
    // The window comes back as the player left it, unless the command line names a size.
    const WindowSettingsValues stored = WindowSettings::Load();
    WindowSize wanted = request.size;
    // Load turns an unusable stored size into 0 x 0, so testing the width covers the height too.
    if (!request.sizeGiven && stored.width > 0) wanted = {stored.width, stored.height};
    const WindowSize size = DesktopDisplay::FirstWindowSize(wanted);
    if (!Graphics::OpenWindow(request.title, size.width, size.height, error)) {
        DesktopDisplay::Close();
        return WindowOpening::WindowFailed;
    }
    if (request.iconRgba) Graphics::SetWindowIcon(request.iconRgba, request.iconSize, request.iconSize);
    drawn = DesktopDisplay::FitAndCentre(Graphics::Window());
    if (stored.fullscreen && !request.sizeGiven) {
        // Toggling after the fit means that leaving fullscreen returns to the fitted, centred
        // window.
        FullscreenToggle::Toggle(Graphics::Window());
        // The size from FitAndCentre is out of date once the window has been toggled.
        drawn = {Screen::Width(), Screen::Height()};
    }
    return WindowOpening::Opened;
}

}  // namespace Engine::Desktop
