#pragma once
// Tuning of the cowboy the player rides.
#include "game/Services/Settings/ProjectileSettingsData.h"

namespace Engine {
struct JsonAccess;
}

namespace Orbelle::Dustwain::Services::Settings {

/// The cowboy's speed, range, volley interval and bullet; read-only once loaded.
class CowboySettingsData {
public:
    /// Riding speed in units/s before the speed stat and the frenzy multiplier.
    float Speed() const { return speed; }
    /// Radius of the cowboy's target detector before the attack-range stat.
    float AttackRange() const { return attackRange; }
    /// Seconds between volleys before the frenzy multiplier (an interval, not a rate).
    float AttackSpeed() const { return attackSpeed; }
    /// The cowboy's bullet.
    const Settings::ProjectileSettingsData& ProjectileSettingsData() const { return projectileSettingsData; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("speed", speed);
        v("attackRange", attackRange);
        v("attackSpeed", attackSpeed);
        v("projectileSettingsData", projectileSettingsData);
    }
    float speed = 5.0f;
    float attackRange = 4.0f;
    float attackSpeed = 2.0f;
    Settings::ProjectileSettingsData projectileSettingsData;
};

}  // namespace Orbelle::Dustwain::Services::Settings
