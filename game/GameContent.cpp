#include "game/GameContent.h"

#include <memory>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/Common/Init/GlobalObjects.h"
#include "game/Gameplay/Level/LevelDescriptionLoader.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "game/Gameplay/Constants/PhysicsLayers.h"
#include "game/Gameplay/Templates/ActorTemplates.h"
#include "game/Services/Initializer.h"
#include "game/Services/Settings/GameSettingsService.h"
#include "game/Services/Settings/SettingsLoader.h"

namespace Orbelle::Dustwain {
namespace {

using Services::Settings::ComponentSettings;
using Services::Settings::GameSettings;
using Services::Settings::SettingsLoader;

/// One load of the settings assets.
struct LoadedSettings {
    GameSettings gameSettings;
    ComponentSettings componentSettings;
    Gameplay::Level::LevelDescription level1;
};

/// Every load, kept for the process: services and components keep references into the assets.
std::vector<std::unique_ptr<const LoadedSettings>>& Loads() {
    static auto* loads = new std::vector<std::unique_ptr<const LoadedSettings>>();
    return *loads;
}

}  // namespace

void RegisterGameContent() {
    // A portrait game: a wider screen shows the reference layout's 9:16 field whole, centred, between
    // bars; a taller one shows the same width of the world and more of the road.
    Engine::Screen::SetMaxPlayFieldAspect(Engine::Canvas::kReferenceResolution.x / Engine::Canvas::kReferenceResolution.y);
    const auto& root = Engine::Resources::ContentRoot();
    // Both assets are read before anything is registered, so broken content registers nothing.
    auto settings = std::make_unique<LoadedSettings>(LoadedSettings{
        SettingsLoader::LoadGameSettings(root / SettingsLoader::GameSettingsAsset),
        SettingsLoader::LoadComponentSettings(root / SettingsLoader::ComponentSettingsAsset),
        {},
    });
    // The level is checked against the settings just read (its enemies must have records there).
    settings->level1 = Gameplay::Level::LevelDescriptionLoader::LoadLevel(
        Gameplay::Level::LevelDescriptionLoader::LevelFile(root, Level1Name), settings->gameSettings);
    // Checked before anything is registered too; applying it only sets the process-wide matrix.
    Gameplay::Constants::PhysicsLayers::LoadMatrix(root / Gameplay::Constants::PhysicsLayers::MatrixAsset);
    const LoadedSettings& loaded = *Loads().emplace_back(std::move(settings));

    Engine::ObjectTemplates::Register("GlobalObjects", [&loaded](Engine::SceneObject& root) {
        root.AddComponent<Orbelle::Common::Init::GlobalObjects>();
        auto* gameSettingsService = root.AddComponent<Services::Settings::GameSettingsService>(loaded.gameSettings);
        root.AddComponent<Services::Initializer>(gameSettingsService);
    });
    Gameplay::Templates::RegisterActorTemplates(&loaded.componentSettings.ShotCameraShakeSettings(),
                                                &loaded.componentSettings.TrainCameraShakeSettings(),
                                                &loaded.componentSettings.CowboyEquipmentSetDataCollection());
    Gameplay::Level::RegisterLevelScene(Level1Name, loaded.level1);
}

const Services::Settings::GameSettings* LoadedGameSettings() {
    return Loads().empty() ? nullptr : &Loads().back()->gameSettings;
}

const Gameplay::Level::LevelDescription* LoadedLevel1() { return Loads().empty() ? nullptr : &Loads().back()->level1; }

const Services::Settings::ComponentSettings* LoadedComponentSettings() {
    return Loads().empty() ? nullptr : &Loads().back()->componentSettings;
}

}  // namespace Orbelle::Dustwain
