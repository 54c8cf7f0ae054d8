// Flat geometry drawn cheaply on the software renderer, pixel for pixel as before: opaque triangles sent
// without blending apart from the translucent ones of their batch, and fans over convex polygons cut into
// bands. Every case compares the bytes of the target with the same triangles sent to SDL as they came.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/DrawContext.h"
#include "engine/render/FanBands.h"
#include "engine/render/Mesh.h"

namespace RenderTests {
namespace {

constexpr int kWidth = 96, kHeight = 80;

/// A software device over its own surface, cleared to a pattern so that blending shows.
class Target {
public:
    Target() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) return;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        for (int band = 0; band < 4; ++band) {
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(40 + band * 50), static_cast<Uint8>(200 - band * 40), static_cast<Uint8>(90 + band * 30),
                                   255);
            const SDL_Rect rect{band * kWidth / 4, 0, kWidth / 4, kHeight};
            SDL_RenderFillRect(renderer, &rect);
        }
    }
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    std::vector<std::uint8_t> Pixels() {
        SDL_RenderPresent(renderer);
        const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
        return std::vector<std::uint8_t>(bytes, bytes + static_cast<std::size_t>(surface->pitch) * kHeight);
    }
    /// The triangles as one blended call, as they came: what the picture must look like.
    void SendAsTheyCame(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

class FlatGeometryCostTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

/// "" when the pictures are the same, else how many pixels differ and where the first one is.
std::string Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return "sizes differ";
    int count = 0;
    std::size_t firstAt = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        if (!std::equal(a.begin() + static_cast<std::ptrdiff_t>(i), a.begin() + static_cast<std::ptrdiff_t>(i + 4), b.begin() + static_cast<std::ptrdiff_t>(i))) {
            if (count++ == 0) firstAt = i / 4;
        }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(firstAt % kWidth) + ", " + std::to_string(firstAt / kWidth) + ")";
}

SDL_Vertex At(float x, float y, SDL_Color colour) { return {{x, y}, colour, {0.0f, 0.0f}}; }

/// A rounded rectangle's outline (counter-clockwise on screen or not), `perCorner` points a corner.
std::vector<SDL_FPoint> RoundedRectangle(float x0, float y0, float x1, float y1, float radius, int perCorner) {
    std::vector<SDL_FPoint> points;
    const float cx[4] = {x1 - radius, x0 + radius, x0 + radius, x1 - radius};
    const float cy[4] = {y1 - radius, y1 - radius, y0 + radius, y0 + radius};
    for (int corner = 0; corner < 4; ++corner)
        for (int k = 0; k < perCorner; ++k) {
            const float angle = (corner + static_cast<float>(k) / static_cast<float>(perCorner - 1)) * 1.5707964f;
            points.push_back({cx[corner] + radius * std::cos(angle), cy[corner] + radius * std::sin(angle)});
        }
    return points;
}

/// A fan from the first point over the others (as a polygon graphic fills its body).
void AddCornerFan(const std::vector<SDL_FPoint>& outline, SDL_Color colour, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    const int base = static_cast<int>(vertices.size());
    for (const SDL_FPoint& p : outline) vertices.push_back(At(p.x, p.y, colour));
    for (int k = 1; k + 1 < static_cast<int>(outline.size()); ++k) indices.insert(indices.end(), {base, base + k, base + k + 1});
}

/// A closed fan round `centre` over the outline (as a mesh filled from its middle).
void AddCentreFan(SDL_FPoint centre, const std::vector<SDL_FPoint>& outline, SDL_Color colour, std::vector<SDL_Vertex>& vertices,
                  std::vector<int>& indices) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(At(centre.x, centre.y, colour));
    for (const SDL_FPoint& p : outline) vertices.push_back(At(p.x, p.y, colour));
    const int n = static_cast<int>(outline.size());
    for (int k = 0; k < n; ++k) indices.insert(indices.end(), {base, base + 1 + k, base + 1 + (k + 1) % n});
}

/// The same triangles after FanBands, sent as one blended call.
std::vector<std::uint8_t> DrawnAfterRewrite(const std::vector<SDL_Vertex>& vertices, std::vector<int> indices, std::uint64_t* rewritten = nullptr) {
    Engine::FanBands bands(0.0f);
    bands.Rewrite(vertices, indices, 0);
    if (rewritten) *rewritten = bands.Rewritten();
    Target target;
    target.SendAsTheyCame(vertices, indices);
    return target.Pixels();
}

std::vector<std::uint8_t> DrawnAsTheyCame(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    Target target;
    target.SendAsTheyCame(vertices, indices);
    return target.Pixels();
}

// A fan over a polygon that is not convex but seen whole from its apex (an arrow head), and one round
// the centre of a polygon that is not convex: cut, with the same pixels.
TEST_F(FlatGeometryCostTest, FansOverPolygonsSeenWholeFromTheirApexAreCutToo) {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    AddCornerFan({{10, 10}, {80, 10}, {40, 30}, {80, 60}, {10, 60}}, {200, 30, 30, 160}, vertices, indices);
    AddCentreFan({35, 35}, {{20, 10}, {70, 10}, {50, 35}, {70, 60}, {20, 60}}, {30, 30, 200, 100}, vertices, indices);
    std::uint64_t rewritten = 0;
    EXPECT_EQ(Difference(DrawnAfterRewrite(vertices, indices, &rewritten), DrawnAsTheyCame(vertices, indices)), "");
    EXPECT_EQ(rewritten, 2u);
}

// A wedge that turns back (as rounding makes near a rounded corner's apex) overlaps its neighbour, and
// those pixels are blended twice: it stays as it is, and the stretches on either side are cut on their own.
TEST_F(FlatGeometryCostTest, AWedgeThatTurnsBackStaysAndTheStretchesBesideItAreCut) {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    AddCornerFan({{5, 40}, {60, 5}, {80, 15}, {90, 30}, {90, 20}, {92, 45}, {80, 70}, {40, 78}}, {200, 30, 30, 120}, vertices, indices);
    std::vector<int> rewritten = indices;
    Engine::FanBands bands(0.0f);
    bands.Rewrite(vertices, rewritten, 0);
    EXPECT_EQ(bands.Rewritten(), 2u);
    const std::vector<int> turnedBack{0, 3, 4};
    EXPECT_NE(std::search(rewritten.begin(), rewritten.end(), turnedBack.begin(), turnedBack.end()), rewritten.end()) << "kept as it was";
    Target before, after;
    before.SendAsTheyCame(vertices, indices);
    after.SendAsTheyCame(vertices, rewritten);
    EXPECT_EQ(Difference(after.Pixels(), before.Pixels()), "");

    // A pin's sharp tip (an offscreen marker's): in whole pixels its three tip points go left one pixel
    // and straight back, a spike with no width that the fan still covers a sliver beside: the wedge that
    // turns back stays, the rest of the pin is cut.
    std::vector<SDL_Vertex> pin;
    std::vector<int> pinIndices;
    AddCornerFan({{64.739f, 77.417f}, {55.375f, 76.313f}, {46.734f, 72.524f}, {39.575f, 66.379f}, {34.518f, 58.413f}, {31.879f, 48.960f}, {27.041f, 9.304f}, {27.134f, 8.961f}, {27.000f, 9.173f}, {26.787f, 9.305f}, {27.131f, 9.215f}, {66.749f, 14.359f}, {76.181f, 17.071f}, {84.107f, 22.189f}, {90.196f, 29.396f}, {93.919f, 38.066f}, {94.950f, 47.439f}, {93.200f, 56.610f}, {88.818f, 64.847f}, {82.195f, 71.419f}, {73.924f, 75.738f}}, {192, 57, 43, 255}, pin, pinIndices);
    std::vector<int> pinRewritten = pinIndices;
    Engine::FanBands pinBands(0.0f);
    pinBands.Rewrite(pin, pinRewritten, 0);
    EXPECT_GE(pinBands.Rewritten(), 1u);
    const std::vector<int> tip{0, 8, 9};
    EXPECT_NE(std::search(pinRewritten.begin(), pinRewritten.end(), tip.begin(), tip.end()), pinRewritten.end()) << "the wedge back is kept";
    EXPECT_EQ(Difference(DrawnAfterRewrite(pin, pinIndices), DrawnAsTheyCame(pin, pinIndices)), "");
}

// Many convex fans of one colour, random in size, place (off the target too), rounding and colour,
// opaque and translucent: cut into bands they leave the same bytes as the fans themselves.
TEST_F(FlatGeometryCostTest, ConvexFansCutIntoBandsLeaveTheSamePixels) {
    std::mt19937 random(20270104);
    std::uniform_real_distribution<float> coordinate(-30.0f, kWidth + 30.0f), unit(0.0f, 1.0f);
    int cut = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        float x0 = coordinate(random), x1 = coordinate(random), y0 = coordinate(random) * kHeight / kWidth, y1 = coordinate(random) * kHeight / kWidth;
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        if (x1 - x0 < 2.0f || y1 - y0 < 2.0f) continue;
        const float radius = unit(random) * 0.5f * std::min(x1 - x0, y1 - y0);
        const int perCorner = 2 + static_cast<int>(unit(random) * 12.0f);
        const SDL_Color colour{static_cast<Uint8>(random() % 256), static_cast<Uint8>(random() % 256), static_cast<Uint8>(random() % 256),
                               static_cast<Uint8>(trial % 3 == 0 ? 255 : random() % 256)};
        std::vector<SDL_FPoint> outline = RoundedRectangle(x0, y0, x1, y1, radius, perCorner);
        if (trial % 5 == 2) {
            // A turned ellipse instead: no edge upright.
            outline.clear();
            const float turn = unit(random) * 3.14159f, points = 3.0f + std::floor(unit(random) * 40.0f);
            for (int k = 0; k < static_cast<int>(points); ++k) {
                const float a = static_cast<float>(k) * 6.2831853f / points;
                const float ex = (x1 - x0) / 2 * std::cos(a), ey = (y1 - y0) / 2 * std::sin(a);
                outline.push_back({(x0 + x1) / 2 + ex * std::cos(turn) - ey * std::sin(turn), (y0 + y1) / 2 + ex * std::sin(turn) + ey * std::cos(turn)});
            }
        }
        if (trial % 2) std::reverse(outline.begin(), outline.end());
        // Start the outline anywhere, so the apex is any point of it.
        std::rotate(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(random() % outline.size()), outline.end());
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        if (trial % 4 == 1)
            AddCentreFan({(x0 + x1) / 2, (y0 + y1) / 2}, outline, colour, vertices, indices);
        else
            AddCornerFan(outline, colour, vertices, indices);
        std::uint64_t rewritten = 0;
        const auto banded = DrawnAfterRewrite(vertices, indices, &rewritten);
        cut += static_cast<int>(rewritten);
        ASSERT_EQ(Difference(banded, DrawnAsTheyCame(vertices, indices)), "") << "trial " << trial << ": " << x0 << "," << y0 << " to " << x1 << "," << y1
                                                               << " radius " << radius << " points " << outline.size();
    }
    EXPECT_GT(cut, 500) << "the test is not empty: small fans are often no longer convex in whole pixels, the others are cut";
}

// What must stay as it came: the rewrite leaves the indices alone.
TEST_F(FlatGeometryCostTest, FansThatWouldNotCoverTheSamePixelsAsBandsAreKept) {
    const SDL_Color red{200, 30, 30, 160};
    struct Case {
        const char* name;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    const std::vector<SDL_FPoint> box = RoundedRectangle(10, 10, 80, 60, 12, 5);
    std::vector<Case> cases;
    {
        // Seen from the apex the outline turns back: two triangles overlap.
        Case c{"overlapping wedges", {}, {}};
        AddCornerFan({{10, 40}, {80, 10}, {40, 40}, {60, 35}, {80, 70}}, red, c.vertices, c.indices);
        cases.push_back(c);
    }
    {
        // A plus sign round its centre: every wedge is fine, but its sides do not run from top to bottom.
        Case c{"not top to bottom", {}, {}};
        AddCentreFan({48, 40}, {{40, 10}, {56, 10}, {56, 32}, {86, 32}, {86, 48}, {56, 48}, {56, 70}, {40, 70}, {40, 48}, {10, 48}, {10, 32}, {40, 32}},
                     red, c.vertices, c.indices);
        cases.push_back(c);
    }
    {
        // Round the outline twice: every turn is the same way, but the triangles overlap.
        Case c{"wound twice", {}, {}};
        std::vector<SDL_FPoint> star;
        for (int k = 0; k < 5; ++k) star.push_back({48 + 30 * std::cos(k * 2.5132742f), 40 + 30 * std::sin(k * 2.5132742f)});
        AddCornerFan(star, red, c.vertices, c.indices);
        cases.push_back(c);
    }
    {
        // Round its centre twice: a pentagram's points in drawing order, every wedge turning one way.
        Case c{"round its centre twice", {}, {}};
        std::vector<SDL_FPoint> star;
        for (int k = 0; k < 5; ++k) star.push_back({48 + 30 * std::cos(k * 2.5132742f), 40 + 30 * std::sin(k * 2.5132742f)});
        AddCentreFan({48, 40}, star, red, c.vertices, c.indices);
        cases.push_back(c);
    }
    {
        Case c{"centre outside", {}, {}};
        AddCentreFan({95, 5}, box, red, c.vertices, c.indices);
        cases.push_back(c);
    }
    {
        Case c{"one triangle", {}, {}};
        AddCornerFan({{10, 10}, {80, 10}, {40, 60}}, red, c.vertices, c.indices);
        cases.push_back(c);
    }
    {
        // Doubles back along its top edge: straight on, but no longer a simple polygon.
        Case c{"doubling back", {}, {}};
        AddCornerFan({{10, 10}, {60, 10}, {30, 10}, {80, 10}, {80, 60}, {10, 60}}, red, c.vertices, c.indices);
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> indices = c.indices;
        Engine::FanBands bands(0.0f);
        bands.Rewrite(c.vertices, indices, 0);
        EXPECT_EQ(indices, c.indices) << c.name;
        EXPECT_EQ(bands.Rewritten(), 0u) << c.name;
        EXPECT_EQ(Difference(DrawnAfterRewrite(c.vertices, c.indices), DrawnAsTheyCame(c.vertices, c.indices)), "") << c.name;
    }
}

// A vertex of another colour splits a fan: the two triangles that touch it stay as they are, in
// their place, and the one-colour fans on either side are cut on their own.
TEST_F(FlatGeometryCostTest, AVertexOfAnotherColourSplitsAFan) {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    AddCornerFan(RoundedRectangle(10, 10, 80, 60, 12, 5), {200, 30, 30, 160}, vertices, indices);
    vertices[9].color = {30, 30, 200, 160};
    std::vector<int> rewritten = indices;
    Engine::FanBands bands(0.0f);
    bands.Rewrite(vertices, rewritten, 0);
    EXPECT_EQ(bands.Rewritten(), 2u);
    ASSERT_EQ(rewritten.size(), indices.size()) << "a fan over n points and its bands have n - 2 triangles";
    // (0, 8, 9) and (0, 9, 10) were triangles 7 and 8; before them a fan of 7, so bands of 7 triangles.
    EXPECT_EQ(std::vector<int>(rewritten.begin() + 21, rewritten.begin() + 27), (std::vector<int>{0, 8, 9, 0, 9, 10}));
    EXPECT_EQ(Difference(DrawnAfterRewrite(vertices, indices), DrawnAsTheyCame(vertices, indices)), "");
}

// A small fan (a disc a few pixels across) costs the rasterizer little: by default it is not worth the
// checks and stays as it is; the same fan is cut when every fan is asked for.
TEST_F(FlatGeometryCostTest, FansThatSaveLittleAreLeftAlone) {
    std::vector<SDL_FPoint> disc;
    for (int k = 0; k < 24; ++k) disc.push_back({20.3f + 6.0f * std::cos(k * 0.2617994f), 30.6f + 6.0f * std::sin(k * 0.2617994f)});
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    AddCornerFan(disc, {90, 120, 200, 255}, vertices, indices);
    std::vector<int> kept = indices;
    Engine::FanBands byDefault;
    byDefault.Rewrite(vertices, kept, 0);
    EXPECT_EQ(byDefault.Rewritten(), 0u);
    EXPECT_EQ(kept, indices);
    std::uint64_t rewritten = 0;
    EXPECT_EQ(Difference(DrawnAfterRewrite(vertices, indices, &rewritten), DrawnAsTheyCame(vertices, indices)), "");
    EXPECT_EQ(rewritten, 1u) << "cut when every fan is asked for";

    // A panel's fan of the same number of triangles saves thousands of pixels a triangle: cut by default.
    std::vector<SDL_Vertex> panel;
    std::vector<int> panelIndices;
    AddCornerFan(RoundedRectangle(4, 4, 92, 76, 10, 6), {245, 230, 199, 247}, panel, panelIndices);
    Engine::FanBands panelBands;
    panelBands.Rewrite(panel, panelIndices, 0);
    EXPECT_EQ(panelBands.Rewritten(), 1u);
}

// A batch as a scene makes it: overlapping opaque and translucent triangles, gradients, a fan among
// other triangles and triangles before the rewrite's start. The rewrite touches the fans only, keeps
// the order, and the bands cost less: the sum of their bounding boxes is smaller.
TEST_F(FlatGeometryCostTest, TheRewriteKeepsEverythingAroundTheFansInOrder) {
    const SDL_Color shadow{0, 0, 0, 115}, panel{245, 230, 199, 247}, ink{120, 40, 20, 255};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Before the start: a fan the rewrite must not touch.
    AddCornerFan(RoundedRectangle(0, 0, 40, 30, 8, 4), ink, vertices, indices);
    const std::size_t start = indices.size();
    AddCornerFan(RoundedRectangle(8, 10, 90, 76, 10, 6), shadow, vertices, indices);
    AddCornerFan(RoundedRectangle(5, 6, 86, 72, 10, 6), panel, vertices, indices);
    const int g = static_cast<int>(vertices.size());
    vertices.push_back(At(20, 20, {255, 0, 0, 200}));
    vertices.push_back(At(70, 25, {0, 255, 0, 120}));
    vertices.push_back(At(40, 70, {0, 0, 255, 255}));
    indices.insert(indices.end(), {g, g + 1, g + 2});
    AddCentreFan({48, 40}, RoundedRectangle(30, 25, 66, 55, 15, 5), ink, vertices, indices);

    auto boxes = [&](const std::vector<int>& list, std::size_t from) {
        double sum = 0;
        for (std::size_t i = from; i + 2 < list.size(); i += 3) {
            const SDL_FPoint& a = vertices[static_cast<std::size_t>(list[i])].position;
            const SDL_FPoint& b = vertices[static_cast<std::size_t>(list[i + 1])].position;
            const SDL_FPoint& c = vertices[static_cast<std::size_t>(list[i + 2])].position;
            sum += (std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x})) * (std::max({a.y, b.y, c.y}) - std::min({a.y, b.y, c.y}));
        }
        return sum;
    };
    std::vector<int> rewritten = indices;
    Engine::FanBands bands(0.0f);
    bands.Rewrite(vertices, rewritten, start);
    EXPECT_EQ(bands.Rewritten(), 3u);
    ASSERT_GE(rewritten.size(), start);
    EXPECT_TRUE(std::equal(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(start), rewritten.begin())) << "before the start";
    EXPECT_LT(boxes(rewritten, start), boxes(indices, start) / 2);
    Target before, after;
    before.SendAsTheyCame(vertices, indices);
    after.SendAsTheyCame(vertices, rewritten);
    EXPECT_EQ(Difference(after.Pixels(), before.Pixels()), "");
}

// Through the draw context: meshes of opaque and translucent triangles that overlap, in one batch,
// look exactly as the batch sent blended in one call, with the opaque runs sent unblended.
TEST_F(FlatGeometryCostTest, TheDrawContextSplitsABatchByOpacityAndCutsFansWithoutChangingAPixel) {
    Engine::Mesh mesh;
    auto quad = [&](glm::vec2 at, glm::vec2 size, Engine::Color colour) { mesh.AddQuad(at, size, colour); };
    quad({30, 30}, {50, 40}, {0.9f, 0.2f, 0.1f, 1.0f});
    quad({40, 35}, {40, 40}, {0.1f, 0.2f, 0.9f, 0.5f});
    quad({50, 40}, {30, 30}, {0.2f, 0.8f, 0.3f, 1.0f});
    quad({45, 30}, {40, 20}, {1.0f, 1.0f, 1.0f, 0.3f});
    // A rounded panel filled from its first point, translucent, over all of it.
    const std::vector<SDL_FPoint> outline = RoundedRectangle(12, 8, 84, 70, 14, 8);
    const int base = static_cast<int>(mesh.vertices.size());
    for (const SDL_FPoint& p : outline) mesh.vertices.push_back({{p.x, p.y}, {}, {0.96f, 0.9f, 0.78f, 0.6f}});
    for (int k = 1; k + 1 < static_cast<int>(outline.size()); ++k) mesh.indices.insert(mesh.indices.end(), {base, base + k, base + k + 1});

    // The reference: the mesh's triangles as SDL vertices, one blended call.
    std::vector<SDL_Vertex> vertices;
    for (const Engine::Vertex& v : mesh.vertices)
        vertices.push_back(At(v.position.x, v.position.y,
                              {Engine::Color::ToByte(v.color.r), Engine::Color::ToByte(v.color.g), Engine::Color::ToByte(v.color.b), Engine::Color::ToByte(v.color.a)}));
    Target reference;
    reference.SendAsTheyCame(vertices, mesh.indices);

    Target target;
    Engine::DrawContext context;
    context.Begin(target.renderer, glm::mat4(1.0f));
    context.DrawMesh(mesh, glm::mat4(1.0f), Engine::Color::White(), Engine::Color::Clear());
    context.End();
    EXPECT_EQ(context.DrawCalls(), 4) << "opaque, translucent, opaque, translucent (the last quad and the panel)";
    // The quads are left as they are: SDL draws each as one filled rectangle.
    EXPECT_EQ(context.FansCut(), 1u) << "the panel";
    EXPECT_EQ(Difference(target.Pixels(), reference.Pixels()), "");
}

}  // namespace
}  // namespace RenderTests
