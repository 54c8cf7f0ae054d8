// Resetting a run: stats, level and coins back to their start values, then the level is built again.
#include "ServicesTestSupport.h"

namespace ServicesTests {
namespace {

using Stats::StatId;
using Stats::StatModifier;
using ::testing::ElementsAre;
constexpr auto Coins = Currency::Currency::Coins;

class GameStateTest : public ServicesTest {};

TEST_F(GameStateTest, ResetRestoresTheRunThenReloadsTheActiveScene) {
    int builds = 0;
    Engine::SceneLoader::Register("Level", [&builds](Engine::Scene&) {
        ++builds;
        Engine::SceneObject::Create("levelThing");
    });
    ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow("Level"));
    Engine::Ref<Engine::SceneObject> firstLevelObject = &Engine::SceneLoader::ActiveScene().GetRoot(0);

    // The services live outside the level, as they do on the persistent root.
    auto& settingsService = MakeSettingsService(MakeSettings({0, 10, 20}, 40));
    Engine::SceneLoader::KeepAlive(settingsService.GetSceneObject());
    Stats::StatsService stats;
    Experience::ExperienceService experience(settingsService);
    Currency::CurrencyService currency(settingsService);
    GameState::GameStateService gameState(stats, experience, currency);

    stats.AddStatModifier(StatModifier(StatId::CowboyDamage, 3.0f));
    experience.ChangeXp(12);
    currency.ChangeCurrencyAmount(Coins, 500);
    ASSERT_EQ(experience.CurrentLevel(), 1);

    BusJournal journal;
    gameState.Reset();
    EXPECT_THAT(journal.Take(), ElementsAre("Currency Coins 40"));
    EXPECT_EQ(experience.CurrentLevel(), 0);
    EXPECT_EQ(experience.CurrentXp(), 0);
    EXPECT_EQ(currency.GetCurrencyAmount(Coins), 40);
    stats.AddStatModifier(StatModifier(StatId::CowboyDamage, 1.0f));
    EXPECT_THAT(journal.Take(), ElementsAre("Stat CowboyDamage 1"));

    // The reload happens at the end of the frame.
    EXPECT_TRUE(Engine::SceneLoader::HasPendingLoad());
    EXPECT_EQ(builds, 1);
    Step();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(Engine::SceneLoader::ActiveScene().Name(), "Level");
    EXPECT_FALSE(firstLevelObject);
    EXPECT_EQ(Engine::SceneLoader::ActiveScene().RootCount(), 1);
    EXPECT_EQ(currency.GetCurrencyAmount(Coins), 40);
}

}  // namespace
}  // namespace ServicesTests
