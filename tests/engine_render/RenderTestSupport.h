#pragma once
// A fixture for rendering tests: steps frames with the fixed frame time, can open the headless device
// and draw a frame into pixels, and tears the world and the device down afterwards.
#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scope/EngineScope.h"

namespace RenderTests {

class RenderTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope;
    void SetUp() override { Engine::Random::InitState(1234); }
    void TearDown() override { engineScope.End(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(1.0f / 60.0f);
    }
    /// Opens a small headless device (ppu 10 with a camera of size 5 at 100x100).
    static void OpenDevice(int width = 100, int height = 100) {
        std::string error;
        ASSERT_TRUE(Engine::Graphics::OpenHeadless(width, height, error)) << error;
    }
    /// A camera at the origin looking at the z = 0 plane.
    static Engine::Camera* MakeCamera(float size = 5.0f, Engine::Color background = Engine::Color::Black()) {
        Engine::SceneObject* object = Engine::SceneObject::Create("Camera");
        object->GetTransform().SetPosition({0, 0, -10});
        auto* camera = object->AddComponent<Engine::Camera>();
        camera->SetOrthographicSize(size);
        camera->SetBackgroundColor(background);
        return camera;
    }
    /// A square sprite of a flat colour.
    static Engine::SpriteRenderer* MakeSquare(const char* name, glm::vec3 at, float size, Engine::Color color) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->GetTransform().SetPosition(at);
        return object->AddComponent<Engine::SpriteRenderer>(
            Engine::Sprite::FromShape(Engine::ShapeKind::Rectangle, {size, size}, color));
    }
    /// Runs one frame that is drawn and returns its pixels.
    static Engine::FramePixels DrawFrame() {
        Engine::Graphics::RequestCapture();
        Step();
        Engine::FramePixels pixels;
        EXPECT_TRUE(Engine::Graphics::TakeCapture(pixels));
        return pixels;
    }
};

/// The colour of a pixel as bytes.
struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline Rgb PixelAt(const Engine::FramePixels& pixels, int x, int y) {
    const std::uint8_t* p = pixels.At(x, y);
    return {p[0], p[1], p[2]};
}
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

}  // namespace RenderTests
