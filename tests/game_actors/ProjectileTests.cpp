// Projectiles: straight flight on scaled time, the hit test (kinds, shooter, dead entities, push,
// damage), the shot and hit effects from the object pool, and the lifetime.
#include "ActorsTestSupport.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/Common/Behaviours/LimitedLifetime.h"
#include "game/Gameplay/Projectiles/Projectile.h"
#include "game/Gameplay/Templates/ActorTemplates.h"
#include "game/Gameplay/Vfx/PoolableParticleSystem.h"
#include "game/Gameplay/Vfx/PoolableParticleSystemStopTrigger.h"

namespace ActorsTests {
namespace {

using Orbelle::Dustwain::Gameplay::Projectiles::Projectile;
using Orbelle::Dustwain::Gameplay::Vfx::PoolableParticleSystem;
using Orbelle::Dustwain::Gameplay::Vfx::PoolableParticleSystemStopTrigger;
using Pool = Kitwork::ObjectManager::ObjectPool;

// Builds a projectile by hand, with effects of its own, so that the pool's counts for the muzzle,
// hit and convoy hit effects tell exactly which of them a shot has shown. Nothing here depends on
// the numbers of the game's own templates.
class ProjectileTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        shot = &RegisterEffect("ShotVfx");
        hit = &RegisterEffect("HitVfx");
        convoyHit = &RegisterEffect("ConvoyHitVfx");
    }
    /// A finite burst that hands itself back to the pool when it stops.
    static Engine::ObjectTemplate& RegisterEffect(const std::string& name) {
        // With no steady rate, the five particles of the opening burst are all there is. They live
        // 0.2 s, so the effect has stopped well within the 0.5 s that the tests wait for it to be
        // parked.
        return Engine::ObjectTemplates::Register(name, [](Engine::SceneObject& root) {
            Engine::ParticleSettings settings;
            settings.duration = 0.1f;
            settings.rateOverTime = 0.0f;
            settings.bursts = {{0.0f, 5}};
            settings.startLifetime = {0.2f, 0.2f};
            root.AddComponent<Engine::ParticleSystem>(settings);
            root.AddComponent<PoolableParticleSystemStopTrigger>();
            root.AddComponent<PoolableParticleSystem>();
        });
    }
    // Fires in two stages: the object is built and wired inside the batch, its creation handlers
    // run when the batch closes, and only then does Initialize give it its flight. The returned
    // reference is good until the lifetime ends and the object is destroyed, by default after 2 s,
    // so a test must not use it beyond that.
    Projectile& Fire(glm::vec2 at, glm::vec2 velocity, EntityType targets, Entities::Entity* source, std::int32_t damage = 10,
                     Settings::KnockbackSettings knockback = Knockback(4.0f, 0.25f), float lifeTime = 2.0f) {
        Projectile* projectile = nullptr;
        {
        Engine::World::Batch batch;  // wired before its creation handler shows the muzzle effect
        Engine::SceneObject* object = Engine::SceneObject::Create("Projectile");
        object->SetLayer(PhysicsLayers::Projectiles);
        object->GetTransform().SetPosition(glm::vec3(at, 0.0f));
        auto* body = object->AddComponent<Engine::Body2D>();
        body->SetBodyType(Engine::BodyType2D::Kinematic);
        auto* circle = object->AddComponent<Engine::CircleCollider2D>();
        circle->SetRadius(0.15f);
        // A trigger reports an overlap without blocking, which lets the projectile fly on through
        // what it meets. Any push on the target has to come from the knockback, not from a
        // collision.
        circle->SetIsTrigger(true);
        auto* lifetime = object->AddComponent<Orbelle::Common::Behaviours::LimitedLifetime>();
        lifetime->lifeTime = lifeTime;
        auto* trail = object->AddComponent<Engine::TrailRenderer>();
        // The visible part is a child, so a hit can hide it while the root keeps moving and
        // counting down its lifetime.
        Engine::SceneObject* visible = Engine::SceneObject::Create("Body", &object->GetTransform());
        projectile = object->AddComponent<Projectile>();
        projectile->limitedLifetime = lifetime;
        projectile->projectileBody = visible;
        projectile->trailRenderer = trail;
        projectile->projectileRigidbody2D = body;
        projectile->shotVfxTemplate = shot;
        projectile->defaultHitVfxTemplate = hit;
        projectile->convoyHitVfxTemplate = convoyHit;
        }
        // Comes after the batch has closed, so the muzzle effect appears at the place set above
        // whatever the velocity is.
        projectile->Initialize(velocity, damage, knockback, targets, source);
        return *projectile;
    }
    static std::size_t InUse(const Engine::ObjectTemplate* t) { return Pool::InUseCount(t->GetInstanceID()); }
    Engine::ObjectTemplate* shot = nullptr;
    Engine::ObjectTemplate* hit = nullptr;
    Engine::ObjectTemplate* convoyHit = nullptr;
};

// A velocity of (0, 6) points straight up, which is 90 degrees from the x axis. A projectile with
// no velocity has no direction to turn to and must keep angle 0 rather than take a meaningless
// one.
TEST_F(ProjectileTest, FliesStraightAtConstantSpeedTurnedAlongItsVelocity) {
    Projectile& projectile = Fire({0, 0}, {0, 6}, EntityType::Enemy, nullptr);
    EXPECT_NEAR(projectile.GetTransform().Angle(), 90.0f, 1e-3f);
    StepSeconds(1.0f);
    EXPECT_NEAR(projectile.GetTransform().Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(projectile.GetTransform().Position().y, 6.0f, 0.11f);  // one fixed step of latency at most
    Projectile& still = Fire({3, 3}, {0, 0}, EntityType::Enemy, nullptr);
    EXPECT_NEAR(still.GetTransform().Angle(), 0.0f, 1e-4f);
    StepSeconds(0.5f);
    EXPECT_EQ(glm::vec2(still.GetTransform().Position()), glm::vec2(3, 3));
}

// The enemy stands 3 units away and the bullet covers 12 a second, so the hit comes after about a
// quarter of a second. The rest of the 0.5 s shows what the projectile does afterwards.
TEST_F(ProjectileTest, HitDamagesPushesHidesTheBodyStopsTheTrailAndShowsTheDefaultEffect) {
    BusJournal journal;
    TestEntity& enemy = MakeEntity("Enemy", EntityType::Enemy, {0, 3}, 50);
    Projectile& projectile = Fire({0, 0}, {0, 12}, EntityType::Enemy, nullptr, 15);
    EXPECT_EQ(InUse(shot), 1u);
    StepSeconds(0.5f);
    EXPECT_EQ(enemy.Health()->CurrentHealth(), 35);
    // A single entry also shows that the damage was dealt once, although the projectile goes on
    // overlapping the enemy for several frames.
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"Number -15"});
    EXPECT_FALSE(projectile.projectileBody->ActiveSelf());
    EXPECT_FALSE(projectile.trailRenderer->Emitting());
    // The effect may be playing or already parked by now, so both counts are added: together they
    // say how many were ever made. The same sum is used below wherever a test asks whether an
    // effect was shown at all.
    EXPECT_EQ(InUse(hit) + Pool::IdleCount(hit->GetInstanceID()), 1u);
    EXPECT_EQ(InUse(convoyHit) + Pool::IdleCount(convoyHit->GetInstanceID()), 0u);
    // The projectile keeps flying, hidden, until its lifetime ends.
    EXPECT_GT(projectile.GetTransform().Position().y, 3.0f);
}

// The push is 5 along the flight's direction, here +x, so the y part must stay exactly zero.
TEST_F(ProjectileTest, PushFollowsTheFlightDirectionWithTheKnockbacksForce) {
    TestEntity& enemy = MakeEntity("Enemy", EntityType::Enemy, {3, 0});
    Fire({0, 0}, {10, 0}, EntityType::Enemy, nullptr, 1, Knockback(5.0f, 1.0f));
    float seen = 0.0f;
    // The push fades with time, so the loop stops at the first frame that shows one instead of
    // waiting a fixed time. Three units at 10 a second take about 18 frames, well under the limit
    // of 40; if no push ever comes, seen stays 0 and the check below fails.
    for (int i = 0; i < 40 && seen == 0.0f; ++i) {
        Step();
        seen = enemy.EntityMovement()->KnockbackVelocity().x;
    }
    EXPECT_GT(seen, 4.5f);
    EXPECT_LE(seen, 5.0f);
    EXPECT_FLOAT_EQ(enemy.EntityMovement()->KnockbackVelocity().y, 0.0f);
}

// Each case breaks one condition of a hit and keeps the others, so a failure names the condition
// at fault. The projectile flies 5 units in 0.5 s and passes right over the entity at y 2.
TEST_F(ProjectileTest, PassesThroughWhatItMayNotHit) {
    const struct {
        const char* name;
        EntityType targetKind;
        bool isShooter;
        bool isDead;
    } cases[] = {
        {"OwnShooter", EntityType::Enemy, true, false},
        {"OtherKind", EntityType::Convoy, false, false},
        {"DeadEnemy", EntityType::Enemy, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BusJournal journal;
        TestEntity& entity = MakeEntity("Entity", c.targetKind, {0, 2}, 50);
        // Taking all 50 health kills the entity before the shot. Its journal entries are then
        // thrown away, so the later check for an empty journal sees the flight alone.
        if (c.isDead) entity.Health()->Change(-50, nullptr);
        journal.Take();
        Projectile& projectile = Fire({0, 0}, {0, 10}, EntityType::Enemy, c.isShooter ? &entity : nullptr);
        StepSeconds(0.5f);
        EXPECT_EQ(entity.Health()->CurrentHealth(), c.isDead ? 0 : 50);
        EXPECT_EQ(entity.EntityMovement()->KnockbackVelocity(), glm::vec2(0.0f));
        EXPECT_TRUE(projectile.projectileBody->ActiveSelf());
        EXPECT_TRUE(journal.Take().empty());
        // Zero in use and zero idle means that no hit effect was ever taken, not just that none is
        // playing now.
        EXPECT_EQ(Pool::InUseCount(hit->GetInstanceID()) + Pool::IdleCount(hit->GetInstanceID()), 0u);
        // The next case puts its entity in the same place and counts effects from zero, so the
        // world and the pool are both emptied. The templates registered in SetUp stay usable, as
        // the following cases fire with them.
        Engine::World::Instance().Shutdown();
        Pool::Clear();
    }
}

// A push needs a force, a duration and a movement to act on. Each case lacks one of them, and the
// damage must arrive all the same: 50 - 7 = 43.
TEST_F(ProjectileTest, WithoutAValidKnockbackOrAMovementItDamagesWithoutPushing) {
    const struct {
        const char* name;
        float force, duration;
        bool withMovement;
    } cases[] = {{"NoForce", 0.0f, 0.3f, true}, {"NoDuration", 3.0f, 0.0f, true}, {"NoMovement", 3.0f, 0.3f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEntity& enemy = MakeEntity("Enemy", EntityType::Enemy, {0, 2}, 50, 0.5f, c.withMovement);
        Fire({0, 0}, {0, 10}, EntityType::Enemy, nullptr, 7, Knockback(c.force, c.duration));
        StepSeconds(0.5f);
        EXPECT_EQ(enemy.Health()->CurrentHealth(), 43);
        // The last case's entity is made without a movement, so there is nothing to ask for a
        // knockback velocity.
        if (c.withMovement) {
            EXPECT_EQ(enemy.EntityMovement()->KnockbackVelocity(), glm::vec2(0.0f));
        }
        Engine::World::Instance().Shutdown();
        Pool::Clear();
    }
}

// The choice of effect follows the kind of entity that was hit: the convoy hit effect is made once
// and the default one not at all. The wagon is made without a movement and still takes its damage,
// 100 - 5 = 95.
TEST_F(ProjectileTest, HittingTheConvoyShowsTheConvoyEffect) {
    TestEntity& convoy = MakeEntity("Convoy", EntityType::Convoy, {0, 2}, 100, 0.8f, false);
    Fire({0, 0}, {0, 10}, EntityType::Convoy, nullptr, 5);
    StepSeconds(0.4f);
    EXPECT_EQ(convoy.Health()->CurrentHealth(), 95);
    EXPECT_EQ(Pool::InUseCount(convoyHit->GetInstanceID()) + Pool::IdleCount(convoyHit->GetInstanceID()), 1u);
    EXPECT_EQ(Pool::InUseCount(hit->GetInstanceID()) + Pool::IdleCount(hit->GetInstanceID()), 0u);
}

TEST_F(ProjectileTest, ADetectorAreaNeverCountsAsAHit) {
    // The enemy's wide detector belongs to its body; the projectile passes through the area only.
    TestEntity& enemy = MakeEntity("Enemy", EntityType::Enemy, {0, 0}, 50);
    // The detector reaches 4 units around the enemy, and the flight at y 2.5 crosses that area
    // while staying clear of the body itself.
    MakeDetector(EntityType::Convoy | EntityType::Cowboy, 4.0f, &enemy.GetTransform());
    Projectile& projectile = Fire({-3, 2.5f}, {6, 0}, EntityType::Enemy, nullptr, 10);
    StepSeconds(1.0f);
    // From x -3 at 6 units a second the projectile is near x 3 after one second, so passing 2.5
    // shows that it went across the area and out past the enemy.
    EXPECT_GT(projectile.GetTransform().Position().x, 2.5f);
    EXPECT_EQ(enemy.Health()->CurrentHealth(), 50);
    EXPECT_TRUE(projectile.projectileBody->ActiveSelf());
}

// A projectile without velocity or target shows its muzzle effect and nothing else, so the counts
// follow that one effect through the pool: in use, idle, in use again.
TEST_F(ProjectileTest, EffectsGoBackToThePoolWhenTheirParticlesStop) {
    Fire({0, 0}, {0, 0}, EntityType::Enemy, nullptr);
    EXPECT_EQ(InUse(shot), 1u);
    StepSeconds(0.5f);
    EXPECT_EQ(InUse(shot), 0u);
    EXPECT_EQ(Pool::IdleCount(shot->GetInstanceID()), 1u);
    // The next shot reuses the parked effect and plays it again from the start.
    Fire({1, 1}, {0, 0}, EntityType::Enemy, nullptr);
    EXPECT_EQ(InUse(shot), 1u);
    // The idle count falling to zero shows that the parked effect was taken and no second one was
    // made.
    EXPECT_EQ(Pool::IdleCount(shot->GetInstanceID()), 0u);
    // The effect can stop, and so park again, only because it was played anew when it was taken
    // out.
    StepSeconds(0.5f);
    EXPECT_EQ(Pool::IdleCount(shot->GetInstanceID()), 1u);
}

// The lifetime of 1 s is spent in two parts around a pause of 3 s: 0.5 s before it and 0.45 s
// after it leave the object alive at 0.95 s, and 0.1 s more ends it.
TEST_F(ProjectileTest, LifetimeEndsInDestructionAndTimeScaleZeroStopsFlightAndLifetime) {
    Projectile& projectile = Fire({0, 0}, {0, 5}, EntityType::Enemy, nullptr, 1, Knockback(0, 0), 1.0f);
    // This handle turns false once the object is destroyed. The plain projectile reference would
    // dangle by then, so the last checks use the handle alone.
    Engine::Ref<Engine::SceneObject> object = &projectile.GetSceneObject();
    StepSeconds(0.5f);
    const float y = projectile.GetTransform().Position().y;
    Engine::Time::SetTimeScale(0.0f);
    StepSeconds(3.0f);
    ASSERT_TRUE(object);
    EXPECT_FLOAT_EQ(projectile.GetTransform().Position().y, y);
    Engine::Time::SetTimeScale(1.0f);
    StepSeconds(0.45f);
    EXPECT_TRUE(object);
    StepSeconds(0.1f);
    EXPECT_FALSE(object);
}

// The game's own projectiles, as their templates build them.
class ShippedProjectileTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        Orbelle::Dustwain::Gameplay::Templates::RegisterActorTemplates();
    }
    // Makes a new object straight from the template instead of asking the pool, with a zero
    // knockback so that the targets stay where they were put. The damage is 10 in every shot.
    static Projectile& Fire(const char* templateName, glm::vec2 at, glm::vec2 velocity, EntityType targets) {
        Engine::SceneObject* placed = nullptr;
        {
            Engine::World::Batch batch;  // placed before it is created, as the shooters place it
            placed = &Engine::Instantiate(*Engine::ObjectTemplates::Find(templateName));
            placed->GetTransform().SetPosition(glm::vec3(at, 0.0f));
        }
        Projectile& projectile = *placed->GetComponent<Projectile>();
        projectile.Initialize(velocity, 10, Knockback(0.0f, 0.0f), targets, nullptr);
        return projectile;
    }
};

// A bullet hurts the first entity it meets and nothing after it: not a rider behind the first, not
// the convoy again through another wagon, not two at once where they stand side by side.
TEST_F(ShippedProjectileTest, EachBulletHitsOnceAndOnlyTheFirstInItsWay) {
    using Names = Orbelle::Dustwain::Gameplay::Templates::ActorTemplateNames;
    // In the first four rows the second entity stands behind the first on the line of flight. In
    // the last, the two stand 0.9 apart on either side of it, so the bullet can touch both at the
    // same moment.
    const struct {
        const char* name;
        const char* projectile;
        EntityType kind;
        glm::vec2 first, second;
    } cases[] = {
        {"CowboyBulletThroughTwoRidersInARow", Names::CowboyProjectile, EntityType::Enemy, {0, 2}, {0, 4}},
        {"CarbineBulletThroughTwoRidersInARow", Names::CarbineProjectile, EntityType::Enemy, {0, 2}, {0, 4}},
        {"BanditBulletThroughTwoWagonsInARow", Names::EnemyProjectile, EntityType::Convoy, {0, 2}, {0, 3.2f}},
        {"HeavyBulletThroughTwoWagonsInARow", Names::EnemyHeavyProjectile, EntityType::Convoy, {0, 2}, {0, 3.2f}},
        {"CowboyBulletBetweenTwoRidersSideBySide", Names::CowboyProjectile, EntityType::Enemy, {-0.45f, 3}, {0.45f, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEntity& first = MakeEntity("First", c.kind, c.first, 50);
        TestEntity& second = MakeEntity("Second", c.kind, c.second, 50);
        Projectile& projectile = Fire(c.projectile, {0, 0}, {0, 12}, c.kind);
        // One second is less than the shipped lifetime of 1.2 s, so the projectile still exists
        // when its position is read.
        StepSeconds(1.0f);
        ASSERT_GT(projectile.GetTransform().Position().y, 5.0f) << "the bullet flew past both";
        // The sum holds for side-by-side targets too, where either one may take the hit: 50 + 50 -
        // 10 = 90. Two hits would leave 80.
        EXPECT_EQ(first.Health()->CurrentHealth() + second.Health()->CurrentHealth(), 90) << "one hit of 10 in all";
        // Which target is first is settled only for those in a row, whose x is 0.
        if (c.first.x == 0.0f) {
            EXPECT_EQ(first.Health()->CurrentHealth(), 40) << "the first in its way";
        }
        Engine::World::Instance().Shutdown();
        Kitwork::ObjectManager::ObjectPool::Clear();
    }
}

// The game's projectiles as the shooters take them: from the object pool, back to it when their
// lifetime ends, and out again as if new.
class PooledProjectileTest : public ShippedProjectileTest {
protected:
    static const Engine::ObjectTemplate& Template() {
        return *Engine::ObjectTemplates::Find(Orbelle::Dustwain::Gameplay::Templates::ActorTemplateNames::CowboyProjectile);
    }
    static std::int64_t TemplateId() { return Template().GetInstanceID(); }
    // Takes a projectile the way the shooters do. It stands still, with no target, until
    // Initialize is called, so a test can look at its state in between.
    static Projectile& Launch(glm::vec2 at) {
        Projectile* projectile = Projectile::Launch(Template(), glm::vec3(at, 0.0f));
        EXPECT_NE(projectile, nullptr);
        return *projectile;
    }
    /// Frames until the projectile is back in the pool (a cap of ten seconds).
    static int FramesUntilParked(const Projectile& projectile) {
        // The cap turns a projectile that never comes back into a wrong count instead of an
        // endless loop. Where the count is not checked, the tests assert isInPool afterwards.
        int frames = 0;
        while (!projectile.isInPool && frames < 600) {
            Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(PooledProjectileTest, ItsLifetimeEndHandsItBackAtTheEndOfTheFrameAndTheNextShotTakesIt) {
    const Engine::ObjectTemplate* shotVfx = Engine::ObjectTemplates::Find("ShotVfx");
    Projectile& projectile = Launch({2, 3});
    // Launch has already set the position; Initialize adds the flight without moving the
    // projectile, as the next check shows.
    projectile.Initialize({0, 6}, 10, Knockback(0, 0), EntityType::Enemy, nullptr);
    EXPECT_EQ(glm::vec2(projectile.GetTransform().Position()), glm::vec2(2, 3));
    EXPECT_EQ(Pool::InUseCount(TemplateId()), 1u);
    EXPECT_EQ(Pool::InUseCount(shotVfx->GetInstanceID()), 1u) << "the muzzle effect";
    EXPECT_EQ(projectile.Launches(), 1u);

    // The shipped lifetime is 1.2 s: 72 frames, counted from the frame after the shot.
    Engine::Ref<Engine::SceneObject> object = &projectile.GetSceneObject();
    EXPECT_EQ(FramesUntilParked(projectile), 73);
    ASSERT_TRUE(object) << "handed back, not destroyed";
    // A parked projectile is switched off and hangs under the pool's object, so it no longer
    // counts among the roots of the scene.
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(object->GetTransform().Parent(), &Pool::PoolObject().GetTransform());
    EXPECT_EQ(Pool::InUseCount(TemplateId()), 0u);
    EXPECT_EQ(Pool::IdleCount(TemplateId()), 1u);

    Projectile& again = Launch({-1, 0});
    EXPECT_EQ(&again, &projectile) << "the parked one is taken";
    // The instance is the same one, so the launch count is what tells its second flight from its
    // first.
    EXPECT_EQ(again.Launches(), 2u);
    EXPECT_TRUE(again.GetSceneObject().ActiveSelf());
    EXPECT_EQ(glm::vec2(again.GetTransform().Position()), glm::vec2(-1, 0));
    EXPECT_EQ(Pool::InUseCount(TemplateId()), 1u);
    EXPECT_EQ(Pool::IdleCount(TemplateId()), 0u);
    again.Initialize({0, 6}, 10, Knockback(0, 0), EntityType::Enemy, nullptr);
    // Had the countdown gone on from where the first flight left it, the projectile would come
    // back much sooner than 73 frames.
    EXPECT_EQ(FramesUntilParked(again), 73) << "a whole lifetime again";
}

// Each shipped bullet, taken out again after a first flight that ended in a hit, still hurts the first
// entity in its way once and nothing behind it.
TEST_F(PooledProjectileTest, EveryShippedBulletReusedHitsOnlyTheFirstInItsWay) {
    using Names = Orbelle::Dustwain::Gameplay::Templates::ActorTemplateNames;
    const struct {
        const char* projectile;
        EntityType kind;
        float second;  // y of the entity behind the first, at y 2
    } cases[] = {
        {Names::CowboyProjectile, EntityType::Enemy, 4.0f},
        {Names::CarbineProjectile, EntityType::Enemy, 4.0f},
        {Names::EnemyProjectile, EntityType::Convoy, 3.2f},
        {Names::EnemyHeavyProjectile, EntityType::Convoy, 3.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projectile);
        const Engine::ObjectTemplate& bullet = *Engine::ObjectTemplates::Find(c.projectile);
        // The decoy stands far from the lane at x 0, and the first flight goes away from that
        // lane, so nothing of it can touch the entities of the second.
        TestEntity& decoy = MakeEntity("Decoy", c.kind, {-8, -6}, 50);
        Projectile* first = Projectile::Launch(bullet, {-6, -6, 0});
        ASSERT_NE(first, nullptr);
        first->Initialize({-12, 0}, 10, Knockback(0, 0), c.kind, nullptr);
        // The returned number is not needed here; the assertion after it makes sure that the
        // projectile did come back rather than run into the cap.
        FramesUntilParked(*first);
        ASSERT_TRUE(first->isInPool);
        ASSERT_EQ(decoy.Health()->CurrentHealth(), 40) << "its first flight ended in a hit";

        // Front and behind are made after the first flight has ended, so the hit counted on them
        // must come from the second.
        TestEntity& front = MakeEntity("Front", c.kind, {0, 2}, 50);
        TestEntity& behind = MakeEntity("Behind", c.kind, {0, c.second}, 50);
        Projectile* again = Projectile::Launch(bullet, {0, 0, 0});
        // If the pool gave out another instance, the checks below would say nothing about reuse,
        // so the test stops here.
        ASSERT_EQ(again, first);
        again->Initialize({0, 12}, 10, Knockback(0, 0), c.kind, nullptr);
        StepSeconds(1.0f);
        EXPECT_EQ(front.Health()->CurrentHealth(), 40);
        EXPECT_EQ(behind.Health()->CurrentHealth(), 50);
        Engine::World::Instance().Shutdown();
        Pool::Clear();
    }
}

// Whatever a first flight changed (turned, hit and hidden, collider off, trail stopped, lifetime run
// out and disabled, body moving, shot values), the next flight of the same instance starts as a new one.
TEST_F(PooledProjectileTest, AReusedProjectileStartsAsAFreshOne) {
    // A real shooter is passed as the source of the first flight, so that the check for a null
    // source after the reuse has something to catch. The speed, damage, push and target kind are
    // likewise given values that a fresh projectile does not have.
    TestEntity& shooter = MakeEntity("Shooter", EntityType::Cowboy, {-8, -8}, 50);
    TestEntity& first = MakeEntity("First", EntityType::Enemy, {1.5f, 1.5f}, 50);
    Projectile& projectile = Launch({0, 0});
    projectile.Initialize({6, 6}, 10, Knockback(5.0f, 0.5f), EntityType::Enemy, &shooter);
    // Equal x and y parts of the velocity give 45 degrees, a turn that the next launch has to
    // undo.
    EXPECT_NEAR(projectile.GetTransform().Angle(), 45.0f, 1e-3f);
    StepSeconds(0.5f);
    ASSERT_EQ(first.Health()->CurrentHealth(), 40);
    ASSERT_FALSE(projectile.projectileBody->ActiveSelf());
    ASSERT_FALSE(projectile.trailRenderer->Emitting());
    // Something switched its collider off during the flight.
    projectile.projectileBody->GetComponent<Engine::CircleCollider2D>()->SetEnabled(false);
    FramesUntilParked(projectile);
    ASSERT_TRUE(projectile.isInPool);
    ASSERT_FALSE(projectile.limitedLifetime->IsEnabled()) << "a lifetime that ran out disables itself";
    Engine::Destroy(&first.GetSceneObject());

    // Made after the first flight: a fresh projectile would draw over it.
    auto* later = Engine::SceneObject::Create("Later")->AddComponent<Engine::SpriteRenderer>();
    TestEntity& second = MakeEntity("Second", EntityType::Enemy, {5, -3}, 50);
    // Placed right on top of the second enemy. All the checks up to the next Initialize look at
    // what Launch alone restored, before new shot values could cover up an old one.
    Projectile& again = Launch({5, -3});
    ASSERT_EQ(&again, &projectile);
    // These four values belong to the last shot. An old target kind or damage kept here could hurt
    // someone before the new shot is set up.
    EXPECT_EQ(again.Velocity(), glm::vec2(0.0f));
    EXPECT_EQ(again.Damage(), 0);
    EXPECT_EQ(again.TargetEntityType(), EntityType::None);
    EXPECT_EQ(again.SourceEntity(), nullptr);
    EXPECT_EQ(again.KnockbackSettings().Force(), Settings::KnockbackSettings().Force()) << "a new projectile's push";
    EXPECT_EQ(again.KnockbackSettings().Duration(), Settings::KnockbackSettings().Duration());
    EXPECT_NEAR(again.GetTransform().Angle(), 0.0f, 1e-4f) << "unturned";
    EXPECT_TRUE(again.projectileBody->ActiveSelf()) << "visible";
    auto* collider = again.projectileBody->GetComponent<Engine::CircleCollider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsActiveAndEnabled());
    EXPECT_TRUE(again.trailRenderer->Emitting());
    EXPECT_EQ(again.trailRenderer->PositionCount(), 0) << "no trail left from the last flight";
    EXPECT_TRUE(again.limitedLifetime->IsEnabled());
    EXPECT_EQ(again.projectileRigidbody2D->Velocity(), glm::vec2(0.0f)) << "still until initialised";
    auto* sprite = again.projectileBody->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    // A higher sequence draws later. The reused projectile must move past a renderer made since
    // its first flight, and its trail must still come before its sprite, or it would be drawn
    // differently from a new one.
    EXPECT_GT(again.trailRenderer->Sequence(), later->Sequence());
    EXPECT_GT(sprite->Sequence(), again.trailRenderer->Sequence()) << "in the order its template made them";

    // It hits again, for its new damage and without a push, and stays where it was shot.
    again.Initialize({0, 0}, 7, Knockback(0, 0), EntityType::Enemy, nullptr);
    // 0.2 s is 12 frames. The projectile does not move, so the hit comes from overlapping the
    // enemy where it stands: 50 - 7 = 43.
    StepSeconds(0.2f);
    EXPECT_EQ(second.Health()->CurrentHealth(), 43);
    EXPECT_EQ(second.EntityMovement()->KnockbackVelocity(), glm::vec2(0.0f));
    EXPECT_EQ(glm::vec2(again.GetTransform().Position()), glm::vec2(5, -3));
    EXPECT_FALSE(again.projectileBody->ActiveSelf());
    // And it lives its whole lifetime again: 1.2 s from the shot.
    EXPECT_EQ(FramesUntilParked(again), 73 - 12);
}

}  // namespace
}  // namespace ActorsTests
