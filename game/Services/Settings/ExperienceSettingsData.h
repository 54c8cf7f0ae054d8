#pragma once
// The level curve.
#include <cstdint>
#include <vector>

namespace Orbelle::Dustwain::Services::Settings {

class SettingsLoader;

/// Experience needed per level; read-only once loaded.
class ExperienceSettingsData {
public:
    /// Entry k (from 1) is the experience needed to rise from level k - 1 to level k; entry 0 is never
    /// read; the highest level is the entry count - 1. Never empty once loaded.
    const std::vector<std::int32_t>& LevelExperience() const { return levelExperience; }

private:
    friend class SettingsLoader;
    std::vector<std::int32_t> levelExperience;
};

}  // namespace Orbelle::Dustwain::Services::Settings
