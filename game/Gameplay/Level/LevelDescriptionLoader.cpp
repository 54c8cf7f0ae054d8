/*
 * Turns a level's JSON file into a LevelDescription in two stages. LoadLevel parses the file and
 * hands the document to ReadLevel, which fills the records and then looks up each enemy group's id
 * in the game settings. No state is kept between calls.
 */
#include "game/Gameplay/Level/LevelDescriptionLoader.h"

#include "game/Services/Settings/GameSettings.h"

namespace Orbelle::Dustwain::Gameplay::Level {

std::filesystem::path LevelDescriptionLoader::LevelFile(const std::filesystem::path& contentRoot, const std::string& name) {
    return contentRoot / LevelsFolder / (name + ".json");
}

LevelDescription LevelDescriptionLoader::LoadLevel(const std::filesystem::path& file,
                                                   const Services::Settings::GameSettings& settings) {
    const Engine::Json document = Engine::LoadJsonFile(file);
    return ReadLevel(document, file.string(), settings);
}

LevelDescription LevelDescriptionLoader::ReadLevel(const Engine::Json& document, const std::string& file,
                                                   const Services::Settings::GameSettings& settings) {
    Engine::JsonReader reader(document, file);
    LevelDescription level = Engine::ReadRecord<LevelDescription>(reader);
    // An enemy whose id has no settings record could not be set up: refuse the level here, naming the
    // group, rather than failing when the enemy wakes.
    for (std::size_t i = 0; i < level.enemyGroups.size(); ++i) {
        // The lookup needs somewhere to put the record, but only its yes or no answer is used
        // here.
        const Services::Settings::EnemySettingsData* found = nullptr;
        const std::string& id = level.enemyGroups[i].enemyId;
        if (!settings.EnemySettings().TryGetEnemySettingsData(id, found)) {
            std::string known;
            for (const auto& record : settings.EnemySettings().EnemySettingsDataCollection())
                known += (known.empty() ? "" : ", ") + record.Id();
            // The index counts from zero, so an unknown id in the second group is reported for
            // entry 1 of enemyGroups. The first such group ends the reading, and later ones are
            // not examined.
            throw Engine::JsonError(file, Engine::JsonDetail::IndexPath("enemyGroups", i) + ".enemyId",
                                    "\"" + id + "\" is not an enemy of the game settings (known: " + known + ")");
        }
    }
    return level;
}

}  // namespace Orbelle::Dustwain::Gameplay::Level
