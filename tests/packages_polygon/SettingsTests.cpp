// Appearance records: factory values, tolerant equality, key normalisation and validation.
#include <gtest/gtest.h>

#include "packages/procedural_polygon/Runtime/Settings/BodySettings.h"
#include "packages/procedural_polygon/Runtime/Settings/ShadowSettings.h"
#include "packages/procedural_polygon/Runtime/Settings/StrokeSettings.h"
#include "packages/procedural_polygon/Runtime/Settings/VerticesSettings.h"

namespace {

using namespace Kitwork::ProceduralPolygons;
using Engine::Color;

// Tests the body, stroke, shadow and vertex settings as plain values, without a scene. The
// factories store what they are given, Validate clamps it in place, and normalizedForKey returns a
// reduced copy for use in a cache key. Equality and hashing have to agree on these records,
// otherwise equal settings would not find the same entry. The tests follow that path from the
// factories through comparison and hashing to the key form and validation.
void ExpectColor(const Color& c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

// These defaults are relied on elsewhere: the drawing tests derive their expected coordinates from
// the stroke width of 3 and the soft edge of 1.
TEST(PolygonSettings, FactoriesGiveTheDocumentedValues) {
    const LineWidth none = LineWidth::WithoutLine();
    EXPECT_EQ(none.width(), 0.0f);
    EXPECT_EQ(none.position(), OutlinePosition::Center);
    EXPECT_TRUE(LineWidth::DefaultValues().Equals(none));
    const LineWidth custom = LineWidth::Custom(2.5f, OutlinePosition::Inside);
    EXPECT_EQ(custom.width(), 2.5f);
    EXPECT_EQ(custom.position(), OutlinePosition::Inside);

    const BodySettings body = BodySettings::DefaultValues();
    EXPECT_TRUE(body.hasBody());
    ExpectColor(body.color(), 1, 1, 1, 1);
    EXPECT_EQ(body.antialiasingWidth(), 1.0f);
    EXPECT_EQ(body.antialiasingPosition(), OutlinePosition::Outside);
    EXPECT_FALSE(BodySettings::WithoutBody().hasBody());
    // Switching a part off leaves its other values alone, here the soft edge of 1. Only
    // normalizedForKey wipes them.
    EXPECT_EQ(BodySettings::WithoutBody().antialiasingWidth(), 1.0f);
    const BodySettings colored = BodySettings::Colored(Color(0.2f, 0.3f, 0.4f, 0.5f));
    EXPECT_TRUE(colored.hasBody());
    ExpectColor(colored.color(), 0.2f, 0.3f, 0.4f, 0.5f);
    EXPECT_EQ(colored.antialiasingPosition(), OutlinePosition::Outside);
    const BodySettings customBody = BodySettings::Custom(Color::Red(), LineWidth::Custom(2, OutlinePosition::Inside));
    EXPECT_TRUE(customBody.hasBody());
    EXPECT_EQ(customBody.antialiasingWidth(), 2.0f);

    const StrokeSettings stroke = StrokeSettings::DefaultValues();
    EXPECT_TRUE(stroke.hasStroke());
    EXPECT_EQ(stroke.width(), 3.0f);
    EXPECT_EQ(stroke.position(), OutlinePosition::Inside);
    ExpectColor(stroke.color(), 0, 0, 0, 1);
    EXPECT_EQ(stroke.antialiasingWidth(), 1.0f);
    EXPECT_EQ(stroke.antialiasingPosition(), OutlinePosition::Center);
    EXPECT_TRUE(stroke.tilingSettings().Equals(StrokeTilingSettings::DefaultValues()));
    EXPECT_FALSE(StrokeSettings::WithoutStroke().hasStroke());
    const StrokeSettings coloredStroke = StrokeSettings::Colored(Color::Red(), 6, OutlinePosition::Outside);
    EXPECT_EQ(coloredStroke.width(), 6.0f);
    EXPECT_EQ(coloredStroke.position(), OutlinePosition::Outside);
    EXPECT_EQ(coloredStroke.antialiasingPosition(), OutlinePosition::Center);

    const StrokeTilingSettings tiling = StrokeTilingSettings::WithoutTiling();
    EXPECT_FALSE(tiling.hasTiling());
    // Without tiling the scale is 1, the neutral factor. The zero scale appears only in the key
    // form of a switched-off stroke.
    EXPECT_EQ(tiling.scale(), glm::vec2(1, 1));
    EXPECT_EQ(tiling.offset(), glm::vec2(0, 0));
    EXPECT_FALSE(tiling.rotated());
    EXPECT_TRUE(StrokeTilingSettings::Custom({2, 3}, {4, 5}, true).hasTiling());

    // The default shadow is off but still carries a width and an offset of 5, so turning on the
    // flag alone gives a visible shadow.
    const ShadowSettings shadow = ShadowSettings::DefaultValues();
    EXPECT_FALSE(shadow.hasShadow());
    EXPECT_EQ(shadow.width(), 5.0f);
    EXPECT_EQ(shadow.offset(), 5.0f);
    EXPECT_EQ(shadow.angle(), 0.0f);
    ExpectColor(shadow.color(), 0, 0, 0, 1);
    EXPECT_EQ(shadow.antialiasingWidth(), 1.0f);
    EXPECT_EQ(shadow.antialiasingPosition(), OutlinePosition::Outside);
    EXPECT_TRUE(ShadowSettings::WithoutShadow().Equals(shadow));
    // An explicit Custom shadow is switched on, even with a soft edge of width 0.
    const ShadowSettings customShadow = ShadowSettings::Custom(4, 2, 270, Color::Red(), LineWidth::Custom(0, OutlinePosition::Center));
    EXPECT_TRUE(customShadow.hasShadow());
    EXPECT_EQ(customShadow.angle(), 270.0f);

    const VerticesSettings vertices = VerticesSettings::DefaultValues();
    EXPECT_EQ(vertices.unitsPerVertexInRounds(), 10.0f);
    EXPECT_EQ(vertices.maxVerticesInRound(), 32);
}

// Colours are compared by squared difference, with a limit somewhere between 1e-12 and 1e-8.
// Widths get no tolerance: 1 + 1e-6 is a different float from 1, so the records differ.
TEST(PolygonSettings, ColoursCompareWithinToleranceWidthsExactly) {
    struct Case {
        const char* name;
        float colourDelta;
        float widthDelta;
        bool equal;
    };
    const Case cases[] = {
        {"identical", 0.0f, 0.0f, true},
        {"colour off by 1e-6 (squared 1e-12)", 1e-6f, 0.0f, true},
        {"colour off by 1e-4 (squared 1e-8)", 1e-4f, 0.0f, false},
        {"anti-aliasing width off by 1e-6", 0.0f, 1e-6f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodySettings a = BodySettings::Colored(Color(0.5f, 0.5f, 0.5f, 1.0f));
        BodySettings b = a;
        // Only green is shifted, so the squared difference of the whole colour is just this delta
        // squared.
        b.m_color.g += c.colourDelta;
        b.SetAntialiasingWidth(b.antialiasingWidth() + c.widthDelta);
        EXPECT_EQ(a.Equals(b), c.equal);
        // Checked both ways round, because equality has to be symmetric.
        EXPECT_EQ(b.Equals(a), c.equal);
    }
}

TEST(PolygonSettings, EveryFieldTakesPartInEqualityAndEqualRecordsHashAlike) {
    // Each variant changes a single field of the default stroke to a value the default does not
    // have, such as width 4 against 3. If a default ever moves onto one of these values, that
    // variant stops differing and its case fails.
    const StrokeSettings base = StrokeSettings::DefaultValues();
    std::vector<StrokeSettings> variants(8, base);
    variants[0].SetHasStroke(false);
    variants[1].SetWidth(4);
    variants[2].SetPosition(OutlinePosition::Center);
    variants[3].SetColor(Color::Red());
    variants[4].SetAntialiasingWidth(2);
    variants[5].SetAntialiasingPosition(OutlinePosition::Inside);
    variants[6].SetTilingScale({2, 1});
    variants[7].SetTilingRotate(true);
    for (std::size_t i = 0; i < variants.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(base.Equals(variants[i]));
        // Stricter than hashing requires, since unequal records may collide in general. A new hash
        // function still has to separate these particular values.
        EXPECT_NE(base.GetHashCode(), variants[i].GetHashCode());
    }
    StrokeSettings copy = base;
    EXPECT_TRUE(copy.Equals(base));
    EXPECT_EQ(copy.GetHashCode(), base.GetHashCode());

    ShadowSettings shadow = ShadowSettings::Custom(5, 5, 0, Color::Black(), LineWidth::Custom(1, OutlinePosition::Outside));
    ShadowSettings turned = shadow;
    turned.SetAngle(90);
    EXPECT_FALSE(shadow.Equals(turned));
    EXPECT_FALSE(VerticesSettings::Custom(10, 32).Equals(VerticesSettings::Custom(10, 31)));
    // Custom(10, 32) spells out the default values, so records built in two different ways must
    // hash alike.
    EXPECT_EQ(VerticesSettings::Custom(10, 32).GetHashCode(), VerticesSettings::DefaultValues().GetHashCode());
}

// Both colours hold the same four numbers with green and blue exchanged. A hash that merely added
// or XORed the channels would give the same result for both, so the order has to count.
TEST(PolygonSettings, ColourHashTellsSwappedChannelsApart) {
    const BodySettings a = BodySettings::Colored(Color(1.0f, 0.25f, 0.5f, 1.0f));
    const BodySettings b = BodySettings::Colored(Color(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_NE(a.GetHashCode(), b.GetHashCode());
    // Zero and negative zero compare equal, so they must hash alike.
    ShadowSettings zero = ShadowSettings::DefaultValues();
    ShadowSettings negativeZero = zero;
    // Negative zero has a different bit pattern from zero, so hashing the raw bits of the angle
    // would split two equal records.
    negativeZero.SetAngle(-0.0f);
    EXPECT_TRUE(zero.Equals(negativeZero));
    EXPECT_EQ(zero.GetHashCode(), negativeZero.GetHashCode());
}

// Two polygons whose stroke is off look the same whatever values are left in it, so those
// leftovers must not produce different keys.
TEST(PolygonSettings, SwitchedOffRecordsNormaliseToAllZero) {
    StrokeSettings stroke = StrokeSettings::Colored(Color::Red(), 7, OutlinePosition::Outside);
    stroke.SetTilingSettings(StrokeTilingSettings::Custom({3, 3}, {1, 1}, true));
    // Switched off last, so that the width, colour and tiling set above are still there to be
    // wiped.
    stroke.SetHasStroke(false);
    const StrokeSettings strokeKey = stroke.normalizedForKey();
    EXPECT_FALSE(strokeKey.hasStroke());
    EXPECT_EQ(strokeKey.width(), 0.0f);
    // The position is an enum with no zero width to fall back on; the key form uses Outside.
    EXPECT_EQ(strokeKey.position(), OutlinePosition::Outside);
    ExpectColor(strokeKey.color(), 0, 0, 0, 0);
    EXPECT_EQ(strokeKey.antialiasingWidth(), 0.0f);
    EXPECT_FALSE(strokeKey.tiling());
    EXPECT_EQ(strokeKey.tilingScale(), glm::vec2(0, 0));
    EXPECT_EQ(strokeKey.tilingOffset(), glm::vec2(0, 0));
    EXPECT_FALSE(strokeKey.tilingRotate());
    EXPECT_TRUE(StrokeSettings::WithoutStroke().normalizedForKey().Equals(strokeKey));

    BodySettings body = BodySettings::Colored(Color::Red());
    body.SetHasBody(false);
    EXPECT_TRUE(body.normalizedForKey().Equals(BodySettings{false, Color::Clear(), LineWidth::Custom(0, OutlinePosition::Outside)}));
    ExpectColor(body.normalizedForKey().color(), 0, 0, 0, 0);

    // This soft edge starts as Inside while the default shadow has Outside, yet both must reduce
    // to the same key form below.
    ShadowSettings shadow = ShadowSettings::Custom(9, 3, 45, Color::Red(), LineWidth::Custom(2, OutlinePosition::Inside));
    shadow.SetHasShadow(false);
    const ShadowSettings shadowKey = shadow.normalizedForKey();
    EXPECT_EQ(shadowKey.width(), 0.0f);
    EXPECT_EQ(shadowKey.offset(), 0.0f);
    EXPECT_EQ(shadowKey.angle(), 0.0f);
    EXPECT_TRUE(shadowKey.Equals(ShadowSettings::DefaultValues().normalizedForKey()));

    // Switched on, the record is its own normal form.
    const StrokeSettings on = StrokeSettings::Colored(Color::Red(), 7, OutlinePosition::Outside);
    EXPECT_TRUE(on.normalizedForKey().Equals(on));
}

// The factories keep negative input as it is, so each record holds its raw numbers until Validate
// is called on it. The polygon's setters show the same clamped results.
TEST(PolygonSettings, ValidationClampsWidthsOnly) {
    VerticesSettings vertices = VerticesSettings::Custom(-5, 0);
    vertices.Validate();
    EXPECT_EQ(vertices.unitsPerVertexInRounds(), 0.0f);
    EXPECT_EQ(vertices.maxVerticesInRound(), 1);

    ShadowSettings shadow = ShadowSettings::Custom(-2, -2, -30, Color::Black(), LineWidth::Custom(-1, OutlinePosition::Center));
    shadow.Validate();
    EXPECT_EQ(shadow.width(), 0.0f);
    // Offset and angle are signed quantities, so -2 and -30 are legal and stay as they are.
    EXPECT_EQ(shadow.offset(), -2.0f);
    EXPECT_EQ(shadow.angle(), -30.0f);
    EXPECT_EQ(shadow.antialiasingWidth(), 0.0f);

    StrokeSettings stroke = StrokeSettings::Colored(Color::Black(), -3, OutlinePosition::Inside);
    stroke.SetAntialiasingWidth(-1);
    stroke.SetTilingScale({-2, -2});
    stroke.Validate();
    EXPECT_EQ(stroke.width(), 0.0f);
    EXPECT_EQ(stroke.antialiasingWidth(), 0.0f);
    // A negative tiling scale is kept too; only the stroke's two widths are raised to 0.
    EXPECT_EQ(stroke.tilingScale(), glm::vec2(-2, -2));

    BodySettings body = BodySettings::Custom(Color(2, -1, 0, 1), LineWidth::Custom(-4, OutlinePosition::Inside));
    body.Validate();
    EXPECT_EQ(body.antialiasingWidth(), 0.0f);
    EXPECT_EQ(body.color().r, 2.0f);  // colours are not clamped

    // LineWidth clamps on its own as well, not only as the soft edge inside another record.
    LineWidth line = LineWidth::Custom(-1, OutlinePosition::Outside);
    line.Validate();
    EXPECT_EQ(line.width(), 0.0f);
}

}  // namespace
