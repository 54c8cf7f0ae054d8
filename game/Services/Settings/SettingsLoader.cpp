#include "game/Services/Settings/SettingsLoader.h"

namespace Orbelle::Dustwain::Services::Settings {
namespace {

/// Reads the object member `key` with `read`.
template <class Read>
auto ReadChild(Engine::JsonReader& reader, const char* key, Read read) {
    Engine::JsonReader child = reader.Child(key);
    return read(child);
}

/// Reads the array member `key`, each element an object read with `read`.
template <class Record, class Read>
std::vector<Record> ReadList(Engine::JsonReader& reader, const char* key, Read read) {
    std::vector<Record> records;
    reader.RequiredArray(key, [&](Engine::JsonReader& element, std::size_t) { records.push_back(read(element)); });
    return records;
}

}  // namespace

GameSettings SettingsLoader::LoadGameSettings(const std::filesystem::path& file) {
    const Engine::Json document = Engine::LoadJsonFile(file);
    return ReadGameSettings(document, file.string());
}

ComponentSettings SettingsLoader::LoadComponentSettings(const std::filesystem::path& file) {
    const Engine::Json document = Engine::LoadJsonFile(file);
    return ReadComponentSettings(document, file.string());
}

GameSettings SettingsLoader::ReadGameSettings(const Engine::Json& document, const std::string& file) {
    Engine::JsonReader reader(document, file);
    GameSettings record;
    reader.Required("startingCoins", record.startingCoins);
    record.convoySettingsData = ReadChild(reader, "convoySettingsData", ReadConvoySettingsData);
    record.cowboySettingsData = ReadChild(reader, "cowboySettingsData", ReadCowboySettingsData);
    record.enemySettings = ReadChild(reader, "enemySettings", ReadEnemySettings);
    record.skillSettings = ReadChild(reader, "skillSettings", ReadSkillSettings);
    record.experienceSettingsData = ReadChild(reader, "experienceSettingsData", ReadExperienceSettingsData);
    record.perkSettings = ReadChild(reader, "perkSettings", ReadPerkSettings);
    reader.RejectUnknownMembers();
    return record;
}

ComponentSettings SettingsLoader::ReadComponentSettings(const Engine::Json& document, const std::string& file) {
    Engine::JsonReader reader(document, file);
    ComponentSettings record;
    {
        Engine::JsonReader train = reader.Child("Train");
        record.trainCameraShakeSettings = ReadChild(train, "cameraShakeSettings", ReadCameraShakeSettings);
        train.RejectUnknownMembers();
    }
    {
        Engine::JsonReader attack = reader.Child("CowboyAttackController");
        record.shotCameraShakeSettings = ReadChild(attack, "shotCameraShakeSettings", ReadCameraShakeSettings);
        attack.RejectUnknownMembers();
    }
    {
        Engine::JsonReader cowboy = reader.Child("CowboyEntity");
        record.cowboyEquipmentSetDataCollection =
            ReadList<CowboyEquipmentSetData>(cowboy, "cowboyEquipmentSetDataCollection", ReadCowboyEquipmentSetData);
        cowboy.RejectUnknownMembers();
    }
    reader.RejectUnknownMembers();
    return record;
}

ConvoySettingsData SettingsLoader::ReadConvoySettingsData(Engine::JsonReader& reader) {
    ConvoySettingsData record;
    reader.Required("health", record.health);
    reader.Required("coinsReward", record.coinsReward);
    reader.Required("timeToMove", record.timeToMove);
    reader.Required("acceleration", record.acceleration);
    reader.Required("maxSpeed", record.maxSpeed);
    reader.Required("attackRange", record.attackRange);
    record.carbineWagonSettingsData = ReadChild(reader, "carbineWagonSettingsData", ReadCarbineWagonSettingsData);
    reader.Required("goodsWagonCoinsReward", record.goodsWagonCoinsReward);
    reader.RejectUnknownMembers();
    return record;
}

CarbineWagonSettingsData SettingsLoader::ReadCarbineWagonSettingsData(Engine::JsonReader& reader) {
    CarbineWagonSettingsData record;
    reader.Required("attackSpeed", record.attackSpeed);
    record.projectileSettingsData = ReadChild(reader, "projectileSettingsData", ReadProjectileSettingsData);
    reader.RejectUnknownMembers();
    return record;
}

CowboySettingsData SettingsLoader::ReadCowboySettingsData(Engine::JsonReader& reader) {
    CowboySettingsData record;
    reader.Required("speed", record.speed);
    reader.Required("attackRange", record.attackRange);
    reader.Required("attackSpeed", record.attackSpeed);
    record.projectileSettingsData = ReadChild(reader, "projectileSettingsData", ReadProjectileSettingsData);
    reader.RejectUnknownMembers();
    return record;
}

EnemySettings SettingsLoader::ReadEnemySettings(Engine::JsonReader& reader) {
    EnemySettings record;
    record.enemySettingsDataCollection = ReadList<EnemySettingsData>(reader, "enemySettingsDataCollection", ReadEnemySettingsData);
    reader.RejectUnknownMembers();
    return record;
}

EnemySettingsData SettingsLoader::ReadEnemySettingsData(Engine::JsonReader& reader) {
    EnemySettingsData record;
    reader.Required("id", record.id);
    reader.Required("health", record.health);
    reader.Required("xp", record.xp);
    reader.Required("coinsReward", record.coinsReward);
    reader.Required("speed", record.speed);
    reader.Required("attackSpeed", record.attackSpeed);
    reader.Required("startAttackRange", record.startAttackRange);
    reader.Required("stopAttackRange", record.stopAttackRange);
    record.projectileSettingsData = ReadChild(reader, "projectileSettingsData", ReadProjectileSettingsData);
    reader.RejectUnknownMembers();
    return record;
}

ProjectileSettingsData SettingsLoader::ReadProjectileSettingsData(Engine::JsonReader& reader) {
    ProjectileSettingsData record;
    reader.Required("projectileTemplate", record.projectileTemplate);
    reader.Required("speed", record.speed);
    reader.Required("damage", record.damage);
    record.knockbackSettings = ReadChild(reader, "knockbackSettings", ReadKnockbackSettings);
    reader.RejectUnknownMembers();
    return record;
}

KnockbackSettings SettingsLoader::ReadKnockbackSettings(Engine::JsonReader& reader) {
    KnockbackSettings record;
    reader.Required("force", record.force);
    reader.Required("duration", record.duration);
    reader.RejectUnknownMembers();
    return record;
}

SkillSettings SettingsLoader::ReadSkillSettings(Engine::JsonReader& reader) {
    SkillSettings record;
    record.frenzySkillSettingsData = ReadChild(reader, "frenzySkillSettingsData", ReadFrenzySkillSettingsData);
    record.slowdownSkillSettingsData = ReadChild(reader, "slowdownSkillSettingsData", ReadSlowdownSkillSettingsData);
    record.accelerateSkillSettingsData = ReadChild(reader, "accelerateSkillSettingsData", ReadAccelerateSkillSettingsData);
    reader.RejectUnknownMembers();
    return record;
}

void SettingsLoader::ReadSkillSettingsData(Engine::JsonReader& reader, SkillSettingsData& record) {
    reader.Required("startOnCooldown", record.startOnCooldown);
    reader.Required("cooldown", record.cooldown);
    reader.Required("activeTime", record.activeTime);
}

FrenzySkillSettingsData SettingsLoader::ReadFrenzySkillSettingsData(Engine::JsonReader& reader) {
    FrenzySkillSettingsData record;
    ReadSkillSettingsData(reader, record);
    reader.Required("cowboySpeedMultiplier", record.cowboySpeedMultiplier);
    reader.Required("cowboyAttackSpeedMultiplier", record.cowboyAttackSpeedMultiplier);
    reader.RejectUnknownMembers();
    return record;
}

SlowdownSkillSettingsData SettingsLoader::ReadSlowdownSkillSettingsData(Engine::JsonReader& reader) {
    SlowdownSkillSettingsData record;
    ReadSkillSettingsData(reader, record);
    reader.Required("convoyMaxSpeedMultiplier", record.convoyMaxSpeedMultiplier);
    reader.RejectUnknownMembers();
    return record;
}

AccelerateSkillSettingsData SettingsLoader::ReadAccelerateSkillSettingsData(Engine::JsonReader& reader) {
    AccelerateSkillSettingsData record;
    ReadSkillSettingsData(reader, record);
    reader.Required("convoyMaxSpeedMultiplier", record.convoyMaxSpeedMultiplier);
    reader.RejectUnknownMembers();
    return record;
}

ExperienceSettingsData SettingsLoader::ReadExperienceSettingsData(Engine::JsonReader& reader) {
    ExperienceSettingsData record;
    reader.Required("levelExperience", record.levelExperience);
    // Level 0 must exist: an empty curve has no level for the player to be at.
    if (record.levelExperience.empty()) reader.Fail("levelExperience", "the level curve needs at least one entry");
    reader.RejectUnknownMembers();
    return record;
}

PerkSettings SettingsLoader::ReadPerkSettings(Engine::JsonReader& reader) {
    PerkSettings record;
    record.perkSettingsDataCollection = ReadList<PerkSettingsData>(reader, "perkSettingsDataCollection", ReadPerkSettingsData);
    reader.RejectUnknownMembers();
    return record;
}

PerkSettingsData SettingsLoader::ReadPerkSettingsData(Engine::JsonReader& reader) {
    PerkSettingsData record;
    reader.RequiredEnum("perkId", record.perkId);
    reader.Required("weight", record.weight);
    reader.Required("iconSprite", record.iconSprite);
    reader.Required("title", record.title);
    reader.Required("description", record.description);
    record.statModifiers = ReadList<Stats::StatModifier>(reader, "statModifiers", ReadStatModifier);
    reader.RejectUnknownMembers();
    return record;
}

Stats::StatModifier SettingsLoader::ReadStatModifier(Engine::JsonReader& reader) {
    Stats::StatId statId{};
    float statValue = 0.0f;
    reader.RequiredEnum("statId", statId);
    reader.Required("statValue", statValue);
    reader.RejectUnknownMembers();
    return Stats::StatModifier(statId, statValue);
}

CameraShakeSettings SettingsLoader::ReadCameraShakeSettings(Engine::JsonReader& reader) {
    CameraShakeSettings record;
    reader.Required("isEnabled", record.isEnabled);
    reader.Required("strength", record.strength);
    reader.Required("frequency", record.frequency);
    reader.Required("duration", record.duration);
    reader.Required("isConstant", record.isConstant);
    reader.RejectUnknownMembers();
    return record;
}

CowboyEquipmentSetData SettingsLoader::ReadCowboyEquipmentSetData(Engine::JsonReader& reader) {
    CowboyEquipmentSetData record;
    reader.RequiredEnum("cowboyEquipmentSet", record.cowboyEquipmentSet);
    reader.Required("hatSprite", record.hatSprite);
    reader.Required("jacketBodySprite", record.jacketBodySprite);
    reader.Required("jacketArmSprite", record.jacketArmSprite);
    reader.Required("bootsSprite", record.bootsSprite);
    reader.RejectUnknownMembers();
    return record;
}

}  // namespace Orbelle::Dustwain::Services::Settings
