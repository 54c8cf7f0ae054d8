#pragma once
// Starts a run afresh: stats, level and coins back to their start values, then the level reloads.
#include <string>

#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"
#include "game/Services/Stats/StatsService.h"

namespace Orbelle::Dustwain::Services::GameState {

/// Resets the run's numbers through the services that own them. Main thread only.
class GameStateService {
public:
    /// Keeps the three services, which must outlive it.
    GameStateService(Stats::StatsService& statsService, Experience::ExperienceService& experienceService,
                     Currency::CurrencyService& currencyService);
    GameStateService(const GameStateService&) = delete;
    GameStateService& operator=(const GameStateService&) = delete;

    /// Empties the stat modifiers (no event), puts experience back to level 0 (no event), resets the
    /// coins (one CurrencyChangedEvent with the starting amount), then asks for the active scene to be
    /// loaded again by its name (at the end of the frame).
    void Reset();
    /// The same reset, then loads the scene `name` instead of the active one (a run started from the
    /// title); false, with nothing reset, when there is no such scene.
    bool ResetAndLoad(const std::string& name);

private:
    void ResetRun();
    Stats::StatsService* _statsService;
    Experience::ExperienceService* _experienceService;
    Currency::CurrencyService* _currencyService;
};

}  // namespace Orbelle::Dustwain::Services::GameState
