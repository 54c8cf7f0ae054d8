// Which body a collider belongs to: its own object's, the nearest ancestor's, or none; and colliders
// without a body that follow their transform.
#include "PhysicsTestSupport.h"

using namespace Engine;
using PhysicsTests::PhysicsTest;
using PhysicsTests::TriggerLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Builds small trees of bodies, colliders and trigger logs, steps the world and checks which body
// a collider reports and which contacts the logs collect, written as "+name" for a begin and
// "-name" for an end. The owner is searched from the collider's object upwards, and it changes
// when a body is added, disabled or destroyed or when an ancestor gets another parent. Contacts
// are found during a step, so tests change the tree or a transform first, call Step, and then read
// the logs. The world is a shared instance whose counts show what is still registered.
class AttachmentTest : public PhysicsTest {
protected:
    /// A child of `parent` at local `position` with a circle collider and a log.
    static SceneObject* MakeChild(const std::string& name, SceneObject* parent, glm::vec2 position, float radius) {
        SceneObject* child = SceneObject::Create(name, &parent->GetTransform());
        child->GetTransform().SetLocalPosition(glm::vec3(position, 0.0f));
        child->AddComponent<CircleCollider2D>()->SetRadius(radius);
        child->AddComponent<TriggerLog>();
        return child;
    }
};

TEST_F(AttachmentTest, ChildColliderBelongsToTheAncestorsBodyAndMovesWithIt) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 0.5f);
    SceneObject* rider = MakeBall("rider", {-6.0f, 5.0f}, 0.25f, {6.0f, 0.0f});
    // An object without body or collider in between, so the search for the sensor's body has to go
    // past it.
    SceneObject* middle = SceneObject::Create("middle", &rider->GetTransform());
    SceneObject* sensor = MakeChild("sensor", middle, {0.0f, -5.0f}, 0.25f);  // rides 5 below the rider
    auto* body = rider->GetComponent<Body2D>();
    EXPECT_EQ(sensor->GetComponent<CircleCollider2D>()->AttachedBody(), body);
    // The rider's own circle and the sensor's.
    EXPECT_EQ(body->AttachedColliderCount(), 2);
    EXPECT_EQ(PhysicsWorld2D::Instance().BodyCount(), 2);  // the rider's and the zone's own

    Step(60);  // the rider passes above the zone; its sensor passes through it
    // Sixty steps are one second: -6 + 6 * 1 = 0 puts the sensor at the zone's centre. The rider
    // itself is 5 above, far outside the reach of 0.5 + 0.25.
    EXPECT_NEAR(PositionOf(sensor).x, 0.0f, 1e-3f);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+sensor"));
    // The zone is told of the collider that touched it, not of the rider that owns the body.
    EXPECT_EQ(LogOf(zone).entries[0].other, sensor->GetComponent<CircleCollider2D>());
    // Both the sensor's object and the body's object hear it.
    EXPECT_THAT(LogOf(sensor).Texts(), ElementsAre("+zone"));
    EXPECT_THAT(LogOf(rider).Texts(), ElementsAre("+zone"));
    // Another half second takes the sensor to x = 3, well past the reach of 0.75, which ends the
    // contact for both listeners.
    Step(30);
    EXPECT_THAT(LogOf(rider).Texts(), ElementsAre("+zone", "-zone"));
    EXPECT_THAT(LogOf(sensor).Texts(), ElementsAre("+zone", "-zone"));
}

TEST_F(AttachmentTest, ColliderBelongsToTheNearestBody) {
    SceneObject* outer = MakeBall("outer", {0.0f, 0.0f}, 0.25f);
    SceneObject* inner = SceneObject::Create("inner", &outer->GetTransform());
    auto* innerBody = inner->AddComponent<Body2D>();
    // Two bodies lie above the leaf, and the nearer one wins. The nested body takes nothing from
    // outer, whose own circle stays with it.
    SceneObject* leaf = MakeChild("leaf", inner, {1.0f, 0.0f}, 0.25f);
    EXPECT_EQ(leaf->GetComponent<Collider2D>()->AttachedBody(), innerBody);
    EXPECT_EQ(outer->GetComponent<Collider2D>()->AttachedBody(), outer->GetComponent<Body2D>());
}

TEST_F(AttachmentTest, CollidersOfOneBodyNeverMeetEachOther) {
    SceneObject* rider = MakeBall("rider", {0.0f, 0.0f}, 0.5f);
    SceneObject* detector = MakeChild("detector", rider, {0.0f, 0.0f}, 3.0f);
    // The detector surrounds the rider's circle from the start, so a log entry would appear at
    // once if colliders of one body could meet.
    detector->GetComponent<Collider2D>()->SetIsTrigger(true);
    Step(3);
    EXPECT_THAT(LogOf(detector).Texts(), IsEmpty());
    EXPECT_THAT(LogOf(rider).Texts(), IsEmpty());
}

TEST_F(AttachmentTest, BodyAddedLaterTakesOverAndDisabledBodyHandsBack) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 0.5f);
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    SceneObject* child = MakeChild("child", parent, {0.0f, 0.0f}, 0.25f);
    auto* collider = child->GetComponent<Collider2D>();
    // Having no body is a valid state: the collider belongs to none but still takes part in the
    // simulation.
    EXPECT_EQ(collider->AttachedBody(), nullptr);
    EXPECT_TRUE(collider->IsSimulated());

    auto* body = parent->AddComponent<Body2D>();
    // The new owner is visible at once, without a step in between.
    EXPECT_EQ(collider->AttachedBody(), body);
    body->SetVelocity({0.0f, -6.0f});
    Step(30);  // the parent falls onto the zone, carrying the child
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+child"));

    body->SetEnabled(false);  // the child is on its own again: its contact ends and begins anew
    EXPECT_EQ(collider->AttachedBody(), nullptr);
    EXPECT_TRUE(collider->IsSimulated());
    Step(2);
    // The child has not left the zone, but changing its owner closes the old contact and opens a
    // new one, so listeners must expect an end and a begin without any movement.
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+child", "-child", "+child"));
    const glm::vec2 stopped = PositionOf(child);
    Step(10);
    EXPECT_EQ(PositionOf(child), stopped);  // no body, no motion

    body->SetEnabled(true);  // the velocity it had is kept
    EXPECT_EQ(collider->AttachedBody(), body);
    EXPECT_FLOAT_EQ(body->Velocity().y, -6.0f);
}

TEST_F(AttachmentTest, ReparentedColliderMovesToItsNewBody) {
    SceneObject* loose = SceneObject::Create("loose");
    auto* collider = loose->AddComponent<CircleCollider2D>();
    SceneObject* rider = MakeBall("rider", {5.0f, 0.0f}, 0.25f, {1.0f, 0.0f});
    Step(1);
    EXPECT_EQ(collider->AttachedBody(), nullptr);
    loose->GetTransform().SetParent(&rider->GetTransform(), true);
    // After a change of parent the owner is read once a step has run.
    Step(1);
    EXPECT_EQ(collider->AttachedBody(), rider->GetComponent<Body2D>());
    // Just the distance travelled is compared: at 1 unit per second, sixty steps carry the
    // collider 1 further along with the rider.
    const float before = PositionOf(loose).x;
    Step(60);
    EXPECT_NEAR(PositionOf(loose).x - before, 1.0f, 1e-3f);

    // Re-parenting an ancestor further up works the same way.
    SceneObject* holder = SceneObject::Create("holder");
    SceneObject* mid = SceneObject::Create("mid", &holder->GetTransform());
    SceneObject* deep = MakeChild("deep", mid, {0.0f, 0.0f}, 0.25f);
    Step(1);
    EXPECT_EQ(deep->GetComponent<Collider2D>()->AttachedBody(), nullptr);
    // Only the holder's parent changes. The collider sits two levels below it and must still find
    // the rider's body.
    holder->GetTransform().SetParent(&rider->GetTransform(), false);
    Step(1);
    EXPECT_EQ(deep->GetComponent<Collider2D>()->AttachedBody(), rider->GetComponent<Body2D>());
    // And taking it out again leaves it on its own.
    holder->GetTransform().SetParent(nullptr, true);
    Step(1);
    EXPECT_EQ(deep->GetComponent<Collider2D>()->AttachedBody(), nullptr);
}

TEST_F(AttachmentTest, ChildMovedOnItsBodyMovesItsShape) {
    SceneObject* zone = MakeZone("zone", {3.0f, 0.0f}, 0.5f);
    SceneObject* rider = MakeBall("rider", {0.0f, 0.0f}, 0.25f);
    SceneObject* arm = MakeChild("arm", rider, {0.0f, 0.0f}, 0.25f);
    Step(2);
    EXPECT_THAT(LogOf(zone).Texts(), IsEmpty());
    // The body stays where it is; a changed local position alone must move the arm's shape to the
    // zone's centre.
    arm->GetTransform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+arm"));
    rider->GetTransform().SetAngle(180.0f);  // swings the arm to x = -3
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+arm", "-arm"));
}

TEST_F(AttachmentTest, ColliderWithoutBodyFollowsItsTransform) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    SceneObject* shot = MakeZone("shot", {-5.0f, 0.0f}, 0.1f);  // a trigger without body, moved by hand
    std::vector<float> seenAt;
    LogOf(zone).onEnter = [&](Collider2D&) { seenAt.push_back(PositionOf(shot).x); };
    for (int frame = 0; frame < 40; ++frame) {
        // The shot advances 0.25 a frame and touches within 1.0 + 0.1 of the centre. At -1.25 it
        // is still outside and at -1.0 inside, so the begin comes at -1.0; at 1.25 it is out
        // again.
        shot->GetTransform().SetPosition({-5.0f + 0.25f * static_cast<float>(frame + 1), 0.0f, 0.0f});
        Step(1);
    }
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+shot", "-shot"));
    EXPECT_THAT(LogOf(shot).Texts(), ElementsAre("+zone", "-zone"));
    ASSERT_EQ(seenAt.size(), 1u);
    EXPECT_NEAR(seenAt[0], -1.0f, 1e-4f);  // seen at the first step after it was moved into reach
    EXPECT_EQ(PositionOf(zone), glm::vec2(0.0f));
}

TEST_F(AttachmentTest, SolidColliderWithoutBodyDoesNotBlockBodies) {
    SceneObject* wall = SceneObject::Create("wall");
    wall->AddComponent<BoxCollider2D>()->SetSize({1.0f, 10.0f});
    SceneObject* ball = MakeBall("ball", {-3.0f, 0.0f}, 0.25f, {6.0f, 0.0f});
    Step(60);
    // From -3 at 6 units per second the ball ends at 3, straight through the wall and without
    // losing speed. Neither collider is a trigger, so nothing is logged either.
    EXPECT_NEAR(PositionOf(ball).x, 3.0f, 1e-3f);
    EXPECT_THAT(LogOf(ball).Texts(), IsEmpty());
}

TEST_F(AttachmentTest, CollidersOnAnInactiveObjectWaitUntilActivated) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 1.0f);
    SceneObject* enemy = SceneObject::Create("enemy");
    // Deactivated before its components are added, so they register nothing: the count below is
    // the zone's collider alone. Activation then registers body and collider together, already
    // attached.
    enemy->SetActive(false);
    enemy->AddComponent<Body2D>();
    enemy->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    Step(3);
    EXPECT_THAT(LogOf(zone).Texts(), IsEmpty());
    EXPECT_EQ(PhysicsWorld2D::Instance().ColliderCount(), 1);
    enemy->SetActive(true);
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+enemy"));
    EXPECT_EQ(enemy->GetComponent<Collider2D>()->AttachedBody(), enemy->GetComponent<Body2D>());
}

TEST_F(AttachmentTest, DestroyingTheBodyObjectRemovesEverythingBelow) {
    SceneObject* rider = MakeBall("rider", {0.0f, 0.0f}, 0.25f);
    MakeChild("a", rider, {1.0f, 0.0f}, 0.25f);
    MakeChild("b", rider, {2.0f, 0.0f}, 0.25f);
    Step(1);
    EXPECT_EQ(PhysicsWorld2D::Instance().ColliderCount(), 3);
    Engine::Destroy(rider);
    // Destroy is deferred to the end of the frame, so the counts are read after a step. The
    // children go with the rider.
    Step(1);
    EXPECT_EQ(PhysicsWorld2D::Instance().ColliderCount(), 0);
    EXPECT_EQ(PhysicsWorld2D::Instance().BodyCount(), 0);
}

TEST_F(AttachmentTest, DestroyingOnlyTheBodyLeavesItsCollidersOnTheirOwn) {
    SceneObject* rider = MakeBall("rider", {0.0f, 0.0f}, 0.25f);
    SceneObject* arm = MakeChild("arm", rider, {1.0f, 0.0f}, 0.25f);
    // The component goes, not the object, so both circles survive.
    Engine::Destroy(rider->GetComponent<Body2D>());
    Step(1);
    EXPECT_EQ(arm->GetComponent<Collider2D>()->AttachedBody(), nullptr);
    EXPECT_EQ(PhysicsWorld2D::Instance().ColliderCount(), 2);
    // A collider without a body is counted with one of its own in the world, as the zone is in the
    // first test, so two loose colliders make two bodies.
    EXPECT_EQ(PhysicsWorld2D::Instance().BodyCount(), 2);
}

}  // namespace
