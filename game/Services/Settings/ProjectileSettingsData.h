#pragma once
// What a shooter fires: the projectile's template, its flight speed, damage and knockback.
#include <cstdint>
#include <string>

#include "game/Services/Settings/KnockbackSettings.h"

namespace Engine {
class ObjectTemplate;
}

namespace Engine {
struct JsonAccess;
}

namespace Orbelle::Dustwain::Services::Settings {

/// The bullet of one kind of shooter; read-only once loaded.
class ProjectileSettingsData {
public:
    /// The name of the object template spawned for each shot.
    const std::string& ProjectileTemplateName() const { return projectileTemplate; }
    /// The template spawned for each shot, looked up by name (null while it is not registered);
    /// shooters look it up once when they are created, not per shot.
    Engine::ObjectTemplate* ProjectileTemplate() const;
    /// Flight speed in units/s.
    float Speed() const { return speed; }
    /// Base damage per hit; shooters add their damage stats.
    std::int32_t Damage() const { return damage; }
    /// The push given to the entity hit.
    const Settings::KnockbackSettings& KnockbackSettings() const { return knockbackSettings; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("projectileTemplate", projectileTemplate);
        v("speed", speed);
        v("damage", damage);
        v("knockbackSettings", knockbackSettings);
    }
    /// Damage is added to stat totals and negated on a hit: it stays far from the integer's ends.
    template <class Reader>
    void CheckMembers(Reader& reader) const {
        reader.CheckRange("speed", speed, 0.0f, 1000.0f);
        reader.CheckRange("damage", damage, std::int32_t{0}, MaxDamage);
    }
    static constexpr std::int32_t MaxDamage = 1'000'000;
    std::string projectileTemplate;
    float speed = 0.0f;
    std::int32_t damage = 0;
    Settings::KnockbackSettings knockbackSettings;
};

}  // namespace Orbelle::Dustwain::Services::Settings
