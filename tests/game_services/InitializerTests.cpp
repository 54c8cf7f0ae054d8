// Service set-up on the "GlobalObjects" root: the frame rate, the eight services and their order,
// the collaborators they share, and the analytics start-up hook.
#include <optional>

#include "ServicesTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Common/Init/Bootstrapper.h"
#include "game/GameContent.h"
#include "game/Services/Initializer.h"
#include "tests/support/TestNames.h"

namespace ServicesTests {
namespace {

using Orbelle::Common::ServiceLocator;
using Orbelle::Dustwain::Services::Initializer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
// Checks how the game's services are started and shared. Most tests create the "GlobalObjects"
// template, either directly or through Bootstrapper::Initialize, and then look at the outcome
// through ServiceLocator, the bus journal or a log sink. Hooks, sinks and journals must be in
// place before start-up, since what they observe happens while the services are being made.
// Registered() turns the registry into a string of digits, so a snapshot taken inside a callback
// shows how far the set-up had got.
constexpr auto Coins = Currency::Currency::Coins;

class InitializerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Engine::Resources::SetContentRoot(SourceContent());
        // The base TearDown clears the object templates, so the content is registered again for
        // each test.
        Orbelle::Dustwain::RegisterGameContent();
    }
    void TearDown() override {
        // Sinks set by the tests capture local variables by reference, so they must be dropped
        // before anything can log through them after the test body has ended.
        Engine::Log::SetSink({});
        ServicesTest::TearDown();
    }
    /// Which of the eight services are registered right now, in set-up order, as 0/1 digits.
    static std::string Registered() {
        // The position of a digit is the service's place in the set-up order: "11000000" means
        // that only the settings and time-scale services are registered.
        std::string bits;
        bits += ServiceLocator::Exists<Settings::GameSettingsService>() ? '1' : '0';
        bits += ServiceLocator::Exists<TimeScale::TimeScaleService>() ? '1' : '0';
        bits += ServiceLocator::Exists<Analytics::AnalyticsService>() ? '1' : '0';
        bits += ServiceLocator::Exists<Stats::StatsService>() ? '1' : '0';
        bits += ServiceLocator::Exists<Experience::ExperienceService>() ? '1' : '0';
        bits += ServiceLocator::Exists<Currency::CurrencyService>() ? '1' : '0';
        bits += ServiceLocator::Exists<Perks::PerksService>() ? '1' : '0';
        bits += ServiceLocator::Exists<GameState::GameStateService>() ? '1' : '0';
        return bits;
    }
    // Needs an object in the persistent scene, so call it only after the bootstrapper has run.
    static Engine::SceneObject& GlobalRoot() { return Engine::World::Instance().PersistentScene().GetRoot(0); }
};

// A refresh rate given as a fraction, with the whole frame rate expected from it.
struct RatioCase {
    std::uint32_t numerator;
    std::uint32_t denominator;
    int frameRate;
    friend void PrintTo(const RatioCase& c, std::ostream* out) { *out << c.numerator << "/" << c.denominator; }
};

class FrameRateRuleTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(FrameRateRuleTest, TheRatioIsDividedAndTruncated) {
    EXPECT_EQ(Initializer::TargetFrameRateFor(GetParam().numerator, GetParam().denominator), GetParam().frameRate);
}

// 60000 / 1001 is about 59.94 and becomes 59. A zero denominator gives -1 instead of a division,
// and a quotient too large for an int is held at 2147483647.
INSTANTIATE_TEST_SUITE_P(Rates, FrameRateRuleTest,
                         ::testing::Values(RatioCase{60000, 1001, 59}, RatioCase{59940, 1000, 59}, RatioCase{120, 1, 120},
                                           RatioCase{60, 1, 60}, RatioCase{144000, 1000, 144}, RatioCase{119880, 1000, 119},
                                           RatioCase{0, 1, 0}, RatioCase{60, 0, -1},
                                           RatioCase{4294967295u, 1, 2147483647}),
                         [](const ::testing::TestParamInfo<RatioCase>& info) {
                             // A slash is not allowed in a test name, so the ratio is spelled with
                             // "_over_".
                             return std::to_string(info.param.numerator) + "_over_" + std::to_string(info.param.denominator);
                         });

TEST_F(InitializerTest, TheTargetFrameRateFollowsTheScreensRefreshRate) {
    for (auto [hz, expected] : {std::pair{59.94, 59}, std::pair{120.0, 120}, std::pair{60.0, 60}, std::pair{143.856, 143}}) {
        Engine::Screen::SetRefreshRate(hz);
        // Clears the result of the previous round, so a stale value cannot satisfy the check.
        Engine::Time::SetTargetFrameRate(-1);
        // Every round creates another root. Later ones leave the registered services alone but
        // still set the frame rate.
        Engine::Instantiate(*Engine::ObjectTemplates::Find("GlobalObjects"));
        EXPECT_EQ(Engine::Time::TargetFrameRate(), expected) << hz << " Hz";
    }
}

TEST_F(InitializerTest, TheEightServicesAreRegisteredInOrderEachRightAfterItIsMade) {
    std::vector<std::string> seen;
    // Records which services exist at the moment analytics starts, and whether a custom user id
    // was passed.
    Analytics::AnalyticsService::SetModuleInitializer([&seen](const std::optional<std::string>& customUserId) {
        seen.push_back("analytics " + Registered() + (customUserId ? " with user id" : ""));
    });
    BusJournal journal;
    // Runs as soon as the journal has written an event, which here is while the currency service
    // is still being constructed.
    journal.onEvent = [&seen] { seen.push_back("currency event " + Registered()); };
    ASSERT_EQ(Registered(), "00000000");

    Orbelle::Common::Init::Bootstrapper::Initialize();

    // Each snapshot shows a 0 for the service that is acting: analytics starts, and currency
    // announces its coins, before its own registration. Everything ahead of it in the order is
    // already a 1, which proves that services are registered one at a time and not together at the
    // end.
    EXPECT_THAT(seen, ElementsAre("analytics 11000000", "currency event 11111000"));
    EXPECT_EQ(Registered(), "11111111");
    EXPECT_EQ(ServiceLocator::Get<Settings::GameSettingsService>(), GlobalRoot().GetComponent<Settings::GameSettingsService>());
    // Compares addresses: the service must refer to the loaded settings object itself, not to a
    // copy.
    EXPECT_EQ(&ServiceLocator::Get<Settings::GameSettingsService>()->GameSettings(), Orbelle::Dustwain::LoadedGameSettings());
    EXPECT_THAT(journal.Take(), ElementsAre("Currency Coins " + std::to_string(Orbelle::Dustwain::LoadedGameSettings()->StartingCoins())));
}

TEST_F(InitializerTest, PerksAndGameStateWorkOnTheRegisteredServices) {
    Orbelle::Common::Init::Bootstrapper::Initialize();
    auto* stats = ServiceLocator::Get<Stats::StatsService>();
    auto* experience = ServiceLocator::Get<Experience::ExperienceService>();
    auto* currency = ServiceLocator::Get<Currency::CurrencyService>();
    auto* perks = ServiceLocator::Get<Perks::PerksService>();
    auto* gameState = ServiceLocator::Get<GameState::GameStateService>();
    ASSERT_TRUE(stats && experience && currency && perks && gameState);

    // A perk's modifiers land in the registered stats service: its totals include them.
    const Settings::PerkSettingsData* damagePerk = nullptr;
    ASSERT_TRUE(Orbelle::Dustwain::LoadedGameSettings()->PerkSettings().TryGetPerkSettingsData(Perks::PerkId::CowboyDamage, damagePerk));
    ASSERT_FALSE(damagePerk->StatModifiers().empty());
    const Stats::StatModifier first = damagePerk->StatModifiers()[0];
    perks->ApplyPerk(*damagePerk);
    // Created after the perk is applied, so the events of ApplyPerk are not in it.
    BusJournal journal;
    stats->AddStatModifier(Stats::StatModifier(first.StatId(), 0.5f));
    // Formats the total through a stream, as BusJournal does. std::to_string would print six
    // decimals and never match.
    std::ostringstream expected;
    // The total contains the perk's share only if the perks service wrote to the same stats
    // service that is registered.
    expected << "Stat " << Engine::ToString(first.StatId()) << " " << first.Value() + 0.5f;
    EXPECT_THAT(journal.Take(), ElementsAre(expected.str()));

    // The game-state reset reaches the registered experience, currency and stats services.
    experience->ForceLevelUp();
    currency->ChangeCurrencyAmount(Coins, 1234);
    ASSERT_EQ(experience->CurrentLevel(), 1);
    // The reset reloads the active scene, so one has to be registered and loaded first. An empty
    // builder is enough.
    Engine::SceneLoader::Register("Level", [](Engine::Scene&) {});
    ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow("Level"));
    gameState->Reset();
    // Throws away the lines from the forced level-up, the coin change and the reset, leaving only
    // the stat line to check.
    journal.Take();
    EXPECT_EQ(experience->CurrentLevel(), 0);
    EXPECT_EQ(currency->GetCurrencyAmount(Coins), Orbelle::Dustwain::LoadedGameSettings()->StartingCoins());
    // The total is now just the 0.5 added here, so the perk's modifier went with the reset.
    stats->AddStatModifier(Stats::StatModifier(first.StatId(), 0.5f));
    EXPECT_THAT(journal.Take(), ElementsAre("Stat " + std::string(Engine::ToString(first.StatId())) + " 0.5"));
}

TEST_F(InitializerTest, ASecondInitializerLeavesTheFirstServicesRegistered) {
    Orbelle::Common::Init::Bootstrapper::Initialize();
    auto* stats = ServiceLocator::Get<Stats::StatsService>();
    auto* currency = ServiceLocator::Get<Currency::CurrencyService>();
    auto* settings = ServiceLocator::Get<Settings::GameSettingsService>();

    BusJournal journal;
    // Builds a complete second set of services while the first is still registered.
    Engine::SceneObject& second = Engine::Instantiate(*Engine::ObjectTemplates::Find("GlobalObjects"));
    EXPECT_EQ(ServiceLocator::Get<Stats::StatsService>(), stats);
    EXPECT_EQ(ServiceLocator::Get<Currency::CurrencyService>(), currency);
    EXPECT_EQ(ServiceLocator::Get<Settings::GameSettingsService>(), settings);
    // The second root does own a settings service; it just never replaces the registered one.
    EXPECT_NE(second.GetComponent<Settings::GameSettingsService>(), settings);
    EXPECT_EQ(journal.Take().size(), 1u);  // the second, unregistered currency service announced its start
}

TEST_F(InitializerTest, AnalyticsStartsOncePerServiceWithNoCustomUserId) {
    int starts = 0;
    bool anyUserId = false;
    Analytics::AnalyticsService::SetModuleInitializer([&](const std::optional<std::string>& customUserId) {
        ++starts;
        // Stays true once set, so an id passed in any start would be noticed, not only one in the
        // last.
        anyUserId = anyUserId || customUserId.has_value();
    });
    Orbelle::Common::Init::Bootstrapper::Initialize();
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(anyUserId);
}

TEST_F(InitializerTest, WithoutAnAnalyticsModuleTheServiceSaysSoAndStartUpGoesOn) {
    std::vector<std::string> warnings;
    Engine::Log::SetSink([&warnings](Engine::LogLevel level, std::string_view text) {
        if (level == Engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    // Holds because the fixture's TearDown removes the initializer that an earlier test may have
    // set.
    ASSERT_FALSE(Analytics::AnalyticsService::HasModuleInitializer());
    Orbelle::Common::Init::Bootstrapper::Initialize();
    EXPECT_THAT(warnings, ElementsAre(HasSubstr("analytics is not started")));
    EXPECT_EQ(Registered(), "11111111");
}

TEST_F(InitializerTest, AnInitializerWithoutSettingsRegistersNothing) {
    std::vector<std::string> errors;
    Engine::Log::SetSink([&errors](Engine::LogLevel level, std::string_view text) {
        if (level == Engine::LogLevel::Error) errors.emplace_back(text);
    });
    // With null settings the initializer logs one error and registers nothing, not even the
    // services that come first in the order.
    Engine::SceneObject::Create("bare")->AddComponent<Initializer>(nullptr);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Registered(), "00000000");
}

}  // namespace
}  // namespace ServicesTests
