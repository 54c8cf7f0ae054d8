// The level controller (registry, enemy count, hazard state) and the level action triggers the
// convoy fires once.
#include "ConvoyTestSupport.h"

#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/Level/ActivateObjectsLevelAction.h"
#include "game/Gameplay/Level/LevelActionTrigger.h"

namespace ActorsTests {
namespace {

/// Counts its calls.
class CountingAction : public Level::LevelActionBase {
public:
    void Trigger() override { ++calls; }
    int calls = 0;
};

// Keeps each notified value in order, so a repeated notification of the same value shows up as a
// second entry. The delegates hold its address, so it must stay in place while the properties can
// still notify.
struct PropertyLog {
    void OnInt(int value) { ints.push_back(value); }
    void OnBool(bool value) { bools.push_back(value); }
    std::vector<int> ints;
    std::vector<bool> bools;
};

class LevelTest : public ConvoyTest {};

TEST_F(LevelTest, EnemyCountFollowsIncreasesAndDecreasesAndHazardNotifiesEveryTime) {
    Level::LevelController& level = MakeLevel();
    PropertyLog log;
    // Passing false means no call at binding time: the expected log begins with 1, not with the
    // initial 0.
    level.EnemyCount().Bind(Engine::Delegate<void(int)>(&log, &PropertyLog::OnInt), false);
    level.IsHazardActive().Bind(Engine::Delegate<void(bool)>(&log, &PropertyLog::OnBool), false);
    for (int i = 0; i < 3; ++i) level.IncreaseEnemyCount();
    level.DecreaseEnemyCount();
    level.DecreaseEnemyCount();
    EXPECT_EQ(level.EnemyCount().Value(), 1);
    EXPECT_EQ(log.ints, (std::vector<int>{1, 2, 3, 2, 1}));
    // Two more decreases take the count from 1 through 0 to -1; it is not clamped at zero.
    level.DecreaseEnemyCount();
    level.DecreaseEnemyCount();
    EXPECT_EQ(level.EnemyCount().Value(), -1);
    level.SetHazardState(true);
    // Setting the same state again still notifies, which is why the log holds true twice.
    level.SetHazardState(true);
    level.SetHazardState(false);
    EXPECT_EQ(log.bools, (std::vector<bool>{true, true, false}));
}

TEST_F(LevelTest, TheFirstControllerStaysRegisteredAndLeavesWithItsScene) {
    Level::LevelController& first = MakeLevel();
    Level::LevelController& second = MakeLevel();
    EXPECT_EQ(ServiceLocator::Get<Level::LevelController>(), &first);
    // Removing the second controller must leave the registration alone, as it belongs to the
    // first.
    Engine::Destroy(&second.GetSceneObject());
    Step();
    EXPECT_EQ(ServiceLocator::Get<Level::LevelController>(), &first);  // the second never held it
    Engine::Destroy(&first.GetSceneObject());
    // A step lets the destruction take effect before the registration is read.
    Step();
    EXPECT_EQ(ServiceLocator::Get<Level::LevelController>(), nullptr);
}

TEST_F(LevelTest, ActorsRegisterThemselvesWhenCreated) {
    UseConvoySettings(3, 5, 3);
    Level::LevelController& level = MakeLevel();
    Convoy::ConvoyEntity& convoy = MakeConvoy({{}});
    auto* cowboy = Engine::SceneObject::Create("Cowboy")->AddComponent<Entities::Cowboy::CowboyEntity>();
    EXPECT_EQ(level.ConvoyEntity(), &convoy);
    EXPECT_EQ(level.CowboyEntity(), cowboy);
}

// Places a trigger with two actions on one object: a counting one and one that activates a waiting
// enemy.
class TriggerTest : public ConvoyTest {
protected:
    void SetUp() override {
        ConvoyTest::SetUp();
        UseConvoySettings(0, 5, 3);
        MakeLevel();
        // Delays creation handlers until the list of objects and the collider are filled in. The
        // activating action switches its listed objects off at the start, so it needs the list by
        // then.
        Engine::World::Batch batch;
        Engine::SceneObject* object = Engine::SceneObject::Create("Trigger");
        object->SetLayer(PhysicsLayers::LevelTriggers);
        object->GetTransform().SetPosition({0, 10, 0});
        auto* box = object->AddComponent<Engine::BoxCollider2D>();
        // Centred on (0, 10), the box spans x from -4 to 4 and y from 9.5 to 10.5.
        box->SetSize({8, 1});
        box->SetIsTrigger(true);
        waiting = Engine::SceneObject::Create("WaitingEnemy");
        action = object->AddComponent<CountingAction>();
        auto* activate = object->AddComponent<Level::ActivateObjectsLevelAction>();
        activate->objectsToActivate.emplace_back(waiting);
        trigger = object->AddComponent<Level::LevelActionTrigger>();
        trigger->triggerCollider2D = box;
    }
    CountingAction* action = nullptr;
    Level::LevelActionTrigger* trigger = nullptr;
    Engine::SceneObject* waiting = nullptr;
};

TEST_F(TriggerTest, ListedObjectsAreInactiveFromTheStart) {
    EXPECT_FALSE(waiting->ActiveSelf());
    // The trigger finds its actions itself: both components on its object count, without being
    // assigned.
    EXPECT_EQ(trigger->LevelActions().size(), 2u);
}

TEST_F(TriggerTest, OthersPassThroughAndAWagonOfTheConvoyFiresItOnce) {
    // A cowboy and an enemy ride through: nothing happens.
    TestEntity& cowboy = MakeEntity("Cowboy", EntityType::Cowboy, {0, 10});
    MakeEntity("Enemy", EntityType::Enemy, {1, 10});
    // Both entities stand inside the box from the start, so a few steps are enough for their
    // contacts to be reported.
    Step(3);
    EXPECT_EQ(action->calls, 0);
    EXPECT_FALSE(waiting->ActiveSelf());
    Engine::Destroy(&cowboy.GetSceneObject());

    // The convoy rolls through it: its lead wagon (a child of the convoy) fires it once.
    Convoy::ConvoyEntity& convoy = MakeConvoy({{}, {}}, 1.0f, 100.0f, {0, 6});
    StepSeconds(3.0f);
    // Makes sure the convoy really moved up from y 6; otherwise a missing call could just mean
    // that it never arrived.
    ASSERT_GT(convoy.GetTransform().Position().y, 8.5f);
    EXPECT_EQ(action->calls, 1);
    EXPECT_TRUE(waiting->ActiveSelf());
    // Firing switches off both the trigger and its collider.
    EXPECT_FALSE(trigger->IsEnabled());
    EXPECT_FALSE(trigger->triggerCollider2D->IsEnabled());
    // Spent: neither the second wagon's contact nor a direct call fires again.
    StepSeconds(2.0f);
    // Calls it directly, without a contact, to show that the spent state is checked in the trigger
    // itself and not just through the disabled collider.
    trigger->Trigger();
    EXPECT_EQ(action->calls, 1);
}

TEST_F(TriggerTest, ATriggerWithoutActionsOnlyDisablesItself) {
    Engine::SceneObject* object = Engine::SceneObject::Create("EmptyTrigger");
    auto* empty = object->AddComponent<Level::LevelActionTrigger>();
    // The collider joins after the trigger component here, which works because it is assigned
    // before Trigger runs.
    auto* box = object->AddComponent<Engine::BoxCollider2D>();
    empty->triggerCollider2D = box;
    empty->Trigger();
    EXPECT_TRUE(empty->LevelActions().empty());
    // An empty list does not cut the call short: the trigger is used up just as if it had fired
    // something.
    EXPECT_FALSE(empty->IsEnabled());
    EXPECT_FALSE(box->IsEnabled());
}

}  // namespace
}  // namespace ActorsTests
