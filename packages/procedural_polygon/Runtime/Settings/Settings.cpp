// Equality, hashes, key normalisation and validation of the appearance records.
#include <algorithm>

#include "packages/procedural_polygon/Runtime/Settings/BodySettings.h"
#include "packages/procedural_polygon/Runtime/Settings/LineWidth.h"
#include "packages/procedural_polygon/Runtime/Settings/ShadowSettings.h"
#include "packages/procedural_polygon/Runtime/Settings/StrokeSettings.h"
#include "packages/procedural_polygon/Runtime/Settings/StrokeTilingSettings.h"
#include "packages/procedural_polygon/Runtime/Settings/ValueHash.h"
#include "packages/procedural_polygon/Runtime/Settings/VerticesSettings.h"

namespace Kitwork::ProceduralPolygons {

using ValueHash::Near;
using ValueHash::Of;

namespace {
// The zero line used by normalised records: width 0, Outside (the enum's zero).
constexpr LineWidth kZeroLine{0.0f, OutlinePosition::Outside};
// Alpha is zero as well, so switched-off records end up with one common colour whatever was stored
// in them.
constexpr Engine::Color kTransparentBlack{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

// LineWidth ----------------------------------------------------------------------------------------

std::int32_t LineWidth::GetHashCode() const { return Of(m_width) ^ Of(m_position); }

// A width of -2 becomes 0, while a width of 3 stays 3.
void LineWidth::Validate() { m_width = std::max(m_width, 0.0f); }

// BodySettings -------------------------------------------------------------------------------------

BodySettings BodySettings::WithoutBody() {
    BodySettings settings;
    // Only the switch changes; colour and soft edge keep their defaults, ready for when the fill
    // is turned on again.
    settings.m_hasBody = false;
    return settings;
}

BodySettings BodySettings::Colored(const Engine::Color& color) {
    BodySettings settings;
    settings.m_color = color;
    return settings;
}

BodySettings BodySettings::Custom(const Engine::Color& color, LineWidth antialiasing) {
    // The values are matched to the fields by position, so this list must follow the order in
    // which BodySettings declares them. Widths are taken as given; clamping waits for Validate.
    return {true, color, antialiasing};
}

bool BodySettings::Equals(const BodySettings& other) const {
    // The soft edge is compared exactly, while colours may differ by a tiny rounding error and
    // still count as equal.
    return m_hasBody == other.m_hasBody && Near(m_color, other.m_color) && m_antialiasing.Equals(other.m_antialiasing);
}

std::int32_t BodySettings::GetHashCode() const {
    // XOR ignores grouping, so hashing the width and placement one by one gives the same result as
    // LineWidth::GetHashCode.
    return Of(m_hasBody) ^ Of(m_color) ^ Of(m_antialiasing.m_width) ^ Of(m_antialiasing.m_position);
}

BodySettings BodySettings::normalizedForKey() const {
    if (m_hasBody) return *this;
    // Two fills that are both off, say one red and one blue, become the same record here, so their
    // leftover colours cannot tell two keys apart.
    return {false, kTransparentBlack, kZeroLine};
}

void BodySettings::Validate() { m_antialiasing.Validate(); }

// StrokeTilingSettings -----------------------------------------------------------------------------

bool StrokeTilingSettings::Equals(const StrokeTilingSettings& other) const {
    // Scale, offset and turn count even when tiling is off on both sides, so two such records with
    // different scales are not equal.
    return m_hasTiling == other.m_hasTiling && Near(m_scale, other.m_scale) && Near(m_offset, other.m_offset) &&
           m_rotated == other.m_rotated;
}

std::int32_t StrokeTilingSettings::GetHashCode() const {
    return Of(m_hasTiling) ^ Of(m_scale) ^ Of(m_offset) ^ Of(m_rotated);
}

// StrokeSettings -----------------------------------------------------------------------------------

StrokeSettings StrokeSettings::WithoutStroke() {
    StrokeSettings settings;
    settings.m_hasStroke = false;
    return settings;
}

StrokeSettings StrokeSettings::Colored(const Engine::Color& color, float width, OutlinePosition position) {
    StrokeSettings settings;
    // Only the line and colour are replaced; soft edge, tiling and the switch, which is on, come
    // from the defaults.
    settings.m_stroke = LineWidth::Custom(width, position);
    settings.m_color = color;
    return settings;
}

StrokeSettings StrokeSettings::Custom(LineWidth strokeLine, const Engine::Color& color, LineWidth antialiasing,
                                      StrokeTilingSettings tiling) {
    // The stroke line and the soft edge share one type, so swapping them in this list would still
    // compile but exchange their widths and placements.
    return {true, strokeLine, color, antialiasing, tiling};
}

bool StrokeSettings::Equals(const StrokeSettings& other) const {
    // The switch is compared first, which settles an on/off mismatch before the costlier fields
    // are looked at.
    return m_hasStroke == other.m_hasStroke && m_stroke.Equals(other.m_stroke) && Near(m_color, other.m_color) &&
           m_antialiasing.Equals(other.m_antialiasing) && m_tiling.Equals(other.m_tiling);
}

std::int32_t StrokeSettings::GetHashCode() const {
    return Of(m_hasStroke) ^ Of(m_stroke.m_width) ^ Of(m_stroke.m_position) ^ Of(m_color) ^
           Of(m_antialiasing.m_width) ^ Of(m_antialiasing.m_position) ^ m_tiling.GetHashCode();
}

StrokeSettings StrokeSettings::normalizedForKey() const {
    if (m_hasStroke) return *this;
    // The tiling is written out in full so that its scale and offset are zeroed too, rather than
    // kept from the stored record.
    return {false, kZeroLine, kTransparentBlack, kZeroLine, StrokeTilingSettings{false, {0, 0}, {0, 0}, false}};
}

void StrokeSettings::Validate() {
    // The tiling has no clamp, so its scale and offset pass through unchanged.
    m_stroke.Validate();
    m_antialiasing.Validate();
}

// ShadowSettings -----------------------------------------------------------------------------------

ShadowSettings ShadowSettings::Custom(float width, float offset, float angle, const Engine::Color& color,
                                      LineWidth antialiasing) {
    // Width, offset and angle are neighbouring floats matched by position, so the compiler would
    // not notice a changed order.
    return {true, width, offset, angle, color, antialiasing};
}

bool ShadowSettings::Equals(const ShadowSettings& other) const {
    // The angle is compared as a plain number: 0 and 360 degrees point the same way but make two
    // records unequal.
    return m_hasShadow == other.m_hasShadow && m_width == other.m_width && m_offset == other.m_offset &&
           m_angle == other.m_angle && Near(m_color, other.m_color) && m_antialiasing.Equals(other.m_antialiasing);
}

std::int32_t ShadowSettings::GetHashCode() const {
    // Equal floats cancel under XOR: the default width 5 and offset 5 together add nothing to the
    // hash. A matching hash therefore does not prove equality; Equals decides.
    return Of(m_hasShadow) ^ Of(m_width) ^ Of(m_offset) ^ Of(m_angle) ^ Of(m_color) ^ Of(m_antialiasing.m_width) ^
           Of(m_antialiasing.m_position);
}

ShadowSettings ShadowSettings::normalizedForKey() const {
    if (m_hasShadow) return *this;
    // The placement falls to Outside, the enum's zero, not to the Center of
    // LineWidth::DefaultValues.
    return {false, 0.0f, 0.0f, 0.0f, kTransparentBlack, kZeroLine};
}

void ShadowSettings::Validate() {
    // A width of -2 becomes 0, but an offset of -5 is kept, as it can stand for a move the
    // opposite way.
    m_width = std::max(m_width, 0.0f);
    m_antialiasing.Validate();
}

// VerticesSettings ---------------------------------------------------------------------------------

std::int32_t VerticesSettings::GetHashCode() const { return Of(m_unitsPerVertexInRounds) ^ Of(m_maxVerticesInRound); }

void VerticesSettings::Validate() {
    // Zero units are allowed here, so code that divides by this value must handle zero itself.
    m_unitsPerVertexInRounds = std::max(m_unitsPerVertexInRounds, 0.0f);
    // At least one segment remains for a rounding: 0 or -4 becomes 1. The typed 1 gives std::max
    // two arguments of the same type, which it needs to deduce its template parameter.
    m_maxVerticesInRound = std::max(m_maxVerticesInRound, std::int32_t{1});
}

}  // namespace Kitwork::ProceduralPolygons
