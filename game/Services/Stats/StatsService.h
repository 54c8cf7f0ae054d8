#pragma once
// The run's stat modifiers and their totals.
#include <vector>

#include "game/Services/Stats/StatModifier.h"

namespace Orbelle::Dustwain::Services::Stats {

/// Keeps every modifier collected during the run and announces each stat's new total on the bus.
/// Totals are plain sums: no multipliers, caps or removal of a single modifier. Main thread only.
class StatsService {
public:
    /// An empty list of modifiers.
    StatsService() = default;
    StatsService(const StatsService&) = delete;
    StatsService& operator=(const StatsService&) = delete;

    /// Appends `statModifier`, then raises StatChangedEvent with its stat and that stat's new total.
    void AddStatModifier(const StatModifier& statModifier);
    /// Drops every modifier; raises nothing.
    void Reset();
    /// The stat's total now: the sum, in list order and single precision, of the values of its
    /// modifiers (0 without any). Actors read it when they start listening, so a total raised before
    /// they existed (an earlier perk, a run carried over by a win) reaches them too.
    float GetStatValue(Stats::StatId statId) const;

private:
    std::vector<StatModifier> _statModifiers;
};

}  // namespace Orbelle::Dustwain::Services::Stats
