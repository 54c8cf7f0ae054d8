// The convoy: idle then moving with its acceleration and skill multipliers, the column layout and
// sway, the win (paid once) and the loss, progress, where enemies ride, wagons added by perks, dust
// behind the tail only, the wagons' hit flash and the animation rate.
#include "game/Gameplay/Popups/BestResult.h"
#include "ConvoyTestSupport.h"
#include "engine/physics/BoxCollider2D.h"

#include <map>

#include "engine/render/Skeleton.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/Gameplay/Entities/Convoy/WagonVisuals.h"
#include "game/Services/Perks/PerkAppliedEvent.h"
#include "game/Services/Settings/PerkSettings.h"

namespace ActorsTests {
namespace {

using Orbelle::Dustwain::Gameplay::Skills::SkillActiveStateChangedEvent;
using Orbelle::Dustwain::Gameplay::Skills::SkillId;

// Puts the skill event straight on the bus, so a test can switch a skill on and off at an exact
// frame. A skill stays in force until the test raises it again with false.
void RaiseSkill(SkillId id, bool active) { Relaywork::EventManager::Instance().Raise(SkillActiveStateChangedEvent(id, active)); }

TEST_F(ConvoyTest, StandsForTimeToMoveThenReachesTopSpeedAfterAccelerationTime) {
    // The arguments are the wait in seconds, the acceleration and the top speed, so the run-up
    // lasts 3 / 5 = 0.6 s.
    UseConvoySettings(3, 5, 3);
    Convoy::ConvoyEntity& convoy = MakeConvoy({{}});
    // StepSeconds runs whole frames: 2.95 s is 177 of them, three short of the 180 that make 3 s,
    // so rounding in the summed frame times cannot start the convoy early.
    StepSeconds(2.95f);
    EXPECT_EQ(convoy.CurrentState(), Convoy::ConvoyStates::Idle);
    EXPECT_EQ(convoy.GetTransform().Position().y, 0.0f);
    StepSeconds(0.1f);  // 3 s reached
    EXPECT_EQ(convoy.CurrentState(), Convoy::ConvoyStates::Moving);
    // About 0.55 s of movement has passed after this, a speed near 5 * 0.55 = 2.75. The six frames
    // that follow pass the 0.6 s mark, where the speed has to stop at 3 instead of growing on to
    // 3.25.
    StepSeconds(0.5f);
    EXPECT_LT(convoy.CurrentSpeed(), 3.0f);
    StepSeconds(0.1f);  // 0.6 s of movement
    EXPECT_FLOAT_EQ(convoy.CurrentSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(convoy.NormalizedSpeed(), 1.0f);
    const float y = convoy.GetTransform().Position().y;
    StepSeconds(1.0f);
    EXPECT_NEAR(convoy.GetTransform().Position().y - y, 3.0f, 1e-3f);
}

TEST_F(ConvoyTest, SpeedSkillMultipliersCombineAndTheSpeedFollowsThemAtTheAcceleration) {
    UseConvoySettings(0, 5, 3);
    Convoy::ConvoyEntity& convoy = MakeConvoy({{}});
    // One second covers the 0.6 s run-up, so the first step below starts from a steady 3.
    StepSeconds(1.0f);
    ASSERT_FLOAT_EQ(convoy.CurrentSpeed(), 3.0f);
    // Each row starts from what the row before left active, so their order matters. Accelerate
    // doubles and Slowdown halves the base speed of 3: 3 * 2 = 6, 6 * 0.5 = 3, 3 * 0.5 = 1.5, then
    // 3 again. The time is the change in speed over the acceleration of 5, for slowing down too:
    // (6 - 3) / 5 = 0.6 and (3 - 1.5) / 5 = 0.3.
    const struct {
        const char* name;
        SkillId skill;
        bool active;
        float maximum;
        float secondsToReach;
    } steps[] = {
        {"Accelerate", SkillId::Accelerate, true, 6.0f, 0.6f},
        {"PlusSlowdown", SkillId::Slowdown, true, 3.0f, 0.6f},
        {"AccelerateEnds", SkillId::Accelerate, false, 1.5f, 0.3f},
        {"SlowdownEnds", SkillId::Slowdown, false, 3.0f, 0.3f},
        {"OtherSkillIgnored", SkillId::Frenzy, true, 3.0f, 0.0f},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        const float from = convoy.CurrentSpeed();
        RaiseSkill(s.skill, s.active);
        // Checked before a frame runs: the limit follows the event at once, and only the current
        // speed needs time to catch up.
        EXPECT_FLOAT_EQ(convoy.MaxSpeed(), s.maximum);
        // A row with zero seconds keeps its speed, so there is no gradual change to catch
        // half-way.
        if (s.secondsToReach > 0.0f) {
            StepSeconds(s.secondsToReach - 0.1f);
            EXPECT_NE(convoy.CurrentSpeed(), s.maximum) << "changes gradually from " << from;
        }
        // Makes up the 0.1 s held back above and adds three frames of margin.
        StepSeconds(0.15f);
        EXPECT_FLOAT_EQ(convoy.CurrentSpeed(), s.maximum);
    }
    EXPECT_FLOAT_EQ(convoy.NormalizedSpeed(), 1.0f);
}

TEST_F(ConvoyTest, ColumnSitsHalfLengthsAndAGapBehindEachWagon) {
    UseConvoySettings(3, 5, 3);
    // A wagon's offset is the previous one's minus half of both lengths and the gap. With lengths
    // 3, 3, 4 and a gap of 1: 0, then -(1.5 + 1 + 1.5) = -4, then -4 - (1.5 + 1 + 2) = -8.5. The
    // lead wagon stays at 0 whatever its length.
    const struct {
        std::vector<WagonShape> column;
        float gap;
        std::vector<float> positions;
    } cases[] = {
        {{{Convoy::WagonType::Dustwain, 3}, {Convoy::WagonType::Goods, 3}, {Convoy::WagonType::Carbine, 4}}, 1.0f, {0, -4, -8.5f}},
        {{{Convoy::WagonType::Dustwain, 2}, {Convoy::WagonType::Dustwain, 2}}, 0.0f, {0, -2}},
        {{{Convoy::WagonType::Dustwain, 5}}, 3.0f, {0}},
    };
    for (const auto& c : cases) {
        Convoy::ConvoyEntity& convoy = MakeConvoy(c.column, c.gap);
        Step();
        std::vector<float> positions;
        for (const auto& w : convoy.wagons) positions.push_back(w->GetTransform().LocalPosition().y);
        // Exact comparison works because these offsets are multiples of a half, which a float
        // holds without rounding.
        EXPECT_EQ(positions, c.positions);
        // The cases share one world, so the convoy and its finish are removed, and a frame is run,
        // before the next pair is built.
        Engine::Destroy(&convoy.GetSceneObject());
        Engine::Destroy(finish);
        Step();
    }
}

TEST_F(ConvoyTest, SwayStartsAtPhaseZeroAndLagsByIndex) {
    UseConvoySettings(0, 5, 3);
    Convoy::ConvoyEntity& convoy = MakeConvoy({{}, {}, {}});
    convoy.waveSpeed = 1.0f;  // the phase advances one radian per second of movement
    Step();
    EXPECT_EQ(convoy.wagons[0]->GetTransform().LocalPosition().x, 0.0f);
    StepSeconds(0.5f);
    EXPECT_NE(convoy.wagons[0]->GetTransform().LocalPosition().x, 0.0f);
    // A wagon whose turn has not come sits at exactly zero, not merely close to it.
    EXPECT_EQ(convoy.wagons[2]->GetTransform().LocalPosition().x, 0.0f);
    // 30 + 29 frames give a phase of about 0.98, and the 6 frames after the next checks bring it
    // to about 1.08. Wagon 2 has to start swaying between the two, while wagon 1 is already
    // moving.
    StepSeconds(0.49f);  // the phase is just below 1.0
    EXPECT_NE(convoy.wagons[1]->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_EQ(convoy.wagons[2]->GetTransform().LocalPosition().x, 0.0f);
    StepSeconds(0.1f);
    EXPECT_NE(convoy.wagons[2]->GetTransform().LocalPosition().x, 0.0f);
    for (const auto& w : convoy.wagons) EXPECT_LE(std::abs(w->GetTransform().LocalPosition().x), convoy.waveAmplitude);
}

TEST_F(ConvoyTest, FinishPaysTheRewardWithGoodsWagonsOnceAndTheConvoyCanNoLongerDie) {
    UseConvoySettings(0, 50, 20, 100, 100, 20);
    BusJournal journal;
    Convoy::ConvoyEntity& convoy =
        MakeConvoy({{Convoy::WagonType::Dustwain, 3}, {Convoy::WagonType::Goods, 3}, {Convoy::WagonType::Goods, 3}}, 1.0f, 10.0f);
    // The base reward of 100 plus 20 for each of the two goods wagons.
    EXPECT_EQ(convoy.GetCoinsReward(), 140);
    // Drops whatever building the convoy raised, so the next Take holds the finish alone.
    journal.Take();
    StepSeconds(2.0f);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Coins 140", "Popup WinPopup"}));
    EXPECT_FALSE(convoy.IsEnabled());
    const float y = convoy.GetTransform().Position().y;
    // A second more at the finish must neither move the convoy nor pay or ask for the popup again.
    StepSeconds(1.0f);
    EXPECT_EQ(convoy.GetTransform().Position().y, y);
    EXPECT_TRUE(journal.Take().empty());
    // The hit still raises its damage number, but more damage than the whole health no longer
    // kills after the win.
    convoy.Health()->Change(-1000, nullptr);
    EXPECT_FALSE(convoy.IsDead());
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"Number -1000"});
    EXPECT_FLOAT_EQ(convoy.GetProgress(), 1.0f);
    // The run is the best so far: the whole road, and a fastest win of about the seconds it took.
    const Orbelle::Dustwain::Gameplay::Popups::BestResult best = Orbelle::Dustwain::Gameplay::Popups::BestResults::Load();
    EXPECT_FLOAT_EQ(best.furthestProgress, 1.0f);
    EXPECT_EQ(best.wins, 1);
    // Reaching speed 20 takes 0.4 s and 4 units, and the other 6 units take 0.3 s, so the win
    // comes after about 0.7 s; the bounds are loose around that.
    EXPECT_GT(best.fastestWinSeconds, 0.5f);
    EXPECT_LT(best.fastestWinSeconds, 2.5f);
}

TEST_F(ConvoyTest, DeathAsksForTheLosePopupOnce) {
    UseConvoySettings(3, 5, 3, 30);
    BusJournal journal;
    // Best results are stored; compare with what earlier tests in this process left there.
    const Orbelle::Dustwain::Gameplay::Popups::BestResult before = Orbelle::Dustwain::Gameplay::Popups::BestResults::Load();
    Convoy::ConvoyEntity& convoy = MakeConvoy({{}});
    EXPECT_EQ(convoy.Health()->MaxHealth(), 30);
    // Keeps the damage numbers out of the journal, which should then hold the popup alone.
    convoy.Health()->shouldDisplayDamageNumbers = false;
    convoy.Health()->Change(-20, nullptr);
    convoy.Health()->Change(-20, nullptr);
    // Health 30 is used up by the second hit of 20; this third one strikes a dead convoy and must
    // not ask for the popup or count the run again.
    convoy.Health()->Change(-20, nullptr);
    EXPECT_TRUE(convoy.IsDead());
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"Popup LosePopup"});
    const Orbelle::Dustwain::Gameplay::Popups::BestResult best = Orbelle::Dustwain::Gameplay::Popups::BestResults::Load();
    EXPECT_EQ(best.runs, before.runs + 1);
    EXPECT_EQ(best.wins, before.wins);
}

// A convoy without health would be won or lost the moment the run started: the settings are refused.
TEST_F(ConvoyTest, ZeroHealthInTheSettingsIsRefusedAtLoad) {
    EXPECT_THROW(UseConvoySettings(3, 5, 3, 0), Engine::JsonError);
}

TEST_F(ConvoyTest, ProgressRunsFromZeroToOneAndStaysThere) {
    // With an acceleration of 1000 the top speed of 10 is reached within the first frame, so
    // distance is simply 10 units a second.
    UseConvoySettings(0, 1000, 10);
    // Starting at y = -5 shows that progress is measured from the starting point and not from the
    // world's origin.
    Convoy::ConvoyEntity& convoy = MakeConvoy({{}}, 1.0f, 20.0f, {0, -5});
    EXPECT_FLOAT_EQ(convoy.GetProgress(), 0.0f);
    StepSeconds(1.0f);  // about 10 units of 20
    EXPECT_NEAR(convoy.GetProgress(), 0.5f, 0.02f);
    // Four seconds at speed 10 would cover 40 units, twice the road, yet progress has to stop at
    // 1.
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(convoy.GetProgress(), 1.0f);
}

TEST_F(ConvoyTest, AFinishAtTheStartIsReachedAndAColumnWithoutWagonsIsAimedAtItself) {
    UseConvoySettings(3, 5, 3);
    Convoy::ConvoyEntity& convoy = MakeConvoy({}, 1.0f, 0.0f, {2, 5});
    EXPECT_FLOAT_EQ(convoy.GetProgress(), 1.0f);  // not a division by zero
    const glm::vec2 target = convoy.GetEnemyTargetPosition({-5, 0});
    EXPECT_EQ(target, glm::vec2(2, 5));
}

TEST_F(ConvoyTest, EnemiesAimBesideTheLeadWagonOnTheSideTheyComeFrom) {
    UseConvoySettings(3, 5, 3);
    Convoy::ConvoyEntity& convoy = MakeConvoy({{Convoy::WagonType::Dustwain, 3}, {}}, 1.0f, 100.0f, {1, 2});
    Step();
    // The lead wagon is centred on (1, 2) with length 3. The target's x lies 0.7 + 2 = 2.7 from
    // the centre on the enemy's side, or on the centre itself when the enemy has no side. Its y is
    // the enemy's own, held within 2 - 1.5 = 0.5 and 2 + 1.5 = 3.5, so an enemy at y = 10 aims at
    // 3.5.
    const struct {
        const char* name;
        glm::vec2 enemy;
        glm::vec2 target;
    } cases[] = {
        {"FromTheLeft", {-6, 3}, {1 - 0.7f - 2, 3}},
        {"FromTheRight", {9, 1}, {1 + 0.7f + 2, 1}},
        {"FromAboveOffTheTop", {3, 10}, {1 + 0.7f + 2, 3.5f}},
        {"OnTheCentreLine", {1, -10}, {1, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec2 target = convoy.GetEnemyTargetPosition(c.enemy);
        EXPECT_NEAR(target.x, c.target.x, 1e-4f);
        EXPECT_NEAR(target.y, c.target.y, 1e-4f);
    }
}

// Adds to the convoy fixture the shipped perks by id and two wagon templates of length 2, goods at
// index 0 and carbine at index 1. Apply raises the perk's event directly, leaving the convoy to
// add the wagon itself.
class ConvoyPerkTest : public ConvoyTest {
protected:
    void SetUp() override {
        ConvoyTest::SetUp();
        const auto& settings = UseConvoySettings(3, 5, 3, 100, 100, 20);
        // The map points into the settings object, which therefore has to outlive every use of the
        // map.
        for (const auto& perk : settings.PerkSettings().PerkSettingsDataCollection()) perks[perk.PerkId()] = &perk;
        // The builder captures the type by value because it runs later, when a perk adds a wagon
        // and this loop is long over.
        for (auto [name, type] : {std::pair{"TestGoodsWagon", Convoy::WagonType::Goods}, std::pair{"TestCarbineWagon", Convoy::WagonType::Carbine}})
            templates.push_back(&Engine::ObjectTemplates::Register(name, [type](Engine::SceneObject& root) {
                BuildWagon(root, {type, 2.0f});
            }));
    }
    void Apply(Orbelle::Dustwain::Services::Perks::PerkId id) {
        // Guards the lookup below, where operator[] would insert a null pointer for a missing
        // perk. A failed assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(perks.count(id)) << "the shipped catalogue lacks the perk";
        Relaywork::EventManager::Instance().Raise(Orbelle::Dustwain::Services::Perks::PerkAppliedEvent(*perks[id]));
    }
    std::map<Orbelle::Dustwain::Services::Perks::PerkId, const Settings::PerkSettingsData*> perks;
    std::vector<Engine::ObjectTemplate*> templates;
};

TEST_F(ConvoyPerkTest, WagonPerksAddWagonsAtTheTailWithDustBehindTheTailOnly) {
    using Orbelle::Dustwain::Services::Perks::PerkId;
    Convoy::ConvoyEntity& convoy = MakeConvoy({{Convoy::WagonType::Dustwain, 3}, {Convoy::WagonType::Dustwain, 3}});
    // Both templates are set before a perk is applied, since the convoy builds the new wagons from
    // them.
    convoy.goodsWagonTemplate = templates[0];
    convoy.carbineWagonTemplate = templates[1];
    Step();
    EXPECT_FALSE(convoy.wagons[0]->DustParticleSystem()->IsEmitting());
    EXPECT_TRUE(convoy.wagons[1]->DustParticleSystem()->IsEmitting());
    EXPECT_FALSE(convoy.HasCarbineWagon());

    // A perk that is not about wagons must leave the column as it is.
    Apply(PerkId::CowboyDamage);
    EXPECT_EQ(convoy.wagons.size(), 2u);
    Apply(PerkId::GoodsWagon);
    Apply(PerkId::CarbineWagon);
    ASSERT_EQ(convoy.wagons.size(), 4u);
    EXPECT_EQ(convoy.wagons[2]->WagonType(), Convoy::WagonType::Goods);
    EXPECT_EQ(convoy.wagons[3]->WagonType(), Convoy::WagonType::Carbine);
    EXPECT_TRUE(convoy.HasCarbineWagon());
    EXPECT_EQ(convoy.GetCoinsReward(), 120);
    EXPECT_EQ(convoy.wagons[3]->ConvoyEntity(), &convoy);
    // Lengths 3, 3, 2, 2 with gaps of 1: half of each neighbour's length plus one gap apart.
    EXPECT_FLOAT_EQ(convoy.wagons[1]->GetTransform().LocalPosition().y, -4.0f);
    // The column is laid out again as the perk is applied, with no frame run in between: -4 - (1.5
    // + 1 + 1) = -7.5, then -7.5 - (1 + 1 + 1) = -10.5.
    EXPECT_FLOAT_EQ(convoy.wagons[2]->GetTransform().LocalPosition().y, -7.5f);
    EXPECT_FLOAT_EQ(convoy.wagons[3]->GetTransform().LocalPosition().y, -10.5f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(convoy.wagons[i]->DustParticleSystem()->IsEmitting()) << i;
    EXPECT_TRUE(convoy.wagons[3]->DustParticleSystem()->IsEmitting());
    // A new wagon flashes with the others.
    convoy.Health()->Change(-5, nullptr);
    for (const auto& w : convoy.wagons) EXPECT_TRUE(w->meshRendererColorFlasher->IsFlashing());
}

// Only the wagon struck flashes (the one nearest to what hurt the convoy), briefly and not fully red;
// damage from nowhere in particular flashes them all; a heal flashes none.
TEST_F(ConvoyTest, OnlyTheWagonStruckFlashesBrieflyAndOnDamageOnly) {
    UseConvoySettings(3, 5, 3);
    Convoy::ConvoyEntity& convoy = MakeConvoy({{}, {}, {}});
    Step();
    auto tint = [&](int i) { return convoy.wagons[static_cast<std::size_t>(i)]->meshRendererColorFlasher->meshRenderers[0]->MultiplyColor(); };
    // A bullet striking the middle wagon: its position is the middle wagon's.
    Engine::SceneObject* bullet = Engine::SceneObject::Create("Bullet");
    bullet->GetTransform().SetPosition(convoy.wagons[1]->GetTransform().Position() + glm::vec3(0.6f, 0.4f, 0));
    Engine::Component* source = bullet->AddComponent<Engine::BoxCollider2D>();
    convoy.Health()->Change(-1, source);
    Step(3);  // half-way: the tint at its strongest
    EXPECT_LT(tint(1).g, 0.7f);
    EXPECT_GT(tint(1).g, 0.3f) << "a light tint, not a red wagon";
    EXPECT_NEAR(tint(1).r, 1.0f, 1e-4f);
    for (int i : {0, 2}) {
        EXPECT_EQ(tint(i), Engine::Color::White()) << i;
        EXPECT_FALSE(convoy.wagons[static_cast<std::size_t>(i)]->meshRendererColorFlasher->IsFlashing()) << i;
    }
    // Six more frames, nine since the hit, by which time the tint has to be back to plain white.
    StepSeconds(0.1f);  // 0.12 s in all
    EXPECT_EQ(tint(1), Engine::Color::White());
    EXPECT_FALSE(convoy.wagons[1]->meshRendererColorFlasher->IsFlashing());

    convoy.Health()->Change(-1, nullptr);
    for (const auto& w : convoy.wagons) EXPECT_TRUE(w->meshRendererColorFlasher->IsFlashing());
    // Lets the flashes of the hit above run out; otherwise the check after the heal would still
    // see them.
    StepSeconds(0.2f);
    // The heal names the same source as the first hit, so it is the sign of the change that
    // decides whether a wagon flashes.
    convoy.Health()->Change(3, source);
    for (const auto& w : convoy.wagons) EXPECT_FALSE(w->meshRendererColorFlasher->IsFlashing());
}

TEST_F(ConvoyTest, WagonAnimationRunsAtTheNormalisedSpeed) {
    UseConvoySettings(0.5f, 5, 3);
    Convoy::ConvoyEntity& convoy = MakeConvoy({{}});
    auto data = std::make_shared<Engine::SkeletonData>();
    // One bone and a one-second animation are enough, since only the time scale is read.
    data->AddBone({"root", -1, {0, 0}, 0, {1, 1}});
    data->AddAnimation("Roll", 1.0f);
    Engine::SceneObject* art = Engine::SceneObject::Create("Art", &convoy.wagons[0]->GetTransform());
    auto* skeleton = art->AddComponent<Engine::SkeletonAnimation>(data, "Roll", true);
    auto* visuals = art->AddComponent<Convoy::WagonVisuals>();
    visuals->skeletonAnimation = skeleton;
    visuals->wagon = convoy.wagons[0];
    Step(2);
    EXPECT_FLOAT_EQ(skeleton->TimeScale(), 0.0f);
    // About 0.23 s of movement after the 0.5 s wait: a speed near 1.2, or 0.4 of the top speed.
    StepSeconds(0.7f);
    EXPECT_GT(skeleton->TimeScale(), 0.0f);
    EXPECT_LT(skeleton->TimeScale(), 1.0f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(skeleton->TimeScale(), 1.0f);
    // The scale is measured against the base speed of 3, not the raised limit, so at 6 the
    // animation runs at 6 / 3 = 2. The change takes 0.6 s of the second that follows.
    RaiseSkill(SkillId::Accelerate, true);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(skeleton->TimeScale(), 2.0f);
}

}  // namespace
}  // namespace ActorsTests
