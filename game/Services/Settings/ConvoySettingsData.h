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
