#pragma once
// Reads the picture `xwd` takes of a window (the X Window Dump format: a header of 32-bit fields in
// big-endian order, the window's name, a colour map, then the rows of pixels in the byte order the
// header names). Only what a true-colour screen gives is read: 24 or 32 bits per pixel, with the
// channel masks of the header.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Graphics.h"

namespace AppTests {

/// Turns the bytes of an xwd file into RGBA pixels (alpha 255); false with `error` saying why not.
inline bool ReadXwdPicture(const std::string& bytes, Engine::FramePixels& pixels, std::string& error) {
    constexpr std::size_t kHeaderFields = 25;
    if (bytes.size() < kHeaderFields * 4) {
        error = "shorter than an xwd header (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    auto field = [&](std::size_t index) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + index * 4;
        return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 | static_cast<std::uint32_t>(p[2]) << 8 | p[3];
    };
    const std::uint32_t headerSize = field(0), version = field(1), format = field(2), width = field(4), height = field(5);
    const std::uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const std::uint32_t masks[3] = {field(14), field(15), field(16)};
    const std::uint32_t colours = field(19);
    constexpr std::uint32_t kZPixmap = 2, kVersion = 7, kColourEntryBytes = 12;
    if (version != kVersion || format != kZPixmap || (bitsPerPixel != 24 && bitsPerPixel != 32) || width == 0 || height == 0 ||
        width > 16384 || height > 16384) {
        error = "not a true-colour xwd picture (version " + std::to_string(version) + ", format " + std::to_string(format) + ", " +
                std::to_string(bitsPerPixel) + " bits per pixel, " + std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }
    const std::size_t start = static_cast<std::size_t>(headerSize) + static_cast<std::size_t>(colours) * kColourEntryBytes;
    const std::size_t bytesPerPixel = bitsPerPixel / 8;
    if (bytesPerLine < width * bytesPerPixel || start + static_cast<std::size_t>(bytesPerLine) * height > bytes.size()) {
        error = "the pixels are cut short";
        return false;
    }
    pixels.width = static_cast<int>(width);
    pixels.height = static_cast<int>(height);
    pixels.rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(bytes.data()) + start + static_cast<std::size_t>(y) * bytesPerLine;
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + x * bytesPerPixel;
            std::uint32_t value = 0;
            for (std::size_t b = 0; b < bytesPerPixel; ++b)
                value |= static_cast<std::uint32_t>(p[b]) << (8 * (byteOrder == 0 ? b : bytesPerPixel - 1 - b));  // 0: LSBFirst
            std::uint8_t* out = pixels.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            for (int c = 0; c < 3; ++c) {
                std::uint32_t mask = masks[c];
                if (mask == 0) continue;
                int shift = 0;
                while (!(mask & 1u)) mask >>= 1, ++shift;
                // Scaled to 8 bits whatever the mask's width (8 on every common screen).
                out[c] = static_cast<std::uint8_t>(((value >> shift) & mask) * 255u / mask);
            }
        }
    }
    return true;
}

}  // namespace AppTests
