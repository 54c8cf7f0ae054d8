// Entities: health changes and their reports, death once, knockback that fades and is replaced, and
// the visuals (running flag, facing, hit flash, death state).
#include "ActorsTestSupport.h"

#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Common/ColorFlasher/SpriteColorFlasher.h"
#include "game/Gameplay/Entities/EntityVisuals.h"

namespace ActorsTests {
namespace {

/// Records every HealthChanged of one health as "current delta".
struct HealthLog {
    void OnChanged(std::int32_t current, std::int32_t delta, Engine::Component* source) {
        lines.push_back(std::to_string(current) + " " + std::to_string(delta));
        sources.push_back(source);
    }
    std::vector<std::string> lines;
    // Filled together with lines: the same index in both belongs to the same report.
    std::vector<Engine::Component*> sources;
};

class EntityTest : public ActorsTest {};

// One row of the table below: a starting state, the changes applied in order, and what must come
// out. In OverkillThenHitAgain, 3 health takes -5 twice; both reports read "0 -5", carrying the
// delta asked for rather than the 3 actually lost, and the entity dies once.
struct HealthCase {
    const char* name;
    std::int32_t maxHealth;       // 0: never initialized
    std::int32_t startHealth;     // current health before the changes
    bool invulnerable;
    std::vector<std::int32_t> changes;
    std::vector<std::string> reports;  // HealthChanged, "current delta"
    std::vector<std::string> bus;      // damage numbers raised
    std::int32_t endHealth;
    int deaths;
};

TEST_F(EntityTest, HealthChangesAreClampedReportedWithTheRequestedDeltaAndKillOnce) {
    const HealthCase cases[] = {
        {"HealAtFull", 10, 10, false, {5}, {"10 5"}, {"Number 5"}, 10, 0},
        {"OverkillThenHitAgain", 3, 3, false, {-5, -5}, {"0 -5", "0 -5"}, {"Number -5", "Number -5"}, 0, 1},
        {"DamageThenHeal", 10, 10, false, {-4, 2}, {"6 -4", "8 2"}, {"Number -4", "Number 2"}, 8, 0},
        {"ZeroChangeIgnored", 10, 10, false, {0}, {}, {}, 10, 0},
        {"InvulnerableIgnoresBoth", 10, 5, true, {-3, 3}, {}, {}, 5, 0},
        {"UninitializedIgnoresDamage", 0, 0, false, {-50, -1}, {}, {}, 0, 0},
    };
    for (const HealthCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new journal for each case, so the damage numbers compared below are this case's alone.
        BusJournal journal;
        TestEntity& entity = MakeEntity(c.name, EntityType::Enemy, {0, 0}, c.maxHealth);
        HealthSystem::Health& health = *entity.Health();
        // Written straight to the field, before the log is attached, so that the starting value
        // raises no report. A case with a maximum of 0 is left as it was made, uninitialized.
        if (c.maxHealth > 0) health.currentHealth = c.startHealth;
        health.SetIsInvulnerable(c.invulnerable);
        HealthLog log;
        health.HealthChanged.Add(Engine::MakeDelegate(&log, &HealthLog::OnChanged));
        // The entity is passed as the source so that the loop at the end can check that every
        // report hands it on unchanged.
        for (std::int32_t delta : c.changes) health.Change(delta, &entity);
        EXPECT_EQ(log.lines, c.reports);
        EXPECT_EQ(journal.Take(), c.bus);
        EXPECT_EQ(health.CurrentHealth(), c.endHealth);
        EXPECT_EQ(entity.deaths, c.deaths);
        EXPECT_EQ(entity.IsDead(), c.deaths > 0);
        for (Engine::Component* source : log.sources) EXPECT_EQ(source, &entity);
    }
}

TEST_F(EntityTest, InitializeWithNothingLeavesTheTemplateValueAndIgnoresChanges) {
    // A maximum of 0 leaves the health uninitialized, which is the state this test starts from.
    TestEntity& entity = MakeEntity("Cowboy", EntityType::Cowboy, {0, 0}, 0);
    HealthSystem::Health& health = *entity.Health();
    health.currentHealth = 7;
    // A maximum below zero does not count as initializing: the 7 is neither clamped nor replaced,
    // and the -100 that follows is ignored.
    health.Initialize(-3);
    health.Change(-100, nullptr);
    EXPECT_FALSE(health.IsInitialized());
    EXPECT_EQ(health.CurrentHealth(), 7);
    EXPECT_FALSE(entity.IsDead());
}

TEST_F(EntityTest, DamageNumberIsRaisedAboveTheEntityInItsColourOnlyWhenAsked) {
    BusJournal journal;
    TestEntity& entity = MakeEntity("Enemy", EntityType::Enemy, {2, 3});
    HealthSystem::Health& health = *entity.Health();
    // The number appears at the entity's height plus this offset: 3 + 1.25 = 4.25.
    health.damageNumberVerticalOffset = 1.25f;
    health.damageNumberColor = Engine::Color(1, 0.5f, 0, 1);
    health.Change(-7, nullptr);
    ASSERT_EQ(journal.numbers.size(), 1u);
    EXPECT_EQ(journal.numbers[0].Damage(), -7);
    EXPECT_FLOAT_EQ(journal.numbers[0].Position().x, 2.0f);
    EXPECT_FLOAT_EQ(journal.numbers[0].Position().y, 4.25f);
    EXPECT_EQ(journal.numbers[0].Color(), Engine::Color(1, 0.5f, 0, 1));

    // Switches off the number only, not the damage: both hits count, 100 - 7 - 7 = 86, while the
    // journal stays at one entry.
    health.shouldDisplayDamageNumbers = false;
    health.Change(-7, nullptr);
    EXPECT_EQ(journal.numbers.size(), 1u);
    EXPECT_EQ(health.CurrentHealth(), 86);
}

TEST_F(EntityTest, SettingTheMaximumReportsTheChangeThenTheNewMaximum) {
    TestEntity& entity = MakeEntity("Convoy", EntityType::Convoy, {0, 0}, 50);
    HealthSystem::Health& health = *entity.Health();
    // Leaves 30 of 50, so that the delta reported further down differs from both the old and the
    // new maximum.
    health.Change(-20, nullptr);
    std::vector<std::string> order;
    HealthLog log;
    health.HealthChanged.Add(Engine::MakeDelegate(&log, &HealthLog::OnChanged));
    struct MaxLog {
        void On(std::int32_t m) { values.push_back(m); }
        std::vector<std::int32_t> values;
    } maxLog;
    health.MaxHealthChanged.Add(Engine::MakeDelegate(&maxLog, &MaxLog::On));
    // Setting the maximum also fills the health up to it. The report carries the difference, 80 -
    // 30 = 50, and names the health itself as the source.
    health.SetMaxHealth(80);
    EXPECT_EQ(log.lines, std::vector<std::string>{"80 50"});
    EXPECT_EQ(log.sources, std::vector<Engine::Component*>{&health});
    EXPECT_EQ(maxLog.values, std::vector<std::int32_t>{80});
    EXPECT_EQ(health.MaxHealth(), 80);
    // A maximum below zero clamps the health to 0 rather than to an empty range.
    health.SetMaxHealth(-5);
    EXPECT_EQ(health.CurrentHealth(), 0);
    // Reaching 0 through a lowered maximum kills just as damage does.
    EXPECT_TRUE(entity.IsDead());
}

TEST_F(EntityTest, ResetRestoresTheMaximumSilently) {
    TestEntity& entity = MakeEntity("Enemy", EntityType::Enemy, {0, 0}, 40);
    entity.Health()->Change(-15, nullptr);
    // Attached after the damage, so only Reset could write to it.
    HealthLog log;
    entity.Health()->HealthChanged.Add(Engine::MakeDelegate(&log, &HealthLog::OnChanged));
    entity.Health()->Reset();
    EXPECT_EQ(entity.Health()->CurrentHealth(), 40);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(EntityTest, ADisabledEntityDoesNotDieFromItsHealth) {
    TestEntity& entity = MakeEntity("Enemy", EntityType::Enemy, {0, 0}, 5);
    // While the entity is disabled the health still falls from 5 to 0, but the entity does not act
    // on it.
    entity.SetEnabled(false);
    entity.Health()->Change(-10, nullptr);
    EXPECT_FALSE(entity.IsDead());
    entity.SetEnabled(true);
    // The health is already at 0, so this takes nothing away. A hit on empty health is still
    // reported, as in the table above, and exactly one death must stand after it.
    entity.Health()->Change(-1, nullptr);
    EXPECT_EQ(entity.deaths, 1);
}

TEST_F(EntityTest, BodyVelocityIsTheWantedVelocityPlusAFadingKnockback) {
    TestEntity& entity = MakeEntity("Enemy", EntityType::Enemy, {0, 0});
    Entities::EntityMovement& movement = *entity.EntityMovement();
    auto* body = entity.GetComponent<Engine::Body2D>();
    movement.SetVelocity({1, 0});
    Step();
    EXPECT_FLOAT_EQ(body->Velocity().x, 1.0f);

    // Pushes along y while the wanted velocity runs along x, so each part can be read off the body
    // separately.
    movement.AddKnockback({0, 6}, 0.5f);
    Step();  // the tween's first step: almost the full push
    EXPECT_GT(movement.KnockbackVelocity().y, 5.0f);
    Step();  // Update wrote the push of the frame before
    EXPECT_FLOAT_EQ(body->Velocity().x, 1.0f);
    EXPECT_GT(body->Velocity().y, 5.0f);
    // Longer than the push's 0.5 s, so it has ended and must be exactly zero, not merely small.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(movement.KnockbackVelocity().y, 0.0f);
    EXPECT_FLOAT_EQ(body->Velocity().y, 0.0f);
}

TEST_F(EntityTest, ASecondKnockbackReplacesTheFirstFromItsFullForce) {
    TestEntity& entity = MakeEntity("Enemy", EntityType::Enemy, {0, 0});
    Entities::EntityMovement& movement = *entity.EntityMovement();
    movement.AddKnockback({10, 0}, 1.0f);
    StepSeconds(0.5f);
    const float faded = movement.KnockbackVelocity().x;
    // Half of the 1 s has passed, and less than half of the 10 may be left.
    EXPECT_LT(faded, 5.0f);
    movement.AddKnockback({4, 0}, 1.0f);
    EXPECT_FLOAT_EQ(movement.KnockbackVelocity().x, faded);  // stays until the new push's first step
    Step();
    // The new push alone, near its start: not added to what was left of the first.
    EXPECT_GT(movement.KnockbackVelocity().x, 3.8f);
    EXPECT_LE(movement.KnockbackVelocity().x, 4.0f);
    // With the step above this makes 58 of the push's 60 frames. A straight fade from 4 would
    // still leave about 0.13 here, so the bound of 0.05 needs a push that flattens out towards its
    // end. The next 0.1 s takes it past its full second.
    StepSeconds(0.95f);
    EXPECT_LT(movement.KnockbackVelocity().x, 0.05f);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(movement.KnockbackVelocity().x, 0.0f);
}

TEST_F(EntityTest, ResetVelocitiesStopsThePush) {
    TestEntity& entity = MakeEntity("Enemy", EntityType::Enemy, {0, 0});
    Entities::EntityMovement& movement = *entity.EntityMovement();
    movement.SetVelocity({2, 2});
    movement.AddKnockback({5, 0}, 1.0f);
    Step(3);
    movement.ResetVelocities();
    // The push had run for only 3 frames of its 1 s. These further steps show that it does not
    // write its velocity back after the reset.
    Step(3);
    EXPECT_EQ(movement.Velocity(), glm::vec2(0.0f));
    EXPECT_EQ(movement.KnockbackVelocity(), glm::vec2(0.0f));
    EXPECT_EQ(entity.GetComponent<Engine::Body2D>()->Velocity(), glm::vec2(0.0f));
}

/// An entity with visuals: an animator with "IsRunning" and "Death", a sprite root and a flasher.
class VisualsTest : public ActorsTest {
protected:
    void SetUp() override {
        // Must come first: the entity made below needs the world that the base fixture prepares.
        ActorsTest::SetUp();
        auto controller = std::make_shared<Engine::AnimatorController>("Rider");
        // This parameter and the "Death" state below are looked up by name, so the spelling has to
        // match what the visuals ask for.
        controller->AddParameter("IsRunning", Engine::AnimatorParameterType::Bool);
        controller->AddState("Idle", std::make_shared<Engine::AnimationClip>("Idle"));
        controller->AddState("Death", std::make_shared<Engine::AnimationClip>("Death", false));
        entity = &MakeEntity("Rider", EntityType::Enemy, {0, 0});
        // Holds back the components' start-up handlers until the end of this scope. Without it the
        // visuals would start before the references assigned below are set.
        Engine::World::Batch batch;
        Engine::SceneObject* root = Engine::SceneObject::Create("Visuals", &entity->GetTransform());
        // Uneven scales, so that a flip shows as a change of sign in x alone and a lost or swapped
        // factor would be noticed.
        root->GetTransform().SetLocalScale({2, 3, 1});
        sprite = Engine::SceneObject::Create("Body", &root->GetTransform())->AddComponent<Engine::SpriteRenderer>();
        animator = root->AddComponent<Engine::Animator>(controller);
        auto* flasher = root->AddComponent<Orbelle::Common::ColorFlasher::SpriteColorFlasher>();
        flasher->spriteRenderers.emplace_back(sprite);
        visuals = root->AddComponent<Entities::EntityVisuals>();
        visuals->visualsTransform = &root->GetTransform();
        visuals->animator = animator;
        visuals->entityMovement = entity->EntityMovement();
        visuals->health = entity->Health();
        visuals->spriteColorFlasher = flasher;
    }
    TestEntity* entity = nullptr;
    Engine::SpriteRenderer* sprite = nullptr;
    Engine::Animator* animator = nullptr;
    Entities::EntityVisuals* visuals = nullptr;
};

TEST_F(VisualsTest, FacingFollowsHorizontalMovementAndStaysWhenStanding) {
    Engine::Transform& root = visuals->visualsTransform.Get()[0];
    Step();
    EXPECT_EQ(root.LocalScale(), glm::vec3(-2, 3, 1));  // starts looking left
    // The rows run in order on the same entity and depend on each other. A row with no horizontal
    // speed expects the facing of the row before: {0, 4} stays at 2 after moving right, {0, -2}
    // stays at -2 after moving left.
    const struct {
        glm::vec2 velocity;
        float scaleX;
    } steps[] = {{{3, 0}, 2}, {{0, 0}, 2}, {{0, 4}, 2}, {{-1, 1}, -2}, {{0, -2}, -2}, {{0.5f, 0}, 2}};
    for (const auto& s : steps) {
        entity->EntityMovement()->SetVelocity(s.velocity);
        Step();
        EXPECT_FLOAT_EQ(root.LocalScale().x, s.scaleX) << s.velocity.x << "," << s.velocity.y;
        EXPECT_FLOAT_EQ(root.LocalScale().y, 3.0f);
    }
}

TEST_F(VisualsTest, RunningFlagFollowsTheBodysActualVelocity) {
    const int isRunning = Engine::Animator::StringToHash("IsRunning");
    Step(2);
    EXPECT_FALSE(animator->GetBool(isRunning));
    // Straight up, so the flag must react to movement that has no horizontal part and leaves the
    // facing alone.
    entity->EntityMovement()->SetVelocity({0, 1});
    // Several frames, because the wanted velocity first has to reach the body, and the flag is
    // taken from the body.
    Step(3);
    EXPECT_TRUE(animator->GetBool(isRunning));
    entity->EntityMovement()->SetVelocity({0, 0});
    Step(3);
    EXPECT_FALSE(animator->GetBool(isRunning));
}

TEST_F(VisualsTest, DamageFlashesRedHealingDoesNotAndZeroHealthPlaysDeath) {
    Step();
    // The health is already full, so nothing is gained, but the change is still reported as +10.
    // The flash must go by the sign of the delta, not by the mere arrival of a report.
    entity->Health()->Change(10, nullptr);
    EXPECT_FALSE(visuals->spriteColorFlasher->IsFlashing());
    entity->Health()->Change(-30, nullptr);
    EXPECT_TRUE(visuals->spriteColorFlasher->IsFlashing());
    // Lets the flash build up before the colour is read; the animator must stay in Idle, since 70
    // health is left.
    Step(8);
    EXPECT_GT(sprite->AddColor().r, 0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    StepSeconds(0.3f);
    EXPECT_FALSE(visuals->spriteColorFlasher->IsFlashing());
    // Black adds nothing to the sprite, so its own colours are fully back once the flash is over.
    EXPECT_EQ(sprite->AddColor(), Engine::Color(0, 0, 0, 1));
    // More than the 70 left, so the health is clamped to 0, and that is what starts the death
    // state.
    entity->Health()->Change(-200, nullptr);
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Death"));
}

}  // namespace
}  // namespace ActorsTests
