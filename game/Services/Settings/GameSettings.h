#pragma once
// The root settings asset: every tuning record of the convoy, cowboy, enemies, skills, level curve
// and perks.
#include <cstdint>

#include "game/Services/Settings/ConvoySettingsData.h"
#include "game/Services/Settings/CowboySettingsData.h"
#include "game/Services/Settings/EnemySettings.h"
#include "game/Services/Settings/ExperienceSettingsData.h"
#include "game/Services/Settings/PerkSettings.h"
#include "game/Services/Settings/SkillSettings.h"

namespace Engine {
struct JsonAccess;
}

namespace Orbelle::Dustwain::Services::Settings {

/// The game's tuning; read-only once loaded (see SettingsLoader).
class GameSettings {
public:
    /// Coins the player has at the start.
    std::int64_t StartingCoins() const { return startingCoins; }
    /// The convoy.
    const Settings::ConvoySettingsData& ConvoySettingsData() const { return convoySettingsData; }
    /// The cowboy.
    const Settings::CowboySettingsData& CowboySettingsData() const { return cowboySettingsData; }
    /// All enemy kinds.
    const Settings::EnemySettings& EnemySettings() const { return enemySettings; }
    /// The three skills; a copy, as the record is a value record.
    Settings::SkillSettings SkillSettings() const { return skillSettings; }
    /// The level curve.
    const Settings::ExperienceSettingsData& ExperienceSettingsData() const { return experienceSettingsData; }
    /// The perk catalogue.
    const Settings::PerkSettings& PerkSettings() const { return perkSettings; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("startingCoins", startingCoins);
        v("convoySettingsData", convoySettingsData);
        v("cowboySettingsData", cowboySettingsData);
        v("enemySettings", enemySettings);
        v("skillSettings", skillSettings);
        v("experienceSettingsData", experienceSettingsData);
        v("perkSettings", perkSettings);
    }
    std::int64_t startingCoins = 0;
    Settings::ConvoySettingsData convoySettingsData;
    Settings::CowboySettingsData cowboySettingsData;
    Settings::EnemySettings enemySettings;
    Settings::SkillSettings skillSettings;
    Settings::ExperienceSettingsData experienceSettingsData;
    Settings::PerkSettings perkSettings;
};

}  // namespace Orbelle::Dustwain::Services::Settings
