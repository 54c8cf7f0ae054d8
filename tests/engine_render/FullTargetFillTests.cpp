// A flat layer over the whole target (a popup's backdrop) is drawn as one filled rectangle, and looks
// as the same layer drawn as triangles (to within SDL's rounding of a blend); anything that is not such a layer keeps the triangles.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawContext.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"

namespace RenderTests {
namespace {

constexpr int kSize = 40;

/// A software device over its own surface.
class Device {
public:
    Device() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~Device() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    std::vector<std::uint8_t> Pixels() const {
        const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
        return std::vector<std::uint8_t>(bytes, bytes + static_cast<std::size_t>(surface->pitch) * kSize);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

/// Something varied underneath, so that blending shows: four opaque quads of different colours.
void DrawBackground(Engine::DrawContext& context) {
    Engine::Mesh mesh;
    const Engine::Color colours[] = {{0.9f, 0.1f, 0.1f, 1.0f}, {0.1f, 0.8f, 0.2f, 1.0f}, {0.2f, 0.3f, 0.9f, 1.0f}, {0.95f, 0.9f, 0.3f, 1.0f}};
    for (int i = 0; i < 4; ++i)
        mesh.AddQuad({static_cast<float>(i % 2) * 20.0f + 10.0f, static_cast<float>(i / 2) * 20.0f + 10.0f}, {20, 20}, colours[i]);
    context.DrawMesh(mesh, glm::mat4(1.0f), Engine::Color::White(), Engine::Color::Clear());
}

/// The four corners of `low`..`high` as a quad, and optionally a fifth vertex in the middle (a fan),
/// which keeps the layer on the triangle path.
Engine::Mesh Layer(glm::vec2 low, glm::vec2 high, Engine::Color colour, bool fan) {
    Engine::Mesh mesh;
    mesh.vertices = {{{low.x, low.y}, {}, colour}, {{high.x, low.y}, {}, colour}, {{high.x, high.y}, {}, colour}, {{low.x, high.y}, {}, colour}};
    if (!fan) {
        mesh.indices = {0, 1, 2, 2, 3, 0};
    } else {
        mesh.vertices.push_back({(low + high) * 0.5f, {}, colour});
        mesh.indices = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    }
    return mesh;
}

struct Drawn {
    std::vector<std::uint8_t> pixels;
    int fills = 0;
    int geometryCalls = 0;
};

Drawn Draw(const Engine::Mesh& layer, const glm::mat4& place, Engine::Color multiply) {
    Device device;
    EXPECT_NE(device.renderer, nullptr);
    Engine::DrawContext context;
    context.Begin(device.renderer, glm::mat4(1.0f));
    DrawBackground(context);
    context.DrawMesh(layer, place, multiply, Engine::Color::Clear());
    context.End();
    SDL_RenderPresent(device.renderer);
    return {device.Pixels(), context.FillCalls(), context.DrawCalls()};
}

struct LayerCase {
    const char* name;
    Engine::Color colour;
    Engine::Color multiply;
};

class FullTargetFillTest : public ::testing::TestWithParam<LayerCase> {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_P(FullTargetFillTest, AFlatLayerOverTheWholeTargetIsOneFillThatLooksLikeItsTriangles) {
    const LayerCase& c = GetParam();
    const glm::vec2 low(-5.0f), high(kSize + 5.0f);  // larger than the target on every side
    const Drawn filled = Draw(Layer(low, high, c.colour, false), glm::mat4(1.0f), c.multiply);
    const Drawn triangles = Draw(Layer(low, high, c.colour, true), glm::mat4(1.0f), c.multiply);
    EXPECT_EQ(filled.fills, 1);
    EXPECT_EQ(filled.geometryCalls, 1) << "the background only";
    EXPECT_EQ(triangles.fills, 0);
    // Batched with the opaque background, but sent after it in a call of its own: opaque triangles are
    // drawn without blending.
    EXPECT_EQ(triangles.geometryCalls, c.colour.a * c.multiply.a < 1.0f ? 2 : 1);
    int largest = 0;
    for (std::size_t i = 0; i < filled.pixels.size(); ++i) largest = std::max(largest, std::abs(filled.pixels[i] - triangles.pixels[i]));
    // SDL's blended fill rounds its own way: at most two steps of 255 from the triangles' blend.
    EXPECT_LE(largest, c.colour.a * c.multiply.a < 1.0f ? 2 : 0) << "the fill blends as the triangles do";
}

INSTANTIATE_TEST_SUITE_P(Layers, FullTargetFillTest,
                         ::testing::Values(LayerCase{"PopupDim", {0.08f, 0.04f, 0.02f, 0.62f}, Engine::Color::White()},
                                           LayerCase{"FadingWithItsGroup", {0.08f, 0.04f, 0.02f, 0.62f}, {1.0f, 1.0f, 1.0f, 0.3f}},
                                           LayerCase{"Opaque", {0.3f, 0.5f, 0.7f, 1.0f}, Engine::Color::White()},
                                           LayerCase{"Tinted", {1.0f, 1.0f, 1.0f, 0.5f}, {0.5f, 0.25f, 1.0f, 1.0f}}),
                         [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

class FullTargetFillRefusalTest : public FullTargetFillTest {};

// Layers that only look close: each stays triangles.
TEST_F(FullTargetFillRefusalTest, LayersThatDoNotCoverTheTargetFlatlyStayTriangles) {
    const Engine::Color dim(0.08f, 0.04f, 0.02f, 0.62f);
    // Short of the target's right edge by one pixel.
    EXPECT_EQ(Draw(Layer({0, 0}, {kSize - 1.0f, kSize}, dim, false), glm::mat4(1.0f), Engine::Color::White()).fills, 0);
    // Turned by 45 degrees: its corners touch the edges of its bounds, but it does not fill them.
    const glm::mat4 turned = glm::translate(glm::mat4(1.0f), glm::vec3(kSize / 2.0f, kSize / 2.0f, 0.0f)) *
                             glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 0, 1));
    EXPECT_EQ(Draw(Layer({-50, -50}, {50, 50}, dim, false), turned, Engine::Color::White()).fills, 0);
    // Two colours: a gradient.
    Engine::Mesh gradient = Layer({-5, -5}, {kSize + 5.0f, kSize + 5.0f}, dim, false);
    gradient.vertices[2].color = Engine::Color(0.5f, 0.04f, 0.02f, 0.62f);
    EXPECT_EQ(Draw(gradient, glm::mat4(1.0f), Engine::Color::White()).fills, 0);
    // Only three of the four corners: one triangle, half the target.
    Engine::Mesh half = Layer({-5, -5}, {kSize + 5.0f, kSize + 5.0f}, dim, false);
    half.indices = {0, 1, 2};
    EXPECT_EQ(Draw(half, glm::mat4(1.0f), Engine::Color::White()).fills, 0);
}

// On the engine's own device a translucent layer is a copy of a kept opaque texture (a cheaper blend in
// software): it looks as the triangles do to within the blitter's rounding, follows colour and alpha
// changes, and survives the device being closed and opened again (the old texture went with it).
class EngineDeviceLayerTest : public FullTargetFillTest {
protected:
    void TearDown() override {
        Engine::Graphics::Close();
        FullTargetFillTest::TearDown();
    }
    // The layer drawn on the engine's device over the same background, read back as the target holds it.
    Drawn DrawOnEngineDevice(const Engine::Mesh& layer, Engine::Color multiply) {
        Drawn out;
        SDL_Renderer* renderer = Engine::Graphics::Renderer();
        EXPECT_NE(renderer, nullptr);
        if (!renderer) return out;
        Engine::DrawContext context;
        context.Begin(renderer, glm::mat4(1.0f));
        DrawBackground(context);
        context.DrawMesh(layer, glm::mat4(1.0f), multiply, Engine::Color::Clear());
        context.End();
        out.fills = context.FillCalls();
        out.pixels.resize(static_cast<std::size_t>(kSize) * kSize * 4);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), kSize * 4), 0) << SDL_GetError();
        return out;
    }
};

TEST_F(EngineDeviceLayerTest, ATranslucentLayerIsACopyThatLooksLikeItsTriangles) {
    std::string error;
    ASSERT_TRUE(Engine::Graphics::OpenHeadless(kSize, kSize, error)) << error;
    if (!Engine::Graphics::IsSoftware()) GTEST_SKIP() << "the headless device is not SDL's software renderer";
    const glm::vec2 low(-5.0f), high(kSize + 5.0f);
    struct Step {
        const char* what;
        Engine::Color colour, multiply;
        bool reopen;
    };
    const Step steps[] = {
        {"the popup's dim", {0.08f, 0.04f, 0.02f, 0.62f}, Engine::Color::White(), false},
        {"fading with its group (the same texture, less alpha)", {0.08f, 0.04f, 0.02f, 0.62f}, {1.0f, 1.0f, 1.0f, 0.3f}, false},
        {"another colour", {0.9f, 0.2f, 0.5f, 0.4f}, Engine::Color::White(), false},
        {"after the device was opened again", {0.9f, 0.2f, 0.5f, 0.4f}, Engine::Color::White(), true},
        {"tinted", {1.0f, 1.0f, 1.0f, 0.5f}, {0.5f, 0.25f, 1.0f, 1.0f}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.reopen) {
            Engine::Graphics::Close();
            ASSERT_TRUE(Engine::Graphics::OpenHeadless(kSize, kSize, error)) << error;
        }
        const Drawn copied = DrawOnEngineDevice(Layer(low, high, step.colour, false), step.multiply);
        const Drawn triangles = Draw(Layer(low, high, step.colour, true), glm::mat4(1.0f), step.multiply);
        EXPECT_EQ(copied.fills, 1);
        ASSERT_EQ(copied.pixels.size(), triangles.pixels.size());
        int largest = 0;
        for (std::size_t i = 0; i < copied.pixels.size(); ++i) largest = std::max(largest, std::abs(copied.pixels[i] - triangles.pixels[i]));
        EXPECT_LE(largest, 2) << "the copy blends as the triangles do";
    }
}

}  // namespace
}  // namespace RenderTests
