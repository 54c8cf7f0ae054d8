#pragma once
// Strict loading of a level description (content/levels/<name>.json): every field the records list is
// required, enums load only from their members' numbers, unknown members are refused, and every enemy
// group must name an enemy record of the game settings. Any fault throws Engine::JsonError naming the
// file and the dotted path of the field.
#include <filesystem>
#include <string>

#include "engine/json/Json.h"
#include "game/Gameplay/Level/LevelDescription.h"

namespace Orbelle::Dustwain::Services::Settings {
class GameSettings;
}

namespace Orbelle::Dustwain::Gameplay::Level {

/// Reads level descriptions.
class LevelDescriptionLoader {
public:
    /// The folder of the level files, relative to the content folder.
    static constexpr const char* LevelsFolder = "levels";

    /// The path of level `name` under `contentRoot`: levels/<name>.json.
    static std::filesystem::path LevelFile(const std::filesystem::path& contentRoot, const std::string& name);
    /// Reads and checks the level file at `file` against `settings`.
    static LevelDescription LoadLevel(const std::filesystem::path& file, const Services::Settings::GameSettings& settings);
    /// Reads and checks a parsed level document; `file` names it in errors.
    static LevelDescription ReadLevel(const Engine::Json& document, const std::string& file,
                                      const Services::Settings::GameSettings& settings);
};

}  // namespace Orbelle::Dustwain::Gameplay::Level
