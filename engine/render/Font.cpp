/*
 * Finds one TrueType file, opens it through SDL_ttf at each pixel size asked for, and measures or
 * rasterizes text with the handle. The path, the opened sizes and the flags live in one shared
 * state. Text calls go through Open, which looks for the file and starts the library on first
 * need, then answers from the cache of sizes. A null from Open becomes false or a zero height in
 * its callers.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"

namespace Engine {
namespace {

struct FontState {
    bool searched = false;
    bool reported = false;
    bool ttfStarted = false;
    std::string path;
    // Keyed by pixel size alone, so every handle in it must come from the current path.
    std::map<int, TTF_Font*> sizes;
};

FontState& State() {
    static auto* state = new FontState();
    return *state;
}

void Search() {
    FontState& s = State();
    if (s.searched) return;
    // Set before looking, so a failed search is not repeated on later calls.
    s.searched = true;
    // With an error code, a path that cannot be examined counts as no file instead of throwing,
    // and the search goes on to the next candidate.
    std::error_code ec;
    if (const char* chosen = std::getenv("DUSTWAIN_FONT"); chosen && *chosen && std::filesystem::is_regular_file(chosen, ec)) {
        s.path = chosen;
        return;
    }
    for (const char* candidate : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
                                  "/usr/local/share/fonts/DejaVuSans.ttf"}) {
        if (std::filesystem::is_regular_file(candidate, ec)) {
            s.path = candidate;
            return;
        }
    }
}

// One flag covers every cause: after the first message, later failures stay silent until SetPath
// clears it.
void ReportMissing(const std::string& why) {
    FontState& s = State();
    if (s.reported) return;
    s.reported = true;
    Log::Error("text cannot be drawn: " + why + " (install Debian's fonts-dejavu-core, or set DUSTWAIN_FONT to a .ttf file)");
}

}  // namespace

TTF_Font* Font::Open(int pixelSize) {
    FontState& s = State();
    Search();
    if (s.path.empty()) {
        ReportMissing("DejaVuSans.ttf was not found");
        return nullptr;
    }
    if (auto it = s.sizes.find(pixelSize); it != s.sizes.end()) return it->second;
    if (!s.ttfStarted) {
        if (TTF_Init() != 0) {
            ReportMissing(std::string("the font library did not start: ") + TTF_GetError());
            return nullptr;
        }
        s.ttfStarted = true;
    }
    // A failed open is not cached, so the next call tries again.
    TTF_Font* font = TTF_OpenFont(s.path.c_str(), pixelSize);
    if (!font) {
        ReportMissing("cannot open '" + s.path + "': " + TTF_GetError());
        return nullptr;
    }
    s.sizes[pixelSize] = font;
    return font;
}

bool Font::IsAvailable() { return Open(32) != nullptr; }

const std::string& Font::Path() {
    Search();
    return State().path;
}

void Font::SetPath(std::string path) {
    // Old handles must go first: Open looks in the cache by size only and would keep returning the
    // former file's font.
    CloseAll();
    FontState& s = State();
    // Keeps Search from replacing the given path.
    s.searched = true;
    s.reported = false;
    s.path = std::move(path);
}

int Font::LineHeight(int pixelSize) {
    TTF_Font* font = Open(pixelSize);
    return font ? TTF_FontLineSkip(font) : 0;
}

bool Font::Measure(const std::string& text, int pixelSize, int& width, int& height) {
    width = height = 0;
    TTF_Font* font = Open(pixelSize);
    if (!font) return false;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // Kept between calls: measuring a line allocates nothing once the buffer is long enough.
        static std::string line;
        line.assign(text, start, end == std::string::npos ? std::string::npos : end - start);
        int w = 0, h = 0;
        // An empty line adds no width but still counts towards the height, so a text ending in a
        // newline measures one line more.
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) width = std::max(width, w);
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    height = lines * TTF_FontLineSkip(font);
    return true;
}

bool Font::Rasterize(const std::string& text, int pixelSize, int align, std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = height = 0;
    rgba.clear();
    TTF_Font* font = Open(pixelSize);
    if (!font || text.empty()) return false;
    // The cached font keeps its alignment between calls, so it is set each time.
    TTF_SetFontWrappedAlign(font, align == 1 ? TTF_WRAPPED_ALIGN_CENTER : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT);
    // A wrap length of 0 breaks lines only at newlines.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!rendered) return false;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!converted) return false;
    width = converted->w;
    height = converted->h;
    // Grown with headroom: callers that keep the buffer (text rebuilds) seldom allocate again.
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    if (bytes > rgba.capacity()) rgba.reserve(bytes * 2);
    rgba.resize(bytes);
    SDL_LockSurface(converted);
    for (int y = 0; y < height; ++y) {
        // Surface rows may be padded, so each one is found by the pitch and packed tightly into
        // the output.
        const auto* row = static_cast<const std::uint8_t*>(converted->pixels) + static_cast<std::size_t>(y) * converted->pitch;
        std::copy(row, row + static_cast<std::size_t>(width) * 4, rgba.data() + static_cast<std::size_t>(y) * width * 4);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

void Font::CloseAll() {
    FontState& s = State();
    for (auto& [size, font] : s.sizes) TTF_CloseFont(font);
    // Pointers handed out by Open are dead from here on; the path stays, so a later Open loads the
    // same file.
    s.sizes.clear();
}

}  // namespace Engine
