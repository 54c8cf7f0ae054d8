// Mesh building: ring offsets of the listed settings, ring layout and colours, texture coordinates;
// the cache: sharing, release, reuse, eviction and failures.
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scope/EngineScope.h"
#include "packages/procedural_polygon/Runtime/MeshGenerator.h"
#include "tests/packages_polygon/PolygonTestSupport.h"

namespace {

using namespace Kitwork::ProceduralPolygons;
using Engine::Color;
using Engine::Color32;
using Key = MeshGenerator::Key;
using PolygonTests::Rectangle;

const ProceduralPolygon* Owner(int i) {
    // Owners are identities only (the cache never dereferences them), so fixed addresses serve.
    static char identities[64];
    return reinterpret_cast<const ProceduralPolygon*>(&identities[i]);
}

Key MakeKey(const BodySettings& body, const StrokeSettings& stroke, const ShadowSettings& shadow = ShadowSettings::DefaultValues(),
            glm::vec2 size = {100, 50}, const std::vector<Corner>& corners = Rectangle()) {
    return Key(body, stroke, shadow, VerticesSettings::DefaultValues(), corners, size);
}

Key DefaultKey(glm::vec2 size = {100, 50}) {
    return MakeKey(BodySettings::DefaultValues(), StrokeSettings::DefaultValues(), ShadowSettings::DefaultValues(), size);
}

// Signed distance of ring `ring`'s first vertex from the outline's first point (the bottom-right
// corner of a plain rectangle), measured along the outward diagonal.
float RingOffset(const CustomVertexHelper& mesh, int ring, int n, glm::vec2 corner = {50, -25}, glm::vec2 shift = {0, 0}) {
    const glm::vec2 p = glm::vec2(mesh.vertices[static_cast<std::size_t>(ring * n)].position) - shift - corner;
    // At a right-angled corner the ring moves by (offset, -offset) for the bottom-right point.
    EXPECT_NEAR(p.x, -p.y, 1e-4f);
    return p.x;
}

class MeshGeneratorTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, PolygonTests::kPolygonParts};
    void TearDown() override { engineScope.End(); }
};

TEST_F(MeshGeneratorTest, RingOffsetsOfTheListedSettings) {
    struct Case {
        const char* name;
        Key key;
        MeshGenerator::RingOffsets expected;
    };
    StrokeSettings thin = StrokeSettings::Colored(Color::Black(), 0.5f, OutlinePosition::Center);
    BodySettings noAntialiasing = BodySettings::Custom(Color::White(), LineWidth::Custom(0, OutlinePosition::Outside));
    const Case cases[] = {
        {"defaults", DefaultKey(), {-3.0f, -2.0f, -2.0f, -2.0f, -0.5f, 0.5f}},
        // An off body normalises to zero anti-aliasing, so its (unused) rings sit on the stroke's inner edge.
        {"body off", MakeKey(BodySettings::WithoutBody(), StrokeSettings::DefaultValues()), {-3.0f, -3.0f, -3.5f, -2.5f, -0.5f, 0.5f}},
        {"no stroke", MakeKey(BodySettings::DefaultValues(), StrokeSettings::WithoutStroke()), {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
        {"thin centred stroke, no body", MakeKey(BodySettings::WithoutBody(), thin), {-0.25f, -0.25f, -0.75f, 0.0f, 0.0f, 0.75f}},
        {"outside stroke, hard body edge", MakeKey(noAntialiasing, StrokeSettings::Colored(Color::Black(), 4, OutlinePosition::Outside)),
         {0.0f, 0.0f, 0.0f, 0.0f, 3.5f, 4.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshGenerator::RingOffsets o = MeshGenerator::CalculateRingOffsets(c.key);
        EXPECT_FLOAT_EQ(o.body, c.expected.body);
        EXPECT_FLOAT_EQ(o.bodyAntialiasing, c.expected.bodyAntialiasing);
        EXPECT_FLOAT_EQ(o.strokeInnerAntialiasing, c.expected.strokeInnerAntialiasing);
        EXPECT_FLOAT_EQ(o.strokeInner, c.expected.strokeInner);
        EXPECT_FLOAT_EQ(o.strokeOuter, c.expected.strokeOuter);
        EXPECT_FLOAT_EQ(o.strokeOuterAntialiasing, c.expected.strokeOuterAntialiasing);
    }
    EXPECT_EQ(MeshGenerator::PositionToCenter(OutlinePosition::Outside), 0.5f);
    EXPECT_EQ(MeshGenerator::PositionToCenter(OutlinePosition::Inside), -0.5f);
    EXPECT_EQ(MeshGenerator::PositionToCenter(OutlinePosition::Center), 0.0f);
}

struct RingExpectation {
    float offset;
    Color32 color;
};

struct MeshCase {
    const char* name;
    Key key;
    std::vector<RingExpectation> rings;
    int triangles;  // for the 4-point rectangle outline
    glm::vec2 shift{0, 0};
};

TEST_F(MeshGeneratorTest, RingsInOrderWithTheirColoursAndTriangles) {
    const Color32 white(255, 255, 255, 255), black(0, 0, 0, 255), clearWhite(255, 255, 255, 0), clearBlack(0, 0, 0, 0);
    const ShadowSettings shadow = ShadowSettings::Custom(5, 5, 90, Color(0, 0, 0, 0.5f), LineWidth::Custom(1, OutlinePosition::Outside));
    const std::vector<MeshCase> cases = {
        // Fan (2) and three bands of 8 triangles each.
        {"defaults", DefaultKey(), {{-3, white}, {-2, black}, {-0.5f, black}, {0.5f, clearBlack}}, 2 + 3 * 8},
        {"body off", MakeKey(BodySettings::WithoutBody(), StrokeSettings::DefaultValues()),
         {{-2.5f, black}, {-0.5f, black}, {-3.5f, clearBlack}, {0.5f, clearBlack}}, 3 * 8},
        {"no stroke", MakeKey(BodySettings::DefaultValues(), StrokeSettings::WithoutStroke()), {{0, white}, {1, clearWhite}}, 2 + 8},
        {"thin centred stroke, no body", MakeKey(BodySettings::WithoutBody(), StrokeSettings::Colored(Color::Black(), 0.5f, OutlinePosition::Center)),
         {{0, black}, {-0.75f, clearBlack}, {0.75f, clearBlack}}, 2 * 8},
        {"shadow only", MakeKey(BodySettings::WithoutBody(), StrokeSettings::WithoutStroke(), shadow),
         {{5, Color32(0, 0, 0, 128)}, {6, clearBlack}}, 2 + 8, {0, 5}},
    };
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(c.name);
        CustomVertexHelper mesh;
        MeshGenerator::FillMesh(c.key, mesh);
        const int n = 4;
        ASSERT_EQ(mesh.vertices.size(), c.rings.size() * n);
        EXPECT_EQ(static_cast<int>(mesh.indices.size()), c.triangles * 3);
        for (std::size_t r = 0; r < c.rings.size(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_NEAR(RingOffset(mesh, static_cast<int>(r), n, {50, -25}, c.shift), c.rings[r].offset, 1e-4f);
            for (int i = 0; i < n; ++i) EXPECT_EQ(mesh.vertices[r * n + i].color, c.rings[r].color);
        }
        for (int index : mesh.indices) {
            EXPECT_GE(index, 0);
            EXPECT_LT(index, static_cast<int>(mesh.vertices.size()));
        }
    }
}

TEST_F(MeshGeneratorTest, ShadowIsDrawnFirstAndMovedInItsDirection) {
    const ShadowSettings right = ShadowSettings::Custom(5, 4, 0, Color::Black(), LineWidth::Custom(0, OutlinePosition::Outside));
    CustomVertexHelper mesh;
    MeshGenerator::FillMesh(MakeKey(BodySettings::DefaultValues(), StrokeSettings::DefaultValues(), right), mesh);
    // No shadow fade ring (anti-aliasing 0): shadow ring, then the four default rings.
    ASSERT_EQ(mesh.vertices.size(), 5u * 4u);
    EXPECT_NEAR(RingOffset(mesh, 0, 4, {50, -25}, {4, 0}), 5.0f, 1e-4f);
    // The first triangles belong to the shadow fan, so the body and stroke draw over it.
    EXPECT_LT(mesh.indices[0], 4);
    EXPECT_LT(mesh.indices[5], 4);
    EXPECT_GE(mesh.indices[6], 4);
}

TEST_F(MeshGeneratorTest, BodyTakesCornerColoursAndStrokeDoesNot) {
    std::vector<Corner> corners = Rectangle();
    corners[0].color = Color(1, 0, 0, 1);     // bottom-left
    corners[1].color = Color(0, 1, 0, 1);     // top-left
    corners[2].color = Color(0, 0, 1, 1);     // top-right
    corners[3].color = Color(1, 1, 1, 0.5f);  // bottom-right
    const BodySettings body = BodySettings::Colored(Color(1, 1, 1, 0.5f));
    const Key key = MakeKey(body, StrokeSettings::DefaultValues(), ShadowSettings::DefaultValues(), {100, 50}, corners);
    CustomVertexHelper mesh;
    MeshGenerator::FillMesh(key, mesh);
    // Outline order: bottom-right, bottom-left, top-left, top-right.
    EXPECT_EQ(mesh.vertices[0].color, Color32(255, 255, 255, 64));  // 0.25 * 255 = 63.75
    EXPECT_EQ(mesh.vertices[1].color, Color32(255, 0, 0, 128));     // 127.5 rounds to the even 128
    EXPECT_EQ(mesh.vertices[2].color, Color32(0, 255, 0, 128));
    EXPECT_EQ(mesh.vertices[3].color, Color32(0, 0, 255, 128));
    for (std::size_t i = 4; i < mesh.vertices.size(); ++i) {
        EXPECT_EQ(mesh.vertices[i].color.r, 0);
        EXPECT_EQ(mesh.vertices[i].color.g, 0);
        EXPECT_EQ(mesh.vertices[i].color.b, 0);
    }
}

TEST_F(MeshGeneratorTest, BodyFadeRingCarriesCornerColoursAtAlphaZero) {
    std::vector<Corner> corners = Rectangle();
    corners[3].color = Color(0, 1, 0, 1);
    const Key key = MakeKey(BodySettings::Colored(Color(1, 0.5f, 1, 1)), StrokeSettings::WithoutStroke(),
                            ShadowSettings::DefaultValues(), {100, 50}, corners);
    CustomVertexHelper mesh;
    MeshGenerator::FillMesh(key, mesh);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.vertices[0].color, Color32(0, 128, 0, 255));
    EXPECT_EQ(mesh.vertices[4].color, Color32(0, 128, 0, 0));
}

TEST_F(MeshGeneratorTest, UvOfBodyIsTheRectangleAndTiledStrokeRunsAcrossTheStroke) {
    CustomVertexHelper plain;
    MeshGenerator::FillMesh(DefaultKey(), plain);
    EXPECT_EQ(plain.vertices[2].uv0, glm::vec2(0, 1));  // top-left point of the body ring
    EXPECT_EQ(plain.vertices[6].uv0, glm::vec2(0, 1));  // stroke rings keep the outline's uv without tiling

    StrokeSettings tiled = StrokeSettings::DefaultValues();
    tiled.SetTilingSettings(StrokeTilingSettings::Custom({2, 1}, {0.5f, 0}, false));
    CustomVertexHelper mesh;
    MeshGenerator::FillMesh(MakeKey(BodySettings::DefaultValues(), tiled), mesh);
    const int n = 5;  // four points and the seam
    ASSERT_EQ(mesh.vertices.size(), 4u * n);
    // Ring 1 is the stroke's inner ring (v = 0), ring 2 its outer ring (v = 1); u = 2 * distance + 0.5.
    EXPECT_NEAR(mesh.vertices[1 * n + 0].uv0.x, 0.5f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[1 * n + 0].uv0.y, 0.0f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[1 * n + 1].uv0.x, 2.0f * 100.0f / 300.0f + 0.5f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[1 * n + 4].uv0.x, 2.5f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[2 * n + 0].uv0.y, 1.0f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[3 * n + 0].uv0.y, 1.0f, 1e-5f);  // outer fade shares the outer side

    tiled.SetTilingRotate(true);
    CustomVertexHelper rotated;
    MeshGenerator::FillMesh(MakeKey(BodySettings::DefaultValues(), tiled), rotated);
    // (x, y) turns into (-y, x).
    EXPECT_NEAR(rotated.vertices[2 * n + 1].uv0.x, -1.0f, 1e-5f);
    EXPECT_NEAR(rotated.vertices[2 * n + 1].uv0.y, 2.0f * 100.0f / 300.0f + 0.5f, 1e-5f);
}

TEST_F(MeshGeneratorTest, NonConvexCornersGiveAnEmptyMesh) {
    const std::vector<Corner> arrow = PolygonTests::AtPositions({{-50, -50}, {0, 0}, {-50, 50}, {50, 50}, {50, -50}});
    const Key key = MakeKey(BodySettings::DefaultValues(), StrokeSettings::DefaultValues(), ShadowSettings::DefaultValues(), {100, 100}, arrow);
    const CustomVertexHelper& mesh = MeshGenerator::AddMesh(Owner(0), std::nullopt, key);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.indices.empty());
    EXPECT_EQ(MeshGenerator::CacheCount(), 1u);
}

TEST_F(MeshGeneratorTest, KeysCompareAppearanceAndIgnoreWhatIsSwitchedOff) {
    EXPECT_TRUE(Key::IsEquals(DefaultKey(), DefaultKey()));
    EXPECT_FALSE(Key::IsEquals(DefaultKey({100, 50}), DefaultKey({100, 51})));
    std::vector<Corner> rounded = Rectangle(5.0f);
    EXPECT_FALSE(Key::IsEquals(DefaultKey(), MakeKey(BodySettings::DefaultValues(), StrokeSettings::DefaultValues(),
                                                     ShadowSettings::DefaultValues(), {100, 50}, rounded)));
    std::vector<Corner> three = Rectangle();
    three.pop_back();
    EXPECT_FALSE(Key::IsEquals(DefaultKey(), MakeKey(BodySettings::DefaultValues(), StrokeSettings::DefaultValues(),
                                                     ShadowSettings::DefaultValues(), {100, 50}, three)));

    // A stroke that is off does not differ by its width or colour, nor a shadow by its angle.
    StrokeSettings offA = StrokeSettings::WithoutStroke();
    StrokeSettings offB = StrokeSettings::Colored(Color::Red(), 9, OutlinePosition::Outside);
    offB.SetHasStroke(false);
    ShadowSettings shadowA = ShadowSettings::DefaultValues();
    ShadowSettings shadowB = shadowA;
    shadowB.SetAngle(45);
    const Key a = MakeKey(BodySettings::DefaultValues(), offA, shadowA);
    const Key b = MakeKey(BodySettings::DefaultValues(), offB, shadowB);
    EXPECT_EQ(a.HashCode(), b.HashCode());
    EXPECT_TRUE(Key::IsEquals(a, b));
    EXPECT_FALSE(a.stroke.hasStroke());
    EXPECT_EQ(a.CornersLength(), 4);

    // The key copies the corners: later edits of the list do not change it.
    std::vector<Corner> corners = Rectangle();
    const Key copied = MakeKey(BodySettings::DefaultValues(), StrokeSettings::DefaultValues(), ShadowSettings::DefaultValues(), {100, 50}, corners);
    corners[0].value = 30;
    EXPECT_EQ(copied.corners[0].value, 0.0f);
    EXPECT_TRUE(Key::IsEquals(copied, DefaultKey()));
}

TEST_F(MeshGeneratorTest, EqualAppearancesShareOneEntryUntilTheLastOwnerLeaves) {
    const CustomVertexHelper& first = MeshGenerator::AddMesh(Owner(0), std::nullopt, DefaultKey());
    const CustomVertexHelper& second = MeshGenerator::AddMesh(Owner(1), std::nullopt, DefaultKey());
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(MeshGenerator::CacheCount(), 1u);
    ASSERT_NE(MeshGenerator::FindCached(DefaultKey()), nullptr);
    EXPECT_EQ(MeshGenerator::FindCached(DefaultKey())->owners.size(), 2u);

    // Asking again with the same key neither rebuilds nor adds an owner twice.
    const std::size_t vertexCount = first.vertices.size();
    MeshGenerator::AddMesh(Owner(0), DefaultKey(), DefaultKey());
    EXPECT_EQ(MeshGenerator::FindCached(DefaultKey())->owners.size(), 2u);
    EXPECT_EQ(first.vertices.size(), vertexCount);

    MeshGenerator::RemoveMesh(Owner(0), DefaultKey());
    EXPECT_EQ(MeshGenerator::CacheCount(), 1u);
    EXPECT_EQ(MeshGenerator::UnusedCount(), 0u);
    MeshGenerator::RemoveMesh(Owner(1), DefaultKey());
    EXPECT_EQ(MeshGenerator::CacheCount(), 0u);
    EXPECT_EQ(MeshGenerator::UnusedCount(), 1u);

    // The released buffer is reused for the next new key and rebuilt for it.
    const CustomVertexHelper& reused = MeshGenerator::AddMesh(Owner(2), std::nullopt, DefaultKey({30, 30}));
    EXPECT_EQ(&reused, &first);
    EXPECT_EQ(MeshGenerator::UnusedCount(), 0u);
    EXPECT_NEAR(reused.vertices[0].position.x, 15 - 3, 1e-4f);
}

TEST_F(MeshGeneratorTest, ChangingKeyReleasesThePreviousOne) {
    MeshGenerator::AddMesh(Owner(0), std::nullopt, DefaultKey());
    MeshGenerator::AddMesh(Owner(1), std::nullopt, DefaultKey());
    // Owner 0 is resized: it gets its own entry and the other keeps the old one.
    MeshGenerator::AddMesh(Owner(0), DefaultKey(), DefaultKey({200, 50}));
    EXPECT_EQ(MeshGenerator::CacheCount(), 2u);
    EXPECT_EQ(MeshGenerator::FindCached(DefaultKey())->owners.size(), 1u);
    EXPECT_EQ(MeshGenerator::FindCached(DefaultKey())->owners.count(Owner(1)), 1u);
    // Owner 1 follows: the old entry loses its last owner and goes to the reuse queue.
    MeshGenerator::AddMesh(Owner(1), DefaultKey(), DefaultKey({200, 50}));
    EXPECT_EQ(MeshGenerator::CacheCount(), 1u);
    EXPECT_EQ(MeshGenerator::UnusedCount(), 1u);
    EXPECT_EQ(MeshGenerator::FindCached(DefaultKey({200, 50}))->owners.size(), 2u);
}

TEST_F(MeshGeneratorTest, EvictsTheLeastSharedThenLeastRecentlyUsedEntry) {
    // 21 entries, each used at a later time than the one before; entry 0 has a second owner.
    for (int i = 0; i <= MeshGenerator::m_maxCacheSize; ++i) {
        Engine::Time::BeginFrame(0.1f);
        MeshGenerator::AddMesh(Owner(i), std::nullopt, DefaultKey({10.0f + i, 10}));
    }
    MeshGenerator::AddMesh(Owner(40), std::nullopt, DefaultKey({10, 10}));
    EXPECT_EQ(MeshGenerator::CacheCount(), 21u);
    // Entry 5 is asked for again, so it is no longer among the oldest.
    Engine::Time::BeginFrame(0.1f);
    MeshGenerator::AddMesh(Owner(5), DefaultKey({15, 10}), DefaultKey({15, 10}));

    // A new key: one entry goes first, the oldest of the single-owner ones (entry 1).
    Engine::Time::BeginFrame(0.1f);
    MeshGenerator::AddMesh(Owner(41), std::nullopt, DefaultKey({99, 10}));
    EXPECT_EQ(MeshGenerator::CacheCount(), 21u);
    EXPECT_EQ(MeshGenerator::FindCached(DefaultKey({11, 10})), nullptr);
    EXPECT_NE(MeshGenerator::FindCached(DefaultKey({10, 10})), nullptr);
    EXPECT_NE(MeshGenerator::FindCached(DefaultKey({15, 10})), nullptr);
    EXPECT_EQ(MeshGenerator::UnusedCount(), 0u);  // evicted data is dropped, not recycled

    // Next to go: entry 2; then entry 3.
    MeshGenerator::AddMesh(Owner(42), std::nullopt, DefaultKey({98, 10}));
    EXPECT_EQ(MeshGenerator::FindCached(DefaultKey({12, 10})), nullptr);
    EXPECT_NE(MeshGenerator::FindCached(DefaultKey({13, 10})), nullptr);

    // An evicted entry's owner simply gets a fresh build the next time it asks.
    const CustomVertexHelper& rebuilt = MeshGenerator::AddMesh(Owner(1), DefaultKey({11, 10}), DefaultKey({11, 10}));
    EXPECT_FALSE(rebuilt.vertices.empty());
    EXPECT_NE(MeshGenerator::FindCached(DefaultKey({11, 10})), nullptr);
    // Releasing a key whose entry is gone is harmless.
    MeshGenerator::RemoveMesh(Owner(2), DefaultKey({12, 10}));
}

TEST_F(MeshGeneratorTest, ReuseQueueKeepsAtMostTwentyOneBuffers) {
    for (int i = 0; i < 25; ++i) MeshGenerator::AddMesh(Owner(i), std::nullopt, DefaultKey({10.0f + i, 10}));
    EXPECT_EQ(MeshGenerator::CacheCount(), 21u);  // four were evicted on the way
    for (int i = 0; i < 25; ++i) MeshGenerator::RemoveMesh(Owner(i), DefaultKey({10.0f + i, 10}));
    EXPECT_EQ(MeshGenerator::CacheCount(), 0u);
    EXPECT_EQ(MeshGenerator::UnusedCount(), 21u);
}

TEST_F(MeshGeneratorTest, CounterClockwiseCornersThrowAfterReleasingThePreviousKey) {
    MeshGenerator::AddMesh(Owner(0), std::nullopt, DefaultKey());
    const Key reversed = MakeKey(BodySettings::DefaultValues(), StrokeSettings::DefaultValues(), ShadowSettings::DefaultValues(),
                                 {100, 50}, PolygonTests::ReversedRectangle());
    EXPECT_THROW(MeshGenerator::AddMesh(Owner(0), DefaultKey(), reversed), std::invalid_argument);
    EXPECT_EQ(MeshGenerator::FindCached(DefaultKey()), nullptr);
    EXPECT_EQ(MeshGenerator::FindCached(reversed), nullptr);
    EXPECT_EQ(MeshGenerator::CacheCount(), 0u);
    EXPECT_EQ(MeshGenerator::UnusedCount(), 0u);  // the released buffer was taken for the failed build and dropped
}

}  // namespace
