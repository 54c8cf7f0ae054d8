// Closest point and bounds of circle and box colliders under offset, rotation, scale and mirroring.
#include <cmath>

#include "PhysicsTestSupport.h"

using namespace Engine;
using PhysicsTests::PhysicsTest;

namespace {

// Places a collider on a new scene object, asks it for its closest point and bounds, and compares
// the answers with values worked out by hand. A table row holds the input, with size and offset in
// the object's own space, and the expected output in world space; one parameterised body serves
// both shapes. The later tests change size, transform or parent and ask again. None of them steps
// the simulation before asking, so the answers must come from the current state of the object.
struct GeometryCase {
    const char* name;
    Collider2D::Shape shape;
    glm::vec2 extent;  // radius in x, or box size
    glm::vec2 offset;
    glm::vec2 position;
    float angle;       // degrees
    glm::vec2 scale;
    glm::vec2 query;
    glm::vec2 closest;
    glm::vec2 boundsCenter;
    glm::vec2 boundsExtents;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay in the
// same namespace as the struct; otherwise a failure prints the parameter as raw bytes.
void PrintTo(const GeometryCase& c, std::ostream* out) { *out << c.name; }

class ColliderGeometryTest : public PhysicsTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(ColliderGeometryTest, ClosestPointAndBounds) {
    const GeometryCase& c = GetParam();
    SceneObject* object = SceneObject::Create("shape");
    Transform& transform = object->GetTransform();
    // The depth of 5 must have no effect: the expected values are the same as they would be at
    // depth 0.
    transform.SetPosition(glm::vec3(c.position, 5.0f));
    transform.SetAngle(c.angle);
    transform.SetLocalScale(glm::vec3(c.scale, 1.0f));
    Collider2D* collider = nullptr;
    if (c.shape == Collider2D::Shape::Circle) {
        auto* circle = object->AddComponent<CircleCollider2D>();
        circle->SetRadius(c.extent.x);
        collider = circle;
    } else {
        auto* box = object->AddComponent<BoxCollider2D>();
        box->SetSize(c.extent);
        collider = box;
    }
    collider->SetOffset(c.offset);

    // The last check steps a thousandth of the way beyond this point, away from the query. In
    // CircleOutside the query (2, 10) gives (2, 4) and the probe lands on (2, 3.994), just inside;
    // a point on the rim itself could fall either way through rounding.
    const glm::vec2 closest = collider->ClosestPoint(c.query);
    EXPECT_NEAR(closest.x, c.closest.x, 1e-4f);
    EXPECT_NEAR(closest.y, c.closest.y, 1e-4f);
    const Bounds2D bounds = collider->Bounds();
    EXPECT_NEAR(bounds.Center().x, c.boundsCenter.x, 1e-4f);
    EXPECT_NEAR(bounds.Center().y, c.boundsCenter.y, 1e-4f);
    EXPECT_NEAR(bounds.Extents().x, c.boundsExtents.x, 1e-4f);
    EXPECT_NEAR(bounds.Extents().y, c.boundsExtents.y, 1e-4f);
    // The closest point of an outside query lies on the shape; an inside query is its own answer.
    EXPECT_TRUE(collider->OverlapPoint(closest + (closest - c.query) * 1e-3f) || closest == c.query);
}

constexpr auto Circle = Collider2D::Shape::Circle;
constexpr auto Box = Collider2D::Shape::Box;
// Half the diagonal of the 2 by 2 box: sqrt(1 + 1), about 1.414. Turned by 45 degrees, the box
// points a corner along each axis, so this is both its extent and its closest x.
const float kHalfDiagonal = std::sqrt(2.0f);

// Bounds extents are half sizes. In BoxScaled a 1 by 1 box scaled by (4, 2) has extents (2, 1),
// and its offset of 0.5 is scaled too, which puts the centre at x = 2. Mirroring flips the offset
// but leaves the extents positive: in BoxMirroredOffset the centre is 3 - 1 = 2.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderGeometryTest,
    ::testing::Values(
        GeometryCase{"CircleOutside", Circle, {1, 0}, {0, 0}, {2, 3}, 0, {1, 1}, {2, 10}, {2, 4}, {2, 3}, {1, 1}},
        GeometryCase{"CircleInside", Circle, {1, 0}, {0, 0}, {2, 3}, 0, {1, 1}, {2.5f, 3}, {2.5f, 3}, {2, 3}, {1, 1}},
        GeometryCase{"CircleOffset", Circle, {1, 0}, {1, 0}, {2, 3}, 0, {1, 1}, {10, 3}, {4, 3}, {3, 3}, {1, 1}},
        GeometryCase{"CircleOffsetTurned", Circle, {1, 0}, {1, 0}, {0, 0}, 90, {1, 1}, {0, 5}, {0, 2}, {0, 1}, {1, 1}},
        GeometryCase{"CircleTakesLargerScale", Circle, {1, 0}, {0, 0}, {0, 0}, 0, {2, 3}, {10, 0}, {3, 0}, {0, 0}, {3, 3}},
        GeometryCase{"CircleMirroredOffset", Circle, {0.5f, 0}, {1, 0}, {0, 0}, 0, {-1, 1}, {-5, 0}, {-1.5f, 0}, {-1, 0}, {0.5f, 0.5f}},
        GeometryCase{"BoxOutsideSide", Box, {2, 1}, {0, 0}, {0, 0}, 0, {1, 1}, {5, 0.25f}, {1, 0.25f}, {0, 0}, {1, 0.5f}},
        GeometryCase{"BoxOutsideCorner", Box, {2, 1}, {0, 0}, {0, 0}, 0, {1, 1}, {5, 5}, {1, 0.5f}, {0, 0}, {1, 0.5f}},
        GeometryCase{"BoxInside", Box, {2, 1}, {0, 0}, {1, 1}, 0, {1, 1}, {1.5f, 1.2f}, {1.5f, 1.2f}, {1, 1}, {1, 0.5f}},
        GeometryCase{"BoxTurned90", Box, {2, 1}, {0, 0}, {0, 0}, 90, {1, 1}, {5, 0}, {0.5f, 0}, {0, 0}, {0.5f, 1}},
        GeometryCase{"BoxTurned45", Box, {2, 2}, {0, 0}, {0, 0}, 45, {1, 1}, {5, 0}, {kHalfDiagonal, 0}, {0, 0},
                     {kHalfDiagonal, kHalfDiagonal}},
        GeometryCase{"BoxScaled", Box, {1, 1}, {0.5f, 0}, {0, 0}, 0, {4, 2}, {0, 5}, {0, 1}, {2, 0}, {2, 1}},
        GeometryCase{"BoxMirroredOffset", Box, {1, 1}, {1, 0}, {3, 0}, 0, {-1, 1}, {0, 0}, {1.5f, 0}, {2, 0}, {0.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

class ColliderGeometryLiveTest : public PhysicsTest {};

TEST_F(ColliderGeometryLiveTest, GeometryFollowsTransformAndSizeAtOnce) {
    SceneObject* object = SceneObject::Create("shape");
    auto* box = object->AddComponent<BoxCollider2D>();
    box->SetSize({2.0f, 2.0f});
    object->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    EXPECT_EQ(box->Bounds().Center(), glm::vec2(10.0f, 0.0f));  // no step needed
    box->SetSize({4.0f, 2.0f});
    EXPECT_EQ(box->Bounds().Extents(), glm::vec2(2.0f, 1.0f));
    box->SetEnabled(false);  // still answers while disabled
    EXPECT_EQ(box->ClosestPoint({20.0f, 0.0f}), glm::vec2(12.0f, 0.0f));
}

// The child's local (1, 0) is doubled to (2, 0), turned to (0, 2) and moved by the parent's
// position to (5, 2).
TEST_F(ColliderGeometryLiveTest, ChildColliderUsesTheWholeHierarchy) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    parent->GetTransform().SetAngle(90.0f);
    parent->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    SceneObject* child = SceneObject::Create("child", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});  // 2 units up in the world
    auto* circle = child->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);  // 1 in the world
    const Bounds2D bounds = circle->Bounds();
    EXPECT_NEAR(bounds.Center().x, 5.0f, 1e-5f);
    EXPECT_NEAR(bounds.Center().y, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.Extents().x, 1.0f, 1e-5f);
}

TEST_F(ColliderGeometryLiveTest, NegativeSizesBecomeZero) {
    SceneObject* object = SceneObject::Create("shape");
    auto* circle = object->AddComponent<CircleCollider2D>();
    circle->SetRadius(-3.0f);
    EXPECT_EQ(circle->Radius(), 0.0f);
    EXPECT_EQ(circle->ClosestPoint({1.0f, 0.0f}), glm::vec2(0.0f));
    auto* box = object->AddComponent<BoxCollider2D>();
    // Each component is clamped by itself: the negative width becomes 0 and the height of 2 is
    // kept.
    box->SetSize({-1.0f, 2.0f});
    EXPECT_EQ(box->Size(), glm::vec2(0.0f, 2.0f));
    Step(2);  // zero-sized shapes are simulated without trouble
}

}  // namespace
