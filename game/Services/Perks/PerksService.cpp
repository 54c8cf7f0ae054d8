/*
 * Applies a perk by passing its stat modifiers to the stats service and then announcing it. Both
 * overloads end in the same step, and no record is kept here of what was applied, so applying a
 * perk twice hands its modifiers over twice.
 */
#include "game/Services/Perks/PerksService.h"

#include "game/Services/Perks/PerkAppliedEvent.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Services::Perks {

PerksService::PerksService(Stats::StatsService& statsService, const Settings::GameSettingsService& gameSettingsService)
    : _perkSettings(&gameSettingsService.GameSettings().PerkSettings()), _statsService(&statsService) {}

std::span<const Settings::PerkSettingsData> PerksService::PerkSettingsDataCollection() const {
    return _perkSettings->PerkSettingsDataCollection();
}

void PerksService::ApplyPerk(PerkId perkId) {
    if (perkId == PerkId::None) return;
    const Settings::PerkSettingsData* record = nullptr;
    // An id without a record in the settings is ignored: no modifier is added and no event is
    // raised.
    if (_perkSettings->TryGetPerkSettingsData(perkId, record)) ApplyPerk(*record);
}

void PerksService::ApplyPerk(const Settings::PerkSettingsData& perkSettingsData) {
    // All modifiers go in before the event, so listeners never see a half-applied perk.
    for (const Stats::StatModifier& modifier : perkSettingsData.StatModifiers()) _statsService->AddStatModifier(modifier);
    Relaywork::EventManager::Instance().Raise(PerkAppliedEvent(perkSettingsData));
}

}  // namespace Orbelle::Dustwain::Services::Perks
