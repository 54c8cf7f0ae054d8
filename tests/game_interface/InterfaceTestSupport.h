#pragma once
// Fixture for the interface tests: the game services registered from the shipped settings (changed per
// test when needed), a 1080 × 1920 screen, and a level scene "Interface" that holds the game's
// interface; the teardown clears the world, the registry, input and the global time state.
#include <filesystem>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/OffscreenIndicators/OffscreenIndicatorController.h"
#include "game/Gameplay/UI/GameInterface.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"
#include "game/Services/Experience/PopupRequestEvent.h"
#include "game/Services/GameState/GameStateService.h"
#include "game/Services/Perks/PerksService.h"
#include "game/Services/Settings/GameSettingsService.h"
#include "game/Services/Settings/SettingsLoader.h"
#include "game/Services/Stats/StatsService.h"
#include "game/Services/TimeScale/TimeScaleService.h"
#include "packages/event-bus/Runtime/EventManager.h"
#include "game/Run/GameAudio.h"
#include "engine/scope/EngineScope.h"
#include "game/Run/GameScope.h"

namespace InterfaceTests {

namespace Settings = Orbelle::Dustwain::Services::Settings;
namespace UI = Orbelle::Dustwain::Gameplay::UI;
namespace Popups = Orbelle::Dustwain::Gameplay::Popups;
namespace Indicators = Orbelle::Dustwain::Gameplay::OffscreenIndicators;
using Orbelle::Common::ServiceLocator;
using Orbelle::Dustwain::Gameplay::Popups::PopupId;
using Orbelle::Dustwain::Services::Currency::Currency;
using Orbelle::Dustwain::Services::Currency::CurrencyService;
using Orbelle::Dustwain::Services::Experience::ExperienceService;
using Orbelle::Dustwain::Services::GameState::GameStateService;
using Orbelle::Dustwain::Services::Perks::PerkId;
using Orbelle::Dustwain::Services::Perks::PerksService;
using Orbelle::Dustwain::Services::Stats::StatsService;
using Orbelle::Dustwain::Services::TimeScale::TimeScaleService;

inline std::filesystem::path SourceContent() { return std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content"; }

/// The shipped root settings asset as a JSON document, to be changed by a test.
inline Engine::Json ShippedGameSettingsJson() {
    return Engine::LoadJsonFile(SourceContent() / Settings::SettingsLoader::GameSettingsAsset);
}

class InterfaceTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, Orbelle::Dustwain::Run::GameScopeParts()};

    void SetUp() override {
        Engine::Random::InitState(7);
        Engine::Screen::SetSize(1080, 1920);
        Engine::Resources::SetContentRoot(SourceContent());
        UI::RegisterGameInterface(&Orbelle::Dustwain::Audio::GameAudio::AddToPopupLayer);  // as the start-up does
    }

    void TearDown() override { engineScope.End(); }

    /// Registers the services over `settingsDocument` (the shipped settings when null).
    void StartServices(const Engine::Json* settingsDocument = nullptr) {
        // The document is copied, so the caller's is only read and need not outlive this call.
        const Engine::Json document = settingsDocument ? *settingsDocument : ShippedGameSettingsJson();
        settings = std::make_unique<Settings::GameSettings>(Settings::SettingsLoader::ReadGameSettings(document, "test.json"));
        Engine::SceneObject* holder = Engine::SceneObject::Create("Settings");
        // The holder has to survive the scene load in StartInterface, because the services built
        // below refer to the component on it.
        Engine::SceneLoader::KeepAlive(*holder);
        settingsService = holder->AddComponent<Settings::GameSettingsService>(*settings);
        // The order follows the constructors: the settings service exists already, stats come
        // before perks, and the game state comes last because it takes stats, experience and
        // currency.
        timeScale = std::make_unique<TimeScaleService>();
        stats = std::make_unique<StatsService>();
        experience = std::make_unique<ExperienceService>(*settingsService);
        currency = std::make_unique<CurrencyService>(*settingsService);
        perks = std::make_unique<PerksService>(*stats, *settingsService);
        gameState = std::make_unique<GameStateService>(*stats, *experience, *currency);
        ServiceLocator::Add<Settings::GameSettingsService>(settingsService);
        ServiceLocator::Add<TimeScaleService>(timeScale.get());
        ServiceLocator::Add<StatsService>(stats.get());
        ServiceLocator::Add<ExperienceService>(experience.get());
        ServiceLocator::Add<CurrencyService>(currency.get());
        ServiceLocator::Add<PerksService>(perks.get());
        ServiceLocator::Add<GameStateService>(gameState.get());
    }

    /// Services (when not started yet) and the "Interface" scene with the game's interface, one frame run.
    void StartInterface() {
        // timeScale doubles as the sign that the services are running. A test that has called
        // StartServices itself keeps its own settings.
        if (!timeScale) StartServices();
        // Runs on each load of the scene, so a reload replaces the pointers in ui and raises
        // builds. Copies of the old pointers held by a test are then out of date. The callback
        // captures the fixture, so teardown clears the loader.
        Engine::SceneLoader::Register("Interface", [this](Engine::Scene&) {
            ++builds;
            ui = UI::BuildGameInterface();
        });
        // A failed ASSERT leaves only this function, not the calling test, which goes on.
        ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow("Interface"));
        Step();
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(kFrame);
    }
    /// Runs frames for `seconds` of real time.
    static void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    static void Request(PopupId id) { Relaywork::EventManager::Instance().Raise(Orbelle::Dustwain::Services::Experience::PopupRequestEvent(id)); }
    // A null popup counts as not shown, and so does one whose parent is inactive.
    static bool Shown(const Engine::Component* popup) { return popup && popup->GetSceneObject().ActiveInHierarchy(); }

    // Members are destroyed in reverse order, so the services go before the settings and gameState
    // goes before the services it was built on.
    std::unique_ptr<Settings::GameSettings> settings;
    // Owned by its scene object, not by the fixture; null until StartServices and not to be used
    // after the world has shut down.
    Settings::GameSettingsService* settingsService = nullptr;
    std::unique_ptr<TimeScaleService> timeScale;
    std::unique_ptr<StatsService> stats;
    std::unique_ptr<ExperienceService> experience;
    std::unique_ptr<CurrencyService> currency;
    std::unique_ptr<PerksService> perks;
    std::unique_ptr<GameStateService> gameState;
    UI::GameInterface ui;
    // Counts how often the scene has been built, which lets a test tell a reload from an interface
    // that simply stayed.
    int builds = 0;
};

}  // namespace InterfaceTests
