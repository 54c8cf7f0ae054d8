#pragma once
// Tuning of the convoy and of its carbine wagons.
#include <cstdint>

#include "game/Services/Settings/ProjectileSettingsData.h"

namespace Engine {
struct JsonAccess;
}

namespace Orbelle::Dustwain::Services::Settings {

/// The carbine wagon's attack; read-only once loaded.
class CarbineWagonSettingsData {
public:
    /// Base shooting rate in shots per second; the carbine attack-speed stat is added to it.
    float AttackSpeed() const { return attackSpeed; }
    /// The carbine wagon's bullet.
    const Settings::ProjectileSettingsData& ProjectileSettingsData() const { return projectileSettingsData; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("attackSpeed", attackSpeed);
        v("projectileSettingsData", projectileSettingsData);
    }
    float attackSpeed = 0.0f;
    Settings::ProjectileSettingsData projectileSettingsData;
};

/// The convoy: health, reward, motion and the range its armed wagons share; read-only once loaded.
class ConvoySettingsData {
public:
    /// Maximum and starting health; applied only when greater than 0.
    std::int32_t Health() const { return health; }
    /// Base coins of the reward paid at the finish.
    std::int64_t CoinsReward() const { return coinsReward; }
    /// Seconds the convoy idles before it starts moving.
    float TimeToMove() const { return timeToMove; }
    /// Gain of speed per second while moving, in units/s².
    float Acceleration() const { return acceleration; }
    /// Top speed in units/s before skill multipliers.
    float MaxSpeed() const { return maxSpeed; }
    /// Radius of the convoy's target detector, used by its armed wagons.
    float AttackRange() const { return attackRange; }
    /// The carbine wagon's attack.
    const Settings::CarbineWagonSettingsData& CarbineWagonSettingsData() const { return carbineWagonSettingsData; }
    /// Coins added to the reward for each goods wagon.
    std::int64_t GoodsWagonCoinsReward() const { return goodsWagonCoinsReward; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("health", health);
        v("coinsReward", coinsReward);
        v("timeToMove", timeToMove);
        v("acceleration", acceleration);
        v("maxSpeed", maxSpeed);
        v("attackRange", attackRange);
        v("carbineWagonSettingsData", carbineWagonSettingsData);
        v("goodsWagonCoinsReward", goodsWagonCoinsReward);
    }
    /// A convoy without health would finish its run the moment it started.
    template <class Reader>
    void CheckMembers(Reader& reader) const {
        reader.CheckRange("health", health, std::int32_t{1}, std::int32_t{1'000'000});
        reader.CheckRange("coinsReward", coinsReward, std::int64_t{0}, std::int64_t{1'000'000'000});
        reader.CheckRange("timeToMove", timeToMove, 0.0f, 1'000'000.0f);
        reader.CheckRange("acceleration", acceleration, 0.001f, 1000.0f);
        reader.CheckRange("maxSpeed", maxSpeed, 0.001f, 100.0f);
        reader.CheckRange("attackRange", attackRange, 0.0f, 100.0f);
        reader.CheckRange("goodsWagonCoinsReward", goodsWagonCoinsReward, std::int64_t{0}, std::int64_t{1'000'000'000});
    }
    std::int32_t health = 0;
    std::int64_t coinsReward = 0;
    float timeToMove = 3.0f;
    float acceleration = 5.0f;
    float maxSpeed = 3.0f;
    float attackRange = 5.0f;
    Settings::CarbineWagonSettingsData carbineWagonSettingsData;
    std::int64_t goodsWagonCoinsReward = 0;
};

}  // namespace Orbelle::Dustwain::Services::Settings
