/*
 * Measures experience against one threshold at a time, the curve entry at the current level + 1,
 * and subtracts it when the level is gained, so the stored experience is what is left over, not a
 * lifetime total. Levels rise only in ChangeXp; ForceLevelUp passes it the missing amount and so
 * raises the same events. IsMaxLevel has to be asked before the curve is read, because at the
 * highest level there is no next entry.
 */
#include "game/Services/Experience/ExperienceService.h"

#include <algorithm>
#include <limits>

#include "game/Services/Experience/LevelUpEvent.h"
#include "game/Services/Experience/PopupRequestEvent.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Services::Experience {
namespace {

/// a + b held in the 32-bit range: experience piles up at the highest level and must not wrap.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

ExperienceService::ExperienceService(const Settings::GameSettingsService& gameSettingsService)
    : _levelExperience(&gameSettingsService.GameSettings().ExperienceSettingsData().LevelExperience()) {}

void ExperienceService::ChangeXp(std::int32_t xp) {
    _currentXp = SaturatingAdd(_currentXp, xp);
    if (IsMaxLevel()) return;
    const std::int32_t need = (*_levelExperience)[static_cast<std::size_t>(_currentLevel) + 1];
    // If 260 arrives at level 0 with thresholds 100 and 150, level 1 starts with 160; the next
    // call, even with 0, gains level 2 and leaves 10.
    if (_currentXp < need) return;
    // Widened before negating, as the lowest 32-bit value has no positive 32-bit counterpart.
    _currentXp = SaturatingAdd(_currentXp, -static_cast<std::int64_t>(need));
    ++_currentLevel;
    Relaywork::EventManager& bus = Relaywork::EventManager::Instance();
    // Level and experience are both updated by now, so a handler that reads the service sees the
    // new state.
    bus.Raise(LevelUpEvent(_currentLevel));
    bus.Raise(PopupRequestEvent(Gameplay::Popups::PopupId::LevelUpPopup));
}

float ExperienceService::ProgressToNextLevel() const {
    if (IsMaxLevel()) return 1.0f;
    const std::int32_t need = (*_levelExperience)[static_cast<std::size_t>(_currentLevel) + 1];
    // Avoids a division by zero; such a threshold shows as a full bar.
    if (need <= 0) return 1.0f;
    return std::clamp(static_cast<float>(_currentXp) / static_cast<float>(need), 0.0f, 1.0f);
}

void ExperienceService::ForceLevelUp() {
    if (IsMaxLevel()) return;
    // Negative when experience is already waiting: 160 held against 150 gives -10, so the level is
    // gained with 0 left over.
    const std::int64_t missing =
        static_cast<std::int64_t>((*_levelExperience)[static_cast<std::size_t>(_currentLevel) + 1]) - _currentXp;
    ChangeXp(static_cast<std::int32_t>(std::clamp<std::int64_t>(missing, std::numeric_limits<std::int32_t>::min(),
                                                                 std::numeric_limits<std::int32_t>::max())));
}

void ExperienceService::Reset() {
    _currentLevel = 0;
    _currentXp = 0;
}

// A curve of 3 entries ends at level 2, since 3 <= 2 + 1; entry 0 is not used as a threshold.
bool ExperienceService::IsMaxLevel() const {
    // ">=" rather than "==": an empty curve (refused by the loader) must not index past the end.
    return static_cast<std::int64_t>(_levelExperience->size()) <= static_cast<std::int64_t>(_currentLevel) + 1;
}

}  // namespace Orbelle::Dustwain::Services::Experience
