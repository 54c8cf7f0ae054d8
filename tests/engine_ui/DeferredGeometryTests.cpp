// Geometry built only when drawn: with the canvas switch on, the interface phase leaves dirty geometry
// for the draw (overlay and world-space canvases) or for the first read of the vertex stream.
#include <algorithm>
#include <cstdint>
#include <string>

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Image.h"

using namespace Engine;
using UiTests::UiTest;

namespace {

// A 100 x 100 headless device and screen; a 400 x 400 unit image at the screen's lower-left corner.
class DeferredGeometryTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Screen::SetSize(100, 100);
        std::string error;
        ASSERT_TRUE(Graphics::OpenHeadless(100, 100, error)) << error;
        Canvas::SetBuildGeometryOnlyWhenDrawn(true);
        canvas->SetMatchWidthOrHeight(0.0f);
        image = Element("Image", Root(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400})->AddComponent<Image>();
        image->SetColor(Color(0, 1, 0, 1));
    }
    void TearDown() override {
        Canvas::SetBuildGeometryOnlyWhenDrawn(false);
        Graphics::Close();
        UiTest::TearDown();
    }
    static FramePixels Draw() {
        Graphics::RequestCapture();
        Step();
        FramePixels pixels;
        EXPECT_TRUE(Graphics::TakeCapture(pixels));
        return pixels;
    }
    // Device pixel (x, y up from the bottom) in canvas units: the canvas scale is 100 / 1080.
    static const std::uint8_t* PixelAtUnits(const FramePixels& pixels, float x, float yUp) {
        const float scale = 100.0f / 1080.0f;
        return pixels.At(static_cast<int>(x * scale), 99 - static_cast<int>(yUp * scale));
    }
    Image* image = nullptr;
};

TEST_F(DeferredGeometryTest, AnUndrawnFrameAfterAChangeBuildsNoGeometry) {
    Draw();
    ASSERT_FALSE(image->IsVerticesDirty());
    const int built = image->GeometryRebuildCount();
    image->SetColor(Color(1, 0, 0, 1));
    Step(3);
    EXPECT_EQ(image->GeometryRebuildCount(), built);
    EXPECT_TRUE(image->IsVerticesDirty());
    // Turned off again, the next interface phase builds what was left.
    Canvas::SetBuildGeometryOnlyWhenDrawn(false);
    Step();
    EXPECT_EQ(image->GeometryRebuildCount(), built + 1);
    EXPECT_FALSE(image->IsVerticesDirty());
}

TEST_F(DeferredGeometryTest, ADrawnFrameDrawsTheNewValue) {
    const FramePixels before = Draw();
    EXPECT_GT(PixelAtUnits(before, 200, 200)[1], 200);
    EXPECT_LT(PixelAtUnits(before, 200, 200)[0], 50);
    // A colour and a size change, then undrawn frames, then a drawn one.
    image->SetColor(Color(1, 0, 0, 1));
    image->GetInterfaceRect().SetSizeDelta({800, 800});
    Step(2);
    const FramePixels after = Draw();
    EXPECT_GT(PixelAtUnits(after, 200, 200)[0], 200);
    EXPECT_LT(PixelAtUnits(after, 200, 200)[1], 50);
    EXPECT_GT(PixelAtUnits(after, 700, 700)[0], 200);
    EXPECT_FALSE(image->IsVerticesDirty());
}

TEST_F(DeferredGeometryTest, TheStreamReadAfterAnUndrawnFrameIsTheNewGeometry) {
    Draw();
    const int built = image->GeometryRebuildCount();
    image->GetInterfaceRect().SetSizeDelta({300, 500});
    image->SetColor(Color(0, 0, 1, 1));
    Step();
    const VertexStream& stream = image->Stream();
    EXPECT_EQ(image->GeometryRebuildCount(), built + 1);
    ASSERT_EQ(stream.Vertices().size(), 4u);
    float maxX = 0.0f, maxY = 0.0f;
    for (const UIVertex& v : stream.Vertices()) {
        maxX = std::max(maxX, v.position.x);
        maxY = std::max(maxY, v.position.y);
        EXPECT_EQ(v.color, Color32::From(Color(0, 0, 1, 1)));
    }
    EXPECT_FLOAT_EQ(maxX, 300.0f);
    EXPECT_FLOAT_EQ(maxY, 500.0f);
    // Read again, nothing is built twice.
    image->Stream();
    EXPECT_EQ(image->GeometryRebuildCount(), built + 1);
}

TEST_F(DeferredGeometryTest, AWorldSpaceCanvasBuildsItsGeometryWhenTheCameraDrawsIt) {
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(5.0f);
    camera->SetBackgroundColor(Color::Black());
    image->SetEnabled(false);
    // 200 x 200 interface units at 0.01: two world units square around the world origin.
    SceneObject* worldObject = SceneObject::Create("World Canvas");
    worldObject->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    worldObject->GetComponent<InterfaceRect>()->SetSizeDelta({200, 200});
    worldObject->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    auto* fill = Element("Fill", worldObject->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Image>();
    fill->SetColor(Color(0, 1, 0, 1));
    EXPECT_GT(Draw().At(50, 50)[1], 200);
    fill->SetColor(Color(1, 0, 0, 1));
    Step();
    EXPECT_TRUE(fill->IsVerticesDirty());
    const FramePixels pixels = Draw();
    EXPECT_GT(pixels.At(50, 50)[0], 200);
    EXPECT_LT(pixels.At(50, 50)[1], 50);
}

}  // namespace
