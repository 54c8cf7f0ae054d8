// Outline construction: corner order, rounded arcs, fullness skips, normals, texture coordinates and
// the failure cases.
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "packages/procedural_polygon/Runtime/ShapeGenerator.h"
#include "tests/packages_polygon/PolygonTestSupport.h"

namespace {

using namespace Kitwork::ProceduralPolygons;
using PolygonTests::AtPositions;
using PolygonTests::Rectangle;
using PolygonTests::ReversedRectangle;

// Slack for coordinates of up to 50 units, which come out of float sines, square roots and
// divisions. Checks that need more or less pass their own tolerance.
constexpr float kTolerance = 1e-3f;

// The defaults give one arc segment per 10 units of arc length and at most 32 segments. Expected
// point counts below follow from them: a quarter arc of radius 50 is about 78.5 units long, so it
// asks for 8 segments, which is 9 points.
std::vector<Vertex> Shape(const std::vector<Corner>& corners, glm::vec2 size, bool tiled = false, float units = 10.0f,
                          int maxVertices = 32) {
    std::vector<Vertex> vertices;
    ShapeGenerator::CalculateShape(vertices, corners, size, tiled, units, maxVertices);
    return vertices;
}

void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The corners are listed clockwise from the bottom-left, but the outline begins with the last one,
// so shape[0] is the bottom-right and corner i lands at shape[i + 1]. Tests that index into the
// shape depend on this shift. At a right angle the normal is the diagonal between the two edge
// normals, hence sqrt(0.5) in each component, and the deviation ratio is 1.
TEST(ShapeGenerator, DefaultCornersGiveTheRectangleStartingWithTheLastCorner) {
    const std::vector<Vertex> shape = Shape(Rectangle(), {100, 50});
    ASSERT_EQ(shape.size(), 4u);
    ExpectNear(shape[0].position, {50, -25});
    ExpectNear(shape[1].position, {-50, -25});
    ExpectNear(shape[2].position, {-50, 25});
    ExpectNear(shape[3].position, {50, 25});
    const float r = std::sqrt(0.5f);
    ExpectNear(shape[0].normal, {r, -r});
    ExpectNear(shape[1].normal, {-r, -r});
    ExpectNear(shape[2].normal, {-r, r});
    ExpectNear(shape[3].normal, {r, r});
    for (const Vertex& v : shape) EXPECT_NEAR(v.deviationRatio, 1.0f, 1e-5f);
    // Without tiling the uv is the point's place in the rectangle.
    ExpectNear(shape[2].uv, {0, 1});
    // The bottom-right point (50, -25) maps to ((50 + 50) / 100, (-25 + 25) / 50) = (1, 0), so v
    // grows upwards.
    ExpectNear(shape[0].uv, {1, 0});
}

// A quarter arc of radius 10 is about 15.7 units long and asks for 2 segments. The floor raises
// that to 4, which gives 5 points per corner and 20 in all.
TEST(ShapeGenerator, RoundedSquareHasFivePointsPerCornerOnArcsOfRadiusTen) {
    const std::vector<Vertex> shape = Shape(Rectangle(10.0f), {100, 100});
    ASSERT_EQ(shape.size(), 20u);
    // Visit order: bottom-right, bottom-left, top-left, top-right; arc centres 10 units in from both edges.
    const glm::vec2 centres[] = {{40, -40}, {-40, -40}, {-40, 40}, {40, 40}};
    for (int corner = 0; corner < 4; ++corner)
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(corner * 5 + k);
            EXPECT_NEAR(glm::length(shape[corner * 5 + k].position - centres[corner]), 10.0f, kTolerance);
        }
    // The bottom-right arc runs clockwise from the right edge to the bottom edge.
    ExpectNear(shape[0].position, {50, -40});
    ExpectNear(shape[4].position, {40, -50});
    // The middle one of five points lies at 45 degrees, 10 * sqrt(0.5) = 7.07 from the centre on
    // both axes: (47.07, -47.07).
    ExpectNear(shape[2].position, {40 + 10 * std::sqrt(0.5f), -40 - 10 * std::sqrt(0.5f)});
    // The next arc starts on the bottom edge at x = -40. The straight edge is therefore just the
    // step from shape[4] to shape[5], with no points in between.
    ExpectNear(shape[5].position, {-40, -50});
}

TEST(ShapeGenerator, FullRoundingTurnsASquareIntoA32PointCircle) {
    // Three ways to ask for the same circle: the whole allowance as a percentage, exactly half the
    // edge in units, and 80 units, which is cut down to 50.
    for (const auto& [value, percent] : {std::pair{1.0f, true}, std::pair{50.0f, false}, std::pair{80.0f, false}}) {
        SCOPED_TRACE(value);
        const std::vector<Vertex> shape = Shape(Rectangle(value, percent), {100, 100});
        // The first corner gives its 9 points. The next two leave out the first point, which the
        // previous arc already ended on, and the last corner also leaves out its final point,
        // because that is shape[0].
        ASSERT_EQ(shape.size(), 32u);  // 9 + 8 + 8 + 7: shared points between full arcs appear once
        for (std::size_t i = 0; i < shape.size(); ++i) {
            EXPECT_NEAR(glm::length(shape[i].position), 50.0f, kTolerance);
            const glm::vec2 next = shape[(i + 1) % shape.size()].position;
            // Consecutive points are one segment (90 / 8 degrees) apart: no duplicates, no gaps.
            EXPECT_NEAR(glm::length(next - shape[i].position), 2 * 50 * std::sin(glm::radians(90.0f / 16)), 1e-2f);
            // The normal of a circle point points away from its centre.
            ExpectNear(shape[i].normal, glm::normalize(shape[i].position), 1e-3f);
        }
    }
}

TEST(ShapeGenerator, PillKeepsItsLongEdgesStraight) {
    // 100 x 40 fully rounded: arcs of radius 20 that meet in the middle of the short edges only.
    const std::vector<Vertex> shape = Shape(Rectangle(1.0f, true), {100, 40});
    // The bottom-right and bottom-left arcs end and start 60 units apart, so both keep 5 points.
    // The top-left arc starts at (-50, 0), where the bottom-left one ended, and the top-right arc
    // ends at (50, 0), where the outline began, so each of these drops one point.
    ASSERT_EQ(shape.size(), 5u + 5u + 4u + 4u);  // the two shared points on the short edges appear once
    int onTop = 0, onBottom = 0;
    for (const Vertex& v : shape) {
        if (std::abs(v.position.y - 20.0f) < kTolerance) ++onTop;
        if (std::abs(v.position.y + 20.0f) < kTolerance) ++onBottom;
        EXPECT_LE(std::abs(v.position.y), 20.0f + kTolerance);
    }
    // Each long edge runs between two tangent points (-30 and 30) at exactly the edge's height.
    EXPECT_EQ(onTop, 2);
    EXPECT_EQ(onBottom, 2);
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const glm::vec2 a = shape[i].position, b = shape[(i + 1) % shape.size()].position;
        // Chords within an arc of radius 20 are under 8 units and the straight edges are 60, so
        // this threshold picks out the long edges without relying on their indices.
        if (glm::length(a - b) > 50.0f) {
            EXPECT_NEAR(a.y, b.y, kTolerance);
            EXPECT_NEAR(std::abs(a.y), 20.0f, kTolerance);
        }
    }
}

// Comparing point by point shows that the limit is applied before the arc is divided: a segment
// count taken from the unclamped 35 could give a different number of points for the same curve.
TEST(ShapeGenerator, CornerValueIsClampedToHalfTheShorterEdge) {
    // 100 x 40: the allowance is 20 on every corner, so 20 and 35 give the same outline.
    const std::vector<Vertex> clamped = Shape(Rectangle(35.0f), {100, 40});
    const std::vector<Vertex> limit = Shape(Rectangle(20.0f), {100, 40});
    ASSERT_EQ(clamped.size(), limit.size());
    for (std::size_t i = 0; i < clamped.size(); ++i) ExpectNear(clamped[i].position, limit[i].position);
    for (const Vertex& v : clamped) {
        EXPECT_LE(std::abs(v.position.y), 20.0f + kTolerance);
        EXPECT_LE(std::abs(v.position.x), 50.0f + kTolerance);
    }
}

TEST(ShapeGenerator, CollinearCornerIsNeverRounded) {
    // A rectangle with an extra corner in the middle of its top edge, asking for rounding 20.
    std::vector<Corner> corners = Rectangle();
    // Index 2 puts the extra corner between the top-left and the top-right, which keeps the
    // clockwise order. Anchor (0.5, 1) with no offset is (0, 50) in a 100 x 100 rectangle, and the
    // one-place shift of the outline makes it shape[3].
    corners.insert(corners.begin() + 2, Corner::Create({0, 0}, {0.5f, 1.0f}, 20.0f, false, Engine::Color::White()));
    const std::vector<Vertex> shape = Shape(corners, {100, 100});
    ASSERT_EQ(shape.size(), 5u);
    ExpectNear(shape[3].position, {0, 50});
    ExpectNear(shape[3].normal, {0, 1});
    // The ratio is 0 where the outline goes straight on, against 1 at a right angle.
    EXPECT_NEAR(shape[3].deviationRatio, 0.0f, 1e-5f);
}

// The maximum limits arcs that ask for many segments, while the floor of four lifts arcs that ask
// for few, and the floor wins over a smaller maximum. With a maximum of 2, an arc asking for 8
// gets 2 segments, yet one asking for 2 gets 4. An arc of n segments has n + 1 points.
TEST(ShapeGenerator, SegmentCountRespectsTheMaximumAndTheFloorOfFour) {
    struct Case {
        const char* name;
        float value;
        int maxVertices;
        std::size_t arcPoints;
    };
    // One rounded corner (the bottom-left) on a 100 x 100 square; the three others are single points.
    const Case cases[] = {
        {"arc asks 8, maximum 2", 50.0f, 2, 3},
        {"arc asks 2, raised to 4 despite maximum 2", 10.0f, 2, 5},
        {"arc asks 8, maximum 6", 50.0f, 6, 7},
        {"arc asks 8 within maximum 32", 50.0f, 32, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Corner> corners = Rectangle();
        // Only this corner is rounded. Its neighbours have no arcs that could share an end point
        // with it, so the total is simply the arc's points plus 3.
        corners[0].value = c.value;
        const std::vector<Vertex> shape = Shape(corners, {100, 100}, false, 10.0f, c.maxVertices);
        EXPECT_EQ(shape.size(), c.arcPoints + 3);
    }
}

// Zero units per segment would mean dividing the arc length by zero, and the result has to be the
// floor of four segments instead. The arcs meet as in the full circle, so the corners give 5, 4, 4
// and 3 points.
TEST(ShapeGenerator, ZeroUnitsPerSegmentGivesFourSegments) {
    const std::vector<Vertex> shape = Shape(Rectangle(50.0f), {100, 100}, false, 0.0f, 32);
    EXPECT_EQ(shape.size(), 5u + 4u + 4u + 3u);
}

// Tiled u is the distance walked divided by the perimeter: 100 along the bottom, 50 up the left
// side, 100 along the top and 50 down. The fifth point repeats the first with u = 1. Without it
// the closing edge would run from 250 / 300 back to 0 and squeeze the whole texture in reverse
// into that edge.
TEST(ShapeGenerator, TiledUvRunsAlongTheOutlineToASeamPoint) {
    const std::vector<Vertex> shape = Shape(Rectangle(), {100, 50}, true);
    ASSERT_EQ(shape.size(), 5u);
    const float perimeter = 300.0f;
    const float expectedU[] = {0.0f, 100.0f / perimeter, 150.0f / perimeter, 250.0f / perimeter, 1.0f};
    for (std::size_t i = 0; i < shape.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(shape[i].uv.x, expectedU[i], 1e-5f);
        EXPECT_EQ(shape[i].uv.y, 0.0f);
    }
    ExpectNear(shape[4].position, shape[0].position, 0.0f);
    ExpectNear(shape[4].normal, shape[0].normal, 0.0f);
}

// The vector starts with stale elements, so finding it empty shows that the output is cleared even
// when the call throws. The inner handler checks the message and rethrows with a bare throw, which
// keeps the exception's type for EXPECT_THROW.
TEST(ShapeGenerator, FailureCases) {
    std::vector<Vertex> vertices(3);
    EXPECT_THROW(
        {
            try {
                ShapeGenerator::CalculateShape(vertices, ReversedRectangle(), {100, 100}, false, 10, 32);
            } catch (const std::exception& error) {
                EXPECT_STREQ(error.what(), "Incorrect vertices ordering in convex polygon");
                throw;
            }
        },
        std::invalid_argument);
    EXPECT_TRUE(vertices.empty());

    // A reflex corner (an arrow shape): nothing, no exception.
    vertices.resize(2);
    ShapeGenerator::CalculateShape(vertices, AtPositions({{-50, -50}, {0, 0}, {-50, 50}, {50, 50}, {50, -50}}), {100, 100},
                                   false, 10, 32);
    EXPECT_TRUE(vertices.empty());
    // Fewer than three corners: nothing.
    ShapeGenerator::CalculateShape(vertices, AtPositions({{0, 0}, {10, 10}}), {100, 100}, false, 10, 32);
    EXPECT_TRUE(vertices.empty());
}

// The edge between the two equal corners has length zero, and normalising it would divide zero by
// zero. A NaN would then spread into normals and positions, hence the finiteness checks on each
// output.
TEST(ShapeGenerator, CoincidentNeighboursStayUnroundedWithoutNaN) {
    std::vector<Corner> corners = AtPositions({{-50, -50}, {-50, 50}, {-50, 50}, {50, 50}, {50, -50}}, 10.0f);
    const std::vector<Vertex> shape = Shape(corners, {100, 100});
    // The two coincident corners are single points; the three others round with 5 points each.
    ASSERT_EQ(shape.size(), 5u + 5u + 1u + 1u + 5u);
    for (const Vertex& v : shape) {
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        EXPECT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.normal.y));
        EXPECT_TRUE(std::isfinite(v.deviationRatio));
    }
}

// A minimal position holder, so that the pointer overload of the convexity check can be run on the
// same points as the corner overload.
class FixedPosition : public IPositionHolder {
public:
    explicit FixedPosition(glm::vec2 p) : m_p(p) {}
    glm::vec2 position() const override { return m_p; }

private:
    glm::vec2 m_p;
};

// The status depends on which way the corners turn: clockwise throughout is Convex,
// counter-clockwise is ReversedConvex, and a mixture is NonConvex. Points on one line have no turn
// that contradicts the clockwise order and count as Convex, but fewer than three points are
// NonConvex.
TEST(ShapeGenerator, ConvexityTest) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
        ConvexStatus expected;
    };
    const std::vector<Case> cases = {
        {"clockwise triangle", {{0, 0}, {0, 10}, {10, 0}}, ConvexStatus::Convex},
        {"counter-clockwise triangle", {{0, 0}, {10, 0}, {0, 10}}, ConvexStatus::ReversedConvex},
        {"all collinear", {{0, 0}, {5, 5}, {10, 10}}, ConvexStatus::Convex},
        {"reflex corner", {{0, 0}, {5, 2}, {0, 10}, {10, 10}, {10, 0}}, ConvexStatus::NonConvex},
        {"two points", {{0, 0}, {1, 1}}, ConvexStatus::NonConvex},
        {"empty", {}, ConvexStatus::NonConvex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShapeGenerator::CheckPolygonIsConvex(AtPositions(c.points), {100, 100}), c.expected);
        std::vector<FixedPosition> holders(c.points.begin(), c.points.end());
        std::vector<const IPositionHolder*> pointers;
        // The pointers refer to elements of holders, so they are taken only after that vector is
        // filled; growing it afterwards would leave them dangling.
        for (const FixedPosition& h : holders) pointers.push_back(&h);
        EXPECT_EQ(ShapeGenerator::CheckPolygonIsConvex(pointers), c.expected);
    }
    EXPECT_EQ(ShapeGenerator::CrossProductLength({0, 0}, {0, 10}, {10, 10}), 100.0f);
}

TEST(ShapeGenerator, LengthOfTheClosedPolyline) {
    const std::vector<Vertex> shape = Shape(Rectangle(), {100, 50});
    // The second argument says how many leading points to use, and the edge from the last of these
    // back to the first is included: 100 + 50 + 100 + 50 = 300. A count of zero or less gives 0.
    EXPECT_FLOAT_EQ(ShapeGenerator::GetLength(shape, 4), 300.0f);
    EXPECT_FLOAT_EQ(ShapeGenerator::GetLength(shape, 2), 200.0f);  // there and back
    EXPECT_EQ(ShapeGenerator::GetLength(shape, 0), 0.0f);
    EXPECT_EQ(ShapeGenerator::GetLength(shape, -1), 0.0f);
}

TEST(ShapeGenerator, CornerColoursFollowTheirPoints) {
    std::vector<Corner> corners = Rectangle(10.0f);
    corners[3].color = Engine::Color::Red();  // bottom-right, visited first
    const std::vector<Vertex> shape = Shape(corners, {100, 100});
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shape[i].color, Engine::Color::Red());
    for (std::size_t i = 5; i < shape.size(); ++i) EXPECT_EQ(shape[i].color, Engine::Color::White());
}

// A corner's position is measured from the rectangle's centre: (anchor - 0.5) * size + offset.
// Here that is (50, 25) + (5, -5) = (55, 20). SetPosition leaves the anchor alone and solves for
// the offset, so reaching (0, 0) needs (-50, -25).
TEST(Corner, PositionLerpEqualityAndOldData) {
    Corner corner = Corner::Create({5, -5}, {1, 1}, 3, false, Engine::Color::Red());
    EXPECT_EQ(corner.GetPosition({100, 50}), glm::vec2(55, 20));
    corner.SetPosition({100, 50}, {0, 0});
    EXPECT_EQ(corner.anchor, glm::vec2(1, 1));
    EXPECT_EQ(corner.offset, glm::vec2(-50, -25));

    const Corner a = Corner::Create({0, 0}, {0, 0}, 10, false, Engine::Color::Black());
    const Corner b = Corner::Create({10, 20}, {1, 1}, 20, false, Engine::Color::White());
    const Corner half = Corner::Lerp(a, b, 0.5f);
    EXPECT_EQ(half.offset, glm::vec2(5, 10));
    EXPECT_EQ(half.anchor, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(half.value, 15.0f);
    EXPECT_FALSE(half.isPercentValue);
    EXPECT_FLOAT_EQ(half.color.r, 0.5f);
    EXPECT_TRUE(Corner::Lerp(a, b, 7.0f).Equals(b));   // t clamped
    EXPECT_TRUE(Corner::Lerp(a, b, -1.0f).Equals(a));
    Corner percent = b;
    percent.isPercentValue = true;
    // A value in units and a percentage have no common scale, so mixing the two kinds gives 0 and
    // not something between 10 and 20. Two percentages do blend: 0.2 and 0.6 give 0.4.
    EXPECT_EQ(Corner::Lerp(a, percent, 0.5f).value, 0.0f);
    percent.value = 0.2f;
    Corner percent2 = percent;
    percent2.value = 0.6f;
    const Corner mixed = Corner::Lerp(percent, percent2, 0.5f);
    EXPECT_TRUE(mixed.isPercentValue);
    EXPECT_FLOAT_EQ(mixed.value, 0.4f);

    Corner near = a;
    near.offset.x += 1e-6f;
    // Offsets compare with a small tolerance but the value compares exactly: adding 1e-6 to 10
    // moves it by a single float step, and that is enough to make the corners differ.
    EXPECT_TRUE(near.Equals(a));
    near.value += 1e-6f;
    EXPECT_FALSE(near.Equals(a));
    Corner noColourFlag = a;
    noColourFlag.m_hasColorSerializedData = false;
    EXPECT_TRUE(noColourFlag.Equals(a));
    // The flag is bookkeeping for loading and takes no part in equality, so it must stay out of
    // the hash too; equal corners with different hashes would break lookups in hashed containers.
    EXPECT_EQ(noColourFlag.GetHashCode(), a.GetHashCode());

    Corner old = a;
    old.m_hasColorSerializedData = false;
    old.color = Engine::Color::Clear();
    // Data without a stored colour would load as a transparent corner. The cleared flag marks such
    // data, and the hook then sets white and raises the flag, while a corner whose flag is already
    // set keeps its colour.
    old.OnAfterDeserialize();
    EXPECT_TRUE(old.m_hasColorSerializedData);
    EXPECT_EQ(old.color, Engine::Color::White());
    Corner current = a;
    current.OnAfterDeserialize();
    EXPECT_EQ(current.color, Engine::Color::Black());
}

}  // namespace
