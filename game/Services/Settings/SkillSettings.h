#pragma once
// Tuning of the three skills: their timing and the multipliers they apply while active.

namespace Engine {
struct JsonAccess;
}

namespace Orbelle::Dustwain::Services::Settings {

/// Timing shared by every skill; read-only once loaded.
class SkillSettingsData {
public:
    /// The skill begins the level on cooldown instead of ready.
    bool StartOnCooldown() const { return startOnCooldown; }
    /// Seconds from the end of the active phase until the skill is ready again.
    float Cooldown() const { return cooldown; }
    /// Seconds the skill's effect lasts once triggered.
    float ActiveTime() const { return activeTime; }

protected:
    friend struct Engine::JsonAccess;
    /// The shared timing fields, listed once; derived records list them first.
    template <class V>
    void VisitMembers(V& v) {
        v("startOnCooldown", startOnCooldown);
        v("cooldown", cooldown);
        v("activeTime", activeTime);
    }

private:
    bool startOnCooldown = false;
    float cooldown = 0.0f;
    float activeTime = 0.0f;
};

/// Frenzy: the cowboy rides faster and the time between his volleys is scaled.
class FrenzySkillSettingsData : public SkillSettingsData {
public:
    /// Multiplies the cowboy's speed while active.
    float CowboySpeedMultiplier() const { return cowboySpeedMultiplier; }
    /// Multiplies the time between the cowboy's volleys while active (below 1 shoots faster).
    float CowboyAttackSpeedMultiplier() const { return cowboyAttackSpeedMultiplier; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        SkillSettingsData::VisitMembers(v);
        v("cowboySpeedMultiplier", cowboySpeedMultiplier);
        v("cowboyAttackSpeedMultiplier", cowboyAttackSpeedMultiplier);
    }
    float cowboySpeedMultiplier = 1.5f;
    float cowboyAttackSpeedMultiplier = 2.0f;
};

/// Slowdown: the convoy's top speed is scaled down.
class SlowdownSkillSettingsData : public SkillSettingsData {
public:
    /// Multiplies the convoy's maximum speed while active.
    float ConvoyMaxSpeedMultiplier() const { return convoyMaxSpeedMultiplier; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        SkillSettingsData::VisitMembers(v);
        v("convoyMaxSpeedMultiplier", convoyMaxSpeedMultiplier);
    }
    float convoyMaxSpeedMultiplier = 0.5f;
};

/// Accelerate: the convoy's top speed is scaled up.
class AccelerateSkillSettingsData : public SkillSettingsData {
public:
    /// Multiplies the convoy's maximum speed while active.
    float ConvoyMaxSpeedMultiplier() const { return convoyMaxSpeedMultiplier; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        SkillSettingsData::VisitMembers(v);
        v("convoyMaxSpeedMultiplier", convoyMaxSpeedMultiplier);
    }
    float convoyMaxSpeedMultiplier = 2.0f;
};

/// The three skills' records; a value record, copied when read.
class SkillSettings {
public:
    /// The frenzy skill.
    const Settings::FrenzySkillSettingsData& FrenzySkillSettingsData() const { return frenzySkillSettingsData; }
    /// The slowdown skill.
    const Settings::SlowdownSkillSettingsData& SlowdownSkillSettingsData() const { return slowdownSkillSettingsData; }
    /// The accelerate skill.
    const Settings::AccelerateSkillSettingsData& AccelerateSkillSettingsData() const { return accelerateSkillSettingsData; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("frenzySkillSettingsData", frenzySkillSettingsData);
        v("slowdownSkillSettingsData", slowdownSkillSettingsData);
        v("accelerateSkillSettingsData", accelerateSkillSettingsData);
    }
    Settings::FrenzySkillSettingsData frenzySkillSettingsData;
    Settings::SlowdownSkillSettingsData slowdownSkillSettingsData;
    Settings::AccelerateSkillSettingsData accelerateSkillSettingsData;
};

}  // namespace Orbelle::Dustwain::Services::Settings
