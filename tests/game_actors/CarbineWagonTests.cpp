// Armed wagons: shots at the enemy nearest the convoy's detector, the muzzle by side, the rate with
// its stat in whole frames, the damage stat, and the shoot and idle animations.
#include "ConvoyTestSupport.h"

#include "engine/render/AnimationState.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/Gameplay/Entities/Convoy/CarbineWagonAttackController.h"
#include "game/Gameplay/Entities/Convoy/CarbineWagonVisuals.h"
#include "game/Gameplay/Entities/Convoy/WagonVisuals.h"
#include "game/Gameplay/Projectiles/Projectile.h"
#include "game/Gameplay/Templates/ActorTemplates.h"
#include "game/Services/Perks/PerksService.h"
#include "game/Services/Stats/StatChangedEvent.h"
#include "game/Services/Stats/StatsService.h"

namespace ActorsTests {
namespace {

using Convoy::CarbineWagonAttackController;
using Convoy::CarbineWagonStates;
using Orbelle::Dustwain::Services::Stats::StatChangedEvent;
using Orbelle::Dustwain::Services::Stats::StatId;

// Sends the stat's new total, not an increment, over the global bus, so a listener reacts without
// being passed in.
void RaiseStat(StatId id, float total) { Relaywork::EventManager::Instance().Raise(StatChangedEvent(id, total)); }

class CarbineWagonTest : public ConvoyTest {
protected:
    // Registers the settings before the templates, the level and the convoy that are built from
    // them. The attackSpeed setting counts shots per second, while the controller's GetAttackSpeed
    // gives the seconds between two shots. AddWagon appends at the tail, which is why the carbine
    // wagon is fetched with back().
    void UseCarbine(float attackSpeed, float range = 6.0f) {
        Engine::Json document = ShippedSettings();
        auto& convoy = document["convoySettingsData"];
        // Far longer than any test here lasts, so the convoy stands still and offsets from the
        // wagon stay true.
        convoy["timeToMove"] = 1000.0f;
        convoy["attackRange"] = range;
        convoy["carbineWagonSettingsData"]["attackSpeed"] = attackSpeed;
        convoy["carbineWagonSettingsData"]["projectileSettingsData"]["damage"] = 6;
        RegisterSettings(document);
        Orbelle::Dustwain::Gameplay::Templates::RegisterActorTemplates();
        MakeLevel();
        convoyEntity = &MakeConvoy({{Convoy::WagonType::Dustwain, 3}});
        convoyEntity->AddWagon(*Engine::ObjectTemplates::Find("CarbineWagon"));
        attack = convoyEntity->wagons.back()->GetComponent<CarbineWagonAttackController>();
        // One test calls this once per case; a shot left over from the case before would end its
        // wait for a shot at once.
        shots.clear();
        attack->Shot.Add(Engine::MakeDelegate(this, &CarbineWagonTest::OnShot));
    }
    void OnShot(bool right) {
        shots.push_back(right);
        frames.push_back(Engine::Time::FrameCount());
    }
    static std::vector<Orbelle::Dustwain::Gameplay::Projectiles::Projectile*> Projectiles() {
        std::vector<Orbelle::Dustwain::Gameplay::Projectiles::Projectile*> out;
        // Looks at root objects only, which is where shots are spawned, and passes over those
        // already due for destruction but still in the scene.
        Engine::Scene& scene = Engine::World::Instance().ActiveScene();
        for (int i = 0; i < scene.RootCount(); ++i)
            if (auto* p = scene.GetRoot(i).GetComponent<Orbelle::Dustwain::Gameplay::Projectiles::Projectile>(); p && !scene.GetRoot(i).IsDestroyPending())
                out.push_back(p);
        return out;
    }
    Convoy::ConvoyEntity* convoyEntity = nullptr;
    CarbineWagonAttackController* attack = nullptr;
    std::vector<bool> shots;
    std::vector<std::int64_t> frames;
};

// The enemy stands 20 units from the detector, whose range is 6. At two shots a second, one second
// is time enough for a shot if the wagon took it as a target.
TEST_F(CarbineWagonTest, AnEmptyDetectorLeavesTheWagonIdle) {
    UseCarbine(2.0f);
    MakeEntity("FarEnemy", EntityType::Enemy, {20, 0}, 1000, 0.5f, false);
    StepSeconds(1.0f);
    EXPECT_EQ(attack->CurrentState(), CarbineWagonStates::Idle);
    EXPECT_TRUE(shots.empty());
}

TEST_F(CarbineWagonTest, ShotsToTheRightLeaveTheRightMuzzleAndAllOthersTheLeft) {
    // An x offset of exactly zero is the edge case: it goes to the left muzzle, as only a positive
    // x counts as right.
    const struct {
        const char* name;
        glm::vec2 enemyOffset;  // from the carbine wagon
        bool right;
    } cases[] = {{"Right", {3, 0}, true}, {"Left", {-3, 0}, false}, {"StraightUp", {0, 4}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The range is measured from the convoy's detector and not from the wagon riding behind
        // it, so it has to be wider than the enemy offsets alone.
        UseCarbine(2.0f, 10.0f);
        Step();
        const glm::vec2 wagonAt(attack->GetTransform().Position());
        TestEntity& enemy = MakeEntity("Enemy", EntityType::Enemy, wagonAt + c.enemyOffset, 1000, 0.3f, false);
        // Stops at the first shot, while its projectile is still near the muzzle.
        for (int i = 0; i < 6 && shots.empty(); ++i) Step();
        ASSERT_FALSE(shots.empty());
        EXPECT_EQ(shots.front(), c.right);
        auto projectiles = Projectiles();
        ASSERT_FALSE(projectiles.empty());
        const Engine::Transform& muzzle = c.right ? *attack->shootRightTransform : *attack->shootLeftTransform;
        // It started at the muzzle and flies straight at the enemy from the wagon's own position.
        const glm::vec2 v = projectiles.front()->Velocity();
        const glm::vec2 expected = glm::normalize(c.enemyOffset);
        EXPECT_NEAR(glm::dot(glm::normalize(v), expected), 1.0f, 1e-4f);
        const glm::vec2 back = glm::vec2(projectiles.front()->GetTransform().Position()) - glm::vec2(muzzle.Position());
        // With a unit direction this cross product is the distance from the line. For the right
        // case the direction is (1, 0), so it comes to minus back.y, and the distance flown along
        // x drops out.
        EXPECT_NEAR(back.x * expected.y - back.y * expected.x, 0.0f, 1e-3f);  // on the line from the muzzle
        // Each case builds its own world and services within one test body, so they are torn down
        // by hand here. Otherwise the next case would find this one's projectiles and enemy.
        Engine::World::Instance().Shutdown();
        ServiceLocator::Remove<Settings::GameSettingsService>();
        ServiceLocator::Remove<Orbelle::Dustwain::Services::Currency::CurrencyService>();
        ServiceLocator::Remove<Orbelle::Dustwain::Services::Experience::ExperienceService>();
        ServiceLocator::Remove<Level::LevelController>();
        Kitwork::ObjectManager::ObjectPool::Clear();
        static_cast<void>(enemy);
    }
}

TEST_F(CarbineWagonTest, RateAndDamageFollowTheirStats) {
    UseCarbine(2.0f, 10.0f);
    Step();  // the wagon takes its settings before its first frame
    RaiseStat(StatId::CarbineWagonAttackSpeed, 1.0f);
    RaiseStat(StatId::CarbineWagonDamage, 1.9f);
    RaiseStat(StatId::CowboyDamage, 100.0f);  // not the wagon's
    // 2 from the settings plus 1 from the stat makes 3 shots a second, or 1/3 s between shots. For
    // damage, 6 + 1.9 = 7.9 is cut to 7.
    EXPECT_FLOAT_EQ(attack->GetAttackSpeed(), 1.0f / 3.0f);
    EXPECT_EQ(attack->GetProjectileDamage(), 7);
    MakeEntity("Enemy", EntityType::Enemy, {3, -2}, 100000, 0.3f, false);
    // 90 frames leave room for at least three shots at 22 frames apart, so two gaps or more get
    // checked.
    StepSeconds(1.5f);
    ASSERT_GE(frames.size(), 3u);
    // 1/3 s in whole frames (20, or 21 when the summed frame times fall a hair short), plus the frame
    // in which Idle sees the target again.
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(frames[i] - frames[i - 1], 21) << i;
        EXPECT_LE(frames[i] - frames[i - 1], 22) << i;
    }
    for (auto* p : Projectiles()) EXPECT_EQ(p->Damage(), 7);
}

// A carbine wagon that a perk adds after carbine perks were taken shoots with their totals at once.
TEST_F(CarbineWagonTest, AWagonAddedAfterItsStatsWereRaisedShootsWithTheirTotals) {
    UseCarbine(2.0f, 10.0f);
    Orbelle::Dustwain::Services::Stats::StatsService& stats = RegisterStats();
    using Orbelle::Dustwain::Services::Stats::StatModifier;
    stats.AddStatModifier(StatModifier(StatId::CarbineWagonAttackSpeed, 1.0f));
    stats.AddStatModifier(StatModifier(StatId::CarbineWagonDamage, 1.9f));
    auto* settings = ServiceLocator::Get<Settings::GameSettingsService>();
    Orbelle::Dustwain::Services::Perks::PerksService perks(stats, *settings);
    convoyEntity->carbineWagonTemplate = Engine::ObjectTemplates::Find("CarbineWagon");
    const std::size_t before = convoyEntity->wagons.size();
    perks.ApplyPerk(Orbelle::Dustwain::Services::Perks::PerkId::CarbineWagon);
    ASSERT_EQ(convoyEntity->wagons.size(), before + 1);
    auto* added = convoyEntity->wagons.back()->GetComponent<CarbineWagonAttackController>();
    ASSERT_NE(added, nullptr);
    Step();
    EXPECT_FLOAT_EQ(added->GetAttackSpeed(), 1.0f / 3.0f);
    // The shipped Carbine Wagon perk adds +2 carbine damage of its own: 1.9 + 2 = 3.9 adds 3.
    EXPECT_EQ(added->GetProjectileDamage(), 9);
    // The wagon that rolled before the perks has learnt them from their events; both follow the next.
    stats.AddStatModifier(StatModifier(StatId::CarbineWagonDamage, 1.1f));
    for (auto* wagon : {attack, added}) EXPECT_EQ(wagon->GetProjectileDamage(), 11);
    MakeEntity("Enemy", EntityType::Enemy, {3, -2}, 100000, 0.3f, false);
    StepSeconds(0.5f);
    ASSERT_FALSE(Projectiles().empty());
    for (auto* p : Projectiles()) EXPECT_EQ(p->Damage(), 11);
}

TEST_F(CarbineWagonTest, AShotPlaysItsSidesShootAnimationThenItsIdle) {
    // One shot every 2 s, so the 0.6 s waited below ends well before a second shot could restart
    // the shoot animation.
    UseCarbine(0.5f, 10.0f);
    auto* visuals = convoyEntity->wagons.back()->GetComponentInChildren<Convoy::CarbineWagonVisuals>();
    ASSERT_NE(visuals, nullptr);
    Engine::AnimationState& state = visuals->skeletonAnimation->GetAnimationState();
    // The wagons animate at the convoy's speed; let this one play at its own pace for the test.
    convoyEntity->wagons.back()->GetComponentInChildren<Convoy::WagonVisuals>()->SetEnabled(false);
    visuals->skeletonAnimation->SetTimeScale(1.0f);
    MakeEntity("Enemy", EntityType::Enemy, {4, -4}, 100000, 0.3f, false);
    for (int i = 0; i < 6 && shots.empty(); ++i) Step();
    ASSERT_EQ(shots, std::vector<bool>{true});
    EXPECT_EQ(state.GetCurrent(0)->Animation(), visuals->shootRightAnimation);
    StepSeconds(0.6f);  // the shoot animation (0.5 s) completed
    EXPECT_EQ(state.GetCurrent(0)->Animation(), visuals->idleRightAnimation);
    EXPECT_TRUE(state.GetCurrent(0)->Loop());
}

}  // namespace
}  // namespace ActorsTests
