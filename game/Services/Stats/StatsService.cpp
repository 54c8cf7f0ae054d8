/*
 * Keeps the run's bonuses as a list and sums the matching entries anew on each add, so no stored
 * total can fall out of step.
 */
#include "game/Services/Stats/StatsService.h"

#include "game/Services/Stats/StatChangedEvent.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Services::Stats {

void StatsService::AddStatModifier(const StatModifier& statModifier) {
    _statModifiers.push_back(statModifier);
    // Sums after the append, so adding 2 and then 3 to one stat raises 2, then 5.
    Relaywork::EventManager::Instance().Raise(StatChangedEvent(statModifier.StatId(), GetStatValue(statModifier.StatId())));
}

void StatsService::Reset() { _statModifiers.clear(); }

float StatsService::GetStatValue(Stats::StatId statId) const {
    float total = 0.0f;
    for (const StatModifier& modifier : _statModifiers)
        if (modifier.StatId() == statId) total += modifier.Value();
    return total;
}

}  // namespace Orbelle::Dustwain::Services::Stats
