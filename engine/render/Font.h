#pragma once
// The text font: DejaVu Sans from Debian's fonts-dejavu-core, found in the usual font folders (or the
// file named by the DUSTWAIN_FONT environment variable). Text is rasterized white on clear so that a
// vertex colour tints it. Without the font, an error is logged once and text draws nothing.
#include <cstdint>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Engine {

class Font {
public:
    /// True when the font file was found and opens.
    static bool IsAvailable();
    /// The font file in use ("" when none was found).
    static const std::string& Path();
    /// Uses another font file from now on (tests, tools).
    static void SetPath(std::string path);
    /// Height in pixels of one line at a pixel size.
    static int LineHeight(int pixelSize);
    /// Measures text (lines split at '\n') at a pixel size; false without the font.
    static bool Measure(const std::string& text, int pixelSize, int& width, int& height);
    /// Rasterizes text (lines split at '\n', aligned by `align`: 0 left, 1 centre, 2 right) to RGBA,
    /// white with coverage in alpha; false without the font or for empty text.
    static bool Rasterize(const std::string& text, int pixelSize, int align, std::vector<std::uint8_t>& rgba, int& width, int& height);
    /// Closes every opened size (the next use opens them again).
    static void CloseAll();

private:
    static TTF_Font* Open(int pixelSize);
};

}  // namespace Engine
