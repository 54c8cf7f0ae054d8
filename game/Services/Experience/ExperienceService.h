#pragma once
// The player's experience and level.
#include <cstdint>
#include <vector>

#include "game/Services/Settings/GameSettingsService.h"

namespace Orbelle::Dustwain::Services::Experience {

/// Gathers experience and raises the level along the curve of the game settings. A level-up raises
/// LevelUpEvent and then asks for the level-up popup. Main thread only.
class ExperienceService {
public:
    /// Level 0 with 0 experience, on the level curve of `gameSettingsService`'s settings (referenced,
    /// not copied; the settings outlive the service).
    explicit ExperienceService(const Settings::GameSettingsService& gameSettingsService);
    ExperienceService(const ExperienceService&) = delete;
    ExperienceService& operator=(const ExperienceService&) = delete;

    /// The level, counting from 0 (shown to the player as level + 1).
    std::int32_t CurrentLevel() const { return _currentLevel; }
    /// Experience gathered towards the next level (diagnostics, debug menus and tests).
    std::int32_t CurrentXp() const { return _currentXp; }
    /// How far the experience has come towards the next level, 0 to 1 (1 at the highest level): what
    /// the HUD's experience bar shows.
    float ProgressToNextLevel() const;
    /// Adds `xp` and gains at most one level: experience beyond the next threshold waits for the next
    /// call. At the highest level experience only accumulates. The total saturates at the 32-bit range.
    void ChangeXp(std::int32_t xp);
    /// Below the highest level, adds exactly the experience missing to the next level; else nothing.
    void ForceLevelUp();
    /// Back to level 0 with 0 experience; raises nothing.
    void Reset();

private:
    /// True at the highest level: the curve's entry count equals CurrentLevel + 1.
    bool IsMaxLevel() const;

    std::int32_t _currentLevel = 0;
    const std::vector<std::int32_t>* _levelExperience;
    std::int32_t _currentXp = 0;
};

}  // namespace Orbelle::Dustwain::Services::Experience
