/*
 * Restores the run's numbers first and requests the scene reload last, so that components of the
 * reloaded scene which read these services find the starting values and not those of the finished
 * run.
 */
#include "game/Services/GameState/GameStateService.h"

#include "engine/core/SceneLoader.h"

namespace Orbelle::Dustwain::Services::GameState {

GameStateService::GameStateService(Stats::StatsService& statsService, Experience::ExperienceService& experienceService,
                                   Currency::CurrencyService& currencyService)
    : _statsService(&statsService), _experienceService(&experienceService), _currencyService(&currencyService) {}

void GameStateService::Reset() {
    _statsService->Reset();
    _experienceService->Reset();
    _currencyService->Reset();
    Engine::SceneLoader::ReloadActiveScene();
}

}  // namespace Orbelle::Dustwain::Services::GameState
