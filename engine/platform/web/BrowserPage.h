#pragma once
// What the page tells the program: the canvas's size in CSS pixels, the device's pixel ratio, the safe
// area from the page's env(safe-area-inset-*), and whether the tab is visible. Installed once; it keeps
// Screen's safe area current across resizes and rotations and pauses the application while the tab is
// hidden.
#include <string>

namespace Engine {

/// Insets in CSS pixels from the page's edges.
struct PageInsets {
    double left = 0, right = 0, bottom = 0, top = 0;
};

class BrowserPage {
public:
    /// The size of the canvas `selector` in CSS pixels.
    static void CanvasCssSize(const std::string& selector, double& width, double& height);
    /// The device's pixel ratio (1 when the page does not say).
    static double DevicePixelRatio();
    /// The safe-area insets the page's CSS reports (env(safe-area-inset-*)).
    static PageInsets SafeAreaInsets();
    /// True while the tab is hidden.
    static bool Hidden();
    /// Starts following the page: the safe area (in drawn pixels) on Screen after every resize and
    /// rotation, and Application's pause (and silence) while the tab is hidden.
    static void Install();
    /// Tells the page script a fact about the program (for the page's own display and for tests):
    /// calls Module.onDustwain(name, value) when the page defines it.
    static void Report(const std::string& name, const std::string& value);
};

}  // namespace Engine
