// Interface goodies: gradient blends and bounds, the gradient's dirty marks, the rect scaler's layout
// and the invisible raycast target.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "packages/ui-goodies/Runtime/RaycastTarget.h"
#include "packages/ui-goodies/Runtime/RectScaler.h"
#include "packages/ui-goodies/Runtime/UIGradient.h"
#include "tests/packages_polygon/PolygonSceneSupport.h"

namespace {

using Engine::Color32;
using Kitwork::UIGoodies::RaycastTarget;
using Kitwork::UIGoodies::RectScaler;
using Kitwork::UIGoodies::UIGradient;
using PolygonTests::PolygonSceneTest;

// Calls the blend functions directly through function pointers, with no scene or mesh, so that the
// rounding and clamping of single channels can be checked apart from the interpolation.
TEST(UIGradientBlend, ChannelValues) {
    struct Case {
        const char* name;
        Color32 (*blend)(Color32, Color32);
        Color32 original, gradient, expected;
    };
    // Products are scaled back by 255 and lose their fraction: 200 * 128 / 255 = 100.39 gives 100.
    // Sums are clamped: 200 + 100 = 300 gives 255, while 10 + 20 stays 30. Additive adds only the
    // colour channels; its alpha is multiplied as in the other modes.
    const Case cases[] = {
        {"none takes the gradient's colour and keeps a full alpha", UIGradient::ApplyNoBlend, {10, 20, 30, 255}, {255, 255, 255, 255},
         {255, 255, 255, 255}},
        {"none multiplies alpha", UIGradient::ApplyNoBlend, {10, 20, 30, 200}, {1, 2, 3, 128}, {1, 2, 3, 100}},
        {"multiply with white keeps", UIGradient::ApplyMultiply, {200, 17, 0, 255}, {255, 255, 255, 255}, {200, 17, 0, 255}},
        {"multiply with 128 halves 200 to 100", UIGradient::ApplyMultiply, {200, 200, 200, 200}, {128, 128, 128, 128}, {100, 100, 100, 100}},
        {"additive saturates at 255", UIGradient::ApplyAdditive, {200, 10, 0, 255}, {100, 20, 0, 255}, {255, 30, 0, 255}},
        {"additive multiplies alpha", UIGradient::ApplyAdditive, {0, 0, 0, 200}, {0, 0, 0, 128}, {0, 0, 0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Color32 result = c.blend(c.original, c.gradient);
        // Channels are compared one by one so that a failure names the channel that is off.
        EXPECT_EQ(result.r, c.expected.r);
        EXPECT_EQ(result.g, c.expected.g);
        EXPECT_EQ(result.b, c.expected.b);
        EXPECT_EQ(result.a, c.expected.a);
    }
}

TEST_F(PolygonSceneTest, GradientColoursTheMeshByItsBounds) {
    Engine::SceneObject* object = Box("Image", {100, 50});
    auto* image = object->AddComponent<Engine::Image>();
    // An alpha of 0.5 is 127.5 in bytes and becomes 128. The top-right corner, whose own alpha is
    // 128, then ends at 128 * 128 / 255 = 64.25, stored as 64.
    image->SetColor(Engine::Color(1, 1, 1, 0.5f));
    auto* gradient = object->AddComponent<UIGradient>();
    gradient->SetBottomLeftColor({0, 0, 0, 255});
    gradient->SetBottomRightColor({200, 0, 0, 255});
    gradient->SetTopLeftColor({0, 100, 0, 255});
    gradient->SetTopRightColor({0, 0, 250, 128});
    Step();
    // Each corner of the quad takes its corner's colour, with the image's alpha 128 multiplied in.
    int corners = 0;
    for (const Engine::UIVertex& v : image->Stream().Vertices()) {
        // The box is centred on the origin, so the signs of x and y are enough to tell which
        // corner a vertex belongs to.
        const bool left = v.position.x < 0, bottom = v.position.y < 0;
        const Color32 expected = bottom ? (left ? Color32(0, 0, 0, 128) : Color32(200, 0, 0, 128))
                                        : (left ? Color32(0, 100, 0, 128) : Color32(0, 0, 250, 64));
        EXPECT_EQ(v.color, expected);
        ++corners;
    }
    // Without this count an empty stream would skip the loop and pass. It is a lower bound, so a
    // mesh that repeats corner vertices is accepted too.
    EXPECT_GE(corners, 4);

    // Multiply with an all-white gradient leaves the image as it is.
    gradient->SetBottomLeftColor({255, 255, 255, 255});
    gradient->SetBottomRightColor({255, 255, 255, 255});
    gradient->SetTopLeftColor({255, 255, 255, 255});
    gradient->SetTopRightColor({255, 255, 255, 255});
    // White is the neutral value for this mode, since x * 255 / 255 = x; the image's white and its
    // alpha of 128 must come through unchanged.
    gradient->SetBlendMode(UIGradient::BlendMode::Multiply);
    Step();
    for (const Engine::UIVertex& vertex : image->Stream().Vertices()) EXPECT_EQ(vertex.color, Color32(255, 255, 255, 128));
}

TEST_F(PolygonSceneTest, GradientInterpolatesInsideTheBoundsAndTruncates) {
    Engine::SceneObject* object = Box("Polygon", {100, 100});
    auto* polygon = object->AddComponent<Kitwork::ProceduralPolygons::ProceduralPolygon>();
    // With neither a stroke nor a line on the body, the body's points lie on the outline itself
    // and no fade ring reaches past it. The mesh then spans exactly the 100 by 100 box, which the
    // fraction checked below depends on.
    polygon->SetStrokeSettings(Kitwork::ProceduralPolygons::StrokeSettings::WithoutStroke());
    polygon->SetBodySettings(Kitwork::ProceduralPolygons::BodySettings::Custom(Engine::Color::White(),
                                                                               Kitwork::ProceduralPolygons::LineWidth::WithoutLine()));
    auto corners = Kitwork::ProceduralPolygons::ProceduralPolygon::defaultCorners();
    // The new point goes between the second and third corners, as the list follows the outline.
    // Its relative position (0.25, 1.0) maps to x = 0.25 * 100 - 50 = -25 and y = 1.0 * 100 - 50 =
    // 50.
    corners.insert(corners.begin() + 2, Kitwork::ProceduralPolygons::Corner::Create({0, 0}, {0.25f, 1.0f}, 0, false, Engine::Color::White()));
    polygon->SetCorners(corners);
    auto* gradient = object->AddComponent<UIGradient>();
    // Only the two top colours are set, because the inspected point lies on the top edge, where
    // the bottom colours have no weight.
    gradient->SetTopLeftColor({0, 0, 0, 255});
    gradient->SetTopRightColor({255, 0, 0, 255});
    Step();
    // The extra top point at x = -25 lies a quarter of the way: trunc(0.25 * 255) = 63.
    bool found = false;
    for (const Engine::UIVertex& v : polygon->Stream().Vertices())
        if (std::abs(v.position.x + 25) < 1e-3f && std::abs(v.position.y - 50) < 1e-3f) {
            // The exact value is 63.75, so rounding to nearest would give 64; 63 pins the
            // truncation.
            EXPECT_EQ(v.color.r, 63);
            found = true;
        }
    // Fails the test if no vertex matched the position, in which case the colour check above never
    // ran.
    EXPECT_TRUE(found);
}

TEST_F(PolygonSceneTest, GradientSetterMarksDirtyOnlyOnChange) {
    Engine::SceneObject* object = Box("Image", {100, 50});
    auto* image = object->AddComponent<Engine::Image>();
    auto* gradient = object->AddComponent<UIGradient>();
    // Adding the components leaves the image marked for a rebuild. The frame clears that mark, and
    // the assertion stops the test if it did not, since the later checks need a clean start.
    Step();
    ASSERT_FALSE(image->IsVerticesDirty());
    // White is already the corner's value, so this assignment changes nothing and must not cause a
    // rebuild. The next call differs by a single step of alpha, which is enough to mark the image.
    gradient->SetTopLeftColor({255, 255, 255, 255});
    EXPECT_FALSE(image->IsVerticesDirty());
    gradient->SetTopLeftColor({255, 255, 255, 254});
    EXPECT_TRUE(image->IsVerticesDirty());
    EXPECT_EQ(gradient->topLeftColor(), Color32(255, 255, 255, 254));

    // Without a graphic the colour is still stored.
    auto* lonely = Box("Lonely", {10, 10})->AddComponent<UIGradient>();
    Engine::Graphic* graphic = nullptr;
    EXPECT_FALSE(lonely->TryGetGraphic(graphic));
    // The setter has no graphic to mark here, so it must store the value without relying on one.
    lonely->SetBottomLeftColor({1, 2, 3, 4});
    EXPECT_EQ(lonely->bottomLeftColor(), Color32(1, 2, 3, 4));
}

TEST_F(PolygonSceneTest, DisabledGradientLeavesTheMesh) {
    Engine::SceneObject* object = Box("Image", {100, 50});
    auto* image = object->AddComponent<Engine::Image>();
    auto* gradient = object->AddComponent<UIGradient>();
    // Black in one corner would be visible on the white image if the disabled gradient still took
    // part.
    gradient->SetTopLeftColor({0, 0, 0, 255});
    gradient->SetEnabled(false);
    Step();
    for (const Engine::UIVertex& v : image->Stream().Vertices()) EXPECT_EQ(v.color, Color32(255, 255, 255, 255));
}

TEST_F(PolygonSceneTest, RectScalerCoversItsParentAtAnyScale) {
    Engine::SceneObject* parent = Box("Parent", {400, 200});
    struct Case {
        float scale;
        float anchorMin, anchorMax;
        glm::vec2 size;
    };
    // The anchors lie 0.5 / scale on either side of 0.5. For scale 2 that is 0.25 to 0.75, half of
    // the parent's 400, so the width is 200 and is drawn as 200 * 2 = 400. For scale 0.5 the
    // anchors reach outside the parent, from -0.5 to 1.5, giving 800 * 0.5 = 400.
    const Case cases[] = {{1.0f, 0.0f, 1.0f, {400, 200}}, {2.0f, 0.25f, 0.75f, {200, 100}}, {0.5f, -0.5f, 1.5f, {800, 400}}};
    Engine::SceneObject* child = Engine::SceneObject::Create("Scaled", &parent->GetTransform());
    // An arbitrary starting size, so that the zero size delta expected below must come from the
    // scaler.
    child->AddComponent<Engine::InterfaceRect>()->SetSizeDelta({37, 11});
    auto* scaler = child->AddComponent<RectScaler>();
    // The same child goes through all the cases, so each layout must follow from the current scale
    // alone and not build on the previous one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        scaler->SetScale(c.scale);
        scaler->ApplyChanges();
        const Engine::InterfaceRect& rect = *child->GetComponent<Engine::InterfaceRect>();
        EXPECT_EQ(rect.AnchorMin(), glm::vec2(c.anchorMin));
        EXPECT_EQ(rect.AnchorMax(), glm::vec2(c.anchorMax));
        EXPECT_EQ(rect.SizeDelta(), glm::vec2(0));
        EXPECT_EQ(child->GetTransform().LocalScale(), glm::vec3(c.scale, c.scale, 1));
        EXPECT_FLOAT_EQ(rect.Width(), c.size.x);
        EXPECT_FLOAT_EQ(rect.Height(), c.size.y);
        EXPECT_FLOAT_EQ(rect.Width() * c.scale, 400.0f);  // covers the parent exactly
    }
    // A scale of zero has no finite anchor span, as 0.5 / scale would divide by zero. The raised
    // value is read back without calling ApplyChanges.
    scaler->SetScale(0.0f);  // below the minimum: raised
    EXPECT_FLOAT_EQ(scaler->scale(), RectScaler::kMinimumScale);
}

TEST_F(PolygonSceneTest, RaycastTargetCatchesPointersButNeverDraws) {
    Engine::SceneObject* object = Box("Target", {100, 100});
    auto* target = object->AddComponent<RaycastTarget>();
    Step();
    EXPECT_EQ(target->Stream().CurrentVertCount(), 0);
    // Both requests must leave the flags unset: the target has no vertices to rebuild, so it never
    // asks for drawing work.
    target->SetVerticesDirty();
    target->SetMaterialDirty();
    EXPECT_FALSE(target->IsVerticesDirty());
    EXPECT_FALSE(target->IsMaterialDirty());
    EXPECT_TRUE(static_cast<Engine::Graphic*>(target)->RaycastTarget());  // the class name hides the member
    EXPECT_TRUE(target->Raycast({540, 960}));    // the screen centre, inside its rectangle
    EXPECT_FALSE(target->Raycast({10, 10}));
}

}  // namespace
