// Bodies: velocity, angular velocity, types, teleports, collisions between dynamic bodies, mass, and the
// Stop extension.
#include "PhysicsTestSupport.h"

#include "game/Extensions/PhysicsBodyExtensions.h"

using namespace Engine;
using PhysicsTests::PhysicsTest;
using ::testing::IsEmpty;

namespace {

// Sets bodies moving, runs a counted number of steps and compares positions, angles and velocities
// with values worked out by hand. Sixty steps are one second, so a distance is the velocity times
// steps / 60. State passes both ways between body and transform: motion in the world is written to
// the transform, and a position set from outside is where the body carries on. Pairs sent at each
// other show what pushes: dynamic bodies do, while static, kinematic and trigger ones let the
// other through.
class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, VelocityMovesTheObjectAndKeepsItsDepth) {
    SceneObject* ball = MakeBall("ball", {1.0f, 2.0f}, 0.25f, {3.0f, -1.0f});
    // The simulation is flat, so writing a position back must replace x and y and leave the z of 7
    // alone.
    ball->GetTransform().SetPosition({1.0f, 2.0f, 7.0f});
    Step(60);
    EXPECT_NEAR(PositionOf(ball).x, 4.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(ball).y, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().z, 7.0f);
    EXPECT_FLOAT_EQ(ball->GetComponent<Body2D>()->Velocity().x, 3.0f);
}

TEST_F(BodyTest, BodyWithoutCollidersMoves) {
    SceneObject* object = SceneObject::Create("ghost");
    object->AddComponent<Body2D>()->SetVelocity({0.0f, 2.0f});
    Step(30);
    EXPECT_NEAR(PositionOf(object).y, 1.0f, 1e-3f);
}

TEST_F(BodyTest, BodyUnderAMovedParentFollowsInWorldSpace) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    // The parent's turn makes its local x point along world y. A velocity taken as local would
    // bring the child to (10, 1) instead of (11, 0).
    parent->GetTransform().SetAngle(90.0f);
    SceneObject* child = SceneObject::Create("child", &parent->GetTransform());
    child->AddComponent<Body2D>()->SetVelocity({1.0f, 0.0f});  // world x, whatever the parent's turn
    Step(60);
    EXPECT_NEAR(PositionOf(child).x, 11.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(child).y, 0.0f, 1e-3f);
}

TEST_F(BodyTest, AngularVelocityTurnsTheObject) {
    SceneObject* wheel = MakeBall("wheel", {0.0f, 0.0f}, 0.5f);
    auto* body = wheel->GetComponent<Body2D>();
    body->SetAngularVelocity(90.0f);
    Step(60);
    EXPECT_NEAR(wheel->GetTransform().Angle(), 90.0f, 0.05f);
    EXPECT_NEAR(body->Rotation(), 90.0f, 0.05f);
    EXPECT_NEAR(body->AngularVelocity(), 90.0f, 1e-3f);
    Step(90);  // past 180 degrees the angle wraps without a jump in the motion
    // 90 + 90 * 1.5 = 225 degrees, which the transform reports as 225 - 360 = -135.
    EXPECT_NEAR(wheel->GetTransform().Angle(), -135.0f, 0.1f);
}

TEST_F(BodyTest, StaticBodyStaysPut) {
    SceneObject* post = MakeBall("post", {2.0f, 0.0f}, 0.5f);
    auto* body = post->GetComponent<Body2D>();
    body->SetBodyType(BodyType2D::Static);
    // A static body takes no velocity: both setters leave it at zero, as the readings show.
    body->SetVelocity({5.0f, 0.0f});
    body->SetAngularVelocity(30.0f);
    EXPECT_EQ(body->Velocity(), glm::vec2(0.0f));
    SceneObject* ball = MakeBall("ball", {0.0f, 0.0f}, 0.5f, {3.0f, 0.0f});
    Step(60);
    EXPECT_EQ(PositionOf(post), glm::vec2(2.0f, 0.0f));
    EXPECT_EQ(body->AngularVelocity(), 0.0f);
    // Had the post blocked it, the ball would have stopped near x = 1, where the two radii of 0.5
    // touch.
    EXPECT_GT(PositionOf(ball).x, 2.9f);  // static and kinematic bodies do not block (see Body2D.h)
}

TEST_F(BodyTest, TransformMovedFromOutsideTeleportsTheBody) {
    SceneObject* ball = MakeBall("ball", {0.0f, 0.0f}, 0.25f, {1.0f, 0.0f});
    Step(30);
    // A teleport keeps the velocity: half a second at 1 unit per second from -10 gives -9.5.
    ball->GetTransform().SetPosition({-10.0f, 4.0f, 0.0f});
    Step(30);
    EXPECT_NEAR(PositionOf(ball).x, -9.5f, 1e-3f);
    EXPECT_NEAR(PositionOf(ball).y, 4.0f, 1e-3f);
    auto* body = ball->GetComponent<Body2D>();
    body->SetPosition({100.0f, 0.0f});
    // Position and rotation set on the body can be read at once, without a step.
    EXPECT_EQ(body->Position(), glm::vec2(100.0f, 0.0f));
    body->SetRotation(45.0f);
    EXPECT_NEAR(ball->GetTransform().Angle(), 45.0f, 1e-4f);
    Step(60);
    EXPECT_NEAR(body->Position().x, 101.0f, 1e-3f);
    EXPECT_NEAR(body->Rotation(), 45.0f, 1e-3f);
}

TEST_F(BodyTest, DynamicBodiesCollide) {
    SceneObject* left = MakeBall("left", {-2.0f, 0.0f}, 0.5f, {2.0f, 0.0f});
    SceneObject* right = MakeBall("right", {2.0f, 0.0f}, 0.5f, {-2.0f, 0.0f});
    // The balls touch after 0.75 seconds: a gap of 3 closing at 4 per second. If they passed
    // through each other, left would end at 2 and right at -2, reversing their order.
    Step(120);
    EXPECT_LT(PositionOf(left).x, PositionOf(right).x);
    EXPECT_GE(PositionOf(right).x - PositionOf(left).x, 0.95f);  // never overlapping (for Box2D's slop)
    EXPECT_THAT(LogOf(left).Texts(), IsEmpty());  // a physical contact is not a trigger contact
}

TEST_F(BodyTest, HeavierBodyPushesTheLighterOne) {
    SceneObject* heavy = MakeBall("heavy", {-2.0f, 0.0f}, 0.5f, {2.0f, 0.0f});
    SceneObject* light = MakeBall("light", {2.0f, 0.0f}, 0.5f, {-2.0f, 0.0f});
    // The speeds are equal and opposite, so at equal mass the total momentum would be zero and
    // both could not end up moving right. The extra mass lets heavy keep most of its speed and
    // turn light around.
    heavy->GetComponent<Body2D>()->SetMass(20.0f);
    Step(120);
    EXPECT_GT(heavy->GetComponent<Body2D>()->Velocity().x, 1.0f);
    EXPECT_GT(light->GetComponent<Body2D>()->Velocity().x, 1.0f);
}

TEST_F(BodyTest, KinematicBodyIsNeverPushed) {
    SceneObject* cart = MakeBall("cart", {-2.0f, 0.0f}, 0.5f, {2.0f, 0.0f});
    // Changing the type after the velocity was set keeps that velocity. Over two seconds the cart
    // goes from -2 to 2 and the ball from 2 to -2, passing through each other unslowed.
    cart->GetComponent<Body2D>()->SetBodyType(BodyType2D::Kinematic);
    SceneObject* ball = MakeBall("ball", {2.0f, 0.0f}, 0.5f, {-2.0f, 0.0f});
    Step(120);
    EXPECT_NEAR(PositionOf(cart).x, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cart->GetComponent<Body2D>()->Velocity().x, 2.0f);
    EXPECT_NEAR(PositionOf(ball).x, -2.0f, 1e-3f);
}

TEST_F(BodyTest, TriggersDoNotPush) {
    SceneObject* ball = MakeBall("ball", {-2.0f, 0.0f}, 0.5f, {2.0f, 0.0f});
    SceneObject* ghost = MakeBall("ghost", {2.0f, 0.0f}, 0.5f, {-2.0f, 0.0f});
    // One trigger in the pair is enough to stop the pushing. The contact is logged instead, and
    // both cross over at full speed.
    ghost->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
    Step(120);
    EXPECT_NEAR(PositionOf(ball).x, 2.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(ghost).x, -2.0f, 1e-3f);
    EXPECT_THAT(LogOf(ball).Texts(), ::testing::ElementsAre("+ghost", "-ghost"));
}

TEST_F(BodyTest, FrozenRotationIsNotTurnedByCollisions) {
    // The centres are 0.6 apart in y, less than the touching distance of 1, so the hit is off
    // centre and would turn a body that is free to rotate.
    SceneObject* a = MakeBall("a", {-2.0f, 0.3f}, 0.5f, {3.0f, 0.0f});
    SceneObject* b = MakeBall("b", {2.0f, -0.3f}, 0.5f, {-3.0f, 0.0f});
    a->GetComponent<Body2D>()->SetFreezeRotation(true);
    b->GetComponent<Body2D>()->SetFreezeRotation(true);
    a->AddComponent<BoxCollider2D>();  // boxes turn on a glancing hit unless frozen
    b->AddComponent<BoxCollider2D>();
    Step(120);
    EXPECT_FLOAT_EQ(a->GetTransform().Angle(), 0.0f);
    EXPECT_FLOAT_EQ(b->GetTransform().Angle(), 0.0f);
    // Without a contact the gap in y would remain 0.6, so a wider one proves the hit took place
    // and the unchanged angles mean something.
    EXPECT_GT(std::abs(PositionOf(a).y - PositionOf(b).y), 0.6f);  // they did meet and deflect
}

TEST_F(BodyTest, DisabledBodyKeepsItsWantedVelocity) {
    SceneObject* ball = MakeBall("ball", {0.0f, 0.0f}, 0.25f);
    auto* body = ball->GetComponent<Body2D>();
    body->SetEnabled(false);
    EXPECT_FALSE(body->IsSimulated());
    body->SetVelocity({0.0f, 3.0f});
    // A disabled body remembers the velocity set on it but does not move. Once enabled it uses
    // that value: 3 units in one second, with nothing made up for the half second it was off.
    EXPECT_EQ(body->Velocity(), glm::vec2(0.0f, 3.0f));
    Step(30);
    EXPECT_EQ(PositionOf(ball), glm::vec2(0.0f));
    body->SetEnabled(true);
    Step(60);
    EXPECT_NEAR(PositionOf(ball).y, 3.0f, 1e-3f);
}

TEST_F(BodyTest, StopZeroesBothVelocities) {
    SceneObject* ball = MakeBall("ball", {0.0f, 0.0f}, 0.25f, {4.0f, 1.0f});
    auto* body = ball->GetComponent<Body2D>();
    body->SetAngularVelocity(45.0f);
    // The body is in motion before Stop is called, so the zeros have to reach the running
    // simulation and not just the stored values.
    Step(10);
    Emberly::Extensions::PhysicsBodyExtensions::Stop(*body);
    EXPECT_EQ(body->Velocity(), glm::vec2(0.0f));
    EXPECT_EQ(body->AngularVelocity(), 0.0f);
    const glm::vec2 at = PositionOf(ball);
    const float angle = ball->GetTransform().Angle();
    Step(10);
    // Compared exactly: with both velocities at zero, further steps must not shift the transform
    // even by rounding.
    EXPECT_EQ(PositionOf(ball), at);
    EXPECT_EQ(ball->GetTransform().Angle(), angle);
}

}  // namespace
