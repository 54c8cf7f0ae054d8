/*
 * Turns an icon name into colours and corners for a polygon. ApplyPerkIcon looks the name up in a
 * fixed table, sets body and stroke, then takes one of two shape paths: the polygon's default
 * corners with rounding, or corners computed by Regular.
 */
#include "game/Gameplay/Popups/LevelUp/PerkIcons.h"

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

namespace Orbelle::Dustwain::Gameplay::Popups {
namespace {

using Engine::Color;
using namespace Kitwork::ProceduralPolygons;

/// A regular polygon of `sides` corners inside the unit square, clockwise from `startDegrees`.
std::vector<Corner> Regular(int sides, float startDegrees, float rounding, const Color& color) {
    std::vector<Corner> corners;
    for (int i = 0; i < sides; ++i) {
        // Subtracting the step makes the order clockwise. Three sides from 90 degrees give angles
        // 90, -30 and -150, so the corners are (0.5, 1), about (0.93, 0.25) and about (0.07,
        // 0.25).
        const float a = glm::radians(startDegrees - 360.0f * static_cast<float>(i) / static_cast<float>(sides));
        corners.push_back(Corner::Create({0, 0}, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}, rounding, false, color));
    }
    return corners;
}

struct IconStyle {
    std::string_view name;
    int sides;            ///< 0: a circle
    // Angle of the first corner: 90 puts a corner at the top, while 45 for four sides and 22.5 for
    // eight give flat, axis-aligned edges.
    float startDegrees;
    std::uint32_t fill;
    std::uint32_t stroke;
};

// One look per perk: the shape says the family (cowboy: round or pointed, wagons: square), the colour
// the perk.
constexpr IconStyle kIcons[] = {
    {"Perks/CowboyDamage", 3, 90, 0xE63946, 0x7A1E25},
    {"Perks/CowboySpeed", 0, 0, 0x2A9D8F, 0x14524B},
    {"Perks/CowboyProjectiles", 6, 90, 0xF4A261, 0x8A4B1C},
    {"Perks/CowboyAttackRange", 5, 90, 0x457B9D, 0x1D3557},
    {"Perks/CarbineWagon", 4, 45, 0x6D597A, 0x35283D},
    {"Perks/UpgradeCarbineWagon", 8, 22.5f, 0x9C6644, 0x4A2E14},
    {"Perks/GoodsWagon", 4, 45, 0xE9C46A, 0x8A6A1C},
};

}  // namespace

bool ApplyPerkIcon(ProceduralPolygon& icon, std::string_view iconSprite) {
    // Stays null for a name not in the table, which selects the fallback colours and shape below.
    const IconStyle* style = nullptr;
    for (const IconStyle& candidate : kIcons)
        if (candidate.name == iconSprite) style = &candidate;
    const std::uint32_t fill = style ? style->fill : 0xB8A88A;
    const std::uint32_t stroke = style ? style->stroke : 0x5A4A32;
    icon.SetBodySettings(BodySettings::Colored(Color::FromHex(fill)));
    icon.SetStrokeSettings(StrokeSettings::Colored(Color::FromHex(stroke), 8, OutlinePosition::Inside));
    // The null test comes first because it guards the read of `sides`. Circles and the unknown
    // badge share this path and differ only in rounding: 1.0 for a circle, 0.25 for the badge.
    if (!style || style->sides == 0) {
        std::vector<Corner> circle = ProceduralPolygon::defaultCorners();
        for (Corner& corner : circle) {
            corner.value = style ? 1.0f : 0.25f;
            corner.isPercentValue = true;
        }
        icon.SetCorners(std::move(circle));
    } else {
        icon.SetCorners(Regular(style->sides, style->startDegrees, 8, Color::White()));
    }
    return style != nullptr;
}

}  // namespace Orbelle::Dustwain::Gameplay::Popups
