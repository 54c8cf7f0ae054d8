// Textured triangles on the headless device: coordinates a hair outside the texture are clamped, tiled
// coordinates repeat (or clamp) by splitting triangles at whole texture units, refused calls are logged
// once per cause, and bad indices cost only their own triangle. The fixture's device is 100 x 100
// pixels with a camera of size 5: ten pixels per unit, the world origin at pixel (50, 50).
#include <cmath>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/render/MeshRenderer.h"

namespace RenderTests {
namespace {

constexpr Rgb Red{255, 0, 0}, Blue{0, 0, 255}, Black{0, 0, 0};

// A texture `width` texels wide and one high: red texels left of `split`, blue from there on.
std::shared_ptr<Engine::Texture> StripTexture(int width, int split) {
    std::vector<std::uint8_t> texels;
    for (int x = 0; x < width; ++x) texels.insert(texels.end(), {std::uint8_t(x < split ? 255 : 0), 0, std::uint8_t(x < split ? 0 : 255), 255});
    return Engine::Texture::FromPixels(width, 1, std::move(texels));
}

// A quad from (x0, y0) to (x1, y1) in world units with texture coordinates u0..u1 across and v0..v1.
void AddQuad(Engine::Mesh& mesh, glm::vec2 lo, glm::vec2 hi, float u0, float u1, float v0 = 0.0f, float v1 = 1.0f) {
    const int base = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back({{lo.x, lo.y}, {u0, v1}, Engine::Color::White()});
    mesh.vertices.push_back({{lo.x, hi.y}, {u0, v0}, Engine::Color::White()});
    mesh.vertices.push_back({{hi.x, hi.y}, {u1, v0}, Engine::Color::White()});
    mesh.vertices.push_back({{hi.x, lo.y}, {u1, v1}, Engine::Color::White()});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

class TexturedDrawTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        OpenDevice();
        MakeCamera();
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view message) {
            if (level == Engine::LogLevel::Error) errors.emplace_back(message);
        });
    }
    void TearDown() override {
        Engine::Log::SetSink({});
        RenderTest::TearDown();
    }
    static void Show(std::shared_ptr<Engine::Mesh> mesh, const char* name = "Mesh") {
        Engine::SceneObject::Create(name)->AddComponent<Engine::MeshRenderer>(std::move(mesh));
    }
    std::vector<std::string> errors;
};

TEST_F(TexturedDrawTest, NewPixelsOfTheSameSizeAreWrittenIntoTheDeviceTextureAndAnotherSizeMakesANewOne) {
    const auto texture = StripTexture(2, 2);  // all red
    auto mesh = std::make_shared<Engine::Mesh>();
    AddQuad(*mesh, {-4, -1}, {4, 1}, 0.0f, 1.0f);
    mesh->texture = texture;
    Show(mesh);
    EXPECT_EQ(PixelAt(DrawFrame(), 50, 50), Red);
    SDL_Texture* device = texture->DeviceTexture();
    ASSERT_NE(device, nullptr);
    // A recolouring (a text's tint flashing): the same device texture, showing the new pixels.
    std::vector<std::uint8_t> blue = {0, 0, 255, 255, 0, 0, 255, 255};
    texture->SwapPixels(2, 1, blue);
    EXPECT_EQ(PixelAt(DrawFrame(), 50, 50), Blue);
    EXPECT_EQ(texture->DeviceTexture(), device);
    texture->SetPixels(2, 1, {255, 0, 0, 255, 255, 0, 0, 255});
    EXPECT_EQ(PixelAt(DrawFrame(), 50, 50), Red);
    EXPECT_EQ(texture->DeviceTexture(), device);
    // Another size: a device texture of that size.
    texture->SetPixels(4, 1, {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255});
    EXPECT_EQ(PixelAt(DrawFrame(), 50, 50), Blue);
    int width = 0, height = 0;
    ASSERT_EQ(SDL_QueryTexture(texture->DeviceTexture(), nullptr, nullptr, &width, &height), 0);
    EXPECT_EQ(width, 4);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TexturedDrawTest, RoundingNoisePastTheEdgeIsClampedAndTheBatchStillDraws) {
    // Two quads share one texture and so one call; one of them carries a coordinate one float step past 1.
    const auto texture = StripTexture(2, 2);  // all red
    auto left = std::make_shared<Engine::Mesh>();
    AddQuad(*left, {-4, -1}, {-1, 1}, 0.0f, std::nextafter(1.0f, 2.0f));
    left->texture = texture;
    auto right = std::make_shared<Engine::Mesh>();
    AddQuad(*right, {1, -1}, {4, 1}, 0.0f, 1.0f, -6e-8f, 1.0f);
    right->texture = texture;
    Show(left, "Left");
    Show(right, "Right");
    const Engine::FramePixels pixels = DrawFrame();
    EXPECT_EQ(PixelAt(pixels, 25, 50), Red);
    EXPECT_EQ(PixelAt(pixels, 75, 50), Red);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TexturedDrawTest, GeometryLyingOnTheFarEdgeOfTheTextureDrawsItsLastTexels) {
    // v is 1 at every corner (a tiled outline's body does this): the last row of texels, all across.
    const auto texture = StripTexture(16, 8);
    auto mesh = std::make_shared<Engine::Mesh>();
    AddQuad(*mesh, {-4, -1}, {4, 1}, 0.0f, 1.0f, 1.0f, 1.0f);
    AddQuad(*mesh, {-4, 2}, {4, 3}, 1.0f, 1.0f, 0.0f, 1.0f);  // u is 1 everywhere: the last column
    mesh->texture = texture;
    Show(mesh);
    const Engine::FramePixels pixels = DrawFrame();
    EXPECT_EQ(PixelAt(pixels, 20, 50), Red);
    EXPECT_EQ(PixelAt(pixels, 80, 50), Blue);
    EXPECT_EQ(PixelAt(pixels, 20, 25), Blue);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

struct RepeatCase {
    const char* name;
    Engine::TextureWrap wrap;
    float u0, u1;          // coordinates across a quad from pixel 10 to pixel 90
    const char* expected;  // 'R' red, 'B' blue at pixel columns 15, 25, ..., 85
};

class TextureRepeatTest : public TexturedDrawTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(TextureRepeatTest, CoordinatesBeyondTheTextureRepeatOrClampAsTheTextureSays) {
    const RepeatCase& c = GetParam();
    const auto texture = StripTexture(16, 8);  // left half red, right half blue
    texture->SetWrapMode(c.wrap);
    auto mesh = std::make_shared<Engine::Mesh>();
    AddQuad(*mesh, {-4, -1}, {4, 1}, c.u0, c.u1);
    mesh->texture = texture;
    Show(mesh);
    const Engine::FramePixels pixels = DrawFrame();
    std::string seen;
    for (int x = 15; x < 90; x += 10) {
        const Rgb p = PixelAt(pixels, x, 50);
        seen += p == Red ? 'R' : p == Blue ? 'B' : p == Black ? '.' : '?';
    }
    EXPECT_EQ(seen, c.expected);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Table, TextureRepeatTest,
                         ::testing::Values(RepeatCase{"InsideTheTexture", Engine::TextureWrap::Repeat, 0.0f, 1.0f, "RRRRBBBB"},
                                           RepeatCase{"FourTimes", Engine::TextureWrap::Repeat, 0.0f, 4.0f, "RBRBRBRB"},
                                           RepeatCase{"Negative", Engine::TextureWrap::Repeat, -2.0f, 0.0f, "RRBBRRBB"},
                                           RepeatCase{"HalfUnitOffset", Engine::TextureWrap::Repeat, 0.5f, 2.5f, "BBRRBBRR"},
                                           RepeatCase{"ClampStretchesTheEdges", Engine::TextureWrap::Clamp, -1.0f, 2.0f, "RRRRBBBB"},
                                           RepeatCase{"ClampBelowZero", Engine::TextureWrap::Clamp, -3.0f, -1.0f, "RRRRRRRR"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pieces of a split cover the triangle exactly, and each carries the coordinate of its place in the
// original, moved into 0..1.
struct SplitCase {
    const char* name;
    glm::vec2 uvA, uvB, uvC;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

float Area(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c) {
    return 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

TEST_P(SplitTest, PiecesCoverTheTriangleWithCoordinatesWrappedIntoTheTexture) {
    const SplitCase& c = GetParam();
    auto vertex = [](float x, float y, glm::vec2 uv) {
        SDL_Vertex v{};
        v.position = {x, y};
        v.tex_coord = {uv.x, uv.y};
        v.color = {255, 255, 255, 255};
        return v;
    };
    const SDL_Vertex a = vertex(0, 0, c.uvA), b = vertex(100, 0, c.uvB), d = vertex(0, 60, c.uvC);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    ASSERT_TRUE(Engine::DrawContext::SplitAtTextureUnits(a, b, d, Engine::TextureWrap::Repeat, {16, 16}, vertices, indices));
    ASSERT_EQ(indices.size() % 3, 0u);
    float area = 0.0f;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const SDL_Vertex& p = vertices[static_cast<std::size_t>(indices[i])];
        const SDL_Vertex& q = vertices[static_cast<std::size_t>(indices[i + 1])];
        const SDL_Vertex& r = vertices[static_cast<std::size_t>(indices[i + 2])];
        area += Area(p.position, q.position, r.position);
        // Every corner of one piece lies in the same texture cell: its centre tells which.
        const glm::vec2 centre{(p.position.x + q.position.x + r.position.x) / 3, (p.position.y + q.position.y + r.position.y) / 3};
        auto original = [&](glm::vec2 at) {  // the triangle's coordinate at a point (it is affine)
            return c.uvA + (c.uvB - c.uvA) * (at.x / 100.0f) + (c.uvC - c.uvA) * (at.y / 60.0f);
        };
        const glm::vec2 cell = glm::floor(original(centre));
        for (const SDL_Vertex* v : {&p, &q, &r}) {
            EXPECT_GE(v->tex_coord.x, 0.0f);
            EXPECT_LE(v->tex_coord.x, 1.0f);
            EXPECT_GE(v->tex_coord.y, 0.0f);
            EXPECT_LE(v->tex_coord.y, 1.0f);
            const glm::vec2 expected = original({v->position.x, v->position.y}) - cell;
            EXPECT_NEAR(v->tex_coord.x, expected.x, 1e-3f);
            EXPECT_NEAR(v->tex_coord.y, expected.y, 1e-3f);
        }
    }
    EXPECT_NEAR(area, 3000.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitTest,
                         ::testing::Values(SplitCase{"AlongU", {0, 0}, {3.5f, 0}, {0, 1}}, SplitCase{"BothAxes", {0, 0}, {2.2f, 0.3f}, {-0.4f, 2.7f}},
                                           SplitCase{"Negative", {-1.5f, -0.5f}, {-0.2f, -0.5f}, {-1.5f, 0.9f}},
                                           SplitCase{"StrokeScale101", {0, 0}, {1.01f, 0}, {0, 1.01f}},
                                           SplitCase{"Turned", {0, -1}, {0, 0.2f}, {-1, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitLimit, ATriangleRepeatingItsTextureTooOftenIsNotSplit) {
    SDL_Vertex a{}, b{}, c{};
    b.position = {10, 0};
    b.tex_coord = {1e6f, 0};
    c.position = {0, 10};
    c.tex_coord = {0, 1};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    EXPECT_FALSE(Engine::DrawContext::SplitAtTextureUnits(a, b, c, Engine::TextureWrap::Repeat, {16, 16}, vertices, indices));
    EXPECT_TRUE(vertices.empty());
    c.tex_coord = {0, std::nanf("")};
    EXPECT_FALSE(Engine::DrawContext::SplitAtTextureUnits(a, b, c, Engine::TextureWrap::Repeat, {16, 16}, vertices, indices));
}

TEST_F(TexturedDrawTest, ARefusedCallIsCountedEveryTimeAndLoggedOncePerCause) {
    // A texture made for the device drawn through another renderer: SDL refuses the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* other = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(other, nullptr);
    const auto texture = StripTexture(2, 2);
    Engine::Mesh mesh;
    AddQuad(mesh, {0, 0}, {8, 8}, 0.0f, 1.0f);
    mesh.texture = texture;
    Engine::DrawContext context;
    for (int frame = 0; frame < 3; ++frame) {
        context.Begin(other, glm::mat4(1.0f));
        context.DrawMesh(mesh, glm::mat4(1.0f), Engine::Color::White(), Engine::Color::Clear());
        context.End();
        EXPECT_EQ(context.FailedDrawCalls(), 1);
    }
    EXPECT_EQ(errors.size(), 1u);
    if (!errors.empty()) {
        EXPECT_NE(errors.front().find("SDL_RenderGeometry"), std::string::npos) << errors.front();
    }
    SDL_DestroyRenderer(other);
    SDL_FreeSurface(surface);
}

TEST_F(TexturedDrawTest, ATriangleWithABadIndexIsLeftOutAloneAndAPartialTriangleDropped) {
    // Two flat quads (red left, blue right); the first triangle of the left one points past the vertices
    // and a stray index trails the list. The rest of both quads still draws.
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->AddQuad({-2.5f, 0}, {3, 3}, Engine::Color(1, 0, 0));
    mesh->AddQuad({2.5f, 0}, {3, 3}, Engine::Color(0, 0, 1));
    ASSERT_EQ(mesh->indices.size(), 12u);
    mesh->indices[1] = 99;
    mesh->indices.push_back(0);
    Show(mesh);
    const Engine::FramePixels pixels = DrawFrame();
    EXPECT_EQ(PixelAt(pixels, 75, 50), Blue);
    int red = 0;
    for (int y = 36; y < 64; ++y)
        for (int x = 11; x < 39; ++x) red += PixelAt(pixels, x, y) == Red;
    EXPECT_GT(red, 200);  // the other half of the left quad
    EXPECT_LT(red, 700);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace RenderTests
