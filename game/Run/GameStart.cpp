#include "game/Run/GameStart.h"

#include "engine/platform/desktop/DesktopDisplay.h"
#include "engine/platform/desktop/FullscreenToggle.h"
#include "engine/audio/Audio.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "game/Common/Init/Bootstrapper.h"
#include "game/Debug/DebugMenus.h"
#include "game/GameContent.h"
#include "game/Gameplay/UI/GameInterface.h"
#include "game/Plugins/Tinkerdeck/DebugMenuController.h"
#include "game/Plugins/Tinkerdeck/DefaultContainerRegistry.h"
#include "game/Plugins/Tinkerdeck/DefaultTemplates.h"
#include "game/Samples/ActorsSandbox.h"
#include "game/Samples/ConsentSample.h"
#include "game/Samples/InterfaceSandbox.h"
#include "game/Samples/PolygonGallery.h"
#include "game/Samples/StressScene.h"
#include "game/Services/Analytics/AnalyticsService.h"
#include "packages/analytics/Runtime/Core/AnalyticsModule.h"
#include "packages/user-consent/Runtime/Scripts/UserConsentModule.h"

namespace Dustwain::App {

void RegisterProgramContent() {
    Orbelle::Dustwain::RegisterGameContent();
    Orbelle::Dustwain::Samples::RegisterPolygonGallery();
    Orbelle::Dustwain::Samples::RegisterConsentSample();
    // The consent module's settings are shipped content: a broken file stops the program here.
    Kitwork::UserConsent::UserConsentModule::Initialize();
    // The debug menu's look is shipped content too.
    Orbelle::Dustwain::Debug::RegisterDebugMenus();
    Tinkerdeck::DefaultTemplates::Register();
    Tinkerdeck::DefaultContainerRegistry::Shared();
    Orbelle::Dustwain::Gameplay::UI::RegisterGameInterface();
    Orbelle::Dustwain::Samples::RegisterInterfaceSandbox();
    Orbelle::Dustwain::Samples::RegisterActorsSandbox();
    Orbelle::Dustwain::Samples::RegisterStressScene();
}

void ConnectModules() {
    Kitwork::UserConsent::UserConsentModule::ConnectToAnalytics();
    Kitwork::Analytics::AnalyticsModuleSettings::Load();
}

void StartGameServices(DebugMenuMode debugMenu) {
    // The game's analytics service starts the studio's analytics module; the program joins the two.
    Orbelle::Dustwain::Services::Analytics::AnalyticsService::SetModuleInitializer(
        [](const std::optional<std::string>& customUserId) { Kitwork::Analytics::AnalyticsModule::Initialize(customUserId); });
    Orbelle::Common::Init::Bootstrapper::Initialize();
    // The debug menu builds its menus once, with the services registered; it lives across scene loads.
    if (debugMenu != DebugMenuMode::Off) {
        if (Tinkerdeck::DebugMenuController* menu = Tinkerdeck::DebugMenuLoading::LoadDefaultDebugMenu())
            menu->SetDebugMenuShown(debugMenu == DebugMenuMode::Open);
    }
}

void ShutDownProgram() {
    Engine::Audio::CloseDevice();
    try {
        Engine::Application::NotifyQuitting();
    } catch (...) {
        // A quit handler failed: what was stored is still saved before the error ends the program.
        Engine::PreferenceStore::Main().Save();
        throw;
    }
    Engine::World::Instance().Shutdown();
    Engine::TaskScheduler::Main().Reset();
    Engine::PreferenceStore::Main().Save();
    Engine::Font::CloseAll();
    Engine::Graphics::Close();
    FullscreenToggle::Reset();
    DesktopDisplay::Close();
}

}  // namespace Dustwain::App
