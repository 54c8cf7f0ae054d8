// Enemies: riding beside the convoy, the start and stop ranges, shot timing and direction, death
// (rewards, count, stillness), an unkillable record, and the visuals' facing on a shot.
#include "ConvoyTestSupport.h"

#include <algorithm>
#include <cstdlib>

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "game/Gameplay/Entities/Enemies/EnemyEntity.h"
#include "game/Gameplay/Entities/Enemies/EnemyEntityVisuals.h"
#include "game/Gameplay/Entities/Enemies/EnemyTombstoneFixer.h"
#include "game/Gameplay/Projectiles/Projectile.h"
#include "game/Gameplay/Templates/ActorTemplates.h"
#include "packages/object-manager/Runtime/ObjectPool/ObjectPool.h"

namespace ActorsTests {
namespace {

using Orbelle::Dustwain::Gameplay::Entities::Enemies::EnemyEntity;
using Orbelle::Dustwain::Gameplay::Entities::Enemies::EnemyEntityVisuals;
using Orbelle::Dustwain::Gameplay::Entities::Enemies::EnemyStates;
using Orbelle::Dustwain::Gameplay::Projectiles::Projectile;

/// Counts projectiles in flight.
int Projectiles() {
    int count = 0;
    Engine::Scene& scene = Engine::World::Instance().ActiveScene();
    for (int i = 0; i < scene.RootCount(); ++i)
        if (scene.GetRoot(i).GetComponent<Projectile>() && !scene.GetRoot(i).IsDestroyPending()) ++count;
    return count;
}

class EnemyTest : public ConvoyTest {
protected:
    /// Settings whose "Bandit" record has these numbers; the convoy stands still for a long time.
    void UseBandit(std::int32_t health, float speed, float attackSpeed, float startRange, float stopRange, std::int32_t xp = 4,
                   std::int64_t coins = 5) {
        Engine::Json document = ShippedSettings();
        document["convoySettingsData"]["timeToMove"] = 1000.0f;
        for (auto& record : document["enemySettings"]["enemySettingsDataCollection"]) {
            if (record["id"] != "Bandit") continue;
            record["health"] = health;
            record["speed"] = speed;
            record["attackSpeed"] = attackSpeed;
            record["startAttackRange"] = startRange;
            record["stopAttackRange"] = stopRange;
            record["xp"] = xp;
            record["coinsReward"] = coins;
        }
        RegisterSettings(document);
        Orbelle::Dustwain::Gameplay::Templates::RegisterActorTemplates();
        level = &MakeLevel();
        convoy = &MakeConvoy({{Convoy::WagonType::Dustwain, 3}});
    }
    EnemyEntity& Spawn(glm::vec2 at) {
        Engine::SceneObject& object = Engine::Instantiate(*Engine::ObjectTemplates::Find("Bandit"));
        object.GetTransform().SetPosition(glm::vec3(at, 0.0f));
        return *object.GetComponent<EnemyEntity>();
    }
    Level::LevelController* level = nullptr;
    Convoy::ConvoyEntity* convoy = nullptr;
};

TEST_F(EnemyTest, RidesBesideTheLeadWagonAndStopsToShootWithinTheStartRange) {
    UseBandit(30, 4.0f, 1.0f, 3.0f, 5.0f);
    EnemyEntity& enemy = Spawn({-12, 0});
    Step(2);
    EXPECT_EQ(enemy.CurrentState(), EnemyStates::Moving);
    EXPECT_NEAR(glm::length(enemy.EntityMovement()->Velocity()), 4.0f, 1e-3f);
    EXPECT_GT(enemy.EntityMovement()->Velocity().x, 0.0f);  // towards the left side of the wagon
    EXPECT_EQ(Projectiles(), 0);
    StepSeconds(3.0f);
    EXPECT_EQ(enemy.CurrentState(), EnemyStates::Shooting);
    EXPECT_EQ(enemy.EntityMovement()->Velocity(), glm::vec2(0.0f));
    // It stopped once the wagon's collider (half-width 0.75) came within the start range of 3, short of
    // its target point 2 beside the wagon.
    const float x = enemy.GetTransform().Position().x;
    EXPECT_LT(x, -0.75f - 2.0f);
    EXPECT_GT(x, -0.75f - 3.0f - 0.2f);
    EXPECT_GE(Projectiles(), 1);
}

TEST_F(EnemyTest, AConvoyAlreadyInRangeIsShotAtOnceAndShotsFollowTheRateInWholeFrames) {
    UseBandit(30, 4.0f, 2.0f, 4.0f, 6.0f);
    EnemyEntity& enemy = Spawn({-2.5f, 0});
    std::vector<std::int64_t> shotFrames;
    struct Log {
        void On(bool right) {
            frames->push_back(Engine::Time::FrameCount());
            rights.push_back(right);
        }
        std::vector<std::int64_t>* frames;
        std::vector<bool> rights;
    } log{&shotFrames, {}};
    enemy.Shot.Add(Engine::MakeDelegate(&log, &Log::On));
    StepSeconds(1.6f);
    ASSERT_GE(shotFrames.size(), 3u);
    for (std::size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], 30) << i;  // 0.5 s at 60 frames
    for (bool right : log.rights) EXPECT_TRUE(right);  // the convoy is to its right
    EXPECT_LE(shotFrames.front(), 3);  // as soon as the contact was reported
}

TEST_F(EnemyTest, KeepsShootingWhileTheConvoyIsWithinTheStopRangeAndRidesOnAfter) {
    UseBandit(30, 4.0f, 2.0f, 3.0f, 6.0f);
    EnemyEntity& enemy = Spawn({-3.0f, 0});
    StepSeconds(0.2f);
    ASSERT_EQ(enemy.CurrentState(), EnemyStates::Shooting);
    // Out of the start range but inside the stop range: still shooting.
    enemy.GetTransform().SetPosition({-5.0f, 0, 0});
    StepSeconds(1.0f);
    EXPECT_EQ(enemy.CurrentState(), EnemyStates::Shooting);
    // Out of both: rides on at the first due shot.
    enemy.GetTransform().SetPosition({-12.0f, 0, 0});
    StepSeconds(0.6f);
    EXPECT_EQ(enemy.CurrentState(), EnemyStates::Moving);
    EXPECT_GT(glm::length(enemy.EntityMovement()->Velocity()), 0.0f);
}

TEST_F(EnemyTest, TheMuzzleEffectAppearsWhereTheShotStarts) {
    UseBandit(30, 4.0f, 1.0f, 4.0f, 6.0f);
    Spawn({-2.5f, 1.0f});
    const Engine::ObjectTemplate* shotVfx = Engine::ObjectTemplates::Find("ShotVfx");
    for (int i = 0; i < 6 && Kitwork::ObjectManager::ObjectPool::InUseCount(shotVfx->GetInstanceID()) == 0; ++i) Step();
    // The effect handed out is a root of the active scene, placed at the enemy.
    Engine::Scene& scene = Engine::World::Instance().ActiveScene();
    int found = 0;
    for (int i = 0; i < scene.RootCount(); ++i) {
        Engine::SceneObject& root = scene.GetRoot(i);
        if (root.Name() != "ShotVfx") continue;
        ++found;
        EXPECT_NEAR(root.GetTransform().Position().x, -2.5f, 1e-4f);
        EXPECT_NEAR(root.GetTransform().Position().y, 1.0f, 1e-4f);
    }
    EXPECT_EQ(found, 1);
}

// A rider's shots come from the object pool and go back to it: a handful of projectiles serve every
// shot of a long fight.
TEST_F(EnemyTest, ShotsTakeProjectilesFromThePoolAndHandThemBack) {
    UseBandit(30, 4.0f, 4.0f, 4.0f, 6.0f);  // four shots a second, each flying 1.2 s
    EnemyEntity& enemy = Spawn({-2.5f, 0});
    int shots = 0;
    struct Counter {
        int* shots;
        void On(bool) { ++*shots; }
    } counter{&shots};
    enemy.Shot.Add(Engine::MakeDelegate(&counter, &Counter::On));
    StepSeconds(5.0f);
    const std::int64_t id = Engine::ObjectTemplates::Find("EnemyProjectile")->GetInstanceID();
    const std::size_t made = Kitwork::ObjectManager::ObjectPool::InUseCount(id) + Kitwork::ObjectManager::ObjectPool::IdleCount(id);
    ASSERT_GE(shots, 18);
    EXPECT_GE(made, 4u);
    EXPECT_LE(made, 7u) << "about as many as fly at once, not one per shot";
    EXPECT_EQ(static_cast<std::size_t>(Projectiles()), Kitwork::ObjectManager::ObjectPool::InUseCount(id));
}

TEST_F(EnemyTest, AVerticalShotIsNotToTheRight) {
    UseBandit(30, 4.0f, 1.0f, 4.0f, 6.0f);
    EnemyEntity& enemy = Spawn({0, -3.0f});
    struct Log {
        void On(bool right) { rights.push_back(right); }
        std::vector<bool> rights;
    } log;
    enemy.Shot.Add(Engine::MakeDelegate(&log, &Log::On));
    StepSeconds(0.1f);
    ASSERT_FALSE(log.rights.empty());
    EXPECT_FALSE(log.rights.front());
}

TEST_F(EnemyTest, DeathStopsItPaysOnceAndLeavesTheCount) {
    UseBandit(30, 4.0f, 2.0f, 4.0f, 6.0f, 7, 11);
    BusJournal journal;
    EnemyEntity& enemy = Spawn({-2.5f, 0});
    EXPECT_EQ(level->EnemyCount().Value(), 0);  // counted from its first frame
    Step();
    EXPECT_EQ(level->EnemyCount().Value(), 1);
    StepSeconds(0.2f);
    ASSERT_EQ(enemy.CurrentState(), EnemyStates::Shooting);
    const int inFlight = Projectiles();
    journal.Take();
    enemy.Health()->Change(-30, nullptr);
    EXPECT_TRUE(enemy.IsDead());
    EXPECT_FALSE(enemy.IsEnabled());
    EXPECT_EQ(level->EnemyCount().Value(), 0);
    EXPECT_EQ(ServiceLocator::Get<Orbelle::Dustwain::Services::Experience::ExperienceService>()->CurrentXp(), 7);
    // The death (and its pay) comes with the health's report, before the damage number.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Coins 11", "Number -30"}));
    std::vector<Engine::Collider2D*> colliders;
    enemy.GetSceneObject().GetComponentsInChildren<Engine::Collider2D>(colliders, true);
    for (auto* collider : colliders) EXPECT_FALSE(collider->IsEnabled()) << collider->Name();
    StepSeconds(2.0f);
    EXPECT_LE(Projectiles(), inFlight);  // no new shots; the one in flight may still land
    EXPECT_EQ(enemy.EntityMovement()->Velocity(), glm::vec2(0.0f));
    journal.Take();
    enemy.Health()->Change(-30, nullptr);
    EXPECT_EQ(level->EnemyCount().Value(), 0);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"Number -30"});  // no second reward
    EXPECT_TRUE(enemy.GetSceneObject().ActiveSelf());  // the grave stays
}

TEST_F(EnemyTest, ARecordWithoutHealthIsRefusedAndAnInactiveEnemyNeverCounts) {
    EXPECT_THROW(UseBandit(0, 4.0f, 1.0f, 3.0f, 5.0f), Engine::JsonError);
    UseBandit(30, 4.0f, 1.0f, 3.0f, 5.0f);
    Spawn({-8, 0});
    Step();
    EXPECT_EQ(level->EnemyCount().Value(), 1);

    {
        Engine::World::Batch batch;  // switched off before any handler runs, as a waiting enemy is
        Engine::Instantiate(*Engine::ObjectTemplates::Find("Bandit")).SetActive(false);
    }
    Step(3);
    EXPECT_EQ(level->EnemyCount().Value(), 1);
}

TEST_F(EnemyTest, AnUnknownIdIsReportedAndTheEnemyStaysHarmless) {
    UseBandit(30, 4.0f, 1.0f, 3.0f, 5.0f);
    Engine::ObjectTemplate& stray = Engine::ObjectTemplates::Register("Stray", [](Engine::SceneObject& root) {
        Engine::ObjectTemplates::Find("Bandit")->Build(root);
        root.GetComponent<EnemyEntity>()->id = "Nobody";
    });
    EnemyEntity& enemy = *Engine::Instantiate(stray).GetComponent<EnemyEntity>();
    enemy.GetTransform().SetPosition({-2, 0, 0});
    StepSeconds(1.0f);
    EXPECT_EQ(enemy.EnemySettingsData(), nullptr);
    EXPECT_EQ(Projectiles(), 0);
    EXPECT_EQ(enemy.EntityMovement()->Velocity(), glm::vec2(0.0f));
}

TEST_F(EnemyTest, VisualsFaceTheShotAndPlayShoot) {
    UseBandit(30, 4.0f, 1.0f, 4.0f, 6.0f);
    EnemyEntity& enemy = Spawn({2.5f, 0});  // right of the convoy: shoots to the left
    auto* visuals = enemy.GetComponentInChildren<EnemyEntityVisuals>();
    ASSERT_NE(visuals, nullptr);
    visuals->LookRight();
    StepSeconds(0.1f);
    EXPECT_FALSE(visuals->IsLookingRight());
    EXPECT_TRUE(visuals->animator->GetCurrentAnimatorStateInfo().IsName("Shoot"));
}

TEST_F(EnemyTest, TheGraveSinksUnderTheLivingWhenTheDeathAnimationSaysSo) {
    UseBandit(30, 4.0f, 1.0f, 3.0f, 5.0f);
    EnemyEntity& enemy = Spawn({-8, 0});
    auto* group = enemy.GetComponentInChildren<Engine::SortingGroup>();
    ASSERT_NE(group, nullptr);
    Step();
    enemy.Health()->Change(-30, nullptr);
    EXPECT_EQ(group->SortingOrder(), 0);
    StepSeconds(0.6f);
    EXPECT_EQ(group->SortingOrder(), -2);
}

/// What a drawn frame shows of the actors against a flat background.
struct DrawnArt {
    int pixels = 0;        ///< pixels that differ from the background
    int width = 0;         ///< width of the box around them, pixels
    int height = 0;        ///< its height
    int vivid = 0;         ///< pixels of a strong colour (channels more than 90 apart), such as a bandit's coat
};

class EnemyScreenshotTest : public EnemyTest {
protected:
    static constexpr Engine::Color Sand = Engine::Color(0.85f, 0.72f, 0.48f, 1.0f);
    void TearDown() override {
        EnemyTest::TearDown();
        Engine::Graphics::Close();
    }
    /// A 200 x 200 device and a camera 4 units high over `at`: 50 pixels per unit.
    static void Watch(glm::vec2 at) {
        std::string error;
        ASSERT_TRUE(Engine::Graphics::OpenHeadless(200, 200, error)) << error;
        Engine::SceneObject* object = Engine::SceneObject::Create("Camera");
        object->GetTransform().SetPosition({at.x, at.y, -10});
        auto* camera = object->AddComponent<Engine::Camera>();
        camera->SetOrthographicSize(2.0f);
        camera->SetBackgroundColor(Sand);
    }
    /// Draws the next frame and measures what differs from the background.
    static DrawnArt Draw(const char* file) {
        Engine::Graphics::RequestCapture();
        Step();
        Engine::FramePixels frame;
        EXPECT_TRUE(Engine::Graphics::TakeCapture(frame));
        if (const char* folder = std::getenv("DUSTWAIN_TEST_SHOTS")) {  // to look at them
            std::string error;
            Engine::Graphics::WritePng(std::string(folder) + "/" + file, frame, error);
        }
        const int background[3] = {static_cast<int>(Sand.r * 255.0f + 0.5f), static_cast<int>(Sand.g * 255.0f + 0.5f),
                                   static_cast<int>(Sand.b * 255.0f + 0.5f)};
        DrawnArt art;
        int minX = frame.width, maxX = -1, minY = frame.height, maxY = -1;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const std::uint8_t* p = frame.At(x, y);
                const int difference = std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) + std::abs(p[2] - background[2]);
                if (difference <= 6) continue;
                ++art.pixels;
                if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 90) ++art.vivid;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        if (art.pixels > 0) art.width = maxX - minX + 1, art.height = maxY - minY + 1;
        return art;
    }
};

// A rider killed reads dead at a glance within half a second (on his side, his colours drained, not
// upright and bright with his rifle), and then leaves the road: nothing of him is drawn.
TEST_F(EnemyScreenshotTest, ADeadRiderReadsDeadWithinHalfASecondAndThenLeavesTheRoad) {
    UseBandit(30, 0.0f, 1.0f, 0.5f, 0.6f);  // a rider that stays where he is and never shoots
    const glm::vec2 at(-9, 0);
    EnemyEntity& enemy = Spawn(at);
    Watch(at);
    StepSeconds(1.0f);  // his arrival's puff of dust is over
    const DrawnArt alive = Draw("rider-alive.png");
    ASSERT_GT(alive.pixels, 500);
    EXPECT_GT(alive.height, alive.width) << "upright, seen from above: longer than wide";
    ASSERT_GT(alive.vivid, 100) << "in the colours of his gang";

    enemy.Health()->Change(-30, nullptr);
    ASSERT_TRUE(enemy.IsDead());
    StepSeconds(0.5f - 1.0f / 60.0f);
    const DrawnArt dying = Draw("rider-dead-0.5s.png");
    EXPECT_GT(dying.pixels, alive.pixels / 2) << "still there to be seen";
    EXPECT_GT(dying.width, dying.height * 5 / 4) << "turned over onto his side";
    EXPECT_LT(dying.vivid * 10, alive.vivid) << "his colours drained, darkened and see-through";

    StepSeconds(1.5f);
    const DrawnArt gone = Draw("rider-dead-2s.png");
    EXPECT_EQ(gone.pixels, 0) << "gone from the road";
    EXPECT_TRUE(enemy.GetSceneObject().ActiveSelf()) << "the rider's object stays in the level";
}

}  // namespace
}  // namespace ActorsTests
