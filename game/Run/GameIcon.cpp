#include "game/Run/GameIcon.h"

#include <algorithm>
#include <cmath>

namespace Orbelle::Dustwain::Run {
namespace {

struct Rgba {
    float r, g, b, a;
};

/// Lays `top` over `bottom` (straight alpha).
Rgba Over(Rgba bottom, Rgba top) {
    const float a = top.a + bottom.a * (1.0f - top.a);
    if (a <= 0.0f) return {0, 0, 0, 0};
    const auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1.0f - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

constexpr float Pi = 3.14159265358979f;

/// The picture at a point of the unit square (0,0 top left, 1,1 bottom right).
Rgba Sample(float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f;
    const float radius = std::sqrt(dx * dx + dy * dy);
    Rgba colour{0, 0, 0, 0};
    // The disc: a sunset from gold at the top to rust at the bottom, with a dark rim.
    if (radius <= 0.48f) {
        const float t = std::clamp(y, 0.0f, 1.0f);
        colour = {0.98f - 0.25f * t, 0.72f - 0.40f * t, 0.30f - 0.18f * t, 1.0f};
        if (radius > 0.445f) colour = {0.30f, 0.16f, 0.08f, 1.0f};
    }
    // The wheel: a rim, eight spokes and a hub, in dark wood.
    const Rgba wood{0.27f, 0.15f, 0.07f, 1.0f};
    const bool rim = radius >= 0.27f && radius <= 0.335f;
    const bool hub = radius <= 0.075f;
    bool spoke = false;
    if (radius < 0.28f) {
        const float angle = std::atan2(dy, dx);
        const float nearest = std::round(angle / (Pi / 4.0f)) * (Pi / 4.0f);
        spoke = std::fabs(std::sin(angle - nearest)) * radius <= 0.022f;
    }
    if (rim || hub || spoke) colour = Over(colour, wood);
    return colour;
}

}  // namespace

std::vector<std::uint8_t> GameIconPixels(int size) {
    size = std::max(size, 1);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    // Four by four samples a pixel: smooth edges at 16 pixels as at 512.
    constexpr int Samples = 4;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    const Rgba c = Sample((px + (sx + 0.5f) / Samples) / size, (py + (sy + 0.5f) / Samples) / size);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
            const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            out[0] = byte(a > 0 ? r / a : 0);
            out[1] = byte(a > 0 ? g / a : 0);
            out[2] = byte(a > 0 ? b / a : 0);
            out[3] = byte(a / (Samples * Samples));
        }
    return pixels;
}

}  // namespace Orbelle::Dustwain::Run
