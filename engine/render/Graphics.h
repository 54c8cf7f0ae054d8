#pragma once
// The drawing device: a window (SDL2, hardware renderer when available) or, headless, a software
// renderer on an offscreen surface. Both draw the same frames with the same code.
//
// Frame use: while open, the device adds three systems to the frame. At the start of the render phase
// it decides whether this frame is drawn (always in a window; headless only when a capture was asked
// for, so a headless run draws only the frames it writes) and clears the target; the world and the
// interface draw in between; at the end of the phase it keeps the pixels when a capture was asked for
// and, in a window, presents. In the platform-events phase it follows the window's pixel size into
// Screen.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;

namespace Engine {

/// What the device draws to.
enum class GraphicsMode : int { None = 0, Window = 1, Headless = 2 };

/// The RGBA pixels of one drawn frame, top row first.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    /// The pixel at (x, y), y counted from the top row; channels r, g, b, a.
    const std::uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

class Graphics {
public:
    /// Opens a resizable window of that size in pixels; false with `error` set when it cannot.
    static bool OpenWindow(const std::string& title, int width, int height, std::string& error);
    /// Gives the open window the icon a window manager shows for it (straight RGBA rows, top first);
    /// nothing without a window.
    static void SetWindowIcon(const std::uint8_t* rgba, int width, int height);
    /// Opens the headless device: a software renderer on an offscreen surface of that size.
    static bool OpenHeadless(int width, int height, std::string& error);
    /// Closes the device (textures made for it are dropped) and removes its frame systems.
    static void Close();

    /// The current mode.
    static GraphicsMode Mode();
    /// True while a device is open.
    static bool IsOpen() { return Mode() != GraphicsMode::None; }
    /// The SDL renderer, or null.
    static SDL_Renderer* Renderer();
    /// The window, or null (headless).
    static SDL_Window* Window();
    /// Drawing width in pixels.
    static int Width();
    /// Drawing height in pixels.
    static int Height();
    /// Changes each time a device opens; textures compare it to know when to rebuild.
    static std::uint32_t Generation();
    /// True when the renderer draws in software.
    static bool IsSoftware();

    /// True between the start and the end of the render phase of a frame that is drawn.
    static bool IsDrawingFrame();
    /// Asks for the next frame to be drawn and its pixels kept (see TakeCapture).
    static void RequestCapture();
    /// True when a capture is waiting to be taken.
    static bool HasCapture();
    /// Hands the last captured frame to `out` (whose old buffer is kept for the next capture); false when
    /// there is none.
    static bool TakeCapture(FramePixels& out);
    /// Reads the pixels drawn so far in this frame.
    static bool ReadPixels(FramePixels& out);
    /// Writes pixels as a PNG file; false with `error` set when it cannot.
    static bool WritePng(const std::string& path, const FramePixels& pixels, std::string& error);
    /// Frames drawn since the device opened.
    static std::uint64_t DrawnFrames();

    /// Switches the window between fullscreen (desktop resolution) and windowed.
    static void ToggleFullscreen();
    /// True while the window is fullscreen.
    static bool IsFullscreen();
    /// Turns waiting for the display's refresh on or off; false when the renderer cannot.
    static bool SetVSync(bool on);
    /// True while presenting waits for the display's refresh.
    static bool VSync();
};

}  // namespace Engine
