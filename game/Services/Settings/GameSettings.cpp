/*
 * Resolves settings keys to usable objects: a projectile's stored template name goes through the
 * engine's template registry, while enemy and perk records are found by a linear scan in stored
 * order.
 */
#include "game/Services/Settings/GameSettings.h"

#include "engine/core/ObjectTemplate.h"

namespace Orbelle::Dustwain::Services::Settings {

Engine::ObjectTemplate* ProjectileSettingsData::ProjectileTemplate() const { return Engine::ObjectTemplates::Find(projectileTemplate); }

bool EnemySettings::TryGetEnemySettingsData(std::string_view id, const EnemySettingsData*& enemySettingsData) const {
    for (const EnemySettingsData& record : enemySettingsDataCollection)
        if (record.Id() == id) {
            // Points into the collection itself, so the result is valid only while the settings
            // object lives and its vector stays unchanged.
            enemySettingsData = &record;
            return true;
        }
    enemySettingsData = nullptr;
    return false;
}

bool PerkSettings::TryGetPerkSettingsData(Perks::PerkId perkId, const PerkSettingsData*& perkSettingsData) const {
    for (const PerkSettingsData& record : perkSettingsDataCollection)
        if (record.PerkId() == perkId) {
            perkSettingsData = &record;
            return true;
        }
    perkSettingsData = nullptr;
    return false;
}

}  // namespace Orbelle::Dustwain::Services::Settings
