/*
 * Checks trails left by objects that are moved by hand before each Step. One test reads the point
 * count and world bounds without a device; the other draws a frame and compares pixels along the
 * strip.
 */
#include "RenderTestSupport.h"
#include "engine/render/TrailRenderer.h"

namespace RenderTests {
namespace {

class TrailTest : public RenderTest {};

TEST_F(TrailTest, PointsFollowTheObjectAndExpire) {
    Engine::SceneObject* mover = Engine::SceneObject::Create("Mover");
    auto* trail = mover->AddComponent<Engine::TrailRenderer>();
    trail->SetPointLifetime(0.5f);
    trail->SetMinVertexDistance(0.1f);
    // Each move of 0.2 exceeds the minimum distance of 0.1, so every step adds a point, from x = 0
    // to 1.8.
    for (int i = 0; i < 10; ++i) {
        mover->GetTransform().SetPosition({i * 0.2f, 0, 0});
        Step();
    }
    EXPECT_EQ(trail->PositionCount(), 10);
    const Engine::Bounds2D bounds = trail->WorldBounds();
    EXPECT_NEAR(bounds.min.x, -0.1f, 1e-4f);  // half the start width around the points
    EXPECT_NEAR(bounds.max.x, 1.9f, 1e-4f);
    Step(5);  // standing still drops no points
    EXPECT_EQ(trail->PositionCount(), 10);
    trail->SetEmitting(false);
    Step(30);  // half a second: every point has lived its time
    EXPECT_EQ(trail->PositionCount(), 0);
    EXPECT_FALSE(trail->WorldBounds().IsValid());
}

TEST_F(TrailTest, DrawsAStripThatFadesToTheTail) {
    OpenDevice();
    MakeCamera();
    Engine::SceneObject* mover = Engine::SceneObject::Create("Mover");
    auto* trail = mover->AddComponent<Engine::TrailRenderer>();
    trail->SetWidths(1.0f, 1.0f);
    trail->SetColors(Engine::Color(1, 1, 1, 1), Engine::Color(1, 1, 1, 0));
    trail->SetPointLifetime(1.0f);
    for (int i = 0; i <= 30; ++i) {
        mover->GetTransform().SetPosition({-3.0f + i * 0.2f, 0, 0});
        Step();
    }
    const Engine::FramePixels pixels = DrawFrame();
    // At ten pixels per unit the path runs from column 20 to 80. Row 30 lies 2 units off it,
    // beyond the half width of 0.5.
    const Rgb head = PixelAt(pixels, 78, 50), tail = PixelAt(pixels, 25, 50), off = PixelAt(pixels, 50, 30);
    EXPECT_GT(head.r, 200);
    EXPECT_LT(tail.r, head.r);
    EXPECT_GT(tail.r, 0);
    EXPECT_EQ(off, (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace RenderTests
