// The easing curves against values worked out by hand from their definitions, and the identities
// that tie the in, out and in-out forms of each family together.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

namespace {

using Engine::Ease;
using Engine::EvaluateEase;

// Checks EvaluateEase in two ways: against a table of single points, and against rules that hold
// for whole groups of curves. The table drives one parameterized test per row, while the remaining
// tests loop over a list of curves or over the enum's numeric order. The rules cover exact end
// values, clamping outside 0 to 1, and the mirror relations between the forms of a family. The
// name test guards the text form of the enum, and the last check ties the default curve to
// out-quad.
struct EaseCase {
    Ease ease;
    float t;
    double expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchKnownValue) {
    const EaseCase& c = GetParam();
    // The tolerance leaves room for a few float roundings, whose size near 1 is about 1e-7, but
    // still catches a wrong constant.
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 2e-6) << Engine::ToString(c.ease) << " at " << c.t;
}

// Most in-out rows follow from the other forms at double speed: in-out quad at 0.25 is in(0.5) / 2
// = 0.125, and at 0.75 it is (1 + out(0.5)) / 2 = 0.875. In-bounce is the mirrored out form, so
// 0.5 gives 1 - 0.765625 = 0.234375. The in-out rows of back and elastic are not such halves: half
// of in-back at 0.5 would be about -0.0438, while the table expects -0.0996818.
INSTANTIATE_TEST_SUITE_P(
    KnownValues, EaseValues,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.25f, 0.25}, EaseCase{Ease::Default, 0.5f, 0.75},  // default is out-quad
        EaseCase{Ease::InSine, 0.5f, 1.0 - std::sqrt(0.5)}, EaseCase{Ease::OutSine, 0.5f, std::sqrt(0.5)},
        EaseCase{Ease::InOutSine, 0.25f, (1.0 - std::sqrt(0.5)) / 2.0},
        EaseCase{Ease::InQuad, 0.5f, 0.25}, EaseCase{Ease::OutQuad, 0.5f, 0.75},
        EaseCase{Ease::InOutQuad, 0.25f, 0.125}, EaseCase{Ease::InOutQuad, 0.75f, 0.875},
        EaseCase{Ease::InCubic, 0.5f, 0.125}, EaseCase{Ease::OutCubic, 0.5f, 0.875},
        EaseCase{Ease::InOutCubic, 0.25f, 0.0625}, EaseCase{Ease::InQuart, 0.5f, 0.0625},
        EaseCase{Ease::OutQuart, 0.5f, 0.9375}, EaseCase{Ease::InOutQuart, 0.25f, 0.03125},
        EaseCase{Ease::InQuint, 0.5f, 0.03125}, EaseCase{Ease::OutQuint, 0.5f, 0.96875},
        EaseCase{Ease::InOutQuint, 0.25f, 0.015625}, EaseCase{Ease::InExpo, 0.5f, 0.03125},
        EaseCase{Ease::OutExpo, 0.5f, 0.96875}, EaseCase{Ease::InOutExpo, 0.25f, 0.015625},
        EaseCase{Ease::InCirc, 0.5f, 1.0 - std::sqrt(0.75)}, EaseCase{Ease::OutCirc, 0.5f, std::sqrt(0.75)},
        EaseCase{Ease::InOutCirc, 0.25f, (1.0 - std::sqrt(0.75)) / 2.0},
        EaseCase{Ease::InBack, 0.5f, -0.0876975}, EaseCase{Ease::OutBack, 0.5f, 1.0876975},
        EaseCase{Ease::InOutBack, 0.25f, -0.0996818}, EaseCase{Ease::InElastic, 0.5f, -0.015625},
        EaseCase{Ease::OutElastic, 0.5f, 1.015625}, EaseCase{Ease::InOutElastic, 0.25f, 0.0119694},
        EaseCase{Ease::OutBounce, 0.2f, 0.3025}, EaseCase{Ease::OutBounce, 0.5f, 0.765625},
        EaseCase{Ease::OutBounce, 0.8f, 0.94}, EaseCase{Ease::OutBounce, 0.95f, 0.98453125},
        EaseCase{Ease::InBounce, 0.5f, 0.234375}, EaseCase{Ease::InOutBounce, 0.25f, 0.1171875},
        // Out-bounce arc by arc, as ((11t - 4c) / 4)^2 + floor with the arcs' centres c / 2.75 of 1.5, 2.25
        // and 2.625 and floors 0.75, 0.9375, 0.984375: each floor at its centre, points off the centre on
        // both sides, and points on both sides of each join (where two arcs meet at 1).
        EaseCase{Ease::OutBounce, 1.5f / 2.75f, 0.75}, EaseCase{Ease::OutBounce, 0.7f, 0.930625},
        EaseCase{Ease::OutBounce, 2.25f / 2.75f, 0.9375}, EaseCase{Ease::OutBounce, 0.75f, 0.97265625},
        EaseCase{Ease::OutBounce, 0.9f, 0.988125}, EaseCase{Ease::OutBounce, 2.625f / 2.75f, 0.984375},
        EaseCase{Ease::OutBounce, 0.92f, 0.9934}, EaseCase{Ease::OutBounce, 0.99f, 0.99388125},
        EaseCase{Ease::OutBounce, 0.36f, 0.9801}, EaseCase{Ease::OutBounce, 0.37f, 0.98280625},
        EaseCase{Ease::OutBounce, 0.72f, 0.9804}, EaseCase{Ease::OutBounce, 0.73f, 0.99630625},
        EaseCase{Ease::OutBounce, 0.905f, 0.9945015625}, EaseCase{Ease::OutBounce, 0.915f, 0.9962015625},
        // The other two forms reach the out form's inner arcs too.
        EaseCase{Ease::InBounce, 0.08f, 0.0066}, EaseCase{Ease::InOutBounce, 0.1f, 0.03},
        EaseCase{Ease::InOutBounce, 0.85f, 0.9653125}),
    [](const ::testing::TestParamInfo<EaseCase>& info) {
        // Several rows share a curve, so the index is needed to keep the names unique. GoogleTest
        // accepts only letters, digits and underscores here, which limits what ToString may
        // return.
        return std::string(Engine::ToString(info.param.ease)) + "_" + std::to_string(info.index);
    });

// Kept by hand: a new curve must be added here, or the end-value and name tests will skip it.
constexpr Ease kAll[] = {
    Ease::Default,   Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine,   Ease::InQuad,
    Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,  Ease::InQuart,
    Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,  Ease::InExpo,
    Ease::OutExpo,   Ease::InOutExpo,  Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,   Ease::InBack,
    Ease::OutBack,   Ease::InOutBack,  Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,
    Ease::OutBounce, Ease::InOutBounce};

TEST(Ease, EveryCurveIsExactAtBothEndsAndClampsOutside) {
    for (Ease ease : kAll) {
        // Compared exactly, so that an animation lands on its true start and end. A bare formula
        // may miss them: an in-expo of 2^(10t - 10), which fits the table's 0.03125 at 0.5, would
        // give about 0.00098 at 0.
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << Engine::ToString(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << Engine::ToString(ease);
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f) << Engine::ToString(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f) << Engine::ToString(ease);
    }
}

// For each family: out(t) = 1 - in(1 - t), and in-out is point-symmetric about the middle.
TEST(Ease, OutMirrorsInAndInOutIsSymmetric) {
    // Relies on the enum listing each family as in, out, in-out with no gaps, from InSine to
    // InOutBounce. A value inserted between them would make the casts pair forms of different
    // families.
    for (int first = static_cast<int>(Ease::InSine); first <= static_cast<int>(Ease::InBounce); first += 3) {
        const Ease in = static_cast<Ease>(first), out = static_cast<Ease>(first + 1), inOut = static_cast<Ease>(first + 2);
        // Samples run from 0.05 to about 0.95, so they avoid the clamped ends and the exact
        // middle, which is checked separately below.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(EvaluateEase(out, t), 1.0f - EvaluateEase(in, 1.0f - t), 2e-6) << Engine::ToString(out) << " " << t;
            EXPECT_NEAR(EvaluateEase(inOut, t) + EvaluateEase(inOut, 1.0f - t), 1.0f, 2e-6)
                << Engine::ToString(inOut) << " " << t;
        }
        // At the middle the symmetry pairs the point with itself, so its value has to be one half.
        EXPECT_NEAR(EvaluateEase(inOut, 0.5f), 0.5f, 2e-6) << Engine::ToString(inOut);
    }
}

TEST(Ease, NamesRoundTripForStoredData) {
    for (Ease ease : kAll) {
        // Starts from a fixed curve, so a TryParse that returned true without writing the result
        // would fail for the other curves.
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(Engine::TryParse(Engine::ToString(ease), parsed)) << static_cast<int>(ease);
        EXPECT_EQ(parsed, ease);
    }
    // The loop expects Default to come back from its name as Default; ResolveEase is the step that
    // turns it into a real curve.
    EXPECT_EQ(Engine::ResolveEase(Ease::Default), Ease::OutQuad);
}

}  // namespace
