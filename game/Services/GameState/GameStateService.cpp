/*
 * Puts a run back to its start through one shared reset of the services that own its numbers, then
 * asks for a scene: the active one again, or one given by name.
 */
#include "game/Services/GameState/GameStateService.h"

#include "engine/core/SceneLoader.h"
#include "game/Services/Campaign/Campaign.h"

namespace Orbelle::Dustwain::Services::GameState {

GameStateService::GameStateService(Stats::StatsService& statsService, Experience::ExperienceService& experienceService,
                                   Currency::CurrencyService& currencyService)
    : _statsService(&statsService), _experienceService(&experienceService), _currencyService(&currencyService) {}

void GameStateService::Reset() {
    ResetRun();
    Engine::SceneLoader::ReloadActiveScene();
}

bool GameStateService::ResetAndLoad(const std::string& name) {
    // The name is checked before ResetRun because the reset cannot be undone.
    if (!Engine::SceneLoader::Has(name)) return false;
    ResetRun();
    return Engine::SceneLoader::LoadScene(name);
}

void GameStateService::ResetRun() {
    _statsService->Reset();
    _experienceService->Reset();
    _currencyService->Reset();
    // The wagons a won level's perks added belong to the run that is starting over.
    Campaign::CampaignRun::Clear();
}

}  // namespace Orbelle::Dustwain::Services::GameState
