// Fuzz target for the root settings asset (content/Settings/GameSettings.json) through the game's
// settings loader. Only Engine::JsonError may come out, naming the file; a record that loads can be
// searched for every enemy and perk it lists.
#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"
#include "game/Services/Settings/SettingsLoader.h"

using Orbelle::Dustwain::Services::Settings::EnemySettingsData;
using Orbelle::Dustwain::Services::Settings::GameSettings;
using Orbelle::Dustwain::Services::Settings::PerkSettingsData;
using Orbelle::Dustwain::Services::Settings::SettingsLoader;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Both the parser and the settings reader are given this name, and the handler below compares
    // it with the one the error carries. Being static, it is built on the first input and reused
    // for the rest.
    static const std::string kFile = "GameSettings.json";
    try {
        const Engine::Json document = Engine::ParseJsonText(FuzzSupport::Text(data, size), kFile);
        // Parsing accepts any well-formed JSON; this step turns it into a typed record. Either
        // step may throw, and then none of the checks below run.
        const GameSettings settings = SettingsLoader::ReadGameSettings(document, kFile);
        FuzzSupport::Check(!settings.ExperienceSettingsData().LevelExperience().empty(), "a settings asset loaded with an empty level curve");
        for (const EnemySettingsData& enemy : settings.EnemySettings().EnemySettingsDataCollection()) {
            const EnemySettingsData* found = nullptr;
            // The lookup result, the pointer and the id are tested in that order, so a lookup that
            // returns true but leaves the pointer null is reported instead of dereferenced. Ids
            // are compared, not addresses, so another entry with an equal id also passes.
            FuzzSupport::Check(settings.EnemySettings().TryGetEnemySettingsData(enemy.Id(), found) && found &&
                                   found->Id() == enemy.Id(),
                               "an enemy of the catalogue is not found by its id");
        }
        for (const PerkSettingsData& perk : settings.PerkSettings().PerkSettingsDataCollection()) {
            const PerkSettingsData* found = nullptr;
            FuzzSupport::Check(settings.PerkSettings().TryGetPerkSettingsData(perk.PerkId(), found) && found &&
                                   found->PerkId() == perk.PerkId(),
                               "a perk of the catalogue is not found by its id");
        }
    } catch (const Engine::JsonError& error) {
        // Exceptions of other types are not caught here, so they escape to libFuzzer and count as
        // a crash.
        FuzzSupport::Check(error.File() == kFile, "a settings error does not name the file");
    }
    return 0;
}
