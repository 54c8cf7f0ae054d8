// The train hazard: its crossing points for right- and left-facing layouts, the hazard flag and the
// shakes, instant and constant damage, double contacts, and pauses.
#include "ActorsTestSupport.h"

#include "game/Gameplay/Hazards/Train.h"

namespace ActorsTests {
namespace {

using Orbelle::Dustwain::Gameplay::Hazards::Train;

// These tests run a train across a level and check when the hazard flag and the camera shake start
// and stop, where the train switches itself off, and whom it hurts. One log receives the level's
// flag changes and both shake events as text lines, so a single comparison covers which signals
// came and in what order. The fixture connects the log in SetUp and takes it off the event bus in
// TearDown, and MakeTrain builds a train with its box, body and damage masks. Time moves only when
// a test steps it.
struct HazardLog {
    void OnHazard(bool on) { lines.push_back(on ? "hazard on" : "hazard off"); }
    void OnShake(const Orbelle::Dustwain::Gameplay::Camera::CameraShakeEvent&) { lines.push_back("shake"); }
    void OnStop(const Orbelle::Dustwain::Gameplay::Camera::StopCameraShakeEvent&) { lines.push_back("stop shake"); }
    std::vector<std::string> lines;
};

class TrainTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        level = &MakeLevel();
        // The false argument means the log is not told the flag's present value on binding;
        // otherwise the line for it would come before the first "hazard on".
        level->IsHazardActive().Bind(Engine::Delegate<void(bool)>(&log, &HazardLog::OnHazard), false);
        auto& bus = Relaywork::EventManager::Instance();
        bus.AddListener<Orbelle::Dustwain::Gameplay::Camera::CameraShakeEvent>(Engine::MakeDelegate(&log, &HazardLog::OnShake));
        bus.AddListener<Orbelle::Dustwain::Gameplay::Camera::StopCameraShakeEvent>(Engine::MakeDelegate(&log, &HazardLog::OnStop));
    }
    // The bus is a shared instance that outlives the fixture, while the log is a member of it, so
    // a listener left behind would point at a destroyed object. Removal works with freshly made
    // delegates because they name the same object and method.
    void TearDown() override {
        auto& bus = Relaywork::EventManager::Instance();
        bus.RemoveListener<Orbelle::Dustwain::Gameplay::Camera::CameraShakeEvent>(Engine::MakeDelegate(&log, &HazardLog::OnShake));
        bus.RemoveListener<Orbelle::Dustwain::Gameplay::Camera::StopCameraShakeEvent>(Engine::MakeDelegate(&log, &HazardLog::OnStop));
        ActorsTest::TearDown();
    }
    /// A train at `x` (mirrored when `facingLeft`) with a box of length 4 whose offset is `offsetX`.
    Train& MakeTrain(float x, float speed, float hide, float deactivate, bool facingLeft = false, float offsetX = 0.0f,
                     EntityType instant = EntityType::Enemy, EntityType constant = EntityType::Convoy) {
        Engine::World::Batch batch;  // placed before it is created, as a train in the level is
        Engine::SceneObject* object = Engine::SceneObject::Create("Train");
        object->SetLayer(PhysicsLayers::Hazards);
        object->GetTransform().SetPosition({x, 0, 0});
        // The negative x scale also mirrors the box, so its offset points the other way in the
        // world.
        if (facingLeft) object->GetTransform().SetLocalScale({-1, 1, 1});
        auto* body = object->AddComponent<Engine::Body2D>();
        body->SetBodyType(Engine::BodyType2D::Kinematic);
        auto* box = object->AddComponent<Engine::BoxCollider2D>();
        box->SetSize({4, 1});
        box->SetOffset({offsetX, 0});
        // As a trigger the box reports contacts without pushing anybody.
        box->SetIsTrigger(true);
        auto* train = object->AddComponent<Train>();
        train->trainBoxCollider2D = box;
        train->trainRigidbody2D = body;
        train->speed = speed;
        train->distanceToHideWarning = hide;
        train->distanceToDeactivate = deactivate;
        train->instantDamageEntityType = instant;
        train->constantDamageEntityType = constant;
        // The two amounts are far apart, so the health lost shows which kind of damage was dealt.
        train->instantDamage = 999;
        train->constantDamage = 3;
        train->constantDamageRate = 0.5f;
        return *train;
    }
    Level::LevelController* level = nullptr;
    HazardLog log;
};

TEST_F(TrainTest, CrossingPointsForRightAndLeftFacingLayouts) {
    const struct {
        const char* name;
        float start, speed, hide, deactivate;
        bool left;
        float offset;
        float hideX, deactivateX;
    } cases[] = {
        {"Right", -10, 20, 6, 12, false, -1.5f, -4, 2},
        {"Left", 10, -20, -6, -12, true, -1.5f, 2.5f, -3.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        Train& train = MakeTrain(c.start, c.speed, c.hide, c.deactivate, c.left, c.offset);
        EXPECT_FLOAT_EQ(train.HideWarningX(), c.hideX);
        EXPECT_FLOAT_EQ(train.DeactivateX(), c.deactivateX);
        EXPECT_EQ(train.IsFacingRight(), !c.left);
        Step();
        EXPECT_EQ(log.lines, (std::vector<std::string>{"hazard on", "shake"}));
        std::int64_t hiddenAt = 0, offAt = 0;
        // At 20 units a second the way to the switch-off takes well under a second; the limit of
        // 120 frames only ends the loop if the train never stops.
        for (int i = 0; i < 120 && train.GetSceneObject().ActiveSelf(); ++i) {
            Step();
            const float x = train.GetTransform().Position().x;
            // The first two lines came with the start, so a third one marks the frame in which the
            // hazard ended. Zero in hiddenAt means that has not been seen yet.
            if (!hiddenAt && log.lines.size() > 2) {
                hiddenAt = Engine::Time::FrameCount();
                EXPECT_TRUE(c.left ? x <= c.hideX : x >= c.hideX) << x;
                // One frame covers 20 / 60, about 0.333 units. Facing right, x must therefore lie
                // between -4 and about -3.667; the 1e-4 allows for rounding.
                EXPECT_TRUE(c.left ? x > c.hideX - 20.0f / 60.0f - 1e-4f : x < c.hideX + 20.0f / 60.0f + 1e-4f) << x;  // the first frame past it
            }
        }
        offAt = Engine::Time::FrameCount();
        EXPECT_EQ(log.lines, (std::vector<std::string>{"hazard on", "shake", "hazard off", "stop shake"}));
        EXPECT_FALSE(train.GetSceneObject().ActiveSelf());
        // The warning has to end in an earlier frame than the one in which the train switches off.
        EXPECT_GT(offAt, hiddenAt);
        const float stoppedAt = train.GetTransform().Position().x;
        Step(10);
        EXPECT_FLOAT_EQ(train.GetTransform().Position().x, stoppedAt);  // it stays where it switched off
    }
}

TEST_F(TrainTest, ASwitchOffBeforeTheHazardEndLeavesTheHazardOnAndAPointBehindIsNeverCrossed) {
    // The switch-off at 4 units comes after 0.2 s, while the hazard end at 10 units would need 0.5
    // s and is never reached.
    Train& early = MakeTrain(0, 20, 10, 4);
    StepSeconds(1.0f);
    EXPECT_FALSE(early.GetSceneObject().ActiveSelf());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"hazard on", "shake"}));
    EXPECT_TRUE(level->IsHazardActive().Value());

    log.lines.clear();
    // Both points lie at x = -5, behind a train that starts at 0 and moves right. Being beyond a
    // point from the start must not count as crossing it.
    Train& behind = MakeTrain(0, 20, -5, -5);
    StepSeconds(1.0f);
    EXPECT_TRUE(behind.GetSceneObject().ActiveSelf());
    // The flag was still true from the first train, yet "hazard on" is logged again, so setting it
    // notifies listeners even when the value stays the same.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"hazard on", "shake"}));
}

TEST_F(TrainTest, InstantDamageOncePerContactConstantDamagePerTickAndOnlyInstantForBothMasks) {
    // With speed 0 the train stands still and its points at 100 are out of reach, so only contacts
    // matter. The cowboy is in both masks.
    Train& train = MakeTrain(0, 0, 100, 100, false, 0, EntityType::Enemy | EntityType::Cowboy, EntityType::Convoy | EntityType::Cowboy);
    // The box is 4 long and centred on 0, so it spans -2 to 2 and all three entities touch it from
    // the start.
    TestEntity& enemy = MakeEntity("Enemy", EntityType::Enemy, {0, 0}, 2000, 0.5f, false);
    TestEntity& both = MakeEntity("Both", EntityType::Cowboy, {1, 0}, 2000, 0.5f, false);
    TestEntity& convoy = MakeEntity("Convoy", EntityType::Convoy, {-1, 0}, 100, 0.5f, false);
    // A second collider of the convoy on the crossing: two contacts, two entries.
    Engine::SceneObject* wagon = Engine::SceneObject::Create("Wagon", &convoy.GetTransform());
    wagon->SetLayer(PhysicsLayers::Entities);
    wagon->AddComponent<Engine::CircleCollider2D>()->SetRadius(0.3f);
    StepSeconds(0.1f);
    // Several frames pass in 0.1 s, but the contact costs 999 only once.
    EXPECT_EQ(enemy.Health()->CurrentHealth(), 2000 - 999);
    EXPECT_EQ(both.Health()->CurrentHealth(), 2000 - 999);
    // Both entries belong to the convoy. The cowboy is not listed although the constant mask
    // includes it, because instant damage takes precedence.
    EXPECT_EQ(train.OverlappingCount(), 2u);
    StepSeconds(0.45f);  // the first tick, 0.5 s after the list filled
    // Two entries at 3 damage each make 6 for one tick.
    EXPECT_EQ(convoy.Health()->CurrentHealth(), 100 - 6);
    EXPECT_EQ(both.Health()->CurrentHealth(), 2000 - 999);  // never ground as well
    // Paused: no ticks.
    Engine::Time::SetTimeScale(0.0f);
    // Without the pause these 2 s would hold four ticks, or 24 damage.
    StepSeconds(2.0f);
    EXPECT_EQ(convoy.Health()->CurrentHealth(), 94);
    Engine::Time::SetTimeScale(1.0f);
    // Unpaused time is now 1.05 s, so the second tick at 1.0 s has struck: 94 - 6 = 88.
    StepSeconds(0.5f);
    EXPECT_EQ(convoy.Health()->CurrentHealth(), 88);
    // One contact ends: one entry, one damage per tick.
    wagon->SetActive(false);
    StepSeconds(0.55f);
    EXPECT_EQ(train.OverlappingCount(), 1u);
    // The third tick, at 1.5 s of unpaused time, finds one entry left: 88 - 3 = 85.
    EXPECT_EQ(convoy.Health()->CurrentHealth(), 85);
}

}  // namespace
}  // namespace ActorsTests
