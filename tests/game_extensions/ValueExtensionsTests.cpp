// The small value helpers of both libraries: flags, numbers, texts, vectors and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/Common/Extensions/ColorExtensions.h"
#include "game/Common/Extensions/VectorExtensions.h"
#include "game/Extensions/FlagExtension.h"
#include "game/Extensions/NumberExtensions.h"
#include "game/Extensions/StringExtensions.h"
#include "game/Extensions/Vector2Extensions.h"
#include "game/Extensions/Vector3Extensions.h"

namespace {

using Emberly::Extensions::FlagExtension;
using Emberly::Extensions::NumberExtensions;
using Emberly::Extensions::StringExtensions;
using Emberly::Extensions::Vector2Extensions;
using Emberly::Extensions::Vector3Extensions;

// High is the sign bit alone, the smallest 32-bit value. It is here because a masked result
// containing it is negative, which a test for "greater than zero" would miss.
enum class Kinds : std::int32_t { None = 0, A = 1, B = 2, C = 4, High = std::numeric_limits<std::int32_t>::min() };

// A scoped enum has no bitwise operators of its own, so the values are combined through the
// underlying integer.
Kinds operator|(Kinds a, Kinds b) { return static_cast<Kinds>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b)); }

TEST(FlagExtension, IsSetIsTrueWhenAnyBitOfTheFlagIsSet) {
    // One shared bit is enough: 1 & 3 is 1, although B is missing from the value.
    EXPECT_TRUE(FlagExtension::IsSet(Kinds::A, Kinds::A | Kinds::B)) << "only A set";
    EXPECT_TRUE(FlagExtension::IsSet(Kinds::A | Kinds::C, Kinds::C));
    EXPECT_FALSE(FlagExtension::IsSet(Kinds::A | Kinds::C, Kinds::B));
    // None has no bits, so nothing can overlap with it and the answer is false for it, whatever
    // the value holds.
    EXPECT_FALSE(FlagExtension::IsSet(Kinds::A, Kinds::None));
    EXPECT_TRUE(FlagExtension::IsSet(Kinds::High | Kinds::A, Kinds::High));
}

TEST(FlagExtension, SetAndUnsetChangeOnlyTheGivenBits) {
    Kinds flags = Kinds::A;
    FlagExtension::Set(flags, Kinds::C | Kinds::High);
    EXPECT_EQ(flags, Kinds::A | Kinds::C | Kinds::High);
    // B is not set beforehand and must stay clear, so clearing has to mask bits out; toggling them
    // would switch B on.
    FlagExtension::Unset(flags, Kinds::A | Kinds::B);
    EXPECT_EQ(flags, Kinds::C | Kinds::High);
    FlagExtension::Unset(flags, Kinds::High);
    EXPECT_EQ(flags, Kinds::C);
}

TEST(NumberExtensions, IsEqualsIsStrict) {
    EXPECT_TRUE(NumberExtensions::IsEquals(1.0f, 1.25f, 0.5f));
    EXPECT_FALSE(NumberExtensions::IsEquals(1.0f, 1.5f, 0.5f)) << "a difference equal to the tolerance is not within it";
    EXPECT_TRUE(NumberExtensions::IsEquals(-2.0f, -2.0f, 1e-6f));
    // The comparison is "less than", so with a tolerance of 0 even a number and itself are not
    // equal, since 0 < 0 is false.
    EXPECT_FALSE(NumberExtensions::IsEquals(3.0f, 3.0f, 0.0f));
}

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(StringExtensions, SplitCamelCase) {
    // The results fit one rule: a space goes in before each capital and the ends are trimmed
    // afterwards. "ABC" first becomes " A B C" and then loses its leading space. Existing spaces
    // are not merged, so the two in "Two  Spaces" become three. The bytes C2 A0 are a no-break
    // space in UTF-8, so trimming has to go beyond the ASCII blanks.
    const std::vector<TextCase> cases = {
        {"HealthBar", "Health Bar"},   {"ABC", "A B C"},          {"", ""},
        {"lower case", "lower case"},  {"  Padded  ", "Padded"},  {"getHTTPReply", "get H T T P Reply"},
        {"Two  Spaces", "Two   Spaces"}, {"\t\nTab\r", "Tab"},     {"ÉcoleName", "École Name"},
        {"\xC2\xA0Nbsp\xC2\xA0", "Nbsp"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(StringExtensions::SplitCamelCase(c.input), c.expected) << c.input;
}

TEST(StringExtensions, FilterRemovesEveryListedCharacter) {
    struct FilterCase {
        const char* text;
        const char* remove;
        const char* expected;
    };
    // The second text is a set of characters, not a substring: "-_" removes both signs wherever
    // they stand. Letters outside ASCII count as characters of their own, so "naïve" without "i"
    // keeps its "ï". An empty set removes nothing.
    const std::vector<FilterCase> cases = {
        {"a-b_c-d", "-_", "abcd"}, {"hello", "", "hello"},     {"", "abc", ""},       {"aaaa", "a", ""},
        {"héllo", "é", "hllo"},    {"naïve", "i", "naïve"},    {"naïve", "ï", "nave"}, {"100%", "%", "100"},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(StringExtensions::Filter(c.text, c.remove), c.expected) << c.text << " without " << c.remove;
}

TEST(Vector2Extensions, GetBiggestTakesTheFirstStrictlyLongest) {
    struct Case {
        std::vector<glm::vec2> vectors;
        glm::vec2 expected;
    };
    // An empty list gives the zero vector. In the third row all three vectors have length 5, so
    // the first one stays; in the fourth the squared lengths are 1, 4 and 2, so the middle one
    // wins.
    const std::vector<Case> cases = {
        {{}, glm::vec2(0)},
        {{glm::vec2(0), glm::vec2(0)}, glm::vec2(0)},
        {{glm::vec2(3, 4), glm::vec2(4, 3), glm::vec2(-5, 0)}, glm::vec2(3, 4)},  // ties keep the earlier
        {{glm::vec2(1, 0), glm::vec2(0, -2), glm::vec2(1, 1)}, glm::vec2(0, -2)},
        {{glm::vec2(0), glm::vec2(-0.5f, 0)}, glm::vec2(-0.5f, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(Vector2Extensions::GetBiggest(c.vectors), c.expected);
}

TEST(Vector2Extensions, AverageDirectionDistanceAndApproximately) {
    // An empty list has no count to divide by, so the result is defined as zero.
    EXPECT_EQ(Vector2Extensions::Average({}), glm::vec2(0));
    const std::vector<glm::vec2> points = {glm::vec2(1, 2), glm::vec2(3, 6), glm::vec2(-1, 1)};
    // The sums are 1 + 3 - 1 = 3 and 2 + 6 + 1 = 9, each divided by 3 points.
    EXPECT_EQ(Vector2Extensions::Average(points), glm::vec2(1, 3));
    // The difference is (3, 4) with length 5, hence (0.6, 0.8). In the next check the points lie
    // only about 0.000005 apart, and the result is zero instead of a unit vector.
    EXPECT_EQ(Vector2Extensions::DirectionTo(glm::vec2(1, 1), glm::vec2(4, 5)), glm::vec2(0.6f, 0.8f));
    EXPECT_EQ(Vector2Extensions::DirectionTo(glm::vec2(1, 1), glm::vec2(1.000005f, 1)), glm::vec2(0)) << "too short";
    EXPECT_FLOAT_EQ(Vector2Extensions::DistanceTo(glm::vec2(1, 1), glm::vec2(4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(Vector2Extensions::SquareDistanceTo(glm::vec2(1, 1), glm::vec2(4, 5)), 25.0f);
    // The measure is the length of the difference: (0.3, 0.4) has length 0.5, which is below 0.6.
    // Below, a length of 5 against a tolerance of 5 fails.
    EXPECT_TRUE(Vector2Extensions::Approximately(glm::vec2(0), glm::vec2(0.3f, 0.4f), 0.6f));
    EXPECT_FALSE(Vector2Extensions::Approximately(glm::vec2(0), glm::vec2(3, 4), 5.0f)) << "strict";
    EXPECT_EQ(Vector2Extensions::YToZ(glm::vec2(2, 3)), glm::vec3(2, 0, 3));
    EXPECT_EQ(Vector2Extensions::WithX(glm::vec2(2, 3), 9), glm::vec2(9, 3));
    EXPECT_EQ(Vector2Extensions::WithY(glm::vec2(2, 3), 9), glm::vec2(2, 9));
}

TEST(Vector3Extensions, RoundSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value, expected;
    };
    // Values just beside a half, 2.4999 and 2.5001, go to the nearer whole number; only exact
    // halves look at evenness. 8388607.5 is the largest float with a fractional part, and its even
    // neighbour is 8388608. For -0.5 the sign of the zero is not checked, since -0.0 compares
    // equal to 0.0.
    const std::vector<Case> cases = {
        {0.5f, 0.0f},  {1.5f, 2.0f},   {2.5f, 2.0f},     {3.5f, 4.0f},    {-0.5f, 0.0f},   {-1.5f, -2.0f},
        {-2.5f, -2.0f}, {2.4999f, 2.0f}, {2.5001f, 3.0f}, {-2.5001f, -3.0f}, {7.0f, 7.0f},   {16777216.0f, 16777216.0f},
        {8388607.5f, 8388608.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(Vector3Extensions::RoundHalfToEven(c.value), c.expected) << c.value;
    EXPECT_EQ(Vector3Extensions::Round(glm::vec3(0.5f, 1.5f, -2.5f)), glm::vec3(0, 2, -2));
}

TEST(Vector3Extensions, DirectionDistanceAndComponents) {
    EXPECT_EQ(Vector3Extensions::DirectionTo(glm::vec3(0), glm::vec3(0, 0, -2)), glm::vec3(0, 0, -1));
    // Two equal points have no direction; the result is zero where dividing by the length would
    // give NaN.
    EXPECT_EQ(Vector3Extensions::DirectionTo(glm::vec3(5), glm::vec3(5)), glm::vec3(0));
    // The difference is (2, 3, 6), so the squared length is 4 + 9 + 36 = 49 and the length 7.
    EXPECT_FLOAT_EQ(Vector3Extensions::DistanceTo(glm::vec3(1, 2, 3), glm::vec3(3, 5, 9)), 7.0f);
    EXPECT_FLOAT_EQ(Vector3Extensions::SquareDistanceTo(glm::vec3(1, 2, 3), glm::vec3(3, 5, 9)), 49.0f);
    EXPECT_TRUE(Vector3Extensions::Approximately(glm::vec3(1), glm::vec3(1, 1, 1.5f), 0.6f));
    EXPECT_FALSE(Vector3Extensions::Approximately(glm::vec3(1), glm::vec3(1, 1, 1.5f), 0.5f));
    // Drops y and moves z into its place, the reverse of YToZ, which puts y into z and leaves y at
    // 0.
    EXPECT_EQ(Vector3Extensions::ZToY(glm::vec3(1, 2, 3)), glm::vec2(1, 3));
    EXPECT_EQ(Vector3Extensions::WithX(glm::vec3(1, 2, 3), 0), glm::vec3(0, 2, 3));
    EXPECT_EQ(Vector3Extensions::WithY(glm::vec3(1, 2, 3), 0), glm::vec3(1, 0, 3));
    EXPECT_EQ(Vector3Extensions::WithZ(glm::vec3(1, 2, 3), 0), glm::vec3(1, 2, 0));
}

TEST(CommonVectorExtensions, ReplaceIncreaseAndConvert) {
    using Orbelle::Common::Extensions::VectorExtensions;
    EXPECT_EQ(VectorExtensions::WithX(glm::vec2(1, 2), 5), glm::vec2(5, 2));
    EXPECT_EQ(VectorExtensions::WithY(glm::vec2(1, 2), 5), glm::vec2(1, 5));
    EXPECT_EQ(VectorExtensions::WithZ(glm::vec3(1, 2, 3), 5), glm::vec3(1, 2, 5));
    EXPECT_EQ(VectorExtensions::WithIncX(glm::vec2(1, 2), 5), glm::vec2(6, 2));
    // The increment may be negative: 2 - 5 = -3.
    EXPECT_EQ(VectorExtensions::WithIncY(glm::vec3(1, 2, 3), -5), glm::vec3(1, -3, 3));
    EXPECT_EQ(VectorExtensions::WithIncZ(glm::vec3(1, 2, 3), 1), glm::vec3(1, 2, 4));
    // Keeps x and y and drops z, unlike ZToY above, which keeps x and z.
    EXPECT_EQ(VectorExtensions::ToVector2(glm::vec3(1, 2, 3)), glm::vec2(1, 2));
    EXPECT_EQ(VectorExtensions::ToVector3WithZ(glm::vec2(1, 2), -4), glm::vec3(1, 2, -4));
    EXPECT_EQ(Orbelle::Common::Extensions::ColorExtensions::WithAlpha(glm::vec4(0.1f, 0.2f, 0.3f, 1.0f), 0.25f),
              glm::vec4(0.1f, 0.2f, 0.3f, 0.25f));
}

}  // namespace
