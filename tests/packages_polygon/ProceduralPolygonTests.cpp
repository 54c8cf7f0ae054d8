// The procedural polygon graphic on a canvas: default drawing, pivots, cache sharing and release,
// setters, and the failure cases.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Graphics.h"

#include "tests/packages_polygon/PolygonSceneSupport.h"
#include "tests/packages_polygon/PolygonTestSupport.h"

namespace {

using namespace Kitwork::ProceduralPolygons;
using Engine::Color;
using Engine::Color32;
using PolygonTests::PolygonSceneTest;

// Runs procedural polygons on the fixture's canvas and reads back what they produced. A typical
// test creates a polygon, changes it through its setters, calls Step to rebuild the geometry, and
// then inspects the vertex stream, the dirty flags or the MeshGenerator cache. Setter results can
// be read at once, but the stream and the current key are only meaningful after a Step. The cache
// is static state shared by the polygons, so the entry counts rely on the fixture clearing it
// around each test. The last test goes further and renders a frame on a headless device to check
// real pixels.
struct Bounds {
    glm::vec2 min{1e30f}, max{-1e30f};
};

// Grows an inverted box, so the first vertex sets both ends. An empty stream returns the inverted
// box itself, with min at 1e30 and max at -1e30, which fails the bounds checks instead of passing
// as a zero-sized shape.
Bounds StreamBounds(const Engine::VertexStream& stream) {
    Bounds b;
    for (const Engine::UIVertex& v : stream.Vertices()) {
        b.min = glm::min(b.min, glm::vec2(v.position));
        b.max = glm::max(b.max, glm::vec2(v.position));
    }
    return b;
}

// The numbers follow from the default settings. The rectangle spans 100 by 50 units either side of
// the pivot, and the 3 unit inner stroke puts the body's edge at 97 and 47. The stroke's 1 unit
// soft edge is centred on the outline, so half of it lies outside, at 100.5 and 50.5.
TEST_F(PolygonSceneTest, NewGraphicDrawsAWhiteRectangleWithAnInnerBlackStroke) {
    ProceduralPolygon* polygon = Polygon("Polygon", {200, 100});
    EXPECT_FALSE(polygon->RaycastTarget());
    EXPECT_EQ(polygon->MainTexture(), nullptr);
    EXPECT_EQ(polygon->corners().size(), 4u);
    Step();
    const Engine::VertexStream& stream = polygon->Stream();
    // Four rings of the four rectangle points: body, stroke inner, stroke outer, outer fade.
    ASSERT_EQ(stream.CurrentVertCount(), 16);
    // Two triangles fill the four-point body. Each of the three bands between neighbouring rings
    // has four sides of two triangles, which makes 26 triangles and 78 indices.
    EXPECT_EQ(stream.CurrentIndexCount(), (2 + 3 * 8) * 3);
    const auto& v = stream.Vertices();
    EXPECT_EQ(v[0].color, Color32(255, 255, 255, 255));
    EXPECT_NEAR(v[0].position.x, 97.0f, 1e-3f);  // body ends 3 units inside the edge
    EXPECT_NEAR(v[0].position.y, -47.0f, 1e-3f);
    // Vertices are stored ring by ring from the inside out, four at a time. Indices 4 to 11 are
    // the two opaque stroke rings, and 12 to 15 are the fade, which keeps the stroke's black and
    // drops only the alpha.
    for (int i = 4; i < 12; ++i) EXPECT_EQ(v[i].color, Color32(0, 0, 0, 255));
    for (int i = 12; i < 16; ++i) EXPECT_EQ(v[i].color, Color32(0, 0, 0, 0));
    // Only the soft edge reaches half a unit past the rectangle; no shadow.
    const Bounds b = StreamBounds(stream);
    EXPECT_NEAR(b.min.x, -100.5f, 1e-3f);
    EXPECT_NEAR(b.max.x, 100.5f, 1e-3f);
    EXPECT_NEAR(b.min.y, -50.5f, 1e-3f);
    EXPECT_NEAR(b.max.y, 50.5f, 1e-3f);
    ASSERT_NE(polygon->CurrentKey(), nullptr);
    EXPECT_EQ(polygon->CurrentKey()->size, glm::vec2(200, 100));
}

// Both polygons have the same size and settings and differ only in pivot, which is not part of the
// key. With the pivot at the bottom-left, the stream runs from -0.5 to 200.5 instead of -100.5 to
// 100.5.
TEST_F(PolygonSceneTest, PivotMovesTheCopyAndLeavesTheSharedBufferAlone) {
    ProceduralPolygon* cornered = Polygon("Cornered", {200, 100}, {0, 0});
    ProceduralPolygon* centred = Polygon("Centred", {200, 100});
    Step();
    const Bounds b = StreamBounds(cornered->Stream());
    EXPECT_NEAR(b.min.x, -0.5f, 1e-3f);
    EXPECT_NEAR(b.max.x, 200.5f, 1e-3f);
    EXPECT_NEAR(b.min.y, -0.5f, 1e-3f);
    EXPECT_NEAR(b.max.y, 100.5f, 1e-3f);
    // Same key: one entry, and its buffer is still centred.
    EXPECT_EQ(MeshGenerator::CacheCount(), 1u);
    const MeshGenerator::CachedData* data = MeshGenerator::FindCached(*centred->CurrentKey());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->owners.size(), 2u);
    // Were the pivot shift written into the shared buffer, this x would read 197 and the centred
    // polygon would be drawn out of place as well.
    EXPECT_NEAR(data->vertexHelper.vertices[0].position.x, 97.0f, 1e-4f);
    const Bounds c = StreamBounds(centred->Stream());
    EXPECT_NEAR(c.min.x, -100.5f, 1e-3f);
    EXPECT_NEAR(c.max.y, 50.5f, 1e-3f);
}

TEST_F(PolygonSceneTest, ResizingOneOfTwoSharingGraphicsGivesItItsOwnEntry) {
    ProceduralPolygon* a = Polygon("A", {120, 60});
    ProceduralPolygon* b = Polygon("B", {120, 60});
    Step();
    EXPECT_EQ(MeshGenerator::CacheCount(), 1u);
    // Copied by value because the key is still needed for lookups after the polygon has been
    // disabled, when CurrentKey returns null.
    const MeshGenerator::Key shared = *a->CurrentKey();
    b->GetInterfaceRect().SetSizeDelta({150, 60});
    Step();
    EXPECT_EQ(MeshGenerator::CacheCount(), 2u);
    ASSERT_NE(MeshGenerator::FindCached(shared), nullptr);
    EXPECT_EQ(MeshGenerator::FindCached(shared)->owners.size(), 1u);
    EXPECT_EQ(MeshGenerator::FindCached(*b->CurrentKey())->owners.size(), 1u);
    EXPECT_EQ(a->GeometryRebuildCount(), 1);  // the other graphic was not rebuilt

    // Disabling leaves the entry; the last owner leaving sends it to the reuse queue.
    a->SetEnabled(false);
    // No Step comes before these checks: disabling gives up ownership immediately, not at the next
    // frame.
    EXPECT_EQ(a->CurrentKey(), nullptr);
    EXPECT_EQ(MeshGenerator::FindCached(shared), nullptr);
    EXPECT_EQ(MeshGenerator::UnusedCount(), 1u);
    a->SetEnabled(true);
    Step();
    EXPECT_NE(a->CurrentKey(), nullptr);
    // The re-enabled polygon needs an entry for its old size again, so the count returns to two:
    // one for 120 x 60 and one for 150 x 60.
    EXPECT_EQ(MeshGenerator::CacheCount(), 2u);
}

// EditCorners hands out the corners for writing without raising a dirty flag, so a caller has to
// finish with MarkDirty. The Step between the edit and the call shows that a frame alone does not
// pick the change up. Rounding adds vertices, which is why a larger count proves the rebuild.
TEST_F(PolygonSceneTest, CornerEditsInPlaceShowOnlyOnceMarkedDirty) {
    ProceduralPolygon* polygon = Polygon("Polygon", {100, 100});
    Step();
    const int plainCount = polygon->Stream().CurrentVertCount();
    for (Corner& corner : polygon->EditCorners()) corner.value = 20;
    Step();
    EXPECT_EQ(polygon->Stream().CurrentVertCount(), plainCount);
    polygon->MarkDirty();
    Step();
    EXPECT_GT(polygon->Stream().CurrentVertCount(), plainCount);
}

TEST_F(PolygonSceneTest, SettersClampAndMarkDirty) {
    ProceduralPolygon* polygon = Polygon("Polygon", {100, 100});
    Step();
    // Widths are raised to 0 while the offset keeps its sign, since a negative offset is a legal
    // value.
    polygon->SetShadowSettings(ShadowSettings::Custom(-2, -2, 45, Color::Black(), LineWidth::Custom(-1, OutlinePosition::Outside)));
    EXPECT_TRUE(polygon->IsVerticesDirty());
    EXPECT_TRUE(polygon->IsMaterialDirty());
    EXPECT_EQ(polygon->GetShadowSettings().width(), 0.0f);
    EXPECT_EQ(polygon->GetShadowSettings().offset(), -2.0f);
    EXPECT_EQ(polygon->GetShadowSettings().antialiasingWidth(), 0.0f);
    polygon->SetStrokeSettings(StrokeSettings::Colored(Color::Red(), -4, OutlinePosition::Center));
    EXPECT_EQ(polygon->GetStrokeSettings().width(), 0.0f);
    polygon->SetBodySettings(BodySettings::Custom(Color::Red(), LineWidth::Custom(-3, OutlinePosition::Inside)));
    EXPECT_EQ(polygon->GetBodySettings().antialiasingWidth(), 0.0f);
    polygon->SetVerticesSettings(VerticesSettings::Custom(-5, 0));
    EXPECT_EQ(polygon->GetVerticesSettings().unitsPerVertexInRounds(), 0.0f);
    // The vertex limit per round has a floor of 1, not 0.
    EXPECT_EQ(polygon->GetVerticesSettings().maxVerticesInRound(), 1);
    // This frame clears the flags raised by the setters above, so the two checks below see only
    // what SetCorners raises: new corners change the geometry but not the material.
    Step();
    polygon->SetCorners(PolygonTests::Rectangle(10));
    EXPECT_TRUE(polygon->IsVerticesDirty());
    EXPECT_FALSE(polygon->IsMaterialDirty());
}

// Vertex 0 belongs to the body, whose colour comes from the body settings. The graphic's own
// colour, inherited from the engine, has no effect on it.
TEST_F(PolygonSceneTest, TintIsNotApplied) {
    ProceduralPolygon* polygon = Polygon("Polygon", {100, 100});
    polygon->SetColor(Color::Red());
    Step();
    EXPECT_EQ(polygon->Stream().Vertices()[0].color, Color32(255, 255, 255, 255));
}

TEST_F(PolygonSceneTest, CounterClockwiseCornersAreLoggedAndDrawNothing) {
    std::vector<std::string> errors;
    // The sink refers to a local vector, which is gone by the time TearDown runs. TearDown
    // therefore drops the sink before it shuts anything else down.
    Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view message) {
        if (level == Engine::LogLevel::Error) errors.emplace_back(message);
    });
    ProceduralPolygon* polygon = Polygon("Polygon", {100, 100});
    Step();
    const MeshGenerator::Key previous = *polygon->CurrentKey();
    polygon->SetCorners(PolygonTests::ReversedRectangle());
    Step();
    EXPECT_EQ(polygon->Stream().CurrentVertCount(), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Incorrect vertices ordering in convex polygon"), std::string::npos);
    ASSERT_NE(polygon->CurrentKey(), nullptr);
    // A failed rebuild empties the stream but does not touch the key, so a non-null CurrentKey is
    // no proof that something is drawn.
    EXPECT_TRUE(MeshGenerator::Key::IsEquals(*polygon->CurrentKey(), previous));  // the old key is kept
}

TEST_F(PolygonSceneTest, NonConvexOrTooFewCornersDrawNothingSilently) {
    int logged = 0;
    Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view) {
        if (level >= Engine::LogLevel::Warning) ++logged;
    });
    ProceduralPolygon* arrow = Polygon("Arrow", {100, 100});
    // These points run clockwise, so the ordering check has nothing to report. The second one, at
    // the centre, dents the left side inwards: it is the one left turn among right turns, which
    // makes the shape non-convex.
    arrow->SetCorners(PolygonTests::AtPositions({{-50, -50}, {0, 0}, {-50, 50}, {50, 50}, {50, -50}}));
    ProceduralPolygon* line = Polygon("Line", {100, 100});
    // Two corners enclose no area; a polygon needs at least three.
    line->SetCorners(PolygonTests::AtPositions({{0, 0}, {10, 10}}));
    Step();
    EXPECT_EQ(arrow->Stream().CurrentVertCount(), 0);
    EXPECT_EQ(line->Stream().CurrentVertCount(), 0);
    EXPECT_EQ(logged, 0);
}

// The texture is read straight after each setter with no Step, so MainTexture has to follow the
// source image at once, including back to null.
TEST_F(PolygonSceneTest, SourceImageTextureIsDrawn) {
    ProceduralPolygon* polygon = Polygon("Polygon", {100, 100});
    auto texture = Engine::Texture::FromPixels(1, 1, {255, 0, 0, 255});
    Engine::Mesh mesh;
    mesh.AddQuad({0, 0}, {1, 1}, Color::White());
    mesh.texture = texture;
    polygon->SetSourceImage(Engine::Sprite::FromMesh(std::move(mesh), "red"));
    EXPECT_EQ(polygon->MainTexture(), texture);
    polygon->SetSourceImage(nullptr);
    EXPECT_EQ(polygon->MainTexture(), nullptr);
}

// A rounded bar filled part way is cut, not squeezed: the kept part of the outline is exactly the full
// bar's, nothing lies past the cut, and the shared mesh is neither rebuilt nor changed.
struct FillCase {
    const char* name;
    Engine::FillMethod method;
    Engine::FillOrigin origin;
    float amount;
    glm::vec2 keepMin, keepMax;  // the filled part of the 200 x 50 rectangle centred on the pivot
};

// The scene fixture already derives from testing::Test, so only the parameter interface is added
// here. Using TestWithParam instead would bring in a second Test base.
class PolygonFillTest : public PolygonSceneTest, public ::testing::WithParamInterface<FillCase> {};

// Sums triangle areas with the sign removed, so winding does not matter. Overlapping triangles
// count twice, and an empty stream gives 0.
float Area(const Engine::VertexStream& stream) {
    float area = 0;
    const auto& v = stream.Vertices();
    const auto& i = stream.Indices();
    for (std::size_t k = 0; k + 2 < i.size(); k += 3) {
        const glm::vec3 a = v[i[k]].position, b = v[i[k + 1]].position, c = v[i[k + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST_P(PolygonFillTest, TheFillCutsTheMeshAndKeepsTheRounding) {
    const FillCase& c = GetParam();
    ProceduralPolygon* bar = Polygon("Bar", {200, 50});
    std::vector<Corner> corners = ProceduralPolygon::defaultCorners();
    for (Corner& corner : corners) {
        corner.value = 1.0f;
        corner.isPercentValue = true;
    }
    bar->SetCorners(corners);
    // With no stroke and a zero-width soft edge, the body is the whole mesh and ends exactly at
    // the rectangle. A soft edge would reach past it and break the bounds checks below.
    bar->SetStrokeSettings(StrokeSettings::WithoutStroke());
    bar->SetBodySettings(BodySettings::Custom(Color::White(), LineWidth::Custom(0, OutlinePosition::Outside)));
    Step();
    // A copy, because the next Step rewrites the stream.
    const std::vector<Engine::UIVertex> full = bar->Stream().Vertices();
    const float fullArea = Area(bar->Stream());
    const std::size_t entries = MeshGenerator::CacheCount();
    const MeshGenerator::Key key = *bar->CurrentKey();

    bar->SetFillMethod(c.method);
    bar->SetFillOrigin(c.origin);
    bar->SetFillAmount(c.amount);
    Step();
    const Engine::VertexStream& cut = bar->Stream();
    // Stops here on an empty result, since the loop over the cut vertices would pass without
    // checking anything.
    ASSERT_GT(cut.CurrentIndexCount(), 0);
    for (const Engine::UIVertex& v : cut.Vertices()) {
        EXPECT_GE(v.position.x, c.keepMin.x - 1e-3f);
        EXPECT_LE(v.position.x, c.keepMax.x + 1e-3f);
        EXPECT_GE(v.position.y, c.keepMin.y - 1e-3f);
        EXPECT_LE(v.position.y, c.keepMax.y + 1e-3f);
    }
    // Every outline point of the full bar inside the kept part is still there, where it was.
    int kept = 0;
    for (const Engine::UIVertex& f : full) {
        // The kept area is shrunk by 0.01 on each side to skip points on the cut or on the
        // rectangle's edge. For the fill from the left, that leaves x between -99.99 and -40.01.
        const bool inside = f.position.x > c.keepMin.x + 0.01f && f.position.x < c.keepMax.x - 0.01f && f.position.y > c.keepMin.y + 0.01f &&
                            f.position.y < c.keepMax.y - 0.01f;
        if (!inside) continue;
        bool found = false;
        // Matched by position, not by index, because the cut mesh need not number its vertices
        // like the full one.
        for (const Engine::UIVertex& v : cut.Vertices()) found = found || glm::length(glm::vec2(v.position - f.position)) < 1e-3f;
        EXPECT_TRUE(found) << f.position.x << ", " << f.position.y;
        ++kept;
    }
    // Makes sure the loop really compared some points and did not skip them all.
    EXPECT_GT(kept, 2);
    EXPECT_LT(Area(cut), fullArea);
    // Method, origin and amount are not part of the cache key. The polygon keeps its entry, and
    // the cut applies to its own stream.
    EXPECT_EQ(MeshGenerator::CacheCount(), entries);
    ASSERT_NE(bar->CurrentKey(), nullptr);
    EXPECT_TRUE(MeshGenerator::Key::IsEquals(*bar->CurrentKey(), key));

    // Back to full: the very same geometry as before the fill.
    bar->SetFillAmount(1.0f);
    Step();
    // The sizes must match before the loop indexes both lists. Positions are then compared
    // exactly, with no tolerance.
    ASSERT_EQ(bar->Stream().Vertices().size(), full.size());
    for (std::size_t i = 0; i < full.size(); ++i) EXPECT_EQ(bar->Stream().Vertices()[i].position, full[i].position);
}

// The limits come from the amount. From the left, 0.3 of 200 is 60, so the cut is at -100 + 60 =
// -40; from the right, 0.25 gives 100 - 50 = 50. From the bottom, 0.6 of 50 is 30, so the cut is
// at -25 + 30 = 5. A radial quarter starting at the top keeps the top-right quadrant.
INSTANTIATE_TEST_SUITE_P(
    Table, PolygonFillTest,
    ::testing::Values(FillCase{"FromTheLeft", Engine::FillMethod::Horizontal, Engine::FillOrigin::Left, 0.3f, {-100, -25}, {-40, 25}},
                      FillCase{"FromTheRight", Engine::FillMethod::Horizontal, Engine::FillOrigin::Right, 0.25f, {50, -25}, {100, 25}},
                      FillCase{"FromTheBottom", Engine::FillMethod::Vertical, Engine::FillOrigin::Bottom, 0.6f, {-100, -25}, {100, 5}},
                      FillCase{"FromTheTop", Engine::FillMethod::Vertical, Engine::FillOrigin::Top, 0.5f, {-100, 0}, {100, 25}},
                      FillCase{"RadialQuarter", Engine::FillMethod::Radial360, Engine::FillOrigin::Top, 0.25f, {0, 0}, {100, 25}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolygonSceneTest, EmptyFillDrawsNothingAndFillValuesAreClamped) {
    ProceduralPolygon* polygon = Polygon("Polygon", {100, 100});
    EXPECT_FLOAT_EQ(polygon->FillAmount(), 1.0f);
    polygon->SetFillAmount(0.0f);
    Step();
    EXPECT_EQ(polygon->Stream().CurrentIndexCount(), 0);
    polygon->SetFillAmount(-3.0f);
    EXPECT_FLOAT_EQ(polygon->FillAmount(), 0.0f);
    // NaN compares false with every number, so a plain min and max clamp can let it through. It
    // has to end up as 0.
    polygon->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(polygon->FillAmount(), 0.0f);
    polygon->SetFillAmount(7.0f);
    EXPECT_FLOAT_EQ(polygon->FillAmount(), 1.0f);
    // Clears the dirty flag left by the change to 7, which was stored as 1. Setting 1 again then
    // equals the stored value.
    Step();
    polygon->SetFillAmount(1.0f);
    EXPECT_FALSE(polygon->IsVerticesDirty());  // the same value changes nothing
}

// Textured polygons on the headless device (1080 x 1920, one unit per pixel). Three polygons share one
// texture and so one draw call: a rounded one (whose texture coordinates round a hair past 1), one with
// a stroke tiled at 1.01 and one with a corner outside its rectangle. All three draw.
class TexturedPolygonDrawTest : public PolygonSceneTest {
protected:
    // The scene comes first, then the device. The assertion is fatal, so the test body is skipped
    // if the device cannot be opened.
    void SetUp() override {
        PolygonSceneTest::SetUp();
        std::string error;
        ASSERT_TRUE(Engine::Graphics::OpenHeadless(1080, 1920, error)) << error;
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view message) {
            if (level == Engine::LogLevel::Error) errors.emplace_back(message);
        });
    }
    // Closes the device while the world still exists, then lets the base class drop the sink and
    // clear the scene.
    void TearDown() override {
        Engine::Graphics::Close();
        PolygonSceneTest::TearDown();
    }
    // A member, not a local, because the sink captures the fixture and stays installed until the
    // base TearDown.
    std::vector<std::string> errors;
};

TEST_F(TexturedPolygonDrawTest, PolygonsSharingATextureAllDrawWhateverTheirCoordinates) {
    // Opaque white texels leave the vertex colours unchanged, so the pixels can be compared with
    // the body and stroke colours directly.
    auto texture = Engine::Texture::FromPixels(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 255));
    Engine::Mesh mesh;
    mesh.AddQuad({0, 0}, {1, 1}, Color::White());
    mesh.texture = texture;
    const auto sprite = Engine::Sprite::FromMesh(std::move(mesh), "white");
    // Positions are offsets from the canvas centre at (540, 960). The x offsets -300, 0 and 300
    // put the polygons at columns 240, 540 and 840, which are the columns probed below.
    auto place = [&](const char* name, glm::vec2 at) {
        ProceduralPolygon* polygon = Polygon(name, {200, 140});
        polygon->GetInterfaceRect().SetAnchoredPosition(at);
        polygon->SetSourceImage(sprite);
        polygon->SetBodySettings(BodySettings::Colored(Color(1, 0, 0, 1)));
        std::vector<Corner> corners = ProceduralPolygon::defaultCorners();
        for (Corner& corner : corners) corner.value = 37.3f;
        polygon->SetCorners(corners);
        return polygon;
    };
    place("Rounded", {-300, 0});
    ProceduralPolygon* tiled = place("Tiled", {0, 0});
    StrokeSettings stroke = StrokeSettings::Colored(Color(0, 0, 1, 1), 12, OutlinePosition::Inside);
    stroke.SetTilingSettings(StrokeTilingSettings::Custom({1.01f, 1.01f}, {0, 0}, false));
    tiled->SetStrokeSettings(stroke);
    ProceduralPolygon* outside = place("Corner outside", {300, 0});
    std::vector<Corner> corners(outside->corners().begin(), outside->corners().end());
    corners[2].offset = {30, 30};  // the top-right corner sticks out of the rectangle
    outside->SetCorners(corners);

    // The capture has to be requested before the Step, because that frame is the one it records.
    Engine::Graphics::RequestCapture();
    Step();
    Engine::FramePixels pixels;
    ASSERT_TRUE(Engine::Graphics::TakeCapture(pixels));
    // Pixel rows count from the top while the canvas counts from the bottom, so height 960 is row
    // 959.
    auto at = [&](int x, int yUp) { return pixels.At(x, 1919 - yUp); };
    for (int x : {240, 540, 840}) {
        SCOPED_TRACE(x);
        EXPECT_GT(at(x, 960)[0], 200);  // the red body
        // Low blue rules out plain white, which would pass the red check alone.
        EXPECT_LT(at(x, 960)[2], 50);
    }
    // The rectangle's top edge is at 960 + 70 = 1030 and the 12 unit inner stroke reaches down to
    // 1018, so 1025 falls within it.
    EXPECT_GT(at(540, 960 + 65)[2], 200);  // the tiled stroke near the top edge
    // The moved corner is at (970, 1060) and the right side now slants up to it from (940, 890).
    // At height 1020 that side is near x = 963, so column 945 is beyond the old edge at 940 but
    // still inside the polygon.
    EXPECT_GT(at(945, 1020)[0], 200);  // past the rectangle's right edge, towards the corner outside it
    // The streamed message is evaluated only when the check fails, so front is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
