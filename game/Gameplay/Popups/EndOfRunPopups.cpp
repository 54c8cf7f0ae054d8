// The restart rules of the two popups that end a run.
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Popups/LosePopup.h"
#include "game/Gameplay/Popups/WinPopup.h"
#include "game/Services/GameState/GameStateService.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

void WinPopup::OnEnable() {
    BasePopup::OnEnable();
    if (restartButton) restartButton->OnClick.Add(Engine::MakeDelegate(this, &WinPopup::OnRestartClicked));
}

void WinPopup::OnDisable() {
    BasePopup::OnDisable();
    if (restartButton) restartButton->OnClick.Remove(Engine::MakeDelegate(this, &WinPopup::OnRestartClicked));
}

void WinPopup::OnRestartClicked() { Engine::SceneLoader::ReloadActiveScene(); }

void LosePopup::OnEnable() {
    BasePopup::OnEnable();
    if (restartButton) restartButton->OnClick.Add(Engine::MakeDelegate(this, &LosePopup::OnRestartClicked));
}

void LosePopup::OnDisable() {
    BasePopup::OnDisable();
    if (restartButton) restartButton->OnClick.Remove(Engine::MakeDelegate(this, &LosePopup::OnRestartClicked));
}

void LosePopup::OnRestartClicked() {
    auto* gameState = Orbelle::Common::ServiceLocator::Get<Services::GameState::GameStateService>();
    if (!gameState) {
        // Without the service nothing can be reset; reloading alone would carry the lost run over.
        Engine::Log::Error("LosePopup: GameStateService is not registered; the run cannot be reset");
        return;
    }
    gameState->Reset();
}

}  // namespace Orbelle::Dustwain::Gameplay::Popups
