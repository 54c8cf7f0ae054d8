#pragma once
// Pictures the program drew (PNG screenshots, window grabs) read back and compared: mean colour
// differences, and the play field of a landscape frame scaled back to a portrait frame's size.
#include <stb_image.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "engine/render/Graphics.h"

namespace AppTests {

/// Reads a PNG into RGBA pixels; false when it cannot.
inline bool ReadPng(const std::filesystem::path& path, Engine::FramePixels& pixels) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &pixels.width, &pixels.height, &channels, 4);
    if (!data) return false;
    pixels.rgba.assign(data, data + static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    stbi_image_free(data);
    return true;
}

/// Mean difference of the colour channels of two pictures of the same size (0 to 255), over the rows
/// from `firstRow` up to `endRow` (all rows by default).
inline double MeanDifference(const Engine::FramePixels& a, const Engine::FramePixels& b, int firstRow = 0, int endRow = -1) {
    if (endRow < 0) endRow = a.height;
    double sum = 0.0;
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(a.At(x, y)[c]) - static_cast<int>(b.At(x, y)[c]));
    return sum / (3.0 * a.width * (endRow - firstRow));
}

/// The columns [x, x + width) of `picture`, resampled (nearest pixel) to `outWidth` x `outHeight`.
inline Engine::FramePixels Resampled(const Engine::FramePixels& picture, int x, int width, int outWidth, int outHeight) {
    Engine::FramePixels out;
    out.width = outWidth;
    out.height = outHeight;
    out.rgba.resize(static_cast<std::size_t>(outWidth) * outHeight * 4);
    for (int row = 0; row < outHeight; ++row)
        for (int column = 0; column < outWidth; ++column) {
            const int sx = x + static_cast<int>((column + 0.5) * width / outWidth);
            const int sy = static_cast<int>((row + 0.5) * picture.height / outHeight);
            const std::uint8_t* p = picture.At(sx, sy);
            std::uint8_t* q = out.rgba.data() + (static_cast<std::size_t>(row) * outWidth + column) * 4;
            for (int c = 0; c < 4; ++c) q[c] = p[c];
        }
    return out;
}

/// `picture` shrunk by a whole `factor` each way, every pixel the mean of its block: fine detail that
/// rasterizes differently at another size (the edges of glyphs) averages out, shapes and colours stay.
inline Engine::FramePixels BoxAveraged(const Engine::FramePixels& picture, int factor) {
    Engine::FramePixels out;
    out.width = picture.width / factor;
    out.height = picture.height / factor;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int row = 0; row < out.height; ++row)
        for (int column = 0; column < out.width; ++column)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int y = 0; y < factor; ++y)
                    for (int x = 0; x < factor; ++x) sum += picture.At(column * factor + x, row * factor + y)[c];
                out.rgba[(static_cast<std::size_t>(row) * out.width + column) * 4 + c] = static_cast<std::uint8_t>(sum / (factor * factor));
            }
    return out;
}

/// True when the pixel at (x, y) has this colour (0xRRGGBB).
inline bool IsColour(const Engine::FramePixels& picture, int x, int y, std::uint32_t rgb) {
    const std::uint8_t* p = picture.At(x, y);
    return p[0] == ((rgb >> 16) & 0xFF) && p[1] == ((rgb >> 8) & 0xFF) && p[2] == (rgb & 0xFF);
}

}  // namespace AppTests
