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
#include "engine/prefs/PreferenceStore.h"
#include "game/Gameplay/UI/FirstRunHints.h"
#include "game/Services/Campaign/Campaign.h"
#include "game/Services/Shop/Shop.h"
#include "game/Services/Initializer.h"
#include "game/Title/TitleScene.h"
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
    std::vector<Gameplay::Level::LevelDescription> levels;  ///< the campaign's levels, in order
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
    // The levels are checked against the settings just read (their enemies must have records there).
    for (const std::string& name : Services::Campaign::Campaign::Levels())
        settings->levels.push_back(Gameplay::Level::LevelDescriptionLoader::LoadLevel(
            Gameplay::Level::LevelDescriptionLoader::LevelFile(root, name), settings->gameSettings));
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
    const auto& names = Services::Campaign::Campaign::Levels();
    for (std::size_t i = 0; i < names.size(); ++i) Gameplay::Level::RegisterLevelScene(names[i], loaded.levels[i]);
    Title::RegisterTitleScenes();
}

const Services::Settings::GameSettings* LoadedGameSettings() {
    return Loads().empty() ? nullptr : &Loads().back()->gameSettings;
}

const Gameplay::Level::LevelDescription* LoadedLevel1() { return LoadedLevel(Level1Name); }

const Gameplay::Level::LevelDescription* LoadedLevel(const std::string& name) {
    const int index = Services::Campaign::Campaign::IndexOf(name);
    return Loads().empty() || index < 0 ? nullptr : &Loads().back()->levels[static_cast<std::size_t>(index)];
}

std::map<std::string, std::string> CaptureStoredPlayState() {
    auto& store = Engine::PreferenceStore::Main();
    std::map<std::string, std::string> state;
    for (const char* key : {Services::Shop::Shop::PrefsKey, Services::Campaign::Campaign::PrefsKey})
        if (store.HasKey(key)) state[key] = store.GetString(key, "");
    state[Gameplay::UI::FirstRunHints::PrefsKey] = std::to_string(store.GetInt(Gameplay::UI::FirstRunHints::PrefsKey, 0));
    return state;
}

void RestoreStoredPlayState(const std::map<std::string, std::string>& state) {
    auto& store = Engine::PreferenceStore::Main();
    for (const char* key : {Services::Shop::Shop::PrefsKey, Services::Campaign::Campaign::PrefsKey}) {
        const auto found = state.find(key);
        if (found == state.end())
            store.DeleteKey(key);
        else
            store.SetString(key, found->second);
    }
    const auto hints = state.find(Gameplay::UI::FirstRunHints::PrefsKey);
    std::int32_t shown = 0;
    if (hints != state.end()) {
        try {
            shown = static_cast<std::int32_t>(std::stol(hints->second));
        } catch (const std::exception&) {
            shown = 0;  // a value that is not a number: every hint counts as not shown yet
        }
    }
    store.SetInt(Gameplay::UI::FirstRunHints::PrefsKey, shown);
}

const Services::Settings::ComponentSettings* LoadedComponentSettings() {
    return Loads().empty() ? nullptr : &Loads().back()->componentSettings;
}

}  // namespace Orbelle::Dustwain
