#pragma once
// Shared helpers for the game-services tests: settings built from the shipped asset (optionally
// changed), a journal of the bus events the services raise, and a fixture that tears the world, the
// registry and the global time state down after each test.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Delegate.h"
#include "engine/core/Frame.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/platform/Screen.h"
#include "game/Common/ServiceLocator.h"
#include "game/Services/Analytics/AnalyticsService.h"
#include "game/Services/Currency/CurrencyChangedEvent.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"
#include "game/Services/Experience/LevelUpEvent.h"
#include "game/Services/Experience/PopupRequestEvent.h"
#include "game/Services/GameState/GameStateService.h"
#include "game/Services/Perks/PerkAppliedEvent.h"
#include "game/Services/Perks/PerksService.h"
#include "game/Services/Settings/GameSettingsService.h"
#include "game/Services/Settings/SettingsLoader.h"
#include "game/Services/Stats/StatChangedEvent.h"
#include "game/Services/Stats/StatsService.h"
#include "game/Services/TimeScale/TimeScaleService.h"
#include "packages/event-bus/Runtime/EventManager.h"
#include "engine/scope/EngineScope.h"
#include "game/Run/GameScope.h"

namespace ServicesTests {

namespace Settings = Orbelle::Dustwain::Services::Settings;
namespace Stats = Orbelle::Dustwain::Services::Stats;
namespace Perks = Orbelle::Dustwain::Services::Perks;
namespace Experience = Orbelle::Dustwain::Services::Experience;
namespace Currency = Orbelle::Dustwain::Services::Currency;
namespace GameState = Orbelle::Dustwain::Services::GameState;
namespace TimeScale = Orbelle::Dustwain::Services::TimeScale;
namespace Analytics = Orbelle::Dustwain::Services::Analytics;

/// The content folder of the source tree.
inline std::filesystem::path SourceContent() { return std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content"; }

/// The shipped root settings asset as a JSON document, to be changed by a test.
inline Engine::Json ShippedGameSettingsJson() {
    return Engine::LoadJsonFile(SourceContent() / Settings::SettingsLoader::GameSettingsAsset);
}

/// The shipped component settings asset as a JSON document.
inline Engine::Json ShippedComponentSettingsJson() {
    return Engine::LoadJsonFile(SourceContent() / Settings::SettingsLoader::ComponentSettingsAsset);
}

/// Writes every bus event the services raise as one line, in the order they arrive.
class BusJournal {
public:
    BusJournal() {
        auto& bus = Relaywork::EventManager::Instance();
        bus.AddListener<Stats::StatChangedEvent>(Engine::MakeDelegate(this, &BusJournal::OnStat));
        bus.AddListener<Perks::PerkAppliedEvent>(Engine::MakeDelegate(this, &BusJournal::OnPerk));
        bus.AddListener<Experience::LevelUpEvent>(Engine::MakeDelegate(this, &BusJournal::OnLevelUp));
        bus.AddListener<Experience::PopupRequestEvent>(Engine::MakeDelegate(this, &BusJournal::OnPopup));
        bus.AddListener<Currency::CurrencyChangedEvent>(Engine::MakeDelegate(this, &BusJournal::OnCurrency));
    }
    ~BusJournal() {
        auto& bus = Relaywork::EventManager::Instance();
        bus.RemoveListener<Stats::StatChangedEvent>(Engine::MakeDelegate(this, &BusJournal::OnStat));
        bus.RemoveListener<Perks::PerkAppliedEvent>(Engine::MakeDelegate(this, &BusJournal::OnPerk));
        bus.RemoveListener<Experience::LevelUpEvent>(Engine::MakeDelegate(this, &BusJournal::OnLevelUp));
        bus.RemoveListener<Experience::PopupRequestEvent>(Engine::MakeDelegate(this, &BusJournal::OnPopup));
        bus.RemoveListener<Currency::CurrencyChangedEvent>(Engine::MakeDelegate(this, &BusJournal::OnCurrency));
    }
    BusJournal(const BusJournal&) = delete;
    BusJournal& operator=(const BusJournal&) = delete;

    /// The lines written so far, emptying the journal.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(m_lines);
        return out;
    }
    /// The perk records of the PerkAppliedEvents seen, in order.
    std::vector<const Settings::PerkSettingsData*> appliedPerks;
    /// Runs after every event is written (lets a test look at the world at that moment).
    std::function<void()> onEvent;

private:
    void Write(std::string line) {
        m_lines.push_back(std::move(line));
        if (onEvent) onEvent();
    }
    void OnStat(const Stats::StatChangedEvent& e) {
        std::ostringstream text;
        text << "Stat " << Engine::ToString(e.StatId()) << " " << e.StatValue();
        Write(text.str());
    }
    void OnPerk(const Perks::PerkAppliedEvent& e) {
        appliedPerks.push_back(&e.PerkSettingsData());
        Write(std::string("Perk ") + Engine::ToString(e.PerkSettingsData().PerkId()));
    }
    void OnLevelUp(const Experience::LevelUpEvent& e) { Write("LevelUp " + std::to_string(e.CurrentLevel())); }
    void OnPopup(const Experience::PopupRequestEvent& e) { Write(std::string("Popup ") + Engine::ToString(e.PopupId())); }
    void OnCurrency(const Currency::CurrencyChangedEvent& e) {
        Write(std::string("Currency ") + Engine::ToString(e.Currency()) + " " + std::to_string(e.Amount()));
    }

    std::vector<std::string> m_lines;
};

class ServicesTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, Orbelle::Dustwain::Run::GameScopeParts()};
    void TearDown() override { engineScope.End(); }

    /// Settings read from `document`; kept alive by the fixture.
    const Settings::GameSettings& SettingsFrom(const Engine::Json& document) {
        m_settings.push_back(std::make_unique<Settings::GameSettings>(Settings::SettingsLoader::ReadGameSettings(document, "test.json")));
        return *m_settings.back();
    }
    /// The shipped settings with the level curve and starting coins replaced.
    const Settings::GameSettings& MakeSettings(std::vector<std::int32_t> levelExperience, std::int64_t startingCoins = 0) {
        Engine::Json document = ShippedGameSettingsJson();
        document["experienceSettingsData"]["levelExperience"] = levelExperience;
        document["startingCoins"] = startingCoins;
        return SettingsFrom(document);
    }
    /// A GameSettingsService component on a new scene object, holding `settings`.
    Settings::GameSettingsService& MakeSettingsService(const Settings::GameSettings& settings) {
        Engine::SceneObject* holder = Engine::SceneObject::Create("Settings");
        return *holder->AddComponent<Settings::GameSettingsService>(settings);
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(1.0f / 60.0f);
    }

private:
    std::vector<std::unique_ptr<Settings::GameSettings>> m_settings;
};

}  // namespace ServicesTests
