#pragma once
// Loads the game's settings assets and registers the game's object templates and scenes with the
// engine. The program calls it once at start-up, before the Bootstrapper runs.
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

/// The name of the game's level.
inline constexpr const char* Level1Name = "Level1";

/// The description of Level1 (content/levels/Level1.json) of the last RegisterGameContent; null before
/// the first one succeeded.
const Gameplay::Level::LevelDescription* LoadedLevel1();

/// The component-held settings of the last RegisterGameContent; null before the first one succeeded.
const Services::Settings::ComponentSettings* LoadedComponentSettings();

}  // namespace Orbelle::Dustwain
