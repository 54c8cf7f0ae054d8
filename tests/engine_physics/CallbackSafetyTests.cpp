// Handlers that destroy, disable or deactivate things while notifications are being delivered.
#include "PhysicsTestSupport.h"

using namespace Engine;
using PhysicsTests::PhysicsTest;
using PhysicsTests::TriggerLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

class CallbackSafetyTest : public PhysicsTest {};

TEST_F(CallbackSafetyTest, HandlerDestroysTheObjectsThatEntered) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 2.0f);
    MakeBall("a", {0.5f, 0.0f}, 0.25f);
    MakeBall("b", {-0.5f, 0.0f}, 0.25f);
    LogOf(zone).onEnter = [](Collider2D& other) { Engine::Destroy(&other.GetSceneObject()); };
    Step(1);
    // Both entered in the same step; both are destroyed at the end of that frame, and the zone hears
    // each end while the object still exists.
    EXPECT_THAT(LogOf(zone).Texts(), UnorderedElementsAre("+a", "+b", "-a", "-b"));
    EXPECT_EQ(LogOf(zone).Texts()[0][0], '+');
    EXPECT_EQ(LogOf(zone).Texts()[1][0], '+');
    EXPECT_EQ(PhysicsWorld2D::Instance().ColliderCount(), 1);
    Step(3);
    EXPECT_EQ(LogOf(zone).Texts().size(), 4u);
}

TEST_F(CallbackSafetyTest, HandlerDestroysItsOwnObject) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 2.0f);
    SceneObject* a = MakeBall("a", {0.5f, 0.0f}, 0.25f);
    SceneObject* b = MakeBall("b", {-0.5f, 0.0f}, 0.25f);
    LogOf(zone).onEnter = [zone](Collider2D&) { Engine::Destroy(zone); };
    Step(1);
    // Once its destruction is asked for, the zone's listener hears nothing more.
    EXPECT_EQ(LogOf(a).Texts().size() + LogOf(b).Texts().size(), 4u);
    EXPECT_THAT(LogOf(a).Texts(), ElementsAre("+zone", "-zone"));
    EXPECT_THAT(LogOf(b).Texts(), ElementsAre("+zone", "-zone"));
    EXPECT_EQ(PhysicsWorld2D::Instance().ColliderCount(), 2);
}

TEST_F(CallbackSafetyTest, HandlerThatDisablesItsOwnColliderHearsOneContact) {
    // A pickup switching its collider off when first touched, by an object with two colliders that
    // touch it in the same step: the second contact's begin is dropped together with its end.
    SceneObject* pickup = MakeZone("pickup", {0.0f, 0.0f}, 1.0f);
    SceneObject* rider = MakeBall("rider", {0.25f, 0.0f}, 0.25f);
    rider->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    auto* trigger = pickup->GetComponent<CircleCollider2D>();
    int taken = 0;
    LogOf(pickup).onEnter = [&](Collider2D&) {
        ++taken;
        trigger->SetEnabled(false);
    };
    Step(3);
    EXPECT_EQ(taken, 1);
    ASSERT_THAT(LogOf(pickup).Texts(), ElementsAre("+rider", "-rider"));
    EXPECT_EQ(LogOf(pickup).entries[0].other, LogOf(pickup).entries[1].other);
    EXPECT_THAT(LogOf(rider).Texts(), ElementsAre("+pickup", "-pickup"));
}

TEST_F(CallbackSafetyTest, HandlerDeactivatesAnObjectWhoseBeginIsStillQueued) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 2.0f);
    SceneObject* a = MakeBall("a", {0.5f, 0.0f}, 0.25f);
    SceneObject* b = MakeBall("b", {-0.5f, 0.0f}, 0.25f);
    // Whichever enters first switches the other off before its begin is delivered.
    LogOf(zone).onEnter = [&](Collider2D& other) { (&other.GetSceneObject() == a ? b : a)->SetActive(false); };
    Step(2);
    ASSERT_EQ(LogOf(zone).Texts().size(), 1u);
    const bool aFirst = LogOf(zone).Texts()[0] == "+a";
    EXPECT_THAT(LogOf(aFirst ? b : a).Texts(), IsEmpty());
    EXPECT_THAT(LogOf(aFirst ? a : b).Texts(), ElementsAre("+zone"));
}

TEST_F(CallbackSafetyTest, HandlerCreatesAndEnablesColliders) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 2.0f);
    MakeBall("a", {0.5f, 0.0f}, 0.25f);
    int spawned = 0;
    LogOf(zone).onEnter = [&](Collider2D& other) {
        if (other.Name() != "a") return;
        ++spawned;
        MakeBall("spawned", {-0.5f, 0.0f}, 0.25f);  // meets the zone from the next step on
    };
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+a"));
    Step(1);
    EXPECT_THAT(LogOf(zone).Texts(), ElementsAre("+a", "+spawned"));
    EXPECT_EQ(spawned, 1);
}

TEST_F(CallbackSafetyTest, ExitHandlerDestroyingThePartnerDuringItsDestruction) {
    SceneObject* zone = MakeZone("zone", {0.0f, 0.0f}, 2.0f);
    SceneObject* a = MakeBall("a", {0.5f, 0.0f}, 0.25f);
    Step(1);
    // When the zone goes, the ball's exit handler asks for its own destruction too.
    LogOf(a).onExit = [a](Collider2D&) { Engine::Destroy(a); };
    Engine::Destroy(zone);
    Step(1);
    EXPECT_EQ(PhysicsWorld2D::Instance().ColliderCount(), 0);
    EXPECT_EQ(PhysicsWorld2D::Instance().BodyCount(), 0);
}

}  // namespace
