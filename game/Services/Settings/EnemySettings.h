#pragma once
// Tuning of every enemy kind, found by the text id an enemy names.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/Services/Settings/ProjectileSettingsData.h"

namespace Engine {
struct JsonAccess;
}

namespace Orbelle::Dustwain::Services::Settings {

/// One enemy kind; read-only once loaded.
class EnemySettingsData {
public:
    /// The key an enemy component names to find this record.
    const std::string& Id() const { return id; }
    /// Maximum and starting health; applied only when greater than 0.
    std::int32_t Health() const { return health; }
    /// Experience granted when the enemy dies.
    std::int32_t Xp() const { return xp; }
    /// Coins granted when the enemy dies.
    std::int64_t CoinsReward() const { return coinsReward; }
    /// Riding speed in units/s.
    float Speed() const { return speed; }
    /// Shooting rate in shots per second.
    float AttackSpeed() const { return attackSpeed; }
    /// Radius of the detector that makes the enemy start shooting.
    float StartAttackRange() const { return startAttackRange; }
    /// Radius of the detector that keeps it shooting.
    float StopAttackRange() const { return stopAttackRange; }
    /// The enemy's bullet.
    const Settings::ProjectileSettingsData& ProjectileSettingsData() const { return projectileSettingsData; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("id", id);
        v("health", health);
        v("xp", xp);
        v("coinsReward", coinsReward);
        v("speed", speed);
        v("attackSpeed", attackSpeed);
        v("startAttackRange", startAttackRange);
        v("stopAttackRange", stopAttackRange);
        v("projectileSettingsData", projectileSettingsData);
    }
    /// An enemy needs health to be alive at all; rewards and motion stay within sensible bounds.
    template <class Reader>
    void CheckMembers(Reader& reader) const {
        reader.CheckRange("health", health, std::int32_t{1}, std::int32_t{1'000'000});
        reader.CheckRange("xp", xp, std::int32_t{0}, std::int32_t{1'000'000});
        reader.CheckRange("coinsReward", coinsReward, std::int64_t{0}, std::int64_t{1'000'000'000});
        reader.CheckRange("speed", speed, 0.0f, 100.0f);
        reader.CheckRange("attackSpeed", attackSpeed, 0.0f, 1000.0f);
        reader.CheckRange("startAttackRange", startAttackRange, 0.0f, 100.0f);
        reader.CheckRange("stopAttackRange", stopAttackRange, 0.0f, 100.0f);
    }
    std::string id;
    std::int32_t health = 0;
    std::int32_t xp = 0;
    std::int64_t coinsReward = 0;
    float speed = 0.0f;
    float attackSpeed = 0.0f;
    float startAttackRange = 0.0f;
    float stopAttackRange = 0.0f;
    Settings::ProjectileSettingsData projectileSettingsData;
};

/// All enemy kinds, in designer order; read-only once loaded.
class EnemySettings {
public:
    /// One record per enemy kind.
    const std::vector<EnemySettingsData>& EnemySettingsDataCollection() const { return enemySettingsDataCollection; }
    /// True and the first record whose id equals `id` exactly (case-sensitive); false and null when
    /// none does.
    bool TryGetEnemySettingsData(std::string_view id, const EnemySettingsData*& enemySettingsData) const;

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("enemySettingsDataCollection", enemySettingsDataCollection);
    }
    std::vector<EnemySettingsData> enemySettingsDataCollection;
};

}  // namespace Orbelle::Dustwain::Services::Settings
