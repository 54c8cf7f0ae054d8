/*
 * Turns settings JSON into records by two routes. The root asset has the same shape as
 * GameSettings, so one ReadRecord call covers it, nested records included; the component asset
 * groups its records under component names, so that outer layer is walked by hand. Each Load
 * function parses a file, then hands the document and its path to the matching Read function. The
 * remaining functions read one record from a reader the caller has already positioned.
 */
#include "game/Services/Settings/SettingsLoader.h"

namespace Orbelle::Dustwain::Services::Settings {

GameSettings SettingsLoader::LoadGameSettings(const std::filesystem::path& file) {
    const Engine::Json document = Engine::LoadJsonFile(file);
    return ReadGameSettings(document, file.string());
}

ComponentSettings SettingsLoader::LoadComponentSettings(const std::filesystem::path& file) {
    const Engine::Json document = Engine::LoadJsonFile(file);
    return ReadComponentSettings(document, file.string());
}

GameSettings SettingsLoader::ReadGameSettings(const Engine::Json& document, const std::string& file) {
    return Engine::ReadRecord<GameSettings>(document, file);
}

ComponentSettings SettingsLoader::ReadComponentSettings(const Engine::Json& document, const std::string& file) {
    Engine::JsonReader reader(document, file);
    // ComponentSettings has no field list of its own; its private fields are filled directly here,
    // which works because it befriends SettingsLoader.
    ComponentSettings record;
    {
        Engine::JsonReader train = reader.Child("Train");
        train.Required("cameraShakeSettings", record.trainCameraShakeSettings);
        // Takes no list of names, so it must come after every Required call on this reader: what
        // counts as known is what has been asked for.
        train.RejectUnknownMembers();
    }
    {
        Engine::JsonReader attack = reader.Child("CowboyAttackController");
        attack.Required("shotCameraShakeSettings", record.shotCameraShakeSettings);
        attack.RejectUnknownMembers();
    }
    {
        Engine::JsonReader cowboy = reader.Child("CowboyEntity");
        // Reads the whole outfit array in one call. Outfits are given by enum number, so 389110
        // loads as Three, while 3 is refused.
        cowboy.Required("cowboyEquipmentSetDataCollection", record.cowboyEquipmentSetDataCollection);
        cowboy.RejectUnknownMembers();
    }
    // Checks the top level only, after all three children have been requested. A fourth component
    // beside them fails here; a stray field inside Train has already failed in that block.
    reader.RejectUnknownMembers();
    return record;
}

// Each record lists its fields once (VisitMembers); the strict reader follows that list.

ConvoySettingsData SettingsLoader::ReadConvoySettingsData(Engine::JsonReader& reader) { return Engine::ReadRecord<ConvoySettingsData>(reader); }

CarbineWagonSettingsData SettingsLoader::ReadCarbineWagonSettingsData(Engine::JsonReader& reader) { return Engine::ReadRecord<CarbineWagonSettingsData>(reader); }

CowboySettingsData SettingsLoader::ReadCowboySettingsData(Engine::JsonReader& reader) { return Engine::ReadRecord<CowboySettingsData>(reader); }

EnemySettings SettingsLoader::ReadEnemySettings(Engine::JsonReader& reader) { return Engine::ReadRecord<EnemySettings>(reader); }

EnemySettingsData SettingsLoader::ReadEnemySettingsData(Engine::JsonReader& reader) { return Engine::ReadRecord<EnemySettingsData>(reader); }

ProjectileSettingsData SettingsLoader::ReadProjectileSettingsData(Engine::JsonReader& reader) { return Engine::ReadRecord<ProjectileSettingsData>(reader); }

KnockbackSettings SettingsLoader::ReadKnockbackSettings(Engine::JsonReader& reader) { return Engine::ReadRecord<KnockbackSettings>(reader); }

SkillSettings SettingsLoader::ReadSkillSettings(Engine::JsonReader& reader) { return Engine::ReadRecord<SkillSettings>(reader); }

FrenzySkillSettingsData SettingsLoader::ReadFrenzySkillSettingsData(Engine::JsonReader& reader) { return Engine::ReadRecord<FrenzySkillSettingsData>(reader); }

SlowdownSkillSettingsData SettingsLoader::ReadSlowdownSkillSettingsData(Engine::JsonReader& reader) { return Engine::ReadRecord<SlowdownSkillSettingsData>(reader); }

AccelerateSkillSettingsData SettingsLoader::ReadAccelerateSkillSettingsData(Engine::JsonReader& reader) { return Engine::ReadRecord<AccelerateSkillSettingsData>(reader); }

// The check for an empty curve sits in the record's CheckMembers, so it also holds when the curve
// is read as part of the root asset. A single entry passes and makes 0 the highest level.
ExperienceSettingsData SettingsLoader::ReadExperienceSettingsData(Engine::JsonReader& reader) { return Engine::ReadRecord<ExperienceSettingsData>(reader); }

PerkSettings SettingsLoader::ReadPerkSettings(Engine::JsonReader& reader) { return Engine::ReadRecord<PerkSettings>(reader); }

PerkSettingsData SettingsLoader::ReadPerkSettingsData(Engine::JsonReader& reader) { return Engine::ReadRecord<PerkSettingsData>(reader); }

CameraShakeSettings SettingsLoader::ReadCameraShakeSettings(Engine::JsonReader& reader) { return Engine::ReadRecord<CameraShakeSettings>(reader); }

CowboyEquipmentSetData SettingsLoader::ReadCowboyEquipmentSetData(Engine::JsonReader& reader) { return Engine::ReadRecord<CowboyEquipmentSetData>(reader); }

// The type belongs to the Stats namespace but loads through its field list like the settings
// records.
Stats::StatModifier SettingsLoader::ReadStatModifier(Engine::JsonReader& reader) {
    return Engine::ReadRecord<Stats::StatModifier>(reader);
}

}  // namespace Orbelle::Dustwain::Services::Settings
