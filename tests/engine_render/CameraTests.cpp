#include <glm/gtc/epsilon.hpp>

#include "RenderTestSupport.h"

namespace RenderTests {
namespace {

class CameraTest : public RenderTest {};

// The tolerance applies to pixels and world units alike, whichever the caller passes.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CameraTest, WorldToScreenFollowsPlacementSizeAndScreen) {
    // 540 x 960 pixels, size 8: 60 pixels per unit; the camera at (2, 3) sees (2, 3) in the centre.
    Engine::Camera* camera = MakeCamera(8.0f);
    camera->GetTransform().SetPosition({2, 3, -10});
    // Size 8 shows 16 units of height: 960 / 16 = 60 pixels each. The 540 pixels of width are then
    // 9 units, 4.5 to each side.
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 60.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 540.0f / 960.0f);
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;
    };
    // For the last case, x is 270 + 60 = 330, y is 480 + 60 = 540 and z is 5 - (-10) = 15; being
    // farther away does not shrink the offset.
    const Case cases[] = {
        {{2, 3, 0}, {270, 480, 10}},       // centre; z is the distance in front of the camera
        {{2, 11, 0}, {270, 960, 10}},      // top edge
        {{2 - 4.5f, -5, 0}, {0, 0, 10}},   // bottom left corner
        {{3, 4, 5}, {330, 540, 15}},       // one unit right and up, farther away
    };
    for (const Case& c : cases) {
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        // The way back needs the z of the screen point, since it says how far in front of the
        // camera the world point lies.
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    }
    ExpectNear(camera->WorldToViewportPoint({2, 3, 0}), {0.5f, 0.5f, 10});
    // The top right corner: 2 + 4.5 = 6.5, 3 + 8 = 11, and 10 in front of z = -10 is 0.
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 10}), {6.5f, 11, 0});
}

TEST_F(CameraTest, RotatedCameraTurnsTheView) {
    Engine::Camera* camera = MakeCamera(8.0f);
    camera->GetTransform().SetAngle(90.0f);  // the camera's up is the world's -x
    const glm::vec3 screen = camera->WorldToScreenPoint({-1, 0, 0});
    // One unit along the camera's up is 480 + 60 = 540, while x stays in the centre.
    ExpectNear(screen, {270, 540, 10});
    ExpectNear(camera->ScreenToWorldPoint(screen), {-1, 0, 0});
}

TEST_F(CameraTest, ScreenSizeChangesTheWidthOnly) {
    Engine::Camera* camera = MakeCamera(5.0f);
    // Changed after the camera was made. Height stays at 5 each way, width becomes 5 * 200 / 100 =
    // 10.
    Engine::Screen::SetSize(200, 100);
    const Engine::Bounds2D view = camera->ViewBounds();
    EXPECT_NEAR(view.min.x, -10.0f, 1e-4f);
    EXPECT_NEAR(view.max.x, 10.0f, 1e-4f);
    EXPECT_NEAR(view.min.y, -5.0f, 1e-4f);
    EXPECT_NEAR(view.max.y, 5.0f, 1e-4f);
    // This box only overlaps the view's corner at (10, 5), which is enough; the next one starts at
    // x = 10.5, beyond the edge.
    EXPECT_TRUE(camera->Sees({{9.5f, 4.5f}, {11, 6}}));
    EXPECT_FALSE(camera->Sees({{10.5f, 0}, {11, 1}}));
}

// The view worked out once must see exactly what the camera's own screen mapping shows: a box is seen
// when the box around its four corners in screen pixels overlaps the screen.
TEST_F(CameraTest, ViewSeesWhatTheScreenMappingShows) {
    struct Placement {
        glm::vec3 position;
        float angle;
    };
    const Placement placements[] = {{{0, 0, -10}, 0}, {{2, -3, -10}, 0}, {{1, 1, -10}, 90}, {{-4, 2, -10}, 33}, {{0, 5, -10}, -135}};
    Engine::Camera* camera = MakeCamera(8.0f);  // 540 x 960
    const float w = static_cast<float>(camera->PixelWidth()), h = static_cast<float>(camera->PixelHeight());
    for (const Placement& placement : placements) {
        camera->GetTransform().SetPosition(placement.position);
        camera->GetTransform().SetAngle(placement.angle);
        // Taken after the placement is set, then reused for all the boxes of this placement.
        const Engine::CameraView view = camera->View();
        for (int i = 0; i < 400; ++i) {
            // Positions up to 16 away against a view of 4.5 by 8 each way give boxes both inside
            // and outside; sizes start at 0, so very thin ones occur.
            const glm::vec2 at(Engine::Random::Range(-16.0f, 16.0f), Engine::Random::Range(-16.0f, 16.0f));
            const glm::vec2 size(Engine::Random::Range(0.0f, 6.0f), Engine::Random::Range(0.0f, 6.0f));
            const Engine::Bounds2D box{at, at + size};
            Engine::Bounds2D onScreen = Engine::Bounds2D::Empty();
            // All four corners are needed: once the camera is turned, min and max alone no longer
            // give the extent on screen.
            for (const glm::vec2 corner : {box.min, glm::vec2(box.max.x, box.min.y), box.max, glm::vec2(box.min.x, box.max.y)})
                onScreen.Encapsulate(glm::vec2(camera->WorldToScreenPoint({corner, 0})));
            const float margin = 1e-2f;  // pixels: boxes that only touch the edge may go either way
            const bool clearlyIn = onScreen.max.x > margin && onScreen.min.x < w - margin && onScreen.max.y > margin && onScreen.min.y < h - margin;
            const bool clearlyOut = onScreen.max.x < -margin || onScreen.min.x > w + margin || onScreen.max.y < -margin || onScreen.min.y > h + margin;
            if (clearlyIn) {
                EXPECT_TRUE(view.Sees(box)) << "angle " << placement.angle << " box at " << at.x << "," << at.y;
            }
            if (clearlyOut) {
                EXPECT_FALSE(view.Sees(box)) << "angle " << placement.angle << " box at " << at.x << "," << at.y;
            }
            // Boxes within the margin are tested only here: both ways of asking must still agree.
            EXPECT_EQ(camera->Sees(box), view.Sees(box));
        }
    }
    EXPECT_FALSE(camera->View().Sees(Engine::Bounds2D::Empty()));
}

// A fixed half width shows the same width of the world on every portrait screen (the extra height of a
// tall one shows more), and inside a narrowed play field the view is the field's, placed where it lies.
TEST_F(CameraTest, FixedHalfWidthKeepsTheWorldWidthOnEveryScreen) {
    struct Case {
        const char* name;
        int width, height;
        float maxAspect;
        Engine::PixelRect field;
        float halfHeight;
    };
    const float portrait = 9.0f / 16.0f;
    const Case cases[] = {
        {"9:16", 540, 960, 0.0f, {0, 0, 540, 960}, 8.0f},
        {"tall phone", 1080, 2340, portrait, {0, 0, 1080, 2340}, 9.75f},
        {"laptop between bars", 1366, 768, portrait, {467, 0, 432, 768}, 8.0f},
        {"wide phone between bars", 2340, 1080, portrait, {866, 0, 608, 1080}, 4.5f * 1080.0f / 608.0f},
    };
    Engine::Camera* camera = MakeCamera(8.0f);
    camera->SetOrthographicHalfWidth(4.5f);
    camera->GetTransform().SetPosition({1, 2, -10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Screen::SetMaxPlayFieldAspect(c.maxAspect);
        Engine::Screen::SetSize(c.width, c.height);
        EXPECT_EQ(camera->PixelViewport(), c.field);
        EXPECT_NEAR(camera->OrthographicSize(), c.halfHeight, 1e-4f);
        const Engine::Bounds2D view = camera->ViewBounds();
        EXPECT_NEAR(view.min.x, 1 - 4.5f, 1e-3f);
        EXPECT_NEAR(view.max.x, 1 + 4.5f, 1e-3f);
        EXPECT_NEAR(view.max.y - view.min.y, 2 * c.halfHeight, 1e-3f);
        // The view's left and right edges are the field's.
        ExpectNear(camera->WorldToScreenPoint({1 - 4.5f, 2, 0}), {c.field.x, c.field.height * 0.5f, 10});
        ExpectNear(camera->WorldToScreenPoint({1 + 4.5f, 2, 0}), {c.field.x + c.field.width, c.field.height * 0.5f, 10});
        ExpectNear(camera->WorldToViewportPoint({1 + 4.5f, 2 + c.halfHeight, 0}), {1, 1, 10});
        ExpectNear(camera->ScreenToWorldPoint({c.field.x, 0, 10}), {1 - 4.5f, 2 - c.halfHeight, 0});
        EXPECT_TRUE(camera->Sees({{5.4f, 2}, {5.6f, 3}}));
        EXPECT_FALSE(camera->Sees({{5.6f, 2}, {6, 3}}));  // just beyond the field's edge: not seen
    }
    Engine::Screen::SetMaxPlayFieldAspect(0.0f);
    // Fixing the height again forgets the width.
    camera->SetOrthographicSize(5.0f);
    EXPECT_FLOAT_EQ(camera->OrthographicHalfWidth(), 0.0f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5.0f);
    camera->SetOrthographicHalfWidth(-1.0f);  // refused
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5.0f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraOfLowestDepth) {
    EXPECT_EQ(Engine::Camera::Main(), nullptr);
    Engine::Camera* first = MakeCamera();
    Engine::Camera* second = MakeCamera();
    // At equal depth the camera made first wins.
    EXPECT_EQ(Engine::Camera::Main(), first);
    second->SetDepth(-1.0f);
    EXPECT_EQ(Engine::Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Engine::Camera::Main(), first);
    Engine::Destroy(&first->GetSceneObject());
    // Destroy takes effect by the end of this frame; the other camera is still disabled, so none
    // is left.
    Step();
    EXPECT_EQ(Engine::Camera::Main(), nullptr);
}

}  // namespace
}  // namespace RenderTests
