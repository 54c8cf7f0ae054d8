#pragma once
// Tuning of the three skills: their timing and the multipliers they apply while active.

namespace Orbelle::Dustwain::Services::Settings {

class SettingsLoader;

/// Timing shared by every skill; read-only once loaded.
class SkillSettingsData {
public:
    /// The skill begins the level on cooldown instead of ready.
    bool StartOnCooldown() const { return startOnCooldown; }
    /// Seconds from the end of the active phase until the skill is ready again.
    float Cooldown() const { return cooldown; }
    /// Seconds the skill's effect lasts once triggered.
    float ActiveTime() const { return activeTime; }

private:
    friend class SettingsLoader;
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
    friend class SettingsLoader;
    float cowboySpeedMultiplier = 1.5f;
    float cowboyAttackSpeedMultiplier = 2.0f;
};

/// Slowdown: the convoy's top speed is scaled down.
class SlowdownSkillSettingsData : public SkillSettingsData {
public:
    /// Multiplies the convoy's maximum speed while active.
    float ConvoyMaxSpeedMultiplier() const { return convoyMaxSpeedMultiplier; }

private:
    friend class SettingsLoader;
    float convoyMaxSpeedMultiplier = 0.5f;
};

/// Accelerate: the convoy's top speed is scaled up.
class AccelerateSkillSettingsData : public SkillSettingsData {
public:
    /// Multiplies the convoy's maximum speed while active.
    float ConvoyMaxSpeedMultiplier() const { return convoyMaxSpeedMultiplier; }

private:
    friend class SettingsLoader;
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
    friend class SettingsLoader;
    Settings::FrenzySkillSettingsData frenzySkillSettingsData;
    Settings::SlowdownSkillSettingsData slowdownSkillSettingsData;
    Settings::AccelerateSkillSettingsData accelerateSkillSettingsData;
};

}  // namespace Orbelle::Dustwain::Services::Settings
