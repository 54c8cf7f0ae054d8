#pragma once
// Strict loading of the settings assets from JSON, driven by each record's own field list
// (VisitMembers, see engine/json/Json.h). Every field of every record is required, enums load only
// from their members' numbers, unknown members are refused, and the level curve must not be empty.
// Any fault throws Engine::JsonError naming the file and the dotted path of the field.
#include <filesystem>
#include <string>

#include "engine/json/Json.h"
#include "game/Services/Settings/ComponentSettings.h"
#include "game/Services/Settings/GameSettings.h"

namespace Orbelle::Dustwain::Services::Settings {

/// Reads the settings records. The component-held asset groups its records by component, so its
/// layout is read here; every record inside is read from its field list.
class SettingsLoader {
public:
    /// Path of the root settings asset, relative to the content folder.
    static constexpr const char* GameSettingsAsset = "Settings/GameSettings.json";
    /// Path of the component-held settings asset, relative to the content folder.
    static constexpr const char* ComponentSettingsAsset = "Settings/ComponentSettings.json";

    /// Reads and checks the root settings asset at `file`.
    static GameSettings LoadGameSettings(const std::filesystem::path& file);
    /// Reads and checks the component-held settings asset at `file`.
    static ComponentSettings LoadComponentSettings(const std::filesystem::path& file);

    /// The root settings asset from a parsed document; `file` names it in errors.
    static GameSettings ReadGameSettings(const Engine::Json& document, const std::string& file);
    /// The component-held settings from a parsed document; `file` names it in errors.
    static ComponentSettings ReadComponentSettings(const Engine::Json& document, const std::string& file);

    /// One record from the object `reader` looks at (for assets that embed these records).
    static ConvoySettingsData ReadConvoySettingsData(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static CarbineWagonSettingsData ReadCarbineWagonSettingsData(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static CowboySettingsData ReadCowboySettingsData(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static EnemySettings ReadEnemySettings(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static EnemySettingsData ReadEnemySettingsData(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static ProjectileSettingsData ReadProjectileSettingsData(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static KnockbackSettings ReadKnockbackSettings(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static SkillSettings ReadSkillSettings(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static FrenzySkillSettingsData ReadFrenzySkillSettingsData(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static SlowdownSkillSettingsData ReadSlowdownSkillSettingsData(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static AccelerateSkillSettingsData ReadAccelerateSkillSettingsData(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData; fails on an empty curve.
    static ExperienceSettingsData ReadExperienceSettingsData(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static PerkSettings ReadPerkSettings(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static PerkSettingsData ReadPerkSettingsData(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static Stats::StatModifier ReadStatModifier(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static CameraShakeSettings ReadCameraShakeSettings(Engine::JsonReader& reader);
    /// See ReadConvoySettingsData.
    static CowboyEquipmentSetData ReadCowboyEquipmentSetData(Engine::JsonReader& reader);
};

}  // namespace Orbelle::Dustwain::Services::Settings
