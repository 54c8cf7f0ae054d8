// Target detection: who enters the list, in which order, who is named nearest, and how entities
// leave; and the layer matrix that keeps detector areas from counting as entities.
#include "ActorsTestSupport.h"

#include <set>
#include <utility>

namespace ActorsTests {
namespace {

// Checks an entity detector through a small simulated world: each test places a detector and
// entities, steps the frames that deliver the contacts, then reads the list back. Entries are
// compared by name and in list order, so the order in which entities are made matters. Removal is
// checked through a lost contact, a death, a smaller radius and the end of the detector itself.
// The last two tests turn to the layer matrix, which is global physics state and decides which
// contacts can arise at all.
class DetectorTest : public ActorsTest {
protected:
    // Walks the detector's own indices without sorting, so a comparison with this result checks
    // the order of entry as well as the content.
    static std::vector<std::string> Listed(const Entities::EntityDetector& detector) {
        std::vector<std::string> names;
        for (int i = 0; i < detector.EntityCount(); ++i) names.push_back(detector.EntityAt(i)->Name());
        return names;
    }
    static std::string Closest(const Entities::EntityDetector& detector) {
        Entities::Entity* entity = nullptr;
        return detector.TryGetClosestEntity(entity) ? entity->Name() : "none";
    }
};

TEST_F(DetectorTest, OnATieTheEntityThatEnteredFirstIsNamed) {
    Entities::EntityDetector& detector = MakeDetector(EntityType::Enemy, 4.0f, nullptr, {0, 0});
    // Left and Right both end up 3 away from the detector. Stepping between the two creations
    // fixes which one enters first, and so which one must win the tie.
    MakeEntity("Left", EntityType::Enemy, {-3, 0});
    Step(2);
    MakeEntity("Right", EntityType::Enemy, {3, 0});
    Step(2);
    EXPECT_EQ(Listed(detector), (std::vector<std::string>{"Left", "Right"}));
    EXPECT_EQ(Closest(detector), "Left");
    // At distance 2 it beats the two at 3 although it entered last: order of entry decides between
    // equal distances only.
    MakeEntity("Near", EntityType::Enemy, {0, 2});
    Step(2);
    EXPECT_EQ(Closest(detector), "Near");
}

TEST_F(DetectorTest, OnlyWantedKindsAreListed) {
    const struct {
        const char* name;
        EntityType targets;
        // In order of entry, which here is Convoy, Cowboy, Enemy.
        std::vector<std::string> listed;
    } cases[] = {
        {"Cowboy's", EntityType::Enemy, {"Enemy"}},
        {"Enemy's", EntityType::Convoy | EntityType::Cowboy, {"Convoy", "Cowboy"}},
        {"Nothing", EntityType::None, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A Cowboy, so the second case, which looks for cowboys, would list "Owner" too if sharing
        // the body did not keep it out.
        TestEntity& owner = MakeEntity("Owner", EntityType::Cowboy, {0, 0});
        Entities::EntityDetector& detector = MakeDetector(c.targets, 5.0f, &owner.GetTransform());
        MakeEntity("Convoy", EntityType::Convoy, {1, 0});
        Step(2);
        MakeEntity("Cowboy", EntityType::Cowboy, {0, 1});
        Step(2);
        MakeEntity("Enemy", EntityType::Enemy, {-1, 0});
        Step(2);
        EXPECT_EQ(Listed(detector), c.listed);  // the owner itself never: it shares the detector's body
        // Clears the world between cases; otherwise the entities of the case before would still
        // stand within the next detector's radius of 5.
        Engine::World::Instance().Shutdown();
    }
}

TEST_F(DetectorTest, AnEntityWithTwoCollidersIsListedOnceAndLeavesThroughEither) {
    Entities::EntityDetector& detector = MakeDetector(EntityType::Enemy, 3.0f, nullptr, {0, 0});
    TestEntity& enemy = MakeEntity("Enemy", EntityType::Enemy, {2, 0}, 100, 0.5f);
    // The second collider sits on a child object and needs the Enemies layer itself, since this
    // detector meets enemies only through that layer. Both colliders then lead to the same entity.
    Engine::SceneObject* second = Engine::SceneObject::Create("Shield", &enemy.GetTransform());
    second->SetLayer(PhysicsLayers::Enemies);
    second->AddComponent<Engine::CircleCollider2D>()->SetRadius(0.4f);
    Step(2);
    EXPECT_EQ(Listed(detector), std::vector<std::string>{"Enemy"});
    // The enemy's first collider is still inside the radius, yet the entity must go: the first
    // contact to end removes it, not the last.
    second->SetActive(false);  // ends that collider's contact
    Step(2);
    EXPECT_EQ(detector.EntityCount(), 0);
}

TEST_F(DetectorTest, DeathRemovesAtOnceAndTheAlreadyDeadLeaveTheNextFrame) {
    Entities::EntityDetector& detector = MakeDetector(EntityType::Enemy, 3.0f, nullptr, {0, 0});
    TestEntity& first = MakeEntity("First", EntityType::Enemy, {1, 0}, 10);
    TestEntity& second = MakeEntity("Second", EntityType::Enemy, {-1, 0}, 10);
    Step(2);
    ASSERT_EQ(detector.EntityCount(), 2);
    // There is deliberately no step between this kill and the checks below. The removal comes from
    // the entity's Died event, not from a physics contact that ends.
    first.Health()->Change(-10, nullptr);
    EXPECT_EQ(Listed(detector), std::vector<std::string>{"Second"});
    EXPECT_EQ(Closest(detector), "Second");
    EXPECT_EQ(first.Died.Count(), 0u);  // unsubscribed

    // Made and killed outside the radius of 3, so the detector is not yet listening when it dies.
    // Moved in afterwards, it arrives as a contact with an entity that is already dead and will
    // raise no further death to remove it.
    TestEntity& ghost = MakeEntity("Ghost", EntityType::Enemy, {8, 8}, 10);
    ghost.Health()->Change(-10, nullptr);
    ghost.GetTransform().SetPosition({0, 1, 0});
    // The contact is delivered after the next physics step, before the frame's updates clean up.
    Step();
    EXPECT_EQ(Listed(detector), std::vector<std::string>{"Second"});
    static_cast<void>(second);
}

TEST_F(DetectorTest, ARadiusChangeTakesEffectThroughTheContactsItCauses) {
    Entities::EntityDetector& detector = MakeDetector(EntityType::Enemy, 1.0f, nullptr, {0, 0});
    MakeEntity("Far", EntityType::Enemy, {4, 0});
    Step(2);
    EXPECT_EQ(detector.EntityCount(), 0);
    // The entity stays at distance 4 throughout: radius 1 misses it, 5 reaches it and 2 loses it
    // again. The steps after each change are needed because the list follows the contacts, not the
    // radius.
    detector.SetRadius(5.0f);
    Step(2);
    EXPECT_EQ(detector.EntityCount(), 1);
    detector.SetRadius(2.0f);
    Step(2);
    EXPECT_EQ(detector.EntityCount(), 0);
}

TEST_F(DetectorTest, ADestroyedDetectorLeavesNoListenerOnTheEntities) {
    Entities::EntityDetector& detector = MakeDetector(EntityType::Enemy, 3.0f, nullptr, {0, 0});
    TestEntity& enemy = MakeEntity("Enemy", EntityType::Enemy, {1, 0});
    Step(2);
    // The single listener is the detector's, added when the enemy was listed.
    EXPECT_EQ(enemy.Died.Count(), 1u);
    Engine::Destroy(&detector.GetSceneObject());
    Step();
    EXPECT_EQ(enemy.Died.Count(), 0u);
    enemy.Health()->Change(-1000, nullptr);  // nothing left to call
    EXPECT_TRUE(enemy.IsDead());
}

/// Which layers meet, as the content's matrix sets them: detection areas, projectiles, pickups, hazards and
/// level triggers meet entity colliders only, and a detection area only the kinds it looks for (a rider's
/// areas never touch other riders).
TEST_F(DetectorTest, LayerMatrixLetsEachAreaMeetOnlyTheEntitiesItActsOn) {
    using L = PhysicsLayers;
    const int named[] = {L::Entities, L::Enemies, L::Detectors, L::EnemyDetectors, L::MixedDetectors,
                         L::Projectiles, L::Pickups, L::Hazards, L::LevelTriggers};
    // Holds each meeting pair once, in one order. A pair that is absent, such as Detectors with
    // Entities, is expected not to meet.
    const std::set<std::pair<int, int>> meeting = {
        {L::Entities, L::Entities},       {L::Entities, L::Enemies},       {L::Enemies, L::Enemies},
        {L::Detectors, L::Enemies},       {L::EnemyDetectors, L::Entities}, {L::MixedDetectors, L::Entities},
        {L::MixedDetectors, L::Enemies},  {L::Projectiles, L::Entities},   {L::Projectiles, L::Enemies},
        {L::Pickups, L::Entities},        {L::Pickups, L::Enemies},        {L::Hazards, L::Entities},
        {L::Hazards, L::Enemies},         {L::LevelTriggers, L::Entities}, {L::LevelTriggers, L::Enemies},
    };
    for (int a : named) {
        for (int b : named) {
            // Looks the pair up both ways round, so the loops also check that the matrix is
            // symmetric: Detectors with Enemies is stored, and Enemies with Detectors must give
            // the same answer.
            const bool expected = meeting.count({a, b}) > 0 || meeting.count({b, a}) > 0;
            EXPECT_EQ(Engine::Physics2D::GetLayerCollision(a, b), expected) << a << " and " << b;
        }
        // Objects left on the default layer must meet none of the named layers.
        EXPECT_FALSE(Engine::Physics2D::GetLayerCollision(a, L::Default)) << a;
    }
    // The layer follows from the kinds wanted: enemies alone, convoy or cowboy without enemies, or
    // a mix of both sides.
    const struct {
        EntityType targets;
        int layer;
    } detectors[] = {{EntityType::Enemy, L::Detectors},
                     {EntityType::Convoy, L::EnemyDetectors},
                     {EntityType::Convoy | EntityType::Cowboy, L::EnemyDetectors},
                     {EntityType::Convoy | EntityType::Enemy, L::MixedDetectors}};
    for (const auto& d : detectors) EXPECT_EQ(PhysicsLayers::DetectorLayer(d.targets), d.layer) << static_cast<int>(d.targets);
    EXPECT_EQ(PhysicsLayers::EntityLayer(EntityType::Enemy), L::Enemies);
    // Cowboy and Convoy share a layer, so the matrix alone cannot tell them apart for a detector
    // that wants just one of them.
    EXPECT_EQ(PhysicsLayers::EntityLayer(EntityType::Cowboy), L::Entities);
    EXPECT_EQ(PhysicsLayers::EntityLayer(EntityType::Convoy), L::Entities);
}

TEST_F(DetectorTest, BrokenLayerMatrixIsRefusedNamingTheFieldAndChangesNothing) {
    const struct {
        const char* name;
        const char* json;
        // A fragment searched for in the error text. The indices count from zero, so
        // layers[0].meets[1] is the second partner of the first layer.
        const char* message;
    } cases[] = {
        {"UnknownLayer", R"({"layers": [{"name": "Bogus", "meets": []}]})", "layers[0].name: unknown layer 'Bogus'"},
        {"UnknownPartner", R"({"layers": [{"name": "Entities", "meets": ["Entities", "Ghosts"]}]})", "layers[0].meets[1]: unknown layer 'Ghosts'"},
        {"Misspelt", R"({"layers": [{"name": "Entities", "meet": []}]})", "layers[0]"},
        {"NotAList", R"({"layers": {"name": "Entities"}})", "layers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            PhysicsLayers::ApplyMatrix(Engine::Json::parse(c.json), "Physics2D.json");
            ADD_FAILURE() << "accepted";
        } catch (const Engine::JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // One pair that meets and one that does not, checked after every refusal. In the
        // UnknownPartner case the first partner is valid, so a matrix applied while it is being
        // read could be left half changed.
        EXPECT_TRUE(Engine::Physics2D::GetLayerCollision(PhysicsLayers::Detectors, PhysicsLayers::Enemies));
        EXPECT_FALSE(Engine::Physics2D::GetLayerCollision(PhysicsLayers::Detectors, PhysicsLayers::Projectiles));
    }
}

}  // namespace
}  // namespace ActorsTests
