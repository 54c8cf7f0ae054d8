#pragma once
// The push a projectile gives to the entity it hits.

namespace Engine {
struct JsonAccess;
}

namespace Orbelle::Dustwain::Services::Settings {

/// Speed and length of a knockback; read-only once loaded.
class KnockbackSettings {
public:
    /// Speed of the push in units/s, along the projectile's direction of flight.
    float Force() const { return force; }
    /// How long the push lasts, in seconds.
    float Duration() const { return duration; }
    /// True when both force and duration are positive: only then is a push applied.
    bool IsValid() const { return force > 0.0f && duration > 0.0f; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("force", force);
        v("duration", duration);
    }
    float force = 4.0f;
    float duration = 0.25f;
};

}  // namespace Orbelle::Dustwain::Services::Settings
