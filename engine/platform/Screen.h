#pragma once
// What the program knows of the screen: size in pixels, dots per inch, refresh rate, safe area,
// orientation and the play field. The window (or the headless surface) sets the size, dpi, refresh rate
// and cut-outs; the program sets the widest play field it wants; everything else only reads them.
//
// The play field is the part of the screen that cameras draw into and overlay canvases lay out in. By
// default it is the whole screen. A program made for one shape (a portrait game on a landscape window)
// sets the widest aspect it wants with SetMaxPlayFieldAspect: a screen wider than that shows the field
// at full height, centred, with bars beside it; a narrower (taller) screen uses the whole screen, and
// the cameras and canvases that match width show the extra height.
#include <glm/glm.hpp>

#include "engine/core/Event.h"

namespace Engine {

/// A rectangle in pixels, origin at the bottom left of the screen (y up, as interface layout uses).
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// Portrait or landscape, from the screen's aspect.
enum class ScreenOrientation : int { Portrait = 1, Landscape = 3 };

class Screen {
public:
    /// Width in pixels.
    static int Width() { return s_width; }
    /// Height in pixels.
    static int Height() { return s_height; }
    /// Dots per inch (96 on a desktop when the platform does not say).
    static float Dpi() { return s_dpi; }
    /// The display's refresh rate in Hz (may be fractional, such as 59.94); 60 when unknown.
    static double RefreshRate() { return s_refreshRate; }
    /// The part of the screen free of cut-outs; the whole screen on a desktop.
    static const PixelRect& SafeArea() { return s_safeArea; }
    /// The part of the screen the game draws and lays out in (see above): the whole screen, or the
    /// centred full-height rectangle of MaxPlayFieldAspect on a wider screen. Whole pixels.
    static const PixelRect& PlayField() { return s_playField; }
    /// The part of the play field free of cut-outs (the safe area clipped to the field).
    static PixelRect PlayFieldSafeArea();
    /// The widest play field wanted, width over height (0: the whole screen, whatever its shape).
    static float MaxPlayFieldAspect() { return s_maxPlayFieldAspect; }
    /// Sets the widest play field (0, negative or not finite: the whole screen). Raises Changed.
    static void SetMaxPlayFieldAspect(float aspect);
    /// Portrait when taller than wide.
    static ScreenOrientation Orientation() { return s_height >= s_width ? ScreenOrientation::Portrait : ScreenOrientation::Landscape; }

    /// Sets the size; the safe area follows (inset by the simulated cut-outs, if any). When the size
    /// turns the screen between portrait and landscape, the simulated cut-outs turn with it: a quarter
    /// turn counter-clockwise into landscape (top edge to the left, left to bottom, bottom to right,
    /// right to top) and back the other way into portrait, as a phone turned on its side carries its
    /// notch along. Raises Changed.
    static void SetSize(int width, int height);
    /// Sets the dots per inch.
    static void SetDpi(float dpi) { s_dpi = dpi > 0 ? dpi : 96.0f; }
    /// Sets the refresh rate (non-positive: unknown, read as 60).
    static void SetRefreshRate(double hz) { s_refreshRate = hz > 0 ? hz : 60.0; }
    /// Simulates cut-outs: insets in pixels from the left, right, bottom and top edges of the screen as
    /// it stands now. Raises Changed.
    static void SetSafeAreaInsets(int left, int right, int bottom, int top);
    /// Raised after the size, the safe area or the play field changed.
    static Event<>& Changed();

private:
    static void UpdateSafeArea();
    static void UpdatePlayField();
    static inline int s_width = 540;
    static inline int s_height = 960;
    static inline float s_dpi = 96.0f;
    static inline double s_refreshRate = 60.0;
    static inline int s_insets[4] = {0, 0, 0, 0};  // left, right, bottom, top
    static inline PixelRect s_safeArea{0, 0, 540, 960};
    static inline float s_maxPlayFieldAspect = 0.0f;
    static inline PixelRect s_playField{0, 0, 540, 960};
};

}  // namespace Engine
