// Drawing on the headless device, checked on the pixels read back. The fixture's device is 100 x 100
// pixels with a camera of size 5: ten pixels per unit, the world origin at pixel (50, 50).
#include <algorithm>

#include <stb_image.h>

#include "RenderTestSupport.h"
#include "tests/support/TempFolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/TextRenderer.h"

namespace RenderTests {
namespace {

constexpr Rgb Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, Black{0, 0, 0}, White{255, 255, 255};

class DrawingTest : public RenderTest {
protected:
    // The device has to be open before a test draws, and the camera is there so that DrawFrame has
    // a view to show.
    void SetUp() override {
        RenderTest::SetUp();
        OpenDevice();
        MakeCamera();
    }
};

TEST_F(DrawingTest, CameraClearsWithItsBackgroundAndSpritesLandWhereTheCameraSaysTheyAre) {
    // Blue, so that uncovered pixels cannot be mistaken for a black frame that was never cleared.
    Engine::Camera::Main()->SetBackgroundColor(Engine::Color(0, 0, 1));
    MakeSquare("Square", {2, 2, 0}, 2.0f, Engine::Color(1, 0, 0));  // pixels x 60..80, y 20..40 from the top
    const Engine::FramePixels pixels = DrawFrame();
    ASSERT_EQ(pixels.width, 100);
    ASSERT_EQ(pixels.height, 100);
    EXPECT_EQ(PixelAt(pixels, 70, 30), Red);
    // Three pixels left of the square's edge at 60; the next check is three below its edge at 40.
    EXPECT_EQ(PixelAt(pixels, 57, 30), Blue);
    EXPECT_EQ(PixelAt(pixels, 70, 43), Blue);
    // Where the square would land if both axes were reversed.
    EXPECT_EQ(PixelAt(pixels, 30, 70), Blue);
}

// A narrowed play field on a wide screen: the bars beside it take the letterbox colour, the camera's
// background fills the field, and nothing of the world is drawn outside it, however large.
TEST_F(DrawingTest, NarrowedPlayFieldDrawsTheWorldBetweenBars) {
    Engine::Graphics::Close();
    OpenDevice(160, 90);
    Engine::Screen::SetMaxPlayFieldAspect(9.0f / 16.0f);  // 51 pixels wide, from x = 54 to 104
    Engine::Camera* camera = Engine::Camera::Main();
    camera->SetBackgroundColor(Engine::Color(0, 0, 1));
    camera->SetLetterboxColor(Engine::Color(1, 0, 0));
    MakeSquare("Left Half", {-30, 0, 0}, 60.0f, Engine::Color(0, 1, 0));  // covers everything left of x = 0
    const Engine::FramePixels pixels = DrawFrame();
    ASSERT_EQ(pixels.width, 160);
    EXPECT_EQ(PixelAt(pixels, 10, 45), Red);
    EXPECT_EQ(PixelAt(pixels, 53, 45), Red);
    EXPECT_EQ(PixelAt(pixels, 54, 45), Green);
    EXPECT_EQ(PixelAt(pixels, 75, 45), Green);
    EXPECT_EQ(PixelAt(pixels, 85, 45), Blue);  // right of the world's x = 0: the background
    EXPECT_EQ(PixelAt(pixels, 104, 89), Blue);
    EXPECT_EQ(PixelAt(pixels, 105, 45), Red);
    EXPECT_EQ(PixelAt(pixels, 159, 0), Red);
    // The field's centre is the camera's.
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 54 + 25.5f, 1e-3f);
    EXPECT_NEAR(centre.y, 45, 1e-3f);
}

TEST_F(DrawingTest, SortingLayerThenOrderThenDepthThenCreationDecideWhatIsOnTop) {
    struct Case {
        const char* name;
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        Rgb top;  // A is red and created first, B is green
        bool renewA = false;  // A takes a new sequence after B was made
    };
    const Case cases[] = {
        {"later creation wins a tie", "Default", 0, 0, "Default", 0, 0, Green},
        {"higher order wins", "Default", 5, 0, "Default", 0, 0, Red},
        {"later layer wins over order", "Foreground", 0, 0, "Default", 100, 0, Red},
        {"WorldUI is drawn over Foreground", "WorldUI", -10, 0, "Foreground", 10, 0, Red},
        {"nearer wins when layer and order tie", "Default", 0, -1, "Default", 0, 1, Red},
        {"an unknown layer sorts as Default", "NoSuchLayer", 1, 0, "Default", 0, 0, Red},
        {"a renewed sequence wins a tie as a later creation", "Default", 0, 0, "Default", 0, 0, Red, true},
        {"a renewed sequence does not beat a higher order", "Default", 0, 0, "Default", 1, 0, Green, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SpriteRenderer* a = MakeSquare("A", {0, 0, c.zA}, 4.0f, Engine::Color(1, 0, 0));
        a->SetSortingLayerName(c.layerA);
        a->SetSortingOrder(c.orderA);
        Engine::SpriteRenderer* b = MakeSquare("B", {0, 0, c.zB}, 4.0f, Engine::Color(0, 1, 0));
        b->SetSortingLayerName(c.layerB);
        b->SetSortingOrder(c.orderB);
        if (c.renewA) a->RenewSequence();
        EXPECT_EQ(PixelAt(DrawFrame(), 50, 50), c.top);
        Engine::Destroy(&a->GetSceneObject());
        Engine::Destroy(&b->GetSceneObject());
        Step();
    }
}

TEST_F(DrawingTest, RendererMovedIntoViewOnUndrawnFramesIsDrawn) {
    // Nobody watches the square, so undrawn frames skip its visibility; the drawn frame must still cull
    // it by where it is, not by where the last test saw it.
    Engine::SpriteRenderer* square = MakeSquare("Square", {20, 0, 0}, 2.0f, Engine::Color(1, 0, 0));
    // The view reaches 5 units from the origin, so a square at x = 20 is out of sight.
    EXPECT_EQ(PixelAt(DrawFrame(), 50, 50), Black);
    // Headless frames are not drawn unless captured, so these only update the scene.
    Step(3);
    square->GetTransform().SetPosition({0, 0, 0});
    Step(3);
    EXPECT_EQ(PixelAt(DrawFrame(), 50, 50), Red);
    // Drawing outside the frame straight after an undrawn one (as the benchmarks do) culls by the current
    // place as well.
    square->GetTransform().SetPosition({20, 0, 0});
    DrawFrame();
    Step();
    // At x = -2 the square spans -3 to -1, well in view, and no frame runs between this move and
    // the draw below.
    square->GetTransform().SetPosition({-2, 0, 0});
    auto& pipeline = Engine::RenderPipeline::Instance();
    pipeline.DrawCameras();
    EXPECT_EQ(pipeline.LastDrawnRenderers(), 1);
}

TEST_F(DrawingTest, DrawnFramesTestEveryRendererSoALateListenerHearsTheNextChange) {
    Engine::SpriteRenderer* square = MakeSquare("Square", {0, 0, 0}, 2.0f, Engine::Color(1, 0, 0));
    DrawFrame();
    // One renderer exists and it was tested in the drawn frame, so its state is known to be
    // visible before anyone listens.
    EXPECT_EQ(Engine::RenderPipeline::Instance().LastTestedRenderers(), 1);
    int hidden = 0;
    // Having a listener is what makes the undrawn frames below test this square's visibility.
    square->BecameInvisible.Add([&hidden] { ++hidden; });
    square->GetTransform().SetPosition({20, 0, 0});
    Step(2);
    // Two frames out of sight but one call: the event marks the change, not the state.
    EXPECT_EQ(hidden, 1);
}

TEST_F(DrawingTest, SortingGroupSortsItsRenderersAsOneUnit) {
    // The group sits at order 5 with a child at order -100: the child still covers an order-1 sprite.
    Engine::SceneObject* group = Engine::SceneObject::Create("Group");
    group->AddComponent<Engine::SortingGroup>()->SetSortingOrder(5);
    Engine::SpriteRenderer* inside = MakeSquare("Inside", {0, 0, 0}, 4.0f, Engine::Color(1, 0, 0));
    inside->GetTransform().SetParent(&group->GetTransform());
    // Compared on its own, -100 would lose to the 1 of the sprite outside; inside the group only
    // the group's 5 counts.
    inside->SetSortingOrder(-100);
    MakeSquare("Outside", {0, 0, 0}, 4.0f, Engine::Color(0, 1, 0))->SetSortingOrder(1);
    EXPECT_EQ(PixelAt(DrawFrame(), 50, 50), Red);
    group->GetComponent<Engine::SortingGroup>()->SetSortingOrder(-2);  // as a grave under the living
    // The group's -2 is now below 1, so the whole group goes under.
    EXPECT_EQ(PixelAt(DrawFrame(), 50, 50), Green);
}

TEST_F(DrawingTest, SortingLayerListDecidesLayerOrder) {
    Engine::SortingLayer::SetLayers({"Default", "Top"});
    Engine::SpriteRenderer* top = MakeSquare("Top", {0, 0, 0}, 4.0f, Engine::Color(1, 0, 0));
    top->SetSortingLayerName("Top");
    // Order 50 does not help, since Default comes before Top in the list.
    MakeSquare("Plain", {0, 0, 0}, 4.0f, Engine::Color(0, 1, 0))->SetSortingOrder(50);
    EXPECT_EQ(top->SortingLayerName(), "Top");
    EXPECT_EQ(PixelAt(DrawFrame(), 50, 50), Red);
    Engine::SortingLayer::SetLayers({"Top", "Default"});
    // Neither sprite was touched: only the layer's place in the list changed, and the draw must
    // follow it.
    EXPECT_EQ(PixelAt(DrawFrame(), 50, 50), Green);
    // The list is static and outlives the test, so the layers other tests rely on are put back,
    // with Foreground and then WorldUI after Default.
    Engine::SortingLayer::SetLayers({"Background", "Default", "Foreground", "WorldUI"});
}

TEST_F(DrawingTest, ColourOverridesMultiplyAndAddWithoutTouchingTheSprite) {
    // One sprite is shared by all cases, so an override that leaked into its mesh would show in
    // later cases and in the check at the end.
    const auto sprite = Engine::Sprite::FromShape(Engine::ShapeKind::Rectangle, {2, 2}, Engine::Color(1, 1, 1));
    struct Case {
        const char* name;
        Engine::Color tint;
        bool setMultiply;
        Engine::Color multiply;
        bool setAdd;
        Engine::Color add;
        Rgb expected;
    };
    // Tint (1, 0, 1) times (0.5, 1, 1) is (0.5, 0, 1), and 0.5 * 255 rounds to 128. In the last
    // case white times black plus green is green; adding first would give black.
    const Case cases[] = {
        {"no override", {1, 1, 1}, false, {}, false, {}, White},
        {"_Color multiplies", {1, 1, 1}, true, {0, 1, 0, 1}, false, {}, Green},
        {"_Color multiplies the tint", {1, 0, 1}, true, {0.5f, 1, 1, 1}, false, {}, Rgb{128, 0, 255}},
        {"_AddColor adds to a dark tint", {0, 0, 0}, false, {}, true, {1, 0, 0, 1}, Red},
        {"_AddColor black adds nothing", {0, 0, 1}, false, {}, true, {0, 0, 0, 1}, Blue},
        {"both: multiply then add", {1, 1, 1}, true, {0, 0, 0, 1}, true, {0, 1, 0, 1}, Green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SceneObject* object = Engine::SceneObject::Create("Sprite");
        auto* renderer = object->AddComponent<Engine::SpriteRenderer>(sprite);
        renderer->SetColor(c.tint);
        Engine::MaterialPropertyBlock block;
        // Read the current block, change it and set it back, so that a colour the case leaves out
        // is not overridden.
        renderer->GetPropertyBlock(block);
        if (c.setMultiply) block.SetColor("_Color", c.multiply);
        if (c.setAdd) block.SetColor("_AddColor", c.add);
        renderer->SetPropertyBlock(block);
        EXPECT_EQ(PixelAt(DrawFrame(), 50, 50), c.expected);
        Engine::Destroy(object);
        // Lets the destroyed object go before the next case draws on the same pixel.
        Step();
    }
    // The shared sprite kept its own colours.
    EXPECT_EQ(sprite->GetMesh().vertices.front().color, Engine::Color(1, 1, 1));
}

TEST_F(DrawingTest, AddedColourCoversTexturedArtOnlyWhereItIsOpaque) {
    // A 64 x 32 texture: left half opaque dark grey, right half clear.
    std::vector<std::uint8_t> texels(64 * 32 * 4, 0);
    // Only the left 32 columns are filled; the right half keeps the zeros it was created with,
    // alpha included.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Rows of 64 texels, four bytes each: x = 3, y = 1 starts at byte (64 + 3) * 4 = 268.
            std::uint8_t* t = &texels[static_cast<std::size_t>(y * 64 + x) * 4];
            t[0] = t[1] = t[2] = 40;
            t[3] = 255;
        }
    const auto texture = Engine::Texture::FromPixels(64, 32, texels);
    // 64 / 8 = 8 units wide and centred, so it covers pixels 10 to 90 across, with the seam
    // between the halves at 50.
    const auto sprite = Engine::Sprite::FromTexture(texture, {0, 0, 64, 32}, {0.5f, 0.5f}, 8.0f);  // 8 x 4 units
    auto* renderer = Engine::SceneObject::Create("Textured")->AddComponent<Engine::SpriteRenderer>(sprite);
    Engine::MaterialPropertyBlock block;
    block.SetColor(Engine::Shader::AddColorId(), Engine::Color(1, 0, 0, 1));
    renderer->SetPropertyBlock(block);
    const Engine::FramePixels pixels = DrawFrame();
    const Rgb left = PixelAt(pixels, 30, 50), right = PixelAt(pixels, 70, 50);
    // Red is 40 + 255, held at 255; green and blue keep their 40.
    EXPECT_EQ(left, (Rgb{255, 40, 40}));  // grey plus red
    // Red added regardless of alpha would show here as a red rectangle.
    EXPECT_EQ(right, Black);              // the clear half shows the background
}

TEST_F(DrawingTest, MeshRendererDrawsItsMeshWithVertexColours) {
    auto mesh = std::make_shared<Engine::Mesh>();
    // Centred 2 units left of the origin and 2 wide, so pixels 20 to 40 across; the ellipse takes
    // 60 to 80.
    mesh->AddShape(Engine::ShapeKind::Rectangle, {-2, 0}, {2, 2}, Engine::Color(1, 0, 0));
    mesh->AddShape(Engine::ShapeKind::Ellipse, {2, 0}, {2, 2}, Engine::Color(0, 0, 1), 32);
    Engine::SceneObject::Create("Mesh")->AddComponent<Engine::MeshRenderer>(mesh);
    const Engine::FramePixels pixels = DrawFrame();
    EXPECT_EQ(PixelAt(pixels, 30, 50), Red);
    EXPECT_EQ(PixelAt(pixels, 70, 50), Blue);
    // Inside the ellipse's 2 x 2 box but 9 pixels off its centre both ways, about 12.7 against a
    // radius of 10.
    EXPECT_EQ(PixelAt(pixels, 61, 41), Black);  // the ellipse's corner region stays empty
}

TEST_F(DrawingTest, OffscreenRenderersAreNotDrawnAndOnScreenOnesAreBatched) {
    // The x values run from -4 to -4 + 19 * 0.4 = 3.6, so all twenty lie within the 5 units the
    // camera shows.
    for (int i = 0; i < 20; ++i) MakeSquare("On", {-4.0f + i * 0.4f, 0, 0}, 0.3f, Engine::Color(1, 1, 1));
    for (int i = 0; i < 5; ++i) MakeSquare("Off", {100.0f + i, 0, 0}, 0.3f, Engine::Color(1, 1, 1));
    DrawFrame();
    EXPECT_EQ(Engine::RenderPipeline::Instance().LastDrawnRenderers(), 20);
    EXPECT_EQ(Engine::RenderPipeline::Instance().LastDrawCalls(), 1);  // flat colours share one call
}

TEST_F(DrawingTest, TextDrawsGlyphsInItsColour) {
    Engine::SceneObject* label = Engine::SceneObject::Create("Label");
    auto* text = label->AddComponent<Engine::TextRenderer>("HIT");
    text->SetCharacterSize(3.0f);
    text->SetColor(Engine::Color(0, 1, 0));
    const glm::vec2 size = text->Size();
    EXPECT_GT(size.x, 3.0f);
    // The character size is the height of the single line in world units.
    EXPECT_NEAR(size.y, 3.0f, 1e-3f);
    const Engine::FramePixels pixels = DrawFrame();
    int green = 0, other = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const Rgb c = PixelAt(pixels, x, y);
            if (c == Black) continue;
            // Glyph edges may blend into the black background, so darker greens count too; a trace
            // of red or blue does not.
            if (c.r == 0 && c.b == 0 && c.g > 0) ++green;
            else ++other;
            // Half the width in pixels is size.x * 10 / 2, plus two pixels of slack for the edges.
            EXPECT_LT(std::abs(x - 50), size.x * 5 + 2);  // inside the text's box
        }
    EXPECT_GT(green, 100);
    EXPECT_EQ(other, 0);
    text->SetText("");
    EXPECT_FALSE(text->WorldBounds().IsValid());
}

TEST_F(DrawingTest, HeadlessFramesAreDrawnOnlyWhenCaptured) {
    MakeSquare("Square", {0, 0, 0}, 2.0f, Engine::Color(1, 0, 0));
    Step(5);
    // Five frames passed without a draw; only DrawFrame raises the count, and the frames after it
    // leave it alone.
    EXPECT_EQ(Engine::Graphics::DrawnFrames(), 0u);
    DrawFrame();
    EXPECT_EQ(Engine::Graphics::DrawnFrames(), 1u);
    Step(3);
    EXPECT_EQ(Engine::Graphics::DrawnFrames(), 1u);
}

// The fast screenshot setting is still lossless: the file reads back to exactly the drawn pixels.
TEST_F(DrawingTest, ScreenshotFileReadsBackToTheDrawnPixels) {
    MakeSquare("Square", {1, -1, 0}, 3.0f, Engine::Color(1, 0.5f, 0.25f));
    // Partly transparent and round, so the picture holds blended colours and not just flat areas.
    Engine::SpriteRenderer* disc = MakeSquare("Disc", {-2, 2, 0}, 2.5f, Engine::Color(0.2f, 0.9f, 0.4f, 0.6f));
    disc->SetSprite(Engine::Sprite::FromShape(Engine::ShapeKind::Ellipse, {2.5f, 2.5f}, Engine::Color(0.2f, 0.9f, 0.4f, 0.6f), 24));
    const Engine::FramePixels pixels = DrawFrame();
    TestSupport::TempFolder folder("screenshot");
    const std::string path = (folder.Path() / "shot.png").string();
    std::string error;
    // The rest reads this file back, so a failed write ends the test here with its message.
    ASSERT_TRUE(Engine::Graphics::WritePng(path, pixels, error)) << error;
    int w = 0, h = 0, channels = 0;
    // Asks for four channels whatever the file stores, to match the four bytes per pixel of the
    // captured frame.
    unsigned char* read = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(read, nullptr);
    // Width and height must match before the comparison below, which reads as many bytes from the
    // loaded image as the frame holds.
    ASSERT_EQ(w, pixels.width);
    ASSERT_EQ(h, pixels.height);
    EXPECT_TRUE(std::equal(pixels.rgba.begin(), pixels.rgba.end(), read));
    // stb_image allocated the buffer and leaves freeing it to the caller.
    stbi_image_free(read);

    // A file that cannot be written is reported, not claimed as written.
    EXPECT_FALSE(Engine::Graphics::WritePng((folder.Path() / "missing" / "shot.png").string(), pixels, error));
    // The folder named missing was never created, so the file cannot be opened, and the reason has
    // to arrive in error.
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace RenderTests
