#pragma once
// Loads the game's settings assets and the campaign's levels and registers the game's object
// templates and scenes (the levels, the title and the shop) with the engine. The program calls it once at start-up, before the Bootstrapper runs.
#include <map>
#include <string>

#include "game/Gameplay/Level/LevelDescription.h"
#include "game/Services/Settings/ComponentSettings.h"
#include "game/Services/Settings/GameSettings.h"

namespace Orbelle::Dustwain {

/// Loads and checks the settings assets and the level description under Engine::Resources::ContentRoot() (throwing
/// Engine::JsonError, naming the file and the field, for broken content), then registers every
/// template and scene of the game. Calling it again loads the assets afresh; assets loaded earlier
/// stay alive, since services made from them may still refer to them.
void RegisterGameContent();

/// The root settings asset of the last RegisterGameContent; null before the first one succeeded.
const Services::Settings::GameSettings* LoadedGameSettings();

/// The name of the campaign's first level (Services::Campaign::Campaign::Levels lists them all).
inline constexpr const char* Level1Name = "Level1";

/// The description of Level1 (content/levels/Level1.json) of the last RegisterGameContent; null before
/// the first one succeeded.
const Gameplay::Level::LevelDescription* LoadedLevel1();
/// The description of the campaign level `name` (content/levels/<name>.json) of the last
/// RegisterGameContent; null for another name or before the first one succeeded.
const Gameplay::Level::LevelDescription* LoadedLevel(const std::string& name);

/// The stored values that change how a run plays (the shop's record, the campaign's progress, the
/// hints already shown), as text by key: what a replay carries so that it plays back the same.
std::map<std::string, std::string> CaptureStoredPlayState();
/// Puts captured values into the preference store (in place of what it holds for those keys).
void RestoreStoredPlayState(const std::map<std::string, std::string>& state);

/// The component-held settings of the last RegisterGameContent; null before the first one succeeded.
const Services::Settings::ComponentSettings* LoadedComponentSettings();

}  // namespace Orbelle::Dustwain
