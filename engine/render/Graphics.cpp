/*
 * Holds the program's one SDL renderer, which draws either to a window or to an offscreen surface,
 * and ties it to the frame loop. Opening registers three frame systems: one follows the output
 * size, one clears the target at the start of the Render phase, and one at its end reads a
 * requested capture and presents. They share the state behind Dev(), where the flag set when
 * rendering begins decides whether the end does anything. Both ways of opening start with Close,
 * so one target replaces the other.
 */
#include "engine/render/Graphics.h"

#include <utility>

#include <SDL.h>
#include <stb_image_write.h>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

namespace Engine {
namespace {

// The SDL handles are raw pointers that Close releases. The defaults describe the closed state,
// because Close resets by assigning a fresh Device.
struct Device {
    GraphicsMode mode = GraphicsMode::None;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    bool software = false;
    bool vsync = false;
    bool drawing = false;
    bool captureRequested = false;
    bool hasCapture = false;
    bool videoInitialized = false;
    FramePixels capture;
    // Survives the reset in Close and goes up on closing and again on opening: a first successful
    // open takes it from 0 through 1 to 2, so a texture holder can tell its renderer is gone.
    std::uint32_t generation = 0;
    std::uint64_t drawnFrames = 0;
    int width = 0, height = 0;
    int systems[3] = {0, 0, 0};
};

// Allocated once and not deleted, so code running during static destruction can still reach it.
Device& Dev() {
    static auto* device = new Device();
    return *device;
}

void UpdateOutputSize() {
    Device& d = Dev();
    int w = d.width, h = d.height;
    if (d.renderer && SDL_GetRendererOutputSize(d.renderer, &w, &h) != 0) return;
    if (w <= 0 || h <= 0) return;
    // Comparing with Screen as well repairs a size that was changed there while the renderer's
    // stayed the same.
    if (w != d.width || h != d.height || w != Screen::Width() || h != Screen::Height()) {
        d.width = w;
        d.height = h;
        Screen::SetSize(w, h);
    }
}

void BeginRender() {
    Device& d = Dev();
    // Headless frames are drawn just when a capture is wanted. The choice holds for the whole
    // frame, so a headless request made after this point is served by the next one.
    d.drawing = d.renderer && (d.mode == GraphicsMode::Window || d.captureRequested);
    if (!d.drawing) return;
    // SDL keeps target and clip between frames, so leftovers from the last frame would otherwise
    // confine this one.
    SDL_SetRenderTarget(d.renderer, nullptr);
    SDL_RenderSetClipRect(d.renderer, nullptr);
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    SDL_RenderClear(d.renderer);
}

void EndRender() {
    Device& d = Dev();
    if (!d.drawing) return;
    // Must come before the present, after which SDL no longer guarantees the back buffer's
    // contents. The request is cleared even if reading fails, and a capture not yet taken is
    // overwritten.
    if (d.captureRequested) {
        d.captureRequested = false;
        d.hasCapture = Graphics::ReadPixels(d.capture);
    }
    if (d.mode == GraphicsMode::Window) SDL_RenderPresent(d.renderer);
    ++d.drawnFrames;
    d.drawing = false;
}

void AddSystems() {
    Device& d = Dev();
    d.systems[0] = Frame::AddSystem(FramePhase::PlatformEvents, UpdateOutputSize, 50);
    // The orders -1000 and 1000 put clear and present at the two ends of the phase, leaving the
    // numbers between for drawing.
    d.systems[1] = Frame::AddSystem(FramePhase::Render, BeginRender, -1000);
    d.systems[2] = Frame::AddSystem(FramePhase::Render, EndRender, 1000);
}

// Falls back to 96 dpi and 60 Hz where SDL reports nothing usable (a refresh rate of 0 means
// unknown). Headless takes these values at once, so they don't depend on the machine.
void ReadDisplayFacts() {
    Device& d = Dev();
    if (!d.window) {
        Screen::SetDpi(96.0f);
        Screen::SetRefreshRate(60.0);
        return;
    }
    const int display = SDL_GetWindowDisplayIndex(d.window);
    SDL_DisplayMode mode{};
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        Screen::SetRefreshRate(mode.refresh_rate);
    else
        Screen::SetRefreshRate(60.0);
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) == 0 && ddpi > 0)
        Screen::SetDpi(ddpi);
    else
        Screen::SetDpi(96.0f);
}

}  // namespace

void Graphics::SetWindowIcon(const std::uint8_t* rgba, int width, int height) {
    Device& d = Dev();
    if (!d.window || !rgba || width <= 0 || height <= 0) return;
    // SDL copies the pixels into the window's icon; the surface only borrows them for the call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(d.window, icon);
    SDL_FreeSurface(icon);
}

bool Graphics::OpenWindow(const std::string& title, int width, int height, std::string& error) {
    Close();
    Device& d = Dev();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    d.videoInitialized = true;
    d.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d.window) {
        // The message is copied before Close, whose own SDL calls could replace it.
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(d.renderer, &info);
    // Read back from the renderer actually made, since the fallback is software and vsync may not
    // have been granted.
    d.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    d.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Debug(std::string("window renderer: ") + (info.name ? info.name : "?"));
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
    d.mode = GraphicsMode::Window;
    ++d.generation;
    d.width = width;
    d.height = height;
    ReadDisplayFacts();
    // Replaces the requested size with real pixels: 800x600 on a display scaled by 2 can become
    // 1600x1200. If the query fails, the requested size stands and is published by the next line.
    UpdateOutputSize();
    Screen::SetSize(d.width, d.height);
    AddSystems();
    return true;
}

// Draws into plain memory without starting SDL's video system, so no display is needed.
bool Graphics::OpenHeadless(int width, int height, std::string& error) {
    Close();
    Device& d = Dev();
    d.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!d.surface) {
        error = std::string("cannot make the offscreen surface: ") + SDL_GetError();
        return false;
    }
    d.renderer = SDL_CreateSoftwareRenderer(d.surface);
    if (!d.renderer) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
    d.software = true;
    d.vsync = false;
    d.mode = GraphicsMode::Headless;
    ++d.generation;
    d.width = width;
    d.height = height;
    ReadDisplayFacts();
    Screen::SetSize(width, height);
    AddSystems();
    return true;
}

void Graphics::Close() {
    Device& d = Dev();
    // Each handle is checked, so this also cleans up a half-finished opening or a repeated call.
    // The renderer goes before the surface or window it draws to.
    for (int& id : d.systems) {
        if (id) Frame::RemoveSystem(id);
        id = 0;
    }
    if (d.renderer) SDL_DestroyRenderer(d.renderer);
    if (d.surface) SDL_FreeSurface(d.surface);
    if (d.window) SDL_DestroyWindow(d.window);
    if (d.videoInitialized) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    const std::uint32_t generation = d.generation + 1;  // textures of the old renderer are stale now
    // Also drops any pending request, untaken capture and the drawn frame count.
    d = Device{};
    d.generation = generation;
}

GraphicsMode Graphics::Mode() { return Dev().mode; }
SDL_Renderer* Graphics::Renderer() { return Dev().renderer; }
SDL_Window* Graphics::Window() { return Dev().window; }
int Graphics::Width() { return Dev().width; }
int Graphics::Height() { return Dev().height; }
std::uint32_t Graphics::Generation() { return Dev().generation; }
bool Graphics::IsSoftware() { return Dev().software; }
bool Graphics::IsDrawingFrame() { return Dev().drawing; }
void Graphics::RequestCapture() { Dev().captureRequested = true; }
bool Graphics::HasCapture() { return Dev().hasCapture; }
std::uint64_t Graphics::DrawnFrames() { return Dev().drawnFrames; }

bool Graphics::TakeCapture(FramePixels& out) {
    Device& d = Dev();
    if (!d.hasCapture) return false;
    // Swapped, not moved: the buffer `out` held takes the next capture, so capturing every frame (tests,
    // recordings) reuses two buffers instead of allocating one per frame.
    std::swap(out, d.capture);
    d.hasCapture = false;
    return true;
}

bool Graphics::ReadPixels(FramePixels& out) {
    Device& d = Dev();
    if (!d.renderer) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(d.renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    // The cast comes first so the product is computed in size_t; 30000 x 30000 x 4 would overflow
    // a 32-bit int.
    out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
        Log::Error(std::string("cannot read the drawn pixels: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool Graphics::WritePng(const std::string& path, const FramePixels& pixels, std::string& error) {
    // stb reads height rows of width * 4 bytes unchecked, so the buffer must match exactly: 2x3
    // pixels need 24 bytes.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
        error = "no pixels to write";
        return false;
    }
    // Most of a screenshot's time goes into compression. The fast setting: stb's lowest effective level
    // (its default is 8; anything below 5 counts as 5) and one row filter ("sub") instead of trying all
    // five on every row. That about halves the time for a file a few per cent larger.
    constexpr int kScreenshotCompressionLevel = 5;
    constexpr int kScreenshotRowFilter = 1;  // PNG filter type 1, "sub"
    // These are stb globals, so they stay in force for later PNG writes too.
    stbi_write_png_compression_level = kScreenshotCompressionLevel;
    stbi_write_force_png_filter = kScreenshotRowFilter;
    if (!stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
        error = "cannot write PNG file '" + path + "'";
        return false;
    }
    return true;
}

void Graphics::ToggleFullscreen() {
    Device& d = Dev();
    if (!d.window) return;
    const bool full = IsFullscreen();
    SDL_SetWindowFullscreen(d.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Updates the size now instead of at the next PlatformEvents phase.
    UpdateOutputSize();
}

bool Graphics::IsFullscreen() {
    Device& d = Dev();
    // The desktop fullscreen flag contains this bit, so the test covers both kinds.
    return d.window && (SDL_GetWindowFlags(d.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// True means vsync is now as asked, including when it already was. The stored flag changes after
// SDL accepts, so VSync() keeps reporting the old state on failure.
bool Graphics::SetVSync(bool on) {
    Device& d = Dev();
    if (!d.renderer || d.mode != GraphicsMode::Window || d.software) return false;
    if (d.vsync == on) return true;
    if (SDL_RenderSetVSync(d.renderer, on ? 1 : 0) != 0) return false;
    d.vsync = on;
    return true;
}

bool Graphics::VSync() { return Dev().vsync; }

}  // namespace Engine
