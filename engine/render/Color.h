#pragma once
// An RGBA colour with float channels in [0, 1] (values outside are allowed while computing and are
// clamped when drawn).
#include <algorithm>
#include <cstdint>

namespace Engine {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    /// A colour from its four channels.
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    /// Opaque white, the neutral multiplied colour.
    static constexpr Color White() { return {1, 1, 1, 1}; }
    /// Opaque black.
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    /// All channels zero, the neutral added colour.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// Opaque red.
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    /// From 8-bit channels.
    static constexpr Color FromBytes(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8, std::uint8_t a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    /// From 0xRRGGBB and an alpha.
    static constexpr Color FromHex(std::uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }

    /// Channel-wise linear interpolation, t unclamped.
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    /// Channel-wise product.
    friend constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    /// Channel-wise sum.
    friend constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    /// Every channel times a number.
    friend constexpr Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    /// Exact equality of all four channels.
    friend constexpr bool operator==(const Color&, const Color&) = default;

    /// A channel clamped to [0, 1] and scaled to a byte, rounded.
    static constexpr std::uint8_t ToByte(float channel) {
        return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
};

}  // namespace Engine
