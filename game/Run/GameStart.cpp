#include "game/Run/GameStart.h"

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/PauseRequest.h"
#include "game/Common/Init/Bootstrapper.h"
#include "game/Common/ServiceLocator.h"
#include "game/Debug/DebugMenus.h"
#include "game/GameContent.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "game/Gameplay/UI/GameInterface.h"
#include "game/Plugins/Tinkerdeck/DebugMenuController.h"
#include "game/Plugins/Tinkerdeck/DefaultContainerRegistry.h"
#include "game/Plugins/Tinkerdeck/DefaultTemplates.h"
#include "game/Run/GameAudio.h"
#include "game/Samples/ActorsSandbox.h"
#include "game/Samples/ConsentSample.h"
#include "game/Samples/InterfaceSandbox.h"
#include "game/Samples/PolygonGallery.h"
#include "game/Samples/StressScene.h"
#include "game/Services/Analytics/AnalyticsRecording.h"
#include "game/Services/Analytics/AnalyticsService.h"
#include "packages/analytics/Runtime/Core/AnalyticsModule.h"
#include "packages/user-consent/Runtime/Scripts/UserConsentModule.h"

namespace Orbelle::Dustwain::Run {

void GameStart::RegisterContent() {
    RegisterGameContent();
    Samples::RegisterPolygonGallery();
    Samples::RegisterConsentSample();
    // The consent module's settings are shipped content: a broken file stops the program here.
    Kitwork::UserConsent::UserConsentModule::Initialize();
    // The debug menu's look is shipped content too.
    Debug::RegisterDebugMenus();
    Tinkerdeck::DefaultTemplates::Register();
    Tinkerdeck::DefaultContainerRegistry::Shared();
    // The sounds of the game's events play from the interface's popup layer, beside the popup manager.
    Gameplay::UI::RegisterGameInterface(&Audio::GameAudio::AddToPopupLayer);
    Samples::RegisterInterfaceSandbox();
    Samples::RegisterActorsSandbox();
    Samples::RegisterStressScene();
}

void GameStart::ConnectModules() {
    Kitwork::UserConsent::UserConsentModule::ConnectToAnalytics();
    Kitwork::Analytics::AnalyticsModuleSettings::Load();
}

void GameStart::StartServices(DebugMenuMode debugMenu) {
    // The player's analytics switch holds from the first event on (the launch's own included).
    Services::Analytics::AnalyticsRecording::Load();
    // The game's analytics service starts the studio's analytics module; the start-up joins the two.
    Services::Analytics::AnalyticsService::SetModuleInitializer(
        [](const std::optional<std::string>& customUserId) { Kitwork::Analytics::AnalyticsModule::Initialize(customUserId); });
    Common::Init::Bootstrapper::Initialize();
    // The debug menu builds its menus once, with the services registered; it lives across scene loads.
    if (debugMenu != DebugMenuMode::Off) {
        if (Tinkerdeck::DebugMenuController* menu = Tinkerdeck::DebugMenuLoading::LoadDefaultDebugMenu())
            menu->SetDebugMenuShown(debugMenu == DebugMenuMode::Open);
    }
    // The pause key belongs to the level's pause panel (its controller reads the key) while a level
    // runs; elsewhere it quits.
    Engine::SetPauseRequestHandler([] { return Common::ServiceLocator::Get<Gameplay::Level::LevelRunRecord>() != nullptr; });
}

bool GameStart::LoadFirstScene(const std::string& name) {
    if (!Engine::SceneLoader::LoadSceneNow(name)) return false;
    // The scene is built and its first frame comes next: what a driver of the window waits for.
    Engine::Log::Debug("playing scene '" + name + "'");
    return true;
}

}  // namespace Orbelle::Dustwain::Run
