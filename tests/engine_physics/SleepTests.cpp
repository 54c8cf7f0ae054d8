// Sleeping: bodies and colliders that stay still sleep (Box2D neither integrates nor solves them), and
// sleeping changes nothing the game sees: a still target is still met and still pushed, a body set
// moving moves from the next step, overlapping solid bodies are still pushed apart.
#include "PhysicsTestSupport.h"

#include <cmath>

using namespace Engine;
using PhysicsTests::PhysicsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class SleepTest : public PhysicsTest {
protected:
    static int Awake() { return PhysicsWorld2D::Instance().AwakeBodyCount(); }
};

TEST_F(SleepTest, StillBodiesSleepAndMovingOnesStayAwake) {
    enum class Kind { Zone, Static, Kinematic, Dynamic };
    struct Case {
        const char* name;
        Kind kind;
        glm::vec2 velocity;
        float angularVelocity;
        bool awake;
    };
    const Case cases[] = {
        {"collider without a body", Kind::Zone, {0.0f, 0.0f}, 0.0f, false},
        {"static body", Kind::Static, {0.0f, 0.0f}, 0.0f, false},
        {"still kinematic body", Kind::Kinematic, {0.0f, 0.0f}, 0.0f, false},
        {"still dynamic body", Kind::Dynamic, {0.0f, 0.0f}, 0.0f, false},
        {"moving kinematic body", Kind::Kinematic, {1.0f, 0.0f}, 0.0f, true},
        {"turning kinematic body", Kind::Kinematic, {0.0f, 0.0f}, 45.0f, true},
        {"moving dynamic body", Kind::Dynamic, {0.0f, -2.0f}, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* object = MakeZone("object", {0.0f, 0.0f}, 0.5f);
        object->GetComponent<CircleCollider2D>()->SetIsTrigger(c.kind == Kind::Zone);
        if (c.kind != Kind::Zone) {
            auto* body = object->AddComponent<Body2D>();
            if (c.kind == Kind::Static) body->SetBodyType(BodyType2D::Static);
            if (c.kind == Kind::Kinematic) body->SetBodyType(BodyType2D::Kinematic);
            body->SetVelocity(c.velocity);
            body->SetAngularVelocity(c.angularVelocity);
        }
        Step(1);  // new: awake for its first step
        Step(2);
        EXPECT_EQ(Awake(), c.awake ? 1 : 0);
        EXPECT_EQ(PhysicsWorld2D::Instance().BodyCount(), 1);
        World::Instance().Shutdown();
        PhysicsWorld2D::Instance().Reset();
    }
}

// A still rider asleep beside a pickup lying in the road: once set moving it wakes, moves from the next
// step as far as its velocity says, and collects the pickup on the way; both sleep again once it stops.
TEST_F(SleepTest, SleepingRiderSetMovingWakesAndMeetsTheSleepingPickup) {
    SceneObject* pickup = MakeZone("pickup", {3.0f, 0.0f}, 0.45f);
    SceneObject* rider = MakeZone("rider", {0.0f, 0.0f}, 0.45f);
    rider->GetComponent<CircleCollider2D>()->SetIsTrigger(false);
    auto* body = rider->AddComponent<Body2D>();
    body->SetBodyType(BodyType2D::Kinematic);
    Step(3);
    ASSERT_EQ(Awake(), 0);
    body->SetVelocity({6.0f, 0.0f});  // 0.1 per step
    Step(1);
    EXPECT_NEAR(PositionOf(rider).x, 0.1f, 1e-4f);
    EXPECT_EQ(Awake(), 1);
    Step(29);  // x = 3: on the pickup
    EXPECT_THAT(LogOf(pickup).Texts(), ElementsAre("+rider"));
    EXPECT_THAT(LogOf(rider).Texts(), ElementsAre("+pickup"));
    body->SetVelocity({0.0f, 0.0f});
    Step(2);
    EXPECT_EQ(Awake(), 0);
    EXPECT_THAT(LogOf(pickup).Texts(), ElementsAre("+rider"));  // still inside, no end while asleep
    body->SetVelocity({-6.0f, 0.0f});
    Step(15);
    EXPECT_THAT(LogOf(pickup).Texts(), ElementsAre("+rider", "-rider"));
}

// A resting dynamic body sleeps, and a dynamic body driving into it still pushes it.
TEST_F(SleepTest, SleepingDynamicBodyIsPushedWhenHit) {
    SceneObject* target = MakeBall("target", {2.0f, 0.0f}, 0.5f);
    Step(3);
    ASSERT_EQ(Awake(), 0);
    SceneObject* ball = MakeBall("ball", {0.0f, 0.0f}, 0.5f, {3.0f, 0.0f});
    Step(60);
    EXPECT_GT(PositionOf(target).x, 2.5f);
    EXPECT_LT(PositionOf(ball).x, PositionOf(target).x - 0.9f);  // they do not overlap
    EXPECT_THAT(LogOf(target).Texts(), IsEmpty());                // solid contacts are not reported
}

// Two still dynamic bodies placed overlapping are pushed apart over several steps: a body the contact
// solver is working on does not sleep, even with no velocity.
TEST_F(SleepTest, OverlappingStillDynamicBodiesAreStillSeparated) {
    SceneObject* a = MakeBall("a", {0.0f, 0.0f}, 1.0f);
    SceneObject* b = MakeBall("b", {0.2f, 0.0f}, 1.0f);
    Step(60);
    EXPECT_GT(std::abs(PositionOf(b).x - PositionOf(a).x), 1.95f);
}

}  // namespace
