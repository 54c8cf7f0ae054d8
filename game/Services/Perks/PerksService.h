#pragma once
// Turns perks into stat modifiers and announces them.
#include <span>

#include "game/Services/Perks/PerkId.h"
#include "game/Services/Settings/GameSettingsService.h"
#include "game/Services/Settings/PerkSettings.h"
#include "game/Services/Stats/StatsService.h"

namespace Orbelle::Dustwain::Services::Perks {

/// Applies perks from the catalogue of the game settings. The same perk may be applied any number of
/// times; its modifiers add up. Main thread only.
class PerksService {
public:
    /// Keeps `statsService` and the catalogue of `gameSettingsService`'s settings; both must outlive it.
    PerksService(Stats::StatsService& statsService, const Settings::GameSettingsService& gameSettingsService);
    PerksService(const PerksService&) = delete;
    PerksService& operator=(const PerksService&) = delete;

    /// The catalogue's records, in catalogue order (the level-up offer is drawn from them).
    std::span<const Settings::PerkSettingsData> PerkSettingsDataCollection() const;
    /// Applies the catalogue's first record for `perkId`; does nothing for None or a missing id.
    void ApplyPerk(PerkId perkId);
    /// Adds every stat modifier of `perkSettingsData` in order (one StatChangedEvent each), then
    /// raises one PerkAppliedEvent with the record, which must outlive the call's listeners' use.
    void ApplyPerk(const Settings::PerkSettingsData& perkSettingsData);

private:
    const Settings::PerkSettings* _perkSettings;
    Stats::StatsService* _statsService;
};

}  // namespace Orbelle::Dustwain::Services::Perks
